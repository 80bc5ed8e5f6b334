// Console: line buffering, number formatting, stream switching, the line
// hook and the exit on a failed write.
#include "console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sends descriptors 1 and 2 to two temporary files while alive.
class Redirected_Streams {
 public:
  // Standard I/O buffers are flushed first, so text they still hold is not written into the
  // temporary files; both arrays are indexed by descriptor, with slot 0 unused.
  Redirected_Streams() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int fd = 1; fd <= 2; fd++) {
      saved_[fd] = dup(fd);
      FILE* file = std::tmpfile();
      files_[fd] = file;
      dup2(fileno(file), fd);
    }
  }
  ~Redirected_Streams() { Restore(); }

  // Each restored descriptor is marked -1, so the destructor's second call does nothing.
  void Restore() {
    for (int fd = 1; fd <= 2; fd++) {
      if (saved_[fd] < 0) continue;
      dup2(saved_[fd], fd);
      close(saved_[fd]);
      saved_[fd] = -1;
    }
  }

  // The console writes through the descriptor, which shares its file position with the FILE, so
  // rewinding reads back everything written.
  std::string Text(int fd) {
    std::string text;
    std::rewind(files_[fd]);
    int c;
    while ((c = std::fgetc(files_[fd])) != EOF) text.push_back(char(c));
    return text;
  }

 private:
  int saved_[3] = {-1, -1, -1};
  FILE* files_[3] = {nullptr, nullptr, nullptr};
};

std::vector<std::string> Hooked;
void Hook(std::string_view line) { Hooked.emplace_back(line); }

TEST(Console, LinesGoOutWhole) {
  Redirected_Streams streams;
  // End_Line on an empty line still writes a lone line feed.
  Console::End_Line();
  Console::Put_Text("abc");
  EXPECT_EQ(4, Console::Next_Column());
  Console::Put_Char('d');
  Console::End_Line();
  Console::Put_Text_Line("e");
  streams.Restore();
  EXPECT_EQ("\nabcd\ne\n", streams.Text(1));
  EXPECT_EQ(1, Console::Next_Column());
}

TEST(Console, NumbersCoverTheWholeRange) {
  struct Case {
    int32_t value;
    const char* text;
  };
  // Zero, one and several digits, a sign, and both ends of int32_t.
  const Case cases[] = {{0, "0"}, {7, "7"}, {-15, "-15"}, {1000, "1000"},
                        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const Case& c : cases) {
    Redirected_Streams streams;
    Console::Put_Number(c.value);
    Console::End_Line();
    streams.Restore();
    EXPECT_EQ(std::string(c.text) + "\n", streams.Text(1));
  }
}

TEST(Console, LongLineBreaksAfter8192Characters) {
  Redirected_Streams streams;
  // Exactly 8192 characters fill the line without writing it (next column 8193); 'y' then ends
  // that line and sits alone at column 1.
  Console::Put_Text(std::string(8192, 'x'));
  EXPECT_EQ(8193, Console::Next_Column());
  Console::Put_Char('y');
  EXPECT_EQ(2, Console::Next_Column());
  Console::End_Line();
  streams.Restore();
  EXPECT_EQ(std::string(8192, 'x') + "\ny\n", streams.Text(1));
}

TEST(Console, SwitchingStreamsFlushesPendingTextFirst) {
  Redirected_Streams streams;
  // Each switch flushes the unended text to the stream it was written for, "pending" to standard
  // output and "late" to standard error, neither with a line feed.
  Console::Put_Text("pending");
  Console::Use_Error_Stream();
  EXPECT_EQ(2, Console::Output_Descriptor());
  Console::Put_Text_Line("to error");
  Console::Put_Text("late");
  Console::Use_Output_Stream();
  Console::Put_Text_Line("back");
  streams.Restore();
  EXPECT_EQ("pendingback\n", streams.Text(1));
  EXPECT_EQ("to error\nlate", streams.Text(2));
}

TEST(Console, LineHookTakesTheLinesAndSwitchingFlushesNothing) {
  // With a hook installed, every line goes to the hook and none to either descriptor, whatever
  // stream is selected.
  Redirected_Streams streams;
  Hooked.clear();
  Console::Install_Line_Hook(Hook);
  Console::Put_Text("one");
  Console::Use_Error_Stream();
  EXPECT_EQ(4, Console::Next_Column()) << "with a hook the switch keeps the pending text";
  Console::End_Line();
  Console::Use_Output_Stream();
  Console::Put_Label_Number("count", -3);
  Console::Put_Label_Boolean("flag", true);
  Console::Put_Label_Char("char", 'q');
  Console::Put_Label_Text("text", "value");
  Console::Put_Boolean_Line(false);
  Console::Put_Char_Line('z');
  Console::Put_Number_Line(12);
  Console::Put_Debug_Text("plain");
  Console::Remove_Line_Hook();
  streams.Restore();
  const std::vector<std::string> expected = {"one\n",         "count -3\n",   "flag True\n",
                                             "char 'q'\n",    "text value\n", "False\n",
                                             "'z'\n",         "12\n",         "plain\n"};
  EXPECT_EQ(expected, Hooked);
  EXPECT_EQ("", streams.Text(1));
  EXPECT_EQ("", streams.Text(2));
}

// Runs in the death-test child: descriptor fd is pointed at target.
void Write_Line_With(int fd, int target, bool use_error_stream) {
  // Start_Up runs before the redirection: it ignores SIGPIPE and resets the descriptor to 1, and
  // only then is fd pointed at the failing target.
  Console::Start_Up();
  dup2(target, fd);
  if (use_error_stream) Console::Use_Error_Stream();
  Console::Put_Text_Line("lost");
}

TEST(ConsoleDeathTest, FullDiskOnStandardOutputReportsOnStandardError) {
  // Every write to /dev/full fails, so "lost" never appears and the death test sees only the
  // message on standard error.
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  EXPECT_EXIT(Write_Line_With(1, full, false), testing::ExitedWithCode(2),
              "^fatal error: disk full\n$");
  close(full);
}

TEST(ConsoleDeathTest, FullDiskOnStandardErrorExitsSilently) {
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // Standard error itself is the full device, so nothing can be seen there;
  // the status alone tells the path was taken.
  EXPECT_EXIT(Write_Line_With(2, full, true), testing::ExitedWithCode(2), "");
  close(full);
}

TEST(ConsoleDeathTest, ClosedPipeIsAFailedWriteNotASignal) {
  // With the read end closed, the write fails with EPIPE instead of raising SIGPIPE, which
  // Start_Up ignores; the same disk-full message follows.
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  EXPECT_EXIT(Write_Line_With(1, ends[1], false), testing::ExitedWithCode(2),
              "^fatal error: disk full\n$");
  close(ends[1]);
}

}  // namespace
