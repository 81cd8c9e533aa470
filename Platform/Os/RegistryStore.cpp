// The settings store as an INI document: one section per key ("CurrentUser\Software\..."), one
// line per value, "name=dword:0000002a" or "name=sz:"text"", "@" standing for the empty name.
#include "Platform/Os/RegistryStore.h"

#include "Platform/Os/IniDocument.h"
#include "Platform/Os/Paths.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace os {
namespace {

// Keeps a tree of keys and typed values in one INI file. Each operation loads the file into a
// document of its own, and those that change something save it again, so nothing is held in memory
// between calls. StoreMutex covers the whole load, change and save, or two threads could lose each
// other's writes; it does not reach other processes. RegistryFile takes OverrideMutex inside it,
// and no path takes the two the other way round. A key must be created before values can be
// written to it.
std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

// The test override has a lock of its own: the store's lock is held while the file is named.
std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

// Empty means no override. The reference is to shared text, so OverrideMutex must be held while it
// is used.
std::string& FileOverride() {
    static std::string path;
    return path;
}

// These names begin the section names in the file, so changing one would cut off the keys already
// stored under it.
std::string_view RootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return "ClassesRoot";
    case RegistryRoot::CurrentUser:
        return "CurrentUser";
    case RegistryRoot::LocalMachine:
        return "LocalMachine";
    case RegistryRoot::Users:
        return "Users";
    }
    return "Unknown";
}

// The path components of a subkey, either separator, empty components dropped.
std::vector<std::string> SplitKey(std::string_view subkey) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : subkey) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) {
                parts.push_back(std::move(part));
            }
            // A moved-from string has unspecified contents, so it is emptied before the next
            // component.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(std::move(part));
    }
    return parts;
}

// Gives one spelling for equal paths: "Software//Game/" and "Software\Game" both become
// "CurrentUser\Software\Game" under CurrentUser. An empty subkey names the root itself.
std::string SectionOf(RegistryRoot root, std::string_view subkey) {
    std::string section(RootName(root));
    for (const std::string& part : SplitKey(subkey)) {
        section += '\\';
        section += part;
    }
    return section;
}

bool ContainsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A "]" would end the section header early, and a line break would split it.
bool ValidKey(std::string_view subkey) {
    return !ContainsLineBreak(subkey) && subkey.find(']') == std::string_view::npos;
}

// The line key of a value name, or empty when the name cannot be stored.
std::string LineKeyOf(std::string_view name) {
    if (name.empty()) {
        return "@";
    }
    // "@" is taken by the empty name. The others would not read back as the same name: "=" ends it
    // early, a leading "[" or ";" looks like a section or a comment. Blanks inside, as in "Window
    // Width", are allowed.
    if (name == "@" || ContainsLineBreak(name) || name.find('=') != std::string_view::npos || name.front() == '[' ||
        name.front() == ';' || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' ||
        name.back() == '\t') {
        return {};
    }
    return std::string(name);
}

bool LoadStore(IniDocument& document) {
    std::string path = RegistryFile();
    // A missing file counts as an empty store. One that exists but cannot be loaded is a failure,
    // or the next save would replace its contents with almost nothing.
    return document.Load(path) || !FileExists(path);
}

bool SaveStore(const IniDocument& document) {
    std::string path = RegistryFile();
    // The first save may come before the user folder exists. The result is not checked here, since
    // Save gives the answer.
    CreateFolders(FolderOfPath(path));
    return document.Save(path);
}

// The stored text of a value, or null.
const std::string* FindStored(const IniDocument& document, RegistryRoot root, std::string_view subkey,
                              std::string_view name) {
    std::string key = LineKeyOf(name);
    if (key.empty()) {
        return nullptr;
    }
    // The pointer comes from the document, so the caller keeps that document alive and unchanged
    // while reading the text.
    return document.FindValue(SectionOf(root, subkey), key);
}

bool WriteStored(RegistryRoot root, std::string_view subkey, std::string_view name, const std::string& stored) {
    std::string key = LineKeyOf(name);
    if (key.empty() || !ValidKey(subkey)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    IniDocument document;
    std::string section = SectionOf(root, subkey);
    // Writing a value does not create its key; without an earlier RegistryCreateKey the write is
    // refused.
    if (!LoadStore(document) || !document.HasSection(section)) {
        return false;
    }
    document.SetValue(section, key, stored);
    return SaveStore(document);
}

} // namespace

// The test override comes first, then the environment, then the user folder. It is worked out on
// each call, so a change takes effect at the next operation.
std::string RegistryFile() {
    {
        std::lock_guard<std::mutex> lock(OverrideMutex());
        if (!FileOverride().empty()) {
            return FileOverride();
        }
    }
    if (const char* file = std::getenv("HALVANE_REGISTRY_FILE"); file && *file) {
        return file;
    }
    return UserFolder() + "/Registry.ini";
}

