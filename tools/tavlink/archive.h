#pragma once
// Libraries of objects in the common `ar` archive format, as tavar writes
// them and tavlink reads them.
//
// The file is the magic line "!<arch>\n" followed by members, each a
// 60-byte header (name, date, owner, group, mode, size, the two bytes
// "`\n") and its contents, padded with '\n' to an even offset.  Names of up
// to 15 characters are stored in the header ending with '/'; longer ones go
// to a long-name member "//" and the header holds "/OFFSET".  The reader
// also takes the other common spellings: a symbol-index member "/" (skipped;
// tavlink finds definitions in the members themselves), a BSD name "#1/LEN"
// at the start of the contents, a short name without the '/'.
//
// Every count and offset is checked against the file: a damaged or hostile
// archive gives a message that says what is wrong and where, never a read
// outside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Files larger than this are refused without being read further.
enum : size_t { AR_READ_MAX_SIZE = 64u * 1024u * 1024u };

typedef struct ar_member_tag {
    std::string name;
    std::vector<uint8_t> data;
} ar_member_t;

// Whether the bytes begin with the archive magic.
bool ar_isArchive(const uint8_t* data, size_t size);

// Whether the file at `path` begins with the archive magic (false when it
// cannot be read).
bool ar_isArchiveFile(const char* path);

// Splits an archive in memory into its members, in file order.  On failure
// returns false and stores the reason in *error (it does not name the file).
bool ar_readBuffer(const uint8_t* data, size_t size, std::vector<ar_member_t>* members, std::string* error);

// The same for the file at `path` (at most AR_READ_MAX_SIZE bytes).
bool ar_read(const char* path, std::vector<ar_member_t>* members, std::string* error);

// The archive's bytes for the members, in the given order.  Names must be
// non-empty, without '/', '\n' or a blank, and distinct; otherwise returns
// false with the reason in *error.  Date, owner and group are written as 0
// and the mode as 644, so that one set of members always gives the same file.
bool ar_format(const std::vector<ar_member_t>& members, std::vector<uint8_t>* out, std::string* error);
