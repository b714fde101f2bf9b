#pragma once
// Runs the current instruction list on the simulator's core, for the unit
// tests of the emitters: every data symbol is placed in GPR bank 0 and the
// list is encoded here, so neither the object layer nor the linker is needed.
// The math library's routines are the simulator's stand-ins.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "codegen/genlayer.h"
#include "codegen/genzk-8.h"
#include "instruction-set/instset.h"
#include "simcore.h"
#include "simload.h"

namespace {

// Places data symbols in bank 0, encodes the list, runs it on the simulator.
class Machine {
public:
    // The library's registers lie in one block, as the linker places them.
    explicit Machine(const char* model = "ZK121") : m(simNewMachine(simFindModel(model))) {
        for (const char* r : {"AARGB7", "AARGB6", "AARGB5", "AARGB4", "AARGB3", "AARGB2", "AARGB1", "AARGB0", "AEXP",
                              "BARGB3", "BARGB2", "BARGB1", "BARGB0", "BEXP", "REMB3", "REMB2", "REMB1", "REMB0"})
            address_of(genMathRegister(r));
    }

    unsigned address_of(const symbol_t* s) {
        const int core = genRegisterAddress(s);
        if (core >= 0) return static_cast<unsigned>(core);
        auto it = data.find(s);
        if (it != data.end()) return it->second;
        const bool reg = strncmp(s->name, "AARG", 4) == 0 || strncmp(s->name, "BARG", 4) == 0 ||
                         strncmp(s->name, "REMB", 4) == 0 || strstr(s->name, "EXP");
        const unsigned size = reg ? 1 : strstr(s->name, "_tmp") ? 24 : 4;
        EXPECT_LE(next + size, 0x100u) << "bank 0 is full";
        data[s] = next;
        map += "symbol " + std::string(s->name) + " data " + std::to_string(next) + " " + std::to_string(size) + "\n";
        next += size;
        return data[s];
    }
    unsigned routine(const symbol_t* s) {
        auto it = routines.find(s);
        if (it != routines.end()) return it->second;
        const unsigned at = 0x1000 + static_cast<unsigned>(routines.size());
        routines[s] = at;
        standins += "standin " + std::string(s->name) + " " + std::to_string(at) + "\n";
        return at;
    }

    unsigned operand(const instruction_t* r, int i) {
        const operand_t& o = r->data.ins.operand[i];
        if (o.type == LITERAL_OPERAND) return static_cast<unsigned>(o.data.literal);
        const auto& v = o.data.variable;
        if (!v.symbol) return r->offset + static_cast<unsigned>(v.offset);  // relative jump
        // Only the library's routines are addressed in program memory here.
        const bool program = v.reloc == RELOCT_CALL || r->data.ins.opcode == MOVLW;
        if (program) {
            const unsigned a = routine(v.symbol);
            return v.reloc == RELOCT_HIGH ? a >> 8 : a & 0xFF;
        }
        return address_of(v.symbol) + static_cast<unsigned>(v.offset);
    }

    // Runs the current list once: `before` sets the inputs in data memory.
    void run() {
        unsigned pc = 0;
        for (auto* r = static_cast<instruction_t*>(list_first(genGetInstructionList())); r;
             r = static_cast<instruction_t*>(list_next(r))) {
            if (r->type != INSTRUCTION) continue;
            ASSERT_EQ(r->offset, pc);
            unsigned short w = 0;
            if (r->data.ins.opcode == BANKSEL) {
                operand(r, 0);  // every data symbol lives in bank 0
                setInstType(&w, MOVLR, _ZK16);
                setOperandOne(&w, 0, _ZK16);
            } else {
                setInstType(&w, r->data.ins.opcode, _ZK16);
                void (*set[])(unsigned short*, unsigned short, inst_set_t) = {setOperandOne, setOperandTwo,
                                                                              setOperandThree};
                for (int i = 0; i < INSTRUCTION_OPERANDS; ++i)
                    if (r->data.ins.operand[i].type != NO_OPERAND)
                        set[i](&w, static_cast<unsigned short>(operand(r, i)), _ZK16);
            }
            simSetWord(m.get(), pc++, w);
        }
        unsigned short stop = 0;
        setInstType(&stop, STOP, _ZK16);
        simSetWord(m.get(), pc, stop);
        for (const auto& rt : routines) {
            unsigned short ret = 0;
            setInstType(&ret, RETURN, _ZK16);
            simSetWord(m.get(), rt.second, ret);
        }
        sim_map_t smap;
        std::string error;
        ASSERT_TRUE(simReadMap(map + standins, "map", &smap, &error)) << error;
        ASSERT_TRUE(simApplyMap(m.get(), smap, "map", &error)) << error;
        m->cycleLimit = 100000;
        if (getenv("TAVCC_SIM_TRACE")) m->trace = stderr;  // for debugging a failing case
        simRun(m.get());
        ASSERT_EQ(m->end, SIM_STOPPED) << m->message;
    }
    uint32_t get(const symbol_t* s, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | m->data[simDataIndex(address_of(s) + i)];
        return v;
    }
    void put(const symbol_t* s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) m->data[simDataIndex(address_of(s) + i)] = static_cast<uint8_t>(v >> (8 * i));
    }

    std::unique_ptr<sim_machine_t> m;
    std::map<const symbol_t*, unsigned> data, routines;
    std::string map, standins;
    unsigned next = 0x20;
};

}  // namespace
