#pragma once
// The processor table: every processor model the compiler knows, with its
// instruction-set family, its name and the 16-bit code that identifies it in
// object files (the linker must know these codes).
//
// Kept apart from the instruction types on purpose: those carry mnemonic names
// (GOTO, RETURN, ...) that collide with the parser's token names, and most of
// the compiler needs only the processor and its family.

typedef int bool_t;  // 0 or 1

// Instruction-set families.
enum inst_set_t : unsigned char {
    _ZK14 = 1,   // 14-bit program words
    _ZK16 = 2,   // 16-bit program words: the compiler's target
    _ZK12 = 3,   // 12-bit program words
    _ZK16E = 4,  // enhanced 16-bit words, some instructions take two
};

// Processor models, values 1 to 133; only the eleven ZK16 models are
// carried, every other value is an unknown model.
enum proc_type_t : unsigned char {
    ZK101 = 116,
    ZK102 = 117,
    ZK111 = 118,
    ZK121 = 119,
    ZK201 = 120,
    ZK202 = 121,
    ZK203 = 122,
    ZK211 = 123,
    ZK212 = 124,
    ZK103 = 125,
    ZK112 = 126,
};

// A processor model: the one description of it that the compiler, the
// linker and the simulator all read.
typedef struct proc_model_tag {
    proc_type_t proc;
    const char* name;     // e.g. "ZK121"
    unsigned short code;  // the object-file processor code
    unsigned progWords;   // program memory: words 0 .. progWords-1
    unsigned gprBanks;    // general-purpose RAM banks 0 .. gprBanks-1
    bool multiplier;      // whether MULWF and MULLW exist
} proc_model_t;

// The model record, or null for a value that is no carried model.
const proc_model_t* getProcModel(proc_type_t p);

// The model's family, name (e.g. "ZK121") and object-file processor code.
// An unknown model is an internal error.
inst_set_t getInstSet(proc_type_t p);
const char* getDvsProcName(proc_type_t p);
unsigned short getDvsProcType(proc_type_t p);

// Finds the model whose name equals name ignoring case; stores it and
// returns 1, or returns 0 when no model has that name.
bool_t convertDvsProcName(const char* name, proc_type_t* result);

// Whether c, ignoring case, is the first character of every model's name
// (so that a processor name may follow an option letter directly).
bool_t isDvsProcNameStart(int c);
