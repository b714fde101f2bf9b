#pragma once
// The ZK16 simulator core: the machine state, the models it can be, and the
// run loop.  Program words are decoded once into a cache (re-decoded when a
// table write changes one), and the run loop dispatches on the decoded type
// with a plain switch.
//
// Loading images and maps is simload.h; the math-library stand-ins are
// simmath.h.  Nothing here prints: the run ends with a reason, a status and
// a message, and the caller reports them.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "proctbl.h"
#include "regmap.h"
#include "simmath.h"

// A processor model as the simulator sees it: the processor table's record
// (program words, GPR banks, multiplier).
typedef proc_model_t sim_model_t;

// The model named (any case), or nullptr.
const sim_model_t* simFindModel(const char* name);
// The model used when none is named: the compiler's default processor.
const sim_model_t* simDefaultModel();
// The model's name, e.g. "ZK121".
const char* simModelName(const sim_model_t* model);

// Why a run ended.
enum sim_end_t {
    SIM_RUNNING,       // not ended (yet)
    SIM_STOPPED,       // the STOP word; the status is WREG
    SIM_PAUSED,        // the PAUSE word
    SIM_INVALID_WORD,  // a word that is no instruction, or that the model lacks
    SIM_STACK_FAULT,   // return-stack overflow or underflow
    SIM_MEMORY_FAULT,  // an access outside the model's memory
    SIM_CYCLE_LIMIT,   // the cycle limit was reached
    SIM_ASLEEP,        // SLEEP with nothing to wake the processor
};

// Process exit statuses of the ends other than STOP, which exits with WREG.
// One readable list, shared with the command line's own failures.
enum sim_status_t {
    SIM_STATUS_OUTPUT = 117,  // an output (the program's, the report, the trace) could not be written
    SIM_STATUS_USAGE = 118,   // bad command line
    SIM_STATUS_LOAD = 119,    // image or map refused, or unreadable
    SIM_STATUS_PAUSE = 120,
    SIM_STATUS_INVALID = 121,
    SIM_STATUS_STACK = 122,
    SIM_STATUS_MEMORY = 123,
    SIM_STATUS_CYCLES = 124,
    SIM_STATUS_SLEEP = 125,
};

// Core register addresses, from the register map.
enum sim_register_t : unsigned char {
    SIM_INDF0 = ZK16_INDF0,
    SIM_FSR0 = ZK16_FSR0,
    SIM_PCL = ZK16_PCL,
    SIM_PCLATH = ZK16_PCLATH,
    SIM_ALUSTA = ZK16_ALUSTA,
    SIM_T0STA = ZK16_T0STA,
    SIM_CPUSTA = ZK16_CPUSTA,
    SIM_INTSTA = ZK16_INTSTA,
    SIM_INDF1 = ZK16_INDF1,
    SIM_FSR1 = ZK16_FSR1,
    SIM_WREG = ZK16_WREG,
    SIM_TMR0L = ZK16_TMR0L,
    SIM_TMR0H = ZK16_TMR0H,
    SIM_TBLPTRL = ZK16_TBLPTRL,
    SIM_TBLPTRH = ZK16_TBLPTRH,
    SIM_BSR = ZK16_BSR,
    SIM_PRODL = ZK16_PRODL,
    SIM_PRODH = ZK16_PRODH,
};

// ALUSTA flag bits.
enum : unsigned char {
    SIM_C = 0x01,
    SIM_DC = 0x02,
    SIM_Z = 0x04,
    SIM_OV = 0x08,
};

enum { SIM_STACK_DEPTH = 16 };

// One program word, decoded.  op is the word's instruction type, or one of
// the SIM_OP_ values below for words that cannot run as they are.
struct sim_decoded_t {
    unsigned short a;  // CALL/GOTO address
    unsigned char op;
    unsigned char f;  // register or literal (operand in bits 0-7)
    unsigned char x;  // d, s, b, p or t
    unsigned char y;  // i of TABLRD/TABLWT
};

enum : unsigned char {
    SIM_OP_INVALID = 0,          // no instruction of the family
    SIM_OP_UNPROGRAMMED = 200,   // a word the image does not give
    SIM_OP_OUTSIDE = 201,        // beyond the model's program memory
    SIM_OP_NO_MULTIPLIER = 202,  // MULWF/MULLW on a model without one
    SIM_OP_STANDIN = 203,        // a math-library stand-in, then the word itself
};

