// The line every stop for exhausted memory writes first, once in a run.
#include "memory_exhausted.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common_test_support.h"
#include "console.h"
#include "table.h"
#include "types.h"

namespace {

// Each line the console hands over, after the descriptor it was meant for.
std::vector<std::string>& Lines_With_Streams() {
  static std::vector<std::string> lines;
  return lines;
}

void Keep_Line_With_Stream(std::string_view line) {
  Lines_With_Streams().push_back(std::to_string(Console::Output_Descriptor()) + " " + std::string(line));
}

class MemoryExhaustedTest : public testing::Test {
 protected:
  void SetUp() override {
    Common_Test::Start_Up_Common();
    Lines_With_Streams().clear();
    Console::Install_Line_Hook(Keep_Line_With_Stream);
  }
  void TearDown() override {
    Console::Remove_Line_Hook();
    Console::Use_Output_Stream();
  }
};

std::string Unrecoverable_Message_Of(void (*raise)()) {
  try {
    raise();
  } catch (const Types::Unrecoverable_Error& e) {
    return e.Message;
  }
  return "no error";
}

// A table asked for more slots than it can count, as in the table's tests.
void Exhaust_A_Table() {
  Table<int32_t> table{"Name_Entries", "namet:410", 300000002, 6000, 100};
  table.Reset();
  try {
    table.Set_Top(INT32_MAX);
  } catch (...) {
    table.Discard();
    throw;
  }
}

// The raiser writes the line; the catches that report the error ask for it
// again, as does a second stop while the first is reported, and get nothing.
TEST_F(MemoryExhaustedTest, LineIsWrittenOnceInARunOnStandardError) {
  EXPECT_EQ("sinput:149", Unrecoverable_Message_Of([] { Memory_Exhausted::Raise("sinput:149"); }));
  Memory_Exhausted::Report();
  EXPECT_EQ("table:204 instantiated at namet:410", Unrecoverable_Message_Of(Exhaust_A_Table));
  Memory_Exhausted::Report();
  EXPECT_EQ(std::vector<std::string>{"2 available memory exhausted\n"}, Lines_With_Streams());
  EXPECT_EQ(1, Console::Output_Descriptor()) << "output goes back to standard output";
}

// The program's start-ups begin a fresh run, in which the line is written
// again.
TEST_F(MemoryExhaustedTest, ReportAfterTheStartUpsWritesTheLineAgain) {
  Memory_Exhausted::Report();
  Common_Test::Start_Up_Common();
  Console::Install_Line_Hook(Keep_Line_With_Stream);
  Memory_Exhausted::Report();
  EXPECT_EQ(std::vector<std::string>(2, "2 available memory exhausted\n"), Lines_With_Streams());
}

}  // namespace
