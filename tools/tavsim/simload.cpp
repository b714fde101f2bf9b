// Image and map loading.
#include "simload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simmath.h"

namespace {

// Program memory as bytes, before it is accepted: byte address 2w holds
// word w's low byte, 2w + 1 its high byte.
const unsigned kImageBytes = 2 * 65536;

// Gives 0-15 for a hexadecimal digit of either case and -1 for anything else, so a record byte is
// refused if either of its two characters yields -1; for example 'c' gives 12.
int _hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

bool _fail(std::string* error, const std::string& name, unsigned line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

bool _fail(std::string* error, const std::string& name, unsigned line, const char* fmt, ...) {
    char text[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    *error = name + (line ? ":" + std::to_string(line) : std::string()) + ": " + text;
    return false;
}

// The lines of a text one by one, without their line ends ("\n" or
// "\r\n"): a text of many short lines is never held twice.
class _line_reader {
public:
    explicit _line_reader(const std::string& text) : text_(text) {}
    // A text ending in "\n" gives no empty last line: at_ then equals the size and the next call
    // returns false. A last line without a line end sets at_ one past the size, which also ends
    // the reading.
    bool next(std::string* line) {
        if (at_ >= text_.size()) return false;
        size_t end = text_.find('\n', at_);
        if (end == std::string::npos) end = text_.size();
        line->assign(text_, at_, end - at_);
        if (!line->empty() && line->back() == '\r') line->pop_back();
        at_ = end + 1;
        return true;
    }

private:
    // Only a reference is held, so the text must outlive the reader.
    const std::string& text_;
    size_t at_ = 0;
};

// A number of the map: hexadecimal with 0x, else decimal (never octal: 010
// is ten); the whole field.
bool _number(const std::string& field, unsigned long* value) {
    // Hexadecimal needs at least one digit after the prefix, so "0x" alone is read as decimal.
    // strtoul then stops at the 'x' and the number is refused.
    const bool hex = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
    const char* digits = field.c_str() + (hex ? 2 : 0);
    // The first character is checked because strtoul would otherwise accept leading blanks and a
    // sign.
    if (!(hex ? std::isxdigit((unsigned char)digits[0]) : std::isdigit((unsigned char)digits[0]))) return false;
    errno = 0;
    char* end = nullptr;
    unsigned long v = std::strtoul(digits, &end, hex ? 16 : 10);
    // The upper bound matters where unsigned long is wider than 32 bits: "0x100000000" is refused
    // there.
    if (errno != 0 || *end != '\0' || v > 0xFFFFFFFFUL) return false;
    *value = v;
    return true;
}

// Whether a full data address exists in the model: the unbanked addresses,
// the SFR banks (all sixteen are plain bytes), the model's GPR banks.
bool _dataExists(const sim_model_t* model, unsigned full) {
    // For example 0x3A5 is bank 3, address 0xA5. Addresses below the banked GPRs exist in all
    // sixteen banks, while a GPR byte exists only in the model's first gprBanks banks.
    unsigned bank = full >> 8, a = full & 0xFF;
    if (bank > 15) return false;
    if (a >= ZK16_BANKED_GPR_FIRST) return bank < model->gprBanks;
    return true;
}

}  // namespace

bool simLoadHex(sim_machine_t* m, const std::string& text, const std::string& name, std::string* error) {
    // The size is checked before any parsing, so an oversized text costs no work.
    if (text.size() > SIM_MAX_IMAGE_BYTES)
        return _fail(error, name, 0, "more than %zu bytes, larger than any image of the largest model",
                     (size_t)SIM_MAX_IMAGE_BYTES);
    // Bytes are collected and checked here first, so a refused image leaves the machine as it was.
    std::vector<unsigned char> bytes(kImageBytes);
    std::vector<bool> given(kImageBytes);
    unsigned base = 0;  // from the extended address records
    bool ended = false;
    unsigned lineNo = 0;

    _line_reader lines(text);
    for (std::string line; lines.next(&line);) {
        lineNo++;
        // Blanks after a record, and blank lines, are layout.
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line.empty()) continue;
        if (ended) return _fail(error, name, lineNo, "data after the end record");
        if (line[0] != ':') return _fail(error, name, lineNo, "malformed record: it does not start with ':'");
        size_t digits = line.size() - 1;
        // A record is at least 5 bytes (count, two offset bytes, type, checksum) and carries at
        // most 255 data bytes, so it has 10 to 520 digits.
        if (digits < 10 || digits % 2 != 0 || digits > 2 * (255 + 5))
            return _fail(error, name, lineNo, "malformed record: %zu hexadecimal digits", digits);
        std::vector<unsigned> rec;
        for (size_t i = 1; i < line.size(); i += 2) {
            int hi = _hexDigit(line[i]), lo = _hexDigit(line[i + 1]);
            if (hi < 0 || lo < 0)
                return _fail(error, name, lineNo, "malformed record: '%c%c' is not a hexadecimal byte", line[i],
                             line[i + 1]);
            rec.push_back((unsigned)(hi * 16 + lo));
        }
        // The count byte must agree with the bytes actually present. For example ":0100..." with
        // two data bytes is refused.
        unsigned count = rec[0];
        if (rec.size() != count + 5)
            return _fail(error, name, lineNo, "record length %u does not match its %zu data bytes", count,
                         rec.size() - 5);
        unsigned sum = 0;
        for (unsigned b : rec) sum += b;
        if ((sum & 0xFF) != 0) {
            // All bytes, the checksum included, must sum to 0 modulo 256. For ":020000040001F9"
            // the other bytes sum to 7, so the expected checksum is 0x100 - 7 = 0xF9.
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
                // The image-size test comes first, so any address under the model's limit also
                // fits in bytes and given. The byte address is halved to give the word compared
                // with progWords.
                if (address >= kImageBytes || address / 2 >= m->model->progWords)
                    return _fail(error, name, lineNo, "data for word 0x%x, beyond %s's program memory of 0x%x words",
                                 address / 2, simModelName(m->model), m->model->progWords);
                // A byte given a second time is refused rather than overwritten.
                if (given[address]) return _fail(error, name, lineNo, "byte address 0x%x given twice", address);
                given[address] = true;
                bytes[address] = (unsigned char)rec[4 + i];
            }
            break;
        case 0x01:  // end of file
            if (count != 0) return _fail(error, name, lineNo, "malformed end record");
            ended = true;
            break;
        case 0x02:  // extended segment address: base = value x 16
        case 0x04:  // extended linear address: base = value x 65536
            if (count != 2 || offset != 0) return _fail(error, name, lineNo, "malformed extended address record");
            // Type 02 gives a base of value x 16. Type 04 gives value x 65536, so
            // ":020000040001F9" sets base 0x10000, the byte address of word 0x8000.
            base = (rec[4] << 8 | rec[5]) << (type == 0x02 ? 4 : 16);
            break;
        default: return _fail(error, name, lineNo, "unknown record type 0x%02x", type);
        }
    }
    if (!ended) return _fail(error, name, 0, "no end record: the image is truncated");
    // A word is taken only when both its bytes are given; one without the other is refused.
    for (unsigned address = 0; address < kImageBytes; address += 2)
        if (given[address] != given[address + 1])
            return _fail(error, name, 0, "word 0x%04x is given only in part (its %s byte)", address / 2,
                         given[address] ? "low" : "high");

