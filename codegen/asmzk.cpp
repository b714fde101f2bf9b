/*
 * Builds the instruction records that an inline assembly block is read into, and gives each
 * mnemonic its reader. Every record is zeroed, marked as user assembly and stamped with the
 * scanner's line; a failed allocation posts message 100 and yields null.
 */
#include "codegen/asmzk.h"

#include <cstdlib>
#include <cstring>

#include "driver/cerror.h"
#include "instruction-set/instset.h"
#include "preprocessor/scan.h"

// The readers live here because they name the instruction types; the token
// side (asmzkex.cpp) dispatches to them.
#define ASM_DEFINE_READER(m, f) \
    void m##_instruction(list_t* inst_list) { asm_read_form(inst_list, m, ASM_FORM_##f); }
// Expands to one reader per mnemonic, each passing its instruction type and operand form to
// asm_read_form.
ASM_MNEMONICS(ASM_DEFINE_READER)
#undef ASM_DEFINE_READER

bool asm_is_long_call(inst_type_t opcode) { return opcode == LCALL; }

namespace {

const char kUserAssembly[] = "USER ASSEMBLY";

instruction_t* _append(list_t* inst_list, instruction_kind_t kind) {
    auto* r = static_cast<instruction_t*>(list_append(inst_list));
    if (!r) {
        post_error(100);
        return nullptr;
    }
    memset(r, 0, sizeof *r);
    r->type = kind;
    // A negative scanner line is stored as 0.
    r->lineno = yylineno > 0 ? static_cast<uint32_t>(yylineno) : 0;
    r->user_assembly_flag = 1;
    return r;
}

}  // namespace

instruction_t* asmAddInstruction(list_t* inst_list, inst_type_t opcode, const char* comment) {
    instruction_t* r = _append(inst_list, INSTRUCTION);
    if (!r) return nullptr;
    r->data.ins.opcode = opcode;
    if (comment) {
        // The caller's comment is duplicated, so the record owns its own copy; if the copy fails,
        // the field stays null after message 100.
        r->data.ins.comment = strdup(comment);
        if (!r->data.ins.comment) post_error(100);
    }
    return r;
}

instruction_t* asmAddLabel(list_t* inst_list, symbol_t* sym, const char* comment) {
    (void)comment;  // labels carry no text into listings
    instruction_t* r = _append(inst_list, LABEL);
    if (r) r->data.label = sym;
    return r;
}

const char* asm_user_assembly_comment() { return kUserAssembly; }

void asmFreeInstructionList(list_t* inst_list) {
    if (inst_list) list_free(inst_list, genFreeInstructionRecord);
}
