// Reading and writing `ar` archives of objects (see archive.h).
#include "tools/tavlink/archive.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace {

// The literal's terminating NUL is not part of the magic: kMagicSize counts only the 8 bytes that
// are compared and written.
const char kMagic[] = "!<arch>\n";
// kHeaderSize is the fixed length of every member header, and kNameField and kSizeField are the
// widths of its name and size fields.
enum : size_t { kMagicSize = 8, kHeaderSize = 60, kNameField = 16, kSizeField = 10 };
// Field offsets in a member header.
enum : size_t { kSizeAt = 48, kFmagAt = 58 };

// The attribute lets the compiler check each call's arguments against the printf-style format.
std::string _fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf always NUL-terminates, so a message longer than 255 characters is cut short rather
// than overrunning buf.
std::string _fmt(const char* f, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// A decimal header field: digits, then blanks only.  False for an empty or
// malformed field.
bool _decimal(const uint8_t* field, size_t width, uint64_t* value) {
    // Digits are read only up to width, so at most 15 of them are read here (the long-name
    // offset). That keeps the value well inside uint64_t, so the accumulation cannot overflow.
    size_t i = 0;
    *value = 0;
    while (i < width && field[i] >= '0' && field[i] <= '9') *value = *value * 10 + (field[i++] - '0');
    // A field starting with a blank stops before any digit and is refused. For example, "   5"
    // fails, while "5   " gives 5.
    if (i == 0) return false;
    for (; i < width; ++i)
        if (field[i] != ' ') return false;
    return true;
}

// Bytes outside 0x20..0x7E become "\xHH", so a damaged name still prints on one line. For example,
// byte 0x0A gives "\x0A".
std::string _printable(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += p[i] >= 0x20 && p[i] < 0x7F ? std::string(1, char(p[i])) : _fmt("\\x%02X", p[i]);
    return out;
}

}  // namespace

