// Key preview: the form sees typed characters before its controls, and Esc in an open popup (a
// menu, an edit's own context menu, a combo box's list) closes only the popup.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "platform/desktop/KeyPreview.h"

namespace {

// A form with an edit, a combo box and a popup menu of its own, whose handler closes it on Esc
// and records every character it sees.
class KeyPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&form);
    edit = new QLineEdit(&form);
    combo = new QComboBox(&form);
    combo->addItems({"one", "two", "three"});
    layout->addWidget(edit);
    layout->addWidget(combo);
    menu = new QMenu(&form);
    menu->addAction("Copy");
    InstallKeyPreview(&form, [this](QObject*, char& key) {
      seen += key;
      if (key == 27) {
        key = 0;
        form.close();
      }
    });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  static QWidget* OpenPopup() {
    if (QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000)) {
      return QApplication::activePopupWidget();
    }
    return nullptr;
  }
  // A key as the keyboard gives it: to the open popup, else to the focused control.
  static void Press(Qt::Key key) { QTest::keyClick(static_cast<QWidget*>(nullptr), key); }

  QWidget form;
  QLineEdit* edit = nullptr;
  QComboBox* combo = nullptr;
  QMenu* menu = nullptr;
  std::string seen;
};

TEST_F(KeyPreviewTest, FormSeesCharactersFirstAndEscCloses) {
  Press(Qt::Key_A);
  EXPECT_EQ(seen, "a");
  EXPECT_EQ(edit->text(), "a") << "a character left alone reaches the control";
  Press(Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(seen, "a\x1b");
}

TEST_F(KeyPreviewTest, EscInAPopupClosesOnlyThePopup) {
  struct Row {
    const char* name;
    std::function<void()> open;
  };
  const Row rows[] = {
      {"the form's popup menu", [this] { menu->popup(form.mapToGlobal(QPoint(10, 10))); }},
      {"the edit's own context menu",
       [this] {
         QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                 edit->mapToGlobal(QPoint(5, 5)));
         QApplication::sendEvent(edit, &event);
       }},
      {"the combo box's list", [this] { combo->showPopup(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.open();
    QWidget* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    EXPECT_TRUE(form.isVisible()) << "the window behind the popup stays";
    EXPECT_EQ(seen, "");
  }
  // With the popups gone, Esc is the form's again.
  Press(Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
