// Source buffers in tree files: every loaded file with its lines, line map
// and text comes back, positions still find their files, and a failed load
// leaves nothing that a later reset could free twice.
#include "sinput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host_test_support.h"
#include "namet.h"
#include "tree_io.h"

namespace {

class SinputTree : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
    file_ = std::tmpfile();
    ASSERT_NE(nullptr, file_);
    fd_ = fileno(file_);
  }
  void TearDown() override {
    Console::Use_Output_Stream();
    if (file_ != nullptr) std::fclose(file_);
  }

  // Saves the loaded files and gives the tree file's bytes.
  std::string Save() {
    Tree_IO::Write_Initialize(fd_);
    Sinput::Save_To_Tree();
    Tree_IO::Write_Terminate();
    std::string bytes(size_t(lseek(fd_, 0, SEEK_END)), '\0');
    EXPECT_EQ(ssize_t(bytes.size()), pread(fd_, bytes.data(), bytes.size(), 0));
    Console::Use_Output_Stream();
    return bytes;
  }

  void Start_Reading(const std::string& bytes) {
    ASSERT_EQ(0, ftruncate(fd_, 0));
    ASSERT_EQ(ssize_t(bytes.size()), pwrite(fd_, bytes.data(), bytes.size(), 0));
    lseek(fd_, 0, SEEK_SET);
    Tree_IO::Read_Initialize(fd_);
  }

  std::FILE* file_ = nullptr;
  int fd_ = -1;
};

std::string Location_Of_Failed_Load() {
  try {
    Sinput::Load_From_Tree();
  } catch (const Tree_IO::Tree_Format_Error& error) {
    return error.Message;
  }
  return "";
}

TEST_F(SinputTree, LoadedFilesComeBackWithLinesMapsAndTexts) {
  std::string big(10000, 'x');
  big[5000] = '\n';
  Sinput::File_Index first = Host_Test_Support::Load_With_Lines(
      Host_Test_Support::Write_Temp_File("tree/big.vdx", big));
  Sinput::File_Index second = Host_Test_Support::Load_With_Lines(
      Host_Test_Support::Write_Temp_File("tree/small.vdx", "ab\n\tc\r\nd\n"));
  Sinput::Register_Line_Map(Sinput::Listing_Path_Of(second), Sinput::Listing_Name_Of(second), 40, 2);
  ASSERT_EQ(1, first);
  ASSERT_EQ(2, second);
  Sinput::Position d = Sinput::First_Position_Of(second) + 7;
  ASSERT_EQ('d', Sinput::Text_Of(second)[d]);
  Namet::Name_Ref small_name = Sinput::Listing_Name_Of(second);
  std::string saved = Save();

  // Other files in their place, so that positions of the first file's
  // blocks were last given to a later file.
  Sinput::Initialize();
  for (int i = 0; i < 3; i++) {
    std::string name = "tree/other" + std::to_string(i) + ".vdx";
    Sinput::Load_Source(Host_Test_Support::Write_Temp_File(name, std::string(i == 2 ? 20000 : 10, 'y')));
  }
  Sinput::File_Of_Position(9000);

  Start_Reading(saved);
  Sinput::Load_From_Tree();
  Tree_IO::Read_Terminate();
  EXPECT_EQ(2, Sinput::Last_File());
  EXPECT_EQ(1, Sinput::File_Of_Position(9000));
  EXPECT_EQ(2, Sinput::File_Of_Position(d));
  EXPECT_EQ(2, Sinput::Line_Of_Position(9000));
  EXPECT_EQ(3, Sinput::Line_Of_Position(d));
  EXPECT_EQ(9, Sinput::Column_Of_Position(d - 3));
  EXPECT_EQ(3, Sinput::Line_Count_Of(second));
  EXPECT_EQ(41, Sinput::Logical_Line_Of_Position(d));
  EXPECT_EQ(small_name, Sinput::Listing_Name_Of(second));
  EXPECT_EQ(Sinput::End_Of_File_Char, Sinput::Text_Of(second)[Sinput::Last_Position_Of(second)]);
  EXPECT_EQ(big, std::string(Sinput::Text_Of(first).Chars, big.size()));

  // Loading and line recording go on from the restored state.
  Sinput::Add_Line_Start(second, d + 1);
  EXPECT_EQ(4, Sinput::Line_Count_Of(second));
  EXPECT_EQ(42, Sinput::Line_Number_For_Listing(4, second));
  Sinput::File_Index third =
      Sinput::Load_Source(Host_Test_Support::Write_Temp_File("tree/third.vdx", "z"));
  EXPECT_EQ(Sinput::Last_Position_Of(second) + 1, Sinput::First_Position_Of(third));
}

// Cut anywhere, the file fails to load with a format error, and resetting
// the source buffers afterwards frees only storage of this run.
TEST_F(SinputTree, TruncatedTreeFileFailsAndLeavesASafeReset) {
  Host_Test_Support::Load_With_Lines(Host_Test_Support::Write_Temp_File("tree/a.vdx", "one\ntwo\n"));
  Sinput::Register_Line_Map(Sinput::Listing_Path_Of(1), Sinput::Listing_Name_Of(1), 7, 1);
  Host_Test_Support::Load_With_Lines(Host_Test_Support::Write_Temp_File("tree/b.vdx", "three"));
  std::string saved = Save();
  for (size_t cut = 0; cut < saved.size(); cut++) {
    SCOPED_TRACE(cut);
    Start_Reading(saved.substr(0, cut));
    EXPECT_EQ("tree_io:132", Location_Of_Failed_Load());
    Sinput::Initialize();
    Host_Test_Support::Load_With_Lines(Host_Test_Support::Write_Temp_File("tree/a.vdx", "one\ntwo\n"));
  }
}

}  // namespace
