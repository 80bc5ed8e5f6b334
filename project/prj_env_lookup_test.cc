/*
 * Tests for the unit lookups. Each test makes projects and units through the shared test support,
 * sometimes with real files in the temporary directory. It then checks the returned names, paths
 * and projects, the paths stored in the unit table, or the console text. Units and projects are
 * numbered from 1 in the order they are added, and several checks rely on this.
 */
#include "prj_env_test_support.h"

namespace {

using namespace Prj_Env_Test;
using Prj::Com::Unit_Part;

class PrjEnvLookup : public Env_Test {};

const Prj::Com::Unit_Source& Part_Of(int32_t unit, Unit_Part part) {
  return Prj::Com::Units[unit].Part(part);
}

TEST_F(PrjEnvLookup, PartPathIsLocatedAlongTheSourcesOnceAndKept) {
  std::string d1 = Temp_Dir + "/d1";
  std::string d2 = Temp_Dir + "/d2";
  ::mkdir(d1.c_str(), 0777);
  ::mkdir(d2.c_str(), 0777);
  ::mkdir((d1 + "/sub").c_str(), 0777);
  ::mkdir((d1 + "/pkg.adb").c_str(), 0777);  // a directory is no source
  for (std::string file : {d2 + "/pkg.adb", d1 + "/sub/x.adb", Temp_Dir + "/abs.adb"}) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
  }
  int32_t p = Add_Project("p");
  // Two source directories, the second with a trailing slash, so both ways of joining in
  // Locate_In_Dir are used.
  Prj::Projects[p].Sources = Dir_List({d1, d2 + "/"});

  struct Case {
    std::string file, expected;
  };
  // pkg.adb in d1 is a directory, so the search passes it and finds d2's file.
  const Case Cases[] = {
      {"pkg.adb", d2 + "/pkg.adb"},
      {"sub/x.adb", d1 + "/sub/x.adb"},
      {Temp_Dir + "/abs.adb", Temp_Dir + "/abs.adb"},
      {"nowhere.adb", "nowhere.adb"},  // not found: the bare name
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.file);
    int32_t u = Add_Unit("u", Source("", 0), Source(c.file, p));
    EXPECT_EQ(c.expected, Prj::Env::Body_Path_Name_Of(u));
    EXPECT_EQ(c.expected, Namet::Text_Of(Part_Of(u, Unit_Part::BODY_PART).Path_Name));
  }
  // Unit 4 is nowhere.adb, which was not found, so its path is the very same name reference as its
  // file name.
  EXPECT_EQ(Part_Of(4, Unit_Part::BODY_PART).File_Name, Part_Of(4, Unit_Part::BODY_PART).Path_Name);

  // Kept: found again without a search, even once the file is gone.
  ::unlink((d2 + "/pkg.adb").c_str());
  // Unit 1 is pkg.adb, and its stored path comes back without a search.
  EXPECT_EQ(d2 + "/pkg.adb", Prj::Env::Body_Path_Name_Of(1));

  // Each search enters its own name, with equal texts.
  std::string d1_file = d1 + "/sub/x.adb";
  int32_t twin = Add_Unit("twin", Source("sub/x.adb", p), Source("", 0));
  EXPECT_EQ(d1_file, Prj::Env::Spec_Path_Name_Of(twin));
  // Unit 2's body and twin's spec have equal path texts but distinct references, because each was
  // entered anew.
  EXPECT_NE(Part_Of(2, Unit_Part::BODY_PART).Path_Name,
            Part_Of(twin, Unit_Part::SPECIFICATION).Path_Name);
}

TEST_F(PrjEnvLookup, UnitBodyFileNamePrefersBodiesAndLaterUnits) {
  int32_t p = Add_Project("p");
  Add_Unit("pkg", Source("pkg.ads", p), Source("pkg.adb", p, "/s/pkg.adb"));
  Add_Unit("spec_only", Source("spec_only.ads", p, "/s/spec_only.ads"), Source("", 0));
  Add_Unit("other", Source("", 0), Source("other.adb", p));

  struct Case {
    std::string_view name;
    bool full_path;
    std::string_view expected;
  };
  // pkg, spec_only and other match by unit name, which is tested before the suffixed names.
  // pkg.ads matches the spec's file name after pkg's body fails.
  constexpr Case Cases[] = {
      {"pkg", false, "pkg.adb"},              // body before spec
      {"pkg", true, "/s/pkg.adb"},            //
      {"pkg.ads", false, "pkg.ads"},          // by file name
      {"spec_only", false, "spec_only.ads"},  // name ending in Spec_Suffix
      {"spec_only", true, "/s/spec_only.ads"},
      {"other", false, "other.adb"},  // name with the body suffix
      {"missing", false, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Prj::Env::Unit_Body_File_Name(c.name, p, false, c.full_path));
  }
  // A later unit of the same name is found first, because the search runs from the last unit.
  Add_Unit("pkg", Source("", 0), Source("pkg_2.adb", p));
  EXPECT_EQ("pkg_2.adb", Prj::Env::Unit_Body_File_Name("pkg", p, false, false));
}

