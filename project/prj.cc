// The project model's shared routines and the tables of processed projects.
#include "prj.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

#include "errutil.h"
#include "memory_exhausted.h"
#include "osint.h"
#include "prj_attr.h"
#include "prj_env.h"
#include "snames.h"
#include "types.h"

namespace Prj {

namespace {

// ".vdx" folded to the host's file-name case at start-up.
char Suffix_Text[] = ".vdx";

// Capacity in characters of Text_Buffer; 0 until Start_Up_Data or Append_To_Buffer allocates it.
int32_t Text_Buffer_Size = 0;
constexpr int32_t Text_Buffer_First_Size = 100;

// Set by Initialize_Project_Data so later calls return at once; Start_Up_Data clears it.
bool Initialized = false;

// Std_Naming as the program starts: dot replacement "-" (a one-character
// name, so it needs no entry), lower case, no suffixes.
constexpr Naming_Record Std_Naming_At_Start = {
    .Dot_Replacement = Namet::First_Name + '-',
    .Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE,
};

// Indexed by enumerator value, so each table's order must match its enum declaration in prj.h.
constexpr std::string_view Casing_Images[] = {"UPPERCASE", "lowercase", "MixedCase"};
constexpr std::string_view Value_Kind_Images[] = {"UNDEFINED", "LIST", "SINGLE"};
constexpr std::string_view Trace_Level_Images[] = {"DEFAULT", "MEDIUM", "HIGH"};
constexpr std::string_view Symbol_Policy_Images[] = {"AUTONOMOUS", "COMPLIANT", "CONTROLLED"};
constexpr std::string_view Library_Kind_Images[] = {"STATIC", "DYNAMIC", "RELOCATABLE"};

template <size_t N, typename Kind>
std::string_view Image_Of(const std::string_view (&images)[N], Kind kind) {
  // A value past the table gives an empty view instead of reading out of bounds.
  size_t index = static_cast<size_t>(kind);
  return index < N ? images[index] : std::string_view{};
}

// Lowers ASCII letters only; other bytes pass through unchanged.
std::string Lower_Case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return lower;
}

// Records `suffix` for `language` in the suffix chain headed by `head`.
void Record_Suffix(int32_t& head, Namet::Name_Ref language, Namet::Name_Ref suffix) {
  // Compares Name_Ref values, so the language must be the same entered name; Add_Language_Naming
  // lowers it first for that reason.
  for (int32_t e = head; e != 0; e = Array_Elements[e].Next) {
    if (Array_Elements[e].Index == language) {
      Array_Elements[e].Value.Value = suffix;
      return;
    }
  }
  // No element for the language yet: a new element is added whose Next is the old head.
  Array_Elements.Add_Item(Array_Element_Record{
      .Index = language,
      .Index_Case_Sensitive = false,
      .Value = Value_Record{.Kind = Value_Kind::SINGLE, .Value = suffix},
      .Next = head,
  });
  // The new element becomes the head, so the most recently added language is found first.
  head = Array_Elements.Last();
}

}  // namespace

// Views Suffix_Text in place, so folding Suffix_Text in Start_Up_Data changes this view without
// reassigning it.
std::string_view Project_Suffix{Suffix_Text, 4};
char* Text_Buffer = nullptr;
int32_t Text_Buffer_Last = 0;

Namet::Name_Ref Empty_String_Name = Namet::Null_Name;
Namet::Name_Ref Default_Spec_Suffix = Namet::Null_Name;
Namet::Name_Ref Default_Body_Suffix = Namet::Null_Name;
Namet::Name_Ref Slash_Name = Namet::Null_Name;

Value_Record Nil_Value = {};
Naming_Record Std_Naming = Std_Naming_At_Start;
// Starts with the start-up naming (no suffixes); Fresh_Project_Record substitutes the completed
// scheme.
Project_Record Default_Project_Record = {.Naming = Std_Naming_At_Start};