// The size check comes first, so memcmp never reads past the given bytes.
bool ar_isArchive(const uint8_t* data, size_t size) {
    return size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

// A file shorter than the magic gives n < 8, and ar_isArchive then returns false.
bool ar_isArchiveFile(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    uint8_t head[kMagicSize];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return ar_isArchive(head, n);
}

// The loop walks the headers from offset 8. On failure, *members still holds the members accepted
// before the faulty one.
bool ar_readBuffer(const uint8_t* data, size_t size, std::vector<ar_member_t>* members, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    members->clear();
    if (!ar_isArchive(data, size)) return fail("not an archive (no \"!<arch>\" line)");
    const uint8_t* longNames = nullptr;
    size_t longSize = 0;
    size_t pos = kMagicSize;
    while (pos < size) {
        // pos < size here, so size - pos cannot wrap.
        if (size - pos < kHeaderSize)
            return fail(_fmt("truncated member header at offset %zu (%zu bytes left of %zu)", pos, size - pos,
                             size_t{kHeaderSize}));
        const uint8_t* h = data + pos;
        if (h[kFmagAt] != '`' || h[kFmagAt + 1] != '\n')
            return fail(_fmt("member header at offset %zu does not end with \"`\\n\"", pos));
        uint64_t len = 0;
        if (!_decimal(h + kSizeAt, kSizeField, &len))
            return fail(_fmt("member header at offset %zu: size '%s' is not a decimal number", pos,
                             _printable(h + kSizeAt, kSizeField).c_str()));
        // Comparing len with size - body, rather than body + len with size, keeps a huge size
        // field from overflowing. body <= size holds because at least 60 bytes were left.
        const size_t body = pos + kHeaderSize;
        if (len > size - body)
            return fail(
                _fmt("member at offset %zu: %llu bytes of contents, but only %zu left in "
                     "the file",
                     pos, static_cast<unsigned long long>(len), size - body));
        const uint8_t* contents = data + body;
        size_t contentSize = static_cast<size_t>(len);
        // The name field, its trailing blanks dropped.
        size_t nameLen = kNameField;
        while (nameLen > 0 && h[nameLen - 1] == ' ') --nameLen;
        std::string name(reinterpret_cast<const char*>(h), nameLen);
        // where is built before pos moves on, so every later message names this header's offset.
        const std::string where = _fmt("member at offset %zu", pos);
        // The position advances before the special names are handled, so their continue moves to
        // the next header. For example, body 68 and contentSize 5 give pos 74, skipping one pad
        // byte.
        pos = body + contentSize + (contentSize & 1);
        if (pos > size) pos = size;  // an odd last member may lack its pad byte
        // These are the GNU and BSD symbol-index names; their contents are ignored.
        if (name == "/" || name == "/SYM64/" || name == "__.SYMDEF" || name == "__.SYMDEF SORTED")
            continue;  // a symbol index
        // The table must come before any member that refers into it, because longNames stays null
        // until it is seen.
        if (name == "//") {
            if (longNames != nullptr) return fail(where + ": a second long-name table");
            longNames = contents;
            longSize = contentSize;
            continue;
        }
        if (name.size() > 1 && name[0] == '/') {
            uint64_t at = 0;
            // The offset is parsed from the raw header bytes after '/', so trailing blanks in the
            // field are accepted.
            if (!_decimal(h + 1, kNameField - 1, &at))
                return fail(where + ": name '" + _printable(h, nameLen) + "' is no long-name reference");
            if (longNames == nullptr)
                return fail(where + ": refers to a long name, but the archive has no long-name table");
            if (at >= longSize)
                return fail(_fmt("%s: long name at %llu is outside the table of %zu bytes", where.c_str(),
                                 static_cast<unsigned long long>(at), longSize));
            size_t end = static_cast<size_t>(at);
            while (end < longSize && longNames[end] != '\n') ++end;
            // Each entry must be non-empty and end with "/\n". For example, the table
            // "averylongname.o/\n" at offset 0 gives end 16, '/' at 15, and a name of 15 bytes.
            // The end == at test also keeps end - 1 from reading before the entry.
            if (end == longSize || end == at || longNames[end - 1] != '/')
                return fail(_fmt("%s: long name at %llu is not ended by \"/\\n\"", where.c_str(),
                                 static_cast<unsigned long long>(at)));
            name.assign(reinterpret_cast<const char*>(longNames + at), end - 1 - static_cast<size_t>(at));
        } else if (name.compare(0, 3, "#1/") == 0) {
            // In the BSD form the first n bytes of the contents are the name, padded with NULs.
            // They are removed from the member's contents.
            uint64_t n = 0;
            if (!_decimal(h + 3, kNameField - 3, &n))
                return fail(where + ": name '" + _printable(h, nameLen) + "' has no length");
            // This keeps the name inside the member, so contentSize cannot go below zero.
            if (n > contentSize)
                return fail(_fmt("%s: a name of %llu bytes in contents of %zu", where.c_str(),
                                 static_cast<unsigned long long>(n), contentSize));
            name.assign(reinterpret_cast<const char*>(contents), static_cast<size_t>(n));
            while (!name.empty() && name.back() == '\0') name.pop_back();
            contents += n;
            contentSize -= static_cast<size_t>(n);
        } else if (!name.empty() && name.back() == '/') {
            // A System V short name such as "main.o/" loses its '/'; a name without one is kept as
            // it stands.
            name.pop_back();
        }
        // This catches, for example, a long-name entry "/\n", a BSD "#1/0", or a BSD name of only
        // NULs.
        if (name.empty()) return fail(where + ": has no name");
        for (unsigned char ch : name)
            if (ch < 0x20 || ch >= 0x7F)
                return fail(where + ": name '" +
                            _printable(reinterpret_cast<const uint8_t*>(name.data()), name.size()) +
                            "' holds characters that are not printable");
        // The contents are copied, so the result does not refer to data after return.
        members->push_back(ar_member_t{name, std::vector<uint8_t>(contents, contents + contentSize)});
    }
    // The loop stops exactly at size, so an archive that is only the magic gives no members and
    // true.
    return true;
}

bool ar_read(const char* path, std::vector<ar_member_t>* members, std::string* error) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        if (error != nullptr) *error = std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    // Chunks of 64 KiB are appended until end of file or the size limit.
    uint8_t buf[65536];
    size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // The check comes before the insert, so bytes never exceed the limit; a file of exactly
        // AR_READ_MAX_SIZE bytes is accepted.
        if (bytes.size() + n > AR_READ_MAX_SIZE) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    const bool failed = std::ferror(f) != 0;
    // errno is saved before fclose, which may change it.
    const int err = errno;
    std::fclose(f);
    if (tooLarge) {
        if (error != nullptr) *error = _fmt("larger than %zu bytes", size_t{AR_READ_MAX_SIZE});
        return false;
    }
    if (failed) {
        if (error != nullptr) *error = std::string("cannot read: ") + std::strerror(err);
        return false;
    }
    return ar_readBuffer(bytes.data(), bytes.size(), members, error);
}

