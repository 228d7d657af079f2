// The yardstick for the program's start-up: an empty Qt window of the same size, or with
// --text one with a label and an edit in the program's fonts, which shows what the first
// font matching and text layout cost on their own.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("bare");
  window.resize(295, 190);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    window.setFont(QFont("Tahoma", 8));
    auto* label = new QLabel("OTP:", &window);
    label->setFont(QFont("Tahoma", 20));
    label->move(8, 13);
    auto* edit = new QLineEdit("123456", &window);
    edit->setFont(QFont("Courier New", 20, QFont::Bold));
    edit->setGeometry(96, 8, 191, 39);
  }
  window.show();
  return app.exec();
}
