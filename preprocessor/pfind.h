#pragma once
// Finding a file along a ";"-separated list of directories.
#include <string>

// Tries every entry in order (entry, "/" unless it ends in one, name); stores
// the first path that names an existing file in result.  Empty entries are
// passed over.
bool pathfind(const char* path, const char* name, std::string* result);
