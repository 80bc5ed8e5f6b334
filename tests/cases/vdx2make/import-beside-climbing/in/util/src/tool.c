/* Returns the constant 3 and does nothing else, taking no arguments. */
int tool(void) { return 3; }
