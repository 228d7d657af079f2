#include "platform/desktop/AccessibleLink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const char kLinkProperty[] = "ventraskAccessibleLink";

class LinkLabel : public QAccessibleWidget {
 public:
  explicit LinkLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name && label()->accessibleName().isEmpty()) {
      return VisibleText();
    }
    return QAccessibleWidget::text(which);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (const QString href = Href(); !href.isEmpty()) emit label()->linkActivated(href);
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QLabel* label() const { return static_cast<QLabel*>(object()); }

  // The label's visible text and the address of its first link.
  QString VisibleText() const {
    QTextDocument document;
    document.setHtml(label()->text());
    return document.toPlainText().trimmed();
  }

  QString Href() const {
    QTextDocument document;
    document.setHtml(label()->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QString href = it.fragment().charFormat().anchorHref();
        if (!href.isEmpty()) return href;
      }
    }
    return {};
  }
};

QAccessibleInterface* LinkFactory(const QString&, QObject* object) {
  auto* label = qobject_cast<QLabel*>(object);
  if (label && label->property(kLinkProperty).toBool()) return new LinkLabel(label);
  return nullptr;
}

}  // namespace

void ExposeAsLink(QLabel* label) {
  static const bool installed = (QAccessible::installFactory(LinkFactory), true);
  (void)installed;
  label->setProperty(kLinkProperty, true);
  // Qt may already have made the plain label's interface (with a screen reader listening, when
  // the label's text was set): dropped from the cache, it is made again, as a link, when next
  // asked for.
  QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(label);
  if (existing && existing->role() != QAccessible::Link) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
  }
}
