#include <cstdlib>

#include "prj_env_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_COUNTED_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_COUNTED_BY_SANITIZER 1
#endif
#endif

#if defined(HEAP_COUNTED_BY_SANITIZER)
#include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using namespace Prj_Env_Test;

class PrjEnvPaths : public Env_Test {};

// A path list with the host's separator in place of each ';'.
std::string Host_List(std::string_view text) {
  std::string list(text);
  for (char& c : list) {
    if (c == ';') c = Osint::Host.Path_List_Separator;
  }
  return list;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "<unset>" : value;
}

TEST_F(PrjEnvPaths, PathContainsOnlyWholeElements) {
  struct Case {
    std::string_view path, dir;
    bool contained;
  };
  constexpr Case Cases[] = {
      {"lib/src;src2", "src", false},
      {"lib/src;src2", "src2", true},
      {"lib/src;src2", "lib/src", true},
      {"a;b;c", "b", true},
      {"ab", "a", false},
      {"ba", "a", false},
      {"A", "a", false},
      {"a", "abc", false},
      {"", "a", false},
      {"src;src2", "src2", true},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.path) + " / " + std::string(c.dir));
    EXPECT_EQ(c.contained, Prj::Env::Path_Contains(Host_List(c.path), c.dir));
  }
  // The DOS host separates with ';' and so does not split at ':'.
  Osint::Host = Osint::Dos_Host;
  EXPECT_TRUE(Prj::Env::Path_Contains("lib/src;src2", "src2"));
  EXPECT_FALSE(Prj::Env::Path_Contains("lib/src:src2", "src2"));
}

TEST_F(PrjEnvPaths, AddDirToPathAppendsNewElementsAndGrowsTheBuffer) {
  Prj::Env::Path_Length = 0;
  for (std::string_view dir : {"lib/src", "src2", "src", "src2", "lib/src"}) {
    Prj::Env::Add_Dir_To_Path(dir);
  }
  EXPECT_EQ(Host_List("lib/src;src2;src"),
            std::string(Prj::Env::Path_Buffer + 1, size_t(Prj::Env::Path_Length)));

  Prj::Env::Path_Length = 0;
  std::string expected;
  for (char letter : {'x', 'y', 'z'}) {
    std::string dir(600, letter);
    Prj::Env::Add_Dir_To_Path(dir);
    expected += (expected.empty() ? "" : Host_List(";")) + dir;
  }
  EXPECT_EQ(2048, Prj::Env::Path_Buffer_Capacity());
  EXPECT_EQ(expected, std::string(Prj::Env::Path_Buffer + 1, size_t(Prj::Env::Path_Length)));
}

// a extends d and imports b then c; b imports a back; c and d share "shared".
struct Reach {
  int32_t a, b, c, d;
};

Reach Build_Reach() {
  Reach r{Add_Project("a"), Add_Project("b"), Add_Project("c"), Add_Project("d")};
  Prj::Projects[r.a].Source_Dirs = Dir_List({"a1", "a2"});
  Prj::Projects[r.b].Source_Dirs = Dir_List({"b1"});
  Prj::Projects[r.c].Source_Dirs = Dir_List({"shared", "c1"});
  Prj::Projects[r.d].Source_Dirs = Dir_List({"shared"});
  Extend(r.a, r.d);
  Import(r.a, r.b);
  Import(r.a, r.c);
  Import(r.b, r.a);
  return r;
}

TEST_F(PrjEnvPaths, IncludePathWalksTheReachOnceAndIsKept) {
  Reach r = Build_Reach();
  std::string_view path = Prj::Env::Include_Path_Of(r.a);
  EXPECT_EQ(Host_List("a1;a2;shared;b1;c1"), path);

  // Kept: later calls hand out the same text, whatever changed meanwhile.
  Prj::Projects[r.a].Source_Dirs = Dir_List({"other"});
  std::string_view again = Prj::Env::Include_Path_Of(r.a);
  EXPECT_EQ(path.data(), again.data());
  EXPECT_EQ(Host_List("a1;a2;shared;b1;c1"), again);

  // From b the walk starts at b and reaches a through the import.
  EXPECT_EQ(Host_List("b1;other;shared;c1"), Prj::Env::Include_Path_Text(r.b, true));
  // Not recursive: the project's own directories only, nothing kept.
  EXPECT_EQ(Host_List("shared;c1"), Prj::Env::Include_Path_Text(r.c, false));
  EXPECT_EQ(nullptr, Prj::Projects[r.c].Include_Path.Text);
}

