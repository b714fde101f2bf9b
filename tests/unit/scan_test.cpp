// The scanner's token rules, constants, escapes, character source and limits.
#include "pp_support.h"

namespace {

using Scanner = PP;

TEST_F(Scanner, TokenCodesOfOperatorsAndPunctuators) {
    struct {
        const char* src;
        std::vector<int> codes;
    } cases[] = {
        {"... >>= <<= -> ++ --", {ELLIPSIS, SHR_ASSIGN, SHL_ASSIGN, ARROW, INCREMENT, DECREMENT}},
        {"<< >> <= >= == !=", {SHIFT_LEFT, SHIFT_RIGHT, LESS_EQUAL, GREATER_EQUAL, EQUAL, NOT_EQUAL}},
        {"&& || *= /= %= += -=", {LOGICAL_AND, LOGICAL_OR, MUL_ASSIGN, DIV_ASSIGN, MOD_ASSIGN, ADD_ASSIGN, SUB_ASSIGN}},
        {"&= ^= |=", {AND_ASSIGN, XOR_ASSIGN, OR_ASSIGN}},
        {"; { } , : = ( ) [ ] . & ! ~ - + * / % < > ^ | ? $",
         {';', '{', '}', ',', ':', '=', '(', ')', '[', ']', '.', '&', '!',
          '~', '-', '+', '*', '/', '%', '<', '>', '^', '|', '?', '$'}},
        // Longest match: ">>=" beats ">>" then "=", "a---b" is a -- - b.
        {"a>>=b", {IDENTIFIER, SHR_ASSIGN, IDENTIFIER}},
        {"a---b", {IDENTIFIER, DECREMENT, '-', IDENTIFIER}},
        {"x....y", {IDENTIFIER, ELLIPSIS, '.', IDENTIFIER}},
        {"..", {'.', '.'}},
        // Stray characters vanish without a message.
        {"a @ ` \\ # b", {IDENTIFIER, IDENTIFIER}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const Tok& t : lex(c.src)) got.push_back(t.code);
        EXPECT_EQ(got, c.codes) << c.src;
        EXPECT_EQ(errors(), 0u);
    }
    // The fixed numbers are part of the interface with the grammar.
    EXPECT_EQ(INTEGER_CONSTANT, 257);
    EXPECT_EQ(OR_ASSIGN, 282);
    EXPECT_EQ(TYPEDEF, 284);
    EXPECT_EQ(ELLIPSIS, 303);
    EXPECT_EQ(ELSE, 315);
    EXPECT_EQ(TYPEDEF_NAME, 700);
    EXPECT_EQ(DEFINED, 803);
    EXPECT_EQ(ROM, 809);
    EXPECT_EQ(ASM_ADDLW, 810);
    EXPECT_EQ(ASM_XORWF, 867);
    EXPECT_EQ(ASM_BEGIN, 868);
    EXPECT_EQ(ASM_END, 869);
    EXPECT_EQ(ASM_STOP, 871);
    EXPECT_EQ(ASM_LOW, 877);
    EXPECT_EQ(ASM_BLOCK, 878);
}

TEST_F(Scanner, KeywordsAndIdentifiers) {
    auto toks =
        lex("auto break case char const continue default do double else enum extern far float for\n"
            "goto if int long near ram register return rom short signed sizeof static struct switch\n"
            "typedef union unsigned void volatile while Int _x1 movlw L");
    std::vector<int> want = {287, 313, 304, 289, 297, 312, 305,        309,        296,        315,
                             302, 285, 807, 295, 310, 311, 306,        291,        292,        806,
                             808, 288, 314, 809, 290, 293, 261,        286,        300,        307,
                             284, 301, 294, 299, 298, 308, IDENTIFIER, IDENTIFIER, IDENTIFIER, IDENTIFIER};
    ASSERT_EQ(toks.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(toks[i].code, want[i]) << toks[i].text;
    EXPECT_EQ(toks.back().value, "L");
    EXPECT_EQ(toks[36].value, "Int");
    EXPECT_EQ(toks[36].line, 3);
    EXPECT_FALSE(toks[36].has_symbol);
}

TEST_F(Scanner, IntegerConstantsTakeTheSmallestType) {
    struct {
        const char* src;
        basetype_t type;
        uint32_t value;
    } cases[] = {
        {"0", CHAR_TYPE, 0},
        {"127", CHAR_TYPE, 127},
        {"128", UNSIGNED_CHAR_TYPE, 128},
        {"200", UNSIGNED_CHAR_TYPE, 200},
        {"255", UNSIGNED_CHAR_TYPE, 255},
        {"256", INT_TYPE, 256},
        {"300", INT_TYPE, 300},
        {"32767", INT_TYPE, 32767},
        {"40000", UNSIGNED_TYPE, 40000},
        {"65535", UNSIGNED_TYPE, 65535},
        {"65536", LONG_TYPE, 65536},
        {"2147483647", LONG_TYPE, 2147483647u},
        {"2147483648", UNSIGNED_LONG_TYPE, 2147483648u},
        {"99999999999", UNSIGNED_LONG_TYPE, 0xFFFFFFFFu},
        {"5u", UNSIGNED_CHAR_TYPE, 5},
        {"300U", UNSIGNED_TYPE, 300},
        {"70000u", UNSIGNED_LONG_TYPE, 70000},
        {"0x1Fu", UNSIGNED_CHAR_TYPE, 31},
        {"0XfF", UNSIGNED_CHAR_TYPE, 255},
        {"0b101", CHAR_TYPE, 5},
        {"0B11111111", UNSIGNED_CHAR_TYPE, 255},
        {"017", CHAR_TYPE, 15},
        {"08", CHAR_TYPE, 0},
        {"1L", LONG_TYPE, 1},
        {"1lu", UNSIGNED_LONG_TYPE, 1},
        {"1Ul", UNSIGNED_LONG_TYPE, 1},
        {"0x80000000L", LONG_TYPE, 0x80000000u},
    };
    for (const auto& c : cases) {
        auto toks = lex(c.src);
        ASSERT_EQ(toks.size(), 1u) << c.src;
        EXPECT_EQ(toks[0].code, INTEGER_CONSTANT) << c.src;
        EXPECT_EQ(toks[0].k.type, c.type) << c.src;
        uint32_t v = 0;
        switch (toks[0].k.type) {
        case CHAR_TYPE: v = static_cast<uint32_t>(toks[0].k.value.int8); break;
        case UNSIGNED_CHAR_TYPE: v = toks[0].k.value.uint8; break;
        case INT_TYPE: v = static_cast<uint32_t>(toks[0].k.value.int16); break;
        case UNSIGNED_TYPE: v = toks[0].k.value.uint16; break;
        default: v = toks[0].k.value.uint32; break;
        }
        EXPECT_EQ(v, c.value) << c.src;
    }
}

TEST_F(Scanner, NumbersSplitWhereTheLongestMatchEnds) {
    struct {
        const char* src;
        const char* texts;
    } cases[] = {
        {"0x", "0 x"},       {"0xg", "0 xg"},   {"0b2", "0 b2"},     {"1e", "1 e"},
        {"1e+", "1 e +"},    {"1e+5", "1e+5"},  {"1.5f", "1.5f"},    {"1.5fl", "1.5f l"},
        {"1.", "1."},        {".5", ".5"},      {"1.2.3", "1.2 .3"}, {"09.5", "09.5"},
        {"0x1.5", "0x1 .5"}, {"12ab", "12 ab"}, {"1uLu", "1uLu"},    {"3e2L", "3e2L"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(c.src), c.texts) << c.src;
    auto toks = lex("1.5 2e3 .25f 7.");
    ASSERT_EQ(toks.size(), 4u);
    for (const Tok& t : toks) {
        EXPECT_EQ(t.code, FLOAT_CONSTANT);
        EXPECT_EQ(t.k.type, FLOAT_TYPE);
    }
    EXPECT_FLOAT_EQ(toks[0].k.value.float32, 1.5f);
    EXPECT_FLOAT_EQ(toks[1].k.value.float32, 2000.0f);
    EXPECT_FLOAT_EQ(toks[2].k.value.float32, 0.25f);
    EXPECT_FLOAT_EQ(toks[3].k.value.float32, 7.0f);
}

TEST_F(Scanner, CharacterConstantsUseTheCaseSensitiveEscapes) {
    struct {
        const char* src;
        unsigned value;
        bool error;
    } cases[] = {
        {"'a'", 97, false},   {"'ab'", 97, false},       {"L'a'", 97, false},    {"'\\n'", 10, false},
        {"'\\t'", 9, false},  {"'\\v'", 11, false},      {"'\\b'", 8, false},    {"'\\r'", 13, false},
        {"'\\f'", 12, false}, {"'\\a'", 7, false},       {"'\\\\'", 92, false},  {"'\\?'", 63, false},
        {"'\\''", 39, false}, {"'\\\"'", 34, false},     {"'\\x41'", 65, false}, {"'\\101'", 65, false},
        {"'\\0'", 0, false},  {"'\\x141'", 0x41, false}, {"'\\q'", 0, true},     {"'\\N'", 0, true},
        {"'\\e'", 0, true},
    };
    for (const auto& c : cases) {
        unsigned before = errors();
        auto toks = lex(c.src);
        ASSERT_EQ(toks.size(), 1u) << c.src;
        EXPECT_EQ(toks[0].code, INTEGER_CONSTANT);
        EXPECT_EQ(toks[0].k.type, UNSIGNED_CHAR_TYPE);
        EXPECT_EQ(toks[0].k.value.uint8, c.value) << c.src;
        EXPECT_EQ(errors() - before, c.error ? 1u : 0u) << c.src;
        if (c.error) {
            EXPECT_TRUE(shown("1040: invalid character constant")) << out;
        }
    }
    // '' and an unclosed quote are stray quotes; L before a string is the identifier L.
    EXPECT_EQ(texts("'' x"), "x");
    EXPECT_EQ(texts("'abc\nx"), "abc x");
    EXPECT_EQ(texts("L\"s\""), "L \"s\"");
    EXPECT_EQ(texts("L'"), "L");
    // A skipped group drops its constants unconverted, so nothing is reported.
    unsigned before = errors();
    EXPECT_EQ(texts("#if 0\n'\\q' L'\\e'\n#endif\nz"), "z");
    EXPECT_EQ(errors(), before);
    EXPECT_FALSE(shown("1040")) << out;
}

TEST_F(Scanner, StringEscapesAreCaseInsensitive) {
    struct {
        const char* src;
        std::string value;
    } cases[] = {
        {"\"a\\nb\"", "a\nb"},
        {"\"\\N\"", "\n"},
        {"\"\\T\\v\\R\\B\\F\\A\"", "\t\v\r\b\f\a"},
        {"\"\\e\\E\"", "\x1b\x1b"},
        {"\"\\s\\S\"", "ss"},
        {"\"\\^A\\^a\\^[\"", "\x01\x01\x1b"},
        {"\"\\x41\\x4142\"",
         "A\x14"
         "2"},
        {"\"\\x\"", std::string(1, '\0')},
        {"\"\\101\\7\"", "A\a"},
        {"\"ab\\0cd\"", std::string("ab\0cd", 5)},
        {"\"\\q\\\"\\\\\"", "q\"\\"},
        {"\"\"", ""},
    };
    for (const auto& c : cases) {
        auto toks = lex(c.src);
        ASSERT_EQ(toks.size(), 1u) << c.src;
        EXPECT_EQ(toks[0].code, STRING_LITERAL);
        // The token's text carries zero bytes encoded; its bytes are the value.
        EXPECT_EQ(yy_literal_bytes(toks[0].value.c_str()), c.value) << c.src;
    }
    // Adjacent literals stay separate tokens; an unclosed string is a stray quote.
    EXPECT_EQ(texts("\"a\" \"b\""), "\"a\" \"b\"");
    EXPECT_EQ(texts("\"abc\nx"), "abc x");
    EXPECT_EQ(errors(), 0u);
}

TEST_F(Scanner, EscHandlesABackslashAtTheEnd) {
    const char* p = "\\";
    EXPECT_EQ(esc(&p), '\\');
    EXPECT_EQ(*p, '\0');
    char buf[8];
    convert_escape_sequences(buf, "x\\");
    EXPECT_STREQ(buf, "x\\");
}

TEST_F(Scanner, CommentsAndLineCounting) {
    auto toks = lex("a//b\nc /* x\ny\n*/ d\n/* unterminated\n e");
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[0].value, "a");
    EXPECT_EQ(toks[0].line, 1);
    EXPECT_EQ(toks[1].value, "c");
    EXPECT_EQ(toks[1].line, 2);
    EXPECT_EQ(toks[2].value, "d");
    EXPECT_EQ(toks[2].line, 4);
    // A comment left open is an error at the line where it began.
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(shown("Error   t.c(   5): 1120: unterminated comment\n")) << out;
    // Also inside a directive line and a skipped group.
    for (const char* src : {"#define X 1 /* open\n\n", "#if 0\n/* open\n#endif\n"}) {
        errors0 = get_error_count();
        lex(src);
        EXPECT_EQ(errors(), 1u) << src;
        EXPECT_TRUE(shown("(   " + std::to_string(src[1] == 'd' ? 1 : 2) + "): 1120: unterminated comment")) << out;
    }
}

TEST_F(Scanner, ConstantsOutOfRangeAreDiagnosed) {
    struct {
        const char* src;
        const char* message;  // empty: none
    } cases[] = {
        {"99999999999999999999999999999", "Error   t.c(   1): 1122: integer constant is too large for any type"},
        {"0x100000000", "Error   t.c(   1): 1122: integer constant is too large for any type"},
        {"4294967295", ""},
        {"1e99999", "Warning t.c(   1): 2021: floating constant exceeds the range of 'float'"},
        {"3.4e38", ""},
        {"'\\777'", "Warning t.c(   1): 2022: escape sequence out of range"},
        {"'\\x100'", "Warning t.c(   1): 2022: escape sequence out of range"},
        {"'\\377'", ""},
        {"\"\\777\"", "Warning t.c(   1): 2022: escape sequence out of range"},
        {"\"\\xfff\"", "Warning t.c(   1): 2022: escape sequence out of range"},
        {"\"\\377\\xff\"", ""},
        {"#if 0\n99999999999999999999 1e99999 '\\777'\n#endif", ""},  // skipped: nothing
    };
    for (const auto& c : cases) {
        lex(c.src);
        if (*c.message)
            EXPECT_TRUE(shown(c.message)) << c.src << "\n" << out;
        else
            EXPECT_EQ(out, "") << c.src;
    }
}

TEST_F(Scanner, CarriageReturnsEndLines) {
    // LF, CR LF and CR alone each end one line, mixed in one file too.
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        std::string src = std::string("#define X 1") + eol + "a" + eol + eol + "b X" + eol + "c\\" + eol + "d";
        auto toks = lex(src);
        ASSERT_EQ(toks.size(), 4u) << texts(src);
        EXPECT_EQ(toks[0].line, 2);
        EXPECT_EQ(toks[1].line, 4);
        EXPECT_EQ(toks[2].text, "1");
        EXPECT_EQ(toks[3].value, "cd");  // a backslash before any line end splices
        EXPECT_EQ(toks[3].line, 6);
    }
    auto toks = lex("a\rb\r\nc\nd\r\r\ne");
    ASSERT_EQ(toks.size(), 5u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(toks[i].line, i + 1);
    EXPECT_EQ(toks[4].line, 6);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(Scanner, TrigraphsAndSplices) {
    EXPECT_EQ(texts("?\?( ?\?) ?\?< ?\?> ?\?! ?\?' ?\?-"), "[ ] { } | ^ ~");
    EXPECT_EQ(texts("a ??? b ?? c ?"), "a ? ? ? b ? ? c ?");
    EXPECT_EQ(texts("??\?=x"), "? x");  // the first "?" begins no trigraph; "??=" is a stray "#"
    auto toks = lex("ab\\\ncd x\\\n\\\ny \"s\\\nt\" z");
    ASSERT_EQ(toks.size(), 5u);
    EXPECT_EQ(toks[0].value, "abcd");
    EXPECT_EQ(toks[0].line, 2);
    // After a splice the next character is taken as read: this backslash is
    // stray and the newline after it is not spliced.
    EXPECT_EQ(toks[1].value, "x");
    EXPECT_EQ(toks[2].value, "y");
    EXPECT_EQ(toks[2].line, 4);
    EXPECT_EQ(toks[3].value, "st");
    EXPECT_EQ(toks[3].line, 5);
    // ??/ is a backslash, and splices like one.
    toks = lex("ab?\?/\ncd");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].value, "abcd");
    // A DOS line ending after a backslash splices as well.
    toks = lex("ab\\\r\ncd");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].value, "abcd");
}

