/* Returns the constant 4 and does nothing else, taking no arguments. */
int deep(void) { return 4; }