bool RegistryKeyExists(RegistryRoot root, std::string_view subkey) {
    IniDocument document;
    std::lock_guard<std::mutex> lock(StoreMutex());
    return LoadStore(document) && document.HasSection(SectionOf(root, subkey));
}

bool RegistryCreateKey(RegistryRoot root, std::string_view subkey) {
    if (!ValidKey(subkey)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    IniDocument document;
    if (!LoadStore(document)) {
        return false;
    }
    std::string section(RootName(root));
    bool changed = false;
    // Each level gets a section of its own: "Software\Game" adds "CurrentUser\Software" and then
    // "CurrentUser\Software\Game", so the parents exist as keys too.
    for (const std::string& part : SplitKey(subkey)) {
        section += '\\';
        section += part;
        if (!document.HasSection(section)) {
            document.AddSection(section);
            changed = true;
        }
    }
    // When all levels were there already, the call succeeds without writing the file.
    return !changed || SaveStore(document);
}

bool RegistryDeleteKey(RegistryRoot root, std::string_view subkey) {
    std::lock_guard<std::mutex> lock(StoreMutex());
    IniDocument document;
    std::string section = SectionOf(root, subkey);
    if (!LoadStore(document) || !document.HasSection(section)) {
        return false;
    }
    // The closing backslash limits the match to real subkeys: deleting "Game" takes "Game\Video"
    // with it but leaves "Game2".
    std::string prefix = section + "\\";
    for (const std::string& name : document.SectionNames()) {
        if (EqualNoCase(name, section) ||
            (name.size() > prefix.size() && EqualNoCase(std::string_view(name).substr(0, prefix.size()), prefix))) {
            document.RemoveSection(name);
        }
    }
    return SaveStore(document);
}

bool RegistryReadString(RegistryRoot root, std::string_view subkey, std::string_view name, std::string& out) {
    IniDocument document;
    {
        // The lock is needed only for the reading; afterwards the document belongs to this call
        // alone.
        std::lock_guard<std::mutex> lock(StoreMutex());
        LoadStore(document);
    }
    const std::string* stored = FindStored(document, root, subkey, name);
    constexpr std::string_view kPrefix = "sz:\"";
    // Five characters are the least, as in sz:"" for an empty string; otherwise the opening quote
    // alone could pass for the closing one too. A value of another type is refused, and out stays
    // as it was.
    if (stored == nullptr || stored->size() < kPrefix.size() + 1 || stored->compare(0, kPrefix.size(), kPrefix) != 0 ||
        stored->back() != '"') {
        return false;
    }
    // Only the outer quotes are cut off, so quotes inside need no escaping: sz:"a"b" gives a"b.
    out = stored->substr(kPrefix.size(), stored->size() - kPrefix.size() - 1);
    return true;
}

bool RegistryReadDword(RegistryRoot root, std::string_view subkey, std::string_view name, uint32_t& out) {
    IniDocument document;
    {
        std::lock_guard<std::mutex> lock(StoreMutex());
        LoadStore(document);
    }
    const std::string* stored = FindStored(document, root, subkey, name);
    constexpr std::string_view kPrefix = "dword:";
    if (stored == nullptr || stored->size() <= kPrefix.size() || stored->compare(0, kPrefix.size(), kPrefix) != 0) {
        return false;
    }
    char* end = nullptr;
    const char* digits = stored->c_str() + kPrefix.size();
    unsigned long value = std::strtoul(digits, &end, 16);
    // Refuses text without digits, text with anything after them, and numbers over 32 bits, which
    // unsigned long can hold on 64-bit systems. "dword:0000002a" gives 42.
    if (end == digits || *end != '\0' || value > 0xFFFFFFFFul) {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

bool RegistryWriteString(RegistryRoot root, std::string_view subkey, std::string_view name, std::string_view value) {
    if (ContainsLineBreak(value)) {
        return false;
    }
    return WriteStored(root, subkey, name, "sz:\"" + std::string(value) + "\"");
}

bool RegistryWriteDword(RegistryRoot root, std::string_view subkey, std::string_view name, uint32_t value) {
    char text[32];
    // Six characters of prefix and eight digits make 14, well within the buffer; 42 is written as
    // "dword:0000002a".
    std::snprintf(text, sizeof(text), "dword:%08" PRIx32, value);
    return WriteStored(root, subkey, name, text);
}

bool RegistryDeleteValue(RegistryRoot root, std::string_view subkey, std::string_view name) {
    std::string key = LineKeyOf(name);
    if (key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(StoreMutex());
    IniDocument document;
    // The steps run left to right and stop at the first failure, so the file is written only when
    // a value was really removed.
    return LoadStore(document) && document.RemoveKey(SectionOf(root, subkey), key) && SaveStore(document);
}

namespace testing {
// An empty path lifts the override. The stored data of either file is left alone.
void SetRegistryFile(std::string_view path) {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    FileOverride() = path;
}
} // namespace testing

} // namespace os
