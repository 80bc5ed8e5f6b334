// Search directories and file lookup: the two tables of directories, how
// they are filled, and the search of a file along them.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "default_paths.h"
#include "fmap.h"
#include "memory_exhausted.h"
#include "options.h"
#include "osint.h"
#include "osint_internal.h"

namespace Osint {

namespace Internal {

// Each table holds malloc'd strings owned by the table; Prepare_Search_Tables puts the primary
// directory slot at index 0, and the search directories follow from index 1.
constinit Table<char*> Src_Search_Directories{"Src_Search_Directories", "osint:search", 0, 10, 100};
constinit Table<char*> Lib_Search_Directories{"Lib_Search_Directories", "osint:search", 0, 10, 100};

char* Owned_Copy(std::string_view text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  // A failed allocation raises instead of returning null, so callers never need to check the
  // result.
  if (copy == nullptr) Memory_Exhausted::Raise("osint:copy");
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void Replace_Entry(Table<char*>& table, int32_t index, std::string_view text) {
  // The copy is made before the old entry is freed, so text may be a view of that same entry.
  char* copy = Owned_Copy(text);
  std::free(table[index]);
  table[index] = copy;
}

bool Is_Directory(const std::string& path) {
  struct stat info;
  // stat follows links, so a link to a directory counts as a directory.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Returns nullopt when the path is not a regular file, cannot be opened or hits a read error; the
// file is read whole in binary mode, 8192 bytes at a time.
std::optional<std::string> Read_File(const std::string& path) {
  if (!Is_Regular_File(path)) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char chunk[8192];
  size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace Internal

namespace {

using namespace Internal;

constexpr int32_t Cache_Buckets = 1021;

// One remembered lookup: a name and its full path, or its stamp.
struct Cache_Element {
  // Key is the name that was asked for. Path_Cache uses only Path, and Stamp_Cache uses only
  // Stamp.
  Namet::Name_Ref Key = Namet::Null_Name;
  Namet::Name_Ref Path = Namet::Null_Name;
  Types::Stamp Stamp = Types::Empty_Stamp;
  int32_t Next = 0;
};

constinit Table<Cache_Element> Path_Cache{"Path_Cache", "osint:cache", 1, 100, 100};
constinit Table<Cache_Element> Stamp_Cache{"Stamp_Cache", "osint:cache", 1, 100, 100};
// Chain heads for each bucket; index 0 ends a chain and stands for no element.
int32_t Path_Heads[Cache_Buckets];
int32_t Stamp_Heads[Cache_Buckets];
// Off after start-up; while it is off, lookups are done afresh and nothing is remembered.
bool Find_Cache_On = false;

// Position of the path-item cursor in the list it walks.
size_t Path_Cursor = 0;

int32_t Cache_Bucket(Namet::Name_Ref name) {
  // The bucket comes from the name's number itself; for example, name 2045 falls in bucket 2045 %
  // 1021 = 3.
  return static_cast<int32_t>(static_cast<uint32_t>(name) % Cache_Buckets);
}

// The element remembered for name, or 0. The heads of an empty cache are
// not read: they are cleared when its first element comes.
int32_t Cache_Lookup(Table<Cache_Element>& cache, const int32_t* heads, Namet::Name_Ref name) {
  // After a Reset the heads may still hold old indices, so an empty cache is answered without
  // reading them.
  if (cache.Is_Empty()) return 0;
  for (int32_t e = heads[Cache_Bucket(name)]; e != 0; e = cache[e].Next) {
    if (cache[e].Key == name) return e;
  }
  return 0;
}

int32_t Cache_Add(Table<Cache_Element>& cache, int32_t* heads, Namet::Name_Ref name) {
  // The heads are cleared only when the first element arrives, which is why Empty_Caches can skip
  // them.
  if (cache.Is_Empty()) std::fill_n(heads, Cache_Buckets, 0);
  Cache_Element element;
  element.Key = name;
  // The new element is pushed onto the front of its bucket's chain.
  element.Next = heads[Cache_Bucket(name)];
  cache.Add_Item(element);
  heads[Cache_Bucket(name)] = cache.Last();
  return cache.Last();
}

void Empty_Caches() {
  Path_Cache.Reset();
  Stamp_Cache.Reset();
}

void Empty_Table(Table<char*>& table) {
  // Every string is freed before the top is dropped to First() - 1, which leaves the table empty.
  for (int32_t i = table.First(); i <= table.Last(); ++i) std::free(table[i]);
  table.Set_Top(table.First() - 1);
}

Table<char*>& Table_For(File_Kind kind) {
  // Every kind except LIBRARY uses the source table.
  return kind == File_Kind::LIBRARY ? Lib_Search_Directories : Src_Search_Directories;
}

char List_Separator() { return Host.Path_List_Separator; }

// The directories the host itself lists for both tables: none here.
std::string_view Host_Default_Path() { return ""; }

// Adds the items of the default-path file under the search prefix (or the
// compiled-in directory) to one table.
void Add_Default_Dirs(std::string_view path_file, const std::string& default_dir, bool source) {
  Append_Path_List(Host_Default_Path(), source);
  // When the path file is missing under the search prefix, Read_Path_File returns the compiled-in
  // directory as the whole list.
  Append_Path_List(Read_Path_File(Default_Paths::Search_Prefix(), path_file, default_dir), source);
}

// A directory of the run-time: its default-path list, or its subdirectory
// when that exists; nothing otherwise.
std::optional<std::string> Runtime_Candidate(const std::string& dir, bool source) {
  const std::string_view path_file = source ? Source_Path_File : Object_Path_File;
  // dir must already end with a separator, because the file name is appended directly; Runtime_Dir
  // makes sure of that.
  if (Is_Regular_File(dir + std::string(path_file))) {
    return Read_Path_File(dir, path_file, "");
  }
  const std::string sub = dir + (source ? "adainclude" : "adalib");
  if (Is_Directory(sub)) return sub;
  return std::nullopt;
}

}  // namespace

// Frees every directory string, resets both tables and caches, and switches the cache off.
void Start_Up_Search_Tables() {
  for (Table<char*>* table : {&Src_Search_Directories, &Lib_Search_Directories}) {
    Empty_Table(*table);
    table->Reset();
  }
  Empty_Caches();
  Find_Cache_On = false;
}

void Prepare_Search_Tables() {
  // Each table gets a single empty entry at index 0, the primary slot. Try_Directory with that
  // slot joins nothing and returns the name unchanged.
  File_Names_Last = 0;
  File_Names_Cursor = 0;
  Options::Settings.Search_Flags.Search_Option_Pair = 0;
  for (Table<char*>* table : {&Src_Search_Directories, &Lib_Search_Directories}) {
    Empty_Table(*table);
    table->Add_Item(Owned_Copy(""));
  }
}

void Build_Search_Dirs() {
  struct Path_Variable {
    const char* Name;
    bool Source;
  };
  // The object path is appended before the include path; a variable that is unset or empty adds
  // nothing.
  static constexpr Path_Variable Path_Variables[] = {{"ADA_OBJECTS_PATH", false},
                                                     {"ADA_INCLUDE_PATH", true}};
  for (const Path_Variable& v : Path_Variables) {
    const char* value = std::getenv(v.Name);
    if (value != nullptr && *value != '\0') Append_Path_List(Canonical_Path_List(value), v.Source);
  }
  static constexpr Path_Variable File_Variables[] = {{"ADA_PRJ_INCLUDE_FILE", true},
                                                     {"ADA_PRJ_OBJECTS_FILE", false}};
  for (const Path_Variable& v : File_Variables) {
    const char* value = std::getenv(v.Name);
    // These variables name files that list one directory per line.
    if (value != nullptr && *value != '\0') Read_Dirs_File(value, v.Source);
  }
  const Options::Search_Flags_Record& flags = Options::Settings.Search_Flags;
  // The run-time paths themselves are never given to this program, so when
  // both are set there is nothing more to add.
  if (flags.Runtime_Source_Path_Set && flags.Runtime_Library_Path_Set) return;
  // The default directories are added only when they have not been switched off for that table.
  if (!flags.No_Default_Source_Dirs) {
    Add_Default_Dirs(Source_Path_File, Default_Paths::Include_Directory(), true);
  }
  if (!flags.No_Default_Object_Dirs) {
    Add_Default_Dirs(Object_Path_File, Default_Paths::Object_Directory(), false);
  }
}

void Append_Source_Dir(std::string_view dir) {
  // An empty name stops the run, and the stored form always ends with a separator.
  if (dir.empty()) Stop_With_Message("missing source directory name");
  Src_Search_Directories.Add_Item(Owned_Copy(Directory_Form(dir)));
}

void Append_Library_Dir(std::string_view dir) {
  if (dir.empty()) Stop_With_Message("missing library directory name");
  Lib_Search_Directories.Add_Item(Owned_Copy(Directory_Form(dir)));
}

void Enter_Search_Dir(std::string_view dir, bool source) {
  if (source) {
    Append_Source_Dir(dir);
  } else {
    Append_Library_Dir(dir);
  }
}

void Append_Path_List(std::string_view path, bool source) {
  // The list walk uses the shared cursor, so the whole list must be walked without another walk
  // starting in between.
  Start_Path_Items(path);
  while (std::optional<std::string> item = Next_Path_Item(path)) Enter_Search_Dir(*item, source);
}

void Read_Dirs_File(std::string_view file_name, bool source) {
  std::optional<std::string> text = Read_File(std::string(file_name));
  if (!text) return;
  size_t start = 0;
  // Lines may end in CR, LF, FF or VT, and empty pieces are skipped. For example, "a\r\nb\n"
  // enters "a" and "b"; a missing file enters nothing.
  while (start <= text->size()) {
    size_t end = text->find_first_of("\r\n\f\v", start);
    if (end == std::string::npos) end = text->size();
    if (end > start) Enter_Search_Dir(std::string_view(*text).substr(start, end - start), source);
    start = end + 1;
  }
}

std::string Read_Path_File(std::string_view prefix, std::string_view file_name,
                           std::string_view default_path) {
  // When the file is missing, default_path is returned unchanged.
  std::optional<std::string> text = Read_File(std::string(prefix) + std::string(file_name));
  if (!text) return std::string(default_path);
  *text += List_Separator();
  for (char& c : *text) {
    // Spaces and control bytes become separators. With ':' and prefix "/p/", "a b\n" becomes
    // "a:b::" and the result is "/p/a:/p/b::".
    if (static_cast<unsigned char>(c) <= ' ') c = List_Separator();
  }
  // The list keeps its separators as read, empty items included; only the
  // relative items change, so a list of absolute items comes back as read.
  std::string result;
  size_t start = 0;
  while (start < text->size()) {
    const size_t end = text->find(List_Separator(), start);
    const std::string_view item = std::string_view(*text).substr(start, end - start);
    if (!item.empty() && !Is_Absolute_Path(item)) result += prefix;
    result += item;
    result += List_Separator();
    start = end + 1;
  }
  return result;
}

// Only resets the cursor; the list it is given is not read.
void Start_Path_Items(std::string_view) { Path_Cursor = 0; }

// Leading separators are skipped, so an item is never empty. ":a::b" gives "a", then "b", then
// nullopt.
std::optional<std::string> Next_Path_Item(std::string_view path) {
  while (Path_Cursor < path.size() && path[Path_Cursor] == List_Separator()) ++Path_Cursor;
  if (Path_Cursor >= path.size()) return std::nullopt;
  size_t end = path.find(List_Separator(), Path_Cursor);
  if (end == std::string_view::npos) end = path.size();
  std::string item(path.substr(Path_Cursor, end - Path_Cursor));
  // The cursor stops on the separator after the item, and the next call skips it.
  Path_Cursor = end;
  return item;
}

std::optional<std::string> Runtime_Dir(std::string_view name, bool source) {
  std::string dir(name);
  // A separator is added when missing, because Runtime_Candidate appends to dir directly.
  if (dir.empty() || !Is_Dir_Separator(dir.back())) dir += Host.Directory_Separator;
  // An absolute name is tried as given only. A relative name is tried under the current directory,
  // then under the search prefix, then under the prefix with "rts-" in front.
  if (Is_Absolute_Path(name)) return Runtime_Candidate(dir, source);
  const std::string here = Current_Directory() + Host.Directory_Separator;
  if (auto found = Runtime_Candidate(here + dir, source)) return found;
  const std::string prefix = Default_Paths::Search_Prefix();
  if (auto found = Runtime_Candidate(prefix + dir, source)) return found;
  return Runtime_Candidate(prefix + "rts-" + dir, source);
}

bool Is_Quoted(std::string_view text) {
  // The text needs at least two characters, with the same quote mark at both ends, as in "'x'".
  return text.size() >= 2 && text.front() == text.back() &&
         (text.front() == '"' || text.front() == '\'');
}

std::string Directory_Form(std::string_view dir) {
  // With '/' as separator, "" gives "./", "a/" stays as it is, "\"a b\"" gives "a b/" and "a"
  // gives "a/".
  if (dir.empty()) return std::string(".") + Host.Directory_Separator;
  if (Is_Dir_Separator(dir.back())) return std::string(dir);
  if (Is_Quoted(dir)) return std::string(dir.substr(1, dir.size() - 2)) + Host.Directory_Separator;
  return std::string(dir) + Host.Directory_Separator;
}

// While lookups try the primary directory first, position 1 is the primary
// directory and the count includes it, so 1 .. count reaches every entry.
std::string Source_Dir_At(int32_t n) {
  // With the primary directory on, position 1 is slot 0; with it off, slot 0 cannot be reached.
  // For example, Last = 3 gives a count of 4 and positions 1..4 map to slots 0..3.
  return Src_Search_Directories[Options::Settings.Search_Flags.Look_In_Primary_Dir ? n - 1 : n];
}

std::string Library_Dir_At(int32_t n) {
  return Lib_Search_Directories[Options::Settings.Search_Flags.Look_In_Primary_Dir ? n - 1 : n];
}

int32_t Source_Dir_Count() {
  return Src_Search_Directories.Last() + (Options::Settings.Search_Flags.Look_In_Primary_Dir ? 1 : 0);
}

int32_t Library_Dir_Count() {
  return Lib_Search_Directories.Last() + (Options::Settings.Search_Flags.Look_In_Primary_Dir ? 1 : 0);
}

std::string Primary_Source_Dir() { return Src_Search_Directories[0]; }

Namet::Name_Ref Find_In_Search_Dirs(Namet::Name_Ref name, File_Kind kind) {
  // A configuration file and, when that flag is set, a generated ".dg" file are returned as named,
  // without any search.
  if (kind == File_Kind::CONFIG) return name;
  if (Options::Settings.Search_Flags.Debug_Output_Generated && Namet::Text_Of(name).ends_with(".dg")) {
    return name;
  }
  // When only the primary directory is searched and this is the current file, just slot 0 is
  // tried.
  if (Primary_Dir_Only && name == Current_File_Name) return Try_Directory(name, kind, 0);
  const Namet::Name_Ref mapped = Fmap::Path_Of_File(name);
  // An Error_Name mapping means the file is not found; any other mapped path wins over the
  // directories.
  if (mapped == Namet::Error_Name) return Namet::Null_Name;
  if (mapped != Namet::Null_Name) return mapped;
  if (Options::Settings.Search_Flags.Look_In_Primary_Dir) {
    const Namet::Name_Ref found = Try_Directory(name, kind, 0);
    if (found != Namet::Null_Name) return found;
  }
  const Table<char*>& table = Table_For(kind);
  // Directories are tried in table order, and the first regular file found wins.
  for (int32_t dir = 1; dir <= table.Last(); ++dir) {
    const Namet::Name_Ref found = Try_Directory(name, kind, dir);
    if (found != Namet::Null_Name) return found;
  }
  return Namet::Null_Name;
}

Namet::Name_Ref Try_Directory(Namet::Name_Ref name, File_Kind kind, int32_t dir_index) {
  // Only SOURCE and LIBRARY kinds have a table, so CONFIG is an internal error.
  if (kind == File_Kind::CONFIG) Types::Raise_Internal_Error("osint:1472");
  const std::string simple = Namet::Text_Of(name);
  // An absolute name ignores the directory and is checked as it stands.
  if (Is_Absolute_Path(simple)) return Is_Regular_File(simple) ? name : Namet::Null_Name;
  const std::string dir = Table_For(kind)[dir_index];
  const std::string full = dir + simple;
  if (!Is_Regular_File(full)) return Namet::Null_Name;
  // An empty directory, as in the primary slot set up by Prepare_Search_Tables, returns the
  // original name instead of entering a new one.
  return dir.empty() ? name : Enter_Name(full);
}

Namet::Name_Ref Library_Path_Of(Namet::Name_Ref name) {
  return Find_In_Search_Dirs(name, File_Kind::LIBRARY);
}

Namet::Name_Ref Source_Path_Of(Namet::Name_Ref name) { return Cached_Find(name, File_Kind::SOURCE); }

Namet::Name_Ref Source_With_Stamp(Namet::Name_Ref name, const Types::Stamp& stamp) {
  // Every slot from 0 is tried whatever Look_In_Primary_Dir says, and only a file whose stamp
  // equals the given stamp is accepted.
  for (int32_t dir = 0; dir <= Src_Search_Directories.Last(); ++dir) {
    const Namet::Name_Ref found = Try_Directory(name, File_Kind::SOURCE, dir);
    if (found != Namet::Null_Name && Types::Stamp_Equal(Stamp_Of_File(found), stamp)) return found;
  }
  return Namet::Null_Name;
}

void Set_Find_Cache(bool on) { Find_Cache_On = on; }

Namet::Name_Ref Cached_Find(Namet::Name_Ref name, File_Kind kind) {
  if (!Find_Cache_On) return Find_In_Search_Dirs(name, kind);
  int32_t e = Cache_Lookup(Path_Cache, Path_Heads, name);
  if (e == 0) {
    const Namet::Name_Ref found = Find_In_Search_Dirs(name, kind);
    // Misses are stored too: a Null_Name answer stays until the caches are emptied. The key is the
    // name alone, so the answer stored for the first kind asked is given for every kind
    // afterwards.
    e = Cache_Add(Path_Cache, Path_Heads, name);
    Path_Cache[e].Path = found;
  }
  return Path_Cache[e].Path;
}

Types::Stamp Cached_Stamp(Namet::Name_Ref name, File_Kind kind) {
  if (!Find_Cache_On) return Stamp_Of_File(Find_In_Search_Dirs(name, kind));
  int32_t e = Cache_Lookup(Stamp_Cache, Stamp_Heads, name);
  if (e == 0) {
    // The stamp is taken through Cached_Find, so a stamp lookup also fills the path cache.
    const Types::Stamp stamp = Stamp_Of_File(Cached_Find(name, kind));
    e = Cache_Add(Stamp_Cache, Stamp_Heads, name);
    Stamp_Cache[e].Stamp = stamp;
  }
  return Stamp_Cache[e].Stamp;
}

Types::Stamp Cached_Source_Stamp(Namet::Name_Ref name) {
  return Cached_Stamp(name, File_Kind::SOURCE);
}

Types::Stamp Stamp_Of_File(Namet::Name_Ref name) {
  if (name == Namet::Null_Name) return Types::Empty_Stamp;
  struct stat info;
  const std::string path = Namet::Text_Of(name);
  // A null name, a failed stat or a non-regular file all give Empty_Stamp; only whole seconds of
  // the modification time are used.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Types::Empty_Stamp;
  return Stamp_From_Time(info.st_mtime);
}

Types::Stamp Library_Stamp_Of(Namet::Name_Ref name) { return Stamp_Of_File(Library_Path_Of(name)); }

// Stamps are kept in universal time, so they do not move with the zone.
Types::Stamp Stamp_From_Time(std::time_t time) {
  std::tm parts{};
  Types::Stamp stamp = Types::Empty_Stamp;
  // When gmtime_r fails, Empty_Stamp is returned; tm_year is counted from 1900 and tm_mon from 0,
  // hence the two additions.
  if (::gmtime_r(&time, &parts) == nullptr) return stamp;
  Types::Build_Stamp(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min, parts.tm_sec, stamp);
  return stamp;
}

bool Is_Read_Only_Library(Namet::Name_Ref name) {
  const std::string path = Namet::Text_Of(name);
  if (!path.ends_with(".ali")) Types::Raise_Internal_Error("osint:1408");
  // A file that cannot be written, including one that does not exist, counts as read-only.
  return ::access(path.c_str(), W_OK) != 0;
}

}  // namespace Osint
