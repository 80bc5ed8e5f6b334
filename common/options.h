// Global option settings read across the system. Almost all keep their
// initial values; the switches of vdx2make set Verbose and Quiet, and the
// host start-up sets Identifier_Set and Max_File_Name_Length.
#pragma once

#include <cstdint>
#include <string>

#include "name_casing.h"
#include "wide_chars.h"

namespace Options {

// Factor applied to every table's initial capacity.
inline constexpr int32_t Capacity_Multiplier = 1;

enum class Warning_Mode : uint8_t { SUPPRESS, NORMAL, TREAT_AS_ERROR };
enum class Operating_Mode_Kind : uint8_t { CHECK_SYNTAX, CHECK_SEMANTICS, GENERATE_CODE };

// The options of the file search routines.
struct Search_Flags_Record {
  bool Look_In_Primary_Dir = true;     // lookups try the primary directory first
  bool No_Default_Source_Dirs = false; // suppresses the default source directories
  bool No_Default_Object_Dirs = false; // suppresses the default library directories
  bool Runtime_Source_Path_Set = false;
  bool Runtime_Library_Path_Set = false;
  bool Debug_Output_Generated = false; // names ending with ".dg" are taken as they are
  bool Check_Object_Consistency = false;
  uint16_t Search_Option_Pair = 0;     // set to 0 by the search-table set-up; saved in tree files
};

// The configuration values: Ada_83_Mode (with Ada_95_Mode as its negation),
// five further flags and two casings. Only the four operations below and
// the tree files touch them.
struct Config_Switches {
  bool Ada_83_Mode = false;
  bool Assertions_Enabled = false;
  bool Dynamic_Elaboration_Checks = false;
  bool Extensions_Allowed = false;
  bool Polling_Required = false;
  bool Fixed_Size_Rule = false;
  Name_Casing::Casing_Kind External_Import_Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE;
  Name_Casing::Casing_Kind External_Export_Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE;
};

// Every option with its initial value, named here only: the options are
// the fields of the one instance Settings (Options::Settings.Verbose), and
// the start-up assigns a fresh record, so an option added to the record
// starts afresh with the others.
struct Settings_Record {
  bool Verbose = false;                                   // -v
  bool Quiet = false;                                     // -q
  char Identifier_Set = 'p';                              // host start-up
  int32_t Max_File_Name_Length = 2147483647;              // host start-up
  Warning_Mode Warning_Handling = Warning_Mode::NORMAL;
  int32_t Error_Limit = 9999;
  Wide_Chars::Encoding_Method Wide_Encoding = Wide_Chars::Encoding_Method::WC_BRACKETS;
  bool Upper_Half_Encoding = false;
  Operating_Mode_Kind Operating_Mode = Operating_Mode_Kind::GENERATE_CODE;
  bool Ada_95_Mode = true;                                // not Config.Ada_83_Mode
  bool Try_Semantics = false;
  bool Obsolescence_Warnings = false;
  bool Style_Checks_On = false;
  bool Comment_Style_Mode = false;
  bool Short_Message_Form = false;
  bool List_Main_Source = false;
  bool Full_Names_In_Messages = false;
  bool Tag_Errors = false;
  Search_Flags_Record Search_Flags;
  Config_Switches Config;
};
extern Settings_Record Settings;

// The version text as written to tree files, and a buffer of its length for
// the text read back from one. Made by Start_Up_Data.
extern std::string Tree_Version_Text;
extern std::string Tree_Version_Read;

// Saved copies := current values.
void Register_Config_Switches();
Config_Switches Save_Config_Switches();
void Restore_Config_Switches(const Config_Switches& values);
// For an internal unit the six flags take fixed values (all False, so
// Ada_95_Mode is True); otherwise, and always for the two casings, the saved
// copies.
void Set_Config_Switches(bool internal_unit);

// Unit start-up: Settings and the saved configuration copies back to a
// fresh record; makes Tree_Version_Text and Tree_Version_Read.
void Start_Up_Data();

// --- Tree files ---------------------------------------------------------------

// The option record of tree files.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Options
