// The key store of desktop sessions: the Secret Service (GNOME Keyring, KWallet...) through
// libsecret. The user-interface thread makes these calls, so every one that it waits for is
// bounded, and none of them prompts: an unlock prompt may stay unanswered for ever, so it only
// ever runs asynchronously (SecretServiceUnlock).
//
// Each key is an item of its own with a random id among its attributes, and is never replaced:
// a store that replaced the item with the same attributes would leave every value sealed with
// the old key unopenable. Keys made before ids existed carry no "id" attribute.
#include <gio/gio.h>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/protect/KeyStore.h"
#include "platform/protect/ProtectStore.h"
#include "platform/protect/UnlockJob.h"

namespace protect_store {
namespace {

// One unlock under way: reports once, whichever comes first of libsecret's answer and the
// Secret Service leaving the bus (libsecret itself would wait for ever for a prompt whose
// service is gone), and not at all once its handle has forgotten it. Counted references: the
// handle's, the name watch's and libsecret's, since libsecret may answer long after the handle
// is gone.
struct SecretServiceUnlockJob final : UnlockJob {
  KeyringUnlockDone done;
  GCancellable* cancellable = g_cancellable_new();
  guint watch = 0;
  int refs = 1;
  bool finished = false;

  ~SecretServiceUnlockJob() { g_object_unref(cancellable); }

  bool Finished() const override { return finished; }

  void Forget() override {
    // Not g_cancellable_cancel: that would have libsecret dismiss the prompt (see Protect.h).
    Stop();
    Unref(this);
  }

  // Ends the job's part in the unlock without reporting.
  void Stop() {
    finished = true;
    done = nullptr;
    if (watch != 0) g_bus_unwatch_name(std::exchange(watch, 0));
  }

  void Finish(KeyringUnlock outcome, const std::string& reason) {
    if (finished) return;
    ++refs;  // the watch's reference may go while this runs
    const KeyringUnlockDone report = std::move(done);
    Stop();
    report(outcome, reason);
    Unref(this);
  }

  static void Unref(gpointer data) {
    auto* job = static_cast<SecretServiceUnlockJob*>(data);
    if (--job->refs == 0) delete job;
  }
};

using namespace std::chrono_literals;

constexpr auto kProbeTimeout = 1000ms;  // finding out whether a Secret Service is there
// Everything one key look-up asks of the Secret Service. The look-up of the stored secret's key
// comes before the first window, so a keyring that has stopped answering (while the bus still
// does) may cost no more than a bus that does not answer: the same 2 s as the session bus check.
// The key is then unavailable and the stored value is kept as it is.
constexpr auto kLoadTimeout = 2s;
// Making or finding the key to seal with, and finding what to unlock: only once the window is up
// (Apply, the close, the unlock), where a slow keyring is given longer.
constexpr auto kCallTimeout = 5s;
constexpr const char* kBusName = "org.freedesktop.secrets";

constexpr const char* kUse = "settings-file";
constexpr const char* kLabel = "Ventrask settings key";
constexpr size_t kIdBytes = 16;  // shown as 32 hex digits

// A GCancellable that cancels itself after `limit`: the sync calls of GLib and libsecret give up
// when it fires.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit)
      : cancellable_(g_cancellable_new()), thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!wake_.wait_for(lock, limit, [this] { return done_; })) {
            g_cancellable_cancel(cancellable_);
          }
        }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  GCancellable* get() const { return cancellable_; }

 private:
  GCancellable* cancellable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// The one schema of this program's keys: "use" marks them, "id" tells them apart (keys made
