// Settings::Read of a real settings file beside the files it refuses without reading them: a valid
// file of 50 MiB (once 15 s and 2.5 GB before the window) and a link to /dev/zero (read until
// memory ran out). The refused ones must cost no more than the real one; "peak RSS" is the
// process's high-water mark after each benchmark. Also the write at the close, in a crowded
// folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/base/Screen.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"
#include "settings/Settings.h"

namespace {

const std::string kFolder = [] {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base ? base : "/tmp") + "/settings-bench.XXXXXX";
  return std::string(mkdtemp(pattern.data()));
}();

constexpr const char* kReal =
    R"({"Logging": {"LogToFile": false, "MaxUiLogLines": 5000}, "Totp": {"RefreshAutomatically": true,
 "StorePasswordInFile": false}, "frmMain": {"AlwaysOnTop": false, "AppHeight": 300,
 "AppPositionX": 30, "AppPositionY": 30, "AppWidth": 350, "Maximized": false}})";

std::string Make(const char* name, const std::function<void(const std::string&)>& make) {
  const std::string path = kFolder + "/" + name;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path))) make(path);
  return path;
}

void AddPeakRss(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Read(benchmark::State& state, const std::string& path, int expected) {
  const ScopedKeyStoresForTesting stores(KeyStoreList{});
  for (auto _ : state) {
    Settings s;
    const int status = s.Read(path, ScreenSize{1280, 1024});
    if (status != expected) state.SkipWithError("unexpected read status");
    benchmark::DoNotOptimize(s.frmMain.AppWidth);
  }
  AddPeakRss(state);
}

void BM_RealFile(benchmark::State& state) {
  Read(state, Make("real.json", [](const std::string& p) { std::ofstream(p) << kReal; }), 0);
}

void BM_Refused50MB(benchmark::State& state) {
  const std::string path = Make("huge.json", [](const std::string& p) {
    std::ofstream out(p);
    const std::string spaces(1 << 20, ' ');
    out << '{';
    for (int i = 0; i < 50; ++i) out << spaces;
    out << '}';
  });
  Read(state, path, 2);
}

void BM_RefusedDevZeroLink(benchmark::State& state) {
  Read(state,
       Make("zero.json",
            [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }),
       2);
}

// The close: the record read at the start written back, in a folder that holds 1000 other
// files (a folder of dotfiles, or a copy beside many others): nothing there is looked at.
void BM_WriteBesideManyFiles(benchmark::State& state) {
  const std::string folder = kFolder + "/crowded";
  std::filesystem::create_directory(folder);
  for (int i = 0; i < 1000; ++i) std::ofstream(folder + "/file" + std::to_string(i)) << i;
  const std::string path = folder + "/ventrask.json";
  std::ofstream(path) << kReal;
  const ScopedKeyStoresForTesting stores(KeyStoreList{});
  Settings s;
  if (s.Read(path, ScreenSize{1280, 1024}) != 0) state.SkipWithError("unexpected read status");
  for (auto _ : state) {
    s.frmMain.AppWidth = s.frmMain.AppWidth == 350 ? 360 : 350;
    if (s.Write(path) != 0) state.SkipWithError("unexpected write status");
  }
  AddPeakRss(state);
}

BENCHMARK(BM_RealFile);
BENCHMARK(BM_Refused50MB);
BENCHMARK(BM_RefusedDevZeroLink);
BENCHMARK(BM_WriteBesideManyFiles);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(kFolder);
  return 0;
}
