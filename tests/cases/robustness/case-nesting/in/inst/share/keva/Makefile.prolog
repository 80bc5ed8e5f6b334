# Test stand-in for the toolset's prolog: the usual suffixes.
C_EXT:=.c
CXX_EXT:=.cc
ADA_BODY:=.adb
ADA_SPEC:=.ads
AR_EXT:=.a
