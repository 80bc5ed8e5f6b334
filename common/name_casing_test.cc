// Name casing: classification and re-casing of the work buffer.
#include "name_casing.h"

#include <gtest/gtest.h>

#include <string>

#include "common_test_support.h"
#include "namet.h"

namespace {

using Name_Casing::Casing_Kind;

// Runs Common_Test::Set_Up_Names before every test, since the re-casing cases below work through
// the shared Namet work buffer.
class NameCasingTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Set_Up_Names(); }
};

TEST_F(NameCasingTest, ClassifyReadsTheCaseOfEachWord) {
  struct Case {
    const char* text;
    Casing_Kind kind;
  };
  // The empty text counts as all lower case. A single capital, "A_B", and texts whose words
  // disagree in case ("AbC", "aBC", "Abc_def") are UNKNOWN. Words joined by "_" or "." that each
  // start with one capital are MIXED_CASE.
  const Case cases[] = {
      {"abc", Casing_Kind::ALL_LOWER_CASE},  {"ABC", Casing_Kind::ALL_UPPER_CASE},
      {"Abc_Def", Casing_Kind::MIXED_CASE},  {"A_B", Casing_Kind::UNKNOWN},
      {"AbC", Casing_Kind::UNKNOWN},         {"", Casing_Kind::ALL_LOWER_CASE},
      {"abc_def", Casing_Kind::ALL_LOWER_CASE}, {"Prj.Tree", Casing_Kind::MIXED_CASE},
      {"aBC", Casing_Kind::UNKNOWN},         {"X", Casing_Kind::UNKNOWN},
      {"ABC_DEF", Casing_Kind::ALL_UPPER_CASE}, {"Abc_def", Casing_Kind::UNKNOWN},
  };
  for (const Case& c : cases) {
    // Many cases share one EXPECT_EQ, so the trace names the text that failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.kind, Name_Casing::Classify(c.text));
  }
}

TEST_F(NameCasingTest, ApplyRecasesTheBuffer) {
  struct Case {
    Casing_Kind casing, default_casing;
    const char* before;
    const char* after;
  };
  // With casing UNKNOWN the default_casing decides, and a default of UNKNOWN leaves the text as it
  // was. Letters inside ["..."] are re-cased too, as "zz" to "ZZ" shows.
  const Case cases[] = {
      {Casing_Kind::MIXED_CASE, Casing_Kind::MIXED_CASE, "PROJECT_FILE", "Project_File"},
      {Casing_Kind::MIXED_CASE, Casing_Kind::MIXED_CASE, "source_dirs", "Source_Dirs"},
      {Casing_Kind::ALL_LOWER_CASE, Casing_Kind::MIXED_CASE, "Naming", "naming"},
      {Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE, "exec_dir", "EXEC_DIR"},
      {Casing_Kind::UNKNOWN, Casing_Kind::ALL_LOWER_CASE, "MixedUP", "mixedup"},
      {Casing_Kind::UNKNOWN, Casing_Kind::UNKNOWN, "MixedUP", "MixedUP"},
      {Casing_Kind::MIXED_CASE, Casing_Kind::MIXED_CASE, "a.b-c d", "A.B-C D"},
      {Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE, "a[\"0101\"]b", "A[\"0101\"]B"},
      {Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE, "ab[", "AB["},
      {Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE, "a[\"zz\"]b", "A[\"ZZ\"]B"},
      {Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE, "\x81x", "\x9aX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Append_Text adds after the current Work_Length, so the buffer is emptied first or the
    // previous case's text would remain.
    Namet::Work_Length = 0;
    Namet::Append_Text(c.before);
    Name_Casing::Apply_To_Buffer(c.casing, c.default_casing);
    // The buffer is 1-based, so the text starts at Work_Buffer + 1.
    EXPECT_EQ(c.after, std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)));
  }
  Namet::Work_Length = 0;
  Namet::Append_Text("all_upper");
  // Set_All_Upper takes no casing and works on the same buffer as Apply_To_Buffer.
  Name_Casing::Set_All_Upper();
  EXPECT_EQ("ALL_UPPER", std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)));
}

}  // namespace