TEST_F(PrjEnvPaths, ProjectWithoutSourceDirsGetsAnEmptyPresentPath) {
  int32_t p = Add_Project("empty");
  EXPECT_EQ("", Prj::Env::Include_Path_Of(p));
  EXPECT_NE(nullptr, Prj::Projects[p].Include_Path.Text);
  EXPECT_EQ(0, Prj::Projects[p].Include_Path.Length);
}

// The bytes the C heap has handed out and not had back, as its allocator
// counts them (the sanitizer build's, or the GNU C library's); -1 where
// neither counts.
int64_t Heap_Bytes_In_Use() {
#if defined(HEAP_COUNTED_BY_SANITIZER)
  return int64_t(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33)
  const struct mallinfo2 info = ::mallinfo2();
  return int64_t(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
#else
  return -1;
#endif
}

// Project n (0 to 15), with a source directory and an object directory of
// their own, each named by 16,005 characters.
int32_t Add_Project_With_Long_Dirs(int n) {
  const std::string tail = std::string(16000, 'd') + std::to_string(10 + n);
  const int32_t p = Add_Project("p" + std::to_string(n));
  Prj::Projects[p].Source_Dirs = Dir_List({"src" + tail});
  Prj::Projects[p].Object_Dir = Name("obj" + tail);
  return p;
}

// The kept texts belong to the records: emptying Projects gives them back
// to the heap. In each case a project whose reach (itself and the 15 it
// imports) names long directories keeps a source path and an object path of
// some 256,000 bytes each, more than all else the emptying frees, so the
// heap the allocator counts shrinks by both lengths only when each text goes
// back (the GNU C library's allocator and the sanitizers' count it; on other
// hosts only the lengths and the emptying are checked). Then a fresh record
// takes the emptied slot, so that a text dropped with its record is left
// with no pointer to it, which the sanitizer build's leak check reports when
// the binary exits.
TEST_F(PrjEnvPaths, KeptPathsAreGivenBackWhenProjectsAreEmptied) {
  struct Case {
    std::string_view emptying;
    void (*empty)();
  };
  const Case Cases[] = {
      {"Clear_Project_Data", Prj::Clear_Project_Data},
      {"Start_Up_Data", Prj::Start_Up_Data},
  };
  constexpr size_t Path_Length = 16 * 16005 + 15;  // 16 directories, 15 separators
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.emptying);
    Project_Test_Support::Start_Up_And_Initialize();
    const int32_t p = Add_Project_With_Long_Dirs(0);
    for (int n = 1; n < 16; n++) Import(p, Add_Project_With_Long_Dirs(n));
    EXPECT_EQ(Path_Length, Prj::Env::Include_Path_Of(p).size());
    EXPECT_EQ(Path_Length, Prj::Env::Objects_Path_Of(p, true).size());

    const int64_t held = Heap_Bytes_In_Use();
    c.empty();
    const int64_t given_back = held - Heap_Bytes_In_Use();
    EXPECT_TRUE(Prj::Projects.Is_Empty());
    if (held >= 0) {
      EXPECT_LE(int64_t(2 * Path_Length), given_back);
    }
    Add_Project("q");
  }
}

