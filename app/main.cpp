// The program's entry point. The command line is not used.
#include "Application.h"
#include "Forms.h"

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  return app.Start([&app] {
    CreateForms(app);
    app.Run();
  });
}
