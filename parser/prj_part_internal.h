// What the topic files of the project loader share: the node- and name-keyed
// maps, the steps of reading a project file that the imports and extensions
// take, and small helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "namet.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "table.h"
#include "tokens.h"

namespace Prj::Part {

// A map from a 32-bit key to a 32-bit element (0: absent) whose buckets are
// chosen by a hash function and chained newest first, visited bucket by
// bucket in that order.
class Int_Map {
 public:
  static constexpr int32_t Buckets = 2048;
  using Hash_Function = int32_t (*)(int32_t key);

  constexpr Int_Map(std::string_view name, std::string_view location, Hash_Function hash)
      : entries_(name, location, 1, 100, 100), hash_(hash) {}

  // Every entry freed, every bucket empty.
  void Reset();
  int32_t Get(int32_t key) const;
  // Replaces the element of an existing key or adds the key at the head of
  // its bucket.
  void Set(int32_t key, int32_t element);
  void Remove(int32_t key);

  // Calls visit(element) for every entry: buckets 0 .. 2047, each from its
  // newest entry.
  template <typename Visit>
  void For_Each(Visit visit) const {
    for (int32_t bucket = 0; bucket < Buckets; ++bucket) {
      for (int32_t entry = heads_[bucket]; entry != 0; entry = entries_[entry].Next) {
        visit(entries_[entry].Element);
      }
    }
  }

 private:
  struct Entry {
    int32_t Key;
    int32_t Element;
    int32_t Next;
  };
  int32_t Find(int32_t key) const;

  int32_t heads_[Buckets] = {};
  Table<Entry> entries_;
  Hash_Function hash_;
};

// Set by Read_Project_File: the file was found but could not be read. Its
// callers report that where the file was named.
extern bool Last_Read_Unreadable;
// Set by Read_Project_File: the project of a file read before, when the
// result is the last project of that project's extension instead; else 0.
extern Prj::Tree::Node_Ref Last_Read_Stands_In_For;

// The N_PROJECT registered for a canonical path name, or 0; every project
// entered in Projects_By_Name is also entered here, so that finding a file
// read before does not walk every project.
Prj::Tree::Node_Ref Project_Of_Path(Namet::Name_Ref canonical_path);
void Remember_Path(Namet::Name_Ref canonical_path, Prj::Tree::Node_Ref project);

// Records how the file of a clause was found (see Finding_Of).
void Record_Finding(Prj::Tree::Node_Ref clause, Clause_Finding finding);

// Empties the tables of the imports and extensions.
void Reset_Import_Tables();
// Reads ADA_PROJECT_PATH into the search path.
void Start_Up_Search_Path();

// Steps of Read_Project_File that belong to the imports and extensions.
// A file named while it is being read: reports the cycle and gives True.
bool Report_Circularity(Namet::Name_Ref canonical_path, Namet::Name_Ref normalized_path);
// A file read before: gives True and its node (or its last extension) in
// `project`.
bool Already_Loaded(Namet::Name_Ref canonical_path, bool extended, Extension_Kind from_extended,
                    Prj::Tree::Node_Ref& project);
// EXTENDS [ALL] string_literal, from "extends": the extended project or 0.
Prj::Tree::Node_Ref Read_Extends_Clause(Prj::Tree::Node_Ref project);
// A project that does not extend all imports none that does.
void Check_Extending_All_Imports(Prj::Tree::Node_Ref project);
// The implicit extensions of an extends-all main project.
void Extend_All_Root(Prj::Tree::Node_Ref root);

// Reports a template inserting one name.
void Report_Name(std::string_view text, Sinput::Position flag, Namet::Name_Ref name);

inline bool At(Tokens::Token_Kind kind) { return Tokens::Current_Token == kind; }

}  // namespace Prj::Part
