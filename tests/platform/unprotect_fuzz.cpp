// Opens arbitrary text as a stored secret with a real key: the key-file store in a throwaway
// XDG_DATA_HOME, whose key Protect() makes as it does for a user. Never a crash, the status fits
// the text, only the one sealed secret ever opens, and no reason or store name carries it.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/protect/KeyStore.h"
#include "platform/protect/Protect.h"

namespace {

const std::string kSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

std::string folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void WriteSeed(const std::string& name, const std::string& text, std::string& list) {
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  list += (list.empty() ? "" : ",") + path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/unprotect-fuzz.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  folder = pattern;
  std::atexit(RemoveFolder);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  static const ScopedKeyStoresForTesting stores({&KeyFileStore()});

  std::string note;
  const std::string sealed = Protect(kSecret, &note);
  if (!IsProtected(sealed)) {
    std::fprintf(stderr, "no key file store: %s\n", note.c_str());
    std::abort();
  }
  // The seeds: the sealed value as written, and its sealed part under the other forms a value
  // can take, which this store cannot open.
  const std::string tag = "ventrask-protected:1:kf:";
  const std::string body = sealed.substr(tag.size());
  std::string seeds;
  WriteSeed("key-file", sealed, seeds);
  WriteSeed("secret-service-1", "ventrask-protected:1:ss:" + body, seeds);
  WriteSeed("secret-service-2", "ventrask-protected:2:ss:0123abcd:" + body, seeds);
  WriteSeed("plain", kSecret, seeds);

  // libFuzzer reads its flags after this function, so the seeds made here can still be named.
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string flag = "-seed_inputs=" + seeds;
  args.push_back(flag.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size() - 1);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const UnprotectResult result = Unprotect(stored);
  if (!IsProtected(stored)) {
    if (result.status != UnprotectStatus::Plain || result.secret != stored) std::abort();
    return 0;
  }
  switch (result.status) {
    case UnprotectStatus::Plain:
      std::abort();
    case UnprotectStatus::Unavailable:
      if (!result.secret.empty() || result.reason.empty()) std::abort();
      break;
    case UnprotectStatus::Unprotected:
      // Only the value sealed above can open, and it holds exactly the secret.
      if (result.secret != kSecret || result.store.empty()) std::abort();
      break;
  }
  if (result.reason.find(kSecret) != std::string::npos) std::abort();
  if (result.store.find(kSecret) != std::string::npos) std::abort();
  return 0;
}
