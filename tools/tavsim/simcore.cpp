// The simulator core: models, reset, the decoded-word cache and the run
// loop.
#include "simcore.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "instset.h"
#include "simmath.h"

namespace {

// Reset values of the registers that have one; everything else starts 0.
const unsigned char kAlustaReset = 0xF0;   // both FSRs unchanged by INDF
const unsigned char kCpustaReset = 0x10;   // GLINTD: interrupts disabled
// Only this one vector is modelled; the periodic interrupt request in the run loop always enters
// here.
const unsigned kInterruptVector = 0x0008;  // the external pin's vector
// The same CPUSTA bit that kCpustaReset sets. While it is set, the run loop takes no interrupt;
// RETFIE clears it.
const unsigned char kGlintd = 0x10;

// What an indirect access reaching INDF0 or INDF1 resolves to: a place
// that reads 0 and ignores writes (data[0] is never written).
const unsigned kNullIndex = SIM_INDF0;

// A fault ends the run from anywhere inside an instruction.
struct _sim_fault {
    // The run's outcome, turned into a status by `_faultStatus` when the fault is caught.
    sim_end_t end;
    std::string message;
};

// Formats the message into a 256-byte buffer, so longer text is cut off. It then throws, unwinding
// to the catch at the end of `_run`, which records the end, the status and the message. It never
// returns.
[[noreturn, gnu::cold, gnu::format(printf, 2, 3)]] void _fault(sim_end_t end, const char* fmt, ...) {
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    throw _sim_fault{end, text};
}

// The word at address decoded for this machine: its type and operands, or
// the reason it cannot run.  Stand-ins are left to the caller.
sim_decoded_t _decode(const sim_machine_t* m, unsigned address) {
    // The checks run in a fixed order: outside memory, unprogrammed, invalid opcode, missing
    // multiplier. The first that applies decides the entry. `e` starts zeroed, so operands a type
    // does not use stay 0.
    sim_decoded_t e{};
    if (address >= m->model->progWords) {
        e.op = SIM_OP_OUTSIDE;
        return e;
    }
    if (!m->programmed[address]) {
        e.op = SIM_OP_UNPROGRAMMED;
        return e;
    }
    unsigned short w = m->prog[address];
    if (!isOpcodeValid_ZK16(w)) {
        e.op = SIM_OP_INVALID;
        return e;
    }
    inst_type_t type = getInstType_ZK16(w);
    // The multiply words decode as valid, but a model without a multiplier gets its own op, which
    // the run loop reports as an invalid word naming the model.
    if ((type == MULWF || type == MULLW) && !m->model->multiplier) {
        e.op = SIM_OP_NO_MULTIPLIER;
        return e;
    }
    e.op = type;
    switch (type) {
    case CALL:
    // Only the jump target uses the wide `a` field. Every other operand is cut to a byte.
    case GOTO: e.a = getOperandOne_ZK16(w); break;
    case MOVPF:  // p, f
        // For MOVPF the p operand comes first in the word and goes to `x`, with f in `f`. The run
        // loop reads from `x` and writes to `f` to match.
        e.x = (unsigned char)getOperandOne_ZK16(w);
        e.f = (unsigned char)getOperandTwo_ZK16(w);
        break;
    case TABLRD:  // t, i, f
    case TABLWT:
        e.x = (unsigned char)getOperandOne_ZK16(w);
        e.y = (unsigned char)getOperandTwo_ZK16(w);
        e.f = (unsigned char)getOperandThree_ZK16(w);
        break;
    case TLRD:  // t, f
    case TLWT:
        e.x = (unsigned char)getOperandOne_ZK16(w);
        e.f = (unsigned char)getOperandTwo_ZK16(w);
        break;
    default:  // f or k first; d, s, b or p second
        // The first operand (f or k) lands in `f` and the second in `x`. The loop then reads `x`
        // as d for the ALU ops, as s for CLRF, SETF, NEGW and DAW, and as the bit number for the
        // bit ops.
        if (hasOperandOne_ZK16(type)) e.f = (unsigned char)getOperandOne_ZK16(w);
        if (hasOperandTwo_ZK16(type)) e.x = (unsigned char)getOperandTwo_ZK16(w);
        break;
    }
    return e;
}

void _redecode(sim_machine_t* m, unsigned address) {
    if (m->standin[address] != 0 && address < m->model->progWords) {
        m->decoded[address] = sim_decoded_t{};
        m->decoded[address].op = SIM_OP_STANDIN;
    } else {
        m->decoded[address] = _decode(m, address);
    }
}

// The run's working state, kept out of the machine record so that the
// compiler can hold it in registers across the byte stores into data
// memory.
struct _cpu {
    sim_machine_t* m;
    unsigned char* data;
    // `pc` is advanced before each instruction executes. A PCL read, a CALL push and a skip
    // therefore all see the address after the current one.
    unsigned pc;   // the next instruction's address, as on the machine
    unsigned cur;  // the executing instruction's address
    unsigned long long cycles;
    unsigned gprBanks;
    // SIM_DATA_SIZE is used as "none". `_run` copies it in when the machine's index is negative,
    // and the comparisons in `_write` then never match a resolved index.
    unsigned softStack;            // data index of the software stack's pointer, or past all data
    unsigned watch;                // data index of the watched byte, or past all data
    unsigned long long start = 0;  // the cycle the executing instruction began at, as the trace counts
};

// A write to the watched byte, reported before it happens.
[[gnu::cold]] void _watchHit(const _cpu& c, unsigned idx, unsigned v) {
    const sim_machine_t* m = c.m;
    if (!m->watchOut) return;
    // The enclosing function is the symbol with the greatest address not above `cur`. If `cur`
    // lies before every symbol, "?" is shown.
    auto at = m->programSymbols.upper_bound(c.cur);
    const char* fn = at == m->programSymbols.begin() ? "?" : std::prev(at)->second.c_str();
    std::fprintf(m->watchOut, "tavsim: watch %s: 0x%02x -> 0x%02x at 0x%04x in %s, cycle %llu\n", m->watchName.c_str(),
                 c.data[idx], v & 0xFF, c.cur, fn, c.start);
}

// The software stack's pointer was set outside the stack: frames would
// overwrite whatever lies beyond it (silicon has no such check).
[[noreturn, gnu::cold]] void _softStackFault(const _cpu& c, unsigned v) {
    const sim_machine_t* m = c.m;
    auto at = m->programSymbols.upper_bound(c.cur);
    const char* fn = at == m->programSymbols.begin() ? "?" : std::prev(at)->second.c_str();
    // `softStackFirst` and `softStackEnd` are offsets within the 256-byte bank that holds the
    // stack pointer. This takes that bank's base from the pointer's own index.
    const unsigned bank = (unsigned)m->softStackIndex & ~0xFFu;
    // Past the end or below the start, whichever is nearer.
    const unsigned over = ((v - m->softStackEnd) & 0xFF), under = ((m->softStackFirst - v) & 0xFF);
    _fault(SIM_STACK_FAULT,
           "software-stack %s at 0x%04x in %s: the stack pointer would be 0x%03x, outside 0x%03x..0x%03x",
           over <= under ? "overflow" : "underflow", c.cur, fn, bank + v, bank + m->softStackFirst,
           bank + m->softStackEnd);
}

[[noreturn, gnu::cold]] void _bankFault(const _cpu& c, unsigned bank, unsigned address) {
    _fault(SIM_MEMORY_FAULT,
           "data access outside %s's memory at 0x%04x: GPR bank %u (address 0x%03x), the model has %u",
           simModelName(c.m->model), c.cur, bank, bank * 256 + address, c.gprBanks);
}

// The data index of an address as a direct access sees it, banked by BSR.
inline unsigned _banked(const _cpu& c, unsigned a) {
    // In the general-purpose range, the bank comes from BSR's high nibble. A bank the model lacks
    // (bank ≥ gprBanks) faults before any access.
    if (a >= ZK16_BANKED_GPR_FIRST) {
        unsigned bank = c.data[SIM_BSR] >> 4;
        if (bank >= c.gprBanks) _bankFault(c, bank, a);
        return bank * ZK16_BANK_SIZE + a;
    }
    // Registers 0x10 to 0x17 are banked by BSR's low nibble, 256 indices per bank. Every other
    // address maps to itself.
    if (a >= 0x10 && a < 0x18) return (c.data[SIM_BSR] & 0x0F) * 256u + a;
    return a;
}

// An access through INDF0 or INDF1: the address in the FSR, banked like a
// direct access; the FSR then moves by its mode in ALUSTA.
unsigned _indirect(_cpu& c, unsigned indf) {
    // This relies on each FSR sitting at the data index just after its INDF.
    unsigned fsr = indf + 1;
    unsigned a = c.data[fsr];
    // FSR0's mode is in ALUSTA bits 4–5 and FSR1's in bits 6–7. Mode 0 decrements, mode 1
    // increments, and modes 2 and 3 leave the FSR alone. The reset value 0xF0 sets both to 3.
    unsigned mode = (c.data[SIM_ALUSTA] >> (indf == SIM_INDF0 ? 4 : 6)) & 3;
    if (mode == 0)
        c.data[fsr] = (unsigned char)(a - 1);
    else if (mode == 1)
        c.data[fsr] = (unsigned char)(a + 1);
    // The access uses the FSR value from before it moved, which gives post-increment or
    // post-decrement. An FSR pointing at either INDF resolves to the null index.
    if (a == SIM_INDF0 || a == SIM_INDF1) return kNullIndex;
    return _banked(c, a);
}

// The data index of a file-register operand.  Resolving an INDF operand is
// its access: it moves the FSR, so each operand is resolved once, reads
// before writes.
inline unsigned _resolve(_cpu& c, unsigned f) {
    if (f == SIM_INDF0 || f == SIM_INDF1) return _indirect(c, f);
    return _banked(c, f);
}

inline unsigned _read(_cpu& c, unsigned idx) {
    // Reading PCL returns the low byte of the next instruction's address and, as a side effect,
    // loads PCLATH with its high byte.
    if (idx == SIM_PCL) {
        c.data[SIM_PCLATH] = (unsigned char)(c.pc >> 8);
        return c.pc & 0xFF;
    }
    return c.data[idx];
}

inline void _write(_cpu& c, unsigned idx, unsigned v) {
    // The subtraction wraps modulo 256, so values below `first` become large and fail the same
    // test. With first 0x20 and end 0x2F, v 0x30 gives 0x10 > 0x0F and v 0x1F gives 0xFF; both
    // fault. The check comes before the watch report and the store, so a faulting write leaves the
    // byte unchanged.
    if (idx == c.softStack && ((v - c.m->softStackFirst) & 0xFF) > c.m->softStackEnd - c.m->softStackFirst)
        _softStackFault(c, v & 0xFF);
    if (idx == c.watch) _watchHit(c, idx, v);
    // This is one test that skips the two special cases for most writes. Writes to the null index
    // are dropped.
    if (idx <= SIM_PCL) {
        if (idx == kNullIndex) return;
        if (idx == SIM_PCL) {
            // Writing PCL is a jump to PCLATH:value and costs one extra cycle. The byte is not
            // stored, since a PCL read is computed from `pc`.
            c.pc = c.data[SIM_PCLATH] * 256u + (v & 0xFF);
            c.cycles++;
            return;
        }
    }
    c.data[idx] = (unsigned char)v;
}

// The result goes to the register (d = 1) or to WREG (d = 0).
inline void _dest(_cpu& c, unsigned idx, unsigned d, unsigned v) {
    // A register destination goes through `_write`, with its fault, watch and PCL handling. A WREG
    // destination is stored directly.
    if (d)
        _write(c, idx, v);
    else
        c.data[SIM_WREG] = (unsigned char)v;
}

inline void _flags(_cpu& c, unsigned mask, unsigned value) {
    // `value` must lie within `mask`. Bits outside the mask keep their old state.
    c.data[SIM_ALUSTA] = (unsigned char)((c.data[SIM_ALUSTA] & ~mask) | value);
}

// a + b + carry with all four arithmetic flags; subtraction passes ~b and
// the "no borrow" carry.
inline unsigned _addFlags(unsigned a, unsigned b, unsigned cin, unsigned* result) {
    // Carry comes from bit 8 of the sum, which treats SIM_C as bit 0. For example, 0x80 + 0x80
    // gives r 0x100: C, Z and OV are set and DC is not. For the subtraction 5 − 3, passing 0xFC
    // with carry-in 1 gives r 0x102: result 2 with C set (no borrow).
    unsigned r = a + b + cin;
    unsigned fl = (r >> 8) & SIM_C;
    if ((a & 0x0F) + (b & 0x0F) + cin > 0x0F) fl |= SIM_DC;
    if ((r & 0xFF) == 0) fl |= SIM_Z;
    if (~(a ^ b) & (a ^ r) & 0x80) fl |= SIM_OV;
    *result = r & 0xFF;
    return fl;
}

// dest = a + b + cin with OV C DC Z; the result is written before the
// flags, so a write to ALUSTA keeps the flags the instruction sets.
inline void _arith(_cpu& c, unsigned idx, unsigned d, unsigned a, unsigned b, unsigned cin) {
    unsigned r;
    // Masking `b` is needed because the subtracting callers pass the full-width complement of
    // WREG.
    unsigned fl = _addFlags(a, b & 0xFF, cin, &r);
    _dest(c, idx, d, r);
    _flags(c, SIM_C | SIM_DC | SIM_Z | SIM_OV, fl);
}

inline void _logic(_cpu& c, unsigned idx, unsigned d, unsigned r) {
    r &= 0xFF;
    _dest(c, idx, d, r);
    // Only Z changes. C, DC and OV keep their values.
    _flags(c, SIM_Z, r == 0 ? SIM_Z : 0);
}

inline void _wregLogic(_cpu& c, unsigned r) {
    r &= 0xFF;
    c.data[SIM_WREG] = (unsigned char)r;
    _flags(c, SIM_Z, r == 0 ? SIM_Z : 0);
}

inline void _skipIf(_cpu& c, bool cond) {
    if (cond) {
        // A skip steps over one more word, wrapping at 16 bits, and costs one extra cycle.
        c.pc = (c.pc + 1) & 0xFFFF;
        c.cycles++;
    }
}

inline unsigned _carry(const _cpu& c) { return c.data[SIM_ALUSTA] & SIM_C; }

// The pushed value is `pc`. For CALL that is already the word after the call; the interrupt path
// sets `pc` to the interrupted instruction first. A full stack faults and leaves `depth`
// unchanged.
void _push(_cpu& c) {
    sim_machine_t* m = c.m;
    if (m->depth >= SIM_STACK_DEPTH)
        _fault(SIM_STACK_FAULT, "return-stack overflow at 0x%04x: a call with all %d entries in use", c.cur,
               SIM_STACK_DEPTH);
    m->stack[m->depth++] = (unsigned short)c.pc;
}

// Popping costs the return's extra cycle. `what` names the instruction in the underflow message.
void _pop(_cpu& c, const char* what) {
    sim_machine_t* m = c.m;
    if (m->depth == 0)
        _fault(SIM_STACK_FAULT, "return-stack underflow at 0x%04x: %s with the stack empty", c.cur, what);
    c.pc = m->stack[--m->depth];
    c.cycles++;
}

unsigned _tblptr(const _cpu& c) { return c.data[SIM_TBLPTRL] | c.data[SIM_TBLPTRH] << 8; }

void _tblptrNext(_cpu& c) {
    // TBLPTR is TBLPTRH:TBLPTRL as one 16-bit value, incremented with a wrap from 0xFFFF to 0.
    unsigned t = (_tblptr(c) + 1) & 0xFFFF;
    c.data[SIM_TBLPTRL] = (unsigned char)t;
    c.data[SIM_TBLPTRH] = (unsigned char)(t >> 8);
}

unsigned _tableAddress(const _cpu& c, const char* what) {
    unsigned t = _tblptr(c);
    // A table access with TBLPTR at or past the model's last program word faults instead of
    // reaching memory the model lacks.
    if (t >= c.m->model->progWords)
        _fault(SIM_MEMORY_FAULT,
               "program memory access outside %s's memory at 0x%04x: %s at TBLPTR 0x%04x, the model has 0x%x words",
               simModelName(c.m->model), c.cur, what, t, c.m->model->progWords);
    return t;
}

inline void _latchHalf(_cpu& c, unsigned t, unsigned v) {
    // A nonzero `t` selects the latch's high byte. Zero selects the low byte.
    if (t)
        c.m->latch = (unsigned short)((c.m->latch & 0x00FF) | (v & 0xFF) << 8);
    else
        c.m->latch = (unsigned short)((c.m->latch & 0xFF00) | (v & 0xFF));
}

inline unsigned _latchGet(const _cpu& c, unsigned t) { return t ? c.m->latch >> 8 : c.m->latch & 0xFF; }

// Packed-BCD adjustment of W after an addition; C is set by a decimal
// carry out of the high digit and kept when it was set.
unsigned _decimalAdjust(unsigned w, unsigned alusta, unsigned* carry) {
    unsigned v = w;
    // For example, W 0x9A with DC and C clear: the low digit 0xA > 9 gives 0xA0. That exceeds
    // 0x9F, so 0x60 is added, giving 0x100. C is set and W becomes 0x00.
    if ((v & 0x0F) > 9 || (alusta & SIM_DC)) v += 0x06;
    if (v > 0x9F || (alusta & SIM_C)) v += 0x60;
    *carry = (v > 0xFF || (alusta & SIM_C)) ? SIM_C : 0;
    return v & 0xFF;
}

// A trace line is printed before the instruction executes. The cycle count already includes any
// interrupt entry taken for this instruction.
void _traceLine(const _cpu& c, const sim_decoded_t& e) {
    sim_machine_t* m = c.m;
    // `cur` is always masked to 16 bits and `prog` has 65536 entries, so this read stays in range
    // even for addresses outside the model.
    unsigned short w = m->prog[c.cur];
    const char* text;
    char note[48];
    switch (e.op) {
    case SIM_OP_OUTSIDE: text = "(outside program memory)"; break;
    case SIM_OP_UNPROGRAMMED: text = "(unprogrammed)"; break;
    case SIM_OP_INVALID: text = "(invalid)"; break;
    case SIM_OP_STANDIN:
        std::snprintf(note, sizeof note, "(stand-in %s)", simMathName(m->standin[c.cur] - 1));
        text = note;
        break;
    default: text = disasm_ZK16(c.cur, w, 0, nullptr); break;
    }
    const unsigned char* d = c.data;
    std::fprintf(m->trace, "%10llu %04x %04x  %-24s W=%02x ALUSTA=%02x BSR=%02x FSR0=%02x FSR1=%02x\n", c.cycles, c.cur,
                 w, text, d[SIM_WREG], d[SIM_ALUSTA], d[SIM_BSR], d[SIM_FSR0], d[SIM_FSR1]);
}

void _end(sim_machine_t* m, sim_end_t end, int status, std::string message) {
    m->end = end;
    m->status = status;
    m->message = std::move(message);
}

int _faultStatus(sim_end_t end) {
    // Ends that have no status of their own map to the invalid-word status.
    switch (end) {
    case SIM_INVALID_WORD: return SIM_STATUS_INVALID;
    case SIM_STACK_FAULT: return SIM_STATUS_STACK;
    case SIM_MEMORY_FAULT: return SIM_STATUS_MEMORY;
    case SIM_CYCLE_LIMIT: return SIM_STATUS_CYCLES;
    case SIM_ASLEEP: return SIM_STATUS_SLEEP;
    default: return SIM_STATUS_INVALID;
    }
}

// TRACE fixes at compile time whether each instruction is traced. The machine's pc and cycle count
// are copied into `_cpu`. They are written back only on STOP, PAUSE or a fault, so the machine
// record is stale while the loop runs.
template <bool TRACE>
void _run(sim_machine_t* m) {
    _cpu c{m,
           m->data,
           m->pc,
           m->pc,
           m->cycles,
           m->model->gprBanks,
           m->softStackIndex >= 0 ? (unsigned)m->softStackIndex : (unsigned)SIM_DATA_SIZE,
           m->watchIndex >= 0 ? (unsigned)m->watchIndex : (unsigned)SIM_DATA_SIZE};
    unsigned long long instructions = m->instructions;
    // A cycle limit of 0 means none.
    unsigned long long limit = m->cycleLimit ? m->cycleLimit : ~0ULL;
    // Profiling happens only when both tables hold one entry per 16-bit address. Otherwise it is
    // skipped with no error.
    const bool profile = m->profileCycles.size() == 0x10000 && m->profileEntries.size() == 0x10000;
    unsigned long long startCycles = c.cycles;
    unsigned prev = c.pc;
    const sim_decoded_t* decoded = m->decoded;
    unsigned char* data = m->data;

    try {
        for (;;) {
            // `prev` keeps the last instruction's address so faults can say where execution came
            // from.
            prev = c.cur;
            c.cur = c.pc;
            startCycles = c.cycles;
            c.start = startCycles;
            // The limit is checked before the instruction starts. A fault leaves the machine at
            // this instruction, so a later run with a higher limit resumes here.
            if (c.cycles >= limit) _fault(SIM_CYCLE_LIMIT, "cycle limit of %llu reached at 0x%04x", limit, c.cur);
            // The periodic request is taken once its cycle is reached and GLINTD is clear. It
            // costs two cycles and schedules the next request relative to the moment it is taken.
            // The vector's first instruction then runs in this same iteration, and the profile
            // charges the two cycles to it.
            if (m->interruptPeriod && c.cycles >= m->nextInterrupt && !(data[SIM_CPUSTA] & kGlintd)) {
                // Taken between two instructions: the one due is where
                // RETFIE comes back to; interrupts stay off until then.
                c.pc = c.cur;
                _push(c);
                data[SIM_CPUSTA] |= kGlintd;
                c.cur = kInterruptVector;
                c.cycles += 2;
                if (profile) m->profileEntries[kInterruptVector]++;
                m->interrupts++;
                m->nextInterrupt = c.cycles + m->interruptPeriod;
            }
            sim_decoded_t e = decoded[c.cur];
            if (TRACE) _traceLine(c, e);
            c.pc = (c.cur + 1) & 0xFFFF;
            c.cycles++;
        again:
            switch (e.op) {
            // Arithmetic: OV C DC Z.
            case ADDWF: {
                unsigned i = _resolve(c, e.f);
                unsigned a = _read(c, i);
                _arith(c, i, e.x, a, data[SIM_WREG], 0);
                break;
            }
            case ADDWFC: {
                unsigned i = _resolve(c, e.f);
                unsigned a = _read(c, i);
                _arith(c, i, e.x, a, data[SIM_WREG], _carry(c));
                break;
            }
            case SUBWF: {
                unsigned i = _resolve(c, e.f);
                unsigned a = _read(c, i);
                // f − W is computed as f + ~W + 1, so C set means no borrow.
                _arith(c, i, e.x, a, ~data[SIM_WREG], 1);
                break;
            }
            case SUBWFB: {
                unsigned i = _resolve(c, e.f);
                unsigned a = _read(c, i);
                _arith(c, i, e.x, a, ~data[SIM_WREG], _carry(c));
                break;
            }
            case INCF: {
                unsigned i = _resolve(c, e.f);
                // An increment through the adder also sets C and DC. For example, 0xFF becomes
                // 0x00 with C and Z set.
                _arith(c, i, e.x, _read(c, i), 0, 1);
                break;
            }
            case DECF: {
                unsigned i = _resolve(c, e.f);
                // Adding 0xFF decrements. C stays set unless the value was 0, which wraps to 0xFF
                // with C clear.
                _arith(c, i, e.x, _read(c, i), 0xFF, 0);
                break;
            }
            case ADDLW: _arith(c, SIM_WREG, 0, data[SIM_WREG], e.f, 0); break;
            // The literal is the minuend: k − W.
            case SUBLW: _arith(c, SIM_WREG, 0, e.f, ~data[SIM_WREG], 1); break;
            case NEGW: {
                unsigned i = _resolve(c, e.f);
                unsigned r;
                // 0 − W is formed as ~W + 1. The register is always written; WREG is written as
                // well when s is 0.
                unsigned fl = _addFlags(0, ~data[SIM_WREG] & 0xFF, 1, &r);
                _write(c, i, r);
                if (!e.x) data[SIM_WREG] = (unsigned char)r;
                _flags(c, SIM_C | SIM_DC | SIM_Z | SIM_OV, fl);
                break;
            }

            // Logic: Z.
            case ANDWF: {
                unsigned i = _resolve(c, e.f);
                _logic(c, i, e.x, _read(c, i) & data[SIM_WREG]);
                break;
            }
            case IORWF: {
                unsigned i = _resolve(c, e.f);
                _logic(c, i, e.x, _read(c, i) | data[SIM_WREG]);
                break;
            }
            case XORWF: {
                unsigned i = _resolve(c, e.f);
                _logic(c, i, e.x, _read(c, i) ^ data[SIM_WREG]);
                break;
            }
            case COMF: {
                unsigned i = _resolve(c, e.f);
                _logic(c, i, e.x, ~_read(c, i));
                break;
            }
            // The literal forms change only WREG and Z.
            case ANDLW: _wregLogic(c, data[SIM_WREG] & e.f); break;
            case IORLW: _wregLogic(c, data[SIM_WREG] | e.f); break;
            case XORLW: _wregLogic(c, data[SIM_WREG] ^ e.f); break;

            // Counting with a skip: no flags.
            case INCFSZ: {
                unsigned i = _resolve(c, e.f);
                unsigned r = (_read(c, i) + 1) & 0xFF;
                _dest(c, i, e.x, r);
                _skipIf(c, r == 0);
                break;
            }
            case DECFSZ: {
                unsigned i = _resolve(c, e.f);
                unsigned r = (_read(c, i) - 1) & 0xFF;
                _dest(c, i, e.x, r);
                _skipIf(c, r == 0);
                break;
            }
            case INFSNZ: {
                unsigned i = _resolve(c, e.f);
                unsigned r = (_read(c, i) + 1) & 0xFF;
                _dest(c, i, e.x, r);
                _skipIf(c, r != 0);
                break;
            }
            case DCFSNZ: {
                unsigned i = _resolve(c, e.f);
                unsigned r = (_read(c, i) - 1) & 0xFF;
                _dest(c, i, e.x, r);
                _skipIf(c, r != 0);
                break;
            }

            // Clearing and setting; s = 0 writes WREG as well.
            case CLRF: {
                // No flag changes here.
                unsigned i = _resolve(c, e.f);
                _write(c, i, 0);
                if (!e.x) data[SIM_WREG] = 0;
                break;
            }
            case SETF: {
                unsigned i = _resolve(c, e.f);
                _write(c, i, 0xFF);
                if (!e.x) data[SIM_WREG] = 0xFF;
                break;
            }
            case DAW: {
                unsigned i = _resolve(c, e.f);
                unsigned carry;
                // Only C changes. DAW reads DC and C from the addition before it.
                unsigned r = _decimalAdjust(data[SIM_WREG], data[SIM_ALUSTA], &carry);
                _write(c, i, r);
                if (!e.x) data[SIM_WREG] = (unsigned char)r;
                _flags(c, SIM_C, carry);
                break;
            }

            // Rotates and the nibble swap.
            case RLCF: {
                unsigned i = _resolve(c, e.f);
                unsigned v = _read(c, i);
                unsigned cin = _carry(c);
                // This is a 9-bit rotation through C: bit 7 goes to C and the old C comes in at
                // bit 0.
                _dest(c, i, e.x, ((v << 1) | cin) & 0xFF);
                _flags(c, SIM_C, v >> 7);
                break;
            }
            case RRCF: {
                unsigned i = _resolve(c, e.f);
                unsigned v = _read(c, i);
                unsigned cin = _carry(c);
                _dest(c, i, e.x, (v >> 1) | cin << 7);
                _flags(c, SIM_C, v & 1);
                break;
            }
            case RLNCF: {
                unsigned i = _resolve(c, e.f);
                unsigned v = _read(c, i);
                _dest(c, i, e.x, ((v << 1) | (v >> 7)) & 0xFF);
                break;
            }
            case RRNCF: {
                unsigned i = _resolve(c, e.f);
                unsigned v = _read(c, i);
                _dest(c, i, e.x, ((v >> 1) | (v << 7)) & 0xFF);
                break;
            }
            case SWAPF: {
                unsigned i = _resolve(c, e.f);
                unsigned v = _read(c, i);
                // For example, 0x3A becomes 0xA3. No flags change.
                _dest(c, i, e.x, ((v >> 4) | (v << 4)) & 0xFF);
                break;
            }

            // Moves.
            case MOVWF: _write(c, _resolve(c, e.f), data[SIM_WREG]); break;
            case MOVFP: {  // f to p
                // Both operands are full register operands. The source is resolved and read first,
                // so when both are INDF, the FSR movements happen in read-then-write order.
                unsigned v = _read(c, _resolve(c, e.f));
                _write(c, _resolve(c, e.x), v);
                break;
            }
            case MOVPF: {  // p to f, Z
                unsigned v = _read(c, _resolve(c, e.x));
                _write(c, _resolve(c, e.f), v);
                _flags(c, SIM_Z, v == 0 ? SIM_Z : 0);
                break;
            }
            case MOVLW: data[SIM_WREG] = e.f; break;
            // MOVLB sets the low nibble that banks 0x10 to 0x17. MOVLR sets the high nibble that
            // selects the GPR bank, matching `_banked`.
            case MOVLB: data[SIM_BSR] = (unsigned char)((data[SIM_BSR] & 0xF0) | (e.f & 0x0F)); break;
            case MOVLR: data[SIM_BSR] = (unsigned char)((data[SIM_BSR] & 0x0F) | (e.f & 0x0F) << 4); break;
            case MULWF: {
                // This is an unsigned 8×8 product into PRODH:PRODL, with no flags and WREG
                // unchanged. For example, 0xFF × 0xFF = 0xFE01.
                unsigned p = _read(c, _resolve(c, e.f)) * data[SIM_WREG];
                data[SIM_PRODL] = (unsigned char)p;
                data[SIM_PRODH] = (unsigned char)(p >> 8);
                break;
            }
            case MULLW: {
                unsigned p = e.f * data[SIM_WREG];
                data[SIM_PRODL] = (unsigned char)p;
                data[SIM_PRODH] = (unsigned char)(p >> 8);
                break;
            }

            // Bits.
            case BCF: {
                unsigned i = _resolve(c, e.f);
                // The whole byte is read, changed and written back through `_write`, so watch and
                // stack checks see the full new value.
                _write(c, i, _read(c, i) & ~(1u << e.x));
                break;
            }
            case BSF: {
                unsigned i = _resolve(c, e.f);
                _write(c, i, _read(c, i) | 1u << e.x);
                break;
            }
            case BTG: {
                unsigned i = _resolve(c, e.f);
                _write(c, i, _read(c, i) ^ 1u << e.x);
                break;
            }
            case BTFSC: _skipIf(c, !(_read(c, _resolve(c, e.f)) >> e.x & 1)); break;
            case BTFSS: _skipIf(c, _read(c, _resolve(c, e.f)) >> e.x & 1); break;

            // Comparisons with a skip, unsigned.
            case CPFSEQ: _skipIf(c, _read(c, _resolve(c, e.f)) == data[SIM_WREG]); break;
            case CPFSGT: _skipIf(c, _read(c, _resolve(c, e.f)) > data[SIM_WREG]); break;
            case CPFSLT: _skipIf(c, _read(c, _resolve(c, e.f)) < data[SIM_WREG]); break;
            case TSTFSZ: _skipIf(c, _read(c, _resolve(c, e.f)) == 0); break;

            // Jumps, calls and returns.
            case GOTO:
                // The top three bits of `pc` are kept. For example, pc 0x2005 with target 0x0123
                // gives 0x2123, and PCLATH becomes 0x21. The jump takes two cycles in all.
                c.pc = (c.pc & 0xE000) | e.a;
                data[SIM_PCLATH] = (unsigned char)(c.pc >> 8);
                c.cycles++;
                break;
            case CALL:
                _push(c);
                c.pc = (c.pc & 0xE000) | e.a;
                data[SIM_PCLATH] = (unsigned char)(c.pc >> 8);
                c.cycles++;
                break;
            case LCALL:
                _push(c);
                // The target is PCLATH:k, and PCLATH itself is left unchanged.
                c.pc = data[SIM_PCLATH] * 256u + e.f;
                c.cycles++;
                break;
            case RETURN: _pop(c, "RETURN"); break;
            case RETLW:
                _pop(c, "RETLW");
                data[SIM_WREG] = e.f;
                break;
            case RETFIE:
                _pop(c, "RETFIE");
                // Clearing GLINTD lets a due request be taken before the very next instruction.
                data[SIM_CPUSTA] &= (unsigned char)~kGlintd;
                break;

            // Table reads and writes through the latch.
            case TABLRD: {
                unsigned i = _resolve(c, e.f);
                // The register receives the latch as it stood before this read, then the latch
                // reloads from TBLPTR. The first TABLRD of a sequence therefore returns the
                // latch's earlier contents.
                _write(c, i, _latchGet(c, e.x));
                m->latch = m->prog[_tableAddress(c, "TABLRD")];
                if (e.y) _tblptrNext(c);
                c.cycles++;
                break;
            }
            // TLRD reads the latch only, with no program-memory access and no extra cycle.
            case TLRD: _write(c, _resolve(c, e.f), _latchGet(c, e.x)); break;
            case TABLWT: {
                unsigned v = _read(c, _resolve(c, e.f));
                _latchHalf(c, e.x, v);
                // Storing through `simSetWord` marks the word programmed and redecodes it, so code
                // written this way runs as written.
                simSetWord(m, _tableAddress(c, "TABLWT"), m->latch);
                if (e.y) _tblptrNext(c);
                c.cycles++;
                break;
            }
            case TLWT: _latchHalf(c, e.x, _read(c, _resolve(c, e.f))); break;

            case NOP:
            case CLRWDT:  // no watchdog is simulated
                break;
            case SLEEP:
                // The periodic interrupt request is the only wake-up source
                // simulated: the processor sleeps until it comes.  With
                // GLINTD set it wakes and goes on after the SLEEP; with it
                // clear the request is taken before the next instruction.
                if (!m->interruptPeriod)
                    _fault(SIM_ASLEEP, "SLEEP at 0x%04x: no interrupt source can wake the processor", c.cur);
                // Sleeping jumps the cycle count forward to the next request. With GLINTD clear,
                // that request is taken at the top of the next iteration.
                if (c.cycles < m->nextInterrupt) c.cycles = m->nextInterrupt;
                if (data[SIM_CPUSTA] & kGlintd)
                    m->nextInterrupt = c.cycles + m->interruptPeriod;  // the request that woke it is spent
                break;

            // The host interface.
            case LOG:
                if (m->logOut) {
                    // Only the first output error is kept. EIO is used when errno gives no code.
                    if (std::fputc(data[SIM_WREG], m->logOut) == EOF && m->logError == 0)
                        m->logError = errno != 0 ? errno : EIO;
                } else
                    m->logText.push_back((char)data[SIM_WREG]);
                break;
            case STOP:
                // STOP counts itself and saves the next address as pc. The status is WREG.
                ++instructions;
                m->pc = (unsigned short)c.pc;
                m->cycles = c.cycles;
                m->instructions = instructions;
                m->endPc = (unsigned short)c.cur;
                if (profile) m->profileCycles[c.cur & 0xFFFF] += c.cycles - startCycles;
                _end(m, SIM_STOPPED, data[SIM_WREG], "");
                return;
            case PAUSE:
                ++instructions;
                // The saved pc is the word after PAUSE, so the next `simRun` continues from there.
                m->pc = (unsigned short)c.pc;
                m->cycles = c.cycles;
                m->instructions = instructions;
                m->endPc = (unsigned short)c.cur;
                if (profile) m->profileCycles[c.cur & 0xFFFF] += c.cycles - startCycles;
                _end(m, SIM_PAUSED, SIM_STATUS_PAUSE, "");
                return;

            case SIM_OP_STANDIN: {
                // `standin` holds routine + 1, so the routine number is one less.
                int routine = m->standin[c.cur] - 1;
                simMathRun(m, routine, c.cur);
                c.cycles += simMathCycles(routine);
                e = _decode(m, c.cur);
                goto again;
            }
            case SIM_OP_OUTSIDE:
                _fault(
                    SIM_MEMORY_FAULT,
                    "execution outside %s's program memory at 0x%04x (reached from 0x%04x), the model has 0x%x words",
                    simModelName(m->model), c.cur, prev, m->model->progWords);
            case SIM_OP_UNPROGRAMMED:
                _fault(SIM_INVALID_WORD, "execution of an unprogrammed word at 0x%04x (reached from 0x%04x)", c.cur,
                       prev);
            case SIM_OP_NO_MULTIPLIER:
                _fault(SIM_INVALID_WORD, "invalid instruction word 0x%04x at 0x%04x: %s has no multiplier",
                       m->prog[c.cur], c.cur, simModelName(m->model));
            default: _fault(SIM_INVALID_WORD, "invalid instruction word 0x%04x at 0x%04x", m->prog[c.cur], c.cur);
            }
            // Cycles since the instruction began are charged to its address. For CALL and LCALL,
            // `pc` now holds the target, whose entry count goes up.
            ++instructions;
            if (profile) {
                m->profileCycles[c.cur & 0xFFFF] += c.cycles - startCycles;
                if (e.op == CALL || e.op == LCALL) m->profileEntries[c.pc & 0xFFFF]++;
            }
        }
    } catch (const _sim_fault& f) {
        m->pc = (unsigned short)c.cur;
        // The pc is set to the faulting instruction, and the cycle count goes back to that
        // instruction's start.
        m->cycles = startCycles;
        m->instructions = instructions;
        m->endPc = (unsigned short)c.cur;
        _end(m, f.end, _faultStatus(f.end), f.message);
    }
}

}  // namespace

