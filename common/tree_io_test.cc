// Tree files: the byte format, its compression, traces and format errors,
// and the save and load of every table and of the option record.
#include "tree_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common_test_support.h"
#include "console.h"
#include "debug_flags.h"
#include "namet.h"
#include "options.h"
#include "stringt.h"
#include "table.h"
#include "uintp.h"
#include "urealp.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The console lines captured so far, without their line feeds.
std::vector<std::string> Captured() { return Common_Test::Captured_Lines_Without_Feeds(); }

// Each test writes a tree file into a fresh temporary file and reads it
// back from the start; console lines are captured.
class TreeIO : public testing::Test {
 protected:
  // std::tmpfile gives a file with no name that is removed when it is closed. The tests read and
  // write it through fd_ with pread, pwrite, lseek and ftruncate, never through the FILE buffer.
  // Console capture starts only after the file exists.
  void SetUp() override {
    Common_Test::Start_Up_Common();
    file_ = std::tmpfile();
    ASSERT_NE(nullptr, file_);
    fd_ = fileno(file_);
    Common_Test::Capture_Console();
  }
  // Several tests turn on debug flag 5. Starting to write switches the console to standard error,
  // as WritingSwitchesTheConsoleToStandardError checks, so the hook and the output stream are put
  // back here. Closing file_ also closes fd_.
  void TearDown() override {
    Debug_Flags::Set_Flag('5', false);
    Console::Remove_Line_Hook();
    Console::Use_Output_Stream();
    std::fclose(file_);
  }

  // Writing starts at the descriptor's current offset. A test that writes twice to the same file
  // truncates it and seeks to zero first.
  void Start_Writing() { Tree_IO::Write_Initialize(fd_); }

  // Ends the writing and gives every byte of the file.
  Bytes Finish_Writing() {
    // Write_Terminate must come first, so that bytes still buffered reach the descriptor before
    // the size is taken from the end offset.
    Tree_IO::Write_Terminate();
    Bytes bytes(size_t(lseek(fd_, 0, SEEK_END)));
    // pread reads from offset zero, whatever the current offset of the descriptor is.
    EXPECT_EQ(ssize_t(bytes.size()), pread(fd_, bytes.data(), bytes.size(), 0));
    return bytes;
  }

  // A file of exactly these bytes, opened for reading.
  void Start_Reading_Bytes(const Bytes& bytes) {
    // The file is truncated first, so no byte of an earlier, longer file stays after the new
    // content.
    ASSERT_EQ(0, ftruncate(fd_, 0));
    ASSERT_EQ(ssize_t(bytes.size()), pwrite(fd_, bytes.data(), bytes.size(), 0));
    Start_Reading();
  }

  void Start_Reading() {
    // Writing and pwrite leave the offset past the data, so reading has to seek back to the start.
    lseek(fd_, 0, SEEK_SET);
    Tree_IO::Read_Initialize(fd_);
  }

  std::FILE* file_ = nullptr;
  int fd_ = -1;
};

// The location of the format error that body raises; empty when none.
template <typename Body>
std::string Format_Error_Of(Body body) {
  // Only Tree_Format_Error is caught here. Any other exception passes through and fails the test.
  try {
    body();
  } catch (const Tree_IO::Tree_Format_Error& error) {
    return error.Message;
  }
  return "";
}