TEST_F(Scanner, DirectivesOnlyAtTheStartOfALine) {
    // White space and comments may stand before the "#", as in an indented
    // directive inside a conditional group.
    EXPECT_EQ(texts("  #define X 1\nX"), "1");
    EXPECT_EQ(texts("#if 1\n\t #define X 6\n  #endif\nX"), "6");
    EXPECT_EQ(texts("/**/#define X 7\nX"), "7");
    EXPECT_EQ(texts("\v\f /* a\n b */ #define X 8\nX"), "8");
    // A comment that began after a token on its line leaves the "#" stray.
    EXPECT_EQ(texts("a /*\n*/ #define X 1\nX"), "a define X 1 X");
    EXPECT_EQ(texts("# define X 1\nX"), "1");
    EXPECT_EQ(texts("#\tdefine X 2\nX"), "2");
    EXPECT_EQ(texts("?\?=define X 3\nX"), "3");
    EXPECT_EQ(texts("a #define X 1\nX"), "a define X 1 X");
    EXPECT_EQ(texts("#\n# /* c */ define X 4 // c\nX"), "4");
    // The last line needs no newline.
    EXPECT_EQ(texts("#define X 5\nX"), "5");
    EXPECT_EQ(texts("abc"), "abc");
    EXPECT_EQ(errors(), 0u);
    // A directive on a last line without a newline is still carried out.
    EXPECT_EQ(texts("a\n#error last"), "a");
    EXPECT_TRUE(shown("1015: last")) << out;
}

