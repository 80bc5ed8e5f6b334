x.o: x.c
x.c:
