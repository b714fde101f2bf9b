#pragma once
// Shared by the scanner and preprocessor tests: runs the scanner over a source
// text written into a fresh directory and records every token.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/cerror.h"
#include "driver/main.h"
#include "frontend/cparse.tab.h"
#include "preprocessor/cpp.h"
#include "preprocessor/include.h"
#include "preprocessor/macro.h"
#include "preprocessor/scan.h"

// Failures that end the process throw to the driver's abort point, asking
// for a status.  Run in a death test, this turns a request for status 1 into
// the exit code kEndsWithOne, so the test sees both the request and the message.
enum { kEndsWithOne = 42 };
template <typename F>
void ends_with_status_one(F f) {
    try {
        f();
    } catch (const compile_abort_tag& a) {
        fflush(stdout);
        _exit(a.exit_status == 1 ? kEndsWithOne : 3);
    }
    _exit(0);
}

struct Tok {
    int code;
    std::string text;   // yytext
    int line;           // yylineno when the token was returned
    constant_t k;       // constants
    std::string value;  // identifier name or string value
    bool has_symbol;
};

class PP : public testing::Test {
protected:
    std::filesystem::path dir, old_cwd;
    std::string out;  // what the console showed
    list_t* defines = nullptr;
    unsigned errors0 = 0, warnings0 = 0;

    // Errors and warnings counted since the test began.
    unsigned errors() const { return get_error_count() - errors0; }
    unsigned warnings() const { return get_warning_count() - warnings0; }

    void SetUp() override {
        // Each test starts from a fresh compiler, as each run of tavcc does:
        // symbols, macros and error counts of earlier tests must not leak in.
        tavcc_reset();
        old_cwd = std::filesystem::current_path();
        char tmpl[] = "/tmp/tavcc-pp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::current_path(dir);
        clear_include_path();
        unsetenv("TKC_INCLUDE");
        memory_model = 0;
        errors0 = get_error_count();
        warnings0 = get_warning_count();
    }
    void TearDown() override {
        tavcc_reset();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }

    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream f(dir / name, std::ios::binary);
        f << text;
    }

    void define(const char* name, const char* text) {
        if (!defines) defines = list_create(sizeof(cmd_define_t));
        cmd_define_t* d = static_cast<cmd_define_t*>(list_append(defines));
        d->name = strdup(name);
        d->sub_text = text ? strdup(text) : nullptr;
    }

    // Starts the scanner on a source text named "t.c".
    bool start(const std::string& src) {
        write("t.c", src);
        yyin = fopen((dir / "t.c").c_str(), "r");
        EXPECT_NE(yyin, nullptr);
        yyfilename = "t.c";
        bool ok = yyin && yyinitlex(defines) == 0;
        EXPECT_TRUE(ok);
        return ok;
    }

    void stop() {
        yyuninitlex();
        if (yyin) fclose(yyin);
        yyin = nullptr;
        if (defines) {
            list_free(defines, [](void* e) {
                cmd_define_t* d = static_cast<cmd_define_t*>(e);
                free(d->name);
                free(d->sub_text);
            });
            defines = nullptr;
        }
    }

    // Every token of src, with the console output in `out`.
    std::vector<Tok> lex(const std::string& src) {
        std::vector<Tok> toks;
        testing::internal::CaptureStdout();
        if (!start(src)) {
            out = testing::internal::GetCapturedStdout();
            return toks;
        }
        for (;;) {
            int t = yylex();
            if (t <= 0) break;
            Tok k{t, yytext, yylineno, {}, "", false};
            if (t == INTEGER_CONSTANT || t == FLOAT_CONSTANT) k.k = yylval.constant;
            if (t == IDENTIFIER || t == TYPEDEF_NAME) {
                k.value = yylval.identifier.name;
                k.line = static_cast<int>(yylval.identifier.lineno);
                k.has_symbol = yylval.identifier.symbol != nullptr;
            }
            if (t == STRING_LITERAL) k.value = yylval.string;
            yyfree_token_value(t, &yylval);
            toks.push_back(k);
        }
        stop();
        out = testing::internal::GetCapturedStdout();
        return toks;
    }

    // The token texts joined by single spaces.
    std::string texts(const std::string& src) {
        std::string s;
        for (const Tok& t : lex(src)) {
            if (!s.empty()) s += ' ';
            s += t.code == STRING_LITERAL ? "\"" + t.value + "\"" : t.text;
        }
        return s;
    }

    bool shown(const std::string& piece) const { return out.find(piece) != std::string::npos; }
};
