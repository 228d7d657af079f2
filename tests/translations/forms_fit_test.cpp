// Every window of the program in every language, at the desktop's default font, at 16 points and
// under a style sheet that sets 13 points:
// each text shows whole (its control has the room its size hint asks for, inside its window,
// and the window inside the screen), and in a translated window no text is left in English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <functional>
#include <string>

#include "about/FormAbout.h"
#include "app/FormMain.h"
#include "app/TrayIcon.h"
#include "logwindow/LogUnit.h"
#include "settingsdialog/AccountChoice.h"
#include "settingsdialog/FormSettings.h"
#include "settingsdialog/QrSecrets.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/DesktopChecks.h"
#include "tests/support/ModalDialog.h"
#include "translations/Translations.h"

namespace {

// Each FormsFit test runs once per Case. SetUp applies the case's font or style sheet, installs
// its translation and loads the matching catalogue, all before Start(). The test bodies then show
// a window and pass it to ExpectFits, which walks its visible child controls and hands each to
// ExpectFitsItsText; menus go through ExpectMenuFits, and texts through ExpectTranslated. Font,
// style sheet, palette and translators belong to the application object and outlive a test, so
// each fixture puts back what it changed in TearDown.
constexpr char kSecret[] = "JBFHX9CSUMMI2IFV";

// SetUp looks at styleSheet first, so a row that sets it also needs points above 0: the number
// goes straight into the sheet's font-size.
struct Case {
  const char* language;     // as QLocale::uiLanguages() gives it; "en" is the source texts
  double points;            // 0: the desktop's own UI font
  bool styleSheet = false;  // the size set by an application style sheet, not as the UI font
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
// {"pt-BR", 16} becomes "pt_BR_16pt" and {"de-DE", 13, true} becomes "de_DE_13pt_style_sheet".
// int() drops a fraction, so 13 and 13.5 points would give the same name.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.language;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  if (info.param.points <= 0) return name + "_default_font";
  return name + "_" + std::to_string(int(info.param.points)) +
         (info.param.styleSheet ? "pt_style_sheet" : "pt");
}

// The English source texts of a language's translation file, each with its translation.
QHash<QString, QString> Catalogue(const QString& translation) {
  QHash<QString, QString> texts;
  QFile file(QStringLiteral(VENTRASK_SOURCE_DIR "/translations/ventrask_%1.ts").arg(translation));
  // ExpectTranslated checks nothing against an empty catalogue, so a file that does not open has
  // to be reported here or the translation checks would pass unnoticed.
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no translation file for " << translation.toStdString();
    return texts;
  }
  QXmlStreamReader xml(&file);
  // Kept across turns of the loop, because a message's source element comes before its translation
  // element. The map has no context in its key: a source that occurs twice keeps the later
  // translation.
  QString source;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation") &&
               xml.attributes().value(QLatin1String("type")).isEmpty()) {
      // Plural forms have no single translation; they are checked where they are counted.
      texts.insert(source, xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
  }
  return texts;
}

