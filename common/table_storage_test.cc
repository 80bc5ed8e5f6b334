// Table storage: blocks keep their bytes as they move between the heap and
// large mappings, large blocks start on a large-page boundary, and a block
// grown by copy gives its old mapping back.
#include "table_storage.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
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

// Whether every byte from the first up to length is still zero.
bool Is_Zero(const void* block, size_t length) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (size_t i = 0; i < length; i++) {
    if (p[i] != 0) return false;
  }
  return true;
}

// Whether no page of the range is mapped, asked page by page: msync fails
// with ENOMEM for a page that is not.
bool No_Page_Mapped(void* block, size_t length) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  for (size_t offset = 0; offset < length; offset += page) {
    if (msync(static_cast<char*>(block) + offset, page, MS_ASYNC) == 0 || errno != ENOMEM) return false;
  }
  return true;
}

// The way of a host that cannot move pages, run here whatever this host's
// own way is: the bytes held are copied to a fresh mapping on a large page,
// the rest of which stays fresh (zero), and the old mapping is given back.
// The whole old mapping carries the pattern, so a copy of more than the
// bytes held shows past them.
TEST(TableStorage, GrowingByCopyMovesTheBytesHeldAndGivesBackTheOldMapping) {
  const size_t page = Table_Storage::Large_Page;
  struct Case {
    size_t held_bytes, old_length, new_length;
  };
  // A fresh block of held_bytes is mapped in whole large pages: old_length.
  const Case cases[] = {{Table_Storage::Large_Block + 5, page, 3 * page},
                        {page, page, 2 * page},
                        {page + 1, 2 * page, 5 * page}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held_bytes);
    void* block = Table_Storage::Resize(nullptr, 0, c.held_bytes);
    ASSERT_NE(nullptr, block);
    Fill(block, c.old_length);
    void* moved = Table_Storage::Internal::Grow_By_Copy(block, c.old_length, c.new_length, c.held_bytes);
    // Asked at once, before anything else can map the old range again.
    const bool old_range_released = No_Page_Mapped(block, c.old_length);
    ASSERT_NE(nullptr, moved);
    EXPECT_TRUE(old_range_released);
    EXPECT_FALSE(No_Page_Mapped(moved, c.new_length)) << "the check tells a mapped range apart";
    EXPECT_TRUE(Holds_Pattern(moved, c.held_bytes));
    EXPECT_TRUE(Is_Zero(static_cast<const char*>(moved) + c.held_bytes, c.new_length - c.held_bytes));
    EXPECT_TRUE(On_Large_Page(moved));
    Fill(moved, c.new_length);
    Table_Storage::Release(moved, c.new_length);
  }
}

}  // namespace