// The four bytes come least significant first, the order Put_Integer uses, as
// ItemsComeBackAsWritten checks. Going through uint32_t keeps the shifts defined for negative
// values, so -1 gives four 0xFF bytes.
Bytes Integer_Bytes(int32_t value) {
  uint32_t bits = uint32_t(value);
  return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes Repeated(size_t count, uint8_t byte) { return Bytes(count, byte); }

// --- The byte format ----------------------------------------------------------

TEST_F(TreeIO, PackedDataCompressesRunsButNeverTheLastByteAlone) {
  // Each case gives the data passed to Put_Packed_Data and the chunk bytes expected after the
  // four-byte stored length.
  struct Case {
    const char* name;
    Bytes data;
    Bytes chunks;  // what follows the stored length
  };
  // The bytes alternate between a and b, so no two neighbours are equal and every byte has to go
  // out as a literal.
  Bytes literals(64);
  for (size_t i = 0; i < literals.size(); i++) literals[i] = uint8_t(i % 2 == 0 ? 'a' : 'b');
  // The expected chunks are one header with the first 63 bytes after it, then a second header with
  // the final b alone.
  Bytes literal_chunks = Join({{0x3F}, Bytes(literals.begin(), literals.begin() + 63), {0x01, 'b'}});
  const Case cases[] = {
      {"empty", {}, {}},
      {"ten zeros", Repeated(10, 0), {0x49, 0x01, 0x00}},
      {"run after a literal", {1, 2, 2, 2, 2}, {0x01, 0x01, 0xC3, 0x02, 0x01, 0x02}},
      {"three equal bytes", Repeated(3, 'x'), {0xC3, 'x'}},
      {"four equal bytes", Repeated(4, 'x'), {0xC3, 'x', 0x01, 'x'}},
      {"seventy equal bytes", Repeated(70, 'x'), {0xFF, 'x', 0xC6, 'x', 0x01, 'x'}},
      {"five blanks", Repeated(5, ' '), {0x84, 0x01, ' '}},
      {"two equal bytes stay literal", {7, 7}, {0x02, 7, 7}},
      {"literals in chunks of 63", literals, literal_chunks},
  };
  // Every case reuses the one file, so it is truncated and rewound before writing. Otherwise the
  // bytes of the previous case would stay ahead of or behind the new ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, ftruncate(fd_, 0));
    lseek(fd_, 0, SEEK_SET);
    Start_Writing();
    Tree_IO::Put_Packed_Data(c.data.data(), int32_t(c.data.size()));
    // The file holds the length as Put_Integer writes it, followed directly by the chunks. For the
    // empty case that is only four zero bytes.
    EXPECT_EQ(Join({Integer_Bytes(int32_t(c.data.size())), c.chunks}), Finish_Writing());

    Start_Reading();
    // The buffer is filled with 0xEE first, so any byte that Get_Packed_Data leaves unwritten
    // shows up as a mismatch.
    Bytes back(c.data.size(), 0xEE);
    Tree_IO::Get_Packed_Data(back.data(), int32_t(back.size()));
    EXPECT_EQ(c.data, back);
    // Read_Terminate raises when bytes are left over (ReadTerminateRequiresAnExhaustedFile), so
    // each case also proves that reading used exactly the bytes written.
    Tree_IO::Read_Terminate();
  }
}

TEST_F(TreeIO, ItemsComeBackAsWritten) {
  // The string is 404 characters long: a run of 300 blanks, four literals and a run of 100 z's.
  // This puts both kinds of run inside a string.
  std::string long_text = std::string(300, ' ') + "tail" + std::string(100, 'z');
  Start_Writing();
  Tree_IO::Put_Integer(0x01020304);
  Tree_IO::Put_Integer(INT32_MIN);
  Tree_IO::Put_Boolean(true);
  Tree_IO::Put_Boolean(false);
  Tree_IO::Put_Char('\xE9');
  Tree_IO::Put_String("");
  Tree_IO::Put_String(long_text);
  // The first 19 bytes are 4 and 4 for the integers, 1 and 1 for the Booleans, 1 for the
  // character, then 4 for the empty string's length and 4 for its packed data's stored length of
  // zero.
  Bytes bytes = Finish_Writing();
  // Integers least significant byte first; Booleans as 1 and 0; a string is
  // its length, then packed data of that length.
  EXPECT_EQ(Join({{4, 3, 2, 1, 0, 0, 0, 0x80, 1, 0, 0xE9}, Integer_Bytes(0), Integer_Bytes(0)}),
            Bytes(bytes.begin(), bytes.begin() + 19));

  Start_Reading();
  // The file carries no type tags, so items have to be read back in exactly the order and kinds
  // they were written.
  EXPECT_EQ(0x01020304, Tree_IO::Get_Integer());
  EXPECT_EQ(INT32_MIN, Tree_IO::Get_Integer());
  EXPECT_TRUE(Tree_IO::Get_Boolean());
  EXPECT_FALSE(Tree_IO::Get_Boolean());
  EXPECT_EQ('\xE9', Tree_IO::Get_Char());
  EXPECT_EQ("", Tree_IO::Get_String());
  EXPECT_EQ(long_text, Tree_IO::Get_String());
  Tree_IO::Read_Terminate();
}

// More than one buffer's worth in both directions, with runs and literals
// crossing the buffer boundaries.
TEST_F(TreeIO, DataLargerThanTheBufferRoundTrips) {
  Bytes data(50000);
  // A fixed seed makes the data the same on every run. The step is a linear congruential
  // generator.
  uint32_t seed = 12345;
  for (size_t i = 0; i < data.size(); i++) {
    seed = seed * 1103515245 + 12345;
    // About one byte in four comes from the generator's high bits. The rest equal i / 100, which
    // gives runs of up to 100 equal bytes broken at random points, so runs and literals fall
    // across buffer boundaries.
    data[i] = (seed >> 16) % 4 == 0 ? uint8_t(seed >> 24) : uint8_t(i / 100);
  }
  Start_Writing();
  // 3000 integers make 12000 bytes, all written before the packed data starts.
  for (int32_t i = 0; i < 3000; i++) Tree_IO::Put_Integer(i);
  Tree_IO::Put_Packed_Data(data.data(), int32_t(data.size()));
  // A file of more than two buffers means writing flushed and reading refilled more than once.
  EXPECT_GT(Finish_Writing().size(), size_t(2 * Tree_IO::Buffer_Size));

  Start_Reading();
  // ASSERT stops the loop at the first integer that comes back wrong, instead of reporting
  // thousands of failures.
  for (int32_t i = 0; i < 3000; i++) ASSERT_EQ(i, Tree_IO::Get_Integer());
  Bytes back(data.size());
  Tree_IO::Get_Packed_Data(back.data(), int32_t(back.size()));
  EXPECT_EQ(data, back);
  Tree_IO::Read_Terminate();
}

