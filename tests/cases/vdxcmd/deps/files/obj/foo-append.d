foo.o: foo.c foo.h \
  bar.h
foo.c foo.h \
  bar.h:


