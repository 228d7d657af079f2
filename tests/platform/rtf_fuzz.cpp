// Writes arbitrary runs as RTF (any bytes as text and font names, any size and colour) and checks
// that the document is well formed: ASCII only, groups that open and close in order, every
// control word or symbol complete, and each run's text present in the order given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Rtf.h"

namespace {

// Walks the document as a reader would; false at the first thing a reader could not parse.
bool WellFormed(const std::string& rtf) {
  if (rtf.rfind("{\\rtf1", 0) != 0) return false;
  int depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c >= 0x80 || (c < 0x20 && c != '\n')) return false;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      // The document's own group closes last; only line ends may follow it.
      if (--depth == 0) return rtf.find_first_not_of('\n', i + 1) == std::string::npos;
    } else if (c == '\\') {
      if (++i == rtf.size()) return false;
      const unsigned char next = static_cast<unsigned char>(rtf[i]);
      if (next == '\\' || next == '{' || next == '}') continue;
      if (next == '\'') {  // \'hh
        if (i + 2 >= rtf.size() || !std::isxdigit(static_cast<unsigned char>(rtf[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(rtf[i + 2]))) {
          return false;
        }
        i += 2;
        continue;
      }
      if (!std::islower(next)) return false;  // a control word: letters, then a number
      while (i + 1 < rtf.size() && std::islower(static_cast<unsigned char>(rtf[i + 1]))) ++i;
      if (i + 1 < rtf.size() && rtf[i + 1] == '-') ++i;
      while (i + 1 < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i + 1]))) ++i;
    }
  }
  return false;  // the document's group never closed
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<RtfRun> runs;
  while (input.remaining_bytes() > 0 && runs.size() < 64) {
    RtfRun run;
    run.font =
        input.ConsumeBool() ? std::string("Courier New") : input.ConsumeRandomLengthString(40);
    run.halfPoints = input.ConsumeIntegral<int>();
    run.rgb = input.ConsumeIntegral<uint32_t>();
    run.text = input.ConsumeRandomLengthString(400);
    runs.push_back(std::move(run));
  }
  const std::string rtf = RtfDocument(runs);
  if (!WellFormed(rtf)) std::abort();

  // Printable ASCII of a run's text outside braces and backslashes stands in the body as it is.
  size_t from = rtf.find("}\n", rtf.find("{\\colortbl"));
  for (const RtfRun& run : runs) {
    std::string plain;
    for (char ch : run.text) {
      if (ch >= 0x20 && ch < 0x7F && ch != '\\' && ch != '{' && ch != '}') {
        plain += ch;
      } else {
        break;
      }
    }
    if (plain.empty()) continue;
    const size_t at = rtf.find(plain, from);
    if (at == std::string::npos) std::abort();
    from = at + plain.size();
  }
  return 0;
}
