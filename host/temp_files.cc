// Temporary files in TMPDIR or the current directory, and files replaced
// through a temporary file beside them.
#include "temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "console.h"
#include "options.h"
#include "osint.h"
#include "raw_io.h"

namespace Temp_Files {

std::string Temporary_Directory;

namespace {

bool Not_Yet_Announced = true;

// The process id in temporary names, asked for once; 0: not yet.
pid_t Process_Id = 0;

// The temporary file of Replace_File and the name the signal handler
// removes. The name is published before the file is created and withdrawn
// after it is renamed or removed, and the text is changed only while it is
// withdrawn: the handler may then remove a name that does not exist (yet or
// any more), which is harmless since the name holds this process's id, but
// never misses a file that does.
std::string Temporary_Name;
std::atomic<const char*> Published_Name{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

extern "C" void Remove_Temporary_And_Reraise(int signal_number) {
  const char* name = Published_Name.load();
  if (name != nullptr) unlink(name);
  // The handler ran with SA_RESETHAND: the default action is back, and the
  // signal, held back until the handler returns, then ends the program.
  raise(signal_number);
}

// Creates a fresh file beside target, published for the handler; its
// descriptor, or -1 with errno set and nothing published. A file meant to
// get other permission bits is made private first, so that no one opens it
// before it has them.
int Create_Temporary(std::string_view target, std::string_view prefix, int mode) {
  if (Process_Id == 0) Process_Id = getpid();
  const size_t slash = target.rfind('/');
  std::string base(target.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  base += prefix;
  base += std::to_string(Process_Id);
  for (int attempt = 0; attempt < 100; attempt++) {
    Temporary_Name = base + (attempt == 0 ? "" : "." + std::to_string(attempt)) + ".tmp";
    Published_Name.store(Temporary_Name.c_str());
    const int descriptor = open(Temporary_Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                mode < 0 ? 0666 : 0600);
    if (descriptor >= 0 && (mode < 0 || fchmod(descriptor, mode_t(mode) & 07777) == 0)) {
      return descriptor;
    }
    const int error = errno;
    if (descriptor >= 0) {
      close(descriptor);
      unlink(Temporary_Name.c_str());
    }
    Published_Name.store(nullptr);
    errno = error;
    if (descriptor >= 0 || error != EEXIST) return -1;
  }
  return -1;
}

// Symbolic links resolved when the path exists; otherwise its lexical form.
std::string Normalized(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return Osint::Lexically_Normal(path);
}

void Announce_Directory() {
  if (!Options::Settings.Verbose || !Not_Yet_Announced) return;
  Not_Yet_Announced = false;
  Console::Put_Text("TMPDIR = \"");
  Console::Put_Text(Temporary_Directory);
  Console::Put_Text("\"");
  Console::End_Line();
}

}  // namespace

void Start_Up() {
  Process_Id = 0;
  Published_Name.store(nullptr);
  Temporary_Name.clear();
}

void Start_Up_Temporary_Directory() {
  Temporary_Directory.clear();
  Not_Yet_Announced = true;
  const char* value = std::getenv("TMPDIR");
  if (value != nullptr && Osint::Is_Absolute_Path(value)) Temporary_Directory = Normalized(value);
}

// The file is made directly under the directory rather than by changing
// the current directory there and back: the name and the file are the same
// and the process's current directory is never disturbed.
Temp_File Create_In_Temp_Dir() {
  std::string dir = Osint::Current_Directory();
  if (!Temporary_Directory.empty()) {
    Announce_Directory();
    dir = Temporary_Directory;
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::string name = dir + "vdxtmpXXXXXX";
  Temp_File file;
  file.Descriptor = ::mkstemp(name.data());
  if (file.Descriptor < 0) {
    file.Descriptor = -1;
    return file;
  }
  const std::string full = Normalized(name);
  file.Name = Osint::Enter_Name(full);
  return file;
}

// Neither the signal mask nor anything else is changed per file: the
// published name alone keeps an interrupt from leaving the file behind.
Replace_Failure Replace_File(std::string_view target, std::string_view prefix,
                             std::string_view text, int mode) {
  // Copied first: once the temporary file exists, nothing may run out of
  // storage and raise before it is renamed or removed.
  const std::string name(target);
  const int descriptor = Create_Temporary(target, prefix, mode);
  if (descriptor < 0) return Replace_Failure::CREATE;
  Replace_Failure failure =
      Raw_Io::Write_All(descriptor, text) ? Replace_Failure::NONE : Replace_Failure::WRITE;
  int error = errno;
  if (close(descriptor) != 0 && failure == Replace_Failure::NONE) {
    failure = Replace_Failure::WRITE;
    error = errno;
  }
  if (failure == Replace_Failure::NONE && rename(Temporary_Name.c_str(), name.c_str()) != 0) {
    failure = Replace_Failure::RENAME;
    error = errno;
  }
  if (failure != Replace_Failure::NONE) unlink(Temporary_Name.c_str());
  Published_Name.store(nullptr);
  errno = error;
  return failure;
}

void Remove_Temporary_On_Interrupts() {
  struct sigaction action {};
  action.sa_handler = Remove_Temporary_And_Reraise;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal_number : Interrupt_Signals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : Interrupt_Signals) {
    struct sigaction previous {};
    if (sigaction(signal_number, nullptr, &previous) != 0) continue;
    // A run started to ignore the signal keeps ignoring it.
    if (previous.sa_handler == SIG_IGN) continue;
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace Temp_Files
