// Tests of comment capture: the token loop the parser reads through, and
// where the comments of a project file end up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namet.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "project_test_support.h"
#include "tokens.h"
#include "types.h"

namespace Prj::Tree {
namespace {

using Tokens::Token_Kind;

// Fixture for the comment-capture tests. Each test starts with freshly initialized project units,
// and is skipped when no scratch directory is available.
class PrjTreeComments : public testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before any set-up, so an environment without scratch space reports a skip
    // rather than a failure.
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Project_Test_Support::Start_Up_And_Initialize();
  }

  // Starts scanning `text` with comment and line-end tokens on.
  static void Keep_Comments_Of(std::string_view text) {
    // Scanning starts first and both token switches are turned on after it, so comments and line
    // ends reach Scan_With_Comments from the first token on.
    Project_Test_Support::Start_Scanning(text);
    Project_Scanner::Set_Line_End_Tokens(true);
    Project_Scanner::Set_Comment_Tokens(true);
  }
};

using Common_Test::Name;

// Reads the text a captured N_COMMENT node stores as its string value. The text keeps the space
// after the dashes, for example " first".
std::string Text_Of_Comment(Node_Ref comment) {
  return Namet::Text_Of(Node_String_Value(comment));
}

TEST_F(PrjTreeComments, WithCommentTokensOffItReadsExactlyTheScannersTokens) {
  const char* text = "project P is -- a note\n\n  -- a line\n  for X use \"y\";\nend P;\n";
  std::vector<Token_Kind> plain;
  // The first pass reads the plain token stream with Next_Token alone and keeps each kind it sees,
  // up to and including TOK_EOF.
  Project_Test_Support::Start_Scanning(text, "plain.vdx");
  do {
    Project_Scanner::Next_Token();
    plain.push_back(Tokens::Current_Token);
  } while (Tokens::Current_Token != Token_Kind::TOK_EOF);

  std::vector<Token_Kind> through_capture;
  Project_Test_Support::Start_Scanning(text, "captured.vdx");
  Node_Ref project = Create_Node(N_PROJECT);
  do {
    // The three targets are set again on every turn because each Scan_With_Comments call empties
    // them, as the checks below confirm.
    Set_Trailing_Target(project);
    Set_After_Target(project);
    Set_After_End_Target(project);
    Scan_With_Comments();
    through_capture.push_back(Tokens::Current_Token);
    EXPECT_EQ(Empty_Node, Trailing_Target);
    EXPECT_EQ(Empty_Node, After_Target);
    EXPECT_EQ(Empty_Node, After_End_Target);
  } while (Tokens::Current_Token != Token_Kind::TOK_EOF);

  // Both passes must yield the same token kinds. Since comment tokens are off, nothing is
  // captured, nothing is dropped and the project gets no end-of-line comment.
  EXPECT_EQ(plain, through_capture);
  EXPECT_FALSE(Dropped);
  EXPECT_TRUE(Comments.Is_Empty());
  EXPECT_EQ(Namet::Null_Name, End_Of_Line_Comment(project));
}

TEST_F(PrjTreeComments, ABlankLineSeparatesCommentsAfterAConstructFromThoseBeforeTheNext) {
  Keep_Comments_Of("is\n-- first\n\n-- second\nfor");
  // This first scan stops at "is". The package is then set as the after target, so it receives the
  // comments that follow that token.
  Scan_With_Comments();
  ASSERT_EQ(Token_Kind::TOK_IS, Tokens::Current_Token);
  Node_Ref package = Create_Node(N_PACKAGE_DECLARATION);
  Set_After_Target(package);

  Scan_With_Comments();
  ASSERT_EQ(Token_Kind::TOK_FOR, Tokens::Current_Token);
  // "-- first" is followed by a blank line. It therefore stays with the package as an after
  // comment, flagged as coming before a blank line, and its chain ends there.
  Node_Ref first = First_Comment_After(package);
  ASSERT_NE(Empty_Node, first);
  EXPECT_EQ(" first", Text_Of_Comment(first));
  EXPECT_TRUE(Comment_Before_Blank_Line(first));
  EXPECT_EQ(Empty_Node, Comment_Next(first));

  Node_Ref attribute = Create_Node(N_ATTRIBUTE_DECLARATION);
  // "-- second" is still pending when the attribute node is created, so Create_Node attaches it as
  // that node's before comment, flagged as coming after a blank line.
  Node_Ref second = First_Comment_Before(attribute);
  ASSERT_NE(Empty_Node, second);
  EXPECT_EQ(" second", Text_Of_Comment(second));
  EXPECT_TRUE(Comment_After_Blank_Line(second));
  EXPECT_FALSE(Dropped);
}

