# the Makefile of an earlier run
