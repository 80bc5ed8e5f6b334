// The project environment's state, its start-up and the helpers its files
// share.
#include "prj_env.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "console.h"
#include "memory_exhausted.h"
#include "osint.h"
#include "prj_com.h"
#include "prj_env_internal.h"
#include "types.h"

namespace Prj::Env {

namespace {
// Capacity reserved at start-up, and the base for doubling when no storage exists yet.
constexpr int32_t Path_Buffer_First_Size = 1024;
// Characters the buffer can hold, not counting slot 0.
int32_t Path_Buffer_Size = 0;
}  // namespace

char* Path_Buffer = nullptr;
int32_t Path_Length = 0;

constinit Table<Prj::Naming_Record> Namings{"Prj.Env.Namings", "prj-env:64", 1, 5, 100};
constinit Table<Namet::Name_Ref> Path_Files{"Prj.Env.Path_Files", "prj-env:76", 1, 50, 50};

Namet::Name_Ref Current_Source_Path_File = Namet::Null_Name;
Namet::Name_Ref Current_Object_Path_File = Namet::Null_Name;
bool Include_File_Variable_Set = false;
bool Objects_File_Variable_Set = false;
bool Write_Mapping_Entries = true;

int32_t Path_Buffer_Capacity() { return Path_Buffer_Size; }

// Freeing the buffer and setting it to null first lets Start_Up run again, and Reserve_Path_Buffer
// then allocates anew without copying.
void Start_Up() {
  std::free(Path_Buffer);
  Path_Buffer = nullptr;
  Path_Buffer_Size = 0;
  Path_Length = 0;
  Internal::Reserve_Path_Buffer(Path_Buffer_First_Size);
  Namings.Reset();
  Path_Files.Reset();
  Path_Files.Set_Top(0);
  Current_Source_Path_File = Namet::Null_Name;
  Current_Object_Path_File = Namet::Null_Name;
  Include_File_Variable_Set = false;
  Objects_File_Variable_Set = false;
  Write_Mapping_Entries = true;
}

void Initialize_Environment() {}

namespace Internal {

// Capacity doubles from its current value, or from 1024 when there is none, until needed fits. For
// example, with 1024 and needed 3000 it goes to 2048, then 4096. One extra byte is allocated
// because the buffer is 1-based. Characters 1..Path_Length are copied across. A size too large for
// int32 is handled like a failed allocation.
void Reserve_Path_Buffer(int64_t needed) {
  if (needed <= Path_Buffer_Size) return;
  int64_t size = Path_Buffer_Size > 0 ? Path_Buffer_Size : Path_Buffer_First_Size;
  while (size < needed) size *= 2;
  char* larger =
      size <= INT32_MAX - 1 ? static_cast<char*>(std::malloc(size_t(size) + 1)) : nullptr;
  if (larger == nullptr) Memory_Exhausted::Raise("prj-env");
  if (Path_Buffer != nullptr) {
    std::memcpy(larger + 1, Path_Buffer + 1, size_t(Path_Length));
    std::free(Path_Buffer);
  }
  Path_Buffer = larger;
  Path_Buffer_Size = int32_t(size);
}

// Raises an internal error naming the index rather than returning a record for a non-project.
Prj::Project_Record& Project_At(int32_t project) {
  if (!Is_Project(project))
    Types::Raise_Internal_Error("prj-env: no project " + std::to_string(project));
  return Prj::Projects[project];
}

void Clear_Walk_Marks() {
  for (int32_t p = 1; p <= Prj::Projects.Last(); p++) Prj::Projects[p].Walk_Mark = false;
}

// A failed write and a partial write both go to Failure_Hook with the caller's message; nothing is
// retried.
void Write_Checked(int descriptor, std::string_view bytes, std::string_view message) {
  ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
  if (written < 0 || size_t(written) != bytes.size()) Prj::Com::Failure_Hook(message, "", "");
}

void Close_Checked(int descriptor) {
  if (::close(descriptor) != 0) Prj::Com::Failure_Hook("disk full", "", "");
}

// Prints only at trace level HIGH; the DEFAULT setting prints nothing.
void Trace_Line(std::string_view text) {
  if (Prj::Com::Trace_Setting != Prj::Trace_Level::HIGH) return;
  Console::Put_Text_Line(text);
}

std::string Quoted(std::string_view text, std::string_view name) {
  std::string line(text);
  line += '"';
  line += name;
  line += '"';
  return line;
}

// Returns a copy in the host's file-name case; the argument is left unchanged.
std::string Folded(std::string_view text) {
  std::string folded(text);
  Osint::Fold_File_Name_Case(std::span<char>(folded.data(), folded.size()));
  return folded;
}

}  // namespace Internal

}  // namespace Prj::Env
