/* Returns the constant 1 and does nothing else, taking no arguments. */
int greet(void) { return 1; }
