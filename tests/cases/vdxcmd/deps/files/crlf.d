a.o crlf.d: a.c \
  a.h


