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
#include <thread>
#include <utility>
#include <vector>

#include "platform/protect/ProtectStore.h"

namespace protect_store {
// One unlock under way: reports once, whichever comes first of libsecret's answer and the
// Secret Service leaving the bus (libsecret itself would wait for ever for a prompt whose
// service is gone), and not at all once its handle has forgotten it. Counted references: the
// handle's, the name watch's and libsecret's, since libsecret may answer long after the handle
// is gone.
struct UnlockJob {
  KeyringUnlockDone done;
  GCancellable* cancellable = g_cancellable_new();
  guint watch = 0;
  int refs = 1;
  bool finished = false;

  ~UnlockJob() { g_object_unref(cancellable); }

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
    auto* job = static_cast<UnlockJob*>(data);
    if (--job->refs == 0) delete job;
  }
};

namespace {

using namespace std::chrono_literals;

constexpr auto kProbeTimeout = 1000ms;  // finding out whether a Secret Service is there
constexpr auto kCallTimeout = 5s;       // everything one key look-up asks of the Secret Service
constexpr const char* kBusName = "org.freedesktop.secrets";

const SecretSchema kSchema = {"org.ventrask.Ventrask.Key",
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

// Owns one GError. Move-only: two copies would free the same error.
class ErrorHolder {
 public:
  ErrorHolder() = default;
  ~ErrorHolder() { g_clear_error(&error); }
  ErrorHolder(const ErrorHolder&) = delete;
  ErrorHolder& operator=(const ErrorHolder&) = delete;
  ErrorHolder(ErrorHolder&& other) noexcept : error(std::exchange(other.error, nullptr)) {}
  ErrorHolder& operator=(ErrorHolder&& other) noexcept {
    if (this != &other) {
      g_clear_error(&error);
      error = std::exchange(other.error, nullptr);
    }
    return *this;
  }

  std::string Text(const char* what) const {
    std::string text = what;
    if (error != nullptr) {
      text += ": ";
      text += g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "no answer in time"
                                                                       : error->message;
    }
    return text;
  }

  GError* error = nullptr;
};

// Holds one reference to a GObject (or a GList of them) and drops it at the end of the scope.
template <class T>
class Ref {
 public:
  explicit Ref(T* object = nullptr) : object_(object) {}
  ~Ref() {
    if (object_ != nullptr) g_object_unref(object_);
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* get() const { return object_; }
  T* release() { return std::exchange(object_, nullptr); }

 private:
  T* object_;
};

struct ItemList {
  GList* items = nullptr;
  ~ItemList() { g_list_free_full(items, g_object_unref); }
};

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
  ErrorHolder failure;
  SecretService* service =
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &failure.error);
  if (service == nullptr) reason = failure.Text("the Secret Service does not answer");
  return service;
}

GHashTable* Attributes(const std::string& id) {
  GHashTable* attributes = secret_attributes_build(&kSchema, "use", kUse, nullptr);
  if (!id.empty()) g_hash_table_insert(attributes, g_strdup("id"), g_strdup(id.c_str()));
  return attributes;
}

std::string IdOf(SecretItem* item) {
  GHashTable* attributes = secret_item_get_attributes(item);
  const auto* id = static_cast<const char*>(g_hash_table_lookup(attributes, "id"));
  std::string text = id != nullptr ? id : "";
  g_hash_table_unref(attributes);
  return text;
}

// The items that may hold key `id` ("" for the key without an id), locked ones included.
bool FindKeyItems(SecretService* service, const std::string& id, GCancellable* cancellable,
                  ItemList& found, std::string& reason) {
  GHashTable* attributes = Attributes(id);
  ErrorHolder failure;
  GList* items = secret_service_search_sync(service, &kSchema, attributes, SECRET_SEARCH_ALL,
                                            cancellable, &failure.error);
  g_hash_table_unref(attributes);
  if (failure.error != nullptr) {
    g_list_free_full(items, g_object_unref);
    reason = failure.Text("the Secret Service cannot be searched");
    return false;
  }
  // A search for the key without an id also matches every key with one.
  for (GList* at = items; at != nullptr; at = at->next) {
    auto* item = SECRET_ITEM(at->data);
    if (id.empty() == IdOf(item).empty()) {
      found.items = g_list_append(found.items, item);
    } else {
      g_object_unref(item);
    }
  }
  g_list_free(items);
  return true;
}

SecretCollection* DefaultCollection(SecretService* service, GCancellable* cancellable,
                                    std::string& reason) {
  ErrorHolder failure;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &failure.error);
  if (collection == nullptr) reason = failure.Text("the Secret Service has no default keyring");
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
  ErrorHolder failure;
  if (!secret_item_load_secret_sync(item, cancellable, &failure.error)) {
    return {KeyStatus::Failed, failure.Text("the key cannot be read from the Secret Service")};
  }
  SecretValue* value = secret_item_get_secret(item);
  if (value == nullptr) return {KeyStatus::Failed, "the Secret Service gave no key"};
  gsize length = 0;
  const gchar* text = secret_value_get(value, &length);
  size_t decoded = 0;
  const bool ok = DecodeBase64(std::string_view(text, length), key.data(), kKeySize, decoded) &&
                  decoded == kKeySize;
  secret_value_unref(value);
  if (!ok) return {KeyStatus::Failed, "the Secret Service holds a damaged key"};
  return {KeyStatus::Found, ""};
}

