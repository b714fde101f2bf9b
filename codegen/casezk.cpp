// switch on an 8-bit value in WREG: a jump table for contiguous case
// values, otherwise a chain of XOR tests.
#include "codegen/ifzk.h"
#include "codegen/genzk-x.h"

using namespace ifzk;

namespace {
int32_t prevcaseval = 0;  // WREG holds the switch value XOR this
}  // namespace

void genSwitch8(int maxval, int firstval, symbol_t*, symbol_t* defaulttarget, symbol_t* donetarget,
                int is_contiguous_flag) {
    if (!is_contiguous_flag) {
        prevcaseval = 0;
        return;
    }
    lit(ADDLW, (-firstval) & 0xff, "Switch/case jump table");
    f1(MOVWF, L(FSR1sym));
    // The page is worked out in PCLATH's shadow, which an interrupt restores
    // PCLATH from, and copied into PCLATH just before the jump: the page of
    // the word after the read of PCL below, which is the word that read
    // puts in PCLATH and the offsets count from.
    set_variable_operand(add_instruction(MOVLW, nullptr), 0, nullptr, 11, RELOCT_HIGH);
    genShadowPclath(WREGsym, 0);
    lit(MOVLW, (maxval - firstval) & 0xff);
    f1(CPFSGT, L(FSR1sym));
    rel_goto(2);
    genGoto(defaulttarget ? defaulttarget : donetarget, 0, nullptr);
    movfp(L(FSR1sym), L(WREGsym));
    // The table lies 4 words past the word after the read of PCL.  Each of
    // the two additions may carry into the page (the index plus 4 does from
    // 252 up), and each carry goes into the page at once.
    lit(ADDLW, 4);
    // The shadow is unbanked: no bank selection may go into this span.
    const loc_t shadow = L(genInterruptSaveSymbol(), GEN_PCLATH_SHADOW);
    fb(BTFSC, L(ALUSTAsym), 0);
    rawfd(INCF, shadow, 1);
    fd(ADDWF, L(PCLsym), 0);
    fb(BTFSC, L(ALUSTAsym), 0);
    rawfd(INCF, shadow, 1);
    raw1(MOVFP, shadow);
    set_variable_operand(genGetLastInstruction(), 1, PCLATHsym, 0, RELOCT_P);
    f1(MOVWF, L(PCLsym));
}

void genCase8(int32_t val, symbol_t* target, int is_contiguous_flag) {
    if (is_contiguous_flag) {
        genGoto(target, 0, nullptr);
        return;
    }
    lit(XORLW, (val ^ prevcaseval) & 0xff);
    fb(BTFSC, L(ALUSTAsym), 2);
    genGoto(target, 0, nullptr);
    prevcaseval = val;
}

void casezk_reset() { prevcaseval = 0; }