    // Accepted: only now does the machine change.
    for (unsigned address = 0; address < kImageBytes; address += 2)
        if (given[address]) simSetWord(m, address / 2, (unsigned short)(bytes[address] | bytes[address + 1] << 8));
    return true;
}

// A map line is split into blank-separated fields. Empty lines and lines whose first field starts
// with '#' are skipped.
bool simReadMap(const std::string& text, const std::string& name, sim_map_t* map, std::string* error) {
    if (text.size() > SIM_MAX_MAP_BYTES)
        return _fail(error, name, 0, "more than %zu bytes, larger than any map of the largest model",
                     (size_t)SIM_MAX_MAP_BYTES);
    sim_map_t result;
    unsigned lineNo = 0;
    _line_reader lines(text);
    std::vector<std::string> fields;  // blank-separated, as the map's lines are
    for (std::string line; lines.next(&line);) {
        lineNo++;
        fields.clear();
        for (size_t at = 0;;) {
            while (at < line.size() && std::isspace((unsigned char)line[at])) at++;
            if (at == line.size()) break;
            size_t end = at;
            while (end < line.size() && !std::isspace((unsigned char)line[end])) end++;
            fields.emplace_back(line, at, end - at);
            at = end;
        }
        if (fields.empty() || fields[0][0] == '#') continue;
        const std::string& keyword = fields[0];
        unsigned long n1, n2;
        if (keyword == "section") {
            static const char* const kinds[] = {"code", "romdata", "idata", "udata"};
            // Section lines are only validated; nothing of them is kept in the result.
            if (fields.size() != 5 || !_number(fields[3], &n1) || !_number(fields[4], &n2))
                return _fail(error, name, lineNo, "malformed section line");
            bool known = false;
            for (const char* kind : kinds) known = known || fields[2] == kind;
            if (!known) return _fail(error, name, lineNo, "unknown section kind '%s'", fields[2].c_str());
        } else if (keyword == "symbol") {
            if (fields.size() != 5 || (fields[2] != "program" && fields[2] != "data") || !_number(fields[3], &n1) ||
                !_number(fields[4], &n2))
                return _fail(error, name, lineNo, "malformed symbol line");
            // A repeated name keeps the index of its first symbol and is marked ambiguous. Every
            // occurrence is still appended to symbols, so lookups by name must check ambiguous.
            if (result.byName.count(fields[1]))
                result.ambiguous.insert(fields[1]);
            else
                result.byName[fields[1]] = result.symbols.size();
            result.symbols.push_back({fields[1], fields[2] == "program", (unsigned)n1, (unsigned)n2});
        } else if (keyword == "standin") {
            if (fields.size() != 3 || !_number(fields[2], &n1))
                return _fail(error, name, lineNo, "malformed standin line");
            for (const auto& s : result.standins)
                if (s.first == fields[1])
                    return _fail(error, name, lineNo, "stand-in %s listed twice", fields[1].c_str());
            result.standins.emplace_back(fields[1], (unsigned)n1);
        }
        // Other keywords belong to later versions of the map: skipped.
    }
    *map = std::move(result);
    return true;
}