// before ids existed have none).
const SecretSchema* KeySchema() {
  static const SecretSchema schema = {"org.ventrask.Ventrask.Key",
                                      SECRET_SCHEMA_NONE,
                                      {{"use", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"id", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// The attributes of key `id`; "" leaves the id out, which matches every key in a search.
GHashTable* KeyAttributes(const std::string& id) {
  GHashTable* attributes = secret_attributes_build(KeySchema(), "use", kUse, nullptr);
  if (!id.empty()) g_hash_table_insert(attributes, g_strdup("id"), g_strdup(id.c_str()));
  return attributes;
}

// `what` for the log, with the reason GLib gave when there is one; a call cut short by its
// deadline reads as the lack of an answer it is.
std::string ErrorText(const char* what, const GError* error) {
  std::string text = what;
  if (error != nullptr) {
    text += ": ";
    text += g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "no answer in time"
                                                                     : error->message;
  }
  return text;
}

// GLib falls back to starting a bus of its own (dbus-launch, and a keyring daemon with a
// prompt behind it) when no address is known. Only an existing bus is ever used.
bool SessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return false;
  struct stat st {};
  return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool DisplayKnown() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

GVariant* BusCall(GDBusConnection* bus, const char* method, GVariant* arguments,
                  const GVariantType* reply, GCancellable* cancellable, GError** error) {
  return g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
      arguments, reply, G_DBUS_CALL_FLAGS_NONE,
      static_cast<int>(std::chrono::milliseconds(kProbeTimeout).count()), cancellable, error);
}

// The unique bus name that answered for the Secret Service when libsecret's shared proxy was
// made. A daemon that restarted since knows nothing of that proxy's session, so the proxy is
// dropped and made anew.
std::mutex ownerMutex;
std::string lastOwner;

void NoteOwner(const std::string& owner) {
  std::lock_guard lock(ownerMutex);
  if (!lastOwner.empty() && owner != lastOwner) secret_service_disconnect();
  lastOwner = owner;
}

SecretService* GetService(GCancellable* cancellable, std::string& reason) {
  g_autoptr(GError) error = nullptr;
  SecretService* service =
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &error);
  if (service == nullptr) reason = ErrorText("the Secret Service does not answer", error);
  return service;
}

std::string IdOf(SecretItem* item) {
  g_autoptr(GHashTable) attributes = secret_item_get_attributes(item);
  const auto* id = static_cast<const char*>(g_hash_table_lookup(attributes, "id"));
  return id != nullptr ? id : "";
}

// Every key of this program in the Secret Service, locked ones included, into `items`: the one
// search made of the service. Which key is which, the caller tells by IdOf.
bool SearchKeys(SecretService* service, GCancellable* cancellable, GList** items,
                std::string& reason) {
  g_autoptr(GHashTable) attributes = KeyAttributes("");
  g_autoptr(GError) error = nullptr;
  *items = secret_service_search_sync(service, KeySchema(), attributes, SECRET_SEARCH_ALL,
                                      cancellable, &error);
  if (error == nullptr) return true;
  g_list_free_full(std::exchange(*items, nullptr), g_object_unref);
  reason = ErrorText("the Secret Service cannot be searched", error);
  return false;
}

SecretCollection* DefaultCollection(SecretService* service, GCancellable* cancellable,
                                    std::string& reason) {
  g_autoptr(GError) error = nullptr;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
  if (collection == nullptr) reason = ErrorText("the Secret Service has no default keyring", error);
  return collection;
}

bool ValidId(std::string_view id) {
  if (id.size() != 2 * kIdBytes) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewId() {
  unsigned char bytes[kIdBytes];
  randombytes_buf(bytes, sizeof bytes);
  char text[2 * kIdBytes + 1];
  sodium_bin2hex(text, sizeof text, bytes, sizeof bytes);
  return text;
}

KeyAnswer LoadKey(SecretItem* item, GCancellable* cancellable, Key& key) {
  g_autoptr(GError) error = nullptr;
  if (!secret_item_load_secret_sync(item, cancellable, &error)) {
    return {KeyStatus::Failed, ErrorText("the key cannot be read from the Secret Service", error)};
  }
  g_autoptr(SecretValue) value = secret_item_get_secret(item);
  if (value == nullptr) return {KeyStatus::Failed, "the Secret Service gave no key"};
  gsize length = 0;
  const gchar* text = secret_value_get(value, &length);
  size_t decoded = 0;
  if (!DecodeBase64(std::string_view(text, length), key.data(), kKeySize, decoded) ||
      decoded != kKeySize) {
    return {KeyStatus::Failed, "the Secret Service holds a damaged key"};
  }
  return {KeyStatus::Found, ""};
}

// Nothing unlocked was found: a locked keyring may hide the key, so "locked", not "absent".
KeyAnswer NothingUnlocked(SecretService* service, bool lockedItems, GCancellable* cancellable,
                          const char* absent) {
  if (lockedItems) return {KeyStatus::Locked, "the keyring that holds the key is locked"};
  std::string reason;
  g_autoptr(SecretCollection) collection = DefaultCollection(service, cancellable, reason);
  if (collection != nullptr && secret_collection_get_locked(collection)) {
    return {KeyStatus::Locked, "the keyring is locked"};
  }
  return {KeyStatus::Absent, absent};
}

KeyAnswer CreateKey(SecretService* service, GCancellable* cancellable, Key& key, std::string& id) {
  std::string reason;
  g_autoptr(SecretCollection) collection = DefaultCollection(service, cancellable, reason);
  if (collection == nullptr) return {KeyStatus::Failed, reason};
  // Storing into a locked keyring would prompt, and the close must never wait for a person.
  if (secret_collection_get_locked(collection)) {
    return {KeyStatus::Locked, "the keyring is locked"};
  }
  RandomKey(key);
  std::string text = EncodeBase64(key.data(), kKeySize);
  g_autoptr(SecretValue) value = secret_value_new(text.c_str(), -1, "text/plain");
  sodium_memzero(text.data(), text.size());
  const std::string newId = NewId();
  g_autoptr(GHashTable) attributes = KeyAttributes(newId);
  g_autoptr(GError) error = nullptr;
  // Never SECRET_ITEM_CREATE_REPLACE: the id is new, and no key may take another's place.
  g_autoptr(SecretItem) item =
      secret_item_create_sync(collection, KeySchema(), attributes, kLabel, value,
                              SECRET_ITEM_CREATE_NONE, cancellable, &error);
  if (item == nullptr) return {KeyStatus::Failed, ErrorText("the key cannot be stored", error)};
  id = newId;
  return {KeyStatus::Found, ""};
}

void OnServiceVanished(GDBusConnection*, const gchar*, gpointer data) {
  auto* job = static_cast<SecretServiceUnlockJob*>(data);
  if (job->finished) return;
  // Let libsecret give up too; its answer, if one ever comes, is then ignored.
  g_cancellable_cancel(job->cancellable);
  job->Finish(KeyringUnlock::ServiceGone, "the Secret Service left the session bus");
}

void OnUnlocked(GObject* source, GAsyncResult* result, gpointer data) {
  auto* job = static_cast<SecretServiceUnlockJob*>(data);
  g_autoptr(GError) error = nullptr;
  g_autolist(GObject) unlocked = nullptr;
  const gint count =
      secret_service_unlock_finish(SECRET_SERVICE(source), result, &unlocked, &error);
  if (count > 0) {
    job->Finish(KeyringUnlock::Unlocked, "");
  } else if (error != nullptr) {
    job->Finish(KeyringUnlock::Failed, ErrorText("the keyring cannot be unlocked", error));
  } else {
    job->Finish(KeyringUnlock::Dismissed, "the unlock was dismissed");
  }
  SecretServiceUnlockJob::Unref(job);
}

bool SecretServiceAvailable(std::string& reason) {
  if (!SessionBusKnown()) {
    reason = "no session bus";
    return false;
  }
  Deadline deadline(kProbeTimeout);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.get(), &error);
  if (bus == nullptr) {
    reason = ErrorText("the session bus cannot be reached", error);
    return false;
  }
  // A session bus that goes away must not end the program (GLib's default for this connection).
  g_dbus_connection_set_exit_on_close(bus, FALSE);

  bool found = false;
  g_autoptr(GVariant) owner = BusCall(bus, "GetNameOwner", g_variant_new("(s)", kBusName),
                                      G_VARIANT_TYPE("(s)"), deadline.get(), &error);
  if (owner != nullptr) {
    const gchar* name = nullptr;
    g_variant_get(owner, "(&s)", &name);
    NoteOwner(name);
    found = true;
  } else if (g_dbus_error_is_remote_error(error)) {
    // No owner now; the bus may still start one on demand.
    g_clear_error(&error);
  }
  if (!found && error == nullptr) {
    g_autoptr(GVariant) names = BusCall(bus, "ListActivatableNames", nullptr,
                                        G_VARIANT_TYPE("(as)"), deadline.get(), &error);
    if (names != nullptr) {
      g_autoptr(GVariantIter) iter = nullptr;
      const gchar* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      while (!found && g_variant_iter_loop(iter, "&s", &name)) {
        found = g_strcmp0(name, kBusName) == 0;
      }
    }
  }
  if (!found) {
    reason = error != nullptr ? ErrorText("the session bus does not answer", error)
                              : "no Secret Service on the session bus";
  }
  return found;
}

KeyAnswer SecretServiceLoadKey(const std::string& id, Key& key) {
  Deadline deadline(kLoadTimeout);
  std::string reason;
  g_autoptr(SecretService) service = GetService(deadline.get(), reason);
  if (service == nullptr) return {KeyStatus::Failed, reason};
  g_autolist(SecretItem) items = nullptr;
  if (!SearchKeys(service, deadline.get(), &items, reason)) return {KeyStatus::Failed, reason};
  bool lockedItems = false;
  for (GList* at = items; at != nullptr; at = at->next) {
    auto* item = SECRET_ITEM(at->data);
    if (IdOf(item) != id) continue;
    if (!secret_item_get_locked(item)) return LoadKey(item, deadline.get(), key);
    lockedItems = true;
  }
  return NothingUnlocked(service, lockedItems, deadline.get(),
                         id.empty() ? "the Secret Service holds no key"
                                    : "the Secret Service holds no key with this id");
}

KeyAnswer SecretServiceSealingKey(Key& key, std::string& id) {
  Deadline deadline(kCallTimeout);
  std::string reason;
  g_autoptr(SecretService) service = GetService(deadline.get(), reason);
  if (service == nullptr) return {KeyStatus::Failed, reason};
  g_autolist(SecretItem) items = nullptr;
  if (!SearchKeys(service, deadline.get(), &items, reason)) return {KeyStatus::Failed, reason};
  // The smallest id among the unlocked keys, so that programs which raced to make the first
  // key settle on the same one afterwards.
  SecretItem* chosen = nullptr;
  std::string chosenId;
  bool lockedKeys = false;
  for (GList* at = items; at != nullptr; at = at->next) {
    auto* item = SECRET_ITEM(at->data);
    const std::string itemId = IdOf(item);
    if (!ValidId(itemId)) continue;
    if (secret_item_get_locked(item)) {
      lockedKeys = true;
    } else if (chosen == nullptr || itemId < chosenId) {
      chosen = item;
      chosenId = itemId;
    }
  }
  if (chosen != nullptr) {
    KeyAnswer answer = LoadKey(chosen, deadline.get(), key);
    if (answer.status == KeyStatus::Found) id = chosenId;
    return answer;
  }
  if (lockedKeys) return {KeyStatus::Locked, "the keyring that holds the key is locked"};
  return CreateKey(service, deadline.get(), key, id);
}

PendingUnlock SecretServiceUnlock(const std::string& id, KeyringUnlockDone done,
                                  std::string& reason) {
  if (!DisplayKnown()) {
    reason = "no display to ask for the keyring's password on";
    return {};
  }
  if (!SecretServiceAvailable(reason)) return {};
  g_autoptr(SecretService) service = nullptr;
  g_autolist(GObject) locked = nullptr;
  {
    Deadline deadline(kCallTimeout);
    service = GetService(deadline.get(), reason);
    if (service == nullptr) return {};
    g_autolist(SecretItem) items = nullptr;
    if (!SearchKeys(service, deadline.get(), &items, reason)) return {};
    bool seen = false;
    for (GList* at = items; at != nullptr; at = at->next) {
      auto* item = SECRET_ITEM(at->data);
      if (IdOf(item) != id) continue;
      seen = true;
      if (secret_item_get_locked(item)) locked = g_list_append(locked, g_object_ref(item));
    }
    if (!seen) {
      g_autoptr(SecretCollection) collection = DefaultCollection(service, deadline.get(), reason);
      if (collection != nullptr && secret_collection_get_locked(collection)) {
        locked = g_list_append(locked, g_steal_pointer(&collection));
      }
    }
  }
  if (locked == nullptr) {
    reason = "nothing that holds the key is locked";
    return {};
  }

  auto* job = new SecretServiceUnlockJob;
  job->done = std::move(done);
  job->refs += 2;  // the handle's, the unlock's answer's and the watch's
  job->watch = g_bus_watch_name_on_connection(
      g_dbus_proxy_get_connection(G_DBUS_PROXY(service)), kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE,
      nullptr, OnServiceVanished, job, SecretServiceUnlockJob::Unref);
  secret_service_unlock(service, locked, job->cancellable, OnUnlocked, job);
  return PendingUnlock(job);
}

class SecretServiceKeys final : public KeyStore {
 public:
  KeyStoreKind Kind() const override { return KeyStoreKind::Keyring; }
  std::string Refused() override {
    std::string why;
    return SecretServiceAvailable(why) ? "" : why;
  }
  protect_store::KeyAnswer LoadKey(const std::string& id, protect_store::Key& key) override {
    return SecretServiceLoadKey(id, key);
  }
  protect_store::KeyAnswer SealingKey(protect_store::Key& key, std::string& id) override {
    return SecretServiceSealingKey(key, id);
  }
  PendingUnlock Unlock(const std::string& id, KeyringUnlockDone done,
                       std::string& reason) override {
    return SecretServiceUnlock(id, std::move(done), reason);
  }
};

}  // namespace
}  // namespace protect_store

KeyStore& SecretServiceStore() {
  static protect_store::SecretServiceKeys store;
  return store;
}
