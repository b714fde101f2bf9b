#pragma once
// Shared by the inline-assembly tests: parses a source text and lists the
// records of its assembly blocks.  The error count of a process only grows
// and ends a compilation at its limit, so the faults have a program of their own.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/asmzk.h"
#include "driver/pipeline.h"
#include "frontend/cparse.h"
#include "frontend/ilayer.h"
#include "frontend/pcode.h"
#include "frontend/symtbl.h"
#include "pp_support.h"

// The instruction-set header cannot be included beside the parser's tokens
// (GOTO, RETURN); the one function the listing needs is declared here.
const char* getInstName(inst_type_t type);

namespace {

std::vector<list_t*> blocks;  // the I_ASM lists of every function, in order

// Symbols stay from one parse to the next: every function gets a new name.
std::string fn() {
    static int n = 0;
    return "asm_f" + std::to_string(n++);
}

// A function's prototype and head, on one line.
std::string head() {
    const std::string f = fn();
    return "void " + f + "(void); void " + f + "(void)";
}

void observe(symbol_t*, list_t* forest, list_t*) {
    for (auto** t = forest ? static_cast<pcode_t**>(list_first(forest)) : nullptr; t;
         t = static_cast<pcode_t**>(list_next(t)))
        if ((*t)->opcode == I_ASM) blocks.push_back((*t)->asm_list);
}

std::string operand_text(const operand_t& o) {
    std::ostringstream s;
    if (o.type == LITERAL_OPERAND) {
        s << o.data.literal;
    } else if (o.type == VARIABLE_OPERAND) {
        const auto& v = o.data.variable;
        s << (v.symbol ? v.symbol->name : "$");
        if (v.offset) s << (v.offset > 0 ? "+" : "") << v.offset;
        s << "@" << v.reloc;
        if (v.label_name) s << "[" << v.label_name << "]";
    }
    return s.str();
}

// One line per record: "name:" or "MNEMONIC a, b".
std::string listing(const list_t* l) {
    std::string out;
    for (auto* r = l ? static_cast<const instruction_t*>(list_first(l)) : nullptr; r;
         r = static_cast<const instruction_t*>(list_next(r))) {
        if (!out.empty()) out += "; ";
        if (r->type == LABEL) {
            out += std::string(r->data.label ? r->data.label->name : "?") + ":";
            continue;
        }
        out += getInstName(r->data.ins.opcode);
        const char* sep = " ";
        for (const operand_t& o : r->data.ins.operand) {
            if (o.type == NO_OPERAND) break;
            out += sep + operand_text(o);
            sep = ", ";
        }
    }
    return out;
}

class Asm : public PP {
protected:
    void SetUp() override {
        PP::SetUp();
        blocks.clear();
        pipeline_install();
        yyset_function_observer(observe);
    }
    void TearDown() override {
        yyset_function_observer(nullptr);
        drop_blocks();
        PP::TearDown();
    }

    // Between the cases of a table.  The lists stay with their nodes, which
    // the parse leaves to the compiler's reset (each test starts and ends
    // with one), so only the view of them is dropped here.
    static void drop_blocks() { blocks.clear(); }

    // Parses src; returns the reports, each "NNNN: text" or the free text.
    std::vector<std::string> parse(const std::string& src) {
        testing::internal::CaptureStdout();
        if (start(src)) {
            try {
                yyparse();
            } catch (const compile_abort_tag&) {
                ADD_FAILURE() << "compilation abandoned";
            }
            stop();
        }
        out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find("): ");
            if (at != std::string::npos) lines.push_back(line.substr(at + 3));
        }
        return lines;
    }

    // The listing of the one block in a function over the globals below.
    std::string block(const std::string& text) {
        std::vector<std::string> msgs = parse("unsigned char x; int tbl[4]; void g(void);\n" + head() +
                                              " { unsigned char y; y = 1;\n_asm\n" + text + "\n_endasm\n}\n");
        EXPECT_TRUE(msgs.empty()) << text << ": " << out;
        EXPECT_EQ(blocks.size(), 1u) << text;
        return blocks.empty() ? "" : listing(blocks.back());
    }
};

}  // namespace
