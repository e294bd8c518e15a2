// A temporary host folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace harness {

class TempTree {
public:
    // A fresh folder named `prefix` and six random characters, in `parent`
    // (the system's temporary folder when empty); throws when none can be made.
    explicit TempTree(const std::string& prefix = "test-", const std::filesystem::path& parent = {});
    // Gives every entry its owner's permissions back, so that read-only files
    // and folders go too.
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Writes a file below the root (folders made as needed); returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes,
                                std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write) const;
    std::string read(const std::string& relative) const;
    std::filesystem::path dir(const std::string& relative) const;  // made as needed

private:
    std::filesystem::path root_;
};

}  // namespace harness
