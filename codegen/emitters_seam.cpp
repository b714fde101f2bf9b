// Seam definitions of the emitters that the selector's rules call.  Each stops
// the compilation with an internal error naming the rule and the emitter,
// so that no rule ever yields silently wrong code while its emitter is missing.
#include "codegen/genarith.h"
#include "codegen/genbranch.h"
#include "codegen/genconvert.h"

// Seam: every definition in this file is replaced by the emitter modules
// of the data-movement, branch and conversion families as they land.

void genAdd16bitRom(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRom"); }
void genAdd16bitRom8bit(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRom8bit"); }
void genAdd16bitRomConstant(const genargs_t* a) { genEmitterSeam(a, "genAdd16bitRomConstant"); }
void genAdd24bit(const genargs_t* a) { genEmitterSeam(a, "genAdd24bit"); }
void genAdd24bit8bit(const genargs_t* a) { genEmitterSeam(a, "genAdd24bit8bit"); }
void genDec24bit(const genargs_t* a) { genEmitterSeam(a, "genDec24bit"); }
void genDec24bitIndir(const genargs_t* a) { genEmitterSeam(a, "genDec24bitIndir"); }
void genDec32bit(const genargs_t* a) { genEmitterSeam(a, "genDec32bit"); }
void genDiff24bit(const genargs_t* a) { genEmitterSeam(a, "genDiff24bit"); }
void genInc24bit(const genargs_t* a) { genEmitterSeam(a, "genInc24bit"); }
void genInc24bitIndir(const genargs_t* a) { genEmitterSeam(a, "genInc24bitIndir"); }
void genInc32bit(const genargs_t* a) { genEmitterSeam(a, "genInc32bit"); }
void genIndex16bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bit"); }
void genIndex16bitBy8bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bitBy8bit"); }
void genIndex24bit(const genargs_t* a) { genEmitterSeam(a, "genIndex24bit"); }
void genLoad16IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad16IndirectROM"); }
void genLoad24IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad24IndirectROM"); }
void genLoad32IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad32IndirectROM"); }
void genLoadConstant24bit(const genargs_t* a) { genEmitterSeam(a, "genLoadConstant24bit"); }
void genLoadRomVariable(const genargs_t* a) { genEmitterSeam(a, "genLoadRomVariable"); }
void genMov24bit(const genargs_t* a) { genEmitterSeam(a, "genMov24bit"); }
void genNot32bit(const genargs_t* a) { genEmitterSeam(a, "genNot32bit"); }
void genReadIndex24bitWREG16(const genargs_t* a) { genEmitterSeam(a, "genReadIndex24bitWREG16"); }
void genRom16Ref(const genargs_t* a) { genEmitterSeam(a, "genRom16Ref"); }
void genRom16Store16bit(const genargs_t* a) { genEmitterSeam(a, "genRom16Store16bit"); }
void genRom16Store24bit(const genargs_t* a) { genEmitterSeam(a, "genRom16Store24bit"); }
void genRom24Load8bit(const genargs_t* a) { genEmitterSeam(a, "genRom24Load8bit"); }
void genRom24Load8bitIndirect(const genargs_t* a) { genEmitterSeam(a, "genRom24Load8bitIndirect"); }
void genRom24Ref(const genargs_t* a) { genEmitterSeam(a, "genRom24Ref"); }
void genRom24Store8bit(const genargs_t* a) { genEmitterSeam(a, "genRom24Store8bit"); }
void genRomLoad(const genargs_t* a) { genEmitterSeam(a, "genRomLoad"); }
void genRomLoadWREG(const genargs_t* a) { genEmitterSeam(a, "genRomLoadWREG"); }
void genShiftLeft32bit(const genargs_t* a) { genEmitterSeam(a, "genShiftLeft32bit"); }
void genShiftRight32bit(const genargs_t* a) { genEmitterSeam(a, "genShiftRight32bit"); }
void genSub16bitRom(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRom"); }
void genSub16bitRomConstant(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRomConstant"); }
void genSub24bit(const genargs_t* a) { genEmitterSeam(a, "genSub24bit"); }
void genSub24bit8bit(const genargs_t* a) { genEmitterSeam(a, "genSub24bit8bit"); }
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
