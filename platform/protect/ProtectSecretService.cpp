// The key store of desktop sessions: the Secret Service (GNOME Keyring, KWallet, KeePassXC...)
// through libsecret. Every call is bounded, because the user-interface thread makes them.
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

#include "ProtectStore.h"

namespace protect_store {
namespace {

using namespace std::chrono_literals;

constexpr auto kProbeTimeout = 1000ms;  // finding out whether a Secret Service is there
constexpr auto kCallTimeout = 5s;       // each libsecret request
constexpr auto kPromptTimeout = 120s;   // an unlock prompt the user may be answering

const SecretSchema kSchema = {
    "org.ventrask.Ventrask.Key",
    SECRET_SCHEMA_NONE,
    {{"use", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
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

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() { g_clear_error(&error); }
  std::string Text(const char* what) const {
    std::string text = what;
    if (error != nullptr) {
      text += ": ";
      text += g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? "no answer in time"
                                                                       : error->message;
    }
    return text;
  }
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

bool DecodeKey(const char* text, size_t length, Key& key) {
  size_t decoded = 0;
  const char* end = nullptr;
  return sodium_base642bin(key.data(), kKeySize, text, length, nullptr, &decoded, &end,
                           sodium_base64_VARIANT_ORIGINAL) == 0 &&
         end == text + length && decoded == kKeySize;
}

// Unlocks one item or collection; the keyring may ask the user, who gets time to answer when a
// prompt can be shown at all.
bool Unlock(SecretService* service, gpointer object, std::string& reason) {
  Deadline deadline(DisplayKnown() ? std::chrono::milliseconds(kPromptTimeout)
                                   : std::chrono::milliseconds(kCallTimeout));
  GList objects{object, nullptr, nullptr};
  GList* unlocked = nullptr;
  ErrorHolder failure;
  const gint count =
      secret_service_unlock_sync(service, &objects, deadline.get(), &unlocked, &failure.error);
  g_list_free_full(unlocked, g_object_unref);
  if (count < 1) {
    reason = failure.Text("the keyring stays locked");
    return false;
  }
  return true;
}

KeyAnswer LoadKey(SecretService* service, SecretItem* item, Key& key) {
  std::string reason;
  if (secret_item_get_locked(item) && !Unlock(service, item, reason)) {
    return {KeyStatus::Failed, reason};
  }
  {
    Deadline deadline(kCallTimeout);
    ErrorHolder failure;
    if (!secret_item_load_secret_sync(item, deadline.get(), &failure.error)) {
      return {KeyStatus::Failed, failure.Text("the key cannot be read from the Secret Service")};
    }
  }
  SecretValue* value = secret_item_get_secret(item);
  if (value == nullptr) return {KeyStatus::Failed, "the Secret Service gave no key"};
  gsize length = 0;
  const gchar* text = secret_value_get(value, &length);
  const bool ok = DecodeKey(text, length, key);
  secret_value_unref(value);
  if (!ok) return {KeyStatus::Failed, "the Secret Service holds a damaged key"};
  return {KeyStatus::Found, ""};
}

KeyAnswer StoreNewKey(SecretService* service, GHashTable* attributes, Key& key) {
  {
    // Storing into a locked default collection would prompt inside the store call, under the
    // short bound; unlock it first with time for the user.
    Deadline deadline(kCallTimeout);
    ErrorHolder failure;
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, deadline.get(), &failure.error);
    if (collection == nullptr) {
      return {KeyStatus::Failed, failure.Text("the Secret Service has no default keyring")};
    }
    std::string reason;
    const bool usable =
        !secret_collection_get_locked(collection) || Unlock(service, collection, reason);
    g_object_unref(collection);
    if (!usable) return {KeyStatus::Failed, reason};
  }

  RandomKey(key);
  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(kKeySize, variant), '\0');
  sodium_bin2base64(text.data(), text.size(), key.data(), kKeySize, variant);
  SecretValue* value = secret_value_new(text.c_str(), -1, "text/plain");
  sodium_memzero(text.data(), text.size());

  Deadline deadline(kCallTimeout);
  ErrorHolder failure;
  const gboolean stored =
      secret_service_store_sync(service, &kSchema, attributes, SECRET_COLLECTION_DEFAULT, kLabel,
                                value, deadline.get(), &failure.error);
  secret_value_unref(value);
  if (!stored) return {KeyStatus::Failed, failure.Text("the key cannot be stored")};
  return {KeyStatus::Found, ""};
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
  GVariant* owned = BusCall(bus, "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                            G_VARIANT_TYPE("(b)"), deadline.get(), &failure.error);
  if (owned != nullptr) {
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    found = has;
    g_variant_unref(owned);
  }
  if (!found && failure.error == nullptr) {
    GVariant* names = BusCall(bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"),
                              deadline.get(), &failure.error);
    if (names != nullptr) {
      GVariantIter* iter = nullptr;
      const gchar* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      while (!found && g_variant_iter_loop(iter, "&s", &name)) {
        found = g_strcmp0(name, "org.freedesktop.secrets") == 0;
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

KeyAnswer SecretServiceKey(Key& key, bool create) {
  SecretService* service = nullptr;
  {
    Deadline deadline(kCallTimeout);
    ErrorHolder failure;
    service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.get(), &failure.error);
    if (service == nullptr) {
      return {KeyStatus::Failed, failure.Text("the Secret Service does not answer")};
    }
  }
  GHashTable* attributes = secret_attributes_build(&kSchema, "use", kUse, nullptr);
  KeyAnswer answer;
  {
    Deadline deadline(kCallTimeout);
    ErrorHolder failure;
    GList* items = secret_service_search_sync(service, &kSchema, attributes, SECRET_SEARCH_NONE,
                                              deadline.get(), &failure.error);
    if (failure.error != nullptr) {
      answer = {KeyStatus::Failed, failure.Text("the Secret Service cannot be searched")};
    } else if (items != nullptr) {
      answer = LoadKey(service, SECRET_ITEM(items->data), key);
    } else if (create) {
      answer = StoreNewKey(service, attributes, key);
    } else {
      answer = {KeyStatus::Absent, "no key in the Secret Service"};
    }
    g_list_free_full(items, g_object_unref);
  }
  g_hash_table_unref(attributes);
  g_object_unref(service);
  return answer;
}

}  // namespace protect_store
