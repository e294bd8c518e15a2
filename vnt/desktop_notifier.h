// Desktop notifications through the freedesktop notification service on the
// session bus, with libnotify.
#pragma once

#include <string>

namespace vnt {

struct Notification {
    std::string summary;  // plain text
    std::string body;     // plain text; escaped here where the service reads markup
    bool critical = false;  // urgency critical, else normal
};

class DesktopNotifier {
public:
    // The application name and icon (a name of the icon theme) that every
    // notification carries.
    static constexpr const char* kAppName = "duewatch";
    static constexpr const char* kIcon = "appointment-soon";

    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows `n`; false, with the reason in one line, when no notification
    // service could take it (no session bus, no service on it).
    bool show(const Notification& n, std::string& why);

private:
    bool asked_caps_ = false;
    bool markup_ = false;  // the service reads markup in the body
};

// `text` with "&", "<" and ">", which markup gives a meaning to, as entities.
std::string escape_markup(const std::string& text);

}  // namespace vnt
