# Test stand-in for the toolset's prolog: records where it was read from.
PROLOG_PATH:=$(lastword $(MAKEFILE_LIST))
