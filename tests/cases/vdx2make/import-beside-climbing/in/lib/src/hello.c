/* Returns the constant 2 and does nothing else, taking no arguments. */
int hello(void) { return 2; }
