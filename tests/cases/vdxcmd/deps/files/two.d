lib/a.o b.o two.d: x.c y.h


