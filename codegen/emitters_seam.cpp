// Seam definitions of the emitters that the selector's rules call.  Each stops
// the compilation with an internal error naming the rule and the emitter,
// so that no rule ever yields silently wrong code while its emitter is missing.
#include "codegen/genarith.h"
#include "codegen/genbranch.h"
#include "codegen/genconvert.h"

// Seam: every definition in this file is replaced by the emitter modules
// of the data-movement, branch and conversion families as they land.

void genIndex16bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bit"); }
void genIndex16bitBy8bit(const genargs_t* a) { genEmitterSeam(a, "genIndex16bitBy8bit"); }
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
