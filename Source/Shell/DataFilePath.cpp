// The data path check.
#include "Shell/DataFilePath.h"

#include "Foundation/Helpers.h"

bool IsSafeDataPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path[0] == '/' || path[0] == '\\') {
        return false;
    }
    size_t start = 0;
    // The test includes start == size so that a trailing separator is seen: for "Gfx\" the second
    // pass starts at 4, the size, takes an empty part and refuses the path.
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        // The last dot splits the part, so "RaceLogo00.png" is checked as "RaceLogo00" and "png".
        // A part without a dot, such as a folder, is checked whole.
        const size_t dot = part.rfind('.');
        const std::string stem = dot == std::string::npos ? part : part.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : part.substr(dot + 1);
        if (!IsValidFileName(stem.c_str()) || (dot != std::string::npos && !IsValidFileName(extension.c_str()))) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}