TEST_F(PrjEnvPaths, ObjectsPathTakesObjectOrLibraryDirectories) {
  struct Case {
    bool library, including_libraries, has_object_dir;
    std::string_view expected;
  };
  constexpr Case Cases[] = {
      {false, true, true, "obj"}, {false, false, true, "obj"}, {false, true, false, ""},
      {true, true, true, "lib"},  {true, true, false, "lib"},  {true, false, true, "lib"},
      {true, false, false, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(testing::Message() << c.library << c.including_libraries << c.has_object_dir);
    int32_t p = Add_Project("p");
    Prj::Projects[p].Library = c.library;
    Prj::Projects[p].Library_Dir = Name("lib");
    if (c.has_object_dir) Prj::Projects[p].Object_Dir = Name("obj");
    EXPECT_EQ(c.expected, Prj::Env::Objects_Path_Of(p, c.including_libraries));
    // The kept text answers for either value.
    EXPECT_EQ(c.expected, Prj::Env::Objects_Path_Of(p, !c.including_libraries));
  }
}

TEST_F(PrjEnvPaths, ObjectsPathWalksExtendedBeforeImports) {
  Reach r = Build_Reach();
  Prj::Projects[r.a].Object_Dir = Name("obj");
  Prj::Projects[r.b].Object_Dir = Name("obj");
  Prj::Projects[r.c].Object_Dir = Name("c_obj");
  Prj::Projects[r.d].Library = true;
  Prj::Projects[r.d].Library_Dir = Name("d_lib");
  EXPECT_EQ(Host_List("obj;d_lib;c_obj"), Prj::Env::Objects_Path_Of(r.a, true));
}

TEST_F(PrjEnvPaths, PathFilesHoldEveryDirectoryAndAreNamedByTheVariables) {
  Reach r = Build_Reach();
  Prj::Projects[r.a].Object_Dir = Name("a_obj");
  Prj::Projects[r.c].Object_Dir = Name("c_obj");
  Prj::Env::Set_Path_Files(r.a, false);

  const Prj::Project_Record& a = Prj::Projects[r.a];
  std::string sources = Namet::Text_Of(a.Include_Path_File);
  std::string objects = Namet::Text_Of(a.Objects_Path_File_Without_Libraries);
  EXPECT_EQ(Temp_Dir + "/", sources.substr(0, Temp_Dir.size() + 1));
  EXPECT_EQ("a1\na2\nshared\nb1\nshared\nc1\n", Read_File(sources));
  EXPECT_EQ("a_obj\nc_obj\n", Read_File(objects));
  EXPECT_EQ(sources, Env("ADA_PRJ_INCLUDE_FILE"));
  EXPECT_EQ(objects, Env("ADA_PRJ_OBJECTS_FILE"));
  EXPECT_EQ(2, Prj::Env::Path_Files.Last());

  // Again: no new file, no variable set.
  ::setenv("ADA_PRJ_INCLUDE_FILE", "changed", 1);
  Prj::Env::Set_Path_Files(r.a, false);
  EXPECT_EQ(2, Prj::Env::Path_Files.Last());
  EXPECT_EQ("changed", Env("ADA_PRJ_INCLUDE_FILE"));

  // The other object form gets a file of its own; the source file stays.
  Prj::Env::Set_Path_Files(r.a, true);
  EXPECT_EQ(3, Prj::Env::Path_Files.Last());
  EXPECT_EQ(Namet::Text_Of(Prj::Projects[r.a].Objects_Path_File_With_Libraries),
            Env("ADA_PRJ_OBJECTS_FILE"));
  EXPECT_EQ(3, Entry_Count(Temp_Dir));

  Prj::Env::Delete_Path_Files();
  EXPECT_EQ(0, Entry_Count(Temp_Dir));
  EXPECT_EQ("", Env("ADA_PRJ_INCLUDE_FILE"));
  EXPECT_EQ("", Env("ADA_PRJ_OBJECTS_FILE"));
  EXPECT_FALSE(Prj::Env::Include_File_Variable_Set);
  EXPECT_FALSE(Prj::Env::Objects_File_Variable_Set);
}

TEST_F(PrjEnvPaths, WriteFailuresAreFatal) {
  EXPECT_EXIT(Prj::Env::Write_Dir_Line("src", -1), testing::ExitedWithCode(4), ": disk full\n$");
  // A path file that could not be made fails at its first line.
  int32_t p = Add_Project("p");
  Prj::Projects[p].Source_Dirs = Dir_List({"src"});
  Temp_Files::Temporary_Directory = Temp_Dir + "/missing";
  EXPECT_EXIT(Prj::Env::Set_Path_Files(p, true), testing::ExitedWithCode(4), ": disk full\n$");
}

}  // namespace
