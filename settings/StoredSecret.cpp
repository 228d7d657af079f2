/*
 * Picks what a write stores for the secret purely from its arguments, so no key store is touched.
 */
#include "settings/StoredSecret.h"

SecretAtWrite ChooseSecretAtWrite(bool storeInFile, bool secretEmpty, StoredSecret::Found found,
                                  bool secretIsTheOpenedOne) {
  if (!storeInFile) return SecretAtWrite::LeaveOut;
  switch (found) {
    case StoredSecret::Found::Opened:
      if (secretIsTheOpenedOne) return SecretAtWrite::AsRead;
      break;
    case StoredSecret::Found::Unopened:
      if (secretEmpty) return SecretAtWrite::AsRead;
      break;
    case StoredSecret::Found::Nothing:
      break;
  }
  // An opened secret that was cleared since ends here and gives Empty, not the old value.
  return secretEmpty ? SecretAtWrite::Empty : SecretAtWrite::Seal;
}
