// Image and map loading.
#include "simload.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "simmath.h"

namespace {

// Program memory as bytes, before it is accepted: byte address 2w holds
// word w's low byte, 2w + 1 its high byte.
const unsigned kImageBytes = 2 * 65536;

int _hexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

bool _fail(std::string *error, const std::string &name, unsigned line, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));

bool _fail(std::string *error, const std::string &name, unsigned line, const char *fmt, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    *error = name + (line ? ":" + std::to_string(line) : std::string()) + ": " + text;
    return false;
}

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string> _lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A number of the map: hexadecimal with 0x, or decimal; the whole field.
bool _number(const std::string &field, unsigned long *value)
{
    if (field.empty() || field[0] == '-' || field[0] == '+')
        return false;
    errno = 0;
    char *end = nullptr;
    unsigned long v = std::strtoul(field.c_str(), &end, 0);
    if (errno != 0 || end == field.c_str() || *end != '\0' || v > 0xFFFFFFFFUL)
        return false;
    *value = v;
    return true;
}

// Whether a full data address exists in the model: the unbanked addresses,
// the SFR banks (all sixteen are plain bytes), the model's GPR banks.
bool _dataExists(const sim_model_t *model, unsigned full)
{
    unsigned bank = full >> 8, a = full & 0xFF;
    if (bank > 15)
        return false;
    if (a >= 0x20)
        return bank < model->gprBanks;
    return true;
}

}  // namespace

bool simLoadHex(sim_machine_t *m, const std::string &text, const std::string &name, std::string *error)
{
    std::vector<unsigned char> bytes(kImageBytes);
    std::vector<bool> given(kImageBytes);
    unsigned base = 0;  // from the extended address records
    bool ended = false;
    unsigned lineNo = 0;

    for (std::string line : _lines(text)) {
        lineNo++;
        // Blanks after a record, and blank lines, are layout.
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty())
            continue;
        if (ended)
            return _fail(error, name, lineNo, "data after the end record");
        if (line[0] != ':')
            return _fail(error, name, lineNo, "malformed record: it does not start with ':'");
        size_t digits = line.size() - 1;
        if (digits < 10 || digits % 2 != 0)
            return _fail(error, name, lineNo, "malformed record: %zu hexadecimal digits", digits);
        std::vector<unsigned> rec;
        for (size_t i = 1; i < line.size(); i += 2) {
            int hi = _hexDigit(line[i]), lo = _hexDigit(line[i + 1]);
            if (hi < 0 || lo < 0)
                return _fail(error, name, lineNo, "malformed record: '%c%c' is not a hexadecimal byte",
                             line[i], line[i + 1]);
            rec.push_back((unsigned)(hi * 16 + lo));
        }
        unsigned count = rec[0];
        if (rec.size() != count + 5)
            return _fail(error, name, lineNo, "record length %u does not match its %zu data bytes", count,
                         rec.size() - 5);
        unsigned sum = 0;
        for (unsigned b : rec)
            sum += b;
        if ((sum & 0xFF) != 0) {
            unsigned expected = (0x100 - ((sum - rec.back()) & 0xFF)) & 0xFF;
            return _fail(error, name, lineNo, "bad checksum 0x%02x, expected 0x%02x", rec.back(), expected);
        }
        unsigned offset = rec[1] << 8 | rec[2];
        unsigned type = rec[3];
        switch (type) {
        case 0x00:  // data
            for (unsigned i = 0; i < count; i++) {
                // Addresses wrap within the record's 64K segment.
                unsigned address = base + ((offset + i) & 0xFFFF);
                if (address >= kImageBytes || address / 2 >= m->model->progWords)
                    return _fail(error, name, lineNo,
                                 "data for word 0x%x, beyond %s's program memory of 0x%x words", address / 2,
                                 simModelName(m->model), m->model->progWords);
                if (given[address])
                    return _fail(error, name, lineNo, "byte address 0x%x given twice", address);
                given[address] = true;
                bytes[address] = (unsigned char)rec[4 + i];
            }
            break;
        case 0x01:  // end of file
            if (count != 0)
                return _fail(error, name, lineNo, "malformed end record");
            ended = true;
            break;
        case 0x02:  // extended segment address: base = value x 16
        case 0x04:  // extended linear address: base = value x 65536
            if (count != 2 || offset != 0)
                return _fail(error, name, lineNo, "malformed extended address record");
            base = (rec[4] << 8 | rec[5]) << (type == 0x02 ? 4 : 16);
            break;
        default:
            return _fail(error, name, lineNo, "unknown record type 0x%02x", type);
        }
    }
    if (!ended)
        return _fail(error, name, 0, "no end record: the image is truncated");
    for (unsigned address = 0; address < kImageBytes; address += 2)
        if (given[address] != given[address + 1])
            return _fail(error, name, 0, "word 0x%04x is given only in part (its %s byte)", address / 2,
                         given[address] ? "low" : "high");

    // Accepted: only now does the machine change.
    for (unsigned address = 0; address < kImageBytes; address += 2)
        if (given[address])
            simSetWord(m, address / 2, (unsigned short)(bytes[address] | bytes[address + 1] << 8));
    return true;
}

