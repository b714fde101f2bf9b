// The processor table: one record per model.
#include "proctbl.h"

#include "isaprivate.h"

namespace {

// Every carried model.  ZK101 and ZK102 have a single GPR bank, so a bank
// selection is never needed on them; ZK101 has no multiplier.
const proc_model_t kModels[] = {
    // model  name     code    program words  GPR banks  multiplier
    {ZK101, "ZK101", 0xA101, 0x0800, 1, false},  {ZK102, "ZK102", 0xA102, 0x1000, 1, true},
    {ZK111, "ZK111", 0xA111, 0x1000, 2, true},   {ZK121, "ZK121", 0xA121, 0x4000, 4, true},
    {ZK201, "ZK201", 0xA201, 0x2000, 4, true},   {ZK202, "ZK202", 0xA202, 0x4000, 4, true},
    {ZK203, "ZK203", 0xA203, 0x4000, 8, true},   {ZK211, "ZK211", 0xA211, 0x8000, 8, true},
    {ZK212, "ZK212", 0xA212, 0x10000, 16, true}, {ZK103, "ZK103", 0xA103, 0x2000, 2, true},
    {ZK112, "ZK112", 0xA112, 0x2000, 2, true},
};

int _upper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace

const proc_model_t* getProcModel(proc_type_t p) {
    for (const proc_model_t& m : kModels)
        if (m.proc == p) return &m;
    return nullptr;
}

inst_set_t getInstSet(proc_type_t p) {
    ISA_ASSERT(getProcModel(p) != nullptr);
    // Every carried model is a ZK16 part.
    return _ZK16;
}

const char* getDvsProcName(proc_type_t p) {
    const proc_model_t* m = getProcModel(p);
    ISA_ASSERT(m != nullptr);
    return m->name;
}

unsigned short getDvsProcType(proc_type_t p) {
    const proc_model_t* m = getProcModel(p);
    ISA_ASSERT(m != nullptr);
    return m->code;
}

bool_t convertDvsProcName(const char* name, proc_type_t* result) {
    for (const proc_model_t& m : kModels) {
        if (_isaSameNameNoCase(name, m.name)) {
            if (result != nullptr) *result = m.proc;
            return 1;
        }
    }
    return 0;
}

bool_t isDvsProcNameStart(int c) {
    bool any = false;
    for (const proc_model_t& m : kModels) {
        if (_upper(c) != _upper((unsigned char)m.name[0])) return 0;
        any = true;
    }
    return any ? 1 : 0;
}
