#pragma once
// The function frame: prologue, epilogue and access to variables on the
// software stack.  The stack pointer is the first byte of the external array
// "_stack" and holds the address of the next free byte; the stack grows
// upward.  Locals lie in the `varoffset` bytes below the pointer, automatic
// parameters below them.
#include "codegen/genlayer.h"
#include "frontend/symtbl.h"

// The frame operations an emitter calls; both take the frame size in bytes.
void genPrologue(symbol_t* fsym, int varoffset);
void genEpilogue(symbol_t* fsym, int varoffset);

// Points FSR0 at byte `symoff` of the stack-resident variable `sym`.
void genLoadStackVariable(symbol_t* sym, int symoff);
// The distance from the stack pointer to that byte, as genLoadStackVariable
// adds it (the address of an automatic object is the pointer plus this).
int genStackOffset(const symbol_t* sym, int symoff);

// The line of the tree being reduced; the selector sets it and every record
// takes it.
extern unsigned genlineno;

// The largest frame the one-byte stack pointer can step over.
enum { GEN_MAX_FRAME_SIZE = 255 };

// Interrupt functions save what generated code may be using when they are
// entered: WREG, ALUSTA and BSR into the first three unbanked bytes of this
// external (which the linker places at 0x1A-0x1D; the fourth is PCLATH's
// shadow, below), then the rest into a context array of the function's own,
// named after it with this suffix: FSR0, FSR1, PROD, TBLPTR, the table latch
// and the shadow, then the math library's registers when the function uses
// the library.
#define GEN_INTERRUPT_SAVE_NAME "_intsave"
#define GEN_INTERRUPT_CONTEXT_SUFFIX "_context"
enum { GEN_INTERRUPT_SAVE_SIZE = 4, GEN_INTERRUPT_CONTEXT_SIZE = 9 };

// The jump from an interrupt vector to its function loads PCLATH, so the
// value the interrupted code had put there for its next jump or call is
// lost before the function can save it.  Generated code therefore writes
// every value it means for PCLATH first into this byte of "_intsave" and
// then into PCLATH, each write before the instruction that uses it; an
// interrupt function restores PCLATH from this byte.
enum { GEN_PCLATH_SHADOW = 3 };
// The "_intsave" array (declared on first use); unbanked, so no bank
// selection ever goes before an access to it.
symbol_t* genInterruptSaveSymbol();
// MOVFP f+foff, _intsave+3: the shadow write that goes before PCLATH is set
// from the same register (WREG, FSR1 or a pointer's high byte, whose bank
// the caller has selected).
instruction_t* genShadowPclath(symbol_t* f, int32_t foff);

// The current function's frame, return type and kind forgotten, for a new
// compilation in the same process.
void genx_reset();
