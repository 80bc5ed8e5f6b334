// Global option settings and the configuration-switch operations.
#include "options.h"

#include "tool_version.h"
#include "tree_io.h"

namespace Options {

// Start_Up_Data replaces this one instance with a fresh Settings_Record, so every field returns to
// its declared initial value.
constinit Settings_Record Settings;

std::string Tree_Version_Text;
std::string Tree_Version_Read;

namespace {
// Taken by Register_Config_Switches. Set_Config_Switches always starts from it, and tree files
// carry its Ada_83_Mode, not the one in Settings.Config.
Config_Switches Saved_Config;
}  // namespace

void Register_Config_Switches() { Saved_Config = Save_Config_Switches(); }

Config_Switches Save_Config_Switches() { return Settings.Config; }

void Restore_Config_Switches(const Config_Switches& values) {
  Settings.Config = values;
  // Keeps Ada_95_Mode the negation of Ada_83_Mode; assigning Settings.Config directly would leave
  // Ada_95_Mode stale.
  Settings.Ada_95_Mode = !values.Ada_83_Mode;
}

void Set_Config_Switches(bool internal_unit) {
  // The two casings therefore always come from the saved copy; with no Register call since
  // Start_Up_Data, that copy is a default record.
  Config_Switches values = Saved_Config;
  if (internal_unit) {
    values.Ada_83_Mode = false;
    values.Assertions_Enabled = false;
    values.Dynamic_Elaboration_Checks = false;
    values.Extensions_Allowed = false;
    values.Polling_Required = false;
    values.Fixed_Size_Rule = false;
  }
  Restore_Config_Switches(values);
}


namespace {

// Options that only tree files carry; nothing in this system reads them.
struct Tree_Only_Record {
  // Overwritten by Load_From_Tree; the default matches the constant that Save_To_Tree writes
  // first.
  int32_t Tag = 2;
  bool Flags_After_Ada_83[3] = {false, false, false};
  uint8_t Option_Byte = 0;
  bool Flags_After_Version[5] = {true, false, false, false, false};
  bool Flag_After_Mode = false;
  bool Last_Flag = false;
};
Tree_Only_Record Tree_Only;

}  // namespace

void Start_Up_Data() {
  Settings = Settings_Record{};
  Saved_Config = Config_Switches{};
  Tree_Only = Tree_Only_Record{};
  Tree_Version_Text = Tool_Version::Version_Text();
  // Sized only after Tree_Version_Text is made, e.g. five blanks for "3.4.6", so Get_Version_Text
  // can compare a stored length with this size.
  Tree_Version_Read.assign(Tree_Version_Text.size(), ' ');
}

// --- Tree files ---------------------------------------------------------------

namespace {

// The packing calls below pass literal byte counts for these fields; a size change would copy part
// of a field or bytes beyond it, so the build stops instead.
static_assert(sizeof(Settings.Warning_Handling) == 1 && sizeof(Settings.Operating_Mode) == 1 &&
                  sizeof(Settings.Wide_Encoding) == 1,
              "one-byte options are packed as one byte");
static_assert(sizeof(Settings.Search_Flags.Search_Option_Pair) == 2,
              "the search option pair is two bytes");

// The version text read back: into Tree_Version_Read when its length
// matches, otherwise Tree_Version_Read shows "?" and the text is read past.
void Get_Version_Text() {
  int32_t length = Tree_IO::Get_Integer();
  if (length == int32_t(Tree_Version_Read.size())) {
    Tree_IO::Get_Packed_Data(Tree_Version_Read.data(), length);
  } else {
    Tree_Version_Read.assign(Tree_Version_Read.size(), '?');
    Tree_IO::Get_Packed_Text(length);
  }
}

}  // namespace

void Save_To_Tree() {
  // Load_From_Tree reads these values back in the same order and widths; changing one function
  // without the other misaligns every later field.
  Tree_IO::Put_Integer(2);
  Tree_IO::Put_Boolean(Settings.Short_Message_Form);
  Tree_IO::Put_Boolean(Settings.Comment_Style_Mode);
  Tree_IO::Put_Char(Settings.Identifier_Set);
  Tree_IO::Put_Integer(Settings.Max_File_Name_Length);
  Tree_IO::Put_Packed_Data(&Settings.Search_Flags.Search_Option_Pair, 2);
  Tree_IO::Put_Boolean(Settings.Verbose);
  Tree_IO::Put_Packed_Data(&Settings.Warning_Handling, 1);
  // Load_From_Tree restores this into the saved copy, so it reaches Settings.Config only through a
  // later Set_Config_Switches or Restore_Config_Switches.
  Tree_IO::Put_Boolean(Saved_Config.Ada_83_Mode);
  for (bool flag : Tree_Only.Flags_After_Ada_83) Tree_IO::Put_Boolean(flag);
  Tree_IO::Put_Boolean(Settings.List_Main_Source);
  Tree_IO::Put_String(Tree_Version_Text);
  Tree_IO::Put_Packed_Data(&Tree_Only.Option_Byte, 1);
  for (bool flag : Tree_Only.Flags_After_Version) Tree_IO::Put_Boolean(flag);
  Tree_IO::Put_Packed_Data(&Settings.Operating_Mode, 1);
  Tree_IO::Put_Boolean(Tree_Only.Flag_After_Mode);
  Tree_IO::Put_Boolean(Settings.Try_Semantics);
  Tree_IO::Put_Packed_Data(&Settings.Wide_Encoding, 1);
  Tree_IO::Put_Boolean(Settings.Upper_Half_Encoding);
  Tree_IO::Put_Boolean(Tree_Only.Last_Flag);
}

void Load_From_Tree() {
  Tree_Only.Tag = Tree_IO::Get_Integer();
  Settings.Short_Message_Form = Tree_IO::Get_Boolean();
  Settings.Comment_Style_Mode = Tree_IO::Get_Boolean();
  Settings.Identifier_Set = Tree_IO::Get_Char();
  Settings.Max_File_Name_Length = Tree_IO::Get_Integer();
  Tree_IO::Get_Packed_Data(&Settings.Search_Flags.Search_Option_Pair, 2);
  Settings.Verbose = Tree_IO::Get_Boolean();
  Tree_IO::Get_Packed_Data(&Settings.Warning_Handling, 1);
  Saved_Config.Ada_83_Mode = Tree_IO::Get_Boolean();
  for (bool& flag : Tree_Only.Flags_After_Ada_83) flag = Tree_IO::Get_Boolean();
  Settings.List_Main_Source = Tree_IO::Get_Boolean();
  Get_Version_Text();
  Tree_IO::Get_Packed_Data(&Tree_Only.Option_Byte, 1);
  for (bool& flag : Tree_Only.Flags_After_Version) flag = Tree_IO::Get_Boolean();
  Tree_IO::Get_Packed_Data(&Settings.Operating_Mode, 1);
  Tree_Only.Flag_After_Mode = Tree_IO::Get_Boolean();
  Settings.Try_Semantics = Tree_IO::Get_Boolean();
  Tree_IO::Get_Packed_Data(&Settings.Wide_Encoding, 1);
  Settings.Upper_Half_Encoding = Tree_IO::Get_Boolean();
  Tree_Only.Last_Flag = Tree_IO::Get_Boolean();
}

}  // namespace Options
