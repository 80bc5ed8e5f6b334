/*
 * Tests the unit table and its index by unit name. They check a fresh entry and the empty tables
 * after start-up, and set, replace, remove and iteration of the index on two names forced into one
 * bucket. They also check that Buffer_Hash agrees with Name_Hash, and which tables
 * Clear_Project_Data empties. Each test starts from Start_Up_And_Initialize, which leaves two
 * entries in Array_Elements that the last test expects to survive.
 */
#include <set>
#include <utility>

#include "prj_env_test_support.h"
#include "stringt.h"

namespace {

using Prj::Com::Unit_Part;
using Prj_Env_Test::Name;

class PrjComUnits : public testing::Test {
 protected:
  void SetUp() override { Project_Test_Support::Start_Up_And_Initialize(); }
};

TEST_F(PrjComUnits, FreshEntryAndEmptyTablesAfterStartUp) {
  Prj::Com::Unit_Entry entry = Prj::Com::Init_Unit_Entry();
  EXPECT_EQ(Namet::Null_Name, entry.Unit_Name);
  for (Unit_Part part : {Unit_Part::SPECIFICATION, Unit_Part::BODY_PART}) {
    const Prj::Com::Unit_Source& source = entry.Part(part);
    EXPECT_EQ(Namet::Null_Name, source.File_Name);
    EXPECT_EQ(Namet::Null_Name, source.Second_File_Name);
    EXPECT_EQ(Namet::Null_Name, source.Path_Name);
    EXPECT_EQ(Namet::Null_Name, source.Reported_Path_Name);
    EXPECT_EQ(0, source.Project);
    EXPECT_FALSE(source.Needs_Pragma);
  }
  EXPECT_TRUE(Prj::Com::Units.Is_Empty());
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get(Name("main")));
  // With an empty index, Get_First returns the end mark, Unit 0.
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get_First().Unit);
  EXPECT_EQ("SPECIFICATION", Prj::Com::Image(Unit_Part::SPECIFICATION));
  EXPECT_EQ("BODY_PART", Prj::Com::Image(Unit_Part::BODY_PART));
}

// Two distinct names that fall into the same bucket.
std::pair<Namet::Name_Ref, Namet::Name_Ref> Colliding_Names() {
  Namet::Name_Ref first = Name("unit_0");
  for (int i = 1;; i++) {
    Namet::Name_Ref other = Name("unit_" + std::to_string(i));
    if (Prj::Com::Name_Hash(other) == Prj::Com::Name_Hash(first)) return {first, other};
  }
}

TEST_F(PrjComUnits, IndexSetsReplacesAndRemovesWithinOneBucket) {
  auto [a, b] = Colliding_Names();
  Namet::Name_Ref c = Name("elsewhere");
  Prj::Com::Unit_Index::Set(a, 1);
  // New keys go to the front of a bucket, so b now comes before a. This makes a the second node,
  // which the later Remove relies on.
  Prj::Com::Unit_Index::Set(b, 2);
  Prj::Com::Unit_Index::Set(c, 3);
  Prj::Com::Unit_Index::Set(a, 4);  // replaces, adds no node
  EXPECT_EQ(4, Prj::Com::Unit_Index::Get(a));
  EXPECT_EQ(2, Prj::Com::Unit_Index::Get(b));

  Prj::Com::Unit_Index::Remove(a);  // the second node of its chain
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get(a));
  EXPECT_EQ(2, Prj::Com::Unit_Index::Get(b));
  Prj::Com::Unit_Index::Remove(a);  // absent: nothing happens
  EXPECT_EQ(3, Prj::Com::Unit_Index::Get(c));

  // Iteration goes by bucket number, not by insertion order, so the elements are compared as a
  // set.
  std::set<std::pair<Namet::Name_Ref, int32_t>> seen;
  int count = 0;
  for (auto e = Prj::Com::Unit_Index::Get_First(); e.Unit != 0;
       e = Prj::Com::Unit_Index::Get_Next()) {
    seen.insert({e.Key, e.Unit});
    count++;
  }
  EXPECT_EQ(2, count);
  EXPECT_EQ((std::set<std::pair<Namet::Name_Ref, int32_t>>{{b, 2}, {c, 3}}), seen);

  Prj::Com::Unit_Index::Reset();
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get(b));
  // After Reset, Get_First and Get_Next both return the end mark.
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get_First().Unit);
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get_Next().Unit);
}

TEST_F(PrjComUnits, BufferHashEqualsNameHashOfTheSameText) {
  // Covers the empty text and bytes above 127; both hashes read bytes as unsigned char, so their
  // results must match.
  for (std::string_view text :
       {"", "a", "Main_Unit", "caf\xe9", "\xff\x80 long text with spaces"}) {
    SCOPED_TRACE(text);
    Stringt::Begin_String();
    Stringt::Add_Text(text);
    Stringt::String_Ref s = Stringt::Finish_String();
    Namet::Name_Ref n = Name(text);
    EXPECT_EQ(Prj::Com::Name_Hash(n), Prj::Com::Buffer_Hash(s));
  }
}

TEST_F(PrjComUnits, ClearProjectDataKeepsOnlyTheArrayElements) {
  Prj_Env_Test::Add_Project("p");
  Prj_Env_Test::Dir_List({"src"});
  Prj_Env_Test::Import(1, 1);
  Prj::Variable_Elements.Add_Item({});
  Prj::Arrays.Add_Item({});
  Prj::Packages.Add_Item({});
  Prj_Env_Test::Add_Unit("u", {}, {});
  Prj::Com::Unit_Index::Set(Name("u"), 1);

  // Every table filled above must come back empty, along with the index entry for 'u'.
  Prj::Clear_Project_Data();
  EXPECT_TRUE(Prj::Projects.Is_Empty());
  EXPECT_TRUE(Prj::Project_Lists.Is_Empty());
  EXPECT_TRUE(Prj::Packages.Is_Empty());
  EXPECT_TRUE(Prj::Arrays.Is_Empty());
  EXPECT_TRUE(Prj::Variable_Elements.Is_Empty());
  EXPECT_TRUE(Prj::String_Elements.Is_Empty());
  EXPECT_TRUE(Prj::Com::Units.Is_Empty());
  EXPECT_EQ(0, Prj::Com::Unit_Index::Get(Name("u")));
  EXPECT_EQ(2, Prj::Array_Elements.Last());  // the standard suffixes stay
}

}  // namespace
