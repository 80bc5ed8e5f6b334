// The catalogue of packages and attributes, built from one constant text.
#include "prj_attr.h"

#include <string>

#include "console.h"
#include "types.h"

namespace Prj::Attr {

// Indexes start at 1 and follow the order of the text. Load_Catalogue_From adds every entry, and
// Next_Attribute links the entries of one chain.
constinit Table<Attribute_Entry> Attributes{"Prj.Attr.Attributes", "prj-attr:65", 1, 50, 50};
// One entry per 'P' entry, in text order from index 1. Because of this, a Chain.Package of 0 can
// stand for the project level.
constinit Table<Package_Entry> Packages{"Prj.Attr.Packages", "prj-attr:96", 1, 10, 50};

// Project-level attributes first, then each package with its attributes.
const std::string_view Attribute_Catalogue_Text =
    "SVobject_dir#SVexec_dir#LVsource_dirs#LVsource_files#LVlocally_removed_files#"
    "SVsource_list_file#SVlibrary_dir#SVlibrary_name#SVlibrary_kind#SVlibrary_version#"
    "LVlibrary_interface#SVlibrary_auto_init#LVlibrary_options#SVlibrary_src_dir#"
    "SVlibrary_zemc#SVlibrary_symbol_file#SVlibrary_symbol_policy#"
    "SVlibrary_reference_symbol_file#LVmain#LVlanguages#SVmain_language#"

    "Pnaming#Saspecification_suffix#Saspec_suffix#Saimplementation_suffix#Sabody_suffix#"
    "SVseparate_suffix#SVcasing#SVdot_replacement#SAspecification#SAspec#SAimplementation#"
    "SAbody#Laspecification_exceptions#Laimplementation_exceptions#"

    "Pcompiler#Ladefault_switches#Lbswitches#SVlocal_configuration_pragmas#"

    "Pbuilder#Ladefault_switches#Lbswitches#SAexecutable#SVexecutable_suffix#"
    "SVglobal_configuration_pragmas#"

    "Pkevals#LVswitches#"
    "Pbinder#Ladefault_switches#Lbswitches#"
    "Plinker#Ladefault_switches#Lbswitches#LVlinker_options#"
    "Pcross_reference#Ladefault_switches#Lbswitches#"
    "Pfinder#Ladefault_switches#Lbswitches#"
    "Ppretty_printer#Ladefault_switches#Lbswitches#"
    "Pkevastub#Ladefault_switches#Lbswitches#"
    "Peliminate#Ladefault_switches#Lbswitches#"

