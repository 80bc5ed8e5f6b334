/* Returns the constant 2 and does nothing else, taking no arguments. */
int weird(void) { return 2; }
