x.o nofinal.d: x.c
