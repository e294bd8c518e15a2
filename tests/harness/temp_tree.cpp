/*
 * Makes a uniquely named folder, fills it on request and deletes the tree on destruction. Relative
 * paths are joined to root_.
 */
#include "harness/temp_tree.h"

#include <stdlib.h>

#include <stdexcept>

#include "harness/files.h"

namespace harness {

namespace fs = std::filesystem;

TempTree::TempTree(const std::string& prefix, const fs::path& parent) {
    // mkdtemp overwrites the six X's in place, so afterwards `name` holds the real path.
    std::string name = ((parent.empty() ? fs::temp_directory_path() : parent) / (prefix + "XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = fs::canonical(name);
}

TempTree::~TempTree() {
    std::error_code ignored;
    // A folder gets its permissions before the increment descends into it; a closed one could not
    // be listed otherwise.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
}

fs::path TempTree::write(const std::string& relative, const std::string& bytes, fs::perms perms) const {
    fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    write_file(p, bytes);
    // Set last, so that a mode without write permission does not stop the write.
    fs::permissions(p, perms);
    return p;
}

std::string TempTree::read(const std::string& relative) const { return read_file(root_ / relative); }

fs::path TempTree::dir(const std::string& relative) const {
    fs::path p = root_ / relative;
    fs::create_directories(p);
    return p;
}

}  // namespace harness
