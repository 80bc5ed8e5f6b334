// Source buffers: loading files whole into one range of positions and
// turning positions back into file, line and column.
#include "sinput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "debug_flags.h"
#include "memory_exhausted.h"
#include "options.h"
#include "osint.h"
#include "table.h"
#include "table_storage.h"
#include "tree_io.h"
#include "types.h"

namespace Sinput {

File_Index Current_File = 0;
Source_Text Current_Text{};
File_Index Root_File = 0;

namespace {

constinit Table<Loaded_File> Source_File{"Source_File", "sinput:683", 1, 10, 200};

// For each block of 4096 positions, a file at or before the one holding the
// block's first position.
constexpr int32_t Chunk_Size = 4096;
constexpr int32_t Chunk_Count = 524288;
File_Index Chunk_Table[Chunk_Count] = {};

// The last answer of File_Of_Position.
File_Index Cache_File = 0;
Position Cache_First = 1;
Position Cache_Last = 0;

constexpr int32_t Internal_Text_Length = 81;
constexpr char Internal_Text[Internal_Text_Length] = {
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', End_Of_File_Char};

constexpr char LF = 10;
constexpr char CR = 13;

bool Is_Line_Break(char c) { return c == LF || c == CR; }

Loaded_File& File(File_Index file) { return Source_File[file]; }

// The texts and line tables of loaded files stay until the table of files
// is emptied. They are cut one after the other from blocks that go back all
// at once: after two small blocks, each block is a large page, so a run over
// a thousand project files costs a few page faults for them, not one or two
// for each file. Such a re-run takes 1.18 times as long with each text and
// line table on the C heap.
struct Storage_Block {
  void* Start;
  size_t Bytes;
};
constinit Table<Storage_Block> Storage_Blocks{"Source_Storage", "sinput:storage", 1, 8, 100};
char* Storage_Free = nullptr;
size_t Storage_Free_Bytes = 0;

constexpr size_t First_Block_Bytes = size_t(64) << 10;

// Bytes rounded up so that every cut starts suitably aligned for positions.
size_t Cut_Bytes(size_t bytes) { return (bytes + 15) & ~size_t(15); }

void* New_Storage_Block(size_t bytes) {
  void* start = Table_Storage::Resize(nullptr, 0, bytes);
  if (start != nullptr) Storage_Blocks.Add_Item(Storage_Block{start, bytes});
  return start;
}

// Storage for bytes that lasts until Release_Storage; null when memory is
// exhausted. A request larger than a block gets a block of its own.
void* Cut_Storage(size_t bytes) {
  bytes = Cut_Bytes(bytes == 0 ? 1 : bytes);
  if (bytes > Storage_Free_Bytes) {
    const int32_t made = Storage_Blocks.Last();
    const size_t block = made < 2 ? First_Block_Bytes << made : Table_Storage::Large_Page;
    if (bytes > block) return New_Storage_Block(bytes);
    void* start = New_Storage_Block(block);
    if (start == nullptr) return nullptr;
    Storage_Free = static_cast<char*>(start);
    Storage_Free_Bytes = block;
  }
  void* cut = Storage_Free;
  Storage_Free += bytes;
  Storage_Free_Bytes -= bytes;
  return cut;
}

void Release_Storage() {
  for (int32_t i = 1; i <= Storage_Blocks.Last(); i++) {
    Table_Storage::Release(Storage_Blocks[i].Start, Storage_Blocks[i].Bytes);
  }
  Storage_Blocks.Reset();
  Storage_Free = nullptr;
  Storage_Free_Bytes = 0;
}

void Free_Storage(Loaded_File& f) {
  std::free(f.Line_Map);
  f.Text = nullptr;
  f.Line_Starts = nullptr;
  f.Line_Map = nullptr;
}

std::string_view Simple_Name_Part(std::string_view path) {
  for (size_t i = path.size(); i > 0; i--) {
    if (path[i - 1] == '/' || Osint::Is_Dir_Separator(path[i - 1])) return path.substr(i);
  }
  return path;
}

// Reads the whole regular file at path into storage of its size plus one
// character. A read error, a file that is not regular or one whose text
// would pass max_length is refused (nullptr), never read in part.
char* Read_Whole_File(const std::string& path, int64_t max_length, int32_t& length) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max_length) {
    ::close(fd);
    return nullptr;
  }
  int64_t size = st.st_size;
  char* text = static_cast<char*>(Cut_Storage(size_t(size) + 1));
  if (text == nullptr) {
    ::close(fd);
    Memory_Exhausted::Raise("sinput");
  }
  int64_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, text + got, size_t(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return nullptr;
    }
    if (n == 0) break;  // the file shrank since its size was taken
    got += n;
  }
  ::close(fd);
  length = int32_t(got);
  return text;
}

