#pragma once
// Small builders shared by the test, branch, call and switch emitters.
//
// Skip-style sequences count on fixed word distances, so a bank selection
// never goes between a skip and the instruction it skips: the builders that
// take a banked operand select its bank first (`sel`), and sequences select
// before their first skip.
#include <cstdint>

#include "codegen/genbranch.h"
#include "codegen/genlayer.h"
#include "codegen/genzk.h"
#include "instruction-set/instset.h"

namespace ifzk {

// Where a located operand lives.
struct loc_t {
    symbol_t* sym;
    int32_t off;
};

// The location of the rule's kid `i` (a value the selector placed).
loc_t kid(const genargs_t* a, int i);
// Whether the rule yields nbool (the instruction after the test runs when
// the condition is false).
bool yields_nbool(const genargs_t* a);
// Byte size of a node's value.
int size_of(const pcode_t* p);

void sel(symbol_t* s);
// Whether the rule's first operand is a register value (wreg, wreg16)
// rather than a location.
bool kid_in_wreg(const genargs_t* a);

// OP f with no bank selection, for spans whose bank is already selected.
instruction_t* raw1(inst_type_t op, loc_t x, const char* comment = nullptr);
instruction_t* rawfd(inst_type_t op, loc_t x, int d, const char* comment = nullptr);
// OP f (TSTFSZ, CPFSxx, MOVWF): one file-register operand.
instruction_t* f1(inst_type_t op, loc_t x, const char* comment = nullptr);
// OP f, d (INCF, DECF, ADDWF, CLRF, SETF, IORWF, ...).
instruction_t* fd(inst_type_t op, loc_t x, int d, const char* comment = nullptr);
// OP f, b (BTFSC, BTFSS, BSF, BCF, BTG).
instruction_t* fb(inst_type_t op, loc_t x, int b, const char* comment = nullptr);
// OP k (MOVLW, ADDLW, XORLW, ANDLW, RETLW).
instruction_t* lit(inst_type_t op, int32_t k, const char* comment = nullptr);
// MOVFP f, p: p = f.
instruction_t* movfp(loc_t f, loc_t p, const char* comment = nullptr);
// MOVPF p, f: f = p.
instruction_t* movpf(loc_t p, loc_t f, const char* comment = nullptr);
// GOTO offset words from here.
instruction_t* rel_goto(int offset, const char* comment = nullptr);
// Points an earlier relative GOTO at the record `words` words past the
// next one to be appended.
void land(instruction_t* go, int words);

// Marks a test's last instruction, a bit test that is the test's only
// transfer of control: a change of the test's sense may flip it.
instruction_t* flippable(instruction_t* skip);
// Takes the mark away (null and unmarked records are left as they are).
void not_flippable(instruction_t* r);
// The last instruction when it is such a bit test, else null.
instruction_t* last_flippable();
// Flips the last instruction when it is such a bit test; false when it is not.
bool flip_last_test();
// The bit test that ends a comparison after a subtraction chain a - b (see
// ifzk-16.cpp), in the rule's sense; the relation holds when a < b or when
// not.
void less_test(const genargs_t* a, bool is_signed, bool holds_when_less);

// Multi-byte comparisons of location x with y (a location) or, when y.sym
// is null, with the constant k.  `is_signed` flips the top bytes.
void wide_compare(const genargs_t* a, loc_t x, loc_t y, uint32_t k, int size, bool is_signed);
// The consumer runs when x and y (or k) differ in any byte.
void wide_differ(loc_t x, loc_t y, uint32_t k, int size);
// The consumer runs when any byte of x is non-zero.
void wide_nonzero(loc_t x, int size);

inline loc_t L(symbol_t* s, int32_t off = 0) { return loc_t{s, off}; }
inline loc_t at(loc_t x, int32_t k) { return loc_t{x.sym, x.off + k}; }

}  // namespace ifzk
