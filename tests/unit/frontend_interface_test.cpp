// The front end's interface record: every finished function, data object,
// section change, include file and listing pragma reaches the back end
// through it, in source order, and nothing reaches it any other way.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cparse.h"
#include "frontend/symtbl.h"
#include "pp_support.h"

namespace {

// Holds one line of text per back-end call, in call order. The recorder's callbacks fill it and
// SetUp empties it, so each test sees only its own parse.
std::vector<std::string> events;

// The words the recorded events use for each section kind; any other kind shows as "?".
const char* _kind(section_type_t t) {
    switch (t) {
    case SCN_CODE: return "code";
    case SCN_IDATA: return "idata";
    case SCN_UDATA: return "udata";
    case SCN_ROMDATA: return "romdata";
    default: return "?";
    }
}

// The callbacks fill the yy_backend_t slots in declaration order. Those that push to events are
// the ones the tests observe; the rest return fixed answers (true, 0, false or nullptr) or do
// nothing, so the parse can go on.
const yy_backend_t recorder = {
    [](symbol_t* fsym, list_t*, list_t*, int, symbol_t*) { events.push_back(std::string("function ") + fsym->name); },
    [](symbol_t* sym, list_t*) { events.push_back(std::string("data ") + sym->name); },
    [](const char* name, section_type_t type, int, int, int isAbs, unsigned address, unsigned*) {
        std::ostringstream s;
        // An unnamed section records as "-". An address is added only for absolute sections and is
        // printed in decimal, so 0x100 records as "at 256".
        s << "section " << (name ? name : "-") << " " << _kind(type);
        if (isAbs) s << " at " << address;
        events.push_back(s.str());
        return true;
    },
    [](section_type_t type, unsigned bank, unsigned*) {
        events.push_back(std::string("gpr bank ") + std::to_string(bank) + " " + _kind(type));
        return true;
    },
    [](section_type_t) { return 0u; },
    [](section_type_t, unsigned) {},
    [](const char* name, int line) {
        const std::string n = name;
        // Only the text after the last '/' is kept, so the event does not depend on the directory
        // the test file was written to. With no '/', rfind gives npos, npos + 1 wraps to 0, and
        // the whole name is kept.
        events.push_back("begin " + n.substr(n.rfind('/') + 1) + " at " + std::to_string(line));
    },
    [] { events.push_back("end"); },
    [](int on, int) { events.push_back(on ? "list" : "nolist"); },
    []() -> symbol_t* { return nullptr; },
    [](const symbol_t*) { return false; },
    [](const symbol_t*) { return false; },
    [](symbol_t*) {},
};

class FrontEndInterface : public PP {
protected:
    // The recorder is installed after the base setup and removed before the base teardown, so no
    // other test runs with it installed.
    void SetUp() override {
        PP::SetUp();
        events.clear();
        yyset_backend(&recorder);
    }
    void TearDown() override {
        yyset_backend(nullptr);
        PP::TearDown();
    }
    void parse(const std::string& src) {
        testing::internal::CaptureStdout();
        // Standard output is captured around the whole parse so the compiler's messages land in
        // out. stop runs only when start succeeded, and an abandoned compilation fails the test
        // instead of escaping it.
        if (start(src)) {
            try {
                yyparse();
            } catch (const compile_abort_tag&) {
                ADD_FAILURE() << "compilation abandoned";
            }
            stop();
        }
        out = testing::internal::GetCapturedStdout();
    }
    // Where an event is in the record of the run; -1 when it is missing.
    static long at(const std::string& e) {
        auto it = std::find(events.begin(), events.end(), e);
        // Gives the index of the first event equal to e. Events are compared as whole strings, so
        // "begin inc.h at 4" must match both the file name and the line.
        return it == events.end() ? -1 : it - events.begin();
    }
    static std::string all() {
        std::string s;
        for (const std::string& e : events) s += e + "\n";
        return s;
    }
};

TEST_F(FrontEndInterface, EverythingReachesTheBackEndInSourceOrder) {
    write("inc.h", "char in_header;\n");
    parse(
        "#pragma udata mine\n"
        "char b;\n"
        "#include \"inc.h\"\n"
        "int a = 1;\n"
        "#pragma nolist\n"
        "void f(void) { a = 2; }\n"
        "#pragma romdata fixed = 0x100\n");
    ASSERT_EQ(errors(), 0u) << out;
    // The include file is opened once the directive's line has ended: the
    // including file is then at the line after it.
    const long section = at("section mine udata"), begin = at("begin inc.h at 4"), end = at("end"),
               nolist = at("nolist"), function = at("function f"), fixed = at("section fixed romdata at 256");
    ASSERT_GE(section, 0) << all();
    ASSERT_GE(begin, 0) << all();
    ASSERT_GE(nolist, 0) << all();
    ASSERT_GE(function, 0) << all();
    ASSERT_GE(fixed, 0) << all();
    EXPECT_LT(section, begin) << all();
    EXPECT_LT(begin, end) << all();
    EXPECT_LT(end, nolist) << all();
    EXPECT_LT(nolist, function) << all();
    EXPECT_LT(function, fixed) << all();
    // File-scope objects are placed when the file ends, after everything else.
    for (const char* name : {"data a", "data b", "data in_header"}) {
        EXPECT_GT(at(name), fixed) << name << "\n" << all();
    }
}

TEST_F(FrontEndInterface, NoFunctionIsHandedOnAfterAnError) {
    parse(
        "int x = ;\n"
        "void f(void) { x = 2; }\n");
    EXPECT_GT(errors(), 0u);
    // An error in an earlier declaration means f's event never appears, even though f itself is
    // well formed.
    EXPECT_EQ(at("function f"), -1) << all();
}

TEST_F(FrontEndInterface, StaticParameterObjectsGoAheadOfTheirFunction) {
    parse("void g(char c) { c = 1; }\n");
    ASSERT_EQ(errors(), 0u) << out;
    const long function = at("function g");
    ASSERT_GE(function, 0) << all();
    // A parameter object's event is found as any data event whose name contains "g", such as the
    // generated object for c. It must come before the function's own event.
    const auto param = std::find_if(events.begin(), events.end(), [](const std::string& e) {
        return e.rfind("data ", 0) == 0 && e.find("g") != std::string::npos;
    });
    ASSERT_NE(param, events.end()) << all();
    EXPECT_LT(param - events.begin(), function) << all();
}

}  // namespace