Position Line_Start_Entry(const Loaded_File& f, int32_t line) { return f.Line_Starts[line - 1]; }

}  // namespace

void Start_Up() { Initialize(); }

void Initialize() {
  for (File_Index i = 1; i <= Source_File.Last(); i++) Free_Storage(Source_File[i]);
  Release_Storage();
  Source_File.Reset();
  Cache_File = 0;
  Cache_First = 1;
  Cache_Last = 0;
  Current_File = 0;
  Current_Text = Source_Text{};
  Root_File = 0;
}

File_Index Load_Source(std::string_view path) {
  if (path.empty()) return 0;
  if (path.size() > size_t(Namet::Max_Work_Length)) return 0;
  Source_File.Grow_By_One();
  File_Index x = Source_File.Last();
  Position lo = x == 1 ? 0 : Source_File[x - 1].Last_Position + 1;
  Namet::Name_Ref full_name = Osint::Enter_Name(path);

  // The text and its end-of-file character must fit below the largest
  // position; lo itself may already be past it.
  int64_t max_length = int64_t(INT32_MAX) - int64_t(lo);
  int32_t length = 0;
  char* text = max_length < 0 ? nullptr : Read_Whole_File(std::string(path), max_length, length);
  if (text == nullptr) {
    Source_File.Shrink_By_One();
    return 0;
  }
  Position hi = lo + length;
  text[length] = End_Of_File_Char;

  Namet::Name_Ref simple_name = Osint::Enter_Name(Simple_Name_Part(path));
  Loaded_File f{};
  f.Simple_Name = simple_name;
  f.Message_Name = simple_name;
  f.Listing_Name = simple_name;
  f.Loaded_Path = full_name;
  f.Listing_Path = full_name;
  f.Message_Path = full_name;
  f.Text = text;
  f.First_Position = lo;
  f.Last_Position = hi;
  Source_File[x] = f;
  Allocate_Line_Tables(x, 500 * Options::Capacity_Multiplier);
  Source_File[x].Line_Starts[0] = lo;

  for (int64_t m = (int64_t(lo) + Chunk_Size - 1) / Chunk_Size * Chunk_Size; m <= hi; m += Chunk_Size) {
    Chunk_Table[m / Chunk_Size] = x;
  }
  return x;
}

File_Index File_Of_Position(Position p) {
  if (p >= Cache_First && p <= Cache_Last) return Cache_File;
  if (p >= 0) {
    for (File_Index f = Chunk_Table[p / Chunk_Size]; f >= 1 && f <= Source_File.Last(); f++) {
      if (File(f).First_Position <= p && p <= File(f).Last_Position) {
        Cache_File = f;
        Cache_First = File(f).First_Position;
        Cache_Last = File(f).Last_Position;
        return f;
      }
    }
  }
  Types::Raise_Internal_Error("sinput:397");
}

