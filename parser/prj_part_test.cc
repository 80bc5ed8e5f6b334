#include "prj_part.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#endif

#include "err_vars.h"
#include "namet.h"
#include "osint.h"
#include "parser_test_support.h"
#include "prj_tree.h"
#include "snames.h"

namespace {

using Parser_Test_Support::Name;
using Parser_Test_Support::Text;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Lines = std::vector<std::string>;

class PrjPart : public Parser_Test_Support::Parser_Test {
 protected:
  // The N_PROJECT registered under `name`.
  static Node_Ref Project(const char* name) {
    return Prj::Tree::Projects_By_Name::Get(Name(name)).Project_Node;
  }

  // The names of the projects that the with clauses of `project` import,
  // in chain order.
  static std::vector<std::string> Imports(Node_Ref project) {
    std::vector<std::string> names;
    for (Node_Ref with = Prj::Tree::Project_First_Import(project); with != Empty_Node;
         with = Prj::Tree::Import_Next(with)) {
      names.push_back(Text(Prj::Tree::Node_Name(with)));
    }
    return names;
  }

  static Node_Ref Extended(Node_Ref project) {
    return Prj::Tree::Declaration_Extended_Project(Prj::Tree::Project_Declaration_Node(project));
  }
};

// ---------------------------------------------------------------------------
// The file level

TEST_F(PrjPart, NamesCompareInLowerCase) {
  Write("my.vdx", "project My is\nend MY;\n");
  const Node_Ref root = Load("my.vdx");
  ASSERT_NE(Empty_Node, root);
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ("my", Text(Prj::Tree::Node_Name(root)));
  EXPECT_EQ(Dir() + "/my.vdx", Text(Prj::Tree::Node_Path(root)));
  EXPECT_EQ(Dir(), Text(Prj::Tree::Project_Directory(root)));
  EXPECT_EQ(1, Sinput::Column_Of_Position(Prj::Tree::Node_Location(root)));
  EXPECT_EQ(root, Project("my"));
  EXPECT_FALSE(Prj::Tree::Projects_By_Name::Get(Name("my")).Reached_By_Extension);
  EXPECT_EQ(0, Prj::Part::Project_Stack.Top());
}

TEST_F(PrjPart, FileLevelMessages) {
  struct Case {
    const char* file;
    const char* text;
    Lines expected;
    bool tree;  // a root is returned
  };
  const Case cases[] = {
      {"foo.vdx", "project Bar is\nend Bar;\n",
       {"foo.vdx:1:13: warning: file name does not match unit name, should be \"bar.vdx\""}, true},
      {"a-b.vdx", "project A.B is\nend A.B;\n",
       {"a-b.vdx:1:01: project \"a.b\" does not import or extend project \"a\""}, false},
      {"1abc.vdx", "project P is\nend P;\n",
       {"1abc.vdx:1:01: warning: \"@/1abc.vdx\" is not a valid path name for a project file"}, true},
      {"p.vdx", "with \"missing\";\nproject is\nend P;\n", {"p.vdx:2:09: identifier expected"}, false},
      {"p.vdx", "projec P is\nend P;\n", {"p.vdx:1:01: \"project\" expected"}, false},
      {"p.vdx", "project P\nend P;\n", {"p.vdx:2:01: \"is\" expected"}, false},
      // At the end of the file, after its last line end.
      {"p.vdx", "project P is\nfor Object_Dir use \"o\";\n", {"p.vdx:2:01: \"end\" expected"}, false},
      {"p.vdx", "project P is\nend Q;\n", {"p.vdx:2:06: Expected \"p\""}, false},
      {"p.vdx", "project P is\nend P.Q;\n", {"p.vdx:2:08: Expected \"p\""}, false},
      {"p.vdx", "project P is\nend P", {"p.vdx:2:06: \";\" expected"}, false},
      {"p.vdx", "project P is\nend P;\nend P;\n", {"p.vdx:3:01: Unexpected text following end of project"},
       false},
      // A name with an upper-half letter is kept encoded in the name table;
      // the end name and the file name still match it.
      {"caf\xe9.vdx", "project Caf\xe9 is\nend CAF\xe9;\n", {}, true},
      {"p.vdx", "project Q\xe9 is\nend Q\xe9;\n",
       {"p.vdx:1:12: warning: file name does not match unit name, should be \"q\xe9.vdx\""}, true},
      // A broken context clause leaves the header unread: no name, no import.
      {"p.vdx", "with \"q\" \"r\";\nproject P is\nend P;\n",
       {"p.vdx:1:10: expected comma or semi colon", "p.vdx:2:01: Unexpected text following end of project"},
       false},
      {"p.vdx", "limited \"q\";\nproject P is\nend P;\n",
       {"p.vdx:1:09: \"with\" expected", "p.vdx:2:01: Unexpected text following end of project"}, false},
      {"p.vdx", "with ;\nproject P is\nend P;\n",
       {"p.vdx:1:06: literal string expected", "p.vdx:2:01: \"end\" expected"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Start_Afresh();
    Write(c.file, c.text);
    const Node_Ref root = Load(c.file);
    Lines expected;
    for (const std::string& line : c.expected) expected.push_back(With_Dir(line));
    EXPECT_EQ(expected, Printed());
    EXPECT_EQ(c.tree, root != Empty_Node);
  }
}

TEST_F(PrjPart, WarningsAloneKeepTheTreeAndListNothing) {
  Write("foo.vdx", "project Bar is\nend Bar;\n");
  EXPECT_NE(Empty_Node, Load("foo.vdx", false));
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(1, Err_Vars::Warning_Count);

  // One error: no tree, and the warning is listed with it.
  Start_Afresh();
  Write("foo.vdx", "project Bar is\nend Baz;\n");
  EXPECT_EQ(Empty_Node, Load("foo.vdx", false));
  EXPECT_EQ((Lines{"foo.vdx:1:13: warning: file name does not match unit name, should be \"bar.vdx\"",
                   "foo.vdx:2:08: Expected \"bar\""}),
            Printed());
}

TEST_F(PrjPart, HeaderWithoutNameReadsNoImport) {
  Write("q.vdx", "project Q is\nend Q;\n");
  Write("p.vdx", "with \"q\";\nproject is\nend;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ(Empty_Node, Project("q"));
}

TEST_F(PrjPart, MissingMainProjectStopsTheProgram) {
  EXPECT_EXIT(
      {
        Osint::Set_Command_Argument("/usr/bin/vdx2make");
        Console::Remove_Line_Hook();
        Prj::Part::Load_Project_Tree("nothere", false, nullptr, false);
      },
      testing::ExitedWithCode(4), "vdx2make: project file \"nothere\" not found\n");
}

// ---------------------------------------------------------------------------
// Imports

TEST_F(PrjPart, ImportsAreLinkedInClauseOrderAndReadOnce) {
  Write("root.vdx", "with \"left\", \"right\";\nlimited with \"shared\";\nproject Root is\nend Root;\n");
  Write("left.vdx", "with \"shared\";\nproject Left is\nend Left;\n");
  Write("right.vdx", "with \"sub/../shared.vdx\";\nproject Right is\nend Right;\n");
  Write("shared.vdx", "project Shared is\nend Shared;\n");
  Write("sub/other.vdx", "");
  const Node_Ref root = Load("root.vdx");
  EXPECT_EQ(Lines{}, Printed());
  ASSERT_NE(Empty_Node, root);
  EXPECT_EQ((std::vector<std::string>{"left", "right", "shared"}), Imports(root));

  const Node_Ref left_with = Prj::Tree::Project_First_Import(root);
  EXPECT_EQ("left", Text(Prj::Tree::Node_String_Value(left_with)));
  EXPECT_EQ(Dir() + "/left.vdx", Text(Prj::Tree::Node_Path(left_with)));
  EXPECT_EQ(Project("left"), Prj::Tree::Import_Project_Unless_Limited(left_with));
  EXPECT_EQ(1, Sinput::Line_Of_Position(Prj::Tree::Node_Location(left_with)));
  EXPECT_EQ(6, Sinput::Column_Of_Position(Prj::Tree::Node_Location(left_with)));

  // The diamond shares one node; the limited clause leaves Link_3 empty.
  const Node_Ref shared = Project("shared");
  EXPECT_EQ(shared, Prj::Tree::Referenced_Project(Prj::Tree::Project_First_Import(Project("left"))));
  EXPECT_EQ(shared, Prj::Tree::Referenced_Project(Prj::Tree::Project_First_Import(Project("right"))));
  const Node_Ref limited = Prj::Tree::Import_Next(Prj::Tree::Import_Next(left_with));
  EXPECT_EQ(shared, Prj::Tree::Referenced_Project(limited));
  EXPECT_EQ(Empty_Node, Prj::Tree::Import_Project_Unless_Limited(limited));
}

TEST_F(PrjPart, CircularImports) {
  Write("a.vdx", "with \"b\";\nproject A is\nend A;\n");
  Write("b.vdx", "with \"a\";\nproject B is\nend B;\n");
  EXPECT_EQ(Empty_Node, Load("a.vdx"));
  EXPECT_EQ((Lines{"b.vdx:2:11: circular dependency detected",
                   With_Dir("b.vdx:2:11:   \"@/a.vdx\" is imported by"),
                   With_Dir("b.vdx:2:11:   \"@/b.vdx\" which itself is imported by"),
                   With_Dir("b.vdx:2:11:   \"@/a.vdx\"")}),
            Printed());
  EXPECT_TRUE(Imports(Project("b")).empty());
  EXPECT_EQ(0, Prj::Part::Project_Stack.Top());

  // Through a limited with the cycle is allowed.
  Start_Afresh();
  Write("b.vdx", "limited with \"a\";\nproject B is\nend B;\n");
  const Node_Ref a = Load("a.vdx");
  ASSERT_NE(Empty_Node, a);
  EXPECT_TRUE(Printed().empty());
  const Node_Ref back = Prj::Tree::Project_First_Import(Project("b"));
  EXPECT_EQ(a, Prj::Tree::Referenced_Project(back));
  EXPECT_EQ(Empty_Node, Prj::Tree::Import_Project_Unless_Limited(back));

  // But not for the main project file naming itself.
  Start_Afresh();
  Write("a.vdx", "limited with \"a\";\nproject A is\nend A;\n");
  EXPECT_EQ(Empty_Node, Load("a.vdx"));
  EXPECT_EQ((Lines{"a.vdx:2:11: circular dependency detected",
                   With_Dir("a.vdx:2:11:   \"@/a.vdx\" is imported by"),
                   With_Dir("a.vdx:2:11:   \"@/a.vdx\"")}),
            Printed());
}

TEST_F(PrjPart, UnknownImportNamesTheImporters) {
  Write("p.vdx", "with \"missing\";\nproject P is\nend P;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ(Lines{"p.vdx:1:06: unknown project file: \"missing\""}, Printed());

  Start_Afresh();
  Write("p.vdx", "with \"q\";\nproject P is\nend P;\n");
  Write("q.vdx", "with \"r\";\nproject Q is\nend Q;\n");
  Write("r.vdx", "with \"missing\", \"q2\";\nproject R is\nend R;\n");
  Write("q2.vdx", "project Q2 is\nend Q2;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ((Lines{"r.vdx:1:06: unknown project file: \"missing\"", With_Dir("r.vdx:1:06: imported by \"@/r.vdx\""),
                   With_Dir("r.vdx:1:06: imported by \"@/q.vdx\""), With_Dir("r.vdx:1:06: imported by \"@/p.vdx\"")}),
            Printed());
  // The clauses after an unknown one are still linked.
  EXPECT_EQ(std::vector<std::string>{"q2"}, Imports(Project("r")));

  Start_Afresh();
  Write("q.vdx", "project Q extends \"missing\" is\nend Q;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ((Lines{"q.vdx:1:19: unknown project file: \"missing\"", With_Dir("q.vdx:1:19: extended by \"@/q.vdx\""),
                   With_Dir("q.vdx:1:19: imported by \"@/p.vdx\"")}),
            Printed());
}

