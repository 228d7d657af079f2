// A label that shows a link, as a screen reader sees it through Qt's accessibility interfaces.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QStringList>

#include "platform/desktop/AccessibleLink.h"

namespace {

const char kLink[] = R"(<a href="https://example.org/updates">example.org</a>)";

struct Followed {
  explicit Followed(QLabel& label) {
    QObject::connect(&label, &QLabel::linkActivated, &label,
                     [this](const QString& href) { addresses << href; });
  }
  QStringList addresses;
};

TEST(AccessibleLink, ALinkNamedByItsTextThatPressFollows) {
  QLabel label(kLink);
  const Followed followed(label);
  ExposeAsLink(&label);
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->role(), QAccessible::Link);
  EXPECT_EQ(link->text(QAccessible::Name), "example.org");
  EXPECT_TRUE(link->state().linked);
  QAccessibleActionInterface* actions = link->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(followed.addresses, QStringList{"https://example.org/updates"});
}

TEST(AccessibleLink, AGivenNameWinsAndOtherLabelsStayLabels) {
  QLabel named(kLink);
  named.setAccessibleName("Maker's web page");
  ExposeAsLink(&named);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name),
            "Maker's web page");

  QLabel plain(kLink);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&plain)->role(), QAccessible::StaticText);
}

// With a screen reader listening, Qt makes a label's interface as soon as its text is set, before
// the form can mark it: the link replaces that one.
TEST(AccessibleLink, PlainInterfaceMadeEarlierIsReplaced) {
  QLabel label;
  QAccessible::setActive(true);
  label.setText(kLink);
  const Followed followed(label);
  ASSERT_EQ(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::StaticText);
  ExposeAsLink(&label);
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(&label);
  QAccessible::setActive(false);
  ASSERT_EQ(link->role(), QAccessible::Link);
  link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(followed.addresses, QStringList{"https://example.org/updates"});
}

}  // namespace
