// What the QR code reader module (ventrask-qr.so, zxing-cpp) offers the settings dialog: one C
// function, so that nothing of zxing-cpp's C++ types crosses the module's edge. The number in its
// name changes whenever its meaning does (the loader also accepts only the module of its own
// build).
#pragma once

#include <cstddef>

inline constexpr const char* kQrModuleFile = "ventrask-qr.so";
inline constexpr const char* kQrReadSymbol = "ventrask_qr_read_2";

extern "C" {

/// Receives the text of one QR code: `size` bytes of UTF-8, valid only during the call. Must
/// not throw.
using VentraskQrFound = void (*)(void* context, const char* text, size_t size);

/// Hands the text of every valid QR code in the luminance image `pixels` (one byte a pixel,
/// `width` × `height`, each row `stride` bytes after the one before, `stride` ≥ `width`) to
/// `found`, in the order zxing-cpp finds them. Returns 0, or -1 when the search failed (out of
/// memory, or anything else zxing-cpp threw): the image was then not searched to its end, though
/// codes handed over before the failure are valid.
using VentraskQrRead = int (*)(const unsigned char* pixels, int width, int height, int stride,
                               VentraskQrFound found, void* context);
}