int32_t Line_Of_Position(Position p) {
  if (p < 1) return 1;
  const Loaded_File& f = File(File_Of_Position(p));
  p += f.Position_Adjust;
  int32_t lo = 1;
  int32_t hi = f.Number_Of_Lines;
  for (;;) {
    int32_t mid = (lo + hi) / 2;
    while (p < Line_Start_Entry(f, mid)) {
      hi = mid - 1;
      mid = (lo + hi) / 2;
    }
    if (mid == hi || p < Line_Start_Entry(f, mid + 1)) return mid;
    lo = mid + 1;
  }
}

int32_t Column_Of_Position(Position p) {
  if (p < 1) return 1;
  Source_Text text = Text_Of(File_Of_Position(p));
  int32_t col = 1;
  for (Position s = Line_Start_Of_Position(p); s < p; s++) {
    col = text[s] == '\t' ? (col - 1) / 8 * 8 + 9 : col + 1;
  }
  return col;
}

int32_t Logical_Line_Of_Position(Position p) {
  int32_t line = Line_Of_Position(p);
  if (p < 1) return line;
  return Line_Number_For_Listing(line, File_Of_Position(p));
}

int32_t Line_Number_For_Listing(int32_t line, File_Index file) {
  const Loaded_File& f = File(file);
  if (f.Line_Map_Count == 0 || f.Line_Map == nullptr) return line;
  return f.Line_Map[line - 1];
}

Position Line_Start_Of_Position(Position p) {
  const Loaded_File& f = File(File_Of_Position(p));
  Source_Text text = Text_Of(File_Of_Position(p));
  Position s = p;
  while (s > f.First_Position && !Is_Line_Break(text[s - 1])) s--;
  return s;
}

Position Line_Start_Of_Line(int32_t line, File_Index file) { return Line_Start_Entry(File(file), line); }

int32_t Line_Count_Of(File_Index file) { return File(file).Number_Of_Lines; }

Position Previous_Line_Start(Position p) {
  File_Index file = File_Of_Position(p);
  Source_Text text = Text_Of(file);
  Position first = File(file).First_Position;
  Position s = p;
  // Back over the line break that ends just before p (CR LF or LF CR as one).
  if (s > first && Is_Line_Break(text[s - 1])) {
    char c = text[s - 1];
    s--;
    if (s > first && Is_Line_Break(text[s - 1]) && text[s - 1] != c) s--;
  }
  while (s > first && !Is_Line_Break(text[s - 1])) s--;
  return s;
}

Position Offset_In_File(Position p) { return p - File(File_Of_Position(p)).First_Position; }

Skipped_Terminator Skip_Line_Terminator(Position p) {
  char c = Current_Text[p];
  if (c < 10 || c > 13) Types::Raise_Internal_Error("sinput:668");
  if (c != LF && c != CR) return {p + 1, false};
  char next = Current_Text[p + 1];
  p += Is_Line_Break(next) && next != c ? 2 : 1;
  Loaded_File& f = File(Current_File);
  if (Current_Text[p] != End_Of_File_Char && p > Line_Start_Entry(f, f.Number_Of_Lines)) {
    Add_Line_Start(Current_File, p);
  }
  return {p, true};
}

void Add_Line_Start(File_Index file, Position p) {
  Loaded_File& f = File(file);
  if (f.Number_Of_Lines == f.Line_Capacity) {
    int64_t doubled = int64_t(f.Line_Capacity) * 2;
    Allocate_Line_Tables(file, int32_t(doubled > INT32_MAX ? INT32_MAX : doubled));
    if (Debug_Flags::Is_Set('d')) {
      Console::Put_Text("--> Reallocating lines table, size = ");
      Console::Put_Number(f.Line_Capacity);
      Console::End_Line();
    }
  }
  f.Number_Of_Lines++;
  f.Line_Starts[f.Number_Of_Lines - 1] = p;
  if (f.Line_Map != nullptr) {
    f.Line_Map[f.Number_Of_Lines - 1] = f.Line_Map[f.Number_Of_Lines - 2] + 1;
  }
}

