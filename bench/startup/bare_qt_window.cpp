// The yardstick for the program's start-up: an empty Qt window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("bare");
  window.resize(295, 190);
  window.show();
  return app.exec();
}