constinit Table<String_List_Cell> String_Elements{"Prj.String_Elements", "prj:112", 1, 200, 100};
constinit Table<Variable_Record> Variable_Elements{"Prj.Variable_Elements", "prj:160", 1, 200, 100};
constinit Table<Array_Element_Record> Array_Elements{"Prj.Array_Elements", "prj:180", 1, 200, 100};
constinit Table<Array_Record> Arrays{"Prj.Arrays", "prj:200", 1, 200, 100};
constinit Table<Package_Record> Packages{"Prj.Packages", "prj:233", 1, 100, 100};
constinit Table<Project_List_Cell> Project_Lists{"Prj.Project_Lists", "prj:338", 1, 100, 100};
constinit Table<Project_Record> Projects{"Prj.Projects", "prj:566", 1, 100, 100};

std::string_view Image(Value_Kind kind) { return Image_Of(Value_Kind_Images, kind); }
std::string_view Image(Trace_Level level) { return Image_Of(Trace_Level_Images, level); }
std::string_view Image(Symbol_Policy policy) { return Image_Of(Symbol_Policy_Images, policy); }
std::string_view Image(Library_Kind kind) { return Image_Of(Library_Kind_Images, kind); }

int32_t Text_Buffer_Capacity() { return Text_Buffer_Size; }

void Append_To_Buffer(std::string_view text) {
  // The sum is formed in 64 bits so that a large text cannot wrap the int32 count.
  int64_t needed = int64_t(Text_Buffer_Last) + int64_t(text.size());
  if (needed > Text_Buffer_Size) {
    // Growth starts from 100 (or the current size) and doubles until the text fits: with size 100,
    // Last 90 and 30 new characters, needed is 120 and the new size is 200.
    int64_t size = Text_Buffer_Size > 0 ? Text_Buffer_Size : Text_Buffer_First_Size;
    while (size < needed) size *= 2;
    // One extra byte is allocated for the unused slot 0, and the size must still fit int32.
    if (size > INT32_MAX - 1) Memory_Exhausted::Raise("prj:620");
    char* larger = static_cast<char*>(std::malloc(size_t(size) + 1));
    if (larger == nullptr) Memory_Exhausted::Raise("prj:620");
    if (Text_Buffer != nullptr) {
      // Slot 0 is unused, so characters 0 .. Last make Last+1 bytes.
      std::memcpy(larger, Text_Buffer, size_t(Text_Buffer_Last) + 1);
      std::free(Text_Buffer);
    }
    Text_Buffer = larger;
    Text_Buffer_Size = int32_t(size);
  }
  if (!text.empty()) std::memcpy(Text_Buffer + Text_Buffer_Last + 1, text.data(), text.size());
  // Last is set to needed even when text is empty, which leaves it unchanged.
  Text_Buffer_Last = int32_t(needed);
}

void Initialize_Project_Data() {
  if (Initialized) return;
  Initialized = true;
  // The suffix names must be entered before Std_Naming and the Ada suffix chains are filled from
  // them.
  Empty_String_Name = Osint::Enter_Name("");
  Default_Spec_Suffix = Osint::Enter_Name(".ads");
  Default_Body_Suffix = Osint::Enter_Name(".adb");
  Slash_Name = Osint::Enter_Name("/");
  Std_Naming.Spec_Suffix = Default_Spec_Suffix;
  Std_Naming.Body_Suffix = Default_Body_Suffix;
  Std_Naming.Separate_Suffix = Default_Body_Suffix;
  Add_Language_Naming(Snames::Name_Ada, Default_Spec_Suffix, Default_Body_Suffix);
  Prj::Env::Initialize_Environment();
  Prj::Attr::Load_Catalogue();
  // Stores a token kind in the flag byte of each of these three names.
  Namet::Set_Flag_Byte(Snames::Name_Project,
                       static_cast<uint8_t>(Tokens::Token_Kind::TOK_PROJECT));
  Namet::Set_Flag_Byte(Snames::Name_Extends,
                       static_cast<uint8_t>(Tokens::Token_Kind::TOK_EXTENDS));
  Namet::Set_Flag_Byte(Snames::Name_External,
                       static_cast<uint8_t>(Tokens::Token_Kind::TOK_EXTERNAL));
}

