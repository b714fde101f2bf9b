// Stand-ins for the code-generation layer's operations that the selector
// calls.  The frame and label operations stop the compilation with an
// internal error naming the rule being reduced, so that no tree is ever
// compiled to partial code; the symbol helpers work.
// Seam: this file and genlayer_seam.h are removed when the layer's own module
// provides these functions under the same names and parameters.
#include "codegen/genlayer_seam.h"

#include <string>

#include "codegen/genzk.h"
#include "driver/cerror.h"
#include "frontend/ilayer.h"

void genLabel(symbol_t*) { genEmitterSeam(nullptr, "genLabel"); }
void genPrologue(symbol_t*, int) { genEmitterSeam(nullptr, "genPrologue"); }
void genEpilogue(symbol_t*, int) { genEmitterSeam(nullptr, "genEpilogue"); }
void genBeginBlock() { genEmitterSeam(nullptr, "genBeginBlock"); }
void genEndBlock() { genEmitterSeam(nullptr, "genEndBlock"); }
void genDeclaration(symbol_t*) { genEmitterSeam(nullptr, "genDeclaration"); }
void genLoadStackVariable(symbol_t*, int) { genEmitterSeam(nullptr, "genLoadStackVariable"); }
void genInlineAsm(list_t*) { genEmitterSeam(nullptr, "genInlineAsm"); }
int genBankSelect(symbol_t*) { genEmitterSeam(nullptr, "genBankSelect"); }

// Seam: the layer declares the special-function registers here; until it
// lands a lookup of one reports it unresolved through get_globalsym.
void initialize_globalsyms() {}

symbol_t* get_globalsym(const char* name) {
    symbol_t* sym = intLookupGlobal(name);
    if (!sym) post_error(999, ("system global '" + std::string(name) + "' not resolved").c_str());
    return sym;
}

symbol_t* new_extern_var(const char* name, basetype_t basetype, squalifier_t qualifier, srange_t range,
                         slocation_t location) {
    type_t type{};
    type.storage_class = EXTERN_CLASS;
    type.qualifier = qualifier;
    type.range = range;
    type.location = location;
    type.basetype = basetype;
    return intVariable(name, &type, 1, 1);
}