class FormsFit : public MainWindowFixture, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Saved before the font is touched, so that TearDown can restore it whichever branch below
    // ran.
    desktopFont_ = QApplication::font();
    if (GetParam().styleSheet) {
      qApp->setStyleSheet(QStringLiteral("* { font-size: %1pt; }").arg(GetParam().points));
    } else if (GetParam().points > 0) {
      QFont font = desktopFont_;
      font.setPointSizeF(GetParam().points);
      QApplication::setFont(font);
    }
    translation_ = InstallTranslations({QString::fromLatin1(GetParam().language)});
    if (QLatin1String(GetParam().language) != QLatin1String("en")) {
      // An empty name means that the program fell back to English. A fatal failure in SetUp skips
      // the test body, but TearDown still runs.
      ASSERT_FALSE(translation_.isEmpty());
      // The name that was picked, not the one asked for, selects the file: "de-DE" installs "de"
      // and so reads ventrask_de.ts.
      catalogue_ = Catalogue(translation_);
    }
    now = 1700000000;
    appSettings.Totp.Password = kSecret;
    Start();
  }

  // The base fixture is taken down first, while the case's font and texts are still in force. The
  // empty language list then removes both translators, the program's and Qt's.
  void TearDown() override {
    MainWindowFixture::TearDown();
    InstallTranslations({});
    QApplication::setFont(desktopFont_);
    qApp->setStyleSheet(QString());
  }

  // A shown text that is one of the catalogue's English sources with another translation: the
  // window missed its translation.
  void ExpectTranslated(const QString& text, const QString& where) {
    // The catalogue stays empty in the "en" cases, where English is the right text.
    if (text.isEmpty() || catalogue_.isEmpty()) return;
    const auto found = catalogue_.constFind(text);
    // The whole text has to equal a source. A word spelt alike in both languages passes, and so
    // does a text with a number filled in: "OTP valid for 12 second(s)" is not the key "OTP valid
    // for %n second(s)".
    if (found != catalogue_.constEnd() && *found != text) {
      ADD_FAILURE() << where.toStdString() << " shows the English \"" << text.toStdString()
                    << "\" instead of \"" << found->toStdString() << "\"";
    }
  }

  void ExpectActionsFit(const QList<QAction*>& actions, const QString& where) {
    for (const QAction* action : actions) {
      ExpectTranslated(action->text(), where + " entry");
      ExpectTranslated(action->toolTip(), where + " tool tip");
    }
  }

  // With VENTRASK_SCREENSHOTS=<folder>, each window checked is also saved there as a picture, to
  // be looked at.
  void Keep(QWidget* window, const QString& what) {
    const QString folder = qEnvironmentVariable("VENTRASK_SCREENSHOTS");
    if (folder.isEmpty()) return;
    // value_param() is null in a test without parameters, where GetParam() must not be called. The
    // 0 is the index that TestParamInfo asks for; CaseName does not use it.
    const QString name =
        QString::fromStdString(testing::UnitTest::GetInstance()->current_test_info()->value_param()
                                   ? CaseName({GetParam(), 0})
                                   : "");
    window->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, what));
  }

  // Every visible control of `window` has the room its text asks for, inside the window, and the
  // window is inside the screen.
  void ExpectFits(QWidget* window) {
    // Sizes count only once the window is on the screen, so callers show it first. On failure this
    // leaves ExpectFits alone; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // What the user sees: the layouts have taken the hints of the polished controls.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    const QString name = window->objectName();
    SCOPED_TRACE(name.toStdString());
    // The available area leaves out panels and docks, and the frame includes the title bar, so the
    // window must fit with its decoration.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
        << " hint " << window->sizeHint().width() << "x" << window->sizeHint().height();
    ExpectTranslated(window->windowTitle(), name + " title");
    // The page index keeps the pictures of a tabbed window apart; otherwise each page would
    // overwrite the one before.
    if (auto* tabs = window->findChild<QTabWidget*>()) {
      Keep(window, name + QString::number(tabs->currentIndex()));
    } else {
      Keep(window, name);
    }
    ExpectActionsFit(window->actions(), name);
    for (QWidget* w : window->findChildren<QWidget*>()) {
      // Controls on a tab page that is not current are not visible to the window, so every page
      // needs a call of its own. Qt's inner helpers carry names that start with "qt_", and a child
      // with a window of its own, such as a menu, has no place in this window's rectangle.
      if (!w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("qt_")) ||
          w->window() != window) {
        continue;
      }
      const QString where = name + "." + w->objectName();
      SCOPED_TRACE(where.toStdString());
      // Mapped to window coordinates, so a control nested several levels deep is measured against
      // the window and not against its parent.
      const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
      EXPECT_TRUE(window->rect().contains(inWindow))
          << "reaches out of the window: " << inWindow.x() << "," << inWindow.y() << " "
          << inWindow.width() << "x" << inWindow.height() << " in " << window->width() << "x"
          << window->height();
      ExpectTranslated(w->accessibleName(), where + " name");
      ExpectTranslated(w->toolTip(), where + " tool tip");
      ExpectActionsFit(w->actions(), where);
      ExpectFitsItsText(w, where);
    }
  }

  // The first matching type decides the check; a control of another type gets no size check here.
  void ExpectFitsItsText(QWidget* w, const QString& where) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
      ExpectTranslated(label->text(), where);
      if (label->text().isEmpty() || label->pixmap().isNull() == false) return;
      // A wrapped label may be narrower than its text in one line, so what counts is the height it
      // needs at its present width.
      if (label->wordWrap()) {
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "text cut off";
      } else {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->height());
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      ExpectTranslated(button->text(), where);
      // A line edit's own buttons (the eye) show their icon only, at the size the edit gives.
      const auto* tool = qobject_cast<QToolButton*>(w);
      if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
        return;
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
      EXPECT_LE(button->minimumSizeHint().height(), button->height());
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
               qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QKeySequenceEdit*>(w)) {
      // An edit field scrolls its content, so only the minimum size is required. Whether a certain
      // text shows whole needs a check of its own, as for the code in MainWindowWithACode.
      EXPECT_LE(w->minimumSizeHint().width(), w->width());
      EXPECT_LE(w->minimumSizeHint().height(), w->height());
      if (auto* box = qobject_cast<QComboBox*>(w)) {
        EXPECT_LE(box->sizeHint().width(), box->width()) << "the widest entry is cut off";
      }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) ExpectTranslated(tabs->tabText(i), where + " tab");
      EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << "tabs behind scroll arrows";
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      EXPECT_LE(bar->sizeHint().width(), bar->width()) << "menus behind the extension button";
      for (QAction* menu : bar->actions()) {
        ExpectTranslated(menu->text(), where);
        // An entry without a submenu has a null menu(). Only this first level is opened:
        // ExpectMenuFits does not go down into submenus.
        if (menu->menu() != nullptr) ExpectMenuFits(menu->menu());
      }
    }
  }

  void ExpectMenuFits(QMenu* menu) {
    const QString where = menu->objectName();
    SCOPED_TRACE(where.toStdString());
    ExpectActionsFit(menu->actions(), where);
    // popup() returns at once, where exec() would block until the menu closes. The menu is hidden
    // again at the end, since an open popup holds the mouse and keyboard.
    menu->popup(QPoint(0, 0));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
    Keep(menu, where);
    EXPECT_GE(menu->width(), menu->sizeHint().width());
    EXPECT_TRUE(menu->screen()->availableGeometry().contains(menu->geometry()));
    menu->hide();
  }

  template <class T>
  T* In(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing child is recorded
    // as a failure and null is returned.
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  QString translation_;

 private:
  QFont desktopFont_;
  QHash<QString, QString> catalogue_;
};

