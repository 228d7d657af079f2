// The Secret Service key store as the rest of the program sees it: a stand-in that loads the
// Secret Service module (secretservice/, libsecret) the first time the store is asked anything,
// and then hands every call to the module's store. Without the module, the store refuses with
// the loader's reason, as a Secret Service that cannot be reached does, and the key file is used.
#include <string>
#include <utility>

#include "platform/base/Module.h"
#include "platform/protect/KeyStore.h"
#include "platform/protect/secretservice/SecretServiceModule.h"

namespace {

// The module's store, or nullptr with the reason in `problem`.
KeyStore* ModuleStore(std::string& problem) {
  static ModuleFunction<VentraskSecretServiceStore> make(kSecretServiceModuleFile,
                                                         kSecretServiceStoreSymbol);
  const VentraskSecretServiceStore store = make.Get(&problem);
  return store != nullptr ? store() : nullptr;
}

class SecretServiceStandIn final : public KeyStore {
 public:
  KeyStoreKind Kind() const override { return KeyStoreKind::Keyring; }
  std::string Refused() override {
    std::string problem;
    KeyStore* store = ModuleStore(problem);
    return store != nullptr ? store->Refused() : problem;
  }
  protect_store::KeyAnswer LoadKey(const std::string& id, protect_store::Key& key) override {
    std::string problem;
    KeyStore* store = ModuleStore(problem);
    if (store == nullptr) return {protect_store::KeyStatus::Failed, problem};
    return store->LoadKey(id, key);
  }
  protect_store::KeyAnswer SealingKey(protect_store::Key& key, std::string& id) override {
    std::string problem;
    KeyStore* store = ModuleStore(problem);
    if (store == nullptr) return {protect_store::KeyStatus::Failed, problem};
    return store->SealingKey(key, id);
  }
  PendingUnlock Unlock(const std::string& id, KeyringUnlockDone done,
                       std::string& reason) override {
    KeyStore* store = ModuleStore(reason);
    if (store == nullptr) return {};
    return store->Unlock(id, std::move(done), reason);
  }
};

}  // namespace

KeyStore& SecretServiceStore() {
  static SecretServiceStandIn store;
  return store;
}