TEST_F(TreeIO, WritingSwitchesTheConsoleToStandardError) {
  // The capture hook installed by SetUp is removed before writing starts. TearDown restores the
  // output stream afterwards.
  Console::Remove_Line_Hook();
  Start_Writing();
  EXPECT_EQ(2, Console::Output_Descriptor());
}

// --- Traces -------------------------------------------------------------------

TEST_F(TreeIO, TraceLinesFollowDebugFlag5) {
  // The ten bytes are four zeros, four blanks, then a and b. The expected trace shows a zero run
  // from position 1, a blank run from 5 and two literals from 9. Positions are 1-based.
  const std::string data("\0\0\0\0    ab", 10);
  Debug_Flags::Set_Flag('5', true);
  Start_Writing();
  Tree_IO::Put_Packed_Data(data.data(), 10);
  // In the trace for these bytes, one literal comes first, then three of the four 2s go as a run
  // of another character, and the fourth 2 goes out uncompressed at position 5.
  Tree_IO::Put_Packed_Data("\x01\x02\x02\x02\x02", 5);
  Tree_IO::Put_Boolean(true);
  Tree_IO::Put_Char('q');
  Finish_Writing();
  // Reading traces the same lines for packed data as writing does, so this list serves for both
  // directions.
  const std::vector<std::string> written = {
      "==> transmitting 10 data bytes",
      "==> transmitting Int = 10",
      "==>    zeroes:        4, starting at 1",
      "==>    spaces:        4, starting at 5",
      "==>    uncompressed:  2, starting at 9",
      "==> transmitting 5 data bytes",
      "==> transmitting Int = 5",
      "==>    uncompressed:  1, starting at 1",
      "==>    other char:    3 (2), starting at 2",
      "==>    uncompressed:  1, starting at 5",
  };
  std::vector<std::string> expected = written;
  // Writing traces a Boolean and a character with the same prefix.
  expected.insert(expected.end(), {"==> transmitting Boolean = True", "==> transmitting Character = q"});
  EXPECT_EQ(expected, Captured());

  // The capture is emptied so that only the lines traced while reading are compared.
  Common_Test::Captured_Lines().clear();
  Start_Reading();
  char back[10];
  Tree_IO::Get_Packed_Data(back, 10);
  Tree_IO::Get_Packed_Data(back, 5);
  Tree_IO::Get_Boolean();
  Tree_IO::Get_Char();
  expected = written;
  // On reading, a Boolean is traced only as its value, while a character is traced just as on
  // writing.
  expected.insert(expected.end(), {"True", "==> transmitting Character = q"});
  EXPECT_EQ(expected, Captured());
}

TEST_F(TreeIO, NoTraceWithoutTheFlag) {
  Start_Writing();
  Tree_IO::Put_Packed_Data("abcabc", 6);
  Tree_IO::Put_Integer(1);
  Finish_Writing();
  Start_Reading();
  char back[6];
  Tree_IO::Get_Packed_Data(back, 6);
  Tree_IO::Get_Integer();
  EXPECT_TRUE(Captured().empty());
}

// --- Format errors ------------------------------------------------------------

TEST_F(TreeIO, StoredLengthThatDiffersIsReportedEvenWithoutTrace) {
  // Five bytes are stored and four are asked for. The length message reaches the console even
  // though flag 5 is off, and the error location is tree_io:227.
  Start_Writing();
  Tree_IO::Put_Packed_Data("abcde", 5);
  Finish_Writing();
  Start_Reading();
  char back[4];
  EXPECT_EQ("tree_io:227", Format_Error_Of([&] { Tree_IO::Get_Packed_Data(back, 4); }));
  EXPECT_EQ(std::vector<std::string>{"==> transmitting, expected 4 bytes, found length = 5"}, Captured());
}

