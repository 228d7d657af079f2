#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <functional>

#include "about/FormAbout.h"
#include "platform/desktop/Desktop.h"
#include "tests/support/ModalDialog.h"

namespace {

template <class T>
T* Find(QWidget& dialog, const char* name) {
  T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// What the label shows: its text, without the markup of a rich-text label.
QString Shown(const QLabel* label) {
  if (label->textFormat() != Qt::RichText) return label->text();
  return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}

QString Text(QWidget& dialog, const char* name) {
  QLabel* label = Find<QLabel>(dialog, name);
  return label ? Shown(label) : QString();
}

class AboutDialog : public ::testing::Test {
 protected:
  QStringList opened_;
  const ScopedUrlOpenerForTesting opener_{[this](const QString& url) { opened_ << url; }};
};

TEST_F(AboutDialog, FillsItsLabels) {
  TfrmAbout dialog;
  EXPECT_EQ(dialog.windowTitle(), "About");
  EXPECT_EQ(Text(dialog, "ProductName"), "Ventrask");
  EXPECT_TRUE(Find<QLabel>(dialog, "ProductName")->font().bold());
  EXPECT_EQ(Text(dialog, "Version"), "Version");
  // The test program links the About box, and with it the version record.
  EXPECT_EQ(Text(dialog, "lblVersion"), PROJECT_VERSION_TEXT);
  EXPECT_EQ(Text(dialog, "lblBuilt"), "Built");
  // The compiler's form, e.g. "Oct  4 2023, 19:57:35".
  static const QRegularExpression stamp(
      QStringLiteral("^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] "
                     "[0-9]{4}, [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$"));
  EXPECT_TRUE(stamp.match(Text(dialog, "lblBuildTimestamp")).hasMatch())
      << Text(dialog, "lblBuildTimestamp").toStdString();
  const QString copyright = Text(dialog, "Copyright");
  EXPECT_TRUE(copyright.startsWith("Copyright (C) ")) << copyright.toStdString();
  EXPECT_FALSE(copyright.contains('\n'));
  EXPECT_EQ(Text(dialog, "lblInfo1"), "Visit");
  EXPECT_EQ(Text(dialog, "lblInfo2"), VENTRASK_HOMEPAGE);
  EXPECT_EQ(Text(dialog, "lblInfo3"), "for updates and documentation.");

  QPushButton* ok = Find<QPushButton>(dialog, "OKButton");
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(dialog.size(), QSize(454, 312));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// The picture is the icon the program gives the application before it creates its forms.
TEST_F(AboutDialog, ShowsTheApplicationsIcon) {
  QPixmap red(48, 48);
  red.fill(Qt::red);
  const QIcon before = QApplication::windowIcon();
  QApplication::setWindowIcon(QIcon(red));
  const TfrmAbout dialog;
  QApplication::setWindowIcon(before);
  const QImage shown = dialog.findChild<QLabel*>("ProgramIcon")->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(48, 48));
  EXPECT_EQ(shown.pixelColor(24, 24), QColor(Qt::red));
}

TEST_F(AboutDialog, MemoHoldsTheNoticesUnderTitles) {
  TfrmAbout dialog;
  // The notices are there when the dialog is on show, and still after it has been closed.
  dialog.show();
  dialog.hide();
  QPlainTextEdit* memo = Find<QPlainTextEdit>(dialog, "memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  // A title is a line set between two lines made only of "=".
  static const QRegularExpression rule(QStringLiteral("^=+$"));
  const QStringList lines = memo->toPlainText().split('\n');
  QStringList titles;
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    if (rule.match(lines[i - 1]).hasMatch() && rule.match(lines[i + 1]).hasMatch() &&
        !rule.match(lines[i]).hasMatch()) {
      titles << lines[i];
    }
  }
  ASSERT_GE(titles.size(), 7) << titles.join(" | ").toStdString();
  EXPECT_TRUE(titles[0].contains("HMAC-SHA1") && titles[0].contains("libre"));
  EXPECT_TRUE(titles[1].contains("SHA-1") && titles[1].contains("OpenSSL"));
  EXPECT_TRUE(titles[2].contains("jsoncpp"));
  for (const char* library : {"Qt", "libsodium", "libsecret", "libelf"}) {
    EXPECT_TRUE(titles.filter(QString::fromLatin1(library)).size() == 1) << library;
  }
  // Each notice carries its copyright lines, not only a title.
  EXPECT_GE(memo->toPlainText().count(QStringLiteral("Copyright")), 7);
}

TEST_F(AboutDialog, EveryOpeningShowsTheValuesOfStartUp) {
  TfrmAbout dialog;
  const char* names[] = {"ProductName", "lblVersion", "lblBuildTimestamp"};
  QStringList atStart;
  for (const char* name : names) atStart << Text(dialog, name);
  QApplication::setApplicationDisplayName(QStringLiteral("Renamed later"));

  // Closed with OK, with Escape and with the title bar's close box.
  const std::function<void()> closers[] = {
      [&] { QTest::mouseClick(Find<QPushButton>(dialog, "OKButton"), Qt::LeftButton); },
      [&] { QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape); },
      [&] { dialog.close(); },
  };
  const int results[] = {QDialog::Accepted, QDialog::Rejected, QDialog::Rejected};
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    QStringList shown;
    const int result = ExecModal(dialog, [&] {
      for (const char* name : names) shown << Text(dialog, name);
      closers[opening]();
    });
    EXPECT_EQ(shown, atStart);
    EXPECT_EQ(result, results[opening]);
  }
  QApplication::setApplicationDisplayName(QStringLiteral("Ventrask"));
}

