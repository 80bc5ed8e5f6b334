/* Returns the constant 2 and does nothing else, taking no arguments. */
int decoy(void) { return 2; }