// The software stack's pointer (the first byte of `_stack`) may point from
// the byte after it to one past the stack's last byte.
static void _applySoftStack(sim_machine_t* m, const sim_map_t& map) {
    // Ambiguous names are left out so a fault is never named after the wrong one of two symbols.
    // emplace keeps the first name when two symbols share an address.
    for (const sim_symbol_t& s : map.symbols)
        if (s.program && !map.ambiguous.count(s.name)) m->programSymbols.emplace(s.address, s.name);
    auto it = map.byName.find("_stack");
    if (it == map.byName.end() || map.ambiguous.count("_stack")) return;
    const sim_symbol_t& s = map.symbols[it->second];
    const unsigned low = s.address & 0xFF;
    // _stack must be a data symbol of at least 2 bytes that starts at a GPR address and ends
    // within its 256-byte page. For example, at 0x140 with size 0x20, the pointer is the byte at
    // 0x140 and may hold 0x41 to 0x60.
    if (s.program || s.size < 2 || low < 0x20 || low + s.size > 0x100) return;
    m->softStackIndex = (int)simDataIndex(s.address);
    m->softStackFirst = low + 1;
    m->softStackEnd = low + s.size;
}

bool simApplyMap(sim_machine_t* m, const sim_map_t& map, const std::string& name, std::string* error) {
    const sim_model_t* model = m->model;
    for (const sim_symbol_t& s : map.symbols) {
        // Program bounds are summed in unsigned long so address + size cannot wrap. A data symbol
        // is limited to 0x1000 bytes, and its first and last bytes must both exist; a size of 0
        // checks only the first.
        if (s.program ? (unsigned long)s.address + s.size > model->progWords
                      : s.size > 0x1000 || !_dataExists(model, s.address) ||
                            (s.size > 0 && !_dataExists(model, s.address + s.size - 1)))
            return _fail(error, name, 0, "symbol %s at 0x%x (size 0x%x) lies outside %s's %s memory", s.name.c_str(),
                         s.address, s.size, simModelName(model), s.program ? "program" : "data");
    }

    int regs[SIM_MATH_REGS];
    for (int r = 0; r < SIM_MATH_REGS; r++) {
        regs[r] = -1;
        auto it = map.byName.find(simMathRegName(r));
        if (it == map.byName.end()) continue;
        const sim_symbol_t& s = map.symbols[it->second];
        if (map.ambiguous.count(s.name))
            return _fail(error, name, 0, "library register %s listed twice", s.name.c_str());
        unsigned low = s.address & 0xFF;
        // An ordinary RAM byte: not a core, peripheral or product register.
        if (s.program || low < ZK16_SHARED_GPR_FIRST)
            return _fail(error, name, 0, "library register %s at 0x%x is not a general-purpose RAM byte",
                         s.name.c_str(), s.address);
        regs[r] = (int)simDataIndex(s.address);
    }

    std::vector<std::pair<unsigned, int>> standins;
    for (const auto& [routineName, address] : map.standins) {
        int routine = simMathFind(routineName.c_str());
        if (routine < 0) return _fail(error, name, 0, "stand-in %s: no such math-library routine", routineName.c_str());
        if (address >= model->progWords)
            return _fail(error, name, 0, "stand-in %s at 0x%x lies outside %s's program memory", routineName.c_str(),
                         address, simModelName(model));
        // needed is a bit mask: bit r set means the routine reads or writes math register r.
        unsigned needed = simMathRegsNeeded(routine);
        for (int r = 0; r < SIM_MATH_REGS; r++)
            if ((needed >> r & 1) && regs[r] < 0)
                return _fail(error, name, 0, "stand-in %s needs the register %s, which the map does not define",
                             routineName.c_str(), simMathRegName(r));
        standins.emplace_back(address, routine);
    }

    // Accepted: only now does the machine change.
    for (int r = 0; r < SIM_MATH_REGS; r++) m->mathReg[r] = regs[r];
    _applySoftStack(m, map);
    for (const auto& [address, routine] : standins) simSetStandin(m, address, routine);
    return true;
}

bool simReadFile(const std::string& path, size_t limit, std::string* text, std::string* error) {
    // Opened without waiting for a writer: a pipe that no program writes to
    // then reads as empty instead of blocking the run.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        return false;
    }
    struct stat st;
    int flags = 0;
    // O_NONBLOCK is cleared once the file is open, so the reads below wait for data as usual.
    if (fstat(fd, &st) != 0 || (flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *error = std::string("cannot read: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    // Opening a directory for reading can succeed, so it is refused here by its mode.
    if (S_ISDIR(st.st_mode)) {
        *error = "is a directory";
        close(fd);
        return false;
    }
    // In pieces, up to one byte past the limit: neither a huge file nor an
    // endless device is taken in whole.
    std::string all;
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = std::string("cannot read: ") + std::strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        all.append(chunk, (size_t)got);
        // Reading stops at the first chunk that takes the text past the limit. With a limit of 100
        // and a 65536-byte chunk, the text holds 65536 bytes, and the caller's size check then
        // refuses it.
        if (all.size() > limit) break;  // the reader refuses it
    }
    close(fd);
    *text = std::move(all);
    return true;
}
