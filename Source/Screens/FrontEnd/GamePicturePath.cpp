// Picture names from outside data.
#include "Screens/FrontEnd/GamePicturePath.h"

#include <algorithm>
#include <cctype>

namespace {
// Decides whether a picture name from outside may be used and gives a fallback when it may not.
// GamePictureOrDefault takes a leading install folder off and hands the rest to IsGamePicture,
// which checks the start, the path parts and the extension in turn. The checks work on copies, so
// an accepted name is returned exactly as it came in, with its own case and separators.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsGamePicture(const std::string& name) {
    if (name.empty() || name.size() > 200) {
        return false;
    }
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // One leading "./" is dropped so that "./gfx/a.png" passes the prefix check below.
    if (path.rfind("./", 0) == 0) {
        path.erase(0, 2);
    }
    const std::string lower = LowerCase(path);
    if (lower.rfind("gfx/", 0) != 0) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A doubled or trailing slash gives an empty part: "gfx//a.png" splits into "gfx" and "",
        // and is refused.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (unsigned char c : part) {
            // The unsigned type keeps bytes from 0x80 up, as in UTF-8 names, from counting as
            // control characters.
            if (c < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|') {
                return false;
            }
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (const char* extension : {".png", ".jpg", ".tga", ".bmp", ".dds"}) {
        const std::string e = extension;
        if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

std::string GamePictureOrDefault(const std::string& name, const std::string& fallback,
                                 const std::string& installFolder) {
    if (!installFolder.empty() && name.size() > installFolder.size() &&
        name.compare(0, installFolder.size(), installFolder) == 0) {
        std::string rest = name.substr(installFolder.size());
        // Dropping one separator lets the install folder be given with or without its closing
        // slash.
        if (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
            rest.erase(0, 1);
        }
        return IsGamePicture(rest) ? name : fallback;
    }
    return IsGamePicture(name) ? name : fallback;
}
