#include "app/Forms.h"

#include "about/FormAbout.h"
#include "app/FormMain.h"
#include "logwindow/LogUnit.h"
#include "platform/desktop/Application.h"
#include "settingsdialog/FormSettings.h"

void CreateForms(TApplication& app) {
  // Every window, the dialogs' included, shows the program's icon.
  app.setWindowIcon(ProgramIcon());
  // The main window's create handler runs before the other forms exist and does not touch them.
  app.CreateForm(frmMain);
  app.CreateForm(frmSettings);
  app.CreateForm(frmAbout);
  app.CreateForm(frmLog);
}
