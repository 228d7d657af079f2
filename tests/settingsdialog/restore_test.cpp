// Minimising the dialog and bringing it back (window-system hide and show) must not refill it
// from the record or drop what was typed. Needs a real X server and window manager.
#include <QLineEdit>
#include <QPushButton>

#include "dialog_fixture.h"

namespace {

using DialogRestore = DialogTest;

TEST_F(DialogRestore, EditsSurviveMinimiseAndRestore) {
  RunDialog([&] {
    auto* edit = Control<QLineEdit>("edTotpPassword");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "TYPEDBEFOREMINIMISE");
    dialog.showMinimized();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isMinimized(); }));
    dialog.showNormal();
    dialog.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isMinimized() && dialog.isActiveWindow(); }));
    EXPECT_EQ(edit->text(), "TYPEDBEFOREMINIMISE");
    QTest::mouseClick(Control<QPushButton>("btnApply"), Qt::LeftButton);
  });
  EXPECT_EQ(record.Totp.Password, "TYPEDBEFOREMINIMISE");
}

}  // namespace
