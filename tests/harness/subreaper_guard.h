// The DOS services run inside a test process (COPY, a program started, a
// break polled) set up the console there, and the console's start-up makes
// the process a child subreaper, as the first program of a tree is. Left so,
// the orphans of later tests in the same process would become its children
// and stay below it as zombies. A fixture that runs these services holds a
// SubreaperGuard, which gives the process back as the test found it.
#pragma once

namespace harness {

class SubreaperGuard {
public:
    SubreaperGuard();   // notes whether this process is a child subreaper now
    ~SubreaperGuard();  // and makes it one again only if it was
    SubreaperGuard(const SubreaperGuard&) = delete;
    SubreaperGuard& operator=(const SubreaperGuard&) = delete;

private:
    int was_ = 0;
};

}  // namespace harness
