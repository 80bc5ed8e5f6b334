// Test helpers of the scanner's tests: load a text as a project file, scan
// it to its end, and describe the tokens and the messages compactly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "erroutc.h"
#include "errutil.h"
#include "host_test_support.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "tokens.h"

namespace Scanner_Test {

// Writes text to a fresh file and loads it as a project file.
inline Sinput::File_Index Load_Text(std::string_view text) {
  static int serial = 0;
  std::string path = Host_Test_Support::Temp_Directory() + "/scan_" + std::to_string(serial++) + ".vdx";
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return Sinput::No_File;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  Sinput::File_Index file = Project_Source_Input::Load_File_Source(path);
  std::remove(path.c_str());
  return file;
}

// Position relative to the start of its file.
inline int32_t Offset_Of(Sinput::Position p) {
  if (p < 0) return p;
  return p - Sinput::First_Position_Of(Sinput::File_Of_Position(p));
}

// The current token as "KIND offset name" (the name only for tokens that
// carry one), without the "TOK_" of the kind's image.
inline std::string Describe_Current_Token() {
  std::string_view image = Tokens::Image(Tokens::Current_Token);
  if (image.starts_with("TOK_")) image.remove_prefix(4);
  std::string text = std::string(image) + " " + std::to_string(Offset_Of(Tokens::Token_Position));
  Namet::Name_Ref name = Tokens::Current_Token_Name;
  if (name != Namet::Null_Name && name != Namet::Invalid_Name) text += " " + Namet::Text_Of(name);
  if (Tokens::Current_Token == Tokens::Token_Kind::TOK_COMMENT) {
    text += " [" + Namet::Text_Of(Tokens::Comment_Name) + "]";
  }
  return text;
}

// Scans the file from its start to TOK_EOF; tokens separated by " | ".
inline std::string Scan_File(Sinput::File_Index file) {
  Project_Scanner::Start(-1, file);
  std::string tokens;
  for (int count = 0; count < 100000; count++) {
    Project_Scanner::Next_Token();
    if (!tokens.empty()) tokens += " | ";
    tokens += Describe_Current_Token();
    if (Tokens::Current_Token == Tokens::Token_Kind::TOK_EOF) return tokens;
  }
  ADD_FAILURE() << "no end of file after 100000 tokens";
  return tokens;
}

inline std::string Scan_Text(std::string_view text) { return Scan_File(Load_Text(text)); }

// Every message reported since the last reset, kept or not, in the order of
// reporting, as "offset: text" separated by " / "; warnings marked.
inline std::string Messages() {
  std::string all;
  for (Erroutc::Message_Id id = 1; id <= Erroutc::Last_Message(); id++) {
    if (!all.empty()) all += " / ";
    const Erroutc::Message_Record& m = Erroutc::Message(id);
    all += std::to_string(Offset_Of(m.Sptr)) + ": ";
    if (m.Warn) all += "warning: ";
    all += Erroutc::Text_Of(id);
  }
  return all;
}

}  // namespace Scanner_Test