const sim_model_t* simFindModel(const char* name) {
    proc_type_t p;
    // Returns null for a name the processor table does not know.
    if (!convertDvsProcName(name, &p)) return nullptr;
    return getProcModel(p);
}

const sim_model_t* simDefaultModel() { return simFindModel("ZK121"); }

const char* simModelName(const sim_model_t* model) { return getDvsProcName(model->proc); }

unsigned simDataIndex(unsigned fullAddress) {
    // This mirrors `_banked` for a full address whose bank is in bits 8 to 11, with no BSR and no
    // bank check. For example, 0x205 is unbanked and maps to 5.
    unsigned a = fullAddress & 0xFF;
    unsigned bank = (fullAddress >> 8) & 0x0F;
    if (a >= ZK16_BANKED_GPR_FIRST || (a >= 0x10 && a < 0x18)) return bank * ZK16_BANK_SIZE + a;
    return a;
}

std::unique_ptr<sim_machine_t> simNewMachine(const sim_model_t* model) {
    auto m = std::make_unique<sim_machine_t>();
    m->model = model;
    // Every word starts erased and unprogrammed. The cache then reports unprogrammed words inside
    // the model and outside-memory words past it.
    for (unsigned a = 0; a < 65536; a++) {
        m->prog[a] = 0xFFFF;  // what an erased word reads
        _redecode(m.get(), a);
    }
    for (int& r : m->mathReg) r = -1;
    simReset(m.get());
    return m;
}