TEST_F(TreeIO, MalformedFilesRaiseFormatErrors) {
  struct Case {
    const char* name;
    Bytes file;
    int32_t asked;  // bytes of packed data asked for; -1: a string
    const char* location;
  };
  // The cases show the location for each kind of fault. A file that ends early gives tree_io:132.
  // A chunk or length that passes what was asked gives tree_io:314. Two disagreeing stored lengths
  // give tree_io:227. For a string, the first integer is its length and the second is the stored
  // length of its packed data.
  const Case cases[] = {
      {"empty file", {}, 3, "tree_io:132"},
      {"file ends inside the length", {3, 0}, 3, "tree_io:132"},
      {"file ends inside the chunks", Join({Integer_Bytes(3), {0x03, 'a'}}), 3, "tree_io:132"},
      {"chunk passes the end", Join({Integer_Bytes(2), {0x43}}), 2, "tree_io:314"},
      {"literal chunk passes the end", Join({Integer_Bytes(2), {0x03, 'a', 'b', 'c'}}), 2, "tree_io:314"},
      {"negative string length", Join({Integer_Bytes(-1), Integer_Bytes(-1)}), -1, "tree_io:314"},
      {"string lengths disagree", Join({Integer_Bytes(2), Integer_Bytes(3)}), -1, "tree_io:227"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start_Reading_Bytes(c.file);
    EXPECT_EQ(c.location, Format_Error_Of([&] {
                // A negative asked count selects Get_String. Otherwise that many bytes of packed
                // data are read.
                if (c.asked < 0) {
                  Tree_IO::Get_String();
                } else {
                  Bytes back(size_t(c.asked));
                  Tree_IO::Get_Packed_Data(back.data(), c.asked);
                }
              }));
  }
}

TEST_F(TreeIO, ReadTerminateRequiresAnExhaustedFile) {
  // The byte 9 after the integer is never read, so Read_Terminate reports it with tree_io:385.
  Start_Reading_Bytes({1, 0, 0, 0, 9});
  EXPECT_EQ(1, Tree_IO::Get_Integer());
  EXPECT_EQ("tree_io:385", Format_Error_Of([] { Tree_IO::Read_Terminate(); }));

  // A byte beyond the bytes buffered so far.
  Bytes big = Join({Repeated(size_t(Tree_IO::Buffer_Size), 0), {5}});
  // Reading Buffer_Size / 4 integers uses exactly the first buffer. The extra byte lies beyond
  // everything buffered so far, so Read_Terminate has to look past its buffer to find it.
  Start_Reading_Bytes(big);
  for (int32_t i = 0; i < Tree_IO::Buffer_Size / 4; i++) Tree_IO::Get_Integer();
  EXPECT_EQ("tree_io:385", Format_Error_Of([] { Tree_IO::Read_Terminate(); }));

  // Exactly one integer is stored, so the file is exhausted and Read_Terminate raises nothing.
  Start_Reading_Bytes({1, 0, 0, 0});
  Tree_IO::Get_Integer();
  EXPECT_EQ("", Format_Error_Of([] { Tree_IO::Read_Terminate(); }));
}

TEST_F(TreeIO, ShortWriteEndsTheProgram) {
  // The body runs in a child process. Writes to /dev/full fail for lack of space, so the child
  // must exit with code 2 and this single message on standard error. _exit(99) reports a system
  // without the device, and reaching _exit(0) means the write failure went unnoticed. Both fail
  // the expectation.
  EXPECT_EXIT(
      {
        Console::Remove_Line_Hook();
        int fd = open("/dev/full", O_WRONLY);
        if (fd < 0) _exit(99);
        Tree_IO::Write_Initialize(fd);
        Tree_IO::Put_Integer(1);
        Tree_IO::Write_Terminate();
        _exit(0);
      },
      testing::ExitedWithCode(2), "^fatal error: disk full\n$");
}

// --- Tables -------------------------------------------------------------------

struct Pair_Record {
  int32_t Key = 0;
  char Mark = ' ';
};

// The third argument is the first index: Test_Chars numbers its slots from 0, and Test_Pairs
// numbers its slots from 300000002, as the tests below index them.
Table<char> Test_Chars{"Test_Chars", "test:10", 0, 4, 100};
Table<Pair_Record> Test_Pairs{"Test_Pairs", "test:20", 300000002, 3, 100};

// The saved bytes are the top (2 for three items from index 0), then the packed data of the slots:
// a stored length of 3 and one literal chunk. Spare capacity is not saved.
TEST_F(TreeIO, TableSavesItsTopAndTheSlotsInUse) {
  Test_Chars.Reset();
  for (char c : std::string("abc")) Test_Chars.Add_Item(c);
  Start_Writing();
  Test_Chars.Save_To_Tree();
  EXPECT_EQ(Join({Integer_Bytes(2), Integer_Bytes(3), {0x03, 'a', 'b', 'c'}}), Finish_Writing());
}

TEST_F(TreeIO, TableLoadGivesStorageOfExactlyTheSlotsRead) {
  Test_Pairs.Reset();
  // Five items fill indices 300000002 to 300000006, each Key i * 11 and Mark the letter after a.
  for (int32_t i = 1; i <= 5; i++) Test_Pairs.Add_Item(Pair_Record{i * 11, char('a' + i)});
  Start_Writing();
  Test_Pairs.Save_To_Tree();
  Finish_Writing();

  Test_Pairs.Reset();
  // This item is added after the save and before the load, to show that loading replaces the
  // table's contents instead of adding to them.
  Test_Pairs.Add_Item(Pair_Record{99, 'z'});
  Start_Reading();
  Test_Pairs.Load_From_Tree();
  Tree_IO::Read_Terminate();
  EXPECT_EQ(300000006, Test_Pairs.Top());
  // After a load, the top of the capacity equals the top of the data, so the table holds exactly
  // the five slots it read and no spare room.
  EXPECT_EQ(300000006, Test_Pairs.Capacity_Top());
  EXPECT_EQ(5, Test_Pairs.Capacity());
  for (int32_t i = 1; i <= 5; i++) {
    EXPECT_EQ(i * 11, Test_Pairs[300000001 + i].Key);
    EXPECT_EQ(char('a' + i), Test_Pairs[300000001 + i].Mark);
  }
  // It grows from there as usual.
  Test_Pairs.Add_Item(Pair_Record{66, 'g'});
  EXPECT_EQ(66, Test_Pairs.Last_Item().Key);
  // The first item added after the load grows the capacity from 5 to 10.
  EXPECT_EQ(10, Test_Pairs.Capacity());
}

TEST_F(TreeIO, EmptyTableRoundTripsAndGrowsAgain) {
  Test_Pairs.Reset();
  Start_Writing();
  Test_Pairs.Save_To_Tree();
  // An empty table saves a top one below its first index and a data length of zero, with no
  // chunks.
  EXPECT_EQ(Join({Integer_Bytes(300000001), Integer_Bytes(0)}), Finish_Writing());
  Test_Pairs.Add_Item(Pair_Record{1, 'x'});
  Start_Reading();
  Test_Pairs.Load_From_Tree();
  // The item added after the save is gone after the load, and the table has no capacity left.
  EXPECT_TRUE(Test_Pairs.Is_Empty());
  EXPECT_EQ(0, Test_Pairs.Capacity());
  Test_Pairs.Add_Item(Pair_Record{2, 'y'});
  EXPECT_EQ(2, Test_Pairs.Last_Item().Key);
}

TEST_F(TreeIO, TableRefusesATopNoSavedTableCanHave) {
  // Each of these tops lies outside what a table starting at 300000002 can save. Loading refuses
  // them with a message naming the place the table was instantiated, and leaves the earlier item
  // and top in place.
  const int32_t tops[] = {300000000, INT32_MIN, INT32_MAX};
  for (int32_t top : tops) {
    SCOPED_TRACE(top);
    Test_Pairs.Reset();
    Test_Pairs.Add_Item(Pair_Record{7, 'k'});
    Start_Reading_Bytes(Join({Integer_Bytes(top), Integer_Bytes(0)}));
    EXPECT_EQ("table:tree instantiated at test:20", Format_Error_Of([] { Test_Pairs.Load_From_Tree(); }));
    EXPECT_EQ(300000002, Test_Pairs.Top());
    EXPECT_EQ(7, Test_Pairs[300000002].Key);
  }
}

TEST_F(TreeIO, TableWithWrongDataLengthFails) {
  // A top of 300000003 means two slots. The expected 16 bytes show that a Pair_Record takes 8
  // bytes here, and the file's stored length of 8 disagrees with that.
  Start_Reading_Bytes(Join({Integer_Bytes(300000003), Integer_Bytes(8), {0x48}}));
  EXPECT_EQ("tree_io:227", Format_Error_Of([] { Test_Pairs.Load_From_Tree(); }));
  EXPECT_EQ(std::vector<std::string>{"==> transmitting, expected 16 bytes, found length = 8"}, Captured());
}

// --- Names and strings ----------------------------------------------------------

Namet::Name_Ref Enter(std::string_view text) { return Common_Test::Name(text); }

TEST_F(TreeIO, NameTableRoundTripsWithItsHash) {
  Common_Test::Set_Up_Names();
  // The handles of kept and other, and the entry count, are taken before the save so they can be
  // compared after the load.
  Namet::Name_Ref kept = Enter("source_dirs");
  Namet::Name_Ref other = Enter("object_dir");
  Namet::Set_Info_Word(kept, 42);
  int32_t count = Namet::Entry_Count();
  Start_Writing();
  Namet::Save_To_Tree();
  Finish_Writing();

  // Set_Up empties the table, so exec_dir gets the handle that source_dirs had. The load must then
  // restore the saved text and info word under that handle.
  Namet::Set_Up();
  Namet::Name_Ref later = Enter("exec_dir");
  EXPECT_EQ(kept, later);
  Start_Reading();
  Namet::Load_From_Tree();
  Tree_IO::Read_Terminate();
  EXPECT_EQ(count, Namet::Entry_Count());
  EXPECT_EQ("source_dirs", Namet::Text_Of(kept));
  EXPECT_EQ(42, Namet::Info_Word_Of(kept));
  // Lookups go through the restored hash chains.
  EXPECT_EQ(other, Enter("object_dir"));
  EXPECT_EQ(kept, Enter("source_dirs"));
  // A name that is new after the load gets the handle right after the last saved entry, and the
  // count grows by one.
  EXPECT_EQ(other + 1, Enter("exec_dir"));
  EXPECT_EQ(count + 1, Namet::Entry_Count());
}

TEST_F(TreeIO, LoadedNameTableAppendsNewNamesAtTheEndOfTheirChains) {
  // abc, arb and pbs share a bucket.
  Common_Test::Set_Up_Names();
  Namet::Name_Ref abc = Enter("abc");
  Namet::Name_Ref arb = Enter("arb");
  Start_Writing();
  Namet::Save_To_Tree();
  Finish_Writing();

  Namet::Set_Up();
  // This name is entered before the load, in a table that the load then replaces.
  Enter("pbs");  // the table of this run had its own chain in that bucket
  Start_Reading();
  Namet::Load_From_Tree();
  Tree_IO::Read_Terminate();
  Namet::Name_Ref pbs = Enter("pbs");
  // After the load pbs is entered anew and takes the handle after arb. Chain_Statistics, shown
  // only while debug flag h is on, lists the shared bucket as abc, arb, pbs, so new names join the
  // end of a restored chain.
  EXPECT_EQ(arb + 1, pbs);
  EXPECT_EQ(abc, Enter("abc"));
  EXPECT_EQ(arb, Enter("arb"));
  Debug_Flags::Set_Flag('h', true);
  const std::vector<std::string> lines = Common_Test::Console_Lines_Of(Namet::Chain_Statistics);
  Debug_Flags::Set_Flag('h', false);
  // The ASSERT guards the slice of the first four lines below.
  ASSERT_LE(4u, lines.size());
  EXPECT_EQ((std::vector<std::string>{"Hash_Table (1938) has 3 entries\n", "      abc\n", "      arb\n", "      pbs\n"}),
            std::vector<std::string>(lines.begin(), lines.begin() + 4));
}

TEST_F(TreeIO, StringTableRoundTrips) {
  Common_Test::Set_Up_Names();
  Stringt::Set_Up();
  Stringt::Begin_String();
  Stringt::Add_Text("first");
  Stringt::String_Ref first = Stringt::Finish_String();
  Stringt::Begin_String();
  // A character code above 255 is stored together with plain characters in the second string.
  Stringt::Add_String_Char(0x263A);
  Stringt::Add_Char('!');
  Stringt::String_Ref second = Stringt::Finish_String();
  Start_Writing();
  Stringt::Save_To_Tree();
  Finish_Writing();

  // Set_Up empties the string table before the load, so everything checked below must come from
  // the file.
  Stringt::Set_Up();
  Start_Reading();
  Stringt::Load_From_Tree();
  Tree_IO::Read_Terminate();
  Stringt::Load_Into_Work_Buffer(first);
  // Load_Into_Work_Buffer fills Namet::Work_Buffer from index 1, and Work_Length gives the count.
  EXPECT_EQ("first", std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)));
  EXPECT_EQ(2, Stringt::Length_Of(second));
  EXPECT_EQ(0x263A, Stringt::Char_At(second, 1));
  Stringt::Begin_String();
  Stringt::Add_Char('x');
  // A string made after the load takes the handle that follows the last saved string.
  EXPECT_EQ(second + 1, Stringt::Finish_String());
}

