/*
 * Decides on lower-cased copies of both texts and returns either the typed original or the joined
 * copies.
 */
#include "EnsureExtension.h"

#include <cctype>

namespace {
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        // tolower takes no negative char, so bytes from 0x80 up go through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}
} // namespace

std::string EnsureExtension(const std::string& text, const std::string& extension) {
    if (text.empty()) {
        return text;
    }
    const std::string lower = LowerAscii(text);
    const std::string lowerExtension = LowerAscii(extension);
    if (lower.find(lowerExtension) != std::string::npos) {
        return text;
    }
    return lower + lowerExtension;
}
