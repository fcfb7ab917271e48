/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The I/O floor of the comparison: reads the lines as the calculator does
 * (one at a time, from a buffer) and writes a fixed answer for each, as long
 * as a typical one, and computes nothing.
 *     floor_io <orvane.in >out */
#include <stdio.h>
#include <string.h>

int main(void) {
  static char line[4096];
  static char output[1 << 16];
  static const char answer[] = "1234.5678\n";
  size_t used = 0;
  while (fgets(line, sizeof line, stdin) != NULL) {
    memcpy(output + used, answer, sizeof answer - 1);
    used += sizeof answer - 1;
    if (used > sizeof output - 64) {
      fwrite(output, 1, used, stdout);
      used = 0;
    }
  }
  fwrite(output, 1, used, stdout);
  return 0;
}
