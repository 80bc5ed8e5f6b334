// Name table: entry and lookup, hashing, checked reads, the work-buffer
// writers, encoding and decoding, and the whole-table operations.
#include "namet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_test_support.h"
#include "console.h"
#include "debug_flags.h"
#include "options.h"

namespace {

using Namet::Name_Ref;

// Runs Common_Test::Set_Up_Names before every test. The identifier and count expectations below
// assume the table starts with only the 256 one-character names.
class NametTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Set_Up_Names(); }
};

// Append_Text adds after the current Work_Length, so the buffer is emptied first.
void Set_Buffer(std::string_view text) {
  Namet::Work_Length = 0;
  Namet::Append_Text(text);
}

std::string Buffer() { return std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)); }

// Goes through the work buffer, so it overwrites whatever a test had left there.
Name_Ref Name(std::string_view text) {
  Set_Buffer(text);
  return Namet::Lookup_Or_Enter();
}

// Load_Decoded takes an identifier, so the encoded text is entered as a name first.
std::string Decoded(std::string_view encoded) {
  Namet::Load_Decoded(Name(encoded));
  return Buffer();
}

// Set_Up makes one entry per byte value, so character c is 300000002 + c. Lookup_Or_Enter answers
// a one-character buffer from that rule without hashing, which is why the count stays 256.
TEST_F(NametTest, OneCharacterNamesAreFixedAndNeverHashed) {
  EXPECT_EQ(256, Namet::Entry_Count());
  EXPECT_EQ("A", Namet::Text_Of(300000002 + 65));
  EXPECT_EQ(std::string(1, '\0'), Namet::Text_Of(300000002));
  EXPECT_EQ(std::string(1, '\xff'), Namet::Text_Of(300000002 + 255));
  EXPECT_EQ(300000002 + 65, Name("A"));
  EXPECT_EQ(300000002 + 255, Name("\xff")) << "codes are unsigned";
  EXPECT_EQ(256, Namet::Entry_Count()) << "nothing entered";
}

TEST_F(NametTest, EqualTextsGetEqualIdentifiers) {
  Name_Ref ab = Name("ab");
  // The first name entered after the 256 fixed ones takes the next identifier, 300000002 + 256.
  EXPECT_EQ(300000002 + 256, ab);
  EXPECT_EQ(ab, Name("ab"));
  EXPECT_NE(ab, Name("abc"));
  Set_Buffer("ab");
  // Enter_New adds an entry on every call without looking up or chaining. Two calls on "ab" give
  // two new identifiers, while lookups of "ab" keep finding the first one.
  Name_Ref copy_1 = Namet::Enter_New();
  Name_Ref copy_2 = Namet::Enter_New();
  EXPECT_NE(copy_1, copy_2);
  EXPECT_NE(ab, copy_1);
  EXPECT_EQ("ab", Namet::Text_Of(copy_2));
  EXPECT_EQ(ab, Name("ab")) << "entries made by Enter_New are in no chain";
  // The empty text is not a one-character name, so it goes through the hash (bucket 0) and is
  // entered only once.
  Name_Ref empty = Name("");
  EXPECT_EQ(empty, Name(""));
  EXPECT_EQ("", Namet::Text_Of(empty));
}

