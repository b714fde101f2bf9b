// The processor table, written as switches over the model.
#include "proctbl.h"

#include "isaprivate.h"

namespace {

// Name and object-file code of a carried model; false for unknown models.
bool _model(proc_type_t p, const char **name, unsigned short *code)
{
    const char *n;
    unsigned short c;
    switch (p) {
    case ZK101: n = "ZK101"; c = 0xA101; break;
    case ZK102: n = "ZK102"; c = 0xA102; break;
    case ZK111: n = "ZK111"; c = 0xA111; break;
    case ZK121: n = "ZK121"; c = 0xA121; break;
    case ZK201: n = "ZK201"; c = 0xA201; break;
    case ZK202: n = "ZK202"; c = 0xA202; break;
    case ZK203: n = "ZK203"; c = 0xA203; break;
    case ZK211: n = "ZK211"; c = 0xA211; break;
    case ZK212: n = "ZK212"; c = 0xA212; break;
    case ZK103: n = "ZK103"; c = 0xA103; break;
    case ZK112: n = "ZK112"; c = 0xA112; break;
    default:
        return false;
    }
    if (name != nullptr)
        *name = n;
    if (code != nullptr)
        *code = c;
    return true;
}

int _upper(int c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

}  // namespace

inst_set_t getInstSet(proc_type_t p)
{
    ISA_ASSERT(_model(p, nullptr, nullptr));
    // Every carried model is a ZK16 part.
    return _ZK16;
}

const char *getDvsProcName(proc_type_t p)
{
    const char *name = nullptr;
    ISA_ASSERT(_model(p, &name, nullptr));
    return name;
}

unsigned short getDvsProcType(proc_type_t p)
{
    unsigned short code = 0;
    ISA_ASSERT(_model(p, nullptr, &code));
    return code;
}

bool_t convertDvsProcName(const char *name, proc_type_t *result)
{
    for (int p = 1; p <= 255; p++) {
        const char *modelName;
        if (_model((proc_type_t)p, &modelName, nullptr) && _isaSameNameNoCase(name, modelName)) {
            if (result != nullptr)
                *result = (proc_type_t)p;
            return 1;
        }
    }
    return 0;
}

bool_t isDvsProcNameStart(int c)
{
    bool any = false;
    for (int p = 1; p <= 255; p++) {
        const char *modelName;
        if (!_model((proc_type_t)p, &modelName, nullptr))
            continue;
        if (_upper(c) != _upper((unsigned char)modelName[0]))
            return 0;
        any = true;
    }
    return any ? 1 : 0;
}