void simReset(sim_machine_t* m) {
    std::memset(m->data, 0, sizeof m->data);
    m->data[SIM_ALUSTA] = kAlustaReset;
    m->data[SIM_CPUSTA] = kCpustaReset;
    m->pc = 0;
    m->depth = 0;
    m->latch = 0;
    m->instructions = 0;
    m->cycles = 0;
    m->divisionsByZero = 0;
    m->firstDivisionByZero = 0;
    m->end = SIM_RUNNING;
    m->status = 0;
    m->message.clear();
    m->endPc = 0;
    m->logText.clear();
}

void simSetWord(sim_machine_t* m, unsigned address, unsigned short word) {
    address &= 0xFFFF;
    m->prog[address] = word;
    m->programmed[address] = true;
    _redecode(m, address);
}

void simSetStandin(sim_machine_t* m, unsigned address, int routine) {
    address &= 0xFFFF;
    m->standin[address] = (unsigned char)(routine + 1);
    _redecode(m, address);
}

sim_end_t simRun(sim_machine_t* m) {
    m->end = SIM_RUNNING;
    m->message.clear();
    // Only the end and the message are cleared; `status` keeps its value until the run ends.
    if (m->trace)
        _run<true>(m);
    else
        _run<false>(m);
    return m->end;
}

std::string simStateLine(const sim_machine_t* m) {
    const unsigned char* d = m->data;
    char text[256];
    int len = std::snprintf(text, sizeof text,
                            "PC=0x%04x WREG=0x%02x ALUSTA=0x%02x BSR=0x%02x FSR0=0x%02x FSR1=0x%02x "
                            "PCLATH=0x%02x TBLPTR=0x%04x PROD=0x%04x stack=%u",
                            m->pc, d[SIM_WREG], d[SIM_ALUSTA], d[SIM_BSR], d[SIM_FSR0], d[SIM_FSR1], d[SIM_PCLATH],
                            d[SIM_TBLPTRL] | d[SIM_TBLPTRH] << 8, d[SIM_PRODL] | d[SIM_PRODH] << 8, m->depth);
    std::string line(text, (size_t)len);
    // The stack is listed from the top entry down to the bottom one.
    for (unsigned i = m->depth; i-- > 0;) {
        std::snprintf(text, sizeof text, " 0x%04x", m->stack[i]);
        line += text;
    }
    return line;
}
