// Seam: stand-ins for modules the preprocessor calls that have not landed yet.
#include "preprocessor/seams_pp.h"

#include "preprocessor/cpp.h"
#include "preprocessor/scan.h"

// Seam: the code generator's temporary area does not exist yet.
struct tag_symbol* genGetTempSym() { return nullptr; }

// Seam: the object layer records sections and listing marks; until it lands
// every selection succeeds and nothing is recorded.
bool objSection(const char*, section_type_t, int, int, int, unsigned, unsigned* errorCode) {
    if (errorCode) *errorCode = 0;
    return true;
}
void objListing(int, int) {}

// Seam: the function module records these.
void setInterruptFunction(const char*) {}
void set_nocontext_flag(int) {}

// Seam: until the inline-assembly reader lands, a block is read up to its
// closer and dropped, so that its words do not reach the parser.
struct list_tag* asmInstructionBlock() {
    for (;;) {
        int t = get_current_token();
        if (t == ASM_END || t <= 0) break;
        advance();
    }
    resetlookahead();
    return nullptr;
}
