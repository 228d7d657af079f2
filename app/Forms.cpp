#include "Forms.h"

#include "Application.h"
#include "FormMain.h"

#if __has_include("FormSettings.h")
#include "FormSettings.h"
#endif
#if __has_include("FormAbout.h")
#include "FormAbout.h"
#endif
#if __has_include("LogUnit.h")
#include "LogUnit.h"
#endif

void CreateForms(TApplication& app) {
  // The main window's create handler runs before the other forms exist and does not touch them.
  app.CreateForm(frmMain);
#if __has_include("FormSettings.h")
  app.CreateForm(frmSettings);
#endif
#if __has_include("FormAbout.h")
  app.CreateForm(frmAbout);
#endif
#if __has_include("LogUnit.h")
  app.CreateForm(frmLog);
#endif
}
