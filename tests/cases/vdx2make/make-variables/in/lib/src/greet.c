/* Returns the constant 2 and does nothing else, taking no arguments. */
int greet(void) { return 2; }