// --- Universal numbers ----------------------------------------------------------

TEST_F(TreeIO, UniversalIntegersRoundTripWithTheirCaches) {
  // The product, minus four times ten to the eighteenth, is far outside 32 bits, so it is held in
  // stored digits that the save must carry.
  Uintp::Uint big = Uintp::Product(Uintp::Of_Integer(2000000000), Uintp::Of_Integer(-2000000000));
  // Two to the fortieth goes through the cache of powers of 2, which the save writes out.
  Uintp::Uint power = Uintp::Power_Ints(2, 40);
  Uintp::Uint int_last = Uintp::Int_Last;
  Start_Writing();
  Uintp::Save_To_Tree();
  Finish_Writing();

  // Values made after the save, one of them cached for its integer.
  Uintp::Set_Up();
  // These values refill the tables after Set_Up, and 1999999998 enters the integer cache under
  // handles that the load will replace.
  Uintp::Product(Uintp::Of_Integer(-7), Uintp::Of_Integer(1999999999));
  Uintp::Of_Integer(1999999998);
  Start_Reading();
  Uintp::Load_From_Tree();
  Tree_IO::Read_Terminate();

  EXPECT_EQ(int_last, Uintp::Int_Last);
  // Is_In_Int_Range raises unless Int_First is set, so this also shows that the load restored it.
  EXPECT_TRUE(Uintp::Is_In_Int_Range(Uintp::Of_Integer(-5)));
  Uintp::Image_To_Buffer(big, Uintp::Image_Format::DECIMAL);
  // Image_To_Buffer writes from index 1 of Image_Buffer and sets Image_Length.
  EXPECT_EQ("-4000000000000000000", std::string(Uintp::Image_Buffer + 1, size_t(Uintp::Image_Length)));
  // The power comes from the restored cache, not a new computation.
  EXPECT_EQ(power, Uintp::Power_Ints(2, 40));
  // An integer cached after the save maps to a handle of the replaced
  // tables; it is made again.
  Uintp::Uint again = Uintp::Of_Integer(1999999998);
  EXPECT_EQ(1999999998, Uintp::To_Integer(again));
}

