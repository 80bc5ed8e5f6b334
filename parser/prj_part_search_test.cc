#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "osint.h"
#include "parser_test_support.h"
#include "prj.h"
#include "prj_part.h"

namespace {

using Parser_Test_Support::Name;
using Parser_Test_Support::Text;

class PrjPartSearch : public Parser_Test_Support::Parser_Test {
 protected:
  void TearDown() override {
    Osint::Host = Osint::This_Host;
    Osint::Start_Up_Data();
    Parser_Test::TearDown();
  }

  // Puts the answers of the DOS host in place.
  static void Use_Dos_Host() {
    Osint::Host = Osint::Dos_Host;
    Osint::Start_Up_Data();
    Prj::Part::Start_Up();
  }

  static void Set_Project_Path(const std::string& value) {
    ::setenv("ADA_PROJECT_PATH", value.c_str(), 1);
    Prj::Part::Start_Up();
  }
};

TEST_F(PrjPartSearch, SearchPathStartsWithTheCurrentDirectory) {
  EXPECT_EQ(".", Prj::Part::Search_Path());
  Set_Project_Path("");
  EXPECT_EQ(".", Prj::Part::Search_Path());
  Set_Project_Path("/lib:/x");
  EXPECT_EQ(".:/lib:/x", Prj::Part::Search_Path());
  ::setenv("ADA_PROJECT_PATH", "c:/lib;d:/x", 1);
  Use_Dos_Host();
  EXPECT_EQ(".;c:/lib;d:/x", Prj::Part::Search_Path());
}

TEST_F(PrjPartSearch, ProjectNameFromFileName) {
  struct Case {
    const char* path;
    const char* name;  // "" for no name
  };
  const Case cases[] = {
      {"/x/My_Proj.vdx", "my_proj"}, {"/x/a-b.vdx", "a-b"},     {"/x/a-b-c2.vdx", "a-b-c2"},
      {"p.vdx", "p"},                {"/x/my__proj.vdx", ""},   {"/x/1abc.vdx", ""},
      {"/x/a-.vdx", ""},             {"/x/a-1.vdx", ""},        {"/x/a_.vdx", ""},
      {"/x/_a.vdx", ""},             {"/x/foo.txt", ""},        {"/x/foo", ""},
      {"../dir.x/foo", ""},          {"/x/foo.vdxx", ""},       {"/x/.vdx", ""},
      {".vdx", ""},                  {"", ""},                  {"/x/foo.VDX", ""},
      {"/x/caf\xc9.vdx", "caf\xe9"}, {"/x/a b.vdx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.name, Text(Prj::Part::Project_Name_From(c.path)));
  }
  // Where names fold to lower case, so does the suffix.
  Use_Dos_Host();
  EXPECT_EQ("foo", Text(Prj::Part::Project_Name_From("/x/FOO.VDX")));
}

TEST_F(PrjPartSearch, PathDirectory) {
  struct Case {
    const char* path;
    const char* directory;
  };
  const Case cases[] = {
      {"c:/a/b.vdx", "c:/a"}, {"/b.vdx", "/"}, {"b.vdx", "./"}, {"c:/b.vdx", "c:"}, {"/a/b/c", "/a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.directory, Text(Prj::Part::Path_Directory(Name(c.path))));
  }
}

TEST_F(PrjPartSearch, NormalizePathIsLexical) {
  ASSERT_EQ(0, ::chdir(Dir().c_str()));
  struct Case {
    const char* path;
    const char* normalized;  // @ is the current directory
  };
  const Case cases[] = {
      {"", ""},
      {"/a/./b//c/../d.vdx", "/a/b/d.vdx"},
      {"/../a", "/a"},
      {"/", "/"},
      {"x/y.vdx", "@/x/y.vdx"},
      {"./Lib.VDX", "@/Lib.VDX"},
      {"../up.vdx", ""},  // filled below
      {"c:/a/../../b", "c:/b"},
  };
  const std::string parent = Dir().substr(0, Dir().rfind('/'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string expected = std::string(c.path) == "../up.vdx" ? parent + "/up.vdx" : With_Dir(c.normalized);
    EXPECT_EQ(expected, Prj::Part::Normalize_Path(c.path));
    EXPECT_EQ(expected, Prj::Part::Normalize_Path(expected));
  }
}

TEST_F(PrjPartSearch, LookupOrder) {
  Write("proj/lib.vdx", "");
  Write("lib.vdx", "");
  Write("path1/lib.vdx", "");
  Write("path2/other.vdx", "");
  Write("proj/x.vdx.vdx", "");
  Write("proj/x.vdx", "");
  Write("proj/sub/deep.vdx", "");
  Write("sub/deep.vdx", "");
  ASSERT_EQ(0, ::chdir(Dir().c_str()));
  Set_Project_Path(Dir() + "/path1::" + Dir() + "/path2/");
  const std::string proj = Dir() + "/proj";

  // The importer's directory first, with the suffix before without it.
  EXPECT_EQ(Dir() + "/proj/lib.vdx", Prj::Part::Find_Project_File("lib", proj).Path);
  EXPECT_EQ(Dir() + "/proj/x.vdx.vdx", Prj::Part::Find_Project_File("x.vdx", proj).Path);
  EXPECT_EQ(Dir() + "/proj/sub/deep.vdx", Prj::Part::Find_Project_File("sub/deep", proj).Path);
  // Then the current directory, then the project path in order.
  EXPECT_EQ(Dir() + "/lib.vdx", Prj::Part::Find_Project_File("lib", Dir() + "/elsewhere").Path);
  EXPECT_EQ(Dir() + "/sub/deep.vdx", Prj::Part::Find_Project_File("sub/deep", Dir() + "/elsewhere").Path);
  // A run looks at each file once, so the current directory moves to one
  // without lib.vdx rather than the file going away.
  ASSERT_EQ(0, ::chdir((Dir() + "/proj/sub").c_str()));
  EXPECT_EQ(Dir() + "/path1/lib.vdx", Prj::Part::Find_Project_File("lib", Dir() + "/elsewhere").Path);
  EXPECT_EQ(Dir() + "/path2/other.vdx", Prj::Part::Find_Project_File("other", Dir() + "/elsewhere").Path);
  // An absolute name is taken as it is; a directory is no match.
  EXPECT_EQ(Dir() + "/proj/lib.vdx", Prj::Part::Find_Project_File(Dir() + "/proj/lib", "/nowhere").Path);
  EXPECT_EQ("", Prj::Part::Find_Project_File(Dir() + "/proj", "/nowhere").Path);
  EXPECT_EQ("", Prj::Part::Find_Project_File("missing", proj).Path);
  EXPECT_EQ("", Prj::Part::Find_Project_File("proj", Dir()).Path);
}

// The file found is the file the system reached: a link and a ".." in the
// path lead where the system follows them, so a file of the same name where
// the spelling would lead lexically is not the one named.
TEST_F(PrjPartSearch, FoundFileIsKnownByItsPhysicalDirectory) {
  Write("real/app/app.vdx", "");
  Write("real/lib/lib.vdx", "");
  Write("w/lib/lib.vdx", "");
  ASSERT_EQ(0, ::symlink("../real/app", (Dir() + "/w/app").c_str()));
  ASSERT_EQ(0, ::symlink("../real/lib", (Dir() + "/w/lib2").c_str()));
  ASSERT_EQ(0, ::chdir((Dir() + "/w").c_str()));
  const std::string real = Dir() + "/real";

  EXPECT_EQ(real + "/app/app.vdx", Prj::Part::Find_Project_File("app/app.vdx", Dir() + "/w").Path);
  EXPECT_EQ(real + "/app/app.vdx", Prj::Part::Find_Project_File("app/app", "/nowhere").Path);
  EXPECT_EQ(real + "/lib/lib.vdx", Prj::Part::Find_Project_File("../lib/lib", Dir() + "/w/app").Path);
  // Two spellings of one file give one path.
  EXPECT_EQ(real + "/lib/lib.vdx", Prj::Part::Find_Project_File("lib2/lib", Dir() + "/w").Path);
  EXPECT_EQ(Dir() + "/w/lib/lib.vdx", Prj::Part::Find_Project_File("lib/lib", Dir() + "/w").Path);
}

TEST_F(PrjPartSearch, DosHostFoldsTheFoundPath) {
  Write("Lib.VDX", "");
  ASSERT_EQ(0, ::chdir(Dir().c_str()));
  Use_Dos_Host();
  std::string expected = Dir() + "/lib.vdx";
  for (char& c : expected) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(expected, Prj::Part::Find_Project_File("./Lib.VDX", "/nowhere").Path);
}

}  // namespace
