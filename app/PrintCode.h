// `ventrask --print`: the current code for scripts and terminals, with no window at all.
#pragma once

/// Opens the stored secret as a start does (the key file, or the Secret Service when the session
/// bus answers in time; a locked keyring is reported, never unlocked), prints the current code
/// and a line end on standard output and returns 0. With no secret stored, a secret that is not
/// base32, one that cannot be opened now, or a settings file that cannot be read, prints the
/// reason on standard error, nothing on standard output, and returns 1. Writes no file and
/// nothing that holds the code or the secret to the log. Needs no display and no application
/// object.
int PrintCode();
