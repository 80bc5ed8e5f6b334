// The memory of vdxcmd's own code: a fixed arena in the program's zeroed
// data, in place of the C library's heap.
//
// vdxcmd runs one short command per process, and make starts it many times
// over. Setting up the C library's heap is a large part of such a run: the
// C++ run-time allocates its reserve for exceptions before main, so even a
// command that allocates nothing would pay for it. The program is linked
// with --wrap for malloc, calloc, realloc and free, which sends the calls of
// its own code and of the linked-in C++ run-time here (the C library's
// calls to itself keep its heap). Untouched pages of the arena cost
// nothing, so the arena lies in a zeroed section that the link places after
// all the other zeroed data: the program's own variables keep their pages,
// and the arena starts on the page of the run-time's data, which every run
// writes. Blocks of fewer than Large_Block bytes are taken from the small
// part at its start, the others after it, so that a run's small blocks and
// the start of the exceptions' reserve share that page. Freeing the latest
// block of a part gives its room back, and the latest large block grows in
// place; other blocks stay taken until the process ends (vdxcmd has one
// thread). A request that the arena cannot hold goes to the heap, and so
// does everything passed to free or realloc that the arena did not give.
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {
void* __real_malloc(size_t size);
void* __real_realloc(void* block, size_t size);
void __real_free(void* block);
void* __wrap_malloc(size_t size);
void* __wrap_calloc(size_t count, size_t size);
void* __wrap_realloc(void* block, size_t size);
void __wrap_free(void* block);
}

namespace {

constexpr size_t Arena_Size = 256 * 1024;
constexpr size_t Small_Part_Size = 2048;
constexpr size_t Large_Block = 4096;
// Each block starts with a header that holds its requested size and keeps
// every block on a 16-byte boundary, as malloc's blocks are.
constexpr size_t Header_Size = 16;

// g++ gives the section no file contents, as for any large zeroed data;
// clang would store it in the file, so there the arena stays in .bss.
#if defined(__clang__)
alignas(16) unsigned char Arena[Arena_Size];
#else
alignas(16) __attribute__((section(".lbss"))) unsigned char Arena[Arena_Size];
#endif

// One part of the arena: blocks are taken from Start upward to Limit.
struct Part {
  size_t Start;
  size_t Limit;
  size_t End;  // the first byte after the blocks taken
};
Part Small_Part = {0, Small_Part_Size, 0};
Part Large_Part = {Small_Part_Size, Arena_Size, Small_Part_Size};

size_t Room_Of(size_t size) { return (size + 15) / 16 * 16 + Header_Size; }

bool In_Arena(const void* block) {
  const auto* byte = static_cast<const unsigned char*>(block);
  return byte >= Arena && byte < Arena + Arena_Size;
}

size_t Header_Offset(const void* block) {
  return size_t(static_cast<const unsigned char*>(block) - Arena) - Header_Size;
}

size_t Size_Of(const void* block) {
  size_t size;
  std::memcpy(&size, Arena + Header_Offset(block), sizeof size);
  return size;
}

Part& Part_Of(size_t header) { return header < Small_Part_Size ? Small_Part : Large_Part; }

void* Take(Part& part, size_t size) {
  if (size > Arena_Size || Room_Of(size) > part.Limit - part.End) return nullptr;
  const size_t header = part.End;
  part.End += Room_Of(size);
  std::memcpy(Arena + header, &size, sizeof size);
  return Arena + header + Header_Size;
}

}  // namespace

void* __wrap_malloc(size_t size) {
  void* block = size < Large_Block ? Take(Small_Part, size) : nullptr;
  if (block == nullptr) block = Take(Large_Part, size);
  return block != nullptr ? block : __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* block = __wrap_malloc(count * size);
  if (block != nullptr) std::memset(block, 0, count * size);
  return block;
}

void* __wrap_realloc(void* block, size_t size) {
  if (block == nullptr) return __wrap_malloc(size);
  if (!In_Arena(block)) return __real_realloc(block, size);
  const size_t old_size = Size_Of(block);
  const size_t header = Header_Offset(block);
  Part& part = Part_Of(header);
  if (&part == &Large_Part && header + Room_Of(old_size) == part.End && size <= Arena_Size &&
      header + Room_Of(size) <= part.Limit) {
    part.End = header + Room_Of(size);
    std::memcpy(Arena + header, &size, sizeof size);
    return block;
  }
  void* moved = __wrap_malloc(size);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, old_size < size ? old_size : size);
  __wrap_free(block);
  return moved;
}

void __wrap_free(void* block) {
  if (block == nullptr) return;
  if (!In_Arena(block)) {
    __real_free(block);
    return;
  }
  const size_t header = Header_Offset(block);
  Part& part = Part_Of(header);
  if (header + Room_Of(Size_Of(block)) == part.End) part.End = header;
}
