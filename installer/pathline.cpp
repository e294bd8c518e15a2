// The scan of C:\AUTOEXEC.BAT's lines for the batch directory, and the check
// of the file's end before a PATH line is appended.
#include "installer/pathline.h"

namespace installer {
namespace {

constexpr char kEndOfFile = 26;

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

// Characters that separate the words of a command line; the step back to the
// drive letter never crosses one.
bool is_delimiter(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '\r' || c == '\n';
}

}  // namespace

std::string cut_batch_dir(std::string_view line) {
    const size_t slash = line.find('\\');
    if (slash == std::string_view::npos) return {};

    size_t start = slash;
    bool has_drive = false;
    for (size_t i = slash; i-- > 0;) {
        if (is_letter(line[i])) {
            start = i;
            has_drive = true;
            break;
        }
        if (is_delimiter(line[i])) break;
    }
    const size_t end = line.find_first_of(" ;\r\n", start);

    std::string dir = has_drive ? "" : "C:";
    dir += line.substr(start, end == std::string_view::npos ? end : end - start);
    if (dir.back() != '\\') dir += '\\';
    if (dir.size() > kBatchDirMax) {
        dir.resize(kBatchDirMax - 1);
        if (dir.back() != '\\') dir += '\\';
    }
    return dir;
}

void scan_line(PathScan& scan, std::string_view line) {
    std::string upper(line);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper.find("PATH") == std::string::npos) return;

    scan.path_seen = true;
    std::string dir = cut_batch_dir(upper);
    if (!dir.empty()) scan.batch_dir = std::move(dir);
}

void TailCheck::feed(std::string_view bytes) {
    if (after_mark_ || bytes.empty()) return;
    if (mark_seen_) {
        after_mark_ = true;
        return;
    }
    const size_t mark = bytes.find(kEndOfFile);
    if (mark == std::string_view::npos) {
        last_ = bytes.back();
        return;
    }
    if (mark > 0) last_ = bytes[mark - 1];
    mark_seen_ = true;
    after_mark_ = mark + 1 < bytes.size();
}

Append TailCheck::result() const {
    if (after_mark_) return Append::kRefuse;
    return last_ == '\n' ? Append::kAsIs : Append::kNewLineFirst;
}

}  // namespace installer
