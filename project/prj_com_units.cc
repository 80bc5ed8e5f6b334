// The unit table of the processed projects and its index by unit name.
#include <iterator>

#include "prj_com.h"

namespace Prj::Com {

constinit Table<Unit_Entry> Units{"Prj.Com.Units", "prj-com:78", 1, 100, 100};

namespace {

constexpr std::string_view Unit_Part_Images[] = {"SPECIFICATION", "BODY_PART"};

struct Index_Node {
  Namet::Name_Ref Key;
  int32_t Unit;
  Index_Node* Next;
};

Index_Node* Buckets[Name_Hash_Buckets] = {};

// Iteration cursor: the bucket being walked and the node to hand out next.
int32_t Cursor_Bucket = Name_Hash_Buckets;
Index_Node* Cursor_Node = nullptr;

Index_Node* Find(Namet::Name_Ref key) {
  for (Index_Node* node = Buckets[Name_Hash(key)]; node != nullptr; node = node->Next) {
    if (node->Key == key) return node;
  }
  return nullptr;
}

// The element at the cursor, moving past empty buckets; then the cursor
// steps past it.
Unit_Index::Element Element_At_Cursor() {
  while (Cursor_Node == nullptr) {
    if (Cursor_Bucket + 1 >= Name_Hash_Buckets) {
      Cursor_Bucket = Name_Hash_Buckets;
      return {};
    }
    Cursor_Bucket++;
    Cursor_Node = Buckets[Cursor_Bucket];
  }
  Unit_Index::Element element{Cursor_Node->Key, Cursor_Node->Unit};
  Cursor_Node = Cursor_Node->Next;
  return element;
}

}  // namespace

std::string_view Image(Unit_Part part) {
  size_t index = static_cast<size_t>(part);
  return index < std::size(Unit_Part_Images) ? Unit_Part_Images[index] : std::string_view{};
}

Unit_Entry Init_Unit_Entry() { return Unit_Entry{}; }

namespace Unit_Index {

void Set(Namet::Name_Ref key, int32_t unit) {
  if (Index_Node* node = Find(key)) {
    node->Unit = unit;
    return;
  }
  int32_t bucket = Name_Hash(key);
  Buckets[bucket] = new Index_Node{key, unit, Buckets[bucket]};
}

int32_t Get(Namet::Name_Ref key) {
  Index_Node* node = Find(key);
  return node == nullptr ? 0 : node->Unit;
}

void Remove(Namet::Name_Ref key) {
  for (Index_Node** link = &Buckets[Name_Hash(key)]; *link != nullptr; link = &(*link)->Next) {
    Index_Node* node = *link;
    if (node->Key != key) continue;
    // Removing the node the iteration would hand out next keeps it valid.
    if (Cursor_Node == node) Cursor_Node = node->Next;
    *link = node->Next;
    delete node;
    return;
  }
}

void Reset() {
  for (Index_Node*& head : Buckets) {
    while (head != nullptr) {
      Index_Node* next = head->Next;
      delete head;
      head = next;
    }
  }
  Cursor_Bucket = Name_Hash_Buckets;
  Cursor_Node = nullptr;
}

Element Get_First() {
  Cursor_Bucket = 0;
  Cursor_Node = Buckets[0];
  return Element_At_Cursor();
}

Element Get_Next() { return Element_At_Cursor(); }

}  // namespace Unit_Index

int32_t Buffer_Hash(Stringt::String_Ref s) {
  Stringt::Load_Into_Work_Buffer(s);
  uint32_t hash = 0;
  for (int32_t i = 1; i <= Namet::Work_Length; i++) {
    hash = ((hash << 1) | (hash >> 31)) + static_cast<unsigned char>(Namet::Work_Buffer[i]);
  }
  return static_cast<int32_t>(hash % Name_Hash_Buckets);
}

void Start_Up_Units() {
  Units.Reset();
  Unit_Index::Reset();
}

}  // namespace Prj::Com

namespace Prj {

void Clear_Project_Data() {
  Empty_Projects();
  Project_Lists.Reset();
  Packages.Reset();
  Arrays.Reset();
  Variable_Elements.Reset();
  String_Elements.Reset();
  Com::Units.Reset();
  Com::Unit_Index::Reset();
}

}  // namespace Prj
