// The plain file name check.
#include "MapView/MainWindows/PlainFileName.h"

#include "Foundation/Helpers.h"

// Splits the name at its last dot and has IsValidFileName judge each part, "pic" and "png" for
// "pic.png". Embedded nulls are refused first because c_str() would hide what follows them.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return IsValidFileName(name.c_str());
    }
    const std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot + 1);
    return IsValidFileName(stem.c_str()) && IsValidFileName(extension.c_str());
}
