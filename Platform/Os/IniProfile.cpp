// Profile calls over IniDocument: each call reads the file afresh, and each write saves it.
#include "Platform/Os/IniProfile.h"

#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"

#include <atomic>
#include <mutex>

namespace os {
namespace {

// One lock for every profile file, so that two threads writing settings do not lose each
// other's change between the read and the write.
std::mutex& ProfileMutex() {
    // Not recursive, so no public profile call may be made while it is held. It orders the threads
    // of this process, not other programs writing the same file.
    static std::mutex mutex;
    return mutex;
}

// Relaxed order is enough, as the number is a mere count and publishes no other data.
std::atomic<uint64_t> g_fileReads{0};

// Every read of a profile file goes through here.
bool LoadProfile(std::string_view path, IniDocument& document) {
    g_fileReads.fetch_add(1, std::memory_order_relaxed);
    return document.Load(path);
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Refuses names that would read back as something else: ']' ends a header early, '=' splits a key,
// and a leading '[' or ';' makes the line a header or a comment.
bool IsWritableName(std::string_view section, std::string_view key) {
    if (HasLineBreak(section) || HasLineBreak(key) || section.find(']') != std::string_view::npos) {
        return false;
    }
    return key.find('=') == std::string_view::npos && (key.empty() || (key.front() != '[' && key.front() != ';'));
}

// Loads the file for an edit: a missing file is an empty document, an unreadable one refuses.
bool LoadForEdit(std::string_view path, IniDocument& document) {
    if (LoadProfile(path, document)) {
        return true;
    }
    // Were a file that exists but cannot be read taken as empty, the save would replace all its
    // settings with the one new key.
    return !FileExists(path) && !FolderExists(path);
}

} // namespace

int32_t ProfileGetInt(std::string_view path, std::string_view section, std::string_view key, int32_t defaultValue) {
    // An absent key and an empty value both arrive as empty text and give the default; text
    // without digits, such as "abc", gives 0 instead.
    std::string text = ProfileGetString(path, section, key, "");
    if (text.empty()) {
        return defaultValue;
    }
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps like the 32-bit value it stands for.
    uint32_t value = 0;
    // Stops at the first other character: "12px" gives 12 and "0x10" gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    // For "-5", 0 - 5 wraps to 4294967291, which as a signed value is -5.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string ProfileGetString(std::string_view path, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    IniDocument document;
    {
        std::lock_guard<std::mutex> lock(ProfileMutex());
        // The result is ignored because a failed load leaves an empty document, in which the
        // lookup finds nothing and the default is returned. The document is local, so the lock can
        // end with the read.
        LoadProfile(path, document);
    }
    const std::string* value = document.FindValue(section, key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    std::string_view text(*value);
    // Strips one matching pair of quotes, which lets a value keep outer blanks. The size test
    // leaves a lone quote as it is.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

std::vector<std::string> ProfileSectionNames(std::string_view path) {
    IniDocument document;
    std::lock_guard<std::mutex> lock(ProfileMutex());
    LoadProfile(path, document);
    return document.SectionNames();
}

std::vector<std::string> ProfileSectionEntries(std::string_view path, std::string_view section) {
    IniDocument document;
    std::lock_guard<std::mutex> lock(ProfileMutex());
    LoadProfile(path, document);
    return document.SectionEntries(section);
}

std::vector<IniSection> ProfileSections(std::string_view path) {
    IniDocument document;
    std::lock_guard<std::mutex> lock(ProfileMutex());
    LoadProfile(path, document);
    return document.Sections();
}

bool ProfileWriteString(std::string_view path, std::string_view section, std::string_view key, std::string_view value) {
    // A line break in the value would put its remainder on a line of its own, to be parsed as
    // another key or header.
    if (!IsWritableName(section, key) || HasLineBreak(value)) {
        return false;
    }
    // Held from the read through the save, so no other profile write falls between them.
    std::lock_guard<std::mutex> lock(ProfileMutex());
    IniDocument document;
    if (!LoadForEdit(path, document)) {
        return false;
    }
    document.SetValue(section, key, value);
    return document.Save(path);
}

bool ProfileDeleteKey(std::string_view path, std::string_view section, std::string_view key) {
    std::lock_guard<std::mutex> lock(ProfileMutex());
    IniDocument document;
    // The chain stops at the first failure, so a file without the key is not rewritten; false may
    // mean unreadable, absent or not saved.
    return LoadProfile(path, document) && document.RemoveKey(section, key) && document.Save(path);
}

bool ProfileDeleteSection(std::string_view path, std::string_view section) {
    std::lock_guard<std::mutex> lock(ProfileMutex());
    IniDocument document;
    // As with a key, nothing is saved unless a header of that name was removed.
    return LoadProfile(path, document) && document.RemoveSection(section) && document.Save(path);
}

namespace testing {
uint64_t ProfileFileReads() {
    return g_fileReads.load(std::memory_order_relaxed);
}
} // namespace testing

} // namespace os