// The first pass checks every name and builds the name fields and the long-name table. The second
// pass writes the archive. A failure in the second pass leaves partial bytes in *out.
bool ar_format(const std::vector<ar_member_t>& members, std::vector<uint8_t>* out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    std::unordered_set<std::string> seen;
    std::string longNames;
    std::vector<std::string> fields;  // each member's name field
    for (const auto& m : members) {
        if (m.name.empty()) return fail("a member without a name");
        // ch <= 0x20 refuses the blank and every control character. '/' is refused because it ends
        // short names and marks long-name references.
        for (unsigned char ch : m.name)
            if (ch <= 0x20 || ch >= 0x7F || ch == '/')
                return fail("member name '" + m.name + "' may hold neither '/' nor a blank nor a control character");
        if (!seen.insert(m.name).second) return fail("two members named '" + m.name + "'");
        // A name of up to 15 characters fits with its '/' in the 16-byte field. A longer one gets
        // "/OFFSET" into the table: a first long name of 20 characters takes "/0" and 22 table
        // bytes, so the next one gets "/22".
        if (m.name.size() < kNameField) {
            fields.push_back(m.name + "/");
        } else {
            fields.push_back(_fmt("/%zu", longNames.size()));
            longNames += m.name + "/\n";
        }
    }
    auto header = [&](const std::string& name, size_t len) {
        char h[kHeaderSize + 1];
        // The fields are 16 + 12 + 6 + 6 + 8 + 10 + 2 = 60 characters plus the NUL that snprintf
        // needs. Only the 60 are copied.
        std::snprintf(h, sizeof h, "%-16s%-12s%-6s%-6s%-8s%-10zu`\n", name.c_str(), "0", "0", "0", "644", len);
        out->insert(out->end(), h, h + kHeaderSize);
    };
    auto contents = [&](const uint8_t* p, size_t n) {
        out->insert(out->end(), p, p + n);
        // Odd-length contents get a '\n' so the next header starts at an even offset.
        if (n & 1) out->push_back('\n');
    };
    out->assign(kMagic, kMagic + kMagicSize);
    // The long-name table is written before every member, as the reader needs it before the first
    // "/OFFSET".
    if (!longNames.empty()) {
        header("//", longNames.size());
        contents(reinterpret_cast<const uint8_t*>(longNames.data()), longNames.size());
    }
    for (size_t i = 0; i < members.size(); ++i) {
        // 9999999999 is the largest size that the 10-digit size field can hold.
        if (members[i].data.size() > 9999999999ull) return fail("member '" + members[i].name + "' is too large");
        header(fields[i], members[i].data.size());
        contents(members[i].data.data(), members[i].data.size());
    }
    return true;
}
