// Decoding a full-screen 4K capture (which must stay well under a third of a second) and the
// largest picture the settings dialog takes in.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/base/Module.h"
#include "settingsdialog/QrScan.h"

namespace {

// A desktop-like picture: a grey background with text and boxes, and `codes` QR codes of the
// size a web page shows (about 200 pixels), each with its own address.
QImage Screen(int codes) {
  QImage screen(3840, 2160, QImage::Format_RGB32);
  screen.fill(QColor(236, 236, 236));
  QPainter painter(&screen);
  for (int y = 40; y < 2160; y += 36) {
    painter.drawText(60, y,
                     QStringLiteral("A line of a web page that explains how to set up "
                                    "two-step verification for this account, 0123456789"));
  }
  for (int i = 0; i < 12; ++i)
    painter.fillRect(2000 + i * 140, 300, 100, 1500, QColor(90, 120, 200));
  for (int i = 0; i < codes; ++i) {
    const std::string address = "otpauth://totp/Example:user" + std::to_string(i) +
                                "@example.com?secret=JBSWY3DPEHPK3PXP&issuer=Example";
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                        .setMargin(4)
                                        .encode(address, 200, 200);
    QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
      for (int x = 0; x < matrix.width(); ++x) code.scanLine(y)[x] = matrix.get(x, y) ? 0 : 255;
    }
    painter.drawImage(1000 + i * 600, 900, code);
  }
  painter.end();
  return screen;
}

void Decode(benchmark::State& state) {
  const int codes = int(state.range(0));
  const QImage screen = Screen(codes);
  for (auto _ : state) {
    const auto texts = ReadQrCodes(screen).texts;
    if (int(texts.size()) != codes) {
      state.SkipWithError("wrong number of codes found");
      break;
    }
    benchmark::DoNotOptimize(texts);
  }
  state.SetLabel(std::to_string(codes) + " code(s) in 3840x2160");
}
BENCHMARK(Decode)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The largest picture taken in (64 megapixels) with no code: why the search runs off the UI
// thread.
void DecodeLargest(benchmark::State& state) {
  QImage picture(8000, 8000, QImage::Format_RGB32);
  picture.fill(QColor(236, 236, 236));
  for (auto _ : state) benchmark::DoNotOptimize(ReadQrCodes(picture).texts);
  state.SetLabel("8000x8000, no code");
}
BENCHMARK(DecodeLargest)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The benchmark does not sit beside the modules; the program built with it does.
  const ScopedModuleFolderForTesting modules(VENTRASK_BENCH_MODULE_DIR);
  QGuiApplication app(argc, argv);  // fonts for the text drawn on the picture
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
