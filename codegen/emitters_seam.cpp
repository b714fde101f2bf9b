// Seam definitions of the emitters that the selector's rules call.  Each stops
// the compilation with an internal error naming the rule and the emitter,
// so that no rule ever yields silently wrong code while its emitter is missing.
#include "codegen/genarith.h"
#include "codegen/genbranch.h"
#include "codegen/genconvert.h"

// Seam: every definition in this file is replaced by the emitter modules
// of the data-movement, branch and conversion families as they land.

void genAdd16bitRamConstant(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRamConstant"); }
void genAdd16bitRamWREG(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRamWREG"); }
void genAdd16bitRamWREG16(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRamWREG16"); }
void genIndex16bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bit"); }
void genIndex16bitBy8bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bitBy8bit"); }
void genLoad16IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad16IndirectRAM"); }
void genLoad24IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad24IndirectRAM"); }
void genLoad32IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad32IndirectRAM"); }
void genLoadWREG16IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoadWREG16IndirectRAM"); }
void genPostDec16bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPostDec16bitIndirectRam"); }
void genPostDec32bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPostDec32bitIndirectRam"); }
void genPostInc16bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPostInc16bitIndirectRam"); }
void genPostInc32bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPostInc32bitIndirectRam"); }
void genPreDec16bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPreDec16bitIndirectRam"); }
void genPreDec32bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPreDec32bitIndirectRam"); }
void genPreInc16bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPreInc16bitIndirectRam"); }
void genPreInc32bitIndirectRam(const genargs_t* a) { genEmitterSeam(a, "genPreInc32bitIndirectRam"); }
void genRam16Load(const genargs_t* a) { genEmitterSeam(a, "genRam16Load"); }
void genRam16LoadWREG(const genargs_t* a) { genEmitterSeam(a, "genRam16LoadWREG"); }
void genRam16Ref(const genargs_t* a) { genEmitterSeam(a, "genRam16Ref"); }
void genRam16Store16bit(const genargs_t* a) { genEmitterSeam(a, "genRam16Store16bit"); }
void genRam16Store24bit(const genargs_t* a) { genEmitterSeam(a, "genRam16Store24bit"); }
void genRam16Store32bit(const genargs_t* a) { genEmitterSeam(a, "genRam16Store32bit"); }
void genRam16Store8bit(const genargs_t* a) { genEmitterSeam(a, "genRam16Store8bit"); }
void genRam16StoreConstant(const genargs_t* a) { genEmitterSeam(a, "genRam16StoreConstant"); }
void genRam8Load(const genargs_t* a) { genEmitterSeam(a, "genRam8Load"); }
void genRam8Load32bit(const genargs_t* a) { genEmitterSeam(a, "genRam8Load32bit"); }
void genRam8Ref(const genargs_t* a) { genEmitterSeam(a, "genRam8Ref"); }
void genRam8Store16bit(const genargs_t* a) { genEmitterSeam(a, "genRam8Store16bit"); }
void genRam8Store24bit(const genargs_t* a) { genEmitterSeam(a, "genRam8Store24bit"); }
void genRam8Store32bit(const genargs_t* a) { genEmitterSeam(a, "genRam8Store32bit"); }
void genRam8Store8bit(const genargs_t* a) { genEmitterSeam(a, "genRam8Store8bit"); }
void genRam8StoreConstant(const genargs_t* a) { genEmitterSeam(a, "genRam8StoreConstant"); }
void genRam8StoreFloatConstant(const genargs_t* a) { genEmitterSeam(a, "genRam8StoreFloatConstant"); }
void genSub16bitRamConstant(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRamConstant"); }
void genSub16bitRamWREG(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRamWREG"); }
void genRetFloatLiteral(const genargs_t* a) { genEmitterSeam(a, "genRetFloatLiteral"); }
void genCmpFloat(const genargs_t* a) { genEmitterSeam(a, "genCmpFloat"); }
void genCmpFloatConstant(const genargs_t* a) { genEmitterSeam(a, "genCmpFloatConstant"); }
void genCmpFloatWREG16(const genargs_t* a) { genEmitterSeam(a, "genCmpFloatWREG16"); }
void genCvt16to32(const genargs_t* a) { genEmitterSeam(a, "genCvt16to32"); }
void genCvt16toROM24(const genargs_t* a) { genEmitterSeam(a, "genCvt16toROM24"); }
void genCvt24to32(const genargs_t* a) { genEmitterSeam(a, "genCvt24to32"); }
void genCvt8to16(const genargs_t* a) { genEmitterSeam(a, "genCvt8to16"); }
void genCvt8to32(const genargs_t* a) { genEmitterSeam(a, "genCvt8to32"); }
void genCvt8toROM24(const genargs_t* a) { genEmitterSeam(a, "genCvt8toROM24"); }
void genCvtFloatToInt(const genargs_t* a) { genEmitterSeam(a, "genCvtFloatToInt"); }
void genCvtIntToFloat(const genargs_t* a) { genEmitterSeam(a, "genCvtIntToFloat"); }
void genCvtWREGToFloat(const genargs_t* a) { genEmitterSeam(a, "genCvtWREGToFloat"); }
void genLoadAARG(const genargs_t* a) { genEmitterSeam(a, "genLoadAARG"); }
void genLoadAARG16(const genargs_t* a) { genEmitterSeam(a, "genLoadAARG16"); }
void genOpFloat(const genargs_t* a) { genEmitterSeam(a, "genOpFloat"); }
void genOpFloatConstant(const genargs_t* a) { genEmitterSeam(a, "genOpFloatConstant"); }
void genOpIndirectFloatConstant(const genargs_t* a) { genEmitterSeam(a, "genOpIndirectFloatConstant"); }
void genTestFloat(const genargs_t* a) { genEmitterSeam(a, "genTestFloat"); }

void genLoadFloatConstant(symbol_t*, int32_t, constant_t) { genEmitterSeam(nullptr, "genLoadFloatConstant"); }
void genFloatMathLibCall(int) { genEmitterSeam(nullptr, "genFloatMathLibCall"); }