TEST_F(PrjTreeComments, ACommentAfterATokenGoesToTheTrailingTargetOrIsLost) {
  Keep_Comments_Of("a -- tail\nb -- lost\nc");
  Scan_With_Comments();
  Node_Ref node = Create_Node(N_VARIABLE_DECLARATION);
  // The trailing target set after "a" takes the comment on the same line as that token, "-- tail",
  // as its end-of-line comment.
  Set_Trailing_Target(node);
  Scan_With_Comments();
  EXPECT_EQ(" tail", Namet::Text_Of(End_Of_Line_Comment(node)));
  EXPECT_FALSE(Dropped);
  EXPECT_FALSE(Comments_Were_Dropped());

  // The previous scan emptied the trailing target, so "-- lost" on the line of "b" has nowhere to
  // go. It is dropped and not left pending.
  Scan_With_Comments();
  EXPECT_TRUE(Comments_Were_Dropped());
  EXPECT_TRUE(Comments.Is_Empty());
}

TEST_F(PrjTreeComments, CommentsBeforeEndGoToTheConstructAwaitingIt) {
  Keep_Comments_Of("x\n-- closing\nend\n-- orphan\nend");
  Scan_With_Comments();
  Node_Ref package = Create_Node(N_PACKAGE_DECLARATION);
  // While the package is on the end stack, comments found just before "end" become its before-end
  // comments.
  Push_End_Node(package);
  Scan_With_Comments();
  ASSERT_EQ(Token_Kind::TOK_END, Tokens::Current_Token);
  EXPECT_EQ(" closing", Text_Of_Comment(First_Comment_Before_End(package)));
  EXPECT_FALSE(Dropped);

  // Once the stack is popped, no construct awaits "end", so "-- orphan" is dropped.
  Pop_End_Node();
  Scan_With_Comments();
  ASSERT_EQ(Token_Kind::TOK_END, Tokens::Current_Token);
  EXPECT_TRUE(Dropped);
  EXPECT_TRUE(Comments.Is_Empty());
}

TEST_F(PrjTreeComments, AtTheEndOfTheFileEveryCommentStaysAfterTheConstruct) {
  Keep_Comments_Of("x\n-- one\n\n-- two\n");
  Scan_With_Comments();
  Node_Ref project = Create_Node(N_PROJECT);
  // With an after-end target set, both comments stay with the project when the end of file is
  // reached. The blank line between them does not split them as it does in the middle of a file.
  Set_After_End_Target(project);
  Scan_With_Comments();
  ASSERT_EQ(Token_Kind::TOK_EOF, Tokens::Current_Token);
  Node_Ref one = First_Comment_After_End(project);
  ASSERT_NE(Empty_Node, one);
  EXPECT_EQ(" two", Text_Of_Comment(Comment_Next(one)));
  EXPECT_TRUE(Comments.Is_Empty());
}

TEST_F(PrjTreeComments, ACommentNodeTakesNoComments) {
  Node_Ref comment = Create_Node(N_COMMENT);
  // The pending entry holds the text, the after-blank-line flag and the before-blank-line flag, in
  // that order.
  Comments.Add_Item({Name(" c"), false, false});
  std::string error;
  try {
    // Attaching comments to an N_COMMENT node must raise the internal error "prj-tree:93", because
    // comment nodes carry no comments of their own.
    Attach_Pending_Comments(comment, Comment_Place::BEFORE);
  } catch (const Types::Internal_Error& e) {
    error = e.Message;
  }
  EXPECT_EQ("prj-tree:93", error);
}

TEST_F(PrjTreeComments, RestoringAContextBringsBackItsCommentsAndEmptiesTheEndStack) {
  Node_Ref outer = Create_Node(N_PROJECT);
  Push_End_Node(outer);
  Set_After_Target(outer);
  Comments.Add_Item({Name(" pending"), true, false});
  Dropped = true;
  Comment_Context saved;
  // The saved context records the after target, the pending comment and the dropped flag.
  Save_Comment_Context(saved);

  // Clearing the context empties the targets, the dropped flag and the pending list. A second end
  // node is then pushed, so the restore below replaces a non-empty state.
  Clear_Comment_Context();
  EXPECT_EQ(Empty_Node, After_Target);
  EXPECT_FALSE(Dropped);
  EXPECT_TRUE(Comments.Is_Empty());
  Push_End_Node(Create_Node(N_PROJECT));

  // The restore brings back the after target, the dropped flag and the pending comment with its
  // after-blank-line flag.
  Restore_Comment_Context(saved);
  EXPECT_EQ(outer, After_Target);
  EXPECT_TRUE(Dropped);
  ASSERT_EQ(1, Comments.Last());
  EXPECT_EQ(Name(" pending"), Comments[1].Comment_Text);
  EXPECT_TRUE(Comments[1].After_Blank_Line);

  // Neither end node pushed before the restore is awaited any more.
  Clear_Comment_Context();
  // No end node is awaited now, so "-- closing" before "end" is dropped and not given to the outer
  // project.
  Keep_Comments_Of("x\n-- closing\nend");
  Scan_With_Comments();
  Scan_With_Comments();
  EXPECT_TRUE(Dropped);
  EXPECT_EQ(Empty_Node, First_Comment_Before_End(outer));
}

}  // namespace
}  // namespace Prj::Tree