TEST_F(Scanner, ANulByteIsAStrayCharacterNeverNothing) {
    const std::string nul(1, '\0');
    struct {
        std::string src, tokens;
    } cases[] = {
        {"a" + nul + "b", "a b"},
        {"12" + nul + "34", "12 34"},
        {"x" + nul, "x"},
        {"/*" + nul + "*/y", "y"},
        // A directive name ends at the NUL: "#def" is no directive, and the
        // rest of its line goes with it.
        {"#def" + nul + "ine X 1\nX", "X"},
        // The value of a string ends at its first zero character.
        {"\"a" + nul + "b\" z", "\"a\" z"},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(c.src), c.tokens) << c.tokens;
    lex("#def" + nul + "ine X 1\n");
    EXPECT_TRUE(shown("1104: unknown preprocessor directive 'def'")) << out;
}

TEST_F(Scanner, LineAndFileRules) {
    auto toks = lex("\n\n__LINE__ __FILE__\n#line 100\n__LINE__\n#line 0x20 \"other.c\"\n__LINE__ __FILE__");
    ASSERT_EQ(toks.size(), 5u);
    EXPECT_EQ(toks[0].code, INTEGER_CONSTANT);
    EXPECT_EQ(toks[0].k.value.int8, 3);
    EXPECT_EQ(toks[1].code, STRING_LITERAL);
    EXPECT_EQ(toks[1].value, "t.c");
    EXPECT_EQ(toks[2].k.value.int8, 100);
    EXPECT_EQ(toks[3].k.value.int8, 32);
    EXPECT_EQ(toks[4].value, "other.c");
    yyfilename = "t.c";
    lex("#line x\n#line 5 \"a\" junk\n");
    EXPECT_TRUE(shown("1037: integer constant expected")) << out;
    EXPECT_TRUE(shown("1027: extraneous input following '#line'")) << out;
    yyfilename = "t.c";
}

