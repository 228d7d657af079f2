/*
 * Checks the application object: its title, the screen size it supplies to the base layer, the
 * life cycle of forms, and what happens to exceptions. The form classes write to one shared event
 * log as they are constructed, given their create call and destroyed, and a test compares that log
 * with the expected order. For exceptions, a recorder takes the place of the message box while
 * code throws from an event handler, a timer slot or the start-up steps, and the tests then read
 * what it recorded.
 */
#include "platform/desktop/Application.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Screen.h"
#include "platform/desktop/MessageBox.h"

namespace {

// Shared by all the form classes and not reset between tests, so a test that compares it clears it
// first.
std::vector<std::string> events;

struct BoxRecord {
  QString title, text;
  MessageIcon icon;
};

class Boxes {
 public:
  std::vector<BoxRecord> shown;

 private:
  // The handler captures this and writes to shown. Because shown is declared first, it is built
  // before the guard and destroyed after it, so the handler has a live vector for as long as the
  // guard exists.
  ScopedMessageBoxForTesting guard_{
      [this](QWidget*, const QString& title, const QString& text, MessageIcon icon) {
        shown.push_back({title, text, icon});
      }};
};

template <int N>
class TFormN : public QWidget {
 public:
  explicit TFormN(QWidget* owner) : QWidget(owner) { events.push_back("construct " + Name()); }
  ~TFormN() override { events.push_back("destroy " + Name()); }
  // Only declared here, since the body reads form1 and form2, which can be defined only after the
  // template.
  void FormCreate(QObject*);
  static std::string Name() { return "form" + std::to_string(N); }
};

TFormN<1>* form1 = nullptr;
TFormN<2>* form2 = nullptr;

// Both branches are compiled for each N, so the pointers are cast to QWidget*; comparing a
// TFormN<2>* with a TFormN<1>* directly would not compile.
template <int N>
void TFormN<N>::FormCreate(QObject*) {
  // The create handler may use the form's global reference: it is set before the handler runs.
  const bool referenceSet =
      N == 1 ? static_cast<QWidget*>(form1) == this : static_cast<QWidget*>(form2) == this;
  events.push_back("create " + Name() + (referenceSet ? " (ref set)" : " (ref NOT set)"));
}

// Has no FormCreate, so CreateForm must also accept a class without one; the expected log
// accordingly has no "create" entry for it.
class TNoCreate : public QWidget {
 public:
  explicit TNoCreate(QWidget* owner) : QWidget(owner) { events.push_back("construct plain"); }
  ~TNoCreate() override { events.push_back("destroy plain"); }
};
TNoCreate* plain = nullptr;

TEST(TApplication, TitleIsSetBeforeAnyForm) {
  ASSERT_NE(Application, nullptr);
  EXPECT_EQ(Application->Title(), "Ventrask");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Ventrask");
}

// The settings record reads the screen through the base layer; the application object is what
// connects it to the real one.
TEST(TApplication, ScreenSizeIsTheRealPrimaryScreen) {
  const QRect geometry = QGuiApplication::primaryScreen()->geometry();
  const ScreenSize size = PrimaryScreenSize();
  EXPECT_EQ(size.width, geometry.width());
  EXPECT_EQ(size.height, geometry.height());
}

TEST(TApplication, CreatesFormsInOrderAndDestroysThemInReverse) {
  events.clear();
  Application->CreateForm(form1);
  Application->CreateForm(form2);
  Application->CreateForm(plain);
  // The first form created is the main one, and the two created later do not take its place.
  EXPECT_EQ(Application->MainForm(), form1);
  Application->DestroyForms();
  const std::vector<std::string> expected = {
      "construct form1", "create form1 (ref set)", "construct form2", "create form2 (ref set)",
      "construct plain", "destroy plain",          "destroy form2",   "destroy form1"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(Application->MainForm(), nullptr);
  // A global reference must not outlive its form.
  EXPECT_EQ(form1, nullptr);
  EXPECT_EQ(form2, nullptr);
  EXPECT_EQ(plain, nullptr);
}

// Runs its action inside event delivery, so whatever the action throws leaves through the
// application's notify().
class Thrower : public QObject {
 public:
  std::function<void()> action;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) action();
    return QObject::event(e);
  }
};

TEST(TApplication, WhatEscapesAHandlerIsShownAndTheProgramGoesOn) {
  struct Row {
    const char* name;
    std::function<void()> action;
    QString text;
  } rows[] = {
      {"std_exception", [] { throw std::runtime_error("Cannot open clipboard"); },
       "Cannot open clipboard"},
      {"other_type", [] { throw 42; }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Boxes boxes;
    Thrower receiver;
    receiver.action = row.action;
    QEvent event(QEvent::User);
    // Delivery is synchronous: an exception that notify() let through would come out of this call
    // and end the test before the checks below.
    QCoreApplication::sendEvent(&receiver, &event);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Ventrask");
    EXPECT_EQ(boxes.shown[0].text, row.text);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Critical);
  }
}

TEST(TApplication, ExceptionFromASlotReachesTheErrorBox) {
  // Slots run inside event delivery (a timer here, a click in the program), so what they throw
  // comes back through notify().
  Boxes boxes;
  QTimer::singleShot(0, [] { throw std::runtime_error("from a slot"); });
  // The limit of 100 rounds turns a lost exception into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 100 && boxes.shown.empty(); ++i) QCoreApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "from a slot");
}

TEST(TApplication, StartShowsWhatStartUpThrowsAndReturnsZero) {
  struct Row {
    const char* name;
    std::function<void()> steps;
    size_t boxes;
    QString text;
  } rows[] = {
      {"non_standard_type", [] { throw 7; }, 1, ""},
      {"std_exception", [] { throw std::logic_error("bad start"); }, 1, "bad start"},
      {"no_error", [] {}, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Boxes boxes;
    // The result is 0 whether or not the steps threw; the box is the only difference between the
    // rows.
    EXPECT_EQ(Application->Start(row.steps), 0);
    ASSERT_EQ(boxes.shown.size(), row.boxes);
    if (row.boxes) {
      EXPECT_EQ(boxes.shown[0].text, row.text);
    }
  }
}

}  // namespace
