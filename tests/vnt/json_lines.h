// The objects of `vnt list --json`, one a line, read back for the tests.
#pragma once

#include <string>
#include <vector>

namespace vnt_test {

struct ListedObject {
    std::string name, note, date, file;
    int days = -1;
};

// The objects of vnt list's JSON output; throws on anything else.
std::vector<ListedObject> listed_objects(const std::string& json);

}  // namespace vnt_test
