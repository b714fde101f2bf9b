#include "frontend/function.h"

#include <cstdio>
#include <cstring>

#include "codegen/genlayer.h"

#include "driver/cerror.h"
#include "driver/hash.h"
#include "instruction-set/instset.h"

// Seam: function definitions arrive with the front end's function module;
// until then it holds its option flags and what the pragmas record.
int do_optimizer_flag = 1;
int context_optimization_flag = 1;
int register_optimization_flag = 1;
int emit_assembly_flag = 0;
int emit_optimized_assembly_flag = 0;

namespace {

int no_function_context_flag = 0;

// Names are kept as fixed records so the table owns its copies.
const unsigned kNameSize = 72;
struct ifunc_name_t {
    char name[kNameSize];
};
htable_t* ifuncTable = nullptr;

int _compare_names(const void* key, const void* element, unsigned keysize) {
    return strncmp(static_cast<const char*>(key), static_cast<const char*>(element), keysize);
}

unsigned _hash_name(const void* key, unsigned) { return hash_string_pjw(static_cast<const char*>(key)); }

ifunc_name_t _record_of(const char* name) {
    ifunc_name_t r{};
    strncpy(r.name, name, kNameSize - 1);
    return r;
}

}  // namespace

void set_context_optimization_flag(int flag) { context_optimization_flag = flag; }
int get_context_optimization_flag() { return context_optimization_flag; }
void set_register_optimization_flag(int flag) { register_optimization_flag = flag; }
int get_register_optimization_flag() { return register_optimization_flag; }

void set_nocontext_flag(int flag) { no_function_context_flag = flag; }

void setInterruptFunction(const char* name) {
    if (!ifuncTable) {
        ifuncTable = hash_create(sizeof(ifunc_name_t), kNameSize, 32);
        if (!ifuncTable) post_error(100);
        hash_set_compare(ifuncTable, _compare_names);
        hash_set_hash(ifuncTable, _hash_name);
    }
    ifunc_name_t r = _record_of(name);
    if (!hash_find(ifuncTable, &r) && !hash_add(ifuncTable, &r)) post_error(100);
}

bool isInterruptFunction(const char* name) {
    if (!ifuncTable) return false;
    ifunc_name_t r = _record_of(name);
    return hash_find(ifuncTable, &r) != nullptr;
}

namespace {

const char* _operand_name(const operand_t& o) {
    const symbol_t* sym = o.data.variable.symbol;
    return sym ? sym->name : "$";  // not yet patched: this function
}

void _dump_operand(const instruction_t& r, int i) {
    const operand_t& o = r.data.ins.operand[i];
    if (o.type == NO_OPERAND) {
        printf("\t");
        return;
    }
    if (o.type == LITERAL_OPERAND) {
        printf(i == 0 ? "\t0x%x" : ",\t0x%x", static_cast<unsigned>(o.data.literal));
        return;
    }
    const int offset = o.data.variable.offset;
    if (i == 0 && r.data.ins.opcode == GOTO) {
        printf("\t%s + %d", _operand_name(o), offset);
        return;
    }
    if (i == 0)
        printf(o.data.variable.reloc == RELOCT_HIGH ? "\thigh( %s )" : "\t%s", _operand_name(o));
    else
        printf(",\t%s", _operand_name(o));
    if (offset != 0) printf(" + %d", offset);
}

}  // namespace

void s_dump_assembly(list_t* instruction_list) {
    if (!instruction_list) return;
    for (auto* r = static_cast<const instruction_t*>(list_first(instruction_list)); r;
         r = static_cast<const instruction_t*>(list_next(r))) {
        switch (r->type) {
        case INSTRUCTION:
            printf("  %4d(%4d):\t%-6s", static_cast<int>(r->offset), static_cast<int>(r->lineno),
                   getInstName(r->data.ins.opcode));
            for (int i = 0; i < INSTRUCTION_OPERANDS; i++) _dump_operand(*r, i);
            if (r->data.ins.comment) printf("\t; %s", r->data.ins.comment);
            printf("\n");
            break;
        case LABEL:
            if (r->data.label) printf("%s:\n", r->data.label->name);
            break;
        case BLOCK_BEGIN:
            printf("BEGIN BLOCK\n");
            break;
        case BLOCK_END:
            printf("END BLOCK\n");
            break;
        default:
            break;
        }
    }
}