TEST_F(Scanner, AssemblyWordsOnlyInsideABlock) {
    // Outside a block the words are identifiers.
    EXPECT_EQ(lex("movlw MOVLW")[1].code, IDENTIFIER);
    in_asm = 1;
    start("movlw MOVLW Movlw return GOTO high x");
    in_asm = 1;
    std::vector<int> got;
    for (int t; (t = yylex()) > 0;) {
        got.push_back(t);
        yyfree_token_value(t, &yylval);
    }
    stop();
    in_asm = 0;
    EXPECT_EQ(got, (std::vector<int>{ASM_MOVLW, ASM_MOVLW, IDENTIFIER, ASM_RETURN, ASM_GOTO, ASM_HIGH, IDENTIFIER}));
}

TEST_F(Scanner, AssemblyOpenersAndClosers) {
    // A block is read whole and handed on as one token; its closer ends it.
    auto toks = lex("a _asm movlw 1 _endasm b\n#asm\nmovlw x\n#endasm\nc");
    std::vector<int> got;
    for (const Tok& t : toks) got.push_back(t.code);
    EXPECT_EQ(got, (std::vector<int>{IDENTIFIER, ASM_BLOCK, IDENTIFIER, ASM_BLOCK, IDENTIFIER}));
    EXPECT_EQ(in_asm, 0);
    // Inside a macro body the opener is kept as a word of the text.
    EXPECT_EQ(texts("#define A _asm nop _endasm\nx"), "x");
    toks = lex("_endasm");
    ASSERT_EQ(toks.size(), 1u);
    EXPECT_EQ(toks[0].code, ASM_END);
}