void Add_Language_Naming(Namet::Name_Ref language, Namet::Name_Ref spec_suffix,
                         Namet::Name_Ref body_suffix) {
  // Keys the chains by the lower-cased language name, so "Ada" and "ada" share one entry.
  Namet::Name_Ref lower = Osint::Enter_Name(Lower_Case(Namet::Text_Of(language)));
  Record_Suffix(Std_Naming.Spec_Suffixes, lower, spec_suffix);
  Record_Suffix(Std_Naming.Body_Suffixes, lower, body_suffix);
}

void Expect_Token(Tokens::Token_Kind expected, std::string_view text) {
  // Returns without reading a token either way; the caller decides whether to skip.
  if (Tokens::Current_Token == expected) return;
  std::string message(text);
  message += " expected";
  Errutil::Report_Error(message, Tokens::Token_Position);
}

Namet::Name_Ref Empty_String() { return Empty_String_Name; }

std::string Casing_Image(Name_Casing::Casing_Kind casing) {
  size_t index = static_cast<size_t>(casing);
  // UNKNOWN has no image.
  if (index >= std::size(Casing_Images)) Types::Raise_Internal_Error("prj:402");
  return std::string(Casing_Images[index]);
}

// Both sides are lowered before comparing, so "LOWERCASE" matches the image at index 1.
Name_Casing::Casing_Kind Casing_From_Image(std::string_view image) {
  std::string wanted = Lower_Case(image);
  for (size_t i = 0; i < std::size(Casing_Images); i++) {
    if (Lower_Case(Casing_Images[i]) == wanted) return static_cast<Name_Casing::Casing_Kind>(i);
  }
  Types::Raise_Internal_Error("prj:413");
}

Naming_Record Default_Ada_Naming() {
  // Initialises first so that the suffix fields are filled before the copy.
  Initialize_Project_Data();
  return Std_Naming;
}

Project_Record Fresh_Project_Record() {
  Initialize_Project_Data();
  Project_Record record = Default_Project_Record;
  record.Naming = Default_Ada_Naming();
  return record;
}

bool Naming_Equal(const Naming_Record& a, const Naming_Record& b) {
  // Only these five fields are compared; suffix chains and locations are not.
  return a.Dot_Replacement == b.Dot_Replacement && a.Casing == b.Casing &&
         a.Spec_Suffix == b.Spec_Suffix && a.Body_Suffix == b.Body_Suffix &&
         a.Separate_Suffix == b.Separate_Suffix;
}

void Empty_Projects() {
  // Each record's three owned texts are freed and zeroed before the table is reset.
  for (int32_t p = Projects.First(); p <= Projects.Last(); p++) {
    for (Owned_Text* text : {&Projects[p].Spare_Text_1, &Projects[p].Include_Path,
                             &Projects[p].Objects_Path}) {
      std::free(text->Text);
      *text = {};
    }
  }
  Projects.Reset();
}

void Start_Up_Data() {
  Initialized = false;
  Empty_String_Name = Namet::Null_Name;
  Default_Spec_Suffix = Namet::Null_Name;
  Default_Body_Suffix = Namet::Null_Name;
  Slash_Name = Namet::Null_Name;
  Std_Naming = Std_Naming_At_Start;
  Default_Project_Record = Project_Record{.Naming = Std_Naming};
  // Restores the unfolded text first, so repeated start-ups fold ".vdx" itself and not an already
  // folded copy.
  std::memcpy(Suffix_Text, ".vdx", 4);
  Osint::Fold_File_Name_Case(std::span<char>(Suffix_Text, 4));

  String_Elements.Reset();
  Nil_Value = Value_Record{};
  Variable_Elements.Reset();
  Array_Elements.Reset();
  Arrays.Reset();
  Packages.Reset();
  Project_Lists.Reset();
  // Empty_Projects frees the owned texts of the records still held.
  Empty_Projects();
  std::free(Text_Buffer);
  // Allocates 100 characters plus slot 0, freeing any earlier buffer first.
  Text_Buffer = static_cast<char*>(std::malloc(Text_Buffer_First_Size + 1));
  if (Text_Buffer == nullptr) Memory_Exhausted::Raise("prj:620");
  Text_Buffer_Size = Text_Buffer_First_Size;
  Text_Buffer_Last = 0;
}

}  // namespace Prj
