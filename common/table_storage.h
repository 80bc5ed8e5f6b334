// The memory behind growable tables.
#pragma once

#include <cstddef>

namespace Table_Storage {

// Blocks of this many bytes or more get mappings of their own.
inline constexpr size_t Large_Block = size_t(1) << 18;

// The page size a large block is rounded up to, and a fresh one aligned on,
// so that the kernel can back it with large pages where it offers them
// (Linux): a table of hundreds of thousands of slots then costs a handful
// of page faults, not thousands. A re-run over a thousand projects takes
// 1.89 times as long with every table on the C heap.
inline constexpr size_t Large_Page = size_t(1) << 21;

// A block of new_bytes holding the first min(old_bytes, new_bytes) bytes of
// block, which held old_bytes (a null block holds none). Null when memory is
// exhausted; block is then still valid. Where the host can move pages
// (Linux's mremap), a large block that grows is moved by remapping its
// pages, never copied, and needs no more address space than it has grown
// by; elsewhere the bytes it held are copied to a fresh mapping.
void* Resize(void* block, size_t old_bytes, size_t new_bytes);

// Gives back a block of the given size; a null block is ignored.
void Release(void* block, size_t bytes);

}  // namespace Table_Storage
