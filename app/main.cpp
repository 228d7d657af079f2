// The program's entry point. Of the command line it reads only its own options (CommandLine.h);
// Qt's own reach the application object.
#include <unistd.h>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/FormMain.h"
#include "app/Forms.h"
#include "config/BuildConfig.h"
#include "log/Log.h"
#include "otp/warmup.h"
#include "platform/base/Hardening.h"
#include "platform/base/Paths.h"
#include "platform/desktop/Application.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/SingleInstance.h"
#include "translations/Translations.h"

int main(int argc, char** argv) {
  KeepMemoryPrivate();  // before anything can hold the secret
  const CommandLine line = ReadCommandLine(argc, argv);
  {
    // What the command line prints comes before the application object: only then, a core
    // application of its own carries the user's language.
    std::optional<QCoreApplication> words;
    if (line.help || line.print || !line.unknown.empty() || NoDisplay()) {
      words.emplace(argc, argv);
      InstallUserTranslations();
    }
    if (const std::optional<int> done = HandleCommandLine(line)) return *done;
  }
  // Before anything connects to the session bus: one that does not answer is left out.
  const SessionBusCheck bus = UseSessionBusOnlyIfItAnswers();
  const bool choseX11 = PreferX11();
  TApplication app(argc, argv);
  if (choseX11) ForgetPlatformChoice();
  InstallUserTranslations();
  // A second start for the same settings file brings the first one's window forward instead.
  SingleInstance instance(QStringLiteral(VENTRASK_APP_ID), SettingsFileName(), bus.usable);
  // --copy beside a running program asks that one, which owns the clipboard already.
  if (line.copy) instance.AskToCopyInstead();
  if (!instance.Claim()) return instance.RequestStatus();
  // A start with a settings file usually shows a code at once (a secret, the automatic refresh):
  // the crypto library sets itself up meanwhile, while the window is built. A first start has no
  // file and pays nothing. Not before the application object: the set-up reads the environment,
  // which the start changes until then.
  std::optional<HmacWarmUp> warmUp;
  if (access(SettingsFileName().c_str(), F_OK) == 0) warmUp.emplace();
  const bool minimized = line.minimized || line.copy;
  return app.Start([&app, &instance, &bus, minimized, &line] {
    CreateForms(app);
    // Only now has the log its file: the start's own lines go there too.
    CLog* log = CSingleton<CLog>::Instance();
    if (!bus.why.empty()) log->Write("Running without the session bus: %s\n", bus.why.c_str());
    if (!instance.Note().empty())
      log->Write("One window per settings file: %s\n", instance.Note().c_str());
    instance.SetActivateHandler([] { frmMain->BringToFront(); });
    instance.SetCopyHandler([] { return frmMain->CopyOnRequest(); });
    if (minimized) frmMain->StartMinimized();
    // With nothing running, --copy starts the program out of sight and copies there: the
    // clipboard needs an owner that stays.
    if (line.copy) {
      QTimer::singleShot(0, frmMain, [] {
        frmMain->CopyAtStart([](const std::string& why) {
          if (!why.empty())
            std::fputs(QCoreApplication::translate("main", "ventrask: no code was copied: %1\n")
                           .arg(QString::fromStdString(why))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
        });
      });
    }
    app.Run();
  });
}
