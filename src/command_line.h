#pragma once

#include "file_system.h"
#include "output/writer.h"
#include "run_state.h"
#include "text_view.h"
#include "workspace.h"

// The whole run: reads the command line, runs one comparison and writes its outcome. Returns
// the exit status, 0 to 255.
int duetMain(int argc, const char* const argv[], FileSystem& fs, Writer& out, const Workspace& ws);

// Fills the run state from the arguments. False when they cannot be used: the usage screen
// (after the invalid-switch message, where one applies) has then been written.
bool readCommandLine(int argc, const char* const argv[], FileSystem& fs, RunState& rs, Writer& out);

// The extension of a file name: its last dot and at most three more characters, or "".
TextView extensionOf(TextView name);

// Chooses binary mode by the first name's extension, unless /B or /L decided already.
void applyExtensionRule(RunState& rs);

// Writes the usage screen; returns 1, the exit status for misuse.
int syntax(Writer& out);

// Writes the outcome message for an outcome code and returns the exit status.
int Errorlevel(const RunState& rs, int errlev, Writer& out);