TEST_F(TreeIO, UniversalIntegersRefuseAPowerCountPastTheCache) {
  Start_Writing();
  // This writes by hand an empty Uints table (top one below its low bound), an empty Udigits table
  // (top -1), both integer bounds, and then 65 as the count of powers of 2, one past the last slot
  // of the cache.
  Tree_IO::Put_Integer(Uintp::Uint_Low_Bound - 1);
  Tree_IO::Put_Packed_Data(nullptr, 0);
  Tree_IO::Put_Integer(-1);
  Tree_IO::Put_Packed_Data(nullptr, 0);
  Tree_IO::Put_Integer(Uintp::Int_First);
  Tree_IO::Put_Integer(Uintp::Int_Last);
  Tree_IO::Put_Integer(65);
  Finish_Writing();
  Start_Reading();
  EXPECT_EQ("uintp:tree", Format_Error_Of([] { Uintp::Load_From_Tree(); }));
}

TEST_F(TreeIO, UniversalRealsRoundTripTenConstants) {
  // The parts give the value 3/4: numerator 3 and denominator 4.
  Urealp::Ureal three_quarters = Urealp::From_Parts(Uintp::Of_Integer(3), Uintp::Of_Integer(4), 0, false);
  Urealp::Ureal tenth = Urealp::Ureal_Tenth();
  Urealp::Ureal big = Urealp::Ureal_2_128();
  Start_Writing();
  Urealp::Save_To_Tree();
  Bytes bytes = Finish_Writing();
  // The ten constants close the file, 1/10 before 1/2.
  Bytes tail(bytes.end() - 40, bytes.end());
  // The last 40 bytes of the file are the ten constants' handles, four bytes each, in this order.
  EXPECT_EQ(Join({Integer_Bytes(Urealp::Ureal_0()), Integer_Bytes(Urealp::Ureal_M_0()),
                  Integer_Bytes(Urealp::Ureal_Tenth()), Integer_Bytes(Urealp::Ureal_Half()),
                  Integer_Bytes(Urealp::Ureal_1()), Integer_Bytes(Urealp::Ureal_2()),
                  Integer_Bytes(Urealp::Ureal_10()), Integer_Bytes(Urealp::Ureal_100()),
                  Integer_Bytes(Urealp::Ureal_2_128()), Integer_Bytes(Urealp::Ureal_2_M_128())}),
            tail);

  // New constants; the last of them takes the handle of 3/4, and its
  // normalisation is cached.
  Urealp::Start_Up();
  // After Start_Up, one new real is made before Set_Up, so Set_Up makes its constants under other
  // handles. Ureal_2_M_80 then lands on the handle that 3/4 had, and the asserts check that
  // setting before the load.
  Urealp::From_Parts(Uintp::Uint_1, Uintp::Uint_1, 0, false);
  Urealp::Set_Up();
  ASSERT_NE(tenth, Urealp::Ureal_Tenth());
  ASSERT_EQ(three_quarters, Urealp::Ureal_2_M_80());
  EXPECT_FALSE(Uintp::Equal_Int(Urealp::Normalized_Denominator(three_quarters), 4));

  Start_Reading();
  // After the load, Ureal_Tenth and Ureal_2_128 have their saved handles again, and 3/4 normalises
  // to denominator 4 again. So the normalisation cached for Ureal_2_M_80 is not used after the
  // load.
  Urealp::Load_From_Tree();
  Tree_IO::Read_Terminate();
  EXPECT_EQ(tenth, Urealp::Ureal_Tenth());
  EXPECT_EQ(big, Urealp::Ureal_2_128());
  EXPECT_EQ(10, Urealp::Base_Of(Urealp::Ureal_Tenth()));
  EXPECT_TRUE(Uintp::Equal_Int(Urealp::Normalized_Denominator(three_quarters), 4));
}

