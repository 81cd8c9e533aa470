// A civilization's logo path split as the ship graphics take it: folder, file name and extension.
#pragma once

#include <string>

struct LogoPathParts {
    std::string folder, name, extension;
};

// "gfx\race\RaceLogo_default.png" as folder "gfx\race\", name "RaceLogo_default" and ".png"; a path
// without a folder lies in "./". The folder keeps its last separator: the resource manager, as the
// file system's path splitter, takes a folder without one for a folder and a file name.
inline LogoPathParts SplitLogoPath(const std::string& path) {
    LogoPathParts parts;
    const size_t slash = path.find_last_of("/\\");
    parts.folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) {
        parts.extension = base.substr(dot);
        base.resize(dot);
    }
    parts.name = base;
    return parts;
}
