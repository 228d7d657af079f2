#include "platform/desktop/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace {

// An application-wide filter, so that it also sees keys for controls made after it (an edit's
// own context menu is one) and for the form itself.
class KeyPreview : public QObject {
 public:
  KeyPreview(QWidget* form, KeyPressHandler handler)
      : QObject(form), form_(form), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != form_) return false;
    if (QApplication::activePopupWidget() != nullptr) return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QString text = keyEvent->text();
    char key = 0;
    if (keyEvent->key() == Qt::Key_Escape) {
      key = 27;  // also where the platform gives no text for it
    } else if (text.size() == 1 && text.at(0).unicode() < 0x80) {
      key = static_cast<char>(text.at(0).unicode());
    }
    if (key == 0) return false;
    handler_(watched, key);
    return key == 0;
  }

 private:
  QWidget* form_;
  KeyPressHandler handler_;
};

}  // namespace

void InstallKeyPreview(QWidget* form, KeyPressHandler handler) {
  new KeyPreview(form, std::move(handler));
}
