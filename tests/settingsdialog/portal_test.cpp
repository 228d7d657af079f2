// "From the screen" by the session the program runs in: in a Wayland session the desktop portal's
// Screenshot takes the picture, whether Qt draws through Wayland or through XWayland; on plain X11
// the screen is grabbed and no portal is asked. The portal is a stand-in on the test's own session
// bus that answers with a file (tests/support/screenshot_portal_standin.py). The same tests run in
// each of the three sessions.
#include <sys/stat.h>
#include <utime.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/desktop/MessageBox.h"
#include "tests/settingsdialog/dialog_fixture.h"
#include "tests/support/TestFiles.h"

namespace {

const char kAlice[] =
    "otpauth://totp/Example:alice@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example";
const QString kPortal = "org.freedesktop.portal.Desktop";

// What isolated.sh's Wayland sessions set; on plain X11 neither is.
bool WaylandSession() {
  return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
         qEnvironmentVariable("XDG_SESSION_TYPE") == "wayland";
}

bool PortalOwned() {
  return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value();
}

// The stand-in portal for the life of the object.
class Portal {
 public:
  Portal(const std::string& answer, const std::string& uri, const std::string& calls) {
    const std::string here = __FILE__;
    // The script is found from this source file's own path:
    // ".../tests/settingsdialog/portal_test.cpp" is cut at its last slash and continued with
    // "/../support/".
    const std::string script =
        here.substr(0, here.rfind('/')) + "/../support/screenshot_portal_standin.py";
    process_.start(
        "/usr/bin/python3",
        {QString::fromStdString(script), "--answer", QString::fromStdString(answer), "--uri",
         QString::fromStdString(uri), "--calls", QString::fromStdString(calls)});
    // The wait also ends when the process has stopped, so a script that fails at once does not
    // cost the full ten seconds; the next check tells the two outcomes apart and prints the
    // script's errors.
    EXPECT_TRUE(WaitUntil(
        [this] { return PortalOwned() || process_.state() == QProcess::NotRunning; }, 10000));
    EXPECT_TRUE(PortalOwned()) << process_.readAllStandardError().toStdString();
  }
  ~Portal() {
    process_.terminate();
    process_.waitForFinished(5000);
    // The name must be free before the next row: a new Portal would take the old owner for its
    // own, and "no_portal" would find one running.
    WaitUntil([] { return !PortalOwned(); });
  }

 private:
  QProcess process_;
};

class PortalCapture : public DialogTest {
 protected:
  std::string QrFile(const std::string& name, const char* text = kAlice) {
    const std::string path = folder / name;
    QProcess qrencode;
    qrencode.start("qrencode", {"-s", "6", "-o", QString::fromStdString(path), text});
    EXPECT_TRUE(qrencode.waitForFinished(10000));
    EXPECT_EQ(qrencode.exitCode(), 0);
    return path;
  }

  TempFolder folder;
};

TEST_F(PortalCapture, AnswersOfThePortal) {
  if (!WaylandSession()) GTEST_SKIP() << "plain X11: no portal is asked";
  // The session's own platform: XWayland's is X11.
  ASSERT_EQ(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
  const std::string fresh = QrFile("fresh.png");
  const std::string old = QrFile("old.png");
  const utimbuf longAgo{946684800, 946684800};  // 2000-01-01
  ASSERT_EQ(utime(old.c_str(), &longAgo), 0);
  struct Row {
    const char* name;
    std::string answer;  // "" runs no portal at all
    std::string file;
    const char* secret;  // nullptr: the field stays as typed
    std::string box;     // "" for no box
    bool fileStays;
  };
  const std::vector<Row> rows = {
      {"screenshot", "ok", fresh, "JBSWY3DPEHPK3PXP", "", false},
      {"an_older_file_is_read_and_left", "ok", old, "JBSWY3DPEHPK3PXP", "", true},
      {"cancelled", "cancel", "", nullptr, "", true},
      {"refused", "error", "", nullptr,
       "The screen cannot be captured: the desktop's screenshot portal answered "
       "org.freedesktop.DBus.Error.AccessDenied.",
       true},
      {"an_impostor_is_not_believed", "impostor", old, nullptr, "", true},
      {"no_portal", "", "", nullptr,
       "The screen cannot be captured: the desktop's screenshot portal answered "
       "org.freedesktop.DBus.Error.ServiceUnknown.",
       true},
  };
  std::vector<QString> boxes;
  ScopedMessageBoxForTesting hook(
      [&](QWidget*, const QString&, const QString& text, MessageIcon) { boxes.push_back(text); });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string calls = folder / (std::string(row.name) + ".calls");
    std::optional<Portal> portal;
    if (!row.answer.empty())
      portal.emplace(row.answer, row.file.empty() ? "" : "file://" + row.file, calls);
    boxes.clear();
    RunDialog([&] {
      auto* edit = Control<QLineEdit>("edTotpPassword");
      edit->setText("TYPEDSOFAR");
      Control<QAction>("actScanScreen")->trigger();
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(edit->text(), row.secret ? row.secret : "TYPEDSOFAR");
      QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
    });
    if (row.box.empty()) {
      EXPECT_TRUE(boxes.empty()) << boxes[0].toStdString();
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].toStdString(), row.box);
    }
    if (!row.file.empty()) EXPECT_EQ(Exists(row.file), row.fileStays);
    if (!row.answer.empty()) {
      const std::string called = ReadFile(calls).value_or("");
      EXPECT_NE(called.find("Screenshot ''"), std::string::npos) << called;
      EXPECT_NE(called.find("interactive=0"), std::string::npos) << called;
      EXPECT_NE(called.find("handle_token=ventrask"), std::string::npos) << called;
    }
  }
}

// Plain X11: the screen is grabbed, and a portal on the bus (answering with another code) is not
// asked.
TEST_F(PortalCapture, PlainX11GrabsTheScreen) {
  if (WaylandSession()) GTEST_SKIP() << "a Wayland session: the portal takes the picture";
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const std::string calls = folder / "x11.calls";
  Portal portal("ok", "file://" + QrFile("portal.png", "otpauth://totp/Mail:carol?secret=GEZDGNBV"),
                calls);
  QLabel code;
  code.setPixmap(QPixmap(QString::fromStdString(QrFile("screen.png"))));
  code.move(20, 20);
  code.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&code, 5000));
  RunDialog([&] {
    auto* edit = Control<QLineEdit>("edTotpPassword");
    edit->setText("TYPEDSOFAR");
    Control<QAction>("actScanScreen")->trigger();
    EXPECT_EQ(edit->text(), "JBSWY3DPEHPK3PXP");
    QTest::mouseClick(Control<QPushButton>("btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(Exists(calls)) << ReadFile(calls).value_or("");
}

}  // namespace
