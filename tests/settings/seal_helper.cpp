// One program of a race: says it is ready (a byte on standard output), waits until its standard
// input closes (the start signal every racer gets at the same moment), then writes a settings
// file that keeps `secret`.
//   seal_helper <settings file> <secret>
// Exits with Write's status.
#include <unistd.h>

#include "platform/protect/Protect.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // Connected to the Secret Service before the start: the race is then over the key alone.
  Unprotect("ventrask-protected:1:ss:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  char byte = 'r';
  if (write(1, &byte, 1) != 1) return 2;
  while (read(0, &byte, 1) > 0) {
  }
  Settings s;
  s.Default();
  s.Totp.Password = argv[2];
  s.Totp.StorePasswordInFile = true;
  return s.Write(argv[1]);
}
