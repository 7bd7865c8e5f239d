/*
 * Runs duetMain on the platform's services; workspace() goes first, as on DOS it also gives
 * standard output its buffer.
 */
#include "command_line.h"
#include "platform.h"

int main(int argc, char* argv[]) {
  Workspace& ws = workspace();
  Writer out(standardOutput(), ws.output, ws.outputSize);
  return duetMain(argc, argv, diskFiles(), out, ws);
}
