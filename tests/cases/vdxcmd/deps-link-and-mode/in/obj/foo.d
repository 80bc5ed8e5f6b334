foo.o: foo.c
