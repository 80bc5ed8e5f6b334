// Growable table: growth arithmetic, resets, snapshots and the two errors.
#include "table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_test_support.h"
#include "console.h"
#include "debug_flags.h"

namespace {

using Common_Test::Captured_Lines;

// Captures console lines for the length of a test.
class TableTest : public testing::Test {
 protected:
  // Routes console lines into a capture, so each test can compare its trace and error lines
  // through Captured_Lines.
  void SetUp() override {
    Common_Test::Start_Up_Common();
    Common_Test::Capture_Console();
  }
  // Undoes the capture and clears flag 'd', which the Set_Top test turns on, so neither
  // redirection nor tracing carries over to the next test.
  void TearDown() override {
    Console::Remove_Line_Hook();
    Console::Use_Output_Stream();
    Debug_Flags::Set_Flag('d', false);
  }
};

// The capacities a table passes through while items are added one by one.
std::vector<int32_t> Capacities_While_Adding(Table<int32_t>& table, int32_t items) {
  // Starts with the capacity before the first add and records only changes, so each growth step
  // shows once.
  std::vector<int32_t> seen{table.Capacity()};
  for (int32_t i = 0; i < items; i++) {
    table.Add_Item(i);
    if (table.Capacity() != seen.back()) seen.push_back(table.Capacity());
  }
  return seen;
}

TEST_F(TableTest, GrowthFollowsTheFactorWithTruncatingDivision) {
  struct Case {
    int32_t initial, percent, items;
    std::vector<int32_t> capacities;
  };
  // The expected capacities grow by capacity * percent / 100, truncated. At 10 percent, 19 grows
  // by 1 to 20 and 20 by 2 to 22. At 50 percent, 7 grows by 3 (3.5 cut) to 10. At 150 percent, 25
  // grows by 37 to 62.
  const Case cases[] = {
      {10, 10, 24, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24}},
      {7, 50, 8, {7, 10}},
      {10, 150, 26, {10, 25, 62}},
      {10, 1000, 11, {10, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    Table<int32_t> table{"T", "test:1", 1, c.initial, c.percent};
    table.Reset();
    EXPECT_EQ(c.capacities, Capacities_While_Adding(table, c.items));
    // The first index is 1, so the item i-1 sits at index i.
    for (int32_t i = 1; i <= c.items; i++) ASSERT_EQ(i - 1, table[i]);
    table.Discard();
  }
}

TEST_F(TableTest, NameEntriesDoubleOnThe6001stItem) {
  Table<int32_t> table{"Name_Entries", "namet:410", 300000002, 6000, 100};
  table.Reset();
  for (int32_t i = 0; i < 6000; i++) table.Add_Item(i);
  EXPECT_EQ(6000, table.Capacity());
  // Capacity_Top is the last index the storage holds: the first index 300000002, plus 6000 slots,
  // less one.
  EXPECT_EQ(300000002 + 5999, table.Capacity_Top());
  table.Add_Item(6000);
  EXPECT_EQ(12000, table.Capacity());
  EXPECT_EQ(300000002 + 6000, table.Top());
  EXPECT_EQ(6000, table[300000002 + 6000]);
  table.Discard();
}

TEST_F(TableTest, SetTopGrowsInOneStepUntilTheTopFits) {
  Debug_Flags::Set_Flag('d', true);
  Table<int32_t> table{"Bld.Switches", "bld:176", 1, 10, 10};
  table.Reset();
  // Growing by 10 percent from 10 would take many steps to reach 30. The single expected trace
  // line shows the storage going straight to 30.
  table.Set_Top(30);
  EXPECT_EQ(30, table.Capacity());
  EXPECT_EQ(30, table.Top());
  // One trace line per growth, giving the slot count.
  EXPECT_EQ(std::vector<std::string>{"--> Allocating new Bld.Switches table, size = 30\n"},
            Captured_Lines());
  table.Set_Top(5);
  EXPECT_EQ(5, table.Top());
  EXPECT_EQ(30, table.Capacity());
  // Trimming cuts the capacity to the slots up to Top, here indexes 1 to 5.
  table.Trim_Storage();
  EXPECT_EQ(5, table.Capacity());
  table.Reset();
  EXPECT_EQ(10, table.Capacity());
  EXPECT_EQ(1u, Captured_Lines().size()) << "Reset and Trim_Storage print no trace";
  table.Discard();
}

TEST_F(TableTest, ResetKeepsUnchangedStorageAndShrinksGrownStorage) {
  Table<int32_t> table{"T", "test:1", 0, 4, 100};
  table.Reset();
  for (int32_t i = 0; i < 3; i++) table.Add_Item(i + 100);
  int32_t* storage = table.Storage_Address();
  // The capacity is still its initial 4, so Reset keeps the same storage and leaves the old slots
  // as they were.
  table.Reset();
  EXPECT_EQ(-1, table.Top());
  EXPECT_EQ(storage, table.Storage_Address());
  EXPECT_EQ(102, table[2]) << "slots are neither cleared nor moved";
  for (int32_t i = 0; i < 9; i++) table.Add_Item(i);
  // With 100 percent growth, nine items double 4 to 8 and then 8 to 16.
  EXPECT_EQ(16, table.Capacity());
  table.Reset();
  // With first index 0, four slots end at index 3. The shrunk storage still holds the 0 that was
  // added first after the earlier Reset.
  EXPECT_EQ(4, table.Capacity());
  EXPECT_EQ(3, table.Capacity_Top());
  EXPECT_EQ(0, table[0]) << "a smaller storage keeps the first slots";
  table.Discard();
}

TEST_F(TableTest, PutItemAboveTopInsideStorageKeepsTheTop) {
  Table<int32_t> table{"T", "test:1", 1, 10, 100};
  table.Reset();
  table.Add_Item(7);
  // Index 8 lies within capacity 10, so the item is stored without moving Top. Index 15 lies past
  // it, so the storage doubles to 20 and Top follows.
  table.Put_Item(8, 42);
  EXPECT_EQ(1, table.Top());
  EXPECT_EQ(42, table[8]);
  table.Put_Item(15, 43);
  EXPECT_EQ(15, table.Top());
  EXPECT_EQ(20, table.Capacity());
  EXPECT_EQ(43, table[15]);
  EXPECT_EQ(42, table[8]);
  table.Discard();
}

TEST_F(TableTest, AddingACopyOfOwnSlotSurvivesTheMove) {
  Table<int32_t> table{"T", "test:1", 1, 1, 100};
  table.Reset();
  table.Add_Item(41);
  // Each argument is read from the table's own slot, while the add may grow the storage through 1,
  // 2, 4, 8, 16 and 32 slots.
  for (int32_t i = 0; i < 20; i++) table.Add_Item(table[table.Top()]);
  EXPECT_EQ(41, table[21]);
  table.Put_Item(40, table[1]);
  EXPECT_EQ(41, table[40]);
  table.Discard();
}

TEST_F(TableTest, SnapshotHandsOutTheStorageAndReinstateTakesItBack) {
  Table<int32_t> table{"T", "test:1", 1, 2, 100};
  table.Reset();
  for (int32_t i = 1; i <= 5; i++) table.Add_Item(i * 10);
  // Five items took the capacity from 2 to 4 to 8. Snapshot hands over that storage and leaves the
  // table empty at its initial 2. Storage counts from zero, so Storage[4] is index 5.
  Table<int32_t>::Saved_State saved = table.Snapshot();
  EXPECT_EQ(5, saved.Top_Index);
  EXPECT_EQ(50, saved.Storage[4]);
  EXPECT_TRUE(table.Is_Empty());
  EXPECT_EQ(2, table.Capacity());
  table.Add_Item(99);
  // Reinstate brings back the saved Top and the saved storage's capacity of 8.
  table.Reinstate(saved);
  EXPECT_EQ(5, table.Top());
  EXPECT_EQ(8, table.Capacity());
  EXPECT_EQ(30, table[3]);
  table.Discard();
  EXPECT_EQ(nullptr, table.Storage_Address());
  EXPECT_EQ(5, table.Top()) << "discard keeps the indexes";
  table.Reset();
  EXPECT_NE(nullptr, table.Storage_Address());
  table.Discard();
}

// A table that grows past the size that gets a mapping of its own, then is
// trimmed, snapshot, reinstated and discarded, keeps its slots throughout.
TEST_F(TableTest, LargeStorageKeepsItsSlotsThroughGrowthAndHandOver) {
  Table<int32_t> table{"T", "test:1", 1, 10, 100};
  table.Reset();
  // 3 * 262144 / 4 = 196608 slots, which is three times Large_Block in bytes.
  const int32_t items = int32_t(3 * Table_Storage::Large_Block / sizeof(int32_t));
  for (int32_t i = 1; i <= items; i++) table.Add_Item(i);
  table.Set_Top(items / 2);
  // 98304 slots are 393216 bytes, still at least Large_Block (262144).
  table.Trim_Storage();
  EXPECT_EQ(items / 2, table.Capacity());
  Table<int32_t>::Saved_State saved = table.Snapshot();
  for (int32_t i = 1; i <= items; i++) table.Add_Item(-i);
  table.Reinstate(saved);
  for (int32_t i = 1; i <= table.Top(); i++) ASSERT_EQ(i, table[i]);
  table.Set_Top(3);
  // Three slots are 12 bytes, far under Large_Block.
  table.Trim_Storage();
  EXPECT_EQ(2, table[2]);
  table.Discard();
}

TEST_F(TableTest, FrozenTableRefusesToGrowAndStaysUnchanged) {
  Table<int32_t> table{"T", "namet:379", 0, 2, 100};
  table.Reset();
  table.Add_Item(1);
  table.Add_Item(2);
  table.Set_Frozen(true);
  try {
    // Capacity 2 is full at Top 1, so this add needs growth, and a frozen table refuses it.
    table.Add_Item(3);
    FAIL() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("table:163 instantiated at namet:379", e.Message);
  }
  EXPECT_EQ(1, table.Top());
  EXPECT_EQ(2, table.Capacity());
  table.Set_Top(0);  // shrinking needs no storage
  // Index 1 lies within capacity 2, so no growth is needed, and Top stays 0.
  table.Put_Item(1, 5);
  EXPECT_EQ(0, table.Top());
  table.Reset();
  EXPECT_FALSE(table.Frozen());
  table.Discard();
}

TEST_F(TableTest, UnrepresentableCapacityIsExhaustedMemory) {
  Table<int32_t> table{"Name_Entries", "namet:410", 300000002, 6000, 100};
  table.Reset();
  try {
    // From first index 300000002, a top of INT32_MAX asks for 1847483646 slots. The test expects
    // that request to be reported as exhausted memory.
    table.Set_Top(INT32_MAX);
    FAIL() << "no error raised";
  } catch (const Types::Unrecoverable_Error& e) {
    EXPECT_EQ("table:204 instantiated at namet:410", e.Message);
  }
  EXPECT_EQ(std::vector<std::string>{"available memory exhausted\n"}, Captured_Lines());
  EXPECT_EQ(1, Console::Output_Descriptor()) << "output goes back to standard output";
  table.Discard();
}

}  // namespace