TEST_F(PrjEnvLookup, UnitBodyFileNameFoldsTheGivenNameOnHostsWithoutCase) {
  // On this host file names are folded, so OTHER and Other.ADB match the lowercase names in the
  // table.
  Osint::Host = Osint::Dos_Host;
  Osint::Start_Up_Data();
  int32_t p = Add_Project("p");
  Add_Unit("other", Source("", 0), Source("other.adb", p));
  EXPECT_EQ("other.adb", Prj::Env::Unit_Body_File_Name("OTHER", p, false, false));
  EXPECT_EQ(p, Prj::Env::Project_Of_Source("Other.ADB", p));
}

TEST_F(PrjEnvLookup, MainProjectOnlyDescendsTheExtendedProjects) {
  int32_t top = Add_Project("top");
  int32_t base = Add_Project("base");
  int32_t elsewhere = Add_Project("elsewhere");
  // top's extended project is base, so a main-project-only search from top goes on to base but
  // never reaches elsewhere.
  Extend(top, base);
  Add_Unit("in_base", Source("", 0), Source("in_base.adb", base));
  Add_Unit("outside", Source("", 0), Source("outside.adb", elsewhere));
  EXPECT_EQ("in_base.adb", Prj::Env::Unit_Body_File_Name("in_base", top, true, false));
  EXPECT_EQ("", Prj::Env::Unit_Body_File_Name("outside", top, true, false));
  EXPECT_EQ("outside.adb", Prj::Env::Unit_Body_File_Name("outside", top, false, false));
  // A circle of extensions ends the search rather than the program.
  Extend(base, top);
  EXPECT_EQ("", Prj::Env::Unit_Body_File_Name("outside", top, true, false));
}

TEST_F(PrjEnvLookup, UnitBodyPathNameStartsAtTheProjectsFirstBody) {
  int32_t p = Add_Project("p");
  int32_t q = Add_Project("q");
  Add_Unit("x", Source("x.ads", q, "/q/x.ads"), Source("x.adb", q, "/q/x.adb"));
  Add_Unit("b", Source("b.ads", p, "/p/b.ads"), Source("b.adb", p, "/p/b.adb"));
  Add_Unit("c", Source("c.ads", q, "/q/c.ads"), Source("c.adb", q, "/q/c.adb"));
  struct Case {
    std::string_view name, expected;
  };
  // Unit x comes before b, the first unit whose body is p's, so x is never compared. For b only
  // the body is compared. For c, whose body is q's, the spec c.ads equals c plus the spec suffix.
  constexpr Case Cases[] = {
      {"b", "/p/b.adb"},      // P's body, by the body suffix
      {"b.adb", "/p/b.adb"},  // P's body, by file name
      {"b.ads", ""},          // a unit spec file whose body is P's is not looked at
      {"c", "/q/c.ads"},      // another project's unit spec file, by Spec_Suffix
      {"x.ads", ""},          // before P's first body
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Prj::Env::Unit_Body_Path_Name(c.name, p));
  }
  int32_t none = Add_Project("none");
  // none has no bodies, so the scan starts past the last unit.
  EXPECT_EQ("", Prj::Env::Unit_Body_Path_Name("b", none));
}

TEST_F(PrjEnvLookup, ProjectOfSourceGivesTheUltimateExtendingProject) {
  int32_t p = Add_Project("p");
  int32_t q = Add_Project("q");
  int32_t r = Add_Project("r");
  int32_t s = Add_Project("s");
  // With no units the search finds nothing and gives 0.
  EXPECT_EQ(0, Prj::Env::Project_Of_Source("pkg", p));
  // r extends q and s extends r, so anything found in q reports s. p is not extended, so it
  // reports itself.
  Extend(r, q);
  Extend(s, r);
  Add_Unit("pkg", Source("pkg.ads", p), Source("pkg.adb", q));
  Add_Unit("lone", Source("lone.ads", p), Source("", 0));
  EXPECT_EQ(s, Prj::Env::Project_Of_Source("pkg", p));
  EXPECT_EQ(s, Prj::Env::Project_Of_Source("pkg.adb", p));
  EXPECT_EQ(p, Prj::Env::Project_Of_Source("pkg.ads", p));
  EXPECT_EQ(p, Prj::Env::Project_Of_Source("lone", p));
  EXPECT_EQ(0, Prj::Env::Project_Of_Source("nothing", p));
  // A later unit without a project ends the search with 0.
  Add_Unit("pkg", Source("", 0), Source("pkg.adb", 0));
  EXPECT_EQ(0, Prj::Env::Project_Of_Source("pkg", p));
}

