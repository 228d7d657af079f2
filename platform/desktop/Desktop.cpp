/*
 * Sends each address to the opener a test has set, or to the desktop when that function is empty.
 */
#include "platform/desktop/Desktop.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {
std::function<void(const QString&)>& TestOpener() {
  // Returned by reference, so the guard swaps the object OpenUrl reads.
  static std::function<void(const QString&)> opener;
  return opener;
}
}  // namespace

void OpenUrl(const QString& url) {
  if (const auto& opener = TestOpener()) {
    opener(url);
    return;
  }
  QDesktopServices::openUrl(QUrl(url));
}

ScopedUrlOpenerForTesting::ScopedUrlOpenerForTesting(std::function<void(const QString&)> opener)
    : ScopedForTesting(TestOpener(), std::move(opener)) {}
