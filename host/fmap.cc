// File-name mapping: the mapping tables, their hash tables and the mapping
// file they are read from and appended to.
#include "fmap.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "console.h"
#include "options.h"
#include "osint.h"
#include "table.h"

namespace Fmap {

// Number of entries that came from the last mapping file read. Write_New_Mappings appends only
// entries past it, and 0 makes it rewrite the file.
int32_t Last_Read = 0;

namespace {

// A hash table from a name to a number, chained through a table of
// elements; bucket heads of 0 mean an empty chain.
struct Map_Element {
  Namet::Name_Ref Key = Namet::Null_Name;
  int32_t Value = 0;
  // Index of the next element in the same bucket; 0 ends the chain, so no element may sit at index
  // 0.
  int32_t Next = 0;
};

struct Name_Map {
  Table<Map_Element> Elements;
  int32_t Heads[Hash_Buckets];

  void Empty() {
    Elements.Reset();
    for (int32_t& head : Heads) head = 0;
  }
  static int32_t Name_Hash(Namet::Name_Ref name) {
    // Reducing through an unsigned value keeps the bucket index non-negative for any name
    // reference.
    return static_cast<int32_t>(static_cast<uint32_t>(name) % Hash_Buckets);
  }
  int32_t Find(Namet::Name_Ref key) const {
    for (int32_t e = Heads[Name_Hash(key)]; e != 0; e = Elements[e].Next) {
      if (Elements[e].Key == key) return e;
    }
    return 0;
  }
  // The value of key, or absent when key has none.
  int32_t Get(Namet::Name_Ref key, int32_t absent) const {
    const int32_t e = Find(key);
    return e == 0 ? absent : Elements[e].Value;
  }
  void Set(Namet::Name_Ref key, int32_t value) {
    const int32_t e = Find(key);
    if (e != 0) {
      Elements[e].Value = value;
      return;
    }
    // A new key is pushed at the head of its bucket; an existing key is overwritten in place
    // above, so each key occurs at most once.
    Elements.Add_Item(Map_Element{key, value, Heads[Name_Hash(key)]});
    Heads[Name_Hash(key)] = Elements.Last();
  }
};

constinit Table<File_Entry> File_Mapping{"File_Mapping", "fmap:file", 0, 1000, 1000};
constinit Table<Path_Entry> Path_Mapping{"Path_Mapping", "fmap:path", 0, 1000, 1000};

// -1 marks a missing key because mapping index 0 is a valid entry.
constexpr int32_t No_Index = -1;
constinit Name_Map Unit_Hash{{"Unit_Hash", "fmap:unit", 1, 100, 100}, {}};
constinit Name_Map File_Hash{{"File_Hash", "fmap:file_hash", 1, 100, 100}, {}};
// Holds 1 for a forbidden file name and 0 once it is allowed again; Allow_File_Name stores 0
// instead of removing the key.
constinit Name_Map Forbidden_Hash{{"Forbidden_Hash", "fmap:forbidden", 1, 100, 100}, {}};

// The mapping file being read, for the warnings.
std::string Mapping_File_Name;

// Text of a mapped name; a forbidden name reads as it is written, "/".
std::string Name_Text(Namet::Name_Ref name) {
  // A forbidden entry is stored as Error_Name and written back as "/".
  return name == Namet::Error_Name ? std::string("/") : Namet::Text_Of(name);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void Warning_Line(std::string_view text) {
  Console::Put_Text(text);
  Console::End_Line();
}

// The text in the name buffer as a name, or the error name for "/".
Namet::Name_Ref Name_Or_Forbidden() {
  // The work buffer is indexed from 1, so Work_Buffer[1] is the line's first character.
  if (Namet::Work_Length == 1 && Namet::Work_Buffer[1] == '/') return Namet::Error_Name;
  return Namet::Lookup_Or_Enter();
}

// Reads lines of a loaded text; end-of-file characters end it.
struct Line_Reader {
  const Osint::Whole_File& file;
  size_t next = 0;

  static bool Ends_Line(char c) { return c == '\r' || c == '\n' || c == Sinput::End_Of_File_Char; }

  // The next non-empty line, in the name buffer; False at the end.
  bool Next_Line() {
    const std::string& text = file.Text;
    while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) ++next;
    // An end-of-file character stops the reading even if more text follows it.
    if (next >= text.size() || text[next] == Sinput::End_Of_File_Char) return false;
    const size_t start = next;
    while (next < text.size() && !Ends_Line(text[next])) ++next;
    Namet::Work_Length = 0;
    Namet::Append_Text(std::string_view(text).substr(start, next - start));
    return true;
  }
};

bool Is_Unit_Line() {
  const int32_t n = Namet::Work_Length;
  // The last two characters must be "%s" or "%b", with at least one character before them: "foo%s"
  // is a unit line, "%s" is not.
  return n >= 3 && Namet::Work_Buffer[n - 1] == '%' &&
         (Namet::Work_Buffer[n] == 's' || Namet::Work_Buffer[n] == 'b');
}

// The duplicate warning, then the two names of the entry already there.
void Report_Duplicate(Namet::Name_Ref name, Namet::Name_Ref first, Namet::Name_Ref second) {
  Warning_Line("warning: duplicate entry " + Quoted(Name_Text(name)) + " in mapping file " +
               Quoted(Mapping_File_Name));
  Warning_Line(Name_Text(first));
  Warning_Line(Name_Text(second));
  // Any duplicate rejects the whole mapping file, dropping the entries already read from it.
  Drop_Mappings(true);
}

// Reads the entries of a loaded mapping file; False when it was rejected.
bool Read_Entries(const Osint::Whole_File& file) {
  Line_Reader reader{file};
  while (reader.Next_Line()) {
    // The first line of each three-line entry must be a unit line; anything else rejects the file.
    if (!Is_Unit_Line()) {
      Warning_Line("warning: mapping file " + Quoted(Mapping_File_Name) + " is incorrectly formatted");
      Drop_Mappings(true);
      return false;
    }
    const Namet::Name_Ref unit = Name_Or_Forbidden();
    Namet::Name_Ref file_name = Namet::Null_Name;
    Namet::Name_Ref path = Namet::Null_Name;
    if (reader.Next_Line()) {
      // The file name is case-folded before it becomes a name, so File_Hash holds folded names.
      Osint::Fold_File_Name_Case({&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length)});
      file_name = Name_Or_Forbidden();
      if (reader.Next_Line()) path = Name_Or_Forbidden();
    }
    // The path stays null when either of the two following lines is missing, so both cases report
    // the file as truncated.
    if (path == Namet::Null_Name) {
      Warning_Line("warning: mapping file " + Quoted(Mapping_File_Name) + " is truncated");
      Drop_Mappings(true);
      return false;
    }
    if (const int32_t known = Unit_Hash.Get(unit, No_Index); known != No_Index) {
      Report_Duplicate(unit, File_Mapping[known].Unit_Name, File_Mapping[known].File_Name);
      return false;
    }
    // File_Hash indexes Path_Mapping while Unit_Hash indexes File_Mapping; Add_Mapping grows both
    // tables together, so one index names the same entry in both.
    if (const int32_t known = File_Hash.Get(file_name, No_Index); known != No_Index) {
      Report_Duplicate(file_name, Path_Mapping[known].Unit_Name, Path_Mapping[known].Path_Name);
      return false;
    }
    Add_Mapping(unit, file_name, path);
  }
  return true;
}

// Output of the new entries through a buffer of 1500 characters.
struct Entry_Writer {
  int descriptor;
  std::string buffer;
  static constexpr size_t Capacity = 1500;

