/*
 * Tests path relocation: the fixture saves and unsets the variables the tests set, restores them
 * afterwards and resets Base_Prefix, so every key starts unresolved and falls back to a prefix.
 */
#include "install_prefix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host_test_support.h"

namespace {

constexpr const char* Variables[] = {"ZEMC_ROOT", "DJDIR", "VDXHOME", "A_ROOT", "B_ROOT"};

class InstallPrefix : public testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < std::size(Variables); ++i) {
      const char* value = std::getenv(Variables[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
      ::unsetenv(Variables[i]);
    }
    // 14 is the length of "/dev/env/DJDIR", so the whole default is stored.
    Install_Prefix::Store_Base_Prefix(Install_Prefix::Default_Base_Prefix, 14);
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(Variables); ++i) {
      if (saved_[i]) {
        ::setenv(Variables[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(Variables[i]);
      }
    }
    Install_Prefix::Store_Base_Prefix(Install_Prefix::Default_Base_Prefix, 14);
  }

 private:
  std::optional<std::string> saved_[std::size(Variables)];
};

TEST_F(InstallPrefix, StoreBasePrefixTakesTheGivenLength) {
  Install_Prefix::Store_Base_Prefix("/opt/kit/", 8);
  EXPECT_EQ("/opt/kit", Install_Prefix::Base_Prefix);
}

TEST_F(InstallPrefix, APathUnderTheBasePrefixFollowsTheKey) {
  Install_Prefix::Store_Base_Prefix("/opt/kit", 8);
  // With ZEMC_ROOT unset, "/opt/kit/lib" becomes "@ZEMC/lib", whose key falls back to Base_Prefix,
  // giving the path back unchanged.
  EXPECT_EQ("/opt/kit", Install_Prefix::Rebase_Path("/opt/kit", "ZEMC"));
  EXPECT_EQ("/opt/kit/lib", Install_Prefix::Rebase_Path("/opt/kit/lib", "ZEMC"));
  ::setenv("ZEMC_ROOT", "C:/K", 1);
  EXPECT_EQ("C:/K", Install_Prefix::Rebase_Path("/opt/kit", "ZEMC"));
  EXPECT_EQ("C:/K/lib/x", Install_Prefix::Rebase_Path("/opt/kit/lib/x", "ZEMC"));
  ::setenv("VDXHOME", "/home/v", 1);
  EXPECT_EQ("/home/v/lib", Install_Prefix::Rebase_Path("/opt/kit/lib", "$VDXHOME"));
  EXPECT_EQ("/opt/kit/lib", Install_Prefix::Rebase_Path("/opt/kit/lib", ""));
}

TEST_F(InstallPrefix, OtherPathsOnlyLoseBackslashesAndDeadParentSteps) {
  VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
  const std::string real = Host_Test_Support::Temp_Directory();
  ::mkdir((real + "/sub").c_str(), 0777);
  struct Case {
    std::string path, result;
  };
  // For "/no_such_x/y/../lib", y cannot be entered, so "y/../" is erased; in the z case "z/../"
  // goes first and the search resumes at that spot to erase "y/../". An empty or "." directory
  // before ".." counts as reachable, and "lib/.." has no separator after its dots.
  const Case Cases[] = {
      {"C:\\kit\\lib", "C:/kit/lib"},
      {"/no_such_x/y/../lib", "/no_such_x/lib"},
      {"/no_such_x/y/z/../../lib", "/no_such_x/lib"},
      {"/no_such_x\\y\\..\\lib", "/no_such_x/lib"},
      {real + "/sub/../lib", real + "/sub/../lib"},  // the directory exists: kept
      {"/../lib", "/../lib"},
      {"./../lib", "./../lib"},
      {"lib/..", "lib/.."},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.result, Install_Prefix::Rebase_Path(c.path, "ZEMC"));
  }
}

TEST_F(InstallPrefix, LeadingKeysAreExpandedRepeatedly) {
  EXPECT_EQ("/dev/env/DJDIR/x", Install_Prefix::Expand_Leading_Key("$VDXHOME/x"));
  EXPECT_EQ("/dev/env/DJDIR/x", Install_Prefix::Expand_Leading_Key("@A/x"));
  ::setenv("A_ROOT", "@B", 1);
  ::setenv("B_ROOT", "/b", 1);
  EXPECT_EQ("/b/x", Install_Prefix::Expand_Leading_Key("@A/x"));
  ::setenv("VDXHOME", "$VDXHOME", 1);
  // Each round gives the same text until the 64-round limit ends the loop.
  EXPECT_EQ("$VDXHOME/x", Install_Prefix::Expand_Leading_Key("$VDXHOME/x"));  // ends all the same
  ::setenv("B_ROOT", "@A", 1);
  // A_ROOT and B_ROOT lead to each other; after 64 rounds, an even number, the text is "@A" again.
  EXPECT_EQ('@', Install_Prefix::Expand_Leading_Key("@A").front());
  Install_Prefix::Store_Base_Prefix("", 0);
  ::unsetenv("A_ROOT");
  // An empty Base_Prefix is not used: the key falls back to the default prefix.
  EXPECT_EQ("/dev/env/DJDIR", Install_Prefix::Expand_Leading_Key("@A"));
}

TEST_F(InstallPrefix, EnvironmentPathsBecomeRealDirectories) {
  ::setenv("DJDIR", "/djgpp", 1);
  // The expansion gives "/dev/env/DJDIR/x", which is re-rooted under @ZEMC back to the same text;
  // Fix_Env_Path then reads DJDIR and a slash is added.
  EXPECT_EQ("/djgpp/x/",
            Install_Prefix::Rebase_Path(Install_Prefix::Expand_Leading_Key("$VDXHOME/x"), "ZEMC"));
  EXPECT_EQ("/djgpp/lib/", Install_Prefix::Rebase_Path("/dev/env/DJDIR/lib", ""));
  Install_Prefix::Store_Base_Prefix("/dev/env/DJDIR", 14);
  EXPECT_EQ("/djgpp/", Install_Prefix::Rebase_Path("/dev/env/DJDIR", "ZEMC"));
}

}  // namespace
