foo.o foo.d: foo.c foo.h \
  bar.h


