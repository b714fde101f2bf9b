#pragma once
// What the fuzz targets share: a private scratch directory, removed with
// everything in it when the process ends, and a plain file writer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class scratch_dir {
public:
    explicit scratch_dir(const char* prefix);
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const char* name) const { return dir_ + "/" + name; }
    // Removes everything inside, keeping the directory itself.
    void clear() const;

private:
    std::string dir_;
};

// Writes `size` bytes to `path`, replacing it; false on any failure.
bool write_file(const std::string& path, const uint8_t* data, size_t size);

}  // namespace fuzz
