foo.o link.d: foo.c


