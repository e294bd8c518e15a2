/*
 * Shows notifications through libnotify, which the constructor starts and the destructor shuts
 * down. The first show() asks the service for its capabilities and keeps the answer, which decides
 * for that call and later ones whether the body is escaped. As GLib's default log output is
 * silenced, a failure is told only through the reason show() hands back.
 */
#include "vnt/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstring>

namespace vnt {
namespace {

// GLib's messages would go to standard error in lines of their own; what
// failed is said once, in vnt's own line.
void quiet_log(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

std::string one_line(const char* text) {
    std::string s = text != nullptr ? text : "";
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

// One pass over the input, so the "&" of an entity just added is not escaped again: "a<b" becomes
// "a&lt;b".
std::string escape_markup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

DesktopNotifier::DesktopNotifier() {
    g_log_set_default_handler(quiet_log, nullptr);
    notify_init(kAppName);
}

DesktopNotifier::~DesktopNotifier() { notify_uninit(); }

bool DesktopNotifier::show(const Notification& n, std::string& why) {
    if (!asked_caps_) {
        // Set before the answer comes, so the service is asked once even when it gives no list;
        // bodies then stay unescaped.
        asked_caps_ = true;
        GList* caps = notify_get_server_caps();
        for (GList* c = caps; c != nullptr; c = c->next)
            if (std::strcmp(static_cast<const char*>(c->data), "body-markup") == 0) markup_ = true;
        g_list_free_full(caps, g_free);
    }
    const std::string body = markup_ ? escape_markup(n.body) : n.body;
    NotifyNotification* note = notify_notification_new(n.summary.c_str(), body.c_str(), kIcon);
    notify_notification_set_app_name(note, kAppName);
    notify_notification_set_urgency(note, n.critical ? NOTIFY_URGENCY_CRITICAL : NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error) != FALSE;
    if (!shown) {
        why = one_line(error != nullptr ? error->message : "the notification service did not take it");
        if (error != nullptr) g_error_free(error);
    }
    g_object_unref(note);
    return shown;
}

}  // namespace vnt
