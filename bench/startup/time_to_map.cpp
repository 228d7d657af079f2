// Starts a program and prints the milliseconds from exec to the first window mapped on the
// display, then leaves the program running and prints its pid:  time_to_map <program> [args]
// With --code before the program, a third figure follows: the milliseconds from exec until the
// program's main window shows a code in its code field (read from the window's pixels, so it is
// what a user sees), or -1 when none shows within 5 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// The code field as the main window lays it out: the designed client area (295 x 161) sits at
// the window's bottom edge under the menu bar, and the field at 96, 8 in it (191 x 39). Read
// inside its border, where only the field's background and the digits are.
constexpr int kClientHeight = 161;
constexpr int kLeft = 96 + 4, kTop = 8 + 4, kWidth = 191 - 8, kHeight = 39 - 8;

// The digits are dark on the field's light background. A window not drawn yet reads as black
// throughout on Xvfb, so the field must be mostly light as well.
bool CodeShown(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  const int top = attributes.height - kClientHeight + kTop;
  if (top < 0 || kLeft + kWidth > attributes.width) return false;
  XImage* image = XGetImage(display, window, kLeft, top, kWidth, kHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int dark = 0;
  int light = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned long r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      const unsigned long luma = (r * 3 + g * 6 + b) / 10;
      if (luma < 96) ++dark;
      if (luma > 160) ++light;
    }
  }
  XDestroyImage(image);
  return dark >= 60 && light * 2 >= kWidth * kHeight;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool code = argc > 1 && std::strcmp(argv[1], "--code") == 0;
  if (code) ++first;
  if (argc <= first) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  // A window unmapped while it is read (BadMatch) is read again, not the end of the measurement.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const auto start = std::chrono::steady_clock::now();
  const auto since = [&start] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[first], argv + first);
    _exit(127);
  }
  Window mapped = 0;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) {
      mapped = event.xmap.window;
      break;
    }
  }
  const double ms = since();
  if (!code) {
    std::printf("%.1f %d\n", ms, pid);
  } else {
    // Polled: the program draws on its own time, and nothing tells another client when.
    double codeMs = -1;
    while (since() < ms + 5000) {
      if (CodeShown(display, mapped)) {
        codeMs = since();
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%.1f %d %.1f\n", ms, pid, codeMs);
  }
  XCloseDisplay(display);
  return 0;
}