// A grown line table is a new cut: the old one is not reused, and stays in
// place until the blocks are released together.
void Allocate_Line_Tables(File_Index file, int32_t new_capacity) {
  Loaded_File& f = File(file);
  size_t count = size_t(new_capacity < 1 ? 1 : new_capacity);
  auto* starts = static_cast<Position*>(Cut_Storage(count * sizeof(Position)));
  if (starts == nullptr) Memory_Exhausted::Raise("sinput:149");
  if (f.Line_Starts != nullptr) {
    const size_t kept = size_t(std::min(f.Number_Of_Lines, int32_t(count)));
    std::memcpy(starts, f.Line_Starts, kept * sizeof(Position));
  }
  f.Line_Starts = starts;
  if (f.Line_Map_Count > 0) {
    auto* map = static_cast<int32_t*>(std::realloc(f.Line_Map, count * sizeof(int32_t)));
    if (map == nullptr) Memory_Exhausted::Raise("sinput:164");
    f.Line_Map = map;
  }
  f.Line_Capacity = new_capacity;
}

void Trim_Line_Tables(File_Index file) { Allocate_Line_Tables(file, File(file).Number_Of_Lines); }

Source_Text Text_Of(File_Index file) {
  if (file == Internal_File) return Source_Text{Internal_Text, 1};
  return Source_Text{File(file).Text, File(file).First_Position};
}

Position First_Position_Of(File_Index file) {
  return file == Internal_File ? 1 : File(file).First_Position;
}

Position Last_Position_Of(File_Index file) {
  return file == Internal_File ? Internal_Text_Length : File(file).Last_Position;
}

Namet::Name_Ref Message_Name_Of(File_Index file) { return File(file).Message_Name; }
Namet::Name_Ref Listing_Name_Of(File_Index file) { return File(file).Listing_Name; }
Namet::Name_Ref Listing_Path_Of(File_Index file) { return File(file).Listing_Path; }
Namet::Name_Ref Message_Path_Of(File_Index file) { return File(file).Message_Path; }
Name_Casing::Casing_Kind Ident_Case_Of(File_Index file) { return File(file).Ident_Case_Style; }
Name_Casing::Casing_Kind Reserved_Case_Of(File_Index file) { return File(file).Reserved_Case_Style; }
Position Instance_Position_Of(File_Index file) { return File(file).Instance_Position; }
Namet::Name_Ref Simple_Name_Of(File_Index file) { return File(file).Simple_Name; }
uint8_t Kind_Flag_Of(File_Index file) { return File(file).Kind_Flag; }
Namet::Name_Ref Loaded_Path_Of(File_Index file) { return File(file).Loaded_Path; }
int32_t First_Mapped_Line_Of(File_Index file) { return File(file).First_Mapped_Line; }
int32_t Line_Map_Count_Of(File_Index file) { return File(file).Line_Map_Count; }
bool First_Spare_Flag_Of(File_Index file) { return File(file).First_Spare_Flag; }
bool Second_Spare_Flag_Of(File_Index file) { return File(file).Second_Spare_Flag; }
uint32_t Text_Checksum_Of(File_Index file) { return File(file).Text_Checksum; }
File_Index Template_File_Of(File_Index file) { return File(file).Template_File; }
std::string_view Stamp_Of(File_Index file) {
  return std::string_view(File(file).Stamp_Text, sizeof File(file).Stamp_Text);
}

void Set_Ident_Case(File_Index file, Name_Casing::Casing_Kind casing) { File(file).Ident_Case_Style = casing; }
void Set_Reserved_Case(File_Index file, Name_Casing::Casing_Kind casing) {
  File(file).Reserved_Case_Style = casing;
}
void Set_Second_Spare_Flag(File_Index file, bool value) { File(file).Second_Spare_Flag = value; }

File_Index Last_File() { return Source_File.Last(); }

