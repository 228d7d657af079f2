// Every text of the dialog fits its control with the fonts that stand in for the designed ones,
// and the dialog keeps its designed client size. Run on the offscreen platform and on a real X
// server, whose fonts and style may measure differently.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "settingsdialog/QrSecrets.h"
#include "tests/settingsdialog/dialog_fixture.h"

namespace {

using DialogLayout = DialogTest;

void ExpectInsideParent(const QWidget* w) {
  const QRect room = w->parentWidget()->rect();
  EXPECT_TRUE(room.contains(w->geometry()))
      << w->objectName().toStdString() << " reaches out of its parent";
}

TEST_F(DialogLayout, TextsFitTheirControls) {
  record.Logging.MaxUiLogLines = 10000;  // the widest entry
  RunDialog([&] {
    auto* pages = Control<QTabWidget>("pages");
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      for (QWidget* w : pages->widget(i)->findChildren<QWidget*>()) {
        if (w->objectName().startsWith("qt_") || !w->isVisible()) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        ExpectInsideParent(w);
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
          EXPECT_LE(w->sizeHint().width(), w->width());
          EXPECT_LE(w->sizeHint().height(), w->height());
        } else if (qobject_cast<QComboBox*>(w)) {
          EXPECT_LE(w->sizeHint().width(), w->width());
          EXPECT_LE(w->minimumSizeHint().height(), w->height());
        } else if (qobject_cast<QLineEdit*>(w)) {
          EXPECT_LE(w->minimumSizeHint().height(), w->height());
        }
      }
    }
    pages->setCurrentIndex(0);

    // The three tabs show whole, without scroll arrows.
    EXPECT_LE(pages->tabBar()->sizeHint().width(), pages->width());

    for (const char* name : {"btnApply", "btnCancel"}) {
      SCOPED_TRACE(name);
      auto* button = Control<QPushButton>(name);
      ExpectInsideParent(button);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect contents =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), contents.width());
      EXPECT_LE(button->fontMetrics().height(), contents.height());
    }
    QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
  });
}

// The line under the secret field holds the longest source it can be given: both names at their
// cut length, and the note on accounts left out of an export.
TEST_F(DialogLayout, LongestQrSourceFits) {
  QrAccount account{"JBSWY3DP", QString(60, 'W'), QString(60, 'M')};
  const QString text = QrSourceText(account) + '\n' + LeftOutNote(999);
  RunDialog([&] {
    auto* label = Control<QLabel>("lblQrSource");
    label->setText(text);
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text.toStdString();
    ExpectInsideParent(label);
    label->clear();
    QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
  });
}

TEST_F(DialogLayout, FixedDesignedClientArea) {
  // At the designed 8-point UI font the dialog is the designed one; a larger font may only grow
  // it, and the user cannot resize it.
  const QFont desktop = QApplication::font();
  QFont designed = desktop;
  designed.setPointSizeF(8);
  QApplication::setFont(designed);
  const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
  TfrmSettings eight;
  eight.settings = &record;
  eight.show();
  // The designed height; the width is at least the designed one (the clipboard row's spin box
  // needs a few pixels more in the fonts that stand in for the designed one).
  const QSize size = eight.size();
  EXPECT_EQ(eight.minimumSize(), size);
  EXPECT_EQ(eight.maximumSize(), size);
  EXPECT_EQ(size.height(), 251);
  EXPECT_GE(size.width(), 387);
  EXPECT_LE(size.width(), 387 + 12);
  EXPECT_EQ(eight.findChild<QWidget*>("pages")->geometry(), QRect(0, 0, size.width(), 214));
  EXPECT_EQ(eight.findChild<QWidget*>("pnlBottom")->geometry(), QRect(0, 214, size.width(), 37));
  eight.hide();
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(DialogLayout, CentredOnTheScreen) {
  RunDialog([&] {
    // Either the window with its frame or its client area is centred, depending on whether the
    // window manager had framed it when it was placed.
    const QPoint centre = dialog.screen()->availableGeometry().center();
    const QPoint client = dialog.geometry().center();
    const QPoint framed = dialog.frameGeometry().center();
    EXPECT_GE(centre.x(), std::min(client.x(), framed.x()) - 2);
    EXPECT_LE(centre.x(), std::max(client.x(), framed.x()) + 2);
    EXPECT_GE(centre.y(), std::min(client.y(), framed.y()) - 2);
    EXPECT_LE(centre.y(), std::max(client.y(), framed.y()) + 2);
    QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
  });
}

}  // namespace
