// Numbered messages, free-text reports and the error file.  Every test runs
// in its own process, so the counters start at zero each time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/cerror.h"
#include "driver/main.h"
#include "preprocessor/scan.h"

namespace {

class Diagnostics : public ::testing::Test {
protected:
    std::string errfile;
    void SetUp() override {
        // mkstemp replaces the trailing XXXXXX in place, so the template must be a writable array;
        // the result is a new, unique, empty file.
        char tmpl[] = "/tmp/tavcc-cerror-XXXXXX";
        int fd = mkstemp(tmpl);
        ASSERT_GE(fd, 0);
        // Only the name is kept; error_init opens the path itself and returns 0 when it succeeds.
        close(fd);
        errfile = tmpl;
        ASSERT_EQ(error_init(errfile.c_str()), 0);
        yyfilename = "prog.c";
        yylineno = 12;
    }
    void TearDown() override {
        // error_reset clears the counts, the level and the suppressions and closes the file (see
        // ResetForgetsTheLastCompilation), so removing it afterwards is all that is left.
        error_reset();
        remove(errfile.c_str());
    }
    // Opens the error file afresh on each call and returns its whole contents read from the start.
    std::string file_text() {
        std::ifstream in(errfile);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Posts and returns what the console showed.
    template <typename... A>
    std::string post(unsigned id, A... args) {
        // Capture starts before the report and ends after it, so the string holds exactly what
        // that one post_error printed.
        testing::internal::CaptureStdout();
        post_error(id, args...);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(Diagnostics, FormatsOfEachKind) {
    // Level 3 shows messages too; after a reset the level is 2, which shows errors and warnings
    // only.
    set_error_level(3);
    // Console form: the kind padded to eight columns, the file, the line right-aligned in four
    // columns, the number, then the table text with the arguments put in.
    EXPECT_EQ(post(1102, "foo"), "Error   prog.c(  12): 1102: undefined symbol 'foo'\n");
    EXPECT_EQ(post(2001), "Warning prog.c(  12): 2001: shift by zero\n");
    // Five digits fill more than the four-column field and are printed whole, not cut:
    // "prog.c(12345)".
    yylineno = 12345;
    EXPECT_EQ(post(3005), "Message prog.c(12345): 3005: (no description)\n");
    EXPECT_EQ(post(4100), "Message prog.c(12345): 4100: (no description)\n");
    // File form: Kind[number] file line : text, with the line number not padded.
    EXPECT_EQ(file_text(),
              "Error[1102] prog.c 12 : undefined symbol 'foo'\n"
              "Warning[2001] prog.c 12 : shift by zero\n"
              "Message[3005] prog.c 12345 : (no description)\n"
              "Message[4100] prog.c 12345 : (no description)\n");
    // Numbers of 4000 and above raise no count.
    EXPECT_EQ(get_error_count(), 1u);
    // 2001 counts one warning and 3005 one message, while 4100 was shown and written as a Message
    // but left the message count at 1.
    EXPECT_EQ(get_warning_count(), 1u);
    EXPECT_EQ(get_message_count(), 1u);
}

TEST_F(Diagnostics, LevelDecidesShowingButNotCounting) {
    // At level 1 warnings and messages are neither printed nor written to the file, yet the two
    // numbered ones below still raise their counts.
    set_error_level(1);
    EXPECT_EQ(post(2001), "");
    EXPECT_EQ(post(3000), "");
    EXPECT_EQ(get_warning_count(), 1u);
    EXPECT_EQ(get_message_count(), 1u);
    EXPECT_EQ(file_text(), "");
    // Level 2 brings warnings back on the console but still hides messages.
    set_error_level(2);
    EXPECT_NE(post(2001), "");
    EXPECT_EQ(post(3000), "");
}

TEST_F(Diagnostics, SuppressedMessageIsNeitherShownNorCounted) {
    // Suppression is by exact number: 2006, one higher, is unaffected.
    suppress_message(2005);
    EXPECT_TRUE(is_message_suppressed(2005));
    EXPECT_FALSE(is_message_suppressed(2006));
    // Unlike a report hidden by the level, a suppressed one is not counted either.
    EXPECT_EQ(post(2005, "X"), "");
    EXPECT_EQ(get_warning_count(), 0u);
    EXPECT_NE(post(2006, "f"), "");
    EXPECT_EQ(get_warning_count(), 1u);
}

TEST_F(Diagnostics, TextIsWrittenLiterallyAndNeverCut) {
    // The argument is put in as a character and not read again as a format, so a lone '%' comes
    // out as itself.
    EXPECT_EQ(post(1070, '%'), "Error   prog.c(  12): 1070: operator '%' requires arithmetic operands\n");
    // A 600-character name must appear whole and quoted on the console and, ending the line, in
    // the file.
    std::string longname(600, 'n');
    std::string shown = post(1010, longname.c_str());
    EXPECT_NE(shown.find("'" + longname + "'"), std::string::npos);
    EXPECT_NE(file_text().find("'" + longname + "'\n"), std::string::npos);
}

TEST_F(Diagnostics, TextsWithTheirOwnNewlineLeaveAnEmptyLine) {
    // The table text for 1068 ends in a newline of its own, and the report adds one more, so both
    // outputs end with an empty line.
    EXPECT_EQ(post(1068), "Error   prog.c(  12): 1068: old style function definitions not supported.\n\n");
    EXPECT_EQ(file_text(), "Error[1068] prog.c 12 : old style function definitions not supported.\n\n");
}

TEST_F(Diagnostics, FatalAbortsAndCountsAsAnError) {
    testing::internal::CaptureStdout();
    // Number 103 is fatal: it is printed and written first, then compile_abort_tag is thrown, and
    // it counts as one error.
    EXPECT_THROW(post_error(103, "x.c"), compile_abort_tag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal   prog.c(  12): 103: unable to open 'x.c'\n");
    EXPECT_EQ(get_error_count(), 1u);
    EXPECT_EQ(file_text(), "Fatal[103] prog.c 12 : unable to open 'x.c'\n");
}

TEST_F(Diagnostics, TwentyFifthErrorAbortsAfterBeingWritten) {
    testing::internal::CaptureStdout();
    // 24 errors stay under the limit; the 25th, 1029 below, is still printed before the throw.
    for (int i = 0; i < 24; i++) post_error(1092, "'x'");
    EXPECT_THROW(post_error(1029), compile_abort_tag);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(get_error_count(), 25u);
    EXPECT_NE(out.find("1029: identifier expected\n"), std::string::npos);
}

// Inside a parser action the limit waits for the parser's next token: the
// 25th error is written, the rest of the action reports nothing more (a
// fatal fault still stops it), and the check throws.
TEST_F(Diagnostics, DeferredLimitStopsAtTheNextCheckAndSilencesTheRest) {
    // error_defer_limit returns the previous setting: false here, true when it is switched off
    // again below.
    EXPECT_FALSE(error_defer_limit(true));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 24; i++) post_error(1092, "'x'");
    // With 24 errors the limit is not yet reached, so the check does nothing.
    EXPECT_NO_THROW(error_check_limit());
    // This free-text error is the 25th; it is printed with number 0 and does not throw while the
    // limit is deferred.
    EXPECT_NO_THROW(yyerror("twenty-fifth"));
    // Past the limit the numbered error and the warning are neither printed nor counted: the
    // counts stay at 25 and 0.
    EXPECT_NO_THROW(post_error(1029));
    EXPECT_NO_THROW(yywarning("w"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("0: twenty-fifth\n"), std::string::npos);
    EXPECT_EQ(out.find("1029"), std::string::npos) << out;
    EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
    EXPECT_EQ(get_error_count(), 25u);
    EXPECT_EQ(get_warning_count(), 0u);
    // The deferred check is where the limit finally throws.
    EXPECT_THROW(error_check_limit(), compile_abort_tag);
    testing::internal::CaptureStdout();
    // A fatal number still aborts under the deferred limit, but prints nothing once the limit has
    // been passed.
    EXPECT_THROW(post_error(100), compile_abort_tag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(error_defer_limit(false));
    // Not deferred, the limit throws where it is reached, as always.
    error_reset();
    testing::internal::CaptureStdout();
    for (int i = 0; i < 24; i++) post_error(1092, "'x'");
    EXPECT_THROW(post_error(1092, "'x'"), compile_abort_tag);
    // Ends the capture; its text is not checked.
    testing::internal::GetCapturedStdout();
}

TEST_F(Diagnostics, FreeTextReports) {
    set_error_level(3);
    testing::internal::CaptureStdout();
    // The parser's report names the token the scanner last returned.
    strcpy(yytext, "}");
    yyleng = 1;
    yyerror("Syntax error");
    // Any other free text is shown with number 0 on the console and tagged "yy" in the file.
    yyerror("case label detected outside of switch statement");
    // Free-text warnings and messages show no number on the console; yymessage takes a
    // printf-style format and arguments.
    yywarning("return of value in 'void' function");
    yymessage("condition is always %s in ?:", "true");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Error   prog.c(  12): 1092: syntax error at '}'\n"
              "Error   prog.c(  12): 0: case label detected outside of switch statement\n"
              "Warning prog.c(  12): return of value in 'void' function\n"
              "Message prog.c(  12): condition is always true in ?:\n");
    EXPECT_EQ(file_text(),
              "Error[1092] prog.c 12 : syntax error at '}'\n"
              "Error[yy] prog.c 12 : case label detected outside of switch statement\n"
              "Warning[yy] prog.c 12 : return of value in 'void' function\n"
              "Message[yy] prog.c 12 : condition is always true in ?:\n");
    // Both yyerror calls are errors; the warning and message go to their own counters.
    EXPECT_EQ(get_error_count(), 2u);
}

TEST_F(Diagnostics, FreeTextCountedOnlyWhenShown) {
    // At level 1, hidden free-text warnings and messages are not counted, unlike the numbered ones
    // in LevelDecidesShowingButNotCounting.
    set_error_level(1);
    testing::internal::CaptureStdout();
    yywarning("w");
    yymessage("m");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(get_warning_count(), 0u);
    EXPECT_EQ(get_message_count(), 0u);
}

TEST_F(Diagnostics, TwentyFifthFreeTextErrorAborts) {
    testing::internal::CaptureStdout();
    // yyerror also takes a format and arguments; the 25th free-text error throws just as a
    // numbered one does.
    for (int i = 0; i < 24; i++) yyerror("e%d", i);
    EXPECT_THROW(yyerror("last"), compile_abort_tag);
    testing::internal::GetCapturedStdout();
}

TEST_F(Diagnostics, ErrorFileDeletedOnlyWhenNothingCounted) {
    // With nothing counted, error_uninit deletes the error file.
    error_uninit();
    EXPECT_NE(access(errfile.c_str(), F_OK), 0);

    ASSERT_EQ(error_init(errfile.c_str()), 0);
    set_error_level(1);
    // A warning hidden by level 1 is still counted, and that alone keeps the file.
    post(2001);  // counted though not shown
    error_uninit();
    EXPECT_EQ(access(errfile.c_str(), F_OK), 0);
}

TEST_F(Diagnostics, FatalMessageStaysInTheErrorFile) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(post_error(103, "x.c"), compile_abort_tag);
    testing::internal::GetCapturedStdout();
    // The fatal line written before the throw survives closing the file.
    error_uninit();
    EXPECT_EQ(file_text(), "Fatal[103] prog.c 12 : unable to open 'x.c'\n");
}

// No fixture here, so no error file is open: error_init returns 1 for a path in a directory that
// does not exist.
TEST(DiagnosticsNoFile, ReportsBeforeTheFileGoToTheConsoleOnly) {
    yyfilename = "a.c";
    yylineno = 1;
    EXPECT_EQ(error_init("/nonexistent-dir/x.err"), 1);
    testing::internal::CaptureStdout();
    EXPECT_THROW(post_error(103, "/nonexistent-dir/x.err"), compile_abort_tag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Fatal   a.c(   1): 103: unable to open '/nonexistent-dir/x.err'\n");
}

TEST(DiagnosticsTable, RetrieveCopiesAtMostSize) {
    char buf[8];
    // At most size bytes are copied, terminator included: 8 bytes give the seven characters
    // "syntax " and a NUL.
    retrieve_message(1092, buf, sizeof buf);
    EXPECT_STREQ(buf, "syntax ");
    char whole[128];
    // The table text comes back raw, with its %s not filled in.
    retrieve_message(2007, whole, sizeof whole);
    EXPECT_STREQ(whole, "unknown pragma '%s' encountered");
    // A number without text gives an empty string here, whereas a posted report shows "(no
    // description)".
    retrieve_message(1033, whole, sizeof whole);
    EXPECT_STREQ(whole, "");
}

TEST_F(Diagnostics, FatalInSourceNamesTheFileAndEndsWithStatusOne) {
    // EXPECT_EXIT runs the call in a child process that must end with status 1; the file it wrote
    // is then read from the parent.
    EXPECT_EXIT(fatal_in_source("Bad terminal %s", "I_LABEL"), testing::ExitedWithCode(1), "");
    // This form carries "Error[abort]" and the file name but no line number.
    EXPECT_EQ(file_text(), "Error[abort] prog.c Bad terminal I_LABEL\n");
}

// The text is shown as given: a format that begins like the selector's
// own report is not decoded.
TEST_F(Diagnostics, FatalShowsItsTextAsGiven) {
    // Only the formatted text reaches the file; the first argument does not appear in it.
    EXPECT_EXIT(fatal("reduce", "Bad terminal %d", 101), testing::ExitedWithCode(1), "");
    EXPECT_EQ(file_text(), "Bad terminal 101\n");
}

// A later pass names the line of the tree it works on; 0 gives the
// scanner's line back.
TEST_F(Diagnostics, ExplicitLineOverridesTheScannersUntilCleared) {
    // error_set_line returns the line it replaces; 0 means none is set and yylineno is used.
    EXPECT_EQ(error_set_line(40), 0);
    yywarning("late");
    EXPECT_EQ(error_set_line(0), 40);
    yywarning("now");
    EXPECT_EQ(file_text(), "Warning[yy] prog.c 40 : late\nWarning[yy] prog.c 12 : now\n");
}

TEST_F(Diagnostics, FatalPlainText) {
    EXPECT_EXIT(fatal("emit", "no rule for %s", "x"), testing::ExitedWithCode(1), "");
    EXPECT_EQ(file_text(), "no rule for x\n");
}

TEST_F(Diagnostics, FatalUnderTheAbortPointEndsThroughTheDriver) {
    // The driver lets go of what is open; the status and the texts stay.
    error_set_abort_point(true);
    testing::internal::CaptureStdout();
    int status = 0;
    try {
        fatal("emit", "no rule for %s", "y");
    } catch (const compile_abort_tag& abort) {
        status = abort.exit_status;
    }
    const std::string console = testing::internal::GetCapturedStdout();
    // Switched back off before the checks, so any later fatal call ends the process again.
    error_set_abort_point(false);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(console, "no rule for y\n");
    EXPECT_EQ(get_error_count(), 1u);  // an internal failure is an error too
    // The file is kept on closing because the failure counted as an error.
    error_uninit();
    EXPECT_EQ(file_text(), "no rule for y\n");
}

TEST_F(Diagnostics, ResetForgetsTheLastCompilation) {
    set_error_level(3);
    // Level 3 and the suppression of 2001 are both settings the reset must undo.
    suppress_message(2001);
    post(1102, "x");
    post(2007, "p");
    ASSERT_EQ(get_error_count(), 1u);
    ASSERT_EQ(get_warning_count(), 1u);
    error_reset();
    EXPECT_EQ(get_error_count() + get_warning_count() + get_message_count(), 0u);
    // The reset brings the level back to 2.
    EXPECT_EQ(get_error_level(), 2);
    EXPECT_FALSE(is_message_suppressed(2001));
    // The file is closed and kept as it was.
    EXPECT_NE(file_text().find("undefined symbol 'x'"), std::string::npos);
    // Opens the file again so that TearDown resets and removes it as it does after every other
    // test.
    ASSERT_EQ(error_init(errfile.c_str()), 0);
}

}  // namespace
