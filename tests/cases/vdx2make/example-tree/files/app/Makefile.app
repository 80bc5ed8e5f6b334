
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

BASE_DIR=$(APP.base_dir)/../lib
include $(BASE_DIR)/Makefile.lib

APP.src_dirs:=$(APP.base_dir)
APP.obj_dir:=$(APP.base_dir)
C_EXT:=.c
CXX_EXT:=.cc
ADA_BODY:=.adb
ADA_SPEC:=.ads
LANGUAGES:= ada
PROJECT_FILE:=app
# project App

# external references

# external ("BUILD", "debug")
ifeq ($(BUILD),)
   APP.external.1:=debug
else
   APP.external.1:=$(BUILD)
endif
# end of external references


# Build := ...
APP.BUILD:=$(APP.external.1)
# for Languages use ...
APP.languages:= C
LANGUAGES:= c
# for Source_Dirs use ...
APP.source_dirs:= src
APP.src_dirs:=$(shell vdxcmd extend '$(subst ','\'',$(APP.base_dir))' $(foreach operand,$(APP.source_dirs),'$(subst ','\'',$(operand))'))
# for Object_Dir use ...
APP.object_dir:=obj
APP.obj_dir:=$(strip $(shell vdxcmd to_absolute '$(subst ','\'',$(APP.base_dir))' '$(subst ','\'',$(APP.object_dir))'))
# for Exec_Dir use ...
APP.exec_dir:=.
EXEC_DIR:=$(strip $(shell vdxcmd to_absolute '$(subst ','\'',$(APP.base_dir))' '$(subst ','\'',$(APP.exec_dir))'))
# for Main use ...
APP.main:= main.c
ADA_MAINS:=$(APP.main)

# package Naming is ...
# for Body_Suffix ("c") use ...
APP.naming.body_suffix.C:=.c
C_EXT:=$(APP.naming.body_suffix.C)
# end Naming;


# package Compiler is ...

# case App.Build is ...
# when "debug" => ...
ifeq ($(APP.BUILD),debug)
# for Default_Switches ("c") use ...
APP.compiler.default_switches.C:= -g -O0
CFLAGS:=$(APP.compiler.default_switches.C)
else
# when "release" => ...
ifeq ($(APP.BUILD),release)
# for Default_Switches ("c") use ...
APP.compiler.default_switches.C:= -O2
CFLAGS:=$(APP.compiler.default_switches.C)
endif
endif
# end case;

# end Compiler;


SRC_DIRS:=$(SRC_DIRS) $(APP.src_dirs)
OBJ_DIR:=$(APP.obj_dir)

# get the source files
APP.src_files:= $(foreach name,$(APP.src_dirs),$(notdir $(wildcard $(name)/*)))

# get the C sources
C_SRCS:=$(filter %$(C_EXT),$(APP.src_files))
C_SRCS_DEFINED:=True

# no C++ sources
CXX_SRCS=

# if there are C sources, add the library
ifneq ($(strip $(C_SRCS)),)
   LIBS:=$(APP.obj_dir)/libapp$(AR_EXT) $(LIBS)
endif

ifeq ($(APP.root),True)
   include $(MAKE_ROOT)/share/keva/Makefile.generic
else
   DEPS_PROJECTS:=$(strip $(DEPS_PROJECTS) $(APP.base_dir)/app)
endif

endif