// Nothing unlocked was found: a locked keyring may hide the key, so "locked", not "absent".
KeyAnswer NothingUnlocked(SecretService* service, bool lockedItems, GCancellable* cancellable,
                          const char* absent) {
  if (lockedItems) return {KeyStatus::Locked, "the keyring that holds the key is locked"};
  std::string reason;
  Ref<SecretCollection> collection(DefaultCollection(service, cancellable, reason));
  if (collection.get() != nullptr && secret_collection_get_locked(collection.get())) {
    return {KeyStatus::Locked, "the keyring is locked"};
  }
  return {KeyStatus::Absent, absent};
}

KeyAnswer CreateKey(SecretService* service, GCancellable* cancellable, Key& key, std::string& id) {
  std::string reason;
  Ref<SecretCollection> collection(DefaultCollection(service, cancellable, reason));
  if (collection.get() == nullptr) return {KeyStatus::Failed, reason};
  // Storing into a locked keyring would prompt, and the close must never wait for a person.
  if (secret_collection_get_locked(collection.get())) {
    return {KeyStatus::Locked, "the keyring is locked"};
  }
  RandomKey(key);
  std::string text = EncodeBase64(key.data(), kKeySize);
  SecretValue* value = secret_value_new(text.c_str(), -1, "text/plain");
  sodium_memzero(text.data(), text.size());
  const std::string newId = NewId();
  GHashTable* attributes = Attributes(newId);
  ErrorHolder failure;
  // Never SECRET_ITEM_CREATE_REPLACE: the id is new, and no key may take another's place.
  Ref<SecretItem> item(secret_item_create_sync(collection.get(), &kSchema, attributes, kLabel,
                                               value, SECRET_ITEM_CREATE_NONE, cancellable,
                                               &failure.error));
  g_hash_table_unref(attributes);
  secret_value_unref(value);
  if (item.get() == nullptr) return {KeyStatus::Failed, failure.Text("the key cannot be stored")};
  id = newId;
  return {KeyStatus::Found, ""};
}

void OnServiceVanished(GDBusConnection*, const gchar*, gpointer data) {
  auto* job = static_cast<UnlockJob*>(data);
  if (job->finished) return;
  // Let libsecret give up too; its answer, if one ever comes, is then ignored.
  g_cancellable_cancel(job->cancellable);
  job->Finish(KeyringUnlock::ServiceGone, "the Secret Service left the session bus");
}

void OnUnlocked(GObject* source, GAsyncResult* result, gpointer data) {
  auto* job = static_cast<UnlockJob*>(data);
  ErrorHolder failure;
  GList* unlocked = nullptr;
  const gint count =
      secret_service_unlock_finish(SECRET_SERVICE(source), result, &unlocked, &failure.error);
  g_list_free_full(unlocked, g_object_unref);
  if (count > 0) {
    job->Finish(KeyringUnlock::Unlocked, "");
  } else if (failure.error != nullptr) {
    job->Finish(KeyringUnlock::Failed, failure.Text("the keyring cannot be unlocked"));
  } else {
    job->Finish(KeyringUnlock::Dismissed, "the unlock was dismissed");
  }
  UnlockJob::Unref(job);
}

}  // namespace

bool SecretServiceAvailable(std::string& reason) {
  if (!SessionBusKnown()) {
    reason = "no session bus";
    return false;
  }
  Deadline deadline(kProbeTimeout);
  ErrorHolder failure;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.get(), &failure.error);
  if (bus == nullptr) {
    reason = failure.Text("the session bus cannot be reached");
    return false;
  }
  // A session bus that goes away must not end the program (GLib's default for this connection).
  g_dbus_connection_set_exit_on_close(bus, FALSE);

  bool found = false;
  GVariant* owner = BusCall(bus, "GetNameOwner", g_variant_new("(s)", kBusName),
                            G_VARIANT_TYPE("(s)"), deadline.get(), &failure.error);
  if (owner != nullptr) {
    const gchar* name = nullptr;
    g_variant_get(owner, "(&s)", &name);
    NoteOwner(name);
    found = true;
    g_variant_unref(owner);
  } else if (g_dbus_error_is_remote_error(failure.error)) {
    // No owner now; the bus may still start one on demand.
    g_clear_error(&failure.error);
  }
  if (!found && failure.error == nullptr) {
    GVariant* names = BusCall(bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"),
                              deadline.get(), &failure.error);
    if (names != nullptr) {
      GVariantIter* iter = nullptr;
      const gchar* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      while (!found && g_variant_iter_loop(iter, "&s", &name)) {
        found = g_strcmp0(name, kBusName) == 0;
      }
      g_variant_iter_free(iter);
      g_variant_unref(names);
    }
  }
  g_object_unref(bus);
  if (!found) {
    reason = failure.error != nullptr ? failure.Text("the session bus does not answer")
                                      : "no Secret Service on the session bus";
  }
  return found;
}

