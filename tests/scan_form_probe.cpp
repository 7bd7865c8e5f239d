// Says which form of the scans the build's choice takes on this processor, once a long text has
// come, as the program's own choice does: for a build whose tests cannot run where it is built
// (duet.exe under Wine), beside that program, from the same library. tests/scan_forms_check
// holds the name against what the processor has.
#include <stdio.h>

#include <vector>

#include "scan/registry.h"

int main() {
  // 1024 lines of 63 characters and an LF.
  std::vector<char> one(64 * 1024, 'a');
  for (size_t i = 63; i < one.size(); i += 64) one[i] = '\n';
  std::vector<char> two = one;
  SameRun run = samePiecesUncounted(one.data(), one.size(), two.data(), two.size(), false);
  SameRun counted = samePieces(one.data(), one.size(), two.data(), two.size(), false);
  if (run.one != one.size() || counted.pieces != 1024) return 1;
  printf("%s %s\n", skipFormTaken().name, DUET_SCAN_LIST);  // the form, and its list
  return 0;
}
