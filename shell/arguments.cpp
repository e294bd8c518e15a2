/*
 * Splits an argument text at blanks and passes the words on only when their number fits; on
 * nullopt the message is already written, so copy_command just returns 1.
 */
#include "shell/arguments.h"

#include "shell/messages.h"
#include "shell/text.h"

namespace shell {

std::optional<std::vector<std::string>> command_arguments(std::string_view tail, std::size_t least,
                                                          std::size_t most, Host& host) {
    std::vector<std::string> words = split_blanks(tail);
    if (words.size() < least) {
        host.write(msg::kRequiredParameter);
        return std::nullopt;
    }
    if (words.size() > most) {
        // With most = 2 and the words a b c, this names c.
        host.write(std::string(msg::kTooManyParameters) + words[most] + "\n");
        return std::nullopt;
    }
    return words;
}

}  // namespace shell