void Lock() {
  Source_File.Set_Frozen(true);
  Source_File.Trim_Storage();
}

int32_t Instance_Depth(Position p) {
  int32_t depth = 0;
  for (Position i = Instance_Position_Of(File_Of_Position(p)); i != No_Position;
       i = Instance_Position_Of(File_Of_Position(i))) {
    depth++;
  }
  return depth;
}

Position Outermost_Instance_Position(Position p) {
  for (Position i = Instance_Position_Of(File_Of_Position(p)); i != No_Position;
       i = Instance_Position_Of(File_Of_Position(i))) {
    p = i;
  }
  return p;
}

Position Template_Position(Position p) {
  File_Index file = File_Of_Position(p);
  if (Instance_Position_Of(file) == No_Position) return p;
  Position offset = p - First_Position_Of(file);
  while (Template_File_Of(file) != 0) file = Template_File_Of(file);
  return First_Position_Of(file) + offset;
}

void Register_Line_Map(Namet::Name_Ref full_name, Namet::Name_Ref simple_name, int32_t mapped_line,
                       int32_t line_after) {
  if (full_name == Namet::Null_Name) return;
  Loaded_File& f = File(Current_File);
  f.Message_Path = full_name;
  f.Message_Name = simple_name;
  if (!Debug_Flags::Flag_K()) {
    f.Loaded_Path = full_name;
    f.Listing_Name = simple_name;
  }
  f.Line_Map_Count++;
  if (f.Line_Map_Count == 1) f.First_Mapped_Line = mapped_line;
  if (f.Line_Map == nullptr) {
    f.Line_Map = static_cast<int32_t*>(std::calloc(size_t(f.Line_Capacity), sizeof(int32_t)));
    if (f.Line_Map == nullptr) Memory_Exhausted::Raise("sinput:164");
    for (int32_t n = 1; n <= f.Number_Of_Lines; n++) f.Line_Map[n - 1] = n;
  }
  if (line_after >= 2 && line_after - 1 <= f.Number_Of_Lines) f.Line_Map[line_after - 2] = 0;
  for (int32_t n = line_after < 1 ? 1 : line_after; n <= f.Number_Of_Lines; n++) {
    f.Line_Map[n - 1] = mapped_line + (n - line_after);
  }
}

void Build_Position_Text(Position p) {
  Namet::Work_Length = 0;
  for (;;) {
    File_Index file = File_Of_Position(p);
    Namet::Append_Name_Text(Message_Name_Of(file));
    Namet::Append_Char(':');
    Namet::Append_Decimal(Logical_Line_Of_Position(p));
    p = Instance_Position_Of(file);
    if (p == No_Position) break;
    Namet::Append_Text(" instantiated at ");
  }
  // The NUL must stay inside the buffer: a text that fills it loses its last
  // character.
  if (Namet::Work_Length == Namet::Max_Work_Length) Namet::Work_Length--;
  Namet::Work_Buffer[Namet::Work_Length + 1] = '\0';
}

void Put_Position(Position p) {
  if (p == No_Position) {
    Console::Put_Text("<no location>");
    return;
  }
  if (p < No_Position) {
    Console::Put_Text("<standard location>");
    return;
  }
  File_Index file = File_Of_Position(p);
  Console::Put_Text(Namet::Text_Of(Listing_Name_Of(file)));
  Console::Put_Char(':');
  Console::Put_Number(Logical_Line_Of_Position(p));
  Console::Put_Char(':');
  Console::Put_Number(Column_Of_Position(p));
  if (Instance_Position_Of(file) != No_Position) {
    Console::Put_Text(" [");
    Put_Position(Instance_Position_Of(file));
    Console::Put_Char(']');
  }
}

void Put_Position_Line(Position p) {
  Put_Position(p);
  Console::End_Line();
}

