/*
 * Builds a path by joining strings alone; an empty directory gives "\name".
 */
#include "installer/dest_file.h"

namespace installer {

std::string dest_file(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '\\') return dir + name;
    return dir + "\\" + name;
}

}  // namespace installer
