// Writers on other threads against the update ticks on this one: whole lines in order, the
// queue and the view within the capacity, and no line delivered to a window that is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "log/Log.h"
#include "logwindow/LogUnit.h"

namespace {

constexpr int kWriters = 2;
constexpr int kLinesPerWriter = 20000;

// The paragraphs of the view, without the empty one after the last line break.
std::vector<std::string> ViewLines(QPlainTextEdit* view) {
  std::vector<std::string> lines;
  for (const QString& line : view->toPlainText().split(u'\n')) lines.push_back(line.toStdString());
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

TEST(LogWindowThreadTest, WritersAgainstTicks) {
  auto form = std::make_unique<TfrmLog>();
  auto* view = form->findChild<QPlainTextEdit*>("redMain");
  ASSERT_NE(view, nullptr);
  form->BindToLog();

  std::atomic<int> running{kWriters};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w, &running] {
      for (int i = 0; i < kLinesPerWriter; ++i)
        CSingleton<CLog>::Instance()->Write("%d %d\n", w, i);
      --running;
    });
  }

  const uint32_t capacities[] = {300, 50, 1000, 7};
  std::vector<int> last(kWriters, -1);
  int ticks = 0;
  while (running.load() > 0 || ticks < 3) {
    form->uiCapacity = capacities[ticks % 4];
    bool queued = false;
    {
      ScopedLock<Mutex> lock(form->mutex);
      ASSERT_LE(form->entries.size(), 1000u);
      queued = !form->entries.empty();
    }
    const size_t before = ViewLines(view).size();
    form->tmrUpdateTimer();
    ++ticks;
    const std::vector<std::string> lines = ViewLines(view);
    // A tick that has entries trims the view to the capacity; one that finds the queue empty
    // (lines may arrive after the check above) leaves it alone.
    const size_t capacity = form->uiCapacity.load();
    ASSERT_LE(lines.size(), queued ? capacity : std::max(capacity, before));
    // Each writer's lines arrive whole and in order, across ticks too.
    std::vector<int> seen(kWriters, -1);
    for (const std::string& line : lines) {
      int w = -1, i = -1;
      ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &w, &i), 2) << line;
      ASSERT_TRUE(w >= 0 && w < kWriters) << line;
      ASSERT_GT(i, seen[w]) << line;
      seen[w] = i;
    }
    for (int w = 0; w < kWriters; ++w) {
      ASSERT_GE(seen[w] == -1 ? last[w] : seen[w], last[w]);
      if (seen[w] != -1) last[w] = seen[w];
    }
    QCoreApplication::processEvents();
  }
  for (std::thread& t : writers) t.join();
  EXPECT_GE(ticks, 3);
  // The newest line is never the one pushed out of the queue, so it reaches the view.
  form->uiCapacity = 1000;
  form->tmrUpdateTimer();
  const std::vector<std::string> final = ViewLines(view);
  ASSERT_FALSE(final.empty());
  EXPECT_TRUE(final.back() == "0 " + std::to_string(kLinesPerWriter - 1) ||
              final.back() == "1 " + std::to_string(kLinesPerWriter - 1))
      << final.back();

  // The window goes while a writer is still writing: unbinding waits for a line in delivery, and
  // none is delivered afterwards.
  std::atomic<bool> stop{false};
  std::thread late([&stop] {
    while (!stop.load()) CSingleton<CLog>::Instance()->Write("late\n");
  });
  while (true) {
    ScopedLock<Mutex> lock(form->mutex);
    if (!form->entries.empty()) break;
  }
  form.reset();
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  stop = true;
  late.join();
  EXPECT_FALSE(CSingleton<CLog>::Instance()->callbackLog);
  CSingleton<CLog>::Destroy();
}
