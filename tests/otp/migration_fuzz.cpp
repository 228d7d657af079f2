// The export reader on arbitrary bytes: it ends, stays inside its input and its limits, and
// keeps what it returns consistent with what it reads a second time.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "otp/migration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<MigrationEntry> entries;
  const bool read = ReadMigrationPayload(data, size, entries);
  if (!read && !entries.empty()) std::abort();
  if (entries.size() > kMigrationMaxEntries) std::abort();
  for (const MigrationEntry& entry : entries) {
    if (entry.secret.size() > kMigrationMaxField || entry.name.size() > kMigrationMaxField ||
        entry.issuer.size() > kMigrationMaxField)
      std::abort();
  }
  std::vector<MigrationEntry> again;
  if (ReadMigrationPayload(data, size, again) != read || again.size() != entries.size())
    std::abort();
  WipeMigrationEntries(entries);
  WipeMigrationEntries(again);
  return 0;
}