TEST_F(AboutDialog, EscapeClosesWhereverTheFocusIs) {
  TfrmAbout dialog;
  const char* focusOn[] = {"memo", "OKButton", "lblInfo2"};
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(focusOn[opening]);
    QWidget* focused = nullptr;
    const int result = ExecModal(dialog, [&] {
      if (opening == 0) {
        // Where the focus rests when the dialog first opens.
        EXPECT_EQ(dialog.focusWidget(), Find<QWidget>(dialog, "memo"));
      } else {
        Find<QWidget>(dialog, focusOn[opening])->setFocus();
      }
      focused = dialog.focusWidget();
      ASSERT_NE(focused, nullptr);
      QTest::keyClick(focused, Qt::Key_Escape);
    });
    EXPECT_EQ(focused, Find<QWidget>(dialog, focusOn[opening]));
    EXPECT_EQ(result, QDialog::Rejected);
  }
}

TEST_F(AboutDialog, OtherKeysStillReachTheMemo) {
  TfrmAbout dialog;
  QPlainTextEdit* memo = Find<QPlainTextEdit>(dialog, "memo");
  ExecModal(dialog, [&] {
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_A);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(memo->textCursor().atEnd());
    EXPECT_GT(memo->verticalScrollBar()->value(), 0);  // scrolled down to the caret
    dialog.accept();
  });
}

TEST_F(AboutDialog, TheLinkOpensTheAddressAndTheDialogStays) {
  TfrmAbout dialog;
  QLabel* link = Find<QLabel>(dialog, "lblInfo2");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(link->font().underline());
  const int result = ExecModal(dialog, [&] {
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(opened_, QStringList{VENTRASK_HOMEPAGE});
    EXPECT_TRUE(dialog.isVisible());
    // From the keyboard too: one Tab from the OK button reaches the link, Return opens it, and
    // the next Tab leaves it. Focus changes reach a widget only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Find<QWidget>(dialog, "OKButton")->setFocus();
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), link);
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(link, Qt::Key_Tab);
    EXPECT_NE(dialog.focusWidget(), link);
    dialog.accept();
  });
  EXPECT_EQ(result, QDialog::Accepted);
}

// As a screen reader sees it: a link named by the address, whose press opens it.
TEST_F(AboutDialog, TheLinkIsALinkToScreenReaders) {
  TfrmAbout dialog;
  QAccessibleInterface* link =
      QAccessible::queryAccessibleInterface(Find<QLabel>(dialog, "lblInfo2"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->role(), QAccessible::Link);
  EXPECT_EQ(link->text(QAccessible::Name), VENTRASK_HOMEPAGE);
  ExecModal(dialog, [&] {
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened_, QStringList{VENTRASK_HOMEPAGE});
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
  });
}

TEST_F(AboutDialog, NoTextIsClipped) {
  // The form keeps its 8-point "MS Sans Serif", which fontconfig replaces with a wider face:
  // every label must still show all of its text, inside the panel, without overlapping another,
  // as soon as the dialog is on show (the labels are sized at its first showing).
  TfrmAbout dialog;
  dialog.show();
  QWidget* panel = Find<QWidget>(dialog, "Panel1");
  ASSERT_NE(panel, nullptr);
  const QRect inside = panel->contentsRect();
  QList<QLabel*> labels;
  for (QLabel* label : panel->findChildren<QLabel*>()) {
    if (label->objectName() == "ProgramIcon") continue;
    SCOPED_TRACE(label->objectName().toStdString());
    labels << label;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(Shown(label)));
    EXPECT_GE(label->height(), label->fontMetrics().height());
    EXPECT_TRUE(inside.contains(label->geometry())) << label->x() << "+" << label->width();
  }
  for (QLabel* a : labels) {
    for (QLabel* b : labels) {
      if (a != b) {
        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
            << a->objectName().toStdString() << " / " << b->objectName().toStdString();
      }
    }
  }
  QPushButton* ok = Find<QPushButton>(dialog, "OKButton");
  EXPECT_LT(ok->fontMetrics().horizontalAdvance(ok->text()), ok->width());

  // The rule lines around the notices' titles fit the memo's width instead of wrapping.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QPlainTextEdit* memo = Find<QPlainTextEdit>(dialog, "memo");
  const qreal room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
  const QStringList lines = memo->toPlainText().split('\n');
  for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].startsWith('=') && lines[i] == lines[i + 2]) {
      EXPECT_LE(memo->fontMetrics().horizontalAdvance(lines[i]), room)
          << lines[i + 1].toStdString();
    }
  }
  dialog.hide();
}

}  // namespace
