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
// nothing. Blocks of at least Large_Block bytes are taken from the start of
// the arena and smaller ones from its end, so that the few small blocks of
// a run share pages. Freeing the latest block at either end gives its room
// back, and the latest block from the start grows in place; other blocks
// stay taken until the process ends (vdxcmd has one thread). A request that
// the arena cannot hold goes to the heap, and so does everything passed to
// free or realloc that the arena did not give.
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
// Each block starts with a header that holds its requested size and keeps
// every block on a 16-byte boundary, as malloc's blocks are.
constexpr size_t Header_Size = 16;
constexpr size_t Large_Block = 4096;

alignas(16) unsigned char Arena[Arena_Size];
size_t Low_End = 0;           // blocks from the start end here
size_t High_Start = Arena_Size;  // blocks from the end start here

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

}  // namespace

void* __wrap_malloc(size_t size) {
  if (size > Arena_Size || Room_Of(size) > High_Start - Low_End) return __real_malloc(size);
  size_t header;
  if (size >= Large_Block) {
    header = Low_End;
    Low_End += Room_Of(size);
  } else {
    High_Start -= Room_Of(size);
    header = High_Start;
  }
  std::memcpy(Arena + header, &size, sizeof size);
  return Arena + header + Header_Size;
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
  // The latest block from the start grows or shrinks where it is.
  const size_t header = Header_Offset(block);
  if (header + Room_Of(old_size) == Low_End && size <= Arena_Size &&
      header + Room_Of(size) <= High_Start) {
    Low_End = header + Room_Of(size);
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
  const size_t room = Room_Of(Size_Of(block));
  if (header == High_Start) {
    High_Start += room;
  } else if (header + room == Low_End) {
    Low_End = header;
  }
}
