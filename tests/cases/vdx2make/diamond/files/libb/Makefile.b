
# @TMP@/libb/Makefile.b

ifeq ($(B.project),)
B.project=True

ifeq ($(BASE_DIR),)
   B.root=True
   B.base_dir:=$(shell vdxcmd pwd)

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
   B.root=False
   B.base_dir:=$(abspath $(BASE_DIR))
endif

BASE_DIR=$(B.base_dir)/../common
include $(BASE_DIR)/Makefile.core

B.src_dirs:=$(B.base_dir)
B.obj_dir:=$(B.base_dir)
C_EXT:=.c
CXX_EXT:=.cc
ADA_BODY:=.adb
ADA_SPEC:=.ads
LANGUAGES:= ada
PROJECT_FILE:=b
# project B


SRC_DIRS:=$(SRC_DIRS) $(B.src_dirs)
OBJ_DIR:=$(B.obj_dir)

# get the source files
B.src_files:= $(foreach name,$(B.src_dirs),$(notdir $(wildcard $(name)/*)))

# no C sources
C_SRCS=

# no C++ sources
CXX_SRCS=

ifeq ($(B.root),True)
   include $(MAKE_ROOT)/share/keva/Makefile.generic
else
   DEPS_PROJECTS:=$(strip $(DEPS_PROJECTS) $(B.base_dir)/b)
endif

endif