// Data memory is kept as 16 pages of 256 bytes: page n holds GPR bank n at
// 0x20-0xFF and SFR bank n at 0x10-0x17; the unbanked addresses live in
// page 0.  simDataIndex maps a full data address (bank x 0x100 + address)
// to its place.
enum { SIM_DATA_SIZE = 16 * 256 };
unsigned simDataIndex(unsigned fullAddress);

struct sim_machine_t {
    const sim_model_t* model = nullptr;

    unsigned short prog[65536] = {};
    bool programmed[65536] = {};
    sim_decoded_t decoded[65536] = {};
    unsigned char standin[65536] = {};  // 0, or stand-in routine + 1

    unsigned char data[SIM_DATA_SIZE] = {};
    unsigned short pc = 0;
    unsigned short stack[SIM_STACK_DEPTH] = {};
    unsigned depth = 0;        // return-stack entries in use
    unsigned short latch = 0;  // the table latch

    unsigned long long instructions = 0;
    unsigned long long cycles = 0;
    unsigned long long cycleLimit = 0;  // 0: none

    // A periodic interrupt request (0: none): every interruptPeriod cycles
    // a request is raised; it is taken, at the vector 0x0008, as soon as
    // GLINTD is clear, like the external pin's.
    unsigned long long interruptPeriod = 0;
    unsigned long long nextInterrupt = 0;
    unsigned long long interrupts = 0;  // requests taken

    // The math stand-ins' registers: data indexes, -1 when the map lacks one.
    int mathReg[SIM_MATH_REGS];
    unsigned long long divisionsByZero = 0;
    unsigned short firstDivisionByZero = 0;  // address of the first one

    // The software stack (`_stack` in the map): the data index of its
    // pointer byte (-1: none known), and the 8-bit addresses the pointer may
    // hold, from the first byte for frames to one past the last.  Setting it
    // outside them is a fault, as for the return stack.
    int softStackIndex = -1;
    unsigned softStackFirst = 0, softStackEnd = 0;
    // Program symbols by address, to name the function a fault is in.
    std::map<unsigned, std::string> programSymbols;

    FILE* logOut = nullptr;  // LOG bytes go here, or into logText when null
    std::string logText;
    int logError = 0;       // errno of the first LOG byte logOut refused (0: none)
    FILE* trace = nullptr;  // one line per instruction when set
    // A profile, when these are not empty (65536 entries each): per program
    // address, the cycles of the instructions there, and how often a call
    // or an interrupt entered there.
    std::vector<unsigned long long> profileCycles, profileEntries;
    // A watch: each write to this data index (-1: none) is reported on
    // watchOut, with the instruction, the function and the old and new value.
    int watchIndex = -1;
    std::string watchName;
    FILE* watchOut = nullptr;

    sim_end_t end = SIM_RUNNING;
    int status = 0;            // the process exit status for this end
    std::string message;       // what ended the run, naming the address
    unsigned short endPc = 0;  // address of the instruction that ended it
};

// A machine of the model with no program: every word unprogrammed, data
// memory cleared, registers at their reset values.
std::unique_ptr<sim_machine_t> simNewMachine(const sim_model_t* model);

// Reset: PC 0, empty return stack, reset register values, counts cleared.
// Program memory and the stand-ins stay.
void simReset(sim_machine_t* m);

// Puts one word into program memory (as a programmer would) and decodes it.
void simSetWord(sim_machine_t* m, unsigned address, unsigned short word);

// Makes the word at address a stand-in for the math routine (simmath.h):
// executing it first carries the routine out, then runs the word itself.
void simSetStandin(sim_machine_t* m, unsigned address, int routine);

// Runs from the current state until the run ends, and returns why (also in
// m->end, with m->status and m->message).  A PAUSE ends the run with the PC
// past it, so calling simRun again resumes.
sim_end_t simRun(sim_machine_t* m);

// One line of the machine state: PC, WREG, ALUSTA, BSR, FSRs, TBLPTR, stack.
std::string simStateLine(const sim_machine_t* m);