TEST_P(FormsFit, MainWindowWithACode) {
  Press("btnGenerate");
  // An empty code would fit any field and make the width check below meaningless.
  ASSERT_FALSE(Code().isEmpty());
  ExpectFits(frmMain);
  auto* code = Child<QLineEdit>("edOtp");
  EXPECT_LT(code->fontMetrics().horizontalAdvance(code->text()), code->width());
  if (!translation_.isEmpty()) {
    // The catalogue lookup cannot catch this text because its number is filled in, so the
    // untranslated part is searched for directly.
    EXPECT_FALSE(frmMain->StatusText().contains(QLatin1String("second(s)")))
        << frmMain->StatusText().toStdString();
  }
}

TEST_P(FormsFit, EverySettingsPage) {
  frmSettings->settings = &appSettings;
  frmSettings->show();
  auto* pages = In<QTabWidget>(frmSettings, "pages");
  for (int i = 0; i < pages->count(); ++i) {
    SCOPED_TRACE(pages->tabText(i).toStdString());
    pages->setCurrentIndex(i);
    ExpectFits(frmSettings);
  }
  pages->setCurrentIndex(0);
  ExpectMenuFits(In<QPushButton>(frmSettings, "btnScanQr")->menu());
  frmSettings->hide();
}

TEST_P(FormsFit, AboutBoxAndLogWindow) {
  frmAbout->show();
  ExpectFits(frmAbout);
  frmAbout->hide();
  frmLog->show();
  ExpectFits(frmLog);
  ExpectMenuFits(frmLog->findChild<QMenu*>("pmenuRichEdit"));
  frmLog->hide();
}

