// Tree files: buffered reading and writing of tree-file items, with the
// run-length compression of raw data.
#include "tree_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console.h"
#include "debug_flags.h"

namespace Tree_IO {

namespace {

// Chunk kinds, in the top two bits of a control byte; the low six bits hold
// the count.
constexpr uint8_t Literal_Chunk = 0x00;
constexpr uint8_t Zero_Chunk = 0x40;
constexpr uint8_t Blank_Chunk = 0x80;
constexpr uint8_t Repeat_Chunk = 0xC0;
constexpr int32_t Max_Chunk = 63;

uint8_t Buffer[Buffer_Size];
// Writing: the bytes waiting in Buffer. Reading: the bytes the last read
// brought in, of which Next_Byte is the next one to hand out.
int32_t Buffer_Count = 0;
int32_t Next_Byte = 0;
int Descriptor = -1;
bool Trace = false;

void Trace_Data_Length(int32_t length) {
  if (!Trace) return;
  Console::Put_Text("==> transmitting ");
  Console::Put_Number(length);
  Console::Put_Text(" data bytes");
  Console::End_Line();
}

void Trace_Chunk(uint8_t kind, int32_t count, uint8_t byte, int32_t start) {
  if (!Trace) return;
  switch (kind) {
    case Literal_Chunk: Console::Put_Text("==>    uncompressed:  "); break;
    case Zero_Chunk: Console::Put_Text("==>    zeroes:        "); break;
    case Blank_Chunk: Console::Put_Text("==>    spaces:        "); break;
    default: Console::Put_Text("==>    other char:    "); break;
  }
  Console::Put_Number(count);
  if (kind == Repeat_Chunk) {
    Console::Put_Text(" (");
    Console::Put_Number(byte);
    Console::Put_Char(')');
  }
  Console::Put_Text(", starting at ");
  Console::Put_Number(start);
  Console::End_Line();
}

// The k literal bytes that precede position p (1-based) of data, oldest
// first, as one chunk.
void Flush_Literals(const uint8_t* data, int32_t p, int32_t& k) {
  if (k == 0) return;
  Trace_Chunk(Literal_Chunk, k, 0, p - k);
  Write_Byte(uint8_t(Literal_Chunk | k));
  for (int32_t i = p - k; i < p; i++) Write_Byte(data[i - 1]);
  k = 0;
}

void Write_Run(int32_t count, uint8_t byte, int32_t start) {
  uint8_t kind = byte == 0 ? Zero_Chunk : byte == ' ' ? Blank_Chunk : Repeat_Chunk;
  Trace_Chunk(kind, count, byte, start);
  Write_Byte(uint8_t(kind | count));
  if (kind == Repeat_Chunk) Write_Byte(byte);
}

// Reads the stored length of packed data and checks it against the length
// the reader asks for; the mismatch line is written whatever the trace flag.
void Read_Packed_Length(int32_t length) {
  Trace_Data_Length(length);
  int32_t stored = Get_Integer();
  if (stored == length) return;
  Console::Put_Text("==> transmitting, expected ");
  Console::Put_Number(length);
  Console::Put_Text(" bytes, found length = ");
  Console::Put_Number(stored);
  Console::End_Line();
  Raise_Tree_Format_Error("tree_io:227");
}

// Expands chunks into positions 1 .. length, handing each stretch of equal
// bytes to store (byte, count). A chunk that would pass the end is refused
// before anything of it is stored.
template <typename Store>
void Expand_Chunks(int32_t length, Store store) {
  // 64 bits, so that the end test cannot overflow at the largest length.
  int64_t position = 1;
  while (position <= length) {
    uint8_t control = Read_Byte();
    uint8_t kind = control & Repeat_Chunk;
    int32_t count = control & Max_Chunk;
    uint8_t byte = kind == Zero_Chunk ? 0 : kind == Blank_Chunk ? ' ' : 0;
    if (kind == Repeat_Chunk) byte = Read_Byte();
    Trace_Chunk(kind, count, byte, int32_t(position));
    if (count > length - position + 1) Raise_Tree_Format_Error("tree_io:314");
    if (kind == Literal_Chunk) {
      for (int32_t i = 0; i < count; i++) store(Read_Byte(), 1);
    } else {
      store(byte, count);
    }
    position += count;
  }
  if (position != int64_t(length) + 1) Raise_Tree_Format_Error("tree_io:314");
}

}  // namespace

void Raise_Tree_Format_Error(std::string_view location) {
  throw Tree_Format_Error{std::string(location)};
}

void Start_Up_Data() {}

// --- Writing ----------------------------------------------------------------

void Write_Initialize(int descriptor) {
  Buffer_Count = 0;
  Next_Byte = 0;
  Descriptor = descriptor;
  Console::Use_Error_Stream();
  Trace = Debug_Flags::Is_Set('5');
}

void Put_Integer(int32_t value) {
  if (Trace) {
    Console::Put_Text("==> transmitting Int = ");
    Console::Put_Number(value);
    Console::End_Line();
  }
  // Least significant byte first, the order of the machines the format was
  // made on, whatever this one's.
  uint32_t bits = uint32_t(value);
  for (int i = 0; i < 4; i++) Write_Byte(uint8_t(bits >> (8 * i)));
}

void Put_Boolean(bool value) {
  if (Trace) {
    Console::Put_Text("==> transmitting Boolean = ");
    Console::Put_Text(value ? "True" : "False");
    Console::End_Line();
  }
  Write_Byte(value ? 1 : 0);
}

void Put_Char(char c) {
  if (Trace) {
    Console::Put_Text("==> transmitting Character = ");
    Console::Put_Char(c);
    Console::End_Line();
  }
  Write_Byte(uint8_t(c));
}

// A run of three or more equal bytes becomes one chunk, but never takes the
// last byte of the data unless the run starts on the third-last; other
// bytes collect into literal chunks of at most 63.
void Put_Packed_Data(const void* data, int32_t length) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  auto at = [bytes](int32_t p) { return bytes[p - 1]; };
  Trace_Data_Length(length);
  Put_Integer(length);
  int32_t p = 1;
  int32_t k = 0;
  while (p <= length) {
    if (length - p >= 2 && at(p) == at(p + 1) && at(p) == at(p + 2)) {
      Flush_Literals(bytes, p, k);
      int32_t start = p;
      int32_t count = 3;
      p += 3;
      while (p < length && at(p) == at(p - 1) && count < Max_Chunk) {
        count++;
        p++;
      }
      Write_Run(count, at(p - 1), start);
    } else {
      if (k == Max_Chunk) Flush_Literals(bytes, p, k);
      k++;
      p++;
    }
  }
  Flush_Literals(bytes, p, k);
}

