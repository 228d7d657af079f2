// The yardstick for the program's start-up: an empty Qt window of the same size, or with
// --text one with a label and an edit in the program's fonts, which shows what the first
// font matching and text layout cost on their own. --timers adds two timers of the program's
// intervals (300 ms and 500 ms) that do nothing: what their wake-ups alone cost an idle Qt
// program on this machine.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("bare");
  window.resize(295, 190);
  bool text = false;
  bool timers = false;
  for (int i = 1; i < argc; ++i) {
    text = text || std::strcmp(argv[i], "--text") == 0;
    timers = timers || std::strcmp(argv[i], "--timers") == 0;
  }
  if (text) {
    window.setFont(QFont("Tahoma", 8));
    auto* label = new QLabel("OTP:", &window);
    label->setFont(QFont("Tahoma", 20));
    label->move(8, 13);
    auto* edit = new QLineEdit("123456", &window);
    edit->setFont(QFont("Courier New", 20, QFont::Bold));
    edit->setGeometry(96, 8, 191, 39);
  }
  QTimer refresh;
  QTimer update;
  if (timers) {
    refresh.start(300);
    update.start(500);
  }
  window.show();
  return app.exec();
}
