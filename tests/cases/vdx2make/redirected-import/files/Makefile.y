
# @TMP@/Makefile.y

ifeq ($(Y.project),)
Y.project=True

ifeq ($(BASE_DIR),)
   Y.root=True
   Y.base_dir:=$(shell vdxcmd pwd)

   ifeq ($(MAKE_ROOT),)
      MAKE_ROOT=$(shell vdxcmd prefix)
   endif

   ifeq ($(MAKE_ROOT),)
      $(error MAKE_ROOT variable is undefined, Makefile.prolog cannot be loaded)
   else
      include $(MAKE_ROOT)/share/keva/Makefile.prolog
   endif
   OBJ_EXT:=.o
else
   Y.root=False
   Y.base_dir:=$(abspath $(BASE_DIR))
endif

BASE_DIR=@TMP@
include $(BASE_DIR)/Makefile.ext

Y.src_dirs:=$(Y.base_dir)
Y.obj_dir:=$(Y.base_dir)
C_EXT:=.c
CXX_EXT:=.cc
ADA_BODY:=.adb
ADA_SPEC:=.ads
LANGUAGES:= ada
PROJECT_FILE:=y
# project Y

# V := ...
Y.V:=$(BASE.X)
# for Source_Dirs use ...
Y.source_dirs:= $(EXT.source_dirs) ysrc
Y.src_dirs:=$(shell vdxcmd extend '$(subst ','\'',$(Y.base_dir))' $(foreach operand,$(Y.source_dirs),'$(subst ','\'',$(operand))'))

# package Compiler is ...
# for Default_Switches ("c") use ...
Y.compiler.default_switches.C:= -O1
CFLAGS:=$(Y.compiler.default_switches.C)
# end Compiler;


# package Naming is ...
# for Body_Suffix ("c") use ...
Y.naming.body_suffix.C:=$(BASE.naming.body_suffix.C)
C_EXT:=$(Y.naming.body_suffix.C)
# end Naming;


SRC_DIRS:=$(SRC_DIRS) $(Y.src_dirs)
OBJ_DIR:=$(Y.obj_dir)

# get the source files
Y.src_files:= $(foreach name,$(Y.src_dirs),$(notdir $(wildcard $(name)/*)))

# no C sources
C_SRCS=

# no C++ sources
CXX_SRCS=

ifeq ($(Y.root),True)
   include $(MAKE_ROOT)/share/keva/Makefile.generic
else
   DEPS_PROJECTS:=$(strip $(DEPS_PROJECTS) $(Y.base_dir)/y)
endif

endif

