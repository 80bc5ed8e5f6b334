// The growable table: a one-dimensional array of plain records indexed from
// a fixed first index, whose storage may move when it grows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "console.h"
#include "debug_flags.h"
#include "memory_exhausted.h"
#include "options.h"
#include "table_storage.h"
#include "tree_io.h"
#include "types.h"

template <typename T>
class Table {
  static_assert(std::is_trivially_copyable_v<T>, "table slots are copied as bytes");

 public:
  struct Saved_State {
    int32_t Top_Index;
    int32_t Capacity_Top;
    T* Storage;
    size_t Storage_Bytes;
  };

  // Constant-initialised, so a table at namespace scope needs no start-up
  // code; its unit's start-up calls Reset.
  constexpr Table(std::string_view table_name, std::string_view location, int32_t first_index,
                  int32_t initial_capacity, int32_t growth_percent)
      : table_name_(table_name),
        location_(location),
        first_index_(first_index),
        initial_capacity_(initial_capacity),
        growth_percent_(growth_percent),
        top_index_(first_index - 1),
        capacity_top_(first_index - 1) {}

  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  void Reset() {
    frozen_ = false;
    top_index_ = first_index_ - 1;
    int64_t wanted = int64_t(initial_capacity_) * Options::Capacity_Multiplier;
    int32_t old_capacity = capacity_;
    capacity_top_ = int32_t(first_index_ + wanted - 1);
    capacity_ = int32_t(wanted);
    if (capacity_ != old_capacity || storage_ == nullptr) Resize_Storage();
  }

  int32_t Top() const { return top_index_; }
  int32_t First() const { return first_index_; }
  int32_t Last() const { return top_index_; }
  int32_t Capacity() const { return capacity_; }
  int32_t Capacity_Top() const { return capacity_top_; }
  bool Is_Empty() const { return top_index_ < first_index_; }
  bool Frozen() const { return frozen_; }
  void Set_Frozen(bool frozen) { frozen_ = frozen; }
  std::string_view Table_Name() const { return table_name_; }

  void Grow_By_One() {
    if (top_index_ == INT32_MAX) Exhausted();
    Raise_Top(top_index_ + 1);
  }

  // The item is copied before the table grows: it may be a slot of this
  // very table, which the growth can move.
  void Add_Item(const T& item) {
    T copy = item;
    Grow_By_One();
    storage_[top_index_ - first_index_] = copy;
  }

  void Shrink_By_One() { top_index_--; }

  void Set_Top(int32_t new_top) {
    if (new_top < top_index_) {
      top_index_ = new_top;
    } else {
      Raise_Top(new_top);
    }
  }

  void Put_Item(int32_t index, const T& item) {
    T copy = item;
    if (index > capacity_top_) Set_Top(index);
    storage_[index - first_index_] = copy;
  }

  void Trim_Storage() {
    capacity_ = top_index_ - first_index_ + 1;
    capacity_top_ = top_index_;
    Resize_Storage();
  }

  void Discard() {
    Table_Storage::Release(storage_, storage_bytes_);
    storage_ = nullptr;
    storage_bytes_ = 0;
    capacity_ = 0;
  }

  Saved_State Snapshot() {
    Saved_State state{top_index_, capacity_top_, storage_, storage_bytes_};
    storage_ = nullptr;
    storage_bytes_ = 0;
    capacity_ = 0;
    Reset();
    return state;
  }

  void Reinstate(const Saved_State& state) {
    Table_Storage::Release(storage_, storage_bytes_);
    top_index_ = state.Top_Index;
    capacity_top_ = state.Capacity_Top;
    storage_ = state.Storage;
    storage_bytes_ = state.Storage_Bytes;
    capacity_ = capacity_top_ - first_index_ + 1;
  }

  T* Storage_Address() { return capacity_ == 0 ? nullptr : storage_; }

  // Direct slot access; like the storage itself it checks no index.
  T& operator[](int32_t index) { return storage_[index - first_index_]; }
  const T& operator[](int32_t index) const { return storage_[index - first_index_]; }

  T& Last_Item() { return (*this)[top_index_]; }

  // --- Tree files ------------------------------------------------------------

