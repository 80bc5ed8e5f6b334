// Global option settings and the configuration-switch operations.
#include "options.h"

#include "tool_version.h"

namespace Options {

bool Verbose = false;
bool Quiet = false;
char Identifier_Set = 'p';
int32_t Max_File_Name_Length = 2147483647;
Warning_Mode Warning_Handling = Warning_Mode::NORMAL;
int32_t Error_Limit = 9999;
Wide_Chars::Encoding_Method Wide_Encoding = Wide_Chars::Encoding_Method::WC_BRACKETS;
bool Upper_Half_Encoding = false;
Operating_Mode_Kind Operating_Mode = Operating_Mode_Kind::GENERATE_CODE;
bool Ada_83_Mode = false;
bool Ada_95_Mode = true;
bool Try_Semantics = false;
bool Obsolescence_Warnings = false;
bool Style_Checks_On = false;
bool Comment_Style_Mode = false;
bool Short_Message_Form = false;
bool List_Main_Source = false;
bool Full_Names_In_Messages = false;
bool Tag_Errors = false;

Search_Flags_Record Search_Flags;

std::string Tree_Version_Text;
std::string Tree_Version_Read;

bool Assertions_Enabled = false;
bool Dynamic_Elaboration_Checks = false;
bool Extensions_Allowed = false;
bool Polling_Required = false;
bool Fixed_Size_Rule = false;
Name_Casing::Casing_Kind External_Import_Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE;
Name_Casing::Casing_Kind External_Export_Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE;

namespace {
Config_Switches Saved_Config;
}  // namespace

void Register_Config_Switches() { Saved_Config = Save_Config_Switches(); }

Config_Switches Save_Config_Switches() {
  return Config_Switches{Ada_83_Mode,        Assertions_Enabled, Dynamic_Elaboration_Checks,
                         Extensions_Allowed, Polling_Required,   Fixed_Size_Rule,
                         External_Import_Casing, External_Export_Casing};
}

void Restore_Config_Switches(const Config_Switches& values) {
  Ada_83_Mode = values.Ada_83_Mode;
  Ada_95_Mode = !values.Ada_83_Mode;
  Assertions_Enabled = values.Assertions_Enabled;
  Dynamic_Elaboration_Checks = values.Dynamic_Elaboration_Checks;
  Extensions_Allowed = values.Extensions_Allowed;
  Polling_Required = values.Polling_Required;
  Fixed_Size_Rule = values.Fixed_Size_Rule;
  External_Import_Casing = values.External_Import_Casing;
  External_Export_Casing = values.External_Export_Casing;
}

void Set_Config_Switches(bool internal_unit) {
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

void Start_Up_Data() {
  Tree_Version_Text = Tool_Version::Version_Text();
  Tree_Version_Read.assign(Tree_Version_Text.size(), ' ');
}

}  // namespace Options