TEST_P(FormsFit, ChooseTheAccount) {
  QrSecrets found;
  found.accounts = {{kSecret, "Example", "alice@example.com"}, {kSecret, "Other", "bob"}};
  found.leftOut = 2;
  // The dialog is checked from the callback, while the call that opened it is still waiting.
  // reject() then ends that call; a dialog left open would fail the test.
  RunModal([&] { ChooseAccount(frmMain, found); },
           [&](QWidget* dialog) {
             ExpectFits(dialog);
             static_cast<QDialog*>(dialog)->reject();
           });
}

TEST_P(FormsFit, TrayMenu) {
  // The four callbacks do nothing because the menu is only opened and no entry is triggered.
  CTrayIcon tray({[] {}, [] {}, [] {}, [] {}});
  ExpectMenuFits(tray.Menu());
}

// On a dark palette the pictures the program draws and the About box's link are light.
class DarkPalette : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    light_ = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    // TheEyeAndTheLinkAreLight compares the label with this same colour, so change both together.
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    QApplication::setPalette(dark);
    Start();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    QApplication::setPalette(light_);
  }

 private:
  QPalette light_;
};

// The mean lightness of the picture's visible pixels.
int Lightness(const QIcon& icon) {
  const QImage image = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
  long sum = 0;
  long count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Alpha runs from 0 to 255. Pixels less than about half opaque are background or soft edges,
      // whose colour would distort the mean.
      if (pixel.alpha() < 128) continue;
      sum += pixel.lightness();
      ++count;
    }
  }
  // A picture with no visible pixel gives 0, which fails the "greater than 160" checks instead of
  // dividing by zero.
  return count == 0 ? 0 : int(sum / count);
}

TEST_F(DarkPalette, TheEyeAndTheLinkAreLight) {
  frmSettings->settings = &appSettings;
  frmSettings->show();
  auto* eye = frmSettings->findChild<QAction*>("actShowSecret");
  ASSERT_NE(eye, nullptr);
  EXPECT_GT(Lightness(eye->icon()), 160) << "the eye \"Show the secret\"";
  // Triggering the action switches to its other state, so the icon is fetched again and both
  // pictures are measured.
  eye->trigger();
  EXPECT_GT(Lightness(eye->icon()), 160) << "the eye \"Hide the secret\"";
  frmSettings->hide();
  frmAbout->show();
  auto* link = frmAbout->findChild<QLabel*>("lblInfo2");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->palette().color(QPalette::Link), QColor(0x8a, 0xb4, 0xf8));
  frmAbout->hide();
}

// Six languages in three settings make 18 rows, so a new language needs three. Each FormsFit test
// runs for every row.
const Case kCases[] = {
    {"en", 0},           {"de-DE", 0},        {"fr-FR", 0},        {"es-ES", 0},
    {"it-IT", 0},        {"pt-BR", 0},        {"en", 16},          {"de-DE", 16},
    {"fr-FR", 16},       {"es-ES", 16},       {"it-IT", 16},       {"pt-BR", 16},
    {"en", 13, true},    {"de-DE", 13, true}, {"fr-FR", 13, true}, {"es-ES", 13, true},
    {"it-IT", 13, true}, {"pt-BR", 13, true},
};
INSTANTIATE_TEST_SUITE_P(Languages, FormsFit, testing::ValuesIn(kCases), CaseName);

}  // namespace
