// The real message box shows its text as it stands: markup from outside stays visible text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include "platform/desktop/MessageBox.h"
#include "tests/support/ModalDialog.h"

namespace {

TEST(MessageBox, TextIsNeverMarkup) {
  // Starts with a tag, so a label left to detect the format itself would render it as rich text.
  const QString text = QStringLiteral(
      "<h1 style=color:red>Your secret has expired.</h1><a href=https://x.example/>renew</a>");
  RunModal([&] { ShowMessageBox(nullptr, "Settings", text, MessageIcon::Warning); },
           [&](QWidget* dialog) {
             auto* box = qobject_cast<QMessageBox*>(dialog);
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->textFormat(), Qt::PlainText);
             // Qt's own object name for the label that holds the text; the box's format alone
             // wouldn't show what is displayed.
             auto* label = box->findChild<QLabel*>("qt_msgbox_label");
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->textFormat(), Qt::PlainText);
             EXPECT_EQ(label->text(), text);
             // Closes the modal box, so that ShowMessageBox can return.
             box->accept();
           });
}

}  // namespace
