#include "codegen/asmzk.h"

#include "frontend/cparse.tab.h"
#include "preprocessor/cpp.h"
#include "preprocessor/scan.h"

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
