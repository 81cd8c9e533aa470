/*
 * Keeps a program's recent files as numbered values under one registry key. Loading and saving
 * build the same names and walk the same kRecentFileCount slots, so a list reads back in its saved
 * order.
 */
#include "RecentFileStore.h"

#include "Platform/Os/RegistryStore.h"

namespace {
std::string RecentFileKey(const std::string& program) {
    return "Software\\Quillon\\" + program + "\\Recent File List";
}

std::string RecentFileName(size_t index) {
    return "File" + std::to_string(index + 1);
}
} // namespace

std::vector<std::string> LoadRecentFiles(const std::string& program) {
    std::vector<std::string> files;
    const std::string key = RecentFileKey(program);
    for (size_t i = 0; i < kRecentFileCount; ++i) {
        std::string path;
        // A missing or empty slot is skipped, not taken as the end: with only File1 and File3
        // stored, two files come back.
        if (os::RegistryReadString(os::RegistryRoot::CurrentUser, key, RecentFileName(i), path) && !path.empty()) {
            files.push_back(path);
        }
    }
    return files;
}

bool SaveRecentFiles(const std::string& program, const std::vector<std::string>& files) {
    const std::string key = RecentFileKey(program);
    if (!os::RegistryCreateKey(os::RegistryRoot::CurrentUser, key)) {
        return false;
    }
    bool written = true;
    for (size_t i = 0; i < kRecentFileCount; ++i) {
        if (i < files.size()) {
            // The write stands before && so that one failed slot doesn't keep the later ones from
            // being written.
            written =
                os::RegistryWriteString(os::RegistryRoot::CurrentUser, key, RecentFileName(i), files[i]) && written;
        } else {
            os::RegistryDeleteValue(os::RegistryRoot::CurrentUser, key, RecentFileName(i));
        }
    }
    return written;
}
