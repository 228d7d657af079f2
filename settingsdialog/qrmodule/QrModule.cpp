#include "settingsdialog/qrmodule/QrModule.h"

// text() as UTF-8, not as a wide string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <string.h>  // explicit_bzero

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int ventrask_qr_read_2(
    const unsigned char* pixels, int width, int height, int stride, VentraskQrFound found,
    void* context) {
  // No exception may leave a C function: zxing-cpp throws what its allocations throw.
  try {
    const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    ZXing::DecodeHints hints;
    // Screens and files show codes upright; rotations would cost most of the time.
    hints.setFormats(ZXing::BarcodeFormat::QRCode).setTryRotate(false).setTryHarder(true);
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid()) continue;
      std::string text = result.text();
      found(context, text.data(), text.size());
      // The text is a whole address, secret included.
      explicit_bzero(text.data(), text.size());
    }
    return 0;
  } catch (...) {
    return -1;
  }
}

// The declaration above must stay the type the program calls through.
static_assert(std::is_same_v<decltype(&ventrask_qr_read_2), VentraskQrRead>);
