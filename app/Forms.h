// Creation of the program's four forms, shared by the entry point and the start-up tests.
#pragma once

class TApplication;

/// Creates the main window, the settings dialog, the About box and the log window, in this
/// order, each owned by `app` and reachable through its global reference.
void CreateForms(TApplication& app);
