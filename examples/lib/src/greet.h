/*
 * Include guard and declaration of greet, which prints a greeting for a name.
 */
#ifndef GREET_H
#define GREET_H

void greet(const char *name);

#endif
