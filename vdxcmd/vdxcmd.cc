// The companion command: dispatch on the command word, the usage text and
// banner, and the commands pwd, cat, to_lower and prefix.
#include "vdxcmd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console.h"
#include "host_units.h"
#include "namet.h"
#include "osint.h"
#include "raw_io.h"
#include "tool_version.h"

namespace Vdxcmd {

namespace {

// What the command writes on standard output, written once at the end.
std::string Result;

using Command_Procedure = int (*)(std::span<const std::string_view> arguments);

struct Command {
  std::string_view Word;
  int Minimum_Count;  // of arguments, the command word included
  int Maximum_Count;
  Command_Procedure Procedure;
};

constexpr int Any_Count = 1 << 30;

int Run_Banner(std::span<const std::string_view>) {
  Console::Use_Error_Stream();
  Console::Put_Text("VDXCMD ");
  Console::Put_Text(Tool_Version::Version_Text());
  Console::Put_Text(" companion command of the generated Makefiles");
  Console::End_Line();
  Print_Usage_And_Exit();
}

int Run_Pwd(std::span<const std::string_view>) {
  std::string directory = Osint::Current_Directory(Stop_Unexpected);
  if (directory.empty() || (directory.back() != '/' && directory.back() != '\\')) directory += '/';
  Put(Forward_Slash_Form(directory));
  return 0;
}

int Run_Cat(std::span<const std::string_view> arguments) {
  return Print_File_Contents(arguments[2]);
}

int Run_To_Lower(std::span<const std::string_view> arguments) {
  for (size_t j = 2; j < arguments.size(); ++j) {
    Put(Osint::Latin_1_Lower_Text(arguments[j]));
    if (j + 1 < arguments.size()) Put(" ");
  }
  return 0;
}

int Run_To_Absolute(std::span<const std::string_view> arguments) {
  for (size_t j = 3; j < arguments.size(); ++j) {
    Put(Absolute_Form(arguments[2], arguments[j]));
    if (j + 1 < arguments.size()) Put(" ");
  }
  return 0;
}

int Run_Extend(std::span<const std::string_view> arguments) {
  for (size_t j = 3; j < arguments.size(); ++j) {
    Print_With_Subdirectories(Absolute_Form(arguments[2], arguments[j]));
    if (j + 1 < arguments.size()) Put(" ");
  }
  return 0;
}

int Run_Deps(std::span<const std::string_view> arguments) {
  return Rewrite_Dependency_File(arguments[2], arguments[3], arguments.size() == 5);
}

int Run_Stamp(std::span<const std::string_view> arguments) {
  return Transfer_Time_Stamp(arguments[2], arguments[3]);
}

int Run_Prefix(std::span<const std::string_view>) {
  Osint::Load_Command_Name();
  const std::string_view name(&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length));
  Put(Prefix_Of_Program(Find_Program(name, std::getenv("PATH"))));
  return 0;
}

// In the order the words are compared.
constexpr Command Commands[] = {
    {"-v", 1, Any_Count, Run_Banner},
    {"pwd", 1, Any_Count, Run_Pwd},
    {"cat", 2, 2, Run_Cat},
    {"to_lower", 2, Any_Count, Run_To_Lower},
    {"to_absolute", 3, Any_Count, Run_To_Absolute},
    {"extend", 2, Any_Count, Run_Extend},
    {"deps", 3, 4, Run_Deps},
    {"stamp", 3, 3, Run_Stamp},
    {"prefix", 1, Any_Count, Run_Prefix},
};

constexpr std::string_view Usage_Lines[] = {
    "usage: vdxcmd cmd [arguments]",
    "where cmd is one of the following commands:",
    "  pwd         display current directory",
    "  to_lower    display next argument in lower case",
    "  to_absolute convert pathnames to absolute directories when needed",
    "  cat         dump contents of a given file",
    "  extend      handle recursive directories (\"/**\" notation)",
    "  deps        post process dependency makefiles",
    "  stamp       copy file time stamp from file1 to file2",
};

bool Is_Program_File(const std::string& name) {
  return Osint::Is_Regular_File(name) && access(name.c_str(), X_OK) == 0;
}

}  // namespace

// Host_Units::Start_Up also starts Temp_Files' replacement of a file, which
// deps uses; TMPDIR, which only project reading needs, is not read.
void Start_Up() {
  Host_Units::Start_Up();
  Result.clear();
}

int Main(std::span<const std::string_view> arguments) {
  const int count = static_cast<int>(arguments.size()) - 1;  // the command word included
  Require_Or_Usage(count > 0);
  int status = 0;
  for (const Command& command : Commands) {
    if (arguments[1] == command.Word) {
      Require_Or_Usage(count >= command.Minimum_Count && count <= command.Maximum_Count);
      status = command.Procedure(arguments);
      break;
    }
  }
  if (!Raw_Io::Write_All(1, Result)) return 2;
  return status;
}

void Stop_Unexpected(std::string_view text) {
  Osint::Put_Error_Line({text});
  std::exit(1);
}

void Require_Or_Usage(bool condition) {
  if (!condition) Print_Usage_And_Exit();
}

void Print_Usage_And_Exit() {
  Console::Use_Error_Stream();
  for (std::string_view line : Usage_Lines) Console::Put_Text_Line(line);
  std::exit(1);
}

void Put(std::string_view text) { Result += text; }

bool Read_All(int descriptor, size_t length, std::string& bytes) {
  bytes.assign(length, '\0');
  size_t got = 0;
  while (got < length) {
    const ssize_t count = read(descriptor, bytes.data() + got, length - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    got += static_cast<size_t>(count);
  }
  bytes.resize(got);
  return true;
}

int Print_File_Contents(std::string_view name) {
  // Opening a FIFO or a device must not wait: make would wait with it.
  const int descriptor =
      open(std::string(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return 2;
  struct stat status {};
  std::string bytes;
  // Only a regular file is read, as far as its length; a FIFO or a device
  // gives nothing, and a directory has no contents to give.
  const bool ok = fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode) &&
                  (!S_ISREG(status.st_mode) ||
                   Read_All(descriptor, static_cast<size_t>(status.st_size), bytes));
  close(descriptor);
  if (!ok) return 2;
  Put(bytes);
  return 0;
}

std::string Prefix_Of_Program(std::string_view found_path) {
  // The last '/' at index 4 or later; the prefix needs "/bin" before it and
  // at least one character before that.
  long i = static_cast<long>(found_path.size()) - 1;
  while (i >= 4 && found_path[static_cast<size_t>(i)] != '/') --i;
  if (i > 5 && found_path.substr(static_cast<size_t>(i) - 4, 4) == "/bin") {
    return std::string(found_path.substr(0, static_cast<size_t>(i) - 4));
  }
  return "";
}

std::string Find_Program(std::string_view name, const char* path_list) {
  std::string searched(name);
  const std::string_view suffix = Osint::Host.Executable_Suffix;
  if (!suffix.empty() && searched.find(suffix) == std::string::npos) searched += suffix;
  if (Osint::Is_Absolute_Path(searched) || searched.find('/') != std::string::npos) {
    if (Is_Program_File(searched)) return searched;
  }
  if (path_list == nullptr) return "";
  std::string_view rest = path_list;
  while (!rest.empty()) {
    const size_t cut = rest.find(Osint::Host.Path_List_Separator);
    const std::string_view element = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (element.empty()) continue;
    std::string candidate(element);
    if (candidate.back() != '/') candidate += '/';
    candidate += searched;
    if (Is_Program_File(candidate)) return candidate;
  }
  return "";
}

}  // namespace Vdxcmd
