// Cost of the log window's update tick with a full view, and the memory the view holds.
//
// Prints, for 10, 100, 1000 and 10 000 new lines per tick into a view holding 10 000 lines, the
// median and maximum over 20 ticks of the tick alone and of the tick plus the repaint that
// follows, once following the end (Auto Scroll) and once keeping the place in the middle of the
// view; before that, the resident memory with an empty view, a full one, and while 200 000 lines
// pass through.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "logwindow/LogUnit.h"

namespace {

constexpr uint32_t kViewLines = 10000;
constexpr int kTicks = 20;

long RssKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

void Feed(TfrmLog& form, int count) {
  static long serial = 0;
  char line[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "2026-12-22 04:05:06 worker %ld: request %ld handled in %ld ms\n", serial % 8,
                  serial, serial % 97);
    ++serial;
    form.OnLog(line);
  }
}

struct Stats {
  double median;
  double max;
};

Stats Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {(ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2, ms.back()};
}

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TfrmLog form;
  form.findChild<QTimer*>("tmrUpdate")->stop();  // ticks are driven here
  auto* autoScroll = form.findChild<QCheckBox*>("chbAutoScroll");
  auto* view = form.findChild<QPlainTextEdit*>("redMain");
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
  form.uiCapacity = kViewLines;
  Settle();

  // Memory first, in a process that has not held a full view yet.
  const long empty = RssKiB();
  Feed(form, kViewLines);
  form.tmrUpdateTimer();
  Settle();
  const long full = RssKiB();
  std::printf("RSS: empty view %ld KiB, full view %ld KiB (+%.1f MB)\n", empty, full,
              static_cast<double>(full - empty) / 1024);
  std::printf("%12s %12s %12s\n", "lines passed", "RSS KiB", "vs full");
  for (int passed = 1; passed <= 200; ++passed) {
    Feed(form, 1000);
    form.tmrUpdateTimer();
    QCoreApplication::processEvents();
    if (passed % 20 == 0) {
      const long rss = RssKiB();
      std::printf("%12d %12ld %+11.1f MB\n", passed * 1000, rss,
                  static_cast<double>(rss - full) / 1024);
    }
  }
  std::printf("\n");
  std::printf("platform %s, view %u lines, %d ticks per row\n\n",
              QGuiApplication::platformName().toUtf8().constData(), kViewLines, kTicks);
  std::printf("%-11s %9s | %12s %9s | %12s %9s\n", "mode", "new/tick", "tick median", "tick max",
              "+paint med.", "+paint max");
  for (bool follow : {true, false}) {
    autoScroll->setChecked(follow);
    for (int perTick : {10, 100, 1000, 10000}) {
      view->clear();
      Feed(form, kViewLines);
      form.tmrUpdateTimer();
      // Keeping the place from the middle of the view, where a user reading back would be.
      if (!follow) view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
      Settle();
      std::vector<double> tick, total;
      for (int i = 0; i < kTicks; ++i) {
        Feed(form, perTick);
        QElapsedTimer timer;
        timer.start();
        form.tmrUpdateTimer();
        const double t1 = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        view->viewport()->repaint();
        QCoreApplication::processEvents();
        const double t2 = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        tick.push_back(t1);
        total.push_back(t2);
      }
      const Stats a = Summarise(tick), b = Summarise(total);
      std::printf("%-11s %9d | %9.2f ms %6.2f ms | %9.2f ms %6.2f ms\n",
                  follow ? "follow end" : "keep place", perTick, a.median, a.max, b.median, b.max);
      if (view->document()->blockCount() - 1 != static_cast<int>(kViewLines)) {
        std::printf("  view holds %d lines, not %u\n", view->document()->blockCount() - 1,
                    kViewLines);
      }
    }
  }

  return 0;
}