KeyAnswer SecretServiceLoadKey(const std::string& id, Key& key) {
  Deadline deadline(kCallTimeout);
  std::string reason;
  Ref<SecretService> service(GetService(deadline.get(), reason));
  if (service.get() == nullptr) return {KeyStatus::Failed, reason};
  ItemList found;
  if (!FindKeyItems(service.get(), id, deadline.get(), found, reason)) {
    return {KeyStatus::Failed, reason};
  }
  for (GList* at = found.items; at != nullptr; at = at->next) {
    auto* item = SECRET_ITEM(at->data);
    if (!secret_item_get_locked(item)) return LoadKey(item, deadline.get(), key);
  }
  return NothingUnlocked(service.get(), found.items != nullptr, deadline.get(),
                         id.empty() ? "the Secret Service holds no key"
                                    : "the Secret Service holds no key with this id");
}

KeyAnswer SecretServiceSealingKey(Key& key, std::string& id) {
  Deadline deadline(kCallTimeout);
  std::string reason;
  Ref<SecretService> service(GetService(deadline.get(), reason));
  if (service.get() == nullptr) return {KeyStatus::Failed, reason};
  GHashTable* attributes = Attributes("");
  ErrorHolder failure;
  ItemList all;
  all.items = secret_service_search_sync(service.get(), &kSchema, attributes, SECRET_SEARCH_ALL,
                                         deadline.get(), &failure.error);
  g_hash_table_unref(attributes);
  if (failure.error != nullptr) {
    return {KeyStatus::Failed, failure.Text("the Secret Service cannot be searched")};
  }
  // The smallest id among the unlocked keys, so that programs which raced to make the first
  // key settle on the same one afterwards.
  SecretItem* chosen = nullptr;
  std::string chosenId;
  bool lockedKeys = false;
  for (GList* at = all.items; at != nullptr; at = at->next) {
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
  return CreateKey(service.get(), deadline.get(), key, id);
}

PendingUnlock SecretServiceUnlock(const std::string& id, KeyringUnlockDone done,
                                  std::string& reason) {
  if (!DisplayKnown()) {
    reason = "no display to ask for the keyring's password on";
    return {};
  }
  if (!SecretServiceAvailable(reason)) return {};
  GList* objects = nullptr;
  SecretService* service = nullptr;
  {
    Deadline deadline(kCallTimeout);
    Ref<SecretService> got(GetService(deadline.get(), reason));
    if (got.get() == nullptr) return {};
    ItemList found;
    if (!FindKeyItems(got.get(), id, deadline.get(), found, reason)) return {};
    for (GList* at = found.items; at != nullptr; at = at->next) {
      if (secret_item_get_locked(SECRET_ITEM(at->data))) {
        objects = g_list_append(objects, g_object_ref(at->data));
      }
    }
    if (objects == nullptr && found.items == nullptr) {
      SecretCollection* collection = DefaultCollection(got.get(), deadline.get(), reason);
      if (collection != nullptr && secret_collection_get_locked(collection)) {
        objects = g_list_append(objects, collection);
      } else if (collection != nullptr) {
        g_object_unref(collection);
      }
    }
    if (objects == nullptr) {
      reason = "nothing that holds the key is locked";
      return {};
    }
    service = got.release();
  }

  auto* job = new UnlockJob;
  job->done = std::move(done);
  job->refs += 2;  // the handle's, the unlock's answer's and the watch's
  job->watch = g_bus_watch_name_on_connection(g_dbus_proxy_get_connection(G_DBUS_PROXY(service)),
                                              kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                              OnServiceVanished, job, UnlockJob::Unref);
  secret_service_unlock(service, objects, job->cancellable, OnUnlocked, job);
  g_list_free_full(objects, g_object_unref);
  g_object_unref(service);
  return PendingUnlock(job);
}

}  // namespace protect_store

PendingUnlock::PendingUnlock(PendingUnlock&& other) noexcept
    : job_(std::exchange(other.job_, nullptr)) {}

PendingUnlock& PendingUnlock::operator=(PendingUnlock&& other) noexcept {
  if (this != &other) {
    Forget();
    job_ = std::exchange(other.job_, nullptr);
  }
  return *this;
}

bool PendingUnlock::Pending() const { return job_ != nullptr && !job_->finished; }

void PendingUnlock::Forget() {
  protect_store::UnlockJob* job = std::exchange(job_, nullptr);
  if (job == nullptr) return;
  // Not g_cancellable_cancel: that would have libsecret dismiss the prompt (see Protect.h).
  job->Stop();
  protect_store::UnlockJob::Unref(job);
}
