#include "common_test_support.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The failures In_Child reports in this process while body runs in the
// child, kept instead of failing this test.
template <typename Body>
std::vector<testing::TestPartResult> Failures_Of(Body body) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    Common_Test::In_Child(body);
  }
  std::vector<testing::TestPartResult> failures;
  for (int i = 0; i < results.size(); ++i) failures.push_back(results.GetTestPartResult(i));
  return failures;
}

TEST(InChild, EachFailureComesBackAtItsFileAndLineWithItsValues) {
  const int expected_line = __LINE__ + 2;
  const auto failures = Failures_Of([] {
    EXPECT_EQ(1, 2) << "first";
    EXPECT_EQ(std::string("a"), "b") << "second";
    ADD_FAILURE() << "third";
  });
  ASSERT_EQ(3u, failures.size());
  EXPECT_EQ(std::string(__FILE__), failures[0].file_name());
  EXPECT_EQ(expected_line, failures[0].line_number());
  EXPECT_NE(std::string::npos, std::string(failures[0].message()).find("first"));
  EXPECT_EQ(expected_line + 1, failures[1].line_number());
  EXPECT_NE(std::string::npos, std::string(failures[1].message()).find("\"b\""));
  EXPECT_EQ(std::string("Failed\nthird"), failures[2].message());
}

TEST(InChild, AChildThatDoesNotComeBackSaysHowItEnded) {
  struct Case {
    void (*body)();
    const char* said;
  };
  const Case cases[] = {
      {[] { std::exit(4); }, "exited with status 4"},
      {[] { std::abort(); }, "was ended by signal"},
      {[] { throw std::runtime_error("thrown text"); }, "threw an exception: thrown text"},
      {[] { Types::Raise_Internal_Error("table:1"); }, "raised PROGRAM_ERROR: table:1"},
      {[] { Types::Raise_Unrecoverable_Error("no room"); }, "raised TYPES.UNRECOVERABLE_ERROR: no room"},
  };
  for (const Case& c : cases) {
    // Traced only once the failures are in: a trace active while they are
    // reported would add its text to their messages.
    const auto failures = Failures_Of(c.body);
    SCOPED_TRACE(c.said);
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, std::string(failures[0].message()).find(c.said)) << failures[0].message();
  }
}

TEST(InChild, ABodyThatPassesReportsNothing) {
  EXPECT_TRUE(Failures_Of([] { EXPECT_EQ(1, 1); }).empty());
}

}  // namespace