// --- Options --------------------------------------------------------------------

// Starts from the initial options and puts back those a test changes.
class TreeIOOptions : public TreeIO {
 protected:
  // Options are reset after the base set-up and again before the base tear-down, so no test sees
  // another test's changes.
  void SetUp() override {
    TreeIO::SetUp();
    Reset_Options();
  }
  void TearDown() override {
    Reset_Options();
    TreeIO::TearDown();
  }

  // The start-up renews every option and the saved configuration copies.
  static void Reset_Options() { Options::Start_Up_Data(); }
};

TEST_F(TreeIOOptions, OptionRecordHoldsItsEighteenItemsInOrder) {
  Start_Writing();
  // The record is written from the options just after start-up.
  Options::Save_To_Tree();
  // A text is written as a string: its length, then packed data. The version text "3.4.6" is
  // length 5, stored length 5 and one literal chunk of five bytes. The enumerations are written as
  // one byte of packed data each: a stored length of 1 and one literal.
  const Bytes expected = Join({
      Integer_Bytes(2), {0, 0, 'p'}, Integer_Bytes(2147483647),  // items 1-5
      Integer_Bytes(2), {0x02, 0, 0},                            // search option pair
      {0},                                                       // verbose
      Integer_Bytes(1), {0x01, 1},                               // warning handling NORMAL
      {0, 0, 0, 0, 0},                                           // item 9
      Integer_Bytes(5), Integer_Bytes(5), {0x05, '3', '.', '4', '.', '6'},
      Integer_Bytes(1), {0x01, 0},                               // item 11
      {1, 0, 0, 0, 0},                                           // item 12
      Integer_Bytes(1), {0x01, 2},                               // GENERATE_CODE
      {0, 0},                                                    // items 14, 15
      Integer_Bytes(1), {0x01, 6},                               // WC_BRACKETS
      {0, 0},                                                    // items 17, 18
  });
  EXPECT_EQ(expected, Finish_Writing());
}

