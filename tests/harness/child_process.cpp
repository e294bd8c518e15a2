#include "harness/child_process.h"

#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace harness {

ChildEnv::ChildEnv(const std::function<bool(const std::string& name)>& drop) {
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        std::string name = entry.substr(0, eq);
        if (!drop(name)) vars_.emplace_back(std::move(name), entry.substr(eq + 1));
    }
}

void ChildEnv::set(const std::string& name, const std::string& value) {
    for (auto& [n, v] : vars_)
        if (n == name) {
            v = value;
            return;
        }
    vars_.emplace_back(name, value);
}

void ChildEnv::unset(const std::string& name) {
    std::erase_if(vars_, [&](const auto& var) { return var.first == name; });
}

std::vector<std::string> ChildEnv::entries() const {
    std::vector<std::string> out;
    for (const auto& [n, v] : vars_) out.push_back(n + "=" + v);
    return out;
}

void set_test_waits(ChildEnv& env) { env.set("DOSCON_WAIT_PERCENT", "1"); }

std::vector<char*> exec_array(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

int wait_for_exit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace harness
