// Runs GNU make on translated declarations: values that hold shell syntax
// must reach vdxcmd as they stand and never run anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "bld.h"
#include "makegen_test_support.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::File_Text;
using Makegen_Test_Support::Write_File;
namespace PT = Prj::Tree;

// Fixture giving each test a scratch directory; a test is skipped rather than failed when no
// scratch directory or no make program is available.
class BldMake : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
    // The check runs through the shell, so a nonzero status means make cannot be started here.
    if (std::system("make --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no make";
  }

  // make runs the stand-in vdxcmd below from it.
  Makegen_Test_Support::Scratch_Directory dir{Common_Test::Scratch_Use::PROGRAMS};
};

TEST_F(BldMake, ValuesWithQuotesAndSemicolonsReachVdxcmdIntact) {
  // Each value holds quotes, semicolons, a redirection or backquotes that would create a pwned
  // file if a shell ran them; the empty Source_Dirs entry gives no operand, as the SRC line below
  // expects only two.
  Write_File(dir / "demo.vdx",
             "project Demo is\n"
             "   for Object_Dir use \"a b'c;touch pwned1;d\";\n"
             "   for Source_Dirs use (\"x';>pwned2;'\", \"src\", \"\");\n"
             "   for Source_List_File use \"l' `touch pwned3` '\";\n"
             "   Langs := (\"Ada'; touch pwned4; echo '\", \"C\");\n"
             "   for Languages use Langs;\n"
             "end Demo;\n");
  PT::Node_Ref project = Makegen_Test_Support::Load_Project(dir / "demo.vdx");
  ASSERT_NE(PT::Empty_Node, project);
  // The declarations written here are what test.mk includes as Makefile.out.
  Makegen_Test_Support::Make_Text_Of(dir,
                                     [&] { Makegen_Test_Support::Write_Declarations(project); });

  // A vdxcmd that shows each operand it receives between brackets.
  Write_File(dir / "bin/vdxcmd",
             "#!/bin/sh\n"
             "printf '%s' \"$1\"\n"
             "shift\n"
             "for operand in \"$@\"; do printf ' [%s]' \"$operand\"; done\n");
  // The script needs execute permission, or make's shell cannot run it when found on PATH.
  chmod((dir / "bin/vdxcmd").c_str(), 0755);
  // base_dir is set before the include and carries shell syntax too, so it also checks the first
  // operand that vdxcmd receives.
  Write_File(dir / "test.mk",
             "DEMO.base_dir:=/base dir'q;touch pwned0\n"
             "include Makefile.out\n"
             "$(info OBJECT=$(DEMO.object_dir))\n"
             "$(info OBJ=$(DEMO.obj_dir))\n"
             "$(info SRC=$(DEMO.src_dirs))\n"
             "$(info LIST=$(src.list_file))\n"
             "$(info LANG=$(LANGUAGES))\n"
             "all: ;\n");
  // bin comes first in PATH so the shell finds the vdxcmd script written above.
  std::string command = "cd '" + dir.Path + "' && PATH='" + dir.Path +
                        "/bin':\"$PATH\" make -s -f test.mk > out.txt 2>&1";
  // On failure the captured make output is shown.
  ASSERT_EQ(0, std::system(command.c_str())) << File_Text(dir / "out.txt");
  // Each operand appearing whole in its own brackets shows it reached vdxcmd as one argument; LANG
  // shows both languages arriving as a single operand joined by a space.
  EXPECT_EQ(
      "OBJECT=a b'c;touch pwned1;d\n"
      "OBJ=to_absolute [/base dir'q;touch pwned0] [a b'c;touch pwned1;d]\n"
      "SRC=extend [/base dir'q;touch pwned0] [x';>pwned2;'] [src]\n"
      "LIST=to_absolute [/base dir'q;touch pwned0] [l' `touch pwned3` ']\n"
      "LANG=to_lower [Ada'; touch pwned4; echo ' C]\n",
      File_Text(dir / "out.txt"));
  // File_Text gives "<missing>" for an absent file, so this proves no touch command or redirection
  // ran.
  for (std::string_view file : {"pwned0", "pwned1", "pwned2", "pwned3", "pwned4"}) {
    EXPECT_EQ("<missing>", File_Text(dir / file)) << file;
  }
}

}  // namespace
