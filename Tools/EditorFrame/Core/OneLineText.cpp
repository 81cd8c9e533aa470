/*
 * Converts between line breaks in memory and "|" in the file with one shared scan; the two
 * directions differ in the replacement and in whether "|" counts as a break.
 */
#include "OneLineText.h"

#include <cstddef>

namespace {
// The text with each line break (CR LF counted once), and "|" when asked, replaced.
std::string ReplaceLineBreaks(const std::string& text, bool barIsBreak, const char* replacement) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((barIsBreak && text[i] == '|') || text[i] == '\r' || text[i] == '\n') {
            out += replacement;
            // Skips the LF of a CR LF pair, so "a\r\nb" gives "a|b" and not "a||b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}
} // namespace

std::string OneLineTextFromFile(const std::string& text) {
    return ReplaceLineBreaks(text, true, "\r\n");
}

std::string OneLineTextToFile(const std::string& text) {
    return ReplaceLineBreaks(text, false, "|");
}