TEST_F(PrjPart, MissingSemicolonBetweenClauses) {
  Write("q.vdx", "project Q is\nend Q;\n");
  Write("r.vdx", "project R is\nend R;\n");
  Write("p.vdx", "with \"q\"\nwith \"r\";\nproject P is\nend P;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ(Lines{"p.vdx:2:01: expected comma or semi colon"}, Printed());
  EXPECT_EQ((std::vector<std::string>{"q", "r"}), Imports(Project("p")));
}

TEST_F(PrjPart, DuplicateProjectNameIsStillLinked) {
  Write("p.vdx", "with \"q\", \"other\";\nproject P is\nend P;\n");
  Write("q.vdx", "project Q is\nend Q;\n");
  Write("other.vdx", "project Q is\nend Q;\n");
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_EQ((Lines{"other.vdx:1:11: warning: file name does not match unit name, should be \"q.vdx\"",
                   "other.vdx:1:11: duplicate project name"}),
            Printed());
  const Node_Ref second = Prj::Tree::Import_Next(Prj::Tree::Project_First_Import(Project("p")));
  EXPECT_EQ(Dir() + "/other.vdx", Text(Prj::Tree::Node_Path(Prj::Tree::Referenced_Project(second))));
  EXPECT_EQ(Dir() + "/q.vdx", Text(Prj::Tree::Node_Path(Project("q"))));
}

TEST_F(PrjPart, FileWithDuplicateNameIsReadOnce) {
  // Each b<i>/dup.vdx imports the next one twice; reading a file that holds
  // a duplicate name again at every import would take 2^40 reads.
  const int count = 40;
  Write("main.vdx", "with \"a/dup\", \"b0/dup\";\nproject Main is\nend Main;\n");
  Write("a/dup.vdx", "project Dup is\nend Dup;\n");
  for (int i = 0; i < count; ++i) {
    const std::string next = "\"../b" + std::to_string(i + 1) + "/dup\"";
    const std::string with = i + 1 < count ? "with " + next + ", " + next + ";\n" : "";
    Write("b" + std::to_string(i) + "/dup.vdx", with + "project Dup is\nend Dup;\n");
  }
  EXPECT_EQ(Empty_Node, Load("main.vdx"));
  Lines expected(count, "dup.vdx:2:13: duplicate project name");
  expected.back() = "dup.vdx:1:13: duplicate project name";
  EXPECT_EQ(expected, Printed());

  // Both clauses of a file refer to the one node of the file they name.
  const Node_Ref b0 = Prj::Tree::Referenced_Project(Prj::Tree::Import_Next(Prj::Tree::Project_First_Import(Project("main"))));
  const Node_Ref first = Prj::Tree::Project_First_Import(b0);
  ASSERT_NE(Empty_Node, Prj::Tree::Import_Next(first));
  EXPECT_EQ(Prj::Tree::Referenced_Project(first), Prj::Tree::Referenced_Project(Prj::Tree::Import_Next(first)));
}

TEST_F(PrjPart, ChildProjectNeedsItsParent) {
  Write("a.vdx", "project A is\nend A;\n");
  Write("a-b.vdx", "with \"a\";\nproject A.B is\nend A.B;\n");
  const Node_Ref child = Load("a-b.vdx");
  ASSERT_NE(Empty_Node, child);
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ("a.b", Text(Prj::Tree::Node_Name(child)));
}

TEST_F(PrjPart, ProjectPathLookups) {
  Write("lib1/one.vdx", "project One is\nend One;\n");
  Write("lib2/two.vdx", "project Two is\nend Two;\n");
  Write("main/p.vdx", "with \"one\", \"two\";\nproject P is\nend P;\n");
  ::setenv("ADA_PROJECT_PATH", (Dir() + "/lib1").c_str(), 1);
  Prj::Part::Start_Up();
  EXPECT_EQ(Empty_Node, Load("main/p.vdx"));
  EXPECT_EQ(Lines{"p.vdx:1:13: unknown project file: \"two\""}, Printed());

  Start_Afresh();
  ::setenv("ADA_PROJECT_PATH", (Dir() + "/lib1:" + Dir() + "/lib2").c_str(), 1);
  Prj::Part::Start_Up();
  const Node_Ref root = Load("main/p.vdx");
  ASSERT_NE(Empty_Node, root);
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), Imports(root));
  EXPECT_EQ(Dir() + "/lib2/two.vdx", Text(Prj::Tree::Node_Path(Project("two"))));

  // The main project itself is found relative to the current directory.
  Start_Afresh();
  ASSERT_EQ(0, ::chdir((Dir() + "/lib1").c_str()));
  Common_Test::Captured_Lines().clear();
  EXPECT_NE(Empty_Node, Prj::Part::Load_Project_Tree("one", false, nullptr, false));
}

