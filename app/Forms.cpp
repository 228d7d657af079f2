#include "Forms.h"

#include "Application.h"
#include "FormAbout.h"
#include "FormMain.h"
#include "FormSettings.h"
#include "LogUnit.h"

void CreateForms(TApplication& app) {
  // Every window, the dialogs' included, shows the program's icon.
  app.setWindowIcon(ProgramIcon());
  // The main window's create handler runs before the other forms exist and does not touch them.
  app.CreateForm(frmMain);
  app.CreateForm(frmSettings);
  app.CreateForm(frmAbout);
  app.CreateForm(frmLog);
}
