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
void genLoad16IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad16IndirectRAM"); }
void genLoad16IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad16IndirectROM"); }
void genLoad24IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad24IndirectRAM"); }
void genLoad24IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad24IndirectROM"); }
void genLoad32IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoad32IndirectRAM"); }
void genLoad32IndirectROM(const genargs_t* a) { genEmitterSeam(a, "genLoad32IndirectROM"); }
void genLoadConstant24bit(const genargs_t* a) { genEmitterSeam(a, "genLoadConstant24bit"); }
void genLoadRomVariable(const genargs_t* a) { genEmitterSeam(a, "genLoadRomVariable"); }
void genLoadWREG16IndirectRAM(const genargs_t* a) { genEmitterSeam(a, "genLoadWREG16IndirectRAM"); }
void genMov24bit(const genargs_t* a) { genEmitterSeam(a, "genMov24bit"); }
void genNot32bit(const genargs_t* a) { genEmitterSeam(a, "genNot32bit"); }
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
void genSub16bitRamConstant(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRamConstant"); }
void genSub16bitRamWREG(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRamWREG"); }
void genSub16bitRom(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRom"); }
void genSub16bitRomConstant(const genargs_t* a) { genEmitterSeam(a, "genSub16bitRomConstant"); }
void genSub24bit(const genargs_t* a) { genEmitterSeam(a, "genSub24bit"); }
void genSub24bit8bit(const genargs_t* a) { genEmitterSeam(a, "genSub24bit8bit"); }

