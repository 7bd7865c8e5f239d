#include "command_line.h"
#include "platform.h"

int main(int argc, char* argv[]) {
  Writer out(standardOutput());
  int status = duetMain(argc, argv, diskFiles(), out);
  out.flush();
  return status;
}
