/* Returns the constant 1 and does nothing else, taking no arguments. */
int util(void) { return 1; }
