/*
 * Reads the whole list into memory and turns each line that counts into an absolute path in
 * list.files, in the order of the lines and without checking that the file named is there.
 */
#include "vnt/notify_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "vnt/files.h"
#include "vnt/xdg_dirs.h"

namespace vnt {
namespace {

std::string trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool read_files_list(FilesList& list, std::string& why) {
    const auto config = config_home();
    const auto home = home_dir();
    if (!config || !home) return true;
    list.path = *config + "/" + kOwnFolder + "/files";
    struct stat st {};
    // No list is a success with `exists` left false; other stat failures go on to read_whole, so
    // that its error ends up in `why`.
    if (::stat(list.path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
    std::string text, error;
    if (!read_whole(list.path, text, error)) {
        why = list.path + ": " + error;
        return false;
    }
    list.exists = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(pos, end - pos));
        // After a last line without a line feed this is text.size() + 1, which ends the loop.
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // With home /home/u, "~/a" gives /home/u/a, but "~x/a" counts as a relative path and gives
        // /home/u/~x/a.
        if (line == "~")
            list.files.push_back(*home);
        else if (line.rfind("~/", 0) == 0)
            list.files.push_back(*home + line.substr(1));
        else if (line[0] == '/')
            list.files.push_back(line);
        else
            list.files.push_back(*home + "/" + line);
    }
    return true;
}

}  // namespace vnt
