// The rule for the file's "Password" at a write, over every kind of thing the last read found.
#include <gtest/gtest.h>

#include "settings/StoredSecret.h"

namespace {

using Found = StoredSecret::Found;

// Tests ChooseSecretAtWrite as a table: each row holds its four inputs and the SecretAtWrite it
// must return, and one loop runs them all, naming the row in a failure. What the last read found
// is only a Found value here, so the test itself needs no settings file.
struct Row {
  const char* name;
  bool store;
  bool secretEmpty;
  Found found;
  bool secretIsTheOpenedOne;
  SecretAtWrite expected;
};

// With store true, an empty secret gives Empty after Opened or Nothing but AsRead after Unopened,
// so a value that stayed unopened is not wiped by a write. With store false the result is LeaveOut
// in each row.
const Row kRows[] = {
    {"not stored, opened secret unchanged", false, false, Found::Opened, true,
     SecretAtWrite::LeaveOut},
    {"not stored, unopened value", false, true, Found::Unopened, false, SecretAtWrite::LeaveOut},
    {"not stored, new secret", false, false, Found::Nothing, false, SecretAtWrite::LeaveOut},
    {"opened secret unchanged", true, false, Found::Opened, true, SecretAtWrite::AsRead},
    {"opened secret replaced", true, false, Found::Opened, false, SecretAtWrite::Seal},
    {"opened secret cleared", true, true, Found::Opened, false, SecretAtWrite::Empty},
    {"unopened value, no secret set since", true, true, Found::Unopened, false,
     SecretAtWrite::AsRead},
    {"unopened value, a secret set since", true, false, Found::Unopened, false,
     SecretAtWrite::Seal},
    {"plain or no value read, secret set", true, false, Found::Nothing, false, SecretAtWrite::Seal},
    {"plain or no value read, no secret", true, true, Found::Nothing, false, SecretAtWrite::Empty},
};

TEST(StoredSecretRule, WhatTheFileGetsAtAWrite) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ChooseSecretAtWrite(row.store, row.secretEmpty, row.found, row.secretIsTheOpenedOne),
              row.expected);
  }
}

}  // namespace
