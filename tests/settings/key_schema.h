// The program's key items as any other Secret Service client sees them: written out here rather
// than taken from the protection code, so that a change of what the program stores shows.
#pragma once

#include <libsecret/secret.h>

inline const SecretSchema kKeySchema = {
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
