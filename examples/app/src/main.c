/*
 * Program entry: prints a greeting for "world" through greet, then exits with status 0.
 */
#include "greet.h"

int main(void) {
  greet("world");
  return 0;
}
