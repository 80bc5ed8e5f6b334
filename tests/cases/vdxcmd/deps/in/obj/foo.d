foo.o: foo.c foo.h \
  bar.h
