// The message table: recorded messages chained by file and position, the
// text buffer and insertion routines that build them, and duplicate removal.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"
#include "sinput.h"

namespace Erroutc {

using Message_Id = int32_t;  // index in table "Error"; 0 is no message

inline constexpr int32_t Max_Message_Length = 590;

// One recorded message, the element of table "Error".
struct Message_Record {
  int32_t Text_Start = 0;   // the text is kept in the unit's character pool
  int32_t Text_Length = 0;
  Message_Id Next = 0;
  Sinput::File_Index Sfile = 0;
  Sinput::Position Sptr = Sinput::No_Position;
  Sinput::Position Optr = Sinput::No_Position;
  int32_t Line = 0;
  int32_t Col = 0;
  bool Warn = false;
  bool Style = false;
  bool Serious = false;
  bool Uncond = false;
  bool Msg_Cont = false;
  bool Deleted = false;
};

// Element of table "Warnings": a range in which warnings are suppressed.
struct Warning_Range {
  Sinput::Position Start = 0;
  Sinput::Position Stop = 0;
};

extern Message_Id First_Message;    // head of the chain of kept messages
extern Message_Id Current_Message;  // entry of the message last recorded
extern Message_Id Last_Linked;      // message last put into the chain; 0 for none
extern Sinput::File_Index Last_Listed_File;

// The text being built (1-based, positions 1 .. Message_Length).
extern char Message_Buffer[Max_Message_Length + 1];
extern int32_t Message_Length;

// Classification of the message being recorded.
extern bool Is_Warning;
extern bool Is_Style;
extern bool Is_Serious;
extern bool Is_Unconditional;
extern bool Is_Continuation;
extern bool Last_Killed;
extern bool Quoting_By_Hand;
extern Sinput::File_Index Flag_File;

// Start-up: tables "Error" and "Warnings" emptied, chain and counters reset.
void Start_Up();
// Tables "Error" and "Warnings" back to their first storage, the chain,
// the current message and the three counters to 0.
void Empty_Message_Tables();

// Record access.
Message_Record& Message(Message_Id id);
std::string_view Text_Of(Message_Id id);
Message_Id Last_Message();
// id itself when kept, else the first message after it that is not deleted.
Message_Id Next_Kept_Message(Message_Id id);
// Appends a record whose text is the current Message_Buffer; gives its id.
Message_Id Add_Message(const Message_Record& record);

bool Errors_Were_Reported();

// Sets the five classification flags from a template (a template that
// starts with '\' leaves them as they are).
void Classify_Message(std::string_view text);

// Text builders on Message_Buffer.
void Add_Char(char c);
void Add_Text(std::string_view text);
void Add_Decimal(int32_t value);
void Add_Work_Buffer();
void Add_Quote();
void Add_Separating_Blank();
void Add_Blank_Unless_Quote();

// The insertion characters.
void Add_Name_Insertion();           // '%'
void Add_File_Name_Insertion();      // '{'
void Add_Reserved_Name_Insertion();  // '*'
void Add_Reserved_Word(std::string_view word);
void Add_Location_Insertion(Sinput::Position location, Sinput::Position flag);  // '#'
void Add_System_Name();
void Add_Number_Insertion();  // '^'

// Warning suppression ranges.
bool Warning_Suppressed_At(Sinput::Position p);
void Suppress_Warnings_From(Sinput::Position p);
void Resume_Warnings_At(Sinput::Position p);

// Duplicate removal at listing time.
bool Same_Message_Text(Message_Id m1, Message_Id m2);
void Delete_Message_Chain(Message_Id deleted, Message_Id kept);
void Drop_Duplicate(Message_Id m1, Message_Id m2);

// Listing helpers.
void Print_Line_Number(int32_t n);
void Print_Message_Text(Message_Id id);
Message_Id Print_Line_Messages(Message_Id e);

}  // namespace Erroutc