void Put_String(std::string_view text) {
  int32_t length = int32_t(text.size());
  Put_Integer(length);
  Put_Packed_Data(text.data(), length);
}

void Write_Byte(uint8_t byte) {
  Buffer[Buffer_Count] = byte;
  Buffer_Count++;
  if (Buffer_Count == Buffer_Size) Write_Buffer();
}

void Write_Buffer() {
  if (Buffer_Count == 0) return;
  ssize_t written;
  do {
    written = ::write(Descriptor, Buffer, size_t(Buffer_Count));
  } while (written < 0 && errno == EINTR);
  if (written != Buffer_Count) {
    Console::Use_Error_Stream();
    Console::Put_Text_Line("fatal error: disk full");
    _exit(2);
  }
  Buffer_Count = 0;
}

void Write_Terminate() { Write_Buffer(); }

// --- Reading ----------------------------------------------------------------

void Read_Initialize(int descriptor) {
  Buffer_Count = 0;
  Next_Byte = 0;
  Descriptor = descriptor;
  Trace = Debug_Flags::Is_Set('5');
}

int32_t Get_Integer() {
  uint32_t bits = 0;
  for (int i = 0; i < 4; i++) bits |= uint32_t(Read_Byte()) << (8 * i);
  int32_t value = int32_t(bits);
  if (Trace) {
    Console::Put_Text("==> transmitting Int = ");
    Console::Put_Number(value);
    Console::End_Line();
  }
  return value;
}

bool Get_Boolean() {
  bool value = Read_Byte() != 0;
  if (Trace) Console::Put_Text_Line(value ? "True" : "False");
  return value;
}

char Get_Char() {
  char c = char(Read_Byte());
  if (Trace) {
    Console::Put_Text("==> transmitting Character = ");
    Console::Put_Char(c);
    Console::End_Line();
  }
  return c;
}

void Get_Packed_Data(void* data, int32_t length) {
  Read_Packed_Length(length);
  uint8_t* next = static_cast<uint8_t*>(data);
  Expand_Chunks(length, [&next](uint8_t byte, int32_t count) {
    std::memset(next, byte, size_t(count));
    next += count;
  });
}

std::string Get_Packed_Text(int32_t length) {
  Read_Packed_Length(length);
  std::string text;
  Expand_Chunks(length, [&text](uint8_t byte, int32_t count) { text.append(size_t(count), char(byte)); });
  return text;
}

std::string Get_String() { return Get_Packed_Text(Get_Integer()); }

uint8_t Read_Byte() {
  if (Next_Byte >= Buffer_Count) Read_Buffer();
  uint8_t byte = Buffer[Next_Byte];
  Next_Byte++;
  return byte;
}

void Read_Buffer() {
  ssize_t got;
  do {
    got = ::read(Descriptor, Buffer, Buffer_Size);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) Raise_Tree_Format_Error("tree_io:132");
  Buffer_Count = int32_t(got);
  Next_Byte = 0;
}

// The file is exhausted when not one more byte can be read.
void Read_Terminate() {
  if (Next_Byte < Buffer_Count) Raise_Tree_Format_Error("tree_io:385");
  uint8_t byte;
  ssize_t got;
  do {
    got = ::read(Descriptor, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got > 0) Raise_Tree_Format_Error("tree_io:385");
}

}  // namespace Tree_IO