void Put_Stamp(File_Index file) {
  std::string_view stamp = Stamp_Of(file);
  // A stamp that starts with '9' holds a two-digit year.
  size_t year_length = stamp[0] == '9' ? 2 : 4;
  if (year_length == 2) Console::Put_Text("19");
  std::string_view rest = stamp.substr(year_length);
  Console::Put_Text(stamp.substr(0, year_length));
  Console::Put_Char('-');
  Console::Put_Text(rest.substr(0, 2));
  Console::Put_Char('-');
  Console::Put_Text(rest.substr(2, 2));
  Console::Put_Char(' ');
  Console::Put_Text(rest.substr(4, 2));
  Console::Put_Char(':');
  Console::Put_Text(rest.substr(6, 2));
  Console::Put_Char(':');
  Console::Put_Text(rest.substr(8, 2));
}

// --- Tree files ---------------------------------------------------------------

namespace {

[[noreturn]] void Bad_Tree_File() { Tree_IO::Raise_Tree_Format_Error("sinput:tree"); }

bool Is_Real_File(const Loaded_File& f) { return f.Instance_Position == No_Position; }

int32_t Text_Length(const Loaded_File& f) { return f.Last_Position - f.First_Position + 1; }

// Bytes of a line table of the file; no file this program writes has more
// lines than packed data can hold.
int32_t Line_Table_Bytes(const Loaded_File& f) {
  int64_t bytes = int64_t(f.Number_Of_Lines) * int64_t(sizeof(Position));
  if (f.Number_Of_Lines < 1 || bytes > INT32_MAX) Bad_Tree_File();
  return int32_t(bytes);
}

// Line tables read from a tree file are cut like those of loaded files;
// line maps come from the heap.
Position* Cut_Line_Starts(int64_t count) {
  auto* starts = static_cast<Position*>(Cut_Storage(size_t(count) * sizeof(Position)));
  if (starts == nullptr) Memory_Exhausted::Raise("sinput:149");
  return starts;
}

int32_t* Allocate_Line_Map(int64_t count) {
  auto* map = static_cast<int32_t*>(std::malloc(size_t(count) * sizeof(int32_t)));
  if (map == nullptr) Memory_Exhausted::Raise("sinput:164");
  return map;
}

// Until a load is complete, the records read hold the addresses of another
// run; they are cleared so that a failed load leaves nothing to free.
struct Stale_Address_Guard {
  bool Complete = false;
  ~Stale_Address_Guard() {
    if (Complete || Source_File.Storage_Address() == nullptr) return;
    for (File_Index i = 1; i <= Source_File.Last(); i++) {
      Source_File[i].Text = nullptr;
      Source_File[i].Line_Starts = nullptr;
      Source_File[i].Line_Map = nullptr;
    }
  }
};

// The range of each file follows the one before it, from position 0.
void Check_Range(File_Index i) {
  const Loaded_File& f = File(i);
  int64_t expected_first = i == 1 ? 0 : int64_t(File(i - 1).Last_Position) + 1;
  if (f.First_Position != expected_first || f.Last_Position < f.First_Position) Bad_Tree_File();
}

// Line starts must begin at the file's first position and rise within it,
// since the line search relies on both.
void Check_Line_Starts(const Loaded_File& f) {
  if (f.Line_Starts[0] != f.First_Position) Bad_Tree_File();
  for (int32_t n = 1; n < f.Number_Of_Lines; n++) {
    if (f.Line_Starts[n] <= f.Line_Starts[n - 1] || f.Line_Starts[n] > f.Last_Position) Bad_Tree_File();
  }
}

void Load_Real_File(Loaded_File& f) {
  if (f.Position_Adjust != 0 || f.Line_Map_Count < 0) Bad_Tree_File();
  int32_t line_bytes = Line_Table_Bytes(f);
  f.Line_Capacity = f.Number_Of_Lines;
  f.Line_Starts = Cut_Line_Starts(f.Line_Capacity);
  Tree_IO::Get_Packed_Data(f.Line_Starts, line_bytes);
  Check_Line_Starts(f);
  if (f.Line_Map_Count > 0) {
    f.Line_Map = Allocate_Line_Map(f.Line_Capacity);
    Tree_IO::Get_Packed_Data(f.Line_Map, line_bytes);
  }
  f.Text = static_cast<char*>(Cut_Storage(size_t(Text_Length(f))));
  if (f.Text == nullptr) Memory_Exhausted::Raise("sinput");
  Tree_IO::Get_Packed_Data(f.Text, Text_Length(f));
}

// An instantiation copy reads its template's text and lines through its
// position adjustment; it gets copies of them, taken from an earlier real
// file of the same length.
void Copy_Template(File_Index i) {
  Loaded_File& f = File(i);
  if (f.Template_File < 1 || f.Template_File >= i) Bad_Tree_File();
  const Loaded_File& t = File(f.Template_File);
  if (!Is_Real_File(t) || Text_Length(t) != Text_Length(f) ||
      int64_t(f.First_Position) + f.Position_Adjust != t.First_Position) {
    Bad_Tree_File();
  }
  f.Number_Of_Lines = t.Number_Of_Lines;
  f.Line_Capacity = t.Line_Capacity;
  f.Line_Map_Count = t.Line_Map_Count;
  f.Line_Starts = Cut_Line_Starts(t.Line_Capacity);
  std::memcpy(f.Line_Starts, t.Line_Starts, size_t(t.Number_Of_Lines) * sizeof(Position));
  if (t.Line_Map != nullptr) {
    f.Line_Map = Allocate_Line_Map(t.Line_Capacity);
    std::memcpy(f.Line_Map, t.Line_Map, size_t(t.Number_Of_Lines) * sizeof(int32_t));
  }
  f.Text = static_cast<char*>(Cut_Storage(size_t(Text_Length(t))));
  if (f.Text == nullptr) Memory_Exhausted::Raise("sinput");
  std::memcpy(f.Text, t.Text, size_t(Text_Length(t)));
}

}  // namespace