TEST_F(PrjPart, LongImportChainsAndCycles) {
  // Read in a child whose stack may grow as far as the hard limit allows,
  // so that a small stack (the nesting's own error) does not judge the chain.
  Common_Test::In_Child([&] {
    rlimit limit{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_STACK, &limit));
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_STACK, &limit)) << std::strerror(errno);
    // p0 imports p1 imports ... p999.
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "p" + std::to_string(i);
      const std::string with = i < 999 ? "with \"p" + std::to_string(i + 1) + "\";\n" : "";
      Write(name + ".vdx", with + "project " + name + " is\nend " + name + ";\n");
    }
    EXPECT_NE(Empty_Node, Load("p0.vdx"));
    EXPECT_EQ(Lines{}, Printed());

    // The last one closes a cycle through all of them.
    Start_Afresh();
    Write("p499.vdx", "with \"p0\";\nproject p499 is\nend p499;\n");
    EXPECT_EQ(Empty_Node, Load("p0.vdx"));
    ASSERT_EQ(502u, Printed().size());
    EXPECT_EQ("p499.vdx:2:14: circular dependency detected", Printed()[0]);
    EXPECT_EQ(With_Dir("p499.vdx:2:14:   \"@/p0.vdx\""), Printed().back());
  });
}

TEST_F(PrjPart, TooManyFilesBeingReadAtOnceIsAnError) {
  // A chain one file longer than the files that may be read one inside the
  // other: the deepest import is refused. It is read in a child process
  // whose stack may grow as far as the hard limit allows, so that in every
  // build the count ends it, not the stack (a sanitizer build's frames are
  // several times larger: 64 MB holds the chain in all of them).
  rlimit limit{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_STACK, &limit));
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 64 * 1024 * 1024) {
    GTEST_SKIP() << "the stack's hard limit is under 64 MB";
  }
  const int count = Prj::Part::Max_Project_Depth + 1;
  for (int i = 0; i < count; ++i) {
    const std::string name = "p" + std::to_string(i);
    const std::string with = i + 1 < count ? "with \"p" + std::to_string(i + 1) + "\";\n" : "";
    Write(name + ".vdx", with + "project " + name + " is\nend " + name + ";\n");
  }
  Common_Test::In_Child([&] {
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(0, ::setrlimit(RLIMIT_STACK, &limit)) << std::strerror(errno);
    EXPECT_EQ(Empty_Node, Load("p0.vdx"));
    const std::string last = std::to_string(count - 2);
    EXPECT_EQ(Lines{"p" + last + ".vdx:2:" + std::to_string(11 + last.size()) +
                    ": project files nested too deeply"},
              Printed());
    EXPECT_EQ(Empty_Node, Project(("p" + std::to_string(count - 1)).c_str()));
    const Node_Ref deepest_read = Project(("p" + last).c_str());
    ASSERT_NE(Empty_Node, deepest_read);
    EXPECT_TRUE(Imports(deepest_read).empty());
    EXPECT_EQ(0, Prj::Part::Project_Stack.Top());
  });
}

