# An example Makefile.prolog, for trying the example projects: a stand-in
# for the one a toolset installation provides. The Makefile make is started
# on reads it first.

# The default target comes first: the generated Makefiles may write rules
# of their own before the generic is read.
.DEFAULT_GOAL := show

# The Makefiles read AR_EXT (the suffix of library files) and never set it.
AR_EXT := .a