TEST_F(NametTest, HashFollowsTheShortAndLongNameRules) {
  struct Case {
    std::string text;
    int32_t hash;
  };
  // "a" hashes to its code, 97. "ab" uses shifts 6 and 0: 97<<6 + 98 = 6306, and 6306 mod 4096 =
  // 2210. "abc" uses 8, 0 and 4: 24832 + 98 + 1584 = 26514, which is 1938 mod 4096.
  const Case cases[] = {
      {"", 0},
      {"a", 97},
      {"ab", 2210},
      {"abc", 1938},
      {"project", 4079},
      {"abcdefghijkl", 204},
      {"abcdefghijklm", 3986},
      {"abcdefghijklz", 3986},  // 13 characters: m = 12, the last one takes no part
      {"abcdefghijklmn", 2620},
      {"abcdefghijklmX", 2598},  // 14 characters: m = 14
      {"\xff\xfe", 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Set_Buffer(c.text);
    EXPECT_EQ(c.hash, Namet::Hash_Of_Buffer());
  }
}

TEST_F(NametTest, NamesOfOneBucketAreChainedInOrderOfEntry) {
  // abc, arb and pbs share a bucket.
  Name_Ref abc = Name("abc");
  Name_Ref arb = Name("arb");
  Name_Ref pbs = Name("pbs");
  EXPECT_EQ(abc, Name("abc"));
  EXPECT_EQ(arb, Name("arb"));
  EXPECT_EQ(pbs, Name("pbs"));
  Debug_Flags::Set_Flag('h', true);
  // Chain_Statistics prints only while debug flag 'h' is set, so the flag is turned on around the
  // capture and off again afterwards.
  const std::vector<std::string> lines = Common_Test::Console_Lines_Of(Namet::Chain_Statistics);
  Debug_Flags::Set_Flag('h', false);
  // One chain of three names gives probes (3 + 1) * 100 = 400 over one chain. Then 400 / 200 = 2
  // and 400 mod 200 / 2 = 0 hundredths, printed as 2.00.
  const std::vector<std::string> expected = {
      "Hash_Table (1938) has 3 entries\n",
      "      abc\n",
      "      arb\n",
      "      pbs\n",
      "\n",
      "Number of hash chains of length  0 = 4095\n",
      "Number of hash chains of length  3 = 1\n",
      "\n",
      "Average number of probes for lookup = 2.00\n",
      "\n",
  };
  EXPECT_EQ(expected, lines);
}

TEST_F(NametTest, NamesWithALongCommonPartAreFoundAgainAndChainedInOrder) {
  // The bucket hash reads few characters of these, so they crowd into few
  // chains; there are enough of them to make the lookup index grow.
  constexpr int Count = 6000;
  std::vector<Name_Ref> names;
  // Each text is 32 characters: 26 common ones, then six digits. The bucket hash reads positions
  // 1, 3 to 11 odd, and 22 to 32 even, so only digit positions 28, 30 and 32 vary the bucket. 6000
  // names also pass the point where the 8192-slot index is rebuilt larger.
  for (int i = 0; i < Count; i++) names.push_back(Name("some_longer_variable_name_" + std::to_string(100000 + i)));
  int32_t entries = Namet::Entry_Count();
  for (int i = 0; i < Count; i++) {
    ASSERT_EQ(names[size_t(i)], Name("some_longer_variable_name_" + std::to_string(100000 + i)));
  }
  // The second round of lookups must find every name, so no entry is added.
  EXPECT_EQ(entries, Namet::Entry_Count());

  // Every name is in exactly one chain, and each chain lists its names in
  // order of entry.
  Debug_Flags::Set_Flag('h', true);
  const std::vector<std::string> lines = Common_Test::Console_Lines_Of(Namet::Chain_Statistics);
  Debug_Flags::Set_Flag('h', false);
  int chained = 0;
  Name_Ref previous = Namet::Null_Name;
  for (const std::string& line : lines) {
    // A bucket header starts a new chain, so the order check restarts from Null_Name, which lies
    // below every identifier.
    if (line.starts_with("Hash_Table (")) {
      previous = Namet::Null_Name;
    } else if (line.starts_with("      ")) {
      // A listing line is six spaces, the name and a newline. Looking the name up again gives its
      // identifier, and rising identifiers show that the chain keeps the order of entry.
      Name_Ref name = Name(line.substr(6, line.size() - 7));
      EXPECT_GT(name, previous) << line;
      previous = name;
      chained++;
    }
  }
  EXPECT_EQ(Count, chained);
  EXPECT_EQ(entries, Namet::Entry_Count());
}

TEST_F(NametTest, ChecksRefuseIdentifiersOutsideTheTable) {
  Name_Ref last = Name("last");
  struct Case {
    const char* text;
    void (*operation)(Name_Ref);
  };
  // Load_Decoded and Is_Internal_Name read through Load_Buffer, so they report its label
  // "namet:567".
  const Case cases[] = {
      {"namet:567", [](Name_Ref n) { Namet::Load_Buffer(n); }},
      {"namet:581", [](Name_Ref n) { Namet::Text_Of(n); }},
      {"namet:604", [](Name_Ref n) { Namet::Append_Name_Text(n); }},
      {"namet:620", [](Name_Ref n) { Namet::Flag_Byte_Of(n); }},
      {"namet:1101", [](Name_Ref n) { Namet::Set_Flag_Byte(n, 1); }},
      {"namet:630", [](Name_Ref n) { Namet::Info_Word_Of(n); }},
      {"namet:1111", [](Name_Ref n) { Namet::Set_Info_Word(n, 1); }},
      {"namet:567", [](Name_Ref n) { Namet::Load_Decoded(n); }},
      {"namet:567", [](Name_Ref n) { Namet::Is_Internal_Name(n); }},
  };
  for (const Case& c : cases) {
    // Null_Name and Invalid_Name lie below First_Name, and last + 1 lies just past the newest
    // entry, so all three fail the range check.
    for (Name_Ref bad : {Namet::Null_Name, Namet::Invalid_Name, last + 1}) {
      SCOPED_TRACE(std::string(c.text) + " " + std::to_string(bad));
      try {
        c.operation(bad);
        ADD_FAILURE() << "no error raised";
      } catch (const Types::Internal_Error& e) {
        EXPECT_EQ(c.text, e.Message);
      }
    }
  }
  // Length_Of and Last_Two_Chars are the unchecked readers: out of range they give 0 and two NULs
  // instead of raising.
  EXPECT_EQ(0, Namet::Length_Of(Namet::Null_Name));
  EXPECT_EQ(std::make_pair('\0', '\0'), Namet::Last_Two_Chars(last + 1));
}

TEST_F(NametTest, PrintNameWritesNothingBelowTheFirstName) {
  // Print_Name and Print_Decoded return at once below First_Name, so only the last two calls write
  // anything. Print_Decoded ends no line, hence the End_Line.
  const std::vector<std::string> lines = Common_Test::Console_Lines_Of([] {
    Namet::Print_Name(Namet::Null_Name);
    Namet::Print_Name(Namet::Invalid_Name);
    Namet::Print_Decoded(Namet::Null_Name);
    Namet::Print_Name_Line(Name("some_name"));
    Namet::Print_Decoded(Name("Oadd"));
    Console::End_Line();
  });
  EXPECT_EQ((std::vector<std::string>{"some_name\n", "\"+\"\n"}), lines);
}

TEST_F(NametTest, FlagBytesAndInfoWordsStartAtZeroAndClearTogether) {
  Name_Ref name = Name("flagged");
  EXPECT_EQ(0, Namet::Flag_Byte_Of(name));
  EXPECT_EQ(0, Namet::Info_Word_Of(name));
  Namet::Set_Flag_Byte(name, 200);
  Namet::Set_Info_Word(name, -7);
  // The write goes to the fixed entry of 'x', which Name("x") returns. Clear_Info then resets
  // every entry, the one-character ones included.
  Namet::Set_Flag_Byte(300000002 + 'x', 3);
  EXPECT_EQ(200, Namet::Flag_Byte_Of(name));
  EXPECT_EQ(-7, Namet::Info_Word_Of(name));
  EXPECT_EQ(3, Namet::Flag_Byte_Of(Name("x")));
  Namet::Clear_Info();
  EXPECT_EQ(0, Namet::Flag_Byte_Of(name));
  EXPECT_EQ(0, Namet::Info_Word_Of(name));
  EXPECT_EQ(0, Namet::Flag_Byte_Of(Name("x")));
}

TEST_F(NametTest, ReadersGiveTextLengthAndLastCharacters) {
  Name_Ref name = Name("project");
  Set_Buffer("with ");
  Namet::Append_Name_Text(name);
  EXPECT_EQ("with project", Buffer());
  Namet::Load_Buffer(name);
  EXPECT_EQ("project", Buffer());
  EXPECT_EQ(7, Namet::Length_Of(name));
  EXPECT_EQ(std::make_pair('c', 't'), Namet::Last_Two_Chars(name));
  // A one-character name is shorter than 2, so Last_Two_Chars gives two NULs.
  EXPECT_EQ(std::make_pair('\0', '\0'), Namet::Last_Two_Chars(Name("p")));
}

TEST_F(NametTest, EveryWriterStopsAtTheBufferEnd) {
  // The buffer is filled to Max_Work_Length. Each writer must then leave both the length and the
  // last character unchanged.
  Set_Buffer(std::string(16384, 'a'));
  EXPECT_EQ(16384, Namet::Work_Length);
  struct Case {
    const char* what;
    void (*write)();
  };
  const Case cases[] = {
      {"Append_Char", [] { Namet::Append_Char('b'); }},
      {"Append_Text", [] { Namet::Append_Text("bc"); }},
      {"Append_Decimal", [] { Namet::Append_Decimal(42); }},
      {"Append_Encoded_Char", [] { Namet::Append_Encoded_Char(0x100); }},
      {"Append_Hex_Byte", [] { Namet::Append_Hex_Byte(0xff); }},
      {"Append_Name_Text", [] { Namet::Append_Name_Text(300000002 + 'b'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(16384, Namet::Work_Length);
    EXPECT_EQ('a', Namet::Work_Buffer[16384]);
  }
  Set_Buffer(std::string(16383, 'a'));
  // With one free place, the U of "U20" fits and the two hex digits are dropped.
  Namet::Append_Encoded_Char(' ');
  EXPECT_EQ("aU", Buffer().substr(16382)) << "the part that fits is kept";
}

TEST_F(NametTest, LongNamesLoadBackWhole) {
  std::string text(16384, 'q');
  text[0] = 'O';
  Name_Ref name = Name(text);
  Namet::Work_Length = 0;
  Namet::Load_Buffer(name);
  EXPECT_EQ(text, Buffer());
  // The leading O is followed by a lower-case letter, so Operator runs. It finds no code "qq",
  // writes an opening quote and copies the 16383 letters. The closing quote would be character
  // 16385, so Put drops it.
  Namet::Load_Decoded(name);  // "O" then 16383 letters: no operator entry
  EXPECT_EQ(16384, Namet::Work_Length);
  EXPECT_EQ('"', Namet::Work_Buffer[1]);
}

TEST_F(NametTest, AppendersWriteDecimalAndEncodedForms) {
  struct Case {
    Types::Char_Code code;
    const char* encoded;
  };
  // Only lower-case letters and digits pass through unchanged. Any other code below 256 becomes U
  // and two lower-case hex digits, and larger codes become W and four.
  const Case cases[] = {{'z', "z"},      {'5', "5"},       {'A', "U41"},    {' ', "U20"},
                        {0xff, "Uff"},   {0x100, "W0100"}, {0xabcd, "Wabcd"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    Set_Buffer("");
    Namet::Append_Encoded_Char(c.code);
    EXPECT_EQ(c.encoded, Buffer());
  }
  Set_Buffer("n");
  Namet::Append_Decimal(0);
  Namet::Append_Decimal(1024);
  Namet::Append_Hex_Byte(10);
  // Append_Hex_Byte always writes two digits, so 10 gives "0a".
  EXPECT_EQ("n010240a", Buffer());
  // Load_Char_Literal restarts the buffer with Q, dropping the earlier text.
  Namet::Load_Char_Literal('a');
  EXPECT_EQ("Qa", Buffer());
  Namet::Load_Char_Literal(' ');
  EXPECT_EQ("QU20", Buffer());
}

TEST_F(NametTest, DecodingRestoresOperatorsLiteralsAndCharacters) {
  struct Case {
    const char* encoded;
    const char* decoded;
  };
  // Operator_Codes entries with a blank third character ("ab", "an") keep the word in quotes, as
  // do words with no entry ("Oxyz"). A U or O followed by a capital or '_', or standing at the
  // end, is no sequence, so "aUU41" keeps the first U and decodes the second.
  const Case cases[] = {
      {"Oadd", "\"+\""},          {"Oand", "\"and\""},      {"Oconcat", "\"&\""},
      {"Oabs", "\"abs\""},        {"Oexpon", "\"**\""},     {"Ogt", "\">\""},
      {"One", "\"/=\""},          {"Oxyz", "\"xyz\""},      {"Qa", "'a'"},
      {"QU20", "' '"},            {"aU41b", "aAb"},         {"W0101", "[\"0101\"]"},
      {"aW00e9", "a\xe9"},        {"plain", "plain"},       {"endU", "endU"},
      {"OK_name", "OK_name"},     {"aUU41", "aUA"},       {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(c.decoded, Decoded(c.encoded));
  }
}

TEST_F(NametTest, DecodingRefusesBadHexDigits) {
  // Hex_Digit accepts only 0-9 and a-f, and reading past the end gives NUL. So the short "Wab" and
  // "xU4" fail as well.
  for (const char* encoded : {"aUzz", "aU4g", "Wab", "xU4"}) {
    SCOPED_TRACE(encoded);
    try {
      Decoded(encoded);
      ADD_FAILURE() << "no error raised";
    } catch (const Types::Internal_Error& e) {
      EXPECT_EQ("namet:336", e.Message);
    }
  }
}

TEST_F(NametTest, BracketedDecodingShowsCodesInBrackets) {
  struct Case {
    const char* encoded;
    const char* shown;
  };
  // A text starting with O or Q gets the full decoding. Elsewhere U and W are bracketed only with
  // all their digits present and no capital next, so "aUA" and "xU4" stay as they are.
  const Case cases[] = {
      {"aU41b", "a[\"41\"]b"}, {"W0101x", "[\"0101\"]x"}, {"Oadd", "\"+\""},
      {"aUA", "aUA"},          {"xU4", "xU4"},            {"plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    Namet::Load_Decoded_Bracketed(Name(c.encoded));
    EXPECT_EQ(c.shown, Buffer());
  }
}

TEST_F(NametTest, QualificationIsStripped) {
  struct Case {
    const char* full;
    const char* simple;
  };
  // A trailing X and the b, n or p letters after it are cut first. Then $ and "__" followed by a
  // digit are cut from the right, and only the text after the rightmost other "__" is kept.
  // "pkg__sub__4$2" loses "$2", then "__4", then "pkg__".
  const Case cases[] = {
      {"pkg__sub", "sub"},  {"sub__2", "sub"},         {"sub$3", "sub"},
      {"a__b__c", "c"},     {"pkg__subXbn", "sub"},    {"plain", "plain"},
      {"x", "x"},           {"pkg__sub__4$2", "sub"},  {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    Set_Buffer(c.full);
    Namet::Strip_Qualification();
    EXPECT_EQ(c.simple, Buffer());
    Namet::Load_Simple(Name(c.full));
    EXPECT_EQ(c.simple, Buffer());
  }
  Namet::Load_Decoded_Simple(Name("pkg__Oadd"));
  EXPECT_EQ("\"+\"", Buffer());
}

TEST_F(NametTest, InternalNamesAreRecognised) {
  struct Case {
    const char* text;
    bool internal;
  };
  // Scanning from the end, an upper-case letter other than O, Q, U, W or X makes the name
  // internal. A "__" met first ends the scan: in "aT__b" it comes before T.
  const Case cases[] = {{"_abc", true},  {"abc_", true},  {"abcT", true}, {"aO", false},
                        {"abc", false},  {"a__bT", true}, {"aT__b", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.internal, Namet::Is_Internal_Name(Name(c.text)));
  }
}

TEST_F(NametTest, FrozenTableRefusesNewNamesUntilThawed) {
  Name_Ref before = Name("before");
  int32_t count = Namet::Entry_Count();
  Namet::Freeze();
  // Freeze moves the tops 100 entries past the last, which Entry_Count reports, and freezes both
  // tables. Entering a name then raises the Name_Entries table's error, while the index still
  // finds known names. Thaw moves the tops back.
  EXPECT_EQ(count + 100, Namet::Entry_Count());
  EXPECT_EQ(before, Name("before")) << "lookups of known names still work";
  try {
    Name("newcomer");
    FAIL() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("table:163 instantiated at namet:410", e.Message);
  }
  Namet::Thaw();
  EXPECT_EQ(count, Namet::Entry_Count());
  Name_Ref newcomer = Name("newcomer");
  EXPECT_EQ(count + 1, Namet::Entry_Count());
  EXPECT_EQ(newcomer, Name("newcomer"));
  EXPECT_EQ("newcomer", Namet::Text_Of(newcomer));
  EXPECT_NE(nullptr, Namet::Chars_Address());
  // Entries_Address is read as starting at First_Name, so the newcomer's record sits at its
  // identifier less 300000002.
  EXPECT_EQ(8, Namet::Entries_Address()[newcomer - 300000002].Text_Length);
}

TEST_F(NametTest, ManyNamesSurviveTableGrowth) {
  std::vector<Name_Ref> names;
  // 20000 names go past the 6000 entries Name_Entries starts with and make the lookup index
  // rebuild larger several times. Every 997th name is then found again along with its text.
  for (int i = 0; i < 20000; i++) names.push_back(Name("name_" + std::to_string(i)));
  for (int i = 0; i < 20000; i += 997) {
    EXPECT_EQ(names[size_t(i)], Name("name_" + std::to_string(i)));
    EXPECT_EQ("name_" + std::to_string(i), Namet::Text_Of(names[size_t(i)]));
  }
}

}  // namespace
