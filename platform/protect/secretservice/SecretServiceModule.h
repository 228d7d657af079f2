// What the Secret Service module (ventrask-secret-service.so, libsecret) offers the key stores:
// the Secret Service key store itself. libsecret and the GIO libraries under it stay out of every
// start that needs no key from the Secret Service (no secret, or one sealed with the key file).
// Module and program are built together, so the store is handed over as the C++ object it is;
// the number in the function's name changes whenever the interface does.
#pragma once

#include "platform/protect/KeyStore.h"

inline constexpr const char* kSecretServiceModuleFile = "ventrask-secret-service.so";
inline constexpr const char* kSecretServiceStoreSymbol = "ventrask_secret_service_store_1";

extern "C" {
/// The Secret Service key store, which lives until exit.
using VentraskSecretServiceStore = KeyStore* (*)();
}
