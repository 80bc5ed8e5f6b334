// The ways a large block of Table_Storage grows, declared for its tests:
// each is compiled on every host, so that a unit test runs the plain one
// even where the host's own is chosen.
#pragma once

#include <cstddef>

namespace Table_Storage::Internal {

// Moves a large block of old_length mapped bytes to a fresh aligned mapping
// of new_length bytes (both whole large pages, new_length the larger) by
// copying its first held_bytes, then unmaps the old one: the way of a host
// that cannot move pages. held_bytes is the size last asked of Resize for
// the block (its old_bytes), at most old_length: for a table, its capacity
// in bytes, every slot whether in use or not. The new mapping's pages past
// those bytes are left untouched, so the copy commits no page for the old
// block's rounding up to whole large pages. Null when the address space is
// exhausted; block is then still valid.
void* Grow_By_Copy(void* block, size_t old_length, size_t new_length, size_t held_bytes);

}  // namespace Table_Storage::Internal