TEST_F(TreeIOOptions, OptionsRoundTrip) {
  Options::Settings.Verbose = true;
  Options::Settings.Identifier_Set = '8';
  Options::Settings.Max_File_Name_Length = 8;
  Options::Settings.Warning_Handling = Options::Warning_Mode::TREAT_AS_ERROR;
  Options::Settings.Operating_Mode = Options::Operating_Mode_Kind::CHECK_SYNTAX;
  Options::Settings.Wide_Encoding = Wide_Chars::Encoding_Method::WC_UTF8;
  Options::Settings.Upper_Half_Encoding = true;
  Options::Settings.Short_Message_Form = true;
  Options::Settings.Search_Flags.Search_Option_Pair = 0x1234;
  Options::Settings.Config.Ada_83_Mode = true;
  // Register_Config_Switches keeps a copy of the configuration settings, with Ada_83_Mode on, and
  // that copy is what the record saves.
  Options::Register_Config_Switches();
  Start_Writing();
  Options::Save_To_Tree();
  Bytes saved = Finish_Writing();

  Reset_Options();
  // Reset_Options renews the saved copy too, so only the file can bring Ada_83_Mode back through
  // that copy.
  Options::Settings.Config.Ada_83_Mode = true;  // the saved copy, not the current value, comes back
  Start_Reading_Bytes(saved);
  Options::Load_From_Tree();
  Tree_IO::Read_Terminate();
  EXPECT_TRUE(Options::Settings.Verbose);
  EXPECT_EQ('8', Options::Settings.Identifier_Set);
  EXPECT_EQ(8, Options::Settings.Max_File_Name_Length);
  EXPECT_EQ(Options::Warning_Mode::TREAT_AS_ERROR, Options::Settings.Warning_Handling);
  EXPECT_EQ(Options::Operating_Mode_Kind::CHECK_SYNTAX, Options::Settings.Operating_Mode);
  EXPECT_EQ(Wide_Chars::Encoding_Method::WC_UTF8, Options::Settings.Wide_Encoding);
  EXPECT_TRUE(Options::Settings.Upper_Half_Encoding);
  EXPECT_TRUE(Options::Settings.Short_Message_Form);
  EXPECT_EQ(0x1234, Options::Settings.Search_Flags.Search_Option_Pair);
  EXPECT_EQ("3.4.6", Options::Tree_Version_Read);
  Options::Settings.Config.Ada_83_Mode = false;
  // The current value is turned off first, so the true value that Set_Config_Switches gives must
  // come from the copy that was loaded.
  Options::Set_Config_Switches(false);
  EXPECT_TRUE(Options::Settings.Config.Ada_83_Mode);

  // Saved again, the record is the same bytes.
  ASSERT_EQ(0, ftruncate(fd_, 0));
  // The file is truncated and rewound so the second save starts from offset zero.
  lseek(fd_, 0, SEEK_SET);
  Start_Writing();
  Options::Save_To_Tree();
  EXPECT_EQ(saved, Finish_Writing());
}

TEST_F(TreeIOOptions, VersionTextOfAnotherLengthReadsAsQuestionMarks) {
  // The version text here is six characters long, a different length from the one used elsewhere.
  Options::Tree_Version_Text = "10.2.0";
  Options::Settings.Upper_Half_Encoding = true;
  Start_Writing();
  Options::Save_To_Tree();
  Finish_Writing();
  Options::Settings.Upper_Half_Encoding = false;
  Start_Reading();
  Options::Load_From_Tree();
  Tree_IO::Read_Terminate();
  // The version text is read as five question marks. The Boolean after it still comes back, so the
  // reader stayed in step with the record.
  EXPECT_EQ("?????", Options::Tree_Version_Read);
  // The items after the version text are still read in step.
  EXPECT_TRUE(Options::Settings.Upper_Half_Encoding);
}

}  // namespace
