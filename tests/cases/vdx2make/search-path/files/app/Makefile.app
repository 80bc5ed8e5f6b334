
# @TMP@/app/Makefile.app

ifeq ($(APP.project),)
APP.project=True

ifeq ($(BASE_DIR),)
   APP.root=True
   APP.base_dir:=$(shell vdxcmd pwd)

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
   APP.root=False
   APP.base_dir:=$(abspath $(BASE_DIR))
endif

BASE_DIR=@TMP@/repo
include $(BASE_DIR)/Makefile.shared

BASE_DIR=$(APP.base_dir)/../near
include $(BASE_DIR)/Makefile.near

APP.src_dirs:=$(APP.base_dir)
APP.obj_dir:=$(APP.base_dir)
C_EXT:=.c
CXX_EXT:=.cc
ADA_BODY:=.adb
ADA_SPEC:=.ads
LANGUAGES:= ada
PROJECT_FILE:=app
# project App


SRC_DIRS:=$(SRC_DIRS) $(APP.src_dirs)
OBJ_DIR:=$(APP.obj_dir)

# get the source files
APP.src_files:= $(foreach name,$(APP.src_dirs),$(notdir $(wildcard $(name)/*)))

# no C sources
C_SRCS=

# no C++ sources
CXX_SRCS=

ifeq ($(APP.root),True)
   include $(MAKE_ROOT)/share/keva/Makefile.generic
else
   DEPS_PROJECTS:=$(strip $(DEPS_PROJECTS) $(APP.base_dir)/app)
endif

endif

