// The program's entry point. Besides --help and --version the command line is not used.
#include "Application.h"
#include "CommandLine.h"
#include "Forms.h"
#include "Hardening.h"

int main(int argc, char** argv) {
  KeepMemoryPrivate();  // before anything can hold the secret
  if (const std::optional<int> done = HandleCommandLine(argc, argv)) return *done;
  const bool choseX11 = PreferX11();
  TApplication app(argc, argv);
  if (choseX11) ForgetPlatformChoice();
  return app.Start([&app] {
    CreateForms(app);
    app.Run();
  });
}
