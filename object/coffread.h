#pragma once
// Loads an object file back into an image (coff_t), checking everything in it:
// every count and offset against the file's size, every string-table reference,
// and every symbol index.  A damaged or hostile file gives a message that says
// what is wrong and where; nothing is read outside the file and no allocation
// is larger than the file itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "object/coffutil.h"

// Files larger than this are refused without being read further.
enum : size_t { COFF_READ_MAX_SIZE = 64u * 1024u * 1024u };

// Reads the file at `path`.  On success returns the image (cFileName = path;
// release it with coff_free); on failure returns null and stores the reason in
// *error (it does not name the file).
coff_t* coff_read(const char* path, std::string* error);

// The same for a file's contents already in memory; `name` becomes cFileName.
coff_t* coff_readBuffer(const uint8_t* data, size_t size, const char* name, std::string* error);
