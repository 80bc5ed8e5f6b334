// The memory behind growable tables: the C heap for small blocks, aligned
// mappings for large ones.
#include "table_storage.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "table_storage_internal.h"

namespace Table_Storage {

namespace {

bool Is_Large(size_t bytes) { return bytes >= Large_Block; }

// Whole large pages: a block's tail in small pages would stay in small
// pages when the block grows past it.
size_t Mapped_Length(size_t bytes) { return (bytes + Large_Page - 1) & ~(Large_Page - 1); }

// Asks the kernel to back the range with large pages, where it takes such a
// hint (Linux's MADV_HUGEPAGE); elsewhere the range keeps the host's pages.
void Advise_Large_Pages([[maybe_unused]] void* block, [[maybe_unused]] size_t length) {
#ifdef MADV_HUGEPAGE
  madvise(block, length, MADV_HUGEPAGE);
#endif
}

// A fresh mapping of length bytes starting on a large-page boundary; null
// when the address space is exhausted. The slack taken to align it is
// unmapped again at once.
void* Map_Aligned(size_t length) {
  const size_t padded = length + Large_Page;
  void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = uintptr_t(raw);
  const uintptr_t aligned = (start + Large_Page - 1) & ~uintptr_t(Large_Page - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = aligned + length;
  if (start + padded > end) munmap(reinterpret_cast<void*>(end), start + padded - end);
  void* block = reinterpret_cast<void*>(aligned);
  Advise_Large_Pages(block, length);
  return block;
}

#ifdef MREMAP_MAYMOVE
// Moves a large block's pages to a range of new_length bytes that the
// kernel picks (on a large-page boundary where it aligns large mappings, as
// recent kernels do). The pages are moved, not copied, and the block's old
// range is given up in the same call, so growing needs no more address
// space than the grown block.
void* Grow_By_Remap(void* block, size_t old_length, size_t new_length) {
  void* moved = mremap(block, old_length, new_length, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) return nullptr;
  Advise_Large_Pages(moved, new_length);
  return moved;
}
#endif

// Cuts the tail of a large block that held old_bytes, or grows it: by
// moving its pages where the host can (Linux's mremap), else by copying the
// bytes it held to a fresh mapping.
void* Remap(void* block, size_t old_bytes, size_t new_bytes) {
  const size_t old_length = Mapped_Length(old_bytes);
  const size_t new_length = Mapped_Length(new_bytes);
  if (new_length == old_length) return block;
  if (new_length < old_length) {
    munmap(static_cast<char*>(block) + new_length, old_length - new_length);
    return block;
  }
#ifdef MREMAP_MAYMOVE
  return Grow_By_Remap(block, old_length, new_length);
#else
  return Internal::Grow_By_Copy(block, old_length, new_length, old_bytes);
#endif
}

}  // namespace

void* Internal::Grow_By_Copy(void* block, size_t old_length, size_t new_length, size_t held_bytes) {
  void* moved = Map_Aligned(new_length);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, held_bytes);
  munmap(block, old_length);
  return moved;
}

void* Resize(void* block, size_t old_bytes, size_t new_bytes) {
  const bool was_large = block != nullptr && Is_Large(old_bytes);
  if (!was_large && !Is_Large(new_bytes)) return std::realloc(block, new_bytes);
  if (was_large && Is_Large(new_bytes)) {
    return Remap(block, old_bytes, new_bytes);
  }
  void* moved = Is_Large(new_bytes) ? Map_Aligned(Mapped_Length(new_bytes)) : std::malloc(new_bytes);
  if (moved == nullptr) return nullptr;
  if (block != nullptr) {
    std::memcpy(moved, block, std::min(old_bytes, new_bytes));
    Release(block, old_bytes);
  }
  return moved;
}

void Release(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (Is_Large(bytes)) {
    munmap(block, Mapped_Length(bytes));
  } else {
    std::free(block);
  }
}

}  // namespace Table_Storage
