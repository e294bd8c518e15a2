// A temporary host folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace shell_test {

namespace fs = std::filesystem;

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const fs::path& root() const { return root_; }
    // Writes a file below the root (folders made as needed); returns its path.
    fs::path write(const std::string& relative, const std::string& bytes,
                   fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) const;
    std::string read(const std::string& relative) const;
    fs::path dir(const std::string& relative) const;  // made as needed

private:
    fs::path root_;
};

}  // namespace shell_test