  // The top index, then the slots in use as one run of packed data.
  void Save_To_Tree() {
    int64_t bytes = Tree_Byte_Count(top_index_);
    if (bytes < 0) {
      Types::Raise_Internal_Error(std::string("table:tree instantiated at ") + std::string(location_));
    }
    Tree_IO::Put_Integer(top_index_);
    Tree_IO::Put_Packed_Data(storage_, int32_t(bytes));
  }

  // The mirror of Save_To_Tree: the storage becomes exactly as large as the
  // slots read. A top that no saved table of this instance can have (below
  // the empty top, or more bytes than packed data can hold) is refused
  // before any storage is touched.
  void Load_From_Tree() {
    int32_t top = Tree_IO::Get_Integer();
    int64_t bytes = Tree_Byte_Count(top);
    if (bytes < 0) {
      Tree_IO::Raise_Tree_Format_Error(std::string("table:tree instantiated at ") + std::string(location_));
    }
    capacity_top_ = top;
    top_index_ = top;
    capacity_ = int32_t(int64_t(top) - first_index_ + 1);
    Resize_Storage();
    Tree_IO::Get_Packed_Data(storage_, int32_t(bytes));
  }

 private:
  // A frozen table refuses to grow before anything changes, so the failed
  // operation leaves the table as it was.
  void Raise_Top(int32_t new_top) {
    if (new_top > capacity_top_ && frozen_) {
      Types::Raise_Internal_Error(std::string("table:163 instantiated at ") + std::string(location_));
    }
    top_index_ = new_top;
    if (top_index_ > capacity_top_) Resize_Storage();
  }

  void Grow_Capacity() {
    // 64-bit arithmetic, at least one slot per step, so the loop can neither
    // overflow nor stall.
    int64_t capacity = capacity_ < initial_capacity_ ? initial_capacity_ : capacity_;
    int64_t needed = int64_t(top_index_) - first_index_ + 1;
    do {
      int64_t next = capacity * (100 + growth_percent_) / 100;
      capacity = next > capacity ? next : capacity + 1;
    } while (capacity < needed);
    if (capacity > INT32_MAX || first_index_ + capacity - 1 > INT32_MAX) Exhausted();
    capacity_ = int32_t(capacity);
    capacity_top_ = int32_t(first_index_ + capacity - 1);
    if (Debug_Flags::Is_Set('d')) {
      Console::Put_Text("--> Allocating new ");
      Console::Put_Text(table_name_);
      Console::Put_Text(" table, size = ");
      Console::Put_Number(capacity_);
      Console::End_Line();
    }
  }

  void Resize_Storage() {
    if (capacity_top_ < top_index_) Grow_Capacity();
    size_t bytes = size_t(int64_t(capacity_top_) - first_index_ + 1) * sizeof(T);
    if (storage_ == nullptr) bytes = bytes == 0 ? 1 : bytes;
    if (bytes == 0) return;
    T* moved = static_cast<T*>(Table_Storage::Resize(storage_, storage_bytes_, bytes));
    if (moved == nullptr) {
      Table_Storage::Release(storage_, storage_bytes_);
      storage_bytes_ = 0;
    } else {
      storage_bytes_ = bytes;
    }
    storage_ = moved;
    if (capacity_ != 0 && storage_ == nullptr) Exhausted();
  }

  // The line goes first: building the error's text needs storage too.
  [[noreturn]] void Exhausted() {
    Memory_Exhausted::Report();
    Types::Raise_Unrecoverable_Error(std::string("table:204 instantiated at ") + std::string(location_));
  }

  std::string_view table_name_;
  std::string_view location_;
  int32_t first_index_;
  int32_t initial_capacity_;
  int32_t growth_percent_;
  int32_t top_index_;
  int32_t capacity_top_;
  int32_t capacity_ = 0;
  bool frozen_ = false;
  T* storage_ = nullptr;
  size_t storage_bytes_ = 0;  // the size of the block storage_ points to

  // --- Tree files ------------------------------------------------------------

  // The bytes of the slots First_Index .. top, or -1 when that is no valid
  // length of packed data.
  int64_t Tree_Byte_Count(int32_t top) const {
    int64_t slots = int64_t(top) - first_index_ + 1;
    int64_t bytes = slots * int64_t(sizeof(T));
    return slots < 0 || bytes > INT32_MAX ? -1 : bytes;
  }
};