TEST_F(Scanner, CleanupIncludeFilename) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" stdio . h ", "stdio.h"}, {"a b.h", "a b.h"}, {"\tdir/x  .  y\n", "dir/x.y"}, {"", ""}, {"   ", ""},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        std::vector<char> buf(s.begin(), s.end());
        buf.push_back('\0');
        EXPECT_STREQ(cleanup_include_filename(buf.data()), c.out) << c.in;
    }
}

TEST_F(Scanner, PushBackCountsLines) {
    start("a\nb");
    EXPECT_EQ(yylineno, 1);
    EXPECT_EQ(input(), 'a');
    EXPECT_EQ(input(), '\n');
    EXPECT_EQ(yylineno, 2);
    unput('\n');
    EXPECT_EQ(yylineno, 1);
    EXPECT_EQ(input(), '\n');
    EXPECT_EQ(input(), 'b');
    EXPECT_EQ(input(), '\n');  // every file ends with a newline
    EXPECT_EQ(input(), 0);
    EXPECT_EQ(input(), 0);
    stop();
}

using ScannerDeathTest = PP;

TEST_F(Scanner, LongTokensAreKeptAndLongerOnesReported) {
    const std::string id(YYLMAX, 'a'), text(4095, 'x');
    struct {
        std::string src;
        std::string value;  // of the first token
        unsigned errors;
    } cases[] = {
        {id + "\nz", id, 0},
        {"\"" + text + "\"\nz", text, 0},
        // 4095 characters each written as an escape still fit.
        {"\"" +
             [] {
                 std::string e;
                 for (int i = 0; i < 4095; i++) e += "\\x41";
                 return e;
             }() +
             "\"\nz",
         std::string(4095, 'A'), 0},
        // Beyond the limit: reported once, cut, and scanning goes on after it.
        {id + "bbbb\nz", id, 1},
        {"\"" + std::string(YYLMAX + 5, 'y') + "\"\nz", std::string(YYLMAX - 2, 'y'), 1},
    };
    for (const auto& c : cases) {
        unsigned before = errors();
        auto toks = lex(c.src);
        ASSERT_EQ(toks.size(), 2u) << c.src.size();
        EXPECT_EQ(toks[0].value, c.value) << c.src.size();
        EXPECT_EQ(toks[1].value, "z");
        EXPECT_EQ(errors() - before, c.errors) << c.src.size();
        if (c.errors) {
            EXPECT_TRUE(shown("t.c(   1): 1130: token longer than " + std::to_string(YYLMAX) + " characters")) << out;
        }
    }
}

TEST_F(ScannerDeathTest, PushBackBeyondTheBufferEndsTheProcess) {
    start("x");
    for (int i = 0; i < YYLMAX; i++) unput('a');
    EXPECT_EXIT(ends_with_status_one([] { unput('a'); }), testing::ExitedWithCode(kEndsWithOne),
                "yylex: Push-back buffer overflow");
    stop();
}

TEST_F(ScannerDeathTest, MacroLevelWithoutASourceEndsTheProcess) {
    // The message goes to the console; stdout is sent to stderr to see it.
    start("x");
    EXPECT_EXIT(ends_with_status_one([] {
                    fflush(stdout);
                    dup2(2, 1);
                    macro_expand_level = 1;
                    yygetc();
                }),
                testing::ExitedWithCode(kEndsWithOne), "999: -internal- Input source stack underflow");
    stop();
}

TEST_F(Scanner, StrayQuoteOnALongLineIsNotFatal) {
    // Backing up after a failed quoted match is not a push-back by the program.
    auto toks = lex("' " + std::string(300, 'a') + " " + std::string(300, 'b') + "\nz");
    ASSERT_EQ(toks.size(), 3u);
    EXPECT_EQ(toks[2].value, "z");
}

}  // namespace
