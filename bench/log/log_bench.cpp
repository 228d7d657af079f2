// Lines per second of CLog::Write with its file open and a receiver like the log window's (a
// lock-guarded queue of strings trimmed to 5000), on 1, 2, 4 and 8 threads, beside the least a
// log can do: format into a stack buffer and fwrite it, under one mutex.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "log/Log.h"

namespace {

// 60 bytes with the line end: "bench line 0000000042 from thread 03: abcdefghijklmnopqrstu\n".
#define LINE_FORMAT "bench line %010lld from thread %02d: %s\n"
const char* const kTail = "abcdefghijklmnopqrstu";

// Stands in for the log window: what its receiver does with each line.
struct QueueReceiver {
  Mutex mutex;
  std::deque<std::string> entries;
  void OnLog(const char* text) {
    ScopedLock<Mutex> lock(mutex);
    entries.emplace_back(text);
    if (entries.size() > 5000) entries.pop_front();
  }
};

QueueReceiver receiver;

// A file in /tmp per process, emptied before each benchmark so the runs do not fill the disk.
std::string BenchFile(const char* what) {
  return std::string("/tmp/ventrask-log-bench-") + std::to_string(getpid()) + "-" + what + ".log";
}

void AddRates(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  // Summed over the threads and inverted: wall-clock seconds per line of all threads together.
  state.counters["s_per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CLogWrite(benchmark::State& state) {
  const std::string path = BenchFile("clog");
  CLog* log = CSingleton<CLog>::Instance();
  if (state.thread_index() == 0) {
    std::remove(path.c_str());
    log->SetFile(path);
    log->callbackLog.Bind<&QueueReceiver::OnLog>(&receiver);
  }
  const int thread = state.thread_index();
  long long n = 0;
  for (auto _ : state) log->Write(LINE_FORMAT, n++, thread, kTail);
  AddRates(state);
  if (state.thread_index() == 0) {
    log->callbackLog = {};
    log->SetFile("");
    std::remove(path.c_str());
  }
}

void BM_CLogWriteFileOnly(benchmark::State& state) {
  const std::string path = BenchFile("clog-file");
  CLog* log = CSingleton<CLog>::Instance();
  if (state.thread_index() == 0) {
    std::remove(path.c_str());
    log->SetFile(path);
  }
  const int thread = state.thread_index();
  long long n = 0;
  for (auto _ : state) log->Write(LINE_FORMAT, n++, thread, kTail);
  AddRates(state);
  if (state.thread_index() == 0) {
    log->SetFile("");
    std::remove(path.c_str());
  }
}

std::mutex bareMutex;
std::FILE* bareFile = nullptr;

__attribute__((format(printf, 1, 2))) void BareWrite(const char* format, ...) {
  std::lock_guard<std::mutex> lock(bareMutex);
  char line[2048];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length > 0) {
    std::fwrite(line, 1, static_cast<std::size_t>(length < 2046 ? length : 2046), bareFile);
  }
}

void BM_BareFormatAndWrite(benchmark::State& state) {
  const std::string path = BenchFile("bare");
  if (state.thread_index() == 0) {
    std::remove(path.c_str());
    bareFile = std::fopen(path.c_str(), "a");
    if (bareFile == nullptr) std::abort();
  }
  const int thread = state.thread_index();
  long long n = 0;
  for (auto _ : state) BareWrite(LINE_FORMAT, n++, thread, kTail);
  AddRates(state);
  if (state.thread_index() == 0) {
    std::fclose(bareFile);
    bareFile = nullptr;
    std::remove(path.c_str());
  }
}

BENCHMARK(BM_BareFormatAndWrite)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_CLogWrite)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_CLogWriteFileOnly)->ThreadRange(1, 8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
