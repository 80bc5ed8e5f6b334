// Message counters and insertion values.
#include "err_vars.h"

namespace Err_Vars {

// Errutil's Count_Message raises these counters, and Erroutc's Delete_Message_Chain lowers them
// again when duplicates are dropped.
int32_t Error_Count = 0;
int32_t Warning_Count = 0;
int32_t Serious_Error_Count = 0;

Namet::Name_Ref Insert_Name_1 = Namet::Null_Name;
Namet::Name_Ref Insert_Name_2 = Namet::Null_Name;
Namet::Name_Ref Insert_Name_3 = Namet::Null_Name;

Sinput::Position Insert_Position = Sinput::No_Position;
// After each '^' insertion Insert_Number_2 moves into Insert_Number_1, so two numbers are inserted
// in order.
Uintp::Uint Insert_Number_1 = Uintp::Uint_0;
Uintp::Uint Insert_Number_2 = Uintp::Uint_0;
int32_t Insert_Column = 0;

int32_t Raise_On_Error = 0;

// Restores the values that the definitions above start with, so a later run begins as the first
// did.
void Start_Up_Data() {
  Error_Count = 0;
  Warning_Count = 0;
  Serious_Error_Count = 0;
  Insert_Name_1 = Namet::Null_Name;
  Insert_Name_2 = Namet::Null_Name;
  Insert_Name_3 = Namet::Null_Name;
  Insert_Position = Sinput::No_Position;
  Insert_Number_1 = Uintp::Uint_0;
  Insert_Number_2 = Uintp::Uint_0;
  Insert_Column = 0;
  Raise_On_Error = 0;
}

}  // namespace Err_Vars