// ---------------------------------------------------------------------------
// Extensions

TEST_F(PrjPart, ExtendsLinksBothWays) {
  Write("base.vdx", "project Base is\n   V := \"base\";\nend Base;\n");
  Write("p.vdx", "project P extends \"base\" is\n   W := Base.V;\nend P;\n");
  const Node_Ref p = Load("p.vdx");
  EXPECT_EQ(Lines{}, Printed());
  ASSERT_NE(Empty_Node, p);
  const Node_Ref base = Project("base");
  EXPECT_EQ(base, Extended(p));
  EXPECT_EQ(p, Prj::Tree::Declaration_Extending_Project(Prj::Tree::Project_Declaration_Node(base)));
  EXPECT_EQ("base", Text(Prj::Tree::Project_Extended_Path(p)));
  EXPECT_TRUE(Prj::Tree::Projects_By_Name::Get(Name("base")).Reached_By_Extension);
  EXPECT_FALSE(Prj::Tree::Project_Extends_All(p));
}

TEST_F(PrjPart, ExtensionMessages) {
  struct Case {
    const char* main;
    Lines expected;
  };
  Write("base.vdx", "project Base is\nend Base;\n");
  Write("user.vdx", "with \"base\";\nproject User is\nend User;\n");
  Write("ext1.vdx", "project Ext1 extends \"base\" is\nend Ext1;\n");
  Write("ext2.vdx", "project Ext2 extends \"base\" is\nend Ext2;\n");
  Write("self.vdx", "project Self extends \"self\" is\nend Self;\n");
  Write("all_of.vdx", "project All_Of extends all \"base\" is\nend All_Of;\n");
  const Case cases[] = {
      {"with \"ext1\";\nproject P extends \"base\" is\nend P;\n",
       {"p.vdx:2:19: cannot extend the same project file several times"}},
      {"with \"user\";\nproject P extends \"base\" is\nend P;\n",
       {"p.vdx:2:19: cannot extend an already imported project file"}},
      {"with \"ext1\", \"user\";\nproject P is\nend P;\n",
       {"user.vdx:2:14: cannot import an already extended project file"}},
      {"project P extends \"missing\" is\nend P;\n", {"p.vdx:1:19: unknown project file: \"missing\""}},
      {"project P extends is\nend P;\n", {"p.vdx:1:19: literal string expected"}},
      {"with \"self\";\nproject P is\nend P;\n",
       {"self.vdx:1:22: circular dependency detected", With_Dir("self.vdx:1:22:   \"@/self.vdx\" is imported by"),
        With_Dir("self.vdx:1:22:   \"@/self.vdx\"")}},
      {"with \"all_of\";\nproject P is\nend P;\n", {"p.vdx:2:11: cannot import extending-all project \"all_of\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    Start_Afresh();
    Write("p.vdx", c.main);
    EXPECT_EQ(Empty_Node, Load("p.vdx"));
    EXPECT_EQ(c.expected, Printed());
  }
}

TEST_F(PrjPart, ImportFromAnExtensionReachesTheLastExtension) {
  Write("base.vdx", "project Base is\nend Base;\n");
  Write("ext.vdx", "project Ext extends \"base\" is\nend Ext;\n");
  Write("lib.vdx", "with \"base\";\nproject Lib is\nend Lib;\n");
  Write("p.vdx", "with \"ext\";\nproject P extends all \"lib\" is\nend P;\n");
  const Node_Ref p = Load("p.vdx");
  ASSERT_NE(Empty_Node, p);
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(Project("ext"), Prj::Tree::Referenced_Project(Prj::Tree::Project_First_Import(Project("lib"))));
}

// The parser tells the generator how each clause found its file, so that
// nothing has to look at the disk again.
TEST_F(PrjPart, EachClauseRecordsHowItsFileWasFound) {
  using Prj::Part::Clause_Finding;
  Write("app/base.vdx", "project Base is\nend Base;\n");
  Write("app/ext.vdx", "project Ext extends \"base\" is\nend Ext;\n");
  Write("app/y.vdx", "with \"base\";\nproject Y is\nend Y;\n");
  Write("lib/lib.vdx", "project Lib is\nend Lib;\n");
  Write("repo/far.vdx", "project Far is\nend Far;\n");
  Write("abs/near.vdx", "project Near is\nend Near;\n");
  Write("repo/farbase.vdx", "project Farbase is\nend Farbase;\n");
  Write("app/side.vdx", "project Side extends \"farbase\" is\nend Side;\n");
  // Read lexically, app/link/../lib is app/lib; the system reaches lib.
  ASSERT_EQ(0, ::symlink((Dir() + "/lib").c_str(), (Dir() + "/app/link").c_str()));
  Write("lib/lib2.vdx", "project Lib2 is\nend Lib2;\n");
  // The absolute clause has a line of its own, which a directory of the
  // tests too long for one line of a project file cannot give.
  const std::string absolute_line = "\"" + Dir() + "/abs/near\",";
  if (absolute_line.size() > 255) GTEST_SKIP() << "the tests' directory is too long for a line: " << Dir();
  Write("app/main.vdx", "with \"ext\", \"../lib/lib\", \"far\",\n" + absolute_line +
                            "\n\"side\", \"link/../lib/lib2\";\n"
                            "project Main extends \"y\" is\nend Main;\n");
  ::setenv("ADA_PROJECT_PATH", (Dir() + "/repo").c_str(), 1);
  Prj::Part::Start_Up();
  const Node_Ref main = Load("app/main.vdx");
  ASSERT_NE(Empty_Node, main) << testing::PrintToString(Printed());
  EXPECT_EQ(Lines{}, Printed());

  std::vector<Clause_Finding> findings;
  for (Node_Ref with = Prj::Tree::Project_First_Import(main); with != Empty_Node;
       with = Prj::Tree::Import_Next(with)) {
    findings.push_back(Prj::Part::Finding_Of(with));
  }
  // A file found beside the importer through a directory part that names
  // another directory read lexically counts as found elsewhere.
  EXPECT_EQ((std::vector<Clause_Finding>{Clause_Finding::AS_WRITTEN, Clause_Finding::AS_WRITTEN,
                                         Clause_Finding::ELSEWHERE, Clause_Finding::AS_WRITTEN,
                                         Clause_Finding::AS_WRITTEN, Clause_Finding::ELSEWHERE}),
            findings);
  // Extends clauses alike: beside the importer, along the project path.
  EXPECT_EQ(Clause_Finding::AS_WRITTEN, Prj::Part::Finding_Of(main));
  EXPECT_EQ(Clause_Finding::AS_WRITTEN, Prj::Part::Finding_Of(Project("ext")));
  EXPECT_EQ(Clause_Finding::ELSEWHERE, Prj::Part::Finding_Of(Project("side")));
  // A project with no extends clause has no finding.
  EXPECT_EQ(Clause_Finding::NOT_RECORDED, Prj::Part::Finding_Of(Project("lib")));
  // Inside Main's extension, Y's clause for base stands for Ext.
  const Node_Ref base_clause = Prj::Tree::Project_First_Import(Project("y"));
  EXPECT_EQ(Project("ext"), Prj::Tree::Referenced_Project(base_clause));
  EXPECT_EQ(Clause_Finding::REDIRECTED, Prj::Part::Finding_Of(base_clause));
}

TEST_F(PrjPart, ExtendsAllAddsImplicitExtensions) {
  Write("l.vdx", "with \"a\";\nproject L is\nend L;\n");
  Write("a.vdx", "with \"b\";\nproject A is\nend A;\n");
  Write("b.vdx", "project B is\nend B;\n");
  Write("m.vdx", "project M extends all \"l\" is\nend M;\n");
  const Node_Ref m = Load("m.vdx");
  ASSERT_NE(Empty_Node, m);
  EXPECT_TRUE(Printed().empty());
  EXPECT_TRUE(Prj::Tree::Project_Extends_All(m));

  // Each implicit project goes to the head of the chain: the last one
  // visited comes first.
  EXPECT_EQ((std::vector<std::string>{"v$b", "v$a"}), Imports(m));
  for (Node_Ref with = Prj::Tree::Project_First_Import(m); with != Empty_Node; with = Prj::Tree::Import_Next(with)) {
    const Node_Ref v = Prj::Tree::Referenced_Project(with);
    const std::string extended_name = Text(Prj::Tree::Node_Name(Extended(v)));
    EXPECT_EQ("v$" + extended_name, Text(Prj::Tree::Node_Name(v)));
    EXPECT_EQ(Dir() + "/v$" + extended_name, Text(Prj::Tree::Node_Path(with)));
    EXPECT_EQ(Text(Prj::Tree::Node_Path(Extended(v))), Text(Prj::Tree::Project_Extended_Path(v)));
    EXPECT_EQ(Prj::Part::Clause_Finding::NOT_RECORDED, Prj::Part::Finding_Of(v));
    const Node_Ref item = Prj::Tree::First_Item(Prj::Tree::Project_Declaration_Node(v));
    const Node_Ref dirs = Prj::Tree::Item_Declaration(item);
    EXPECT_EQ(Snames::Name_Source_Dirs, Prj::Tree::Node_Name(dirs));
    const Node_Ref list = Prj::Tree::Term_Operand(Prj::Tree::Expression_First_Term(Prj::Tree::Declaration_Expression(dirs)));
    EXPECT_EQ(Empty_Node, Prj::Tree::List_First_Expression(list));
    EXPECT_EQ(Empty_Node, Prj::Tree::Item_Next(item));
  }

  // Importing one of them directly is refused.
  Start_Afresh();
  Write("m.vdx", "with \"a\";\nproject M extends all \"l\" is\nend M;\n");
  EXPECT_EQ(Empty_Node, Load("m.vdx"));
  EXPECT_EQ(Lines{"m.vdx:1:06: this project cannot be imported directly"}, Printed());

  // A directly imported project that extends A takes A out.
  Start_Afresh();
  Write("n.vdx", "project N extends \"a\" is\nend N;\n");
  Write("m.vdx", "with \"n\";\nproject M extends all \"l\" is\nend M;\n");
  const Node_Ref again = Load("m.vdx");
  ASSERT_NE(Empty_Node, again);
  EXPECT_EQ((std::vector<std::string>{"v$b", "n"}), Imports(again));
}

// ---------------------------------------------------------------------------
// Files that cannot be read, and exceptions

// Changing the user clears a Linux process's dumpable flag, without which
// the leak checker of a sanitizer build cannot inspect the process at exit.
void Keep_Dumpable() {
#ifdef PR_SET_DUMPABLE
  ::prctl(PR_SET_DUMPABLE, 1);
#endif
}

// Gives up root for good, so that a file without read permission cannot be
// read even when the tests run as root; only in a child process (as root,
// setuid sets the real, effective and saved user ids alike).
void Drop_Privileges() {
  if (::geteuid() == 0 && ::setuid(65534) != 0) {
    ADD_FAILURE() << "cannot change to user 65534: " << std::strerror(errno);
  }
  Keep_Dumpable();
}

TEST_F(PrjPart, UnreadableImportIsReportedAtItsClause) {
  Write("p.vdx", "with \"secret\";\nproject P extends \"secret\" is\nend P;\n");
  const std::string secret = Write("secret.vdx", "project Secret is\nend Secret;\n");
  ASSERT_EQ(0, ::chmod(Dir().c_str(), 0755));
  ASSERT_EQ(0, ::chmod(secret.c_str(), 0));
  Common_Test::In_Child([&] {
    Drop_Privileges();
    EXPECT_EQ(Empty_Node, Load("p.vdx"));
    EXPECT_EQ((Lines{With_Dir("p.vdx:1:06: project file \"@/secret.vdx\" cannot be read"),
                     With_Dir("p.vdx:2:19: project file \"@/secret.vdx\" cannot be read")}),
              Printed());
  });
}

TEST_F(PrjPart, UnreadableMainProjectStopsTheProgram) {
  const std::string main = Write("p.vdx", "project P is\nend P;\n");
  ASSERT_EQ(0, ::chmod(Dir().c_str(), 0755));
  ASSERT_EQ(0, ::chmod(main.c_str(), 0));
  EXPECT_EXIT(
      {
        Osint::Set_Command_Argument("vdx2make");
        Console::Remove_Line_Hook();
        Drop_Privileges();
        Prj::Part::Load_Project_Tree(main, false, nullptr, false);
      },
      testing::ExitedWithCode(4), "vdx2make: project file \"" + main + "\" cannot be read\n");
}

TEST_F(PrjPart, ExceptionsAreReportedAndGiveNoTree) {
  Write("p.vdx", "project P is\n   New_Name_Here := \"a\";\nend P;\n");
  // A frozen name table refuses the first new name with an internal error.
  Namet::Freeze();
  EXPECT_EQ(Empty_Node, Load("p.vdx"));
  EXPECT_TRUE(Prj::Part::Exception_Was_Raised());
  ASSERT_EQ(2u, Printed().size());
  EXPECT_EQ(0u, Printed()[0].rfind("raised PROGRAM_ERROR : table:163 instantiated at namet:", 0)) << Printed()[0];
  EXPECT_EQ("Exception PROGRAM_ERROR raised, while processing project file", Printed()[1]);
  EXPECT_EQ(0, Prj::Part::Project_Stack.Top());
  Namet::Thaw();

  Write("q.vdx", "project Q is\nend Q;\n");
  EXPECT_NE(Empty_Node, Load("q.vdx"));
  EXPECT_FALSE(Prj::Part::Exception_Was_Raised());
}

}  // namespace
