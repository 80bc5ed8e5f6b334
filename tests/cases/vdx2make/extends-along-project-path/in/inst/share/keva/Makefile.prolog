# Test stand-in for the toolset's prolog: the defaults it gives.
C_EXT:=.c
CXX_EXT:=.cc
AR_EXT:=.a
