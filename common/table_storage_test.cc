// Table storage: blocks keep their bytes as they move between the heap and
// large mappings, and large blocks start on a large-page boundary.
#include "table_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "table_storage_internal.h"

namespace {

// Fills a block with a pattern that tells its bytes apart.
void Fill(void* block, size_t bytes) {
  auto* p = static_cast<unsigned char*>(block);
  for (size_t i = 0; i < bytes; i++) p[i] = static_cast<unsigned char>(i * 7 + i / 4096);
}

// Whether the first bytes of a block still hold the pattern.
bool Holds_Pattern(const void* block, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < bytes; i++) {
    if (p[i] != static_cast<unsigned char>(i * 7 + i / 4096)) return false;
  }
  return true;
}

bool On_Large_Page(const void* block) {
  return uintptr_t(block) % Table_Storage::Large_Page == 0;
}

TEST(TableStorage, BlocksKeepTheirBytesThroughEveryKindOfResize) {
  const size_t small = 1000;
  const size_t large = Table_Storage::Large_Block;
  struct Step {
    size_t bytes;
    bool large_page;
  };
  // Heap to heap, heap to a fresh mapping (on a large page), growing past
  // a large page (the host's way: remapped where the kernel places it, or
  // copied to a fresh mapping), shrinking inside the mapping, and back to
  // the heap.
  const Step steps[] = {{small, false},    {4 * small, false},
                        {large, true},     {3 * large, false},
                        {5 * Table_Storage::Large_Page, false},
                        {large + 1, false}, {small, false}};
  void* block = nullptr;
  size_t held = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.bytes);
    void* moved = Table_Storage::Resize(block, held, step.bytes);
    ASSERT_NE(nullptr, moved);
    const size_t kept = held < step.bytes ? held : step.bytes;
    EXPECT_TRUE(Holds_Pattern(moved, kept));
    if (step.large_page) {
      EXPECT_TRUE(On_Large_Page(moved));
    }
    Fill(moved, step.bytes);
    block = moved;
    held = step.bytes;
  }
  Table_Storage::Release(block, held);
  Table_Storage::Release(nullptr, Table_Storage::Large_Block);
}

// The way of a host that cannot move pages, run here whatever this host's
// own way is: the bytes are copied to a fresh mapping on a large page.
TEST(TableStorage, GrowingByCopyKeepsTheBytesOnAFreshLargePage) {
  const size_t old_length = Table_Storage::Large_Page;
  const size_t new_length = 3 * Table_Storage::Large_Page;
  void* block = Table_Storage::Resize(nullptr, 0, old_length);
  ASSERT_NE(nullptr, block);
  Fill(block, old_length);
  void* moved = Table_Storage::Internal::Grow_By_Copy(block, old_length, new_length);
  ASSERT_NE(nullptr, moved);
  EXPECT_TRUE(Holds_Pattern(moved, old_length));
  EXPECT_TRUE(On_Large_Page(moved));
  Fill(moved, new_length);
  Table_Storage::Release(moved, new_length);
}

}  // namespace