    "Pide#Ladefault_switches#SVremote_host#SVprogram_host#SVcommunication_protocol#"
    "Sacompiler_command#SVdebugger_command#SVkevalist#SVvcs_kind#SVvcs_file_check#"
    "SVvcs_log_check#"
    "#";

namespace {

// Indexed by the enumerator's value, so this order must match the declaration of
// Attribute_Array_Kind.
constexpr std::string_view Array_Kind_Images[] = {"SINGLE", "ASSOCIATIVE_ARRAY",
                                                  "CASE_INSENSITIVE_ASSOCIATIVE_ARRAY"};

// Puts the text into Namet's work buffer with only 'A'..'Z' lowered, then returns the entered
// name. 'Naming' and 'naming' therefore give the same Name_Ref. Whatever the work buffer held
// before is overwritten.
Namet::Name_Ref Enter_Lower_Case(std::string_view text) {
  Namet::Work_Length = 0;
  for (char c : text) Namet::Append_Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
  return Namet::Lookup_Or_Enter();
}

// The message shows the name as written, not lowered. The internal error then ends the load,
// leaving both tables partly built.
[[noreturn]] void Duplicate(std::string_view what, std::string_view name, std::string_view check) {
  Console::Put_Text("Duplicate ");
  Console::Put_Text(what);
  Console::Put_Text(" name \"");
  Console::Put_Text(name);
  Console::Put_Text("\" in Prj.Attr body.");
  Console::End_Line();
  Types::Raise_Internal_Error(check);
}

// Any letter other than 'S' or 'L' raises prj-attr:241.
Prj::Value_Kind Value_Kind_Of(char letter) {
  switch (letter) {
    case 'S': return Prj::Value_Kind::SINGLE;
    case 'L': return Prj::Value_Kind::LIST;
    default: Types::Raise_Internal_Error("prj-attr:241");
  }
}

// 'b' marks the indexes that are file names; they compare without regard to
// case whether or not the host's file names keep their case.
Attribute_Array_Kind Array_Kind_Of(char letter) {
  // A one-letter entry arrives here as '\0' and raises prj-attr:267.
  switch (letter) {
    case 'V': return Attribute_Array_Kind::SINGLE;
    case 'A': return Attribute_Array_Kind::ASSOCIATIVE_ARRAY;
    case 'a':
    case 'b': return Attribute_Array_Kind::CASE_INSENSITIVE_ASSOCIATIVE_ARRAY;
    default: Types::Raise_Internal_Error("prj-attr:267");
  }
}

// Where the next attribute goes: the chain being built and its last entry.
struct Chain {
  // First entry of the chain; it stays 0 while the chain is empty.
  int32_t Start = 0;
  int32_t Last = 0;
  int32_t Package = 0;  // 0 at project level
};

// A new package ends the previous chain by replacing Chain, so the attributes that follow start a
// fresh chain tied to this package. The duplicate check scans every package and compares
// lower-cased names. The package's chain start stays 0 until its first attribute arrives, so a
// package with no attributes keeps 0.
void Add_Package(std::string_view name, Chain& chain) {
  Namet::Name_Ref package_name = Enter_Lower_Case(name);
  for (int32_t p = Packages.First(); p <= Packages.Last(); p++) {
    if (Packages[p].Package_Name == package_name) Duplicate("package", name, "prj-attr:222");
  }
  Packages.Add_Item(Package_Entry{package_name, 0});
  chain = Chain{0, 0, Packages.Last()};
}

// Letter 0 gives the value kind, letter 1 the index kind, and the rest is the name. For example,
// 'LVsource_dirs' gives LIST, SINGLE, 'source_dirs'. Duplicates are sought only in the current
// chain, which is why 'switches' can appear in every package.
void Add_Attribute(std::string_view entry, Chain& chain) {
  Prj::Value_Kind value_kind = Value_Kind_Of(entry[0]);
  Attribute_Array_Kind array_kind = Array_Kind_Of(entry.size() > 1 ? entry[1] : '\0');
  std::string_view name = entry.substr(entry.size() > 1 ? 2 : entry.size());
  Namet::Name_Ref attribute_name = Enter_Lower_Case(name);
  for (int32_t a = chain.Start; a != 0; a = Attributes[a].Next_Attribute) {
    if (Attributes[a].Attribute_Name == attribute_name) {
      Duplicate("attribute", name, "prj-attr:299");
    }
  }
  Attributes.Add_Item(Attribute_Entry{attribute_name, value_kind, array_kind, 0});
  int32_t index = Attributes.Last();
  // The first attribute of a chain is recorded in Chain and, inside a package, also in that
  // package's entry. Each later attribute is linked from the previous last one.
  if (chain.Start == 0) {
    chain.Start = index;
    if (chain.Package != 0) Packages[chain.Package].Attribute_Chain_Start = index;
  } else {
    Attributes[chain.Last].Next_Attribute = index;
  }
  chain.Last = index;
}

}  // namespace

std::string_view Image(Attribute_Array_Kind kind) {
  size_t index = static_cast<size_t>(kind);
  return index < std::size(Array_Kind_Images) ? Array_Kind_Images[index] : std::string_view{};
}

void Load_Catalogue() { Load_Catalogue_From(Attribute_Catalogue_Text); }

// Emptying both tables first means a second load rebuilds the catalogue instead of appending to
// it. Entries are non-empty, since an entry that starts with '#' stops the loop. For example,
// 'SVa#Pk#LVb##' gives project-level a, then package k whose chain holds b.
void Load_Catalogue_From(std::string_view text) {
  Attributes.Reset();
  Packages.Reset();
  Chain chain;
  size_t p = 0;
  // An entry starting with '#' is the end mark; a text without it ends too.
  while (p < text.size() && text[p] != '#') {
    size_t end = text.find('#', p);
    if (end == std::string_view::npos) end = text.size();
    std::string_view entry = text.substr(p, end - p);
    if (entry[0] == 'P') {
      Add_Package(entry.substr(1), chain);
    } else {
      Add_Attribute(entry, chain);
    }
    // Moves past the '#'. When no '#' followed, end is text.size(), so p goes past the end and the
    // loop stops.
    p = end + 1;
  }
}

// Package indexes run from 1, so the last index is also the count.
int32_t Package_Count() { return Packages.Last(); }

// The catalogue stays empty until Load_Catalogue or Load_Catalogue_From runs.
void Start_Up_Data() {
  Attributes.Reset();
  Packages.Reset();
}

}  // namespace Prj::Attr