  void Write_Out(std::string_view bytes) {
    if (bytes.empty()) return;
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    // A failed or partial write stops the program with "disk full".
    if (written < 0 || static_cast<size_t>(written) != bytes.size()) {
      Osint::Stop_With_Message("disk full");
    }
  }
  void Flush() {
    Write_Out(buffer);
    buffer.clear();
  }
  // A name and its line feed; one longer than the buffer goes out directly.
  void Put_Line(Namet::Name_Ref name) {
    const std::string line = Name_Text(name) + "\n";
    // A line that would overflow the buffer flushes it first: with 1400 characters held, a
    // 200-character line flushes them and is then buffered; a line over 1500 characters is written
    // directly after the flush.
    if (buffer.size() + line.size() > Capacity) Flush();
    if (line.size() > Capacity) {
      Write_Out(line);
    } else {
      buffer += line;
    }
  }
};

}  // namespace

void Start_Up() {
  File_Mapping.Reset();
  Path_Mapping.Reset();
  Unit_Hash.Empty();
  File_Hash.Empty();
  Forbidden_Hash.Empty();
  // Forbidden names are cleared here too, unlike in Drop_Mappings.
  Last_Read = 0;
}

void Read_Mapping_File(std::string_view file_name) {
  Mapping_File_Name.assign(file_name);
  // Earlier mappings are dropped silently before reading; forbidden names are kept.
  Drop_Mappings(false);
  Namet::Work_Length = 0;
  Namet::Append_Text(file_name);
  const std::optional<Osint::Whole_File> file =
      Osint::Load_Whole_File(Namet::Lookup_Or_Enter(), 1, Osint::File_Kind::CONFIG);
  if (!file) {
    // An unreadable file leaves no mappings and Last_Read 0, so the next write recreates the file.
    Warning_Line("warning: could not read mapping file " + Quoted(file_name));
    return;
  }
  // Last_Read is only set when every entry was accepted; a rejected file leaves it at 0 through
  // Drop_Mappings.
  if (Read_Entries(*file)) Last_Read = Mapping_Count();
}

