// The main window's status line: a new count redraws the line and lays out nothing, and the
// window still makes room for a text wider than its status bar, and gives it back.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <initializer_list>

#include "app/StatusLine.h"
#include "tests/app/MainWindowFixture.h"

namespace {

// Counts the layout requests that reach the watched widgets.
class LayoutRequests : public QObject {
 public:
  explicit LayoutRequests(std::initializer_list<QObject*> watched) {
    for (QObject* object : watched) object->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

class StatusLineTest : public MainWindowFixture {
 protected:
  QLabel* Label() { return Child<QLabel>("StatusBarText"); }
  StatusLine* Line() { return static_cast<StatusLine*>(Label()->parentWidget()); }
  // The room the label asks of a layout.
  std::pair<QSize, QSize> Room() { return {Label()->sizeHint(), Label()->minimumSizeHint()}; }
  // Delivers what the last change posted, and what that posted in turn.
  static void Settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
  }
};

TEST_F(StatusLineTest, ACountThatNeedsNoOtherRoomLaysOutNothing) {
  now = 1797933510;  // the first second of a step: the count starts at 30
  appSettings.Totp.Password = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
  Start();
  Press("btnGenerate");
  Tick();
  Settle();
  LayoutRequests requests({frmMain, frmMain->statusBar(), Line()});
  int sameRoom = 0;
  for (int second = 0; second < 40; ++second) {
    const auto before = Room();
    const QString text = frmMain->StatusText();
    requests.count = 0;
    ++now;
    Tick();
    Settle();
    ASSERT_NE(frmMain->StatusText(), text);
    if (Room() != before) continue;  // a wider or narrower text may move things
    ++sameRoom;
    // The line's own box hears of every new text (a posted request it answers itself); the
    // status bar and the window hear of none.
    EXPECT_LE(requests.count, 1) << frmMain->StatusText().toStdString();
  }
  EXPECT_GT(sameRoom, 30) << "most counts need the room of the one before";
  EXPECT_EQ(Label()->text(), frmMain->StatusText());
}

TEST_F(StatusLineTest, AWiderTextWidensTheWindowAndAShorterOneNarrowsItBack) {
  Start();
  Settle();
  const QSize designed = frmMain->size();
  const QString wide =
      "A status text much wider than the status bar of the window is, so that it "
      "cannot be shown without more room";
  Line()->SetText(wide);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frmMain->width() > designed.width(); }, 2000));
  EXPECT_EQ(Label()->text(), wide);
  EXPECT_GE(Label()->width(), Label()->minimumSizeHint().width()) << "the whole text shows";
  EXPECT_EQ(frmMain->minimumSize(), frmMain->maximumSize()) << "the frame stays fixed";

  Line()->SetText("OTP valid for 3 second(s)");
  EXPECT_TRUE(QTest::qWaitFor([&] { return frmMain->size() == designed; }, 2000))
      << frmMain->width() << " wide, designed " << designed.width();
  EXPECT_GE(Label()->width(), Label()->minimumSizeHint().width());

  // The same while the window is hidden (in the tray): it comes back with room for the text
  // that came meanwhile, and gives it back as before.
  frmMain->hide();
  Line()->SetText(wide);
  Settle();
  frmMain->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return frmMain->width() > designed.width(); }, 2000));
  EXPECT_GE(Label()->width(), Label()->minimumSizeHint().width()) << "shown whole after a hide";
  frmMain->hide();
  Line()->SetText("OTP valid for 2 second(s)");
  Settle();
  frmMain->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return frmMain->size() == designed; }, 2000))
      << frmMain->width() << " wide after a hide, designed " << designed.width();
}

}  // namespace
