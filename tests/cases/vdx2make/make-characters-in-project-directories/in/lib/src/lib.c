/* Returns the constant 1 and does nothing else, taking no arguments. */
int lib(void) { return 1; }
