#pragma once
// Seam: stand-ins for the modules that the preprocessor calls but that have
// not landed yet (object layer, code generator, function definitions, inline
// assembly).  Each one goes when its real module arrives.
#include "object/coffutil.h"  // section_type_t

struct tag_symbol;
struct list_tag;

// Seam: the code generator's temporary-area symbol.
struct tag_symbol* genGetTempSym();

// Seam: object-layer section selection and listing control.
bool objSection(const char* scnName, section_type_t t, int isShared, int isOverlay, int isAbs,
                unsigned absAddr, unsigned* errorCode);
void objListing(int enabled, int line);

// Seam: function-definition settings made by pragmas.
void setInterruptFunction(const char* name);
void set_nocontext_flag(int flag);

// Seam: the inline-assembly reader.
struct list_tag* asmInstructionBlock();
