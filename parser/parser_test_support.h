// Test helper: starts the units the parser needs in program order, writes
// small project trees into a fresh directory per test, loads them and
// captures what the loader prints.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common_test_support.h"
#include "console.h"
#include "osint.h"
#include "parser_units.h"
#include "prj.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "project_units.h"

namespace Parser_Test_Support {

// The start-ups of a program about to ask for a project tree: argument 0
// first, as in main (none, whatever an earlier test set), those up to this
// folder, the names set up and the project model initialised as the
// generator's entry does.
inline void Start_Up_Parser_Units() {
  Osint::Set_Command_Argument(nullptr);
  Parser_Units::Start_Up();
  Project_Units::Set_Up_Run();
}

// A project file and every line the loader prints when it loads it.
struct Message_Case {
  const char* text;                    // the whole project file p.vdx
  std::vector<std::string> expected;  // every line the loader prints
};

// A fixture with its own empty directory, the units started, and the
// console captured; the working directory is restored afterwards.
class Parser_Test : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(scratch_);
    char cwd[4096];
    ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
    saved_cwd_ = cwd;
    ::unsetenv("ADA_PROJECT_PATH");
    Start_Afresh();
  }

  // The units started as in a fresh program, the console captured.
  static void Start_Afresh() {
    Start_Up_Parser_Units();
    Common_Test::Capture_Console();
  }

  void TearDown() override {
    Console::Remove_Line_Hook();
    if (!saved_cwd_.empty() && ::chdir(saved_cwd_.c_str()) != 0) {
      ADD_FAILURE() << "cannot return to " << saved_cwd_;
    }
    ::unsetenv("ADA_PROJECT_PATH");
  }

  // The test's directory.
  const std::string& Dir() const { return scratch_.Path; }

  // Writes text to name below the test's directory (making directories on
  // the way) and gives the file's full path.
  std::string Write(std::string_view name, std::string_view text) {
    std::string path = dir_ + "/" + std::string(name);
    for (size_t slash = path.find('/', dir_.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      ::mkdir(path.substr(0, slash).c_str(), 0777);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file) << path;
    if (file == nullptr) return path;
    EXPECT_EQ(text.size(), std::fwrite(text.data(), 1, text.size(), file));
    EXPECT_EQ(0, std::fclose(file));
    return path;
  }

  // Loads the tree of the file `name` of the test's directory, listing every
  // message; gives the root (0 when none). A main project file that cannot
  // be read would stop the program: that is a failure here instead.
  Prj::Tree::Node_Ref Load(std::string_view name, bool always_list = true) {
    Common_Test::Captured_Lines().clear();
    const std::string path = dir_ + "/" + std::string(name);
    if (!Common_Test::Readable_Or_Failure(path)) return Prj::Tree::Empty_Node;
    return Prj::Part::Load_Project_Tree(path, always_list, nullptr, false);
  }

  // Loads each case as p.vdx in a freshly started program, beside the other
  // files given as (name, text), and compares what is printed.
  void Check_Cases(const std::vector<Message_Case>& cases,
                   const std::vector<std::pair<std::string_view, std::string_view>>& others = {}) {
    for (const Message_Case& c : cases) {
      SCOPED_TRACE(c.text);
      Start_Afresh();
      for (const auto& [name, text] : others) Write(name, text);
      Load_Text(c.text);
      EXPECT_EQ(c.expected, Printed());
    }
  }

  // Writes p.vdx with text and loads it.
  Prj::Tree::Node_Ref Load_Text(std::string_view text) {
    Write("p.vdx", text);
    return Load("p.vdx");
  }

  // What the loader printed, one string per line.
  static std::vector<std::string> Printed() { return Common_Test::Captured_Lines_Without_Feeds(); }

  // Replaces @ in text by the test's directory.
  std::string With_Dir(std::string_view text) const {
    std::string result;
    for (char c : text) {
      if (c == '@') {
        result += dir_;
      } else {
        result += c;
      }
    }
    return result;
  }

 private:
  Common_Test::Scratch_Directory scratch_;
  const std::string& dir_ = scratch_.Path;
  std::string saved_cwd_;
};

using Common_Test::Name;

// The text of a name; "" for Null_Name.
inline std::string Text(Namet::Name_Ref name) {
  return name == Namet::Null_Name ? std::string() : Namet::Text_Of(name);
}

}  // namespace Parser_Test_Support
