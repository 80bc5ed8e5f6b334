lib/a.o b.o: x.c y.h
