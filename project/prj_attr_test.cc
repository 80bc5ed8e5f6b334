// Tests of the attribute catalogue: its shape after loading and the checks
// that guard the catalogue text.
#include "prj_attr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namet.h"
#include "project_test_support.h"
#include "types.h"

namespace Prj::Attr {
namespace {

// Every test starts from freshly started project units and the built-in catalogue. A test that
// loads its own text therefore replaces the catalogue only for itself.
class PrjAttr : public testing::Test {
 protected:
  void SetUp() override {
    Project_Test_Support::Start_Up_Project_Units();
    Load_Catalogue();
  }
};

// The names of a chain, in order.
std::vector<std::string> Chain_From(int32_t start) {
  // Follows Next_Attribute until it reaches 0; a start of 0 gives an empty list.
  std::vector<std::string> names;
  for (int32_t a = start; a != 0; a = Attributes[a].Next_Attribute) {
    names.push_back(Namet::Text_Of(Attributes[a].Attribute_Name));
  }
  return names;
}

// Linear scan by lower-case text. It returns 0 when no package matches, as the misspelled
// 'namming' shows.
int32_t Package_Named(std::string_view name) {
  for (int32_t p = 1; p <= Package_Count(); p++) {
    if (Namet::Text_Of(Packages[p].Package_Name) == name) return p;
  }
  return 0;
}

// The 21 project-level attributes plus every package chain must total all 68 entries. This shows
// that each attribute sits in exactly one chain.
TEST_F(PrjAttr, CatalogueHoldsTwelvePackagesAndSixtyEightAttributes) {
  EXPECT_EQ(12, Package_Count());
  EXPECT_EQ(68, Attributes.Last());
  std::vector<std::string> project_level = Chain_From(1);
  EXPECT_EQ(21u, project_level.size());
  EXPECT_EQ("object_dir", project_level.front());
  EXPECT_EQ("main_language", project_level.back());

  const char* order[] = {"naming",    "compiler",        "builder", "kevals",
                         "binder",    "linker",          "cross_reference",
                         "finder",    "pretty_printer",  "kevastub",
                         "eliminate", "ide"};
  // Packages must appear in the order of their 'P' entries in the text.
  for (int32_t p = 1; p <= 12; p++) {
    EXPECT_EQ(order[p - 1], Namet::Text_Of(Packages[p].Package_Name));
  }
  size_t total = project_level.size();
  for (int32_t p = 1; p <= 12; p++) total += Chain_From(Packages[p].Attribute_Chain_Start).size();
  EXPECT_EQ(68u, total);
}

TEST_F(PrjAttr, EntriesCarryTheirKindsInTextOrder) {
  using enum Attribute_Array_Kind;
  struct Case {
    int32_t index;
    std::string_view name;
    Prj::Value_Kind value_kind;
    Attribute_Array_Kind array_kind;
  };
  // Indexes count attribute entries only. Naming's first attribute follows the 21 project-level
  // ones, so it is 22. Index 43 is kevals' 'switches', whose 'LV' gives SINGLE, while the 'Lb' of
  // other packages gives the case-insensitive kind.
  const Case cases[] = {
      {1, "object_dir", Prj::Value_Kind::SINGLE, SINGLE},
      {3, "source_dirs", Prj::Value_Kind::LIST, SINGLE},
      {22, "specification_suffix", Prj::Value_Kind::SINGLE, CASE_INSENSITIVE_ASSOCIATIVE_ARRAY},
      {30, "spec", Prj::Value_Kind::SINGLE, ASSOCIATIVE_ARRAY},
      {33, "specification_exceptions", Prj::Value_Kind::LIST, CASE_INSENSITIVE_ASSOCIATIVE_ARRAY},
      {36, "switches", Prj::Value_Kind::LIST, CASE_INSENSITIVE_ASSOCIATIVE_ARRAY},
      {40, "executable", Prj::Value_Kind::SINGLE, ASSOCIATIVE_ARRAY},
      {43, "switches", Prj::Value_Kind::LIST, SINGLE},  // kevals
      {63, "compiler_command", Prj::Value_Kind::SINGLE, CASE_INSENSITIVE_ASSOCIATIVE_ARRAY},
      {68, "vcs_log_check", Prj::Value_Kind::SINGLE, SINGLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Attribute_Entry& entry = Attributes[c.index];
    EXPECT_EQ(c.name, Namet::Text_Of(entry.Attribute_Name));
    EXPECT_EQ(c.value_kind, entry.Value_Kind);
    EXPECT_EQ(c.array_kind, entry.Array_Kind);
  }
}

TEST_F(PrjAttr, PackageChainsStartWhereTheirAttributesBegin) {
  // 22 is 21 project-level attributes plus one. Naming's 13 entries then fill indexes 22 to 34.
  EXPECT_EQ(22, Packages[Package_Named("naming")].Attribute_Chain_Start);
  EXPECT_EQ(13u, Chain_From(22).size());
  EXPECT_EQ(std::vector<std::string>{"switches"},
            Chain_From(Packages[Package_Named("kevals")].Attribute_Chain_Start));
  EXPECT_EQ((std::vector<std::string>{"default_switches", "switches", "linker_options"}),
            Chain_From(Packages[Package_Named("linker")].Attribute_Chain_Start));
  EXPECT_EQ(10u, Chain_From(Packages[Package_Named("ide")].Attribute_Chain_Start).size());
  EXPECT_EQ(0, Package_Named("namming"));
}

// In the duplicate cases the name is printed as written ('Naming', 'Main'), although the
// comparison is done in lower case. The unknown-letter cases print nothing.
TEST_F(PrjAttr, FaultsInTheCatalogueTextRaiseTheirInternalErrors) {
  struct Case {
    std::string_view text;
    std::string_view error;
    std::string_view console;
  };
  const Case cases[] = {
      {"Pnaming#SVcasing#PNaming##", "prj-attr:222",
       "Duplicate package name \"Naming\" in Prj.Attr body.\n"},
      {"SVmain#LVother#SVMain##", "prj-attr:299",
       "Duplicate attribute name \"Main\" in Prj.Attr body.\n"},
      {"XVmain##", "prj-attr:241", ""},
      {"SXmain##", "prj-attr:267", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // Output is captured because Duplicate prints before it raises.
    testing::internal::CaptureStdout();
    try {
      // Keeps the message of the raised error; error stays empty if nothing is raised.
      Load_Catalogue_From(c.text);
    } catch (const Types::Internal_Error& e) {
      error = e.Message;
    }
    EXPECT_EQ(c.console, testing::internal::GetCapturedStdout());
    EXPECT_EQ(c.error, error);
  }
}

// Package 'empty' keeps chain start 0. Index 2 may be 'switches' like index 1 because it lies in
// another chain. Index 1's Next stays 0 because a package began a new chain.
TEST_F(PrjAttr, AnAttributeMayRepeatAcrossChainsButAPackageMayBeEmpty) {
  Load_Catalogue_From("SVswitches#Pempty#Pone#LVswitches##");
  EXPECT_EQ(2, Package_Count());
  EXPECT_EQ(0, Packages[1].Attribute_Chain_Start);
  EXPECT_EQ(2, Packages[2].Attribute_Chain_Start);
  EXPECT_EQ(0, Attributes[1].Next_Attribute);
}

}  // namespace
}  // namespace Prj::Attr