bool simReadMap(const std::string &text, const std::string &name, sim_map_t *map, std::string *error)
{
    sim_map_t result;
    unsigned lineNo = 0;
    for (const std::string &line : _lines(text)) {
        lineNo++;
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;)
            fields.push_back(field);
        if (fields.empty() || fields[0][0] == '#')
            continue;
        const std::string &keyword = fields[0];
        unsigned long n1, n2;
        if (keyword == "section") {
            static const char *const kinds[] = {"code", "romdata", "idata", "udata"};
            if (fields.size() != 5 || !_number(fields[3], &n1) || !_number(fields[4], &n2))
                return _fail(error, name, lineNo, "malformed section line");
            bool known = false;
            for (const char *kind : kinds)
                known = known || fields[2] == kind;
            if (!known)
                return _fail(error, name, lineNo, "unknown section kind '%s'", fields[2].c_str());
        } else if (keyword == "symbol") {
            if (fields.size() != 5 || (fields[2] != "program" && fields[2] != "data") ||
                !_number(fields[3], &n1) || !_number(fields[4], &n2))
                return _fail(error, name, lineNo, "malformed symbol line");
            if (result.byName.count(fields[1]))
                result.ambiguous.insert(fields[1]);
            else
                result.byName[fields[1]] = result.symbols.size();
            result.symbols.push_back({fields[1], fields[2] == "program", (unsigned)n1, (unsigned)n2});
        } else if (keyword == "standin") {
            if (fields.size() != 3 || !_number(fields[2], &n1))
                return _fail(error, name, lineNo, "malformed standin line");
            for (const auto &s : result.standins)
                if (s.first == fields[1])
                    return _fail(error, name, lineNo, "stand-in %s listed twice", fields[1].c_str());
            result.standins.emplace_back(fields[1], (unsigned)n1);
        }
        // Other keywords belong to later versions of the map: skipped.
    }
    *map = std::move(result);
    return true;
}

bool simApplyMap(sim_machine_t *m, const sim_map_t &map, const std::string &name, std::string *error)
{
    const sim_model_t *model = m->model;
    for (const sim_symbol_t &s : map.symbols) {
        if (s.program ? (unsigned long)s.address + s.size > model->progWords
                      : s.size > 0x1000 || !_dataExists(model, s.address) ||
                            (s.size > 0 && !_dataExists(model, s.address + s.size - 1)))
            return _fail(error, name, 0, "symbol %s at 0x%x (size 0x%x) lies outside %s's %s memory",
                         s.name.c_str(), s.address, s.size, simModelName(model),
                         s.program ? "program" : "data");
    }

    int regs[SIM_MATH_REGS];
    for (int r = 0; r < SIM_MATH_REGS; r++) {
        regs[r] = -1;
        auto it = map.byName.find(simMathRegName(r));
        if (it == map.byName.end())
            continue;
        const sim_symbol_t &s = map.symbols[it->second];
        if (map.ambiguous.count(s.name))
            return _fail(error, name, 0, "library register %s listed twice", s.name.c_str());
        unsigned low = s.address & 0xFF;
        // An ordinary RAM byte: not a core, peripheral or product register.
        if (s.program || low < 0x1A)
            return _fail(error, name, 0, "library register %s at 0x%x is not a general-purpose RAM byte",
                         s.name.c_str(), s.address);
        regs[r] = (int)simDataIndex(s.address);
    }

    std::vector<std::pair<unsigned, int>> standins;
    for (const auto &[routineName, address] : map.standins) {
        int routine = simMathFind(routineName.c_str());
        if (routine < 0)
            return _fail(error, name, 0, "stand-in %s: no such math-library routine", routineName.c_str());
        if (address >= model->progWords)
            return _fail(error, name, 0, "stand-in %s at 0x%x lies outside %s's program memory",
                         routineName.c_str(), address, simModelName(model));
        unsigned needed = simMathRegsNeeded(routine);
        for (int r = 0; r < SIM_MATH_REGS; r++)
            if ((needed >> r & 1) && regs[r] < 0)
                return _fail(error, name, 0, "stand-in %s needs the register %s, which the map does not define",
                             routineName.c_str(), simMathRegName(r));
        standins.emplace_back(address, routine);
    }

    // Accepted: only now does the machine change.
    for (int r = 0; r < SIM_MATH_REGS; r++)
        m->mathReg[r] = regs[r];
    for (const auto &[address, routine] : standins)
        simSetStandin(m, address, routine);
    return true;
}

bool simReadFile(const std::string &path, std::string *text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad())
        return false;
    *text = all.str();
    return true;
}