void Drop_Mappings(bool warn) {
  if (warn) Warning_Line("mapping file " + Quoted(Mapping_File_Name) + " is not taken into account");
  Unit_Hash.Empty();
  File_Hash.Empty();
  // Setting the top below the first index empties both tables, so Mapping_Count becomes 0.
  File_Mapping.Set_Top(File_Mapping.First() - 1);
  Path_Mapping.Set_Top(Path_Mapping.First() - 1);
  Last_Read = 0;
}

void Add_Mapping(Namet::Name_Ref unit, Namet::Name_Ref file, Namet::Name_Ref path) {
  File_Mapping.Add_Item(File_Entry{unit, file});
  Unit_Hash.Set(unit, File_Mapping.Last());
  Path_Mapping.Add_Item(Path_Entry{unit, path});
  File_Hash.Set(file, Path_Mapping.Last());
}

Namet::Name_Ref File_Of_Unit(Namet::Name_Ref unit) {
  const int32_t index = Unit_Hash.Get(unit, No_Index);
  return index == No_Index ? Namet::Null_Name : File_Mapping[index].File_Name;
}

Namet::Name_Ref Path_Of_File(Namet::Name_Ref file) {
  // A forbidden file name gives Error_Name even when a path is mapped for it; once allowed again
  // its value is 0 and the lookup falls through.
  if (Forbidden_Hash.Get(file, 0) != 0) return Namet::Error_Name;
  const int32_t index = File_Hash.Get(file, No_Index);
  return index == No_Index ? Namet::Null_Name : Path_Mapping[index].Path_Name;
}

void Forbid_File_Name(Namet::Name_Ref file) { Forbidden_Hash.Set(file, 1); }

void Allow_File_Name(Namet::Name_Ref file) { Forbidden_Hash.Set(file, 0); }

// Also clears the forbidden names and Last_Read.
void Clear_Mappings() { Start_Up(); }

void Write_New_Mappings(std::string_view file_name) {
  // Nothing is written when no entry was added since the file was read.
  if (Mapping_Count() <= Last_Read) return;
  const std::string name(file_name);
  int descriptor;
  if (Last_Read == 0) {
    ::unlink(name.c_str());
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  } else {
    descriptor = ::open(name.c_str(), O_RDWR);
    if (descriptor >= 0 && ::lseek(descriptor, 0, SEEK_END) < 0) {
      ::close(descriptor);
      descriptor = -1;
    }
  }
  if (descriptor < 0) {
    // The Quiet setting suppresses only this warning; the new entries are still not written.
    if (!Options::Settings.Quiet) {
      Warning_Line("warning: could not open mapping file " + Quoted(file_name) + " for update");
    }
    return;
  }
  Entry_Writer writer{descriptor, {}};
  for (int32_t i = Last_Read; i < Mapping_Count(); ++i) {
    // Each entry is written as the three lines that Read_Entries expects: unit, file name, path.
    writer.Put_Line(File_Mapping[i].Unit_Name);
    writer.Put_Line(File_Mapping[i].File_Name);
    writer.Put_Line(Path_Mapping[i].Path_Name);
  }
  writer.Flush();
  // A failing close is also reported as a full disk.
  if (::close(descriptor) != 0) Osint::Stop_With_Message("disk full");
}

int32_t Mapping_Count() { return File_Mapping.Last() - File_Mapping.First() + 1; }

File_Entry File_Mapping_At(int32_t index) { return File_Mapping[index]; }

Path_Entry Path_Mapping_At(int32_t index) { return Path_Mapping[index]; }

}  // namespace Fmap
