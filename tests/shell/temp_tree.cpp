/*
 * Makes a folder with a unique name under the system's temporary folder, fills it on request and
 * deletes it in the destructor.
 */
#include "temp_tree.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace shell_test {

TempTree::TempTree() {
    std::string name = (fs::temp_directory_path() / "doscmd-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so `name` is valid as a path just after
    // this call.
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
    root_ = fs::canonical(name);
}

TempTree::~TempTree() {
    std::error_code ignored;
    // Each entry gets its owner rights back before the iterator steps into it, as a folder without
    // them could not be listed or emptied. Errors are swallowed because a destructor must not
    // throw.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
}

fs::path TempTree::write(const std::string& relative, const std::string& bytes,
                         fs::perms perms) const {
    fs::path p = root_ / relative;
    fs::create_directories(p.parent_path());
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Set after the stream has closed, so a file may be made read-only and still get its bytes.
    fs::permissions(p, perms);
    return p;
}

std::string TempTree::read(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path TempTree::dir(const std::string& relative) const {
    fs::path p = root_ / relative;
    fs::create_directories(p);
    return p;
}

}  // namespace shell_test