TEST_F(PrjEnvLookup, ReferenceOfMatchesFileOrPathNames) {
  int32_t p = Add_Project("p");
  int32_t q = Add_Project("q");
  // q extends p, so p's sources report q.
  Extend(q, p);
  int32_t u = Add_Unit("u", Source("u.ads", p, "/src/u.ads"), Source("u.adb", p, "/src/u.adb"));
  Prj::Com::Units[u].Part(Unit_Part::SPECIFICATION).Reported_Path_Name = Name("spec path");
  Prj::Com::Units[u].Part(Unit_Part::BODY_PART).Reported_Path_Name = Name("body path");

  // Matched by path name. The result carries Reported_Path_Name, not the path that was searched.
  Prj::Env::Source_Reference spec = Prj::Env::Reference_Of("/src/u.ads");
  EXPECT_EQ(q, spec.Project);
  EXPECT_EQ(Name("spec path"), spec.Path_Name);
  EXPECT_EQ(Name("body path"), Prj::Env::Reference_Of("u.adb").Path_Name);
  Prj::Env::Source_Reference none = Prj::Env::Reference_Of("v.adb");
  EXPECT_EQ(0, none.Project);
  EXPECT_EQ(Namet::Null_Name, none.Path_Name);

  // Traced as soon as tracing is on at all.
  Prj::Com::Trace_Setting = Prj::Trace_Level::MEDIUM;
  EXPECT_EQ(
      "Getting Reference_Of (\"u.adb\") ... Done: Body.\n"
      "Getting Reference_Of (\"v\") ... Cannot be found.\n",
      Console_Output_Of([] {
        Prj::Env::Reference_Of("u.adb");
        Prj::Env::Reference_Of("v");
      }));
}

TEST_F(PrjEnvLookup, UnitBodyFileNameTracesOnlyAtHighLevel) {
  int32_t p = Add_Project("p");
  Add_Unit("a", Source("a.ads", p), Source("a.adb", p));
  auto lookup = [p] { Prj::Env::Unit_Body_File_Name("a.ads", p, false, false); };
  // MEDIUM prints nothing here, because these traces need HIGH.
  Prj::Com::Trace_Setting = Prj::Trace_Level::MEDIUM;
  EXPECT_EQ("", Console_Output_Of(lookup));
  Prj::Com::Trace_Setting = Prj::Trace_Level::HIGH;
  // The body is compared before the spec, and each suffix is appended to the whole given name.
  EXPECT_EQ(
      "Looking for file name of \"a.ads\"\n"
      "   Extended Spec Name = \"a.ads.ads\"\n"
      "   Extended Body Name = \"a.ads.adb\"\n"
      "   Comparing with \"a.adb\"\n"
      "   not good\n"
      "   Comparing with \"a.ads\"\n"
      "   OK\n",
      Console_Output_Of(lookup));
}

TEST_F(PrjEnvLookup, UltimateExtendingProjectFollowsTheChainAndStopsOnACircle) {
  int32_t a = Add_Project("a");
  int32_t b = Add_Project("b");
  int32_t c = Add_Project("c");
  Extend(b, a);
  Extend(c, b);
  // b extends a and c extends b, so c ends the chain both from a and from c itself.
  EXPECT_EQ(c, Prj::Env::Ultimate_Extending_Project(a));
  EXPECT_EQ(c, Prj::Env::Ultimate_Extending_Project(c));
  // With c now extended by a, the chain is a circle, and the step bound ends the loop.
  Prj::Projects[c].Extending_Project = a;
  Prj::Env::Ultimate_Extending_Project(a);  // returns
}

TEST_F(PrjEnvLookup, ListSourcesPrintsEveryUnit) {
  int32_t p = Add_Project("p");
  // pkg's body has project 0, so it prints No project. p's path name is the one the test support
  // gives it.
  Add_Unit("pkg", Source("pkg.ads", p), Source("pkg.adb", 0));
  Add_Unit("main", Source("", 0), Source("main.adb", p));
  EXPECT_EQ(
      "List of Sources:\n"
      "   pkg\n"
      "   Project: p.vdx\n"
      "      spec: pkg.ads\n"
      "   No project\n"
      "      body: pkg.adb\n"
      "   main\n"
      "   Project: p.vdx\n"
      "      body: main.adb\n"
      "end of List of Sources.\n",
      Console_Output_Of(Prj::Env::List_Sources));
}

}  // namespace
