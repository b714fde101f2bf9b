/*
 * Fills in the operands of an instruction record and frees the comment and label names that a
 * record owns.
 */
#include "codegen/instrec.h"

#include <cstdlib>

#include "driver/cerror.h"

void set_literal_operand(instruction_t* ins, int i, int32_t literal) {
    TAV_ASSERT(i >= 0 && i < INSTRUCTION_OPERANDS);
    operand_t& o = ins->data.ins.operand[i];
    o.type = LITERAL_OPERAND;
    o.data.literal = literal;
}

void set_variable_operand(instruction_t* ins, int i, symbol_t* variable, int32_t offset, int32_t reloc) {
    TAV_ASSERT(i >= 0 && i < INSTRUCTION_OPERANDS);
    operand_t& o = ins->data.ins.operand[i];
    o.type = VARIABLE_OPERAND;
    // Generated operands carry no label text; the null keeps free() in genFreeInstructionRecord
    // from releasing whatever the union held before.
    o.data.variable.label_name = nullptr;
    o.data.variable.symbol = variable;
    o.data.variable.offset = offset;
    o.data.variable.reloc = reloc;
}

void genFreeInstructionRecord(void* element) {
    auto* r = static_cast<instruction_t*>(element);
    // Other kinds keep a label, symbol or branch in the union, so reading comment or operands
    // would misread them.
    if (r->type != INSTRUCTION) return;
    free(r->data.ins.comment);
    for (operand_t& o : r->data.ins.operand)
        if (o.type == VARIABLE_OPERAND) free(o.data.variable.label_name);
}
