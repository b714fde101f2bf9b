#include "driver/pipeline.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "codegen/genbranch.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "frontend/cparse.h"
#include "frontend/function.h"
#include "frontend/ilayer.h"
#include "frontend/symtbl.h"
#include "frontend/types.h"
#include "instruction-set/instset.h"
#include "object/objlayer.h"
#include "optimiser/gzkopt.h"
#include "optimiser/optasm.h"

int do_optimizer_flag = 1;
int emit_assembly_flag = 0;
int emit_optimized_assembly_flag = 0;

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
        case BLOCK_BEGIN: printf("BEGIN BLOCK\n"); break;
        case BLOCK_END: printf("END BLOCK\n"); break;
        default: break;
        }
    }
}

void send_function_to_object_layer(symbol_t*, list_t*, list_t* instruction_list) {
    if (!instruction_list) return;
    for (auto* r = static_cast<instruction_t*>(list_first(instruction_list)); r;
         r = static_cast<instruction_t*>(list_next(r))) {
        switch (r->type) {
        case INSTRUCTION: objInstruction(r); break;
        case LABEL:
            if (r->data.label) objLabel(r->data.label);
            break;
        case FUNCTION_BEGIN: objFunctionBegin(r->data.func.fsym); break;
        case FUNCTION_END: objFunctionEnd(); break;
        case BLOCK_BEGIN: objBlockBegin(); break;
        case BLOCK_END: objBlockEnd(); break;
        case DECLARATION: {
            symbol_t* sym = r->data.decl.symbol;
            if (!sym) break;
            if (!sym->parameter_alias_flag && !sym->reference_flag) objVariable(sym, sym->initvalue_list);
            sym->emitted_flag = 1;
            break;
        }
        default: break;
        }
    }
}

namespace {

// The temporary area of an interrupt function: "<name>_tmpvar", an array of
// unsigned char whose size is known once its code is generated.
symbol_t* _interrupt_temporary_area(const symbol_t* fsym) {
    std::string name = std::string(fsym->name) + "_tmpvar";
    type_t t{};
    t.storage_class = EXTERN_CLASS;
    t.basetype = UNSIGNED_CHAR_TYPE;
    t.location = RAM_LOCATION;
    t.range = intGetDefaultRamRange();
    t.declarator_list = list_create(sizeof(declarator_t));
    if (!t.declarator_list) {
        post_error(100);
        return nullptr;
    }
    auto* d = static_cast<declarator_t*>(list_append(t.declarator_list));
    if (!d) {
        free_type(&t);
        post_error(100);
        return nullptr;
    }
    memset(d, 0, sizeof *d);
    d->type = ARRAY_DECLARATOR;
    d->location = RAM_LOCATION;
    d->range = FAR_RANGE;
    symbol_t* sym = intVariable(name.c_str(), &t, 1, 1);
    free_type(&t);
    if (sym) sym->type = BASIC_SYM_TYPE;
    return sym;
}

// The frame as code generation left it (values live across calls join the
// locals there).
int _frame_bytes(list_t* forest) {
    auto** first = static_cast<pcode_t**>(list_first(forest));
    return first && *first ? (*first)->varoffset : 0;
}

}  // namespace

void pipeline_function(symbol_t* fsym, list_t* forest, list_t* symlist, int varoffset, symbol_t* epilogue_label) {
    // An interrupt function's temporaries are its own: the code it
    // interrupts keeps values in the module's.
    const bool interrupt = isInterruptFunction(fsym->name);
    symbol_t* own_area = interrupt ? _interrupt_temporary_area(fsym) : nullptr;
    symbol_t* saved_tmpsym = own_area ? genSetTempSym(own_area) : nullptr;

    // Selection: the trees become the function's instruction list.
    genCreateInstructionList();
    genTakeArgPeak();
    genGenerateForestCode(forest, varoffset, epilogue_label);
    // The software stack this function takes at most: its frame and the
    // arguments of its largest call, recorded for the linker's depth check.
    const int stack_bytes = _frame_bytes(forest) + genTakeArgPeak();
    if (get_error_count() != 0) {
        // Code generation stopped on an error (out of temporary storage):
        // the list is incomplete and no object is written.
        if (own_area) genSetTempSym(saved_tmpsym);
        genFreeInstructionList();
        return;
    }
    // The list is patched, listed, optimised (assembly level, then function
    // level), listed again and written to the object layer.
    genPatchInstructionList(fsym);
    if (emit_assembly_flag) s_dump_assembly(genGetInstructionList());
    if (do_optimizer_flag) {
        genTidyJumps(fsym);
        genOptimizeAssembly(fsym);
        gzkOptimize(genGetInstructionList());
        // Once bank selections are gone, a skip may stand over a jump past
        // one instruction: the clean-up runs again to take such shapes.
        genTidyJumps(fsym);
    }
    if (emit_optimized_assembly_flag) s_dump_assembly(genGetInstructionList());
    send_function_to_object_layer(fsym, symlist, genGetInstructionList());
    if (stack_bytes > 0) objFunctionFrame(fsym, static_cast<unsigned>(stack_bytes));
    gzkFreeLabels(objReferencePending);

    // A function that needs no temporaries gets no area: an empty section
    // holding a variable is no object the linker can place.
    if (interrupt && genGetFuncAllocation() > 0) {
        const std::string section = std::string("_tmpsection_") + fsym->name;
        unsigned code = 0;
        if (own_area && objSection(section.c_str(), SCN_UDATA, 0, 0, 0, 0, &code)) {
            if (declarator_t* d = get_first_declarator(own_area->declarator_list))
                d->ecount = static_cast<uint32_t>(genGetFuncAllocation());
            // Defined here, as the module's area is at the end of the unit.
            own_area->reference_flag = 0;
            objVariable(own_area, nullptr);
            own_area->emitted_flag = 1;
            objSection("", SCN_UDATA, 0, 0, 0, 0, &code);
        }
    }
    if (own_area) genSetTempSym(saved_tmpsym);
    genFreeInstructionList();
}

namespace {

void _data(symbol_t* sym, list_t* initvalue_list) { objVariable(sym, initvalue_list); }

void _source_file_end() { objSourceFileEnd(); }

void _source_file_begin(const char* name, int line) { objSourceFileBegin(name, line); }

const yy_backend_t pipeline = {pipeline_function,  _data,
                               objSection,         objSectionGprBank,
                               objCurrentSection,  objReturnToSection,
                               _source_file_begin, _source_file_end,
                               objListing,         genGetTempSym,
                               genIsTemporaryArea, objReferencePending,
                               objReserveVariable};

}  // namespace

void pipeline_install() { yyset_backend(&pipeline); }

void pipeline_reset() {
    do_optimizer_flag = 1;
    emit_assembly_flag = 0;
    emit_optimized_assembly_flag = 0;
}