void Save_To_Tree() {
  Source_File.Save_To_Tree();
  for (File_Index i = 1; i <= Source_File.Last(); i++) {
    const Loaded_File& f = File(i);
    if (!Is_Real_File(f)) continue;
    int32_t line_bytes = int32_t(f.Number_Of_Lines * sizeof(Position));
    Tree_IO::Put_Packed_Data(f.Line_Starts, line_bytes);
    if (f.Line_Map_Count > 0) Tree_IO::Put_Packed_Data(f.Line_Map, line_bytes);
    Tree_IO::Put_Packed_Data(f.Text, Text_Length(f));
  }
}

void Load_From_Tree() {
  for (File_Index i = 1; i <= Source_File.Last(); i++) Free_Storage(Source_File[i]);
  Release_Storage();
  Cache_File = 0;
  Cache_First = 1;
  Cache_Last = 0;
  Current_File = 0;
  Current_Text = Source_Text{};

  Stale_Address_Guard guard;
  Source_File.Load_From_Tree();
  for (File_Index i = 1; i <= Source_File.Last(); i++) {
    Source_File[i].Text = nullptr;
    Source_File[i].Line_Starts = nullptr;
    Source_File[i].Line_Map = nullptr;
  }
  guard.Complete = true;

  for (File_Index i = 1; i <= Source_File.Last(); i++) {
    Check_Range(i);
    Loaded_File& f = File(i);
    if (Is_Real_File(f)) {
      Load_Real_File(f);
    } else {
      Copy_Template(i);
    }
    for (int64_t m = (int64_t(f.First_Position) + Chunk_Size - 1) / Chunk_Size * Chunk_Size;
         m <= f.Last_Position; m += Chunk_Size) {
      Chunk_Table[m / Chunk_Size] = i;
    }
  }
}

}  // namespace Sinput
