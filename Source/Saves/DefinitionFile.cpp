// Reading the editors' INI definition files key by key, and the small text helpers their
// readers share.
#include "Saves/DefinitionFile.h"

#include "Foundation/Helpers.h"
#include "Platform/Os/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

// Answers section and key lookups from one INI document, and offers free text helpers that keep no
// state. Load fills the document that HasKey, GetInt and GetText then search, so it has to come
// first. The three take a null from FindValue as an absent key, but treat a key that is present
// with an empty value differently.
bool DefinitionFile::Load(std::string_view path) {
    return m_document.Load(path);
}

bool DefinitionFile::HasKey(std::string_view section, std::string_view key) const {
    return m_document.FindValue(section, key) != nullptr;
}

int32_t DefinitionFile::GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
    const std::string* value = m_document.FindValue(section, key);
    // An empty value gives the default too, although HasKey answers true for it and GetText
    // returns it as empty text.
    if (value == nullptr || value->empty()) {
        return defaultValue;
    }
    // Parsing stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0
    // rather than the default.
    return static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10));
}

std::string DefinitionFile::GetText(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    size_t maxChars) const {
    const std::string* value = m_document.FindValue(section, key);
    std::string text = value != nullptr ? *value : std::string(defaultValue);
    // The cut applies to the default text as well.
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return text;
}

std::string ReadSetupFileText(const std::string& path, std::string& text) {
    text.clear();
    if (!os::ReadWholeFile(path, text)) {
        return "SetupFileUnread";
    }
    // all_of is true for an empty range, so a file of no bytes counts as blank too.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return blank ? "SetupFileEmpty" : std::string();
}

std::string ReplacePipesWithNewlines(std::string text) {
    for (char& c : text) {
        if (c == '|') {
            c = '\n';
        }
    }
    return text;
}

void ReplacePipesWithNewlines(char* buffer, size_t length) {
    // Stops at length or at the terminator, whichever comes first; a null buffer is left alone.
    for (size_t i = 0; buffer != nullptr && i < length && buffer[i] != '\0'; ++i) {
        if (buffer[i] == '|') {
            buffer[i] = '\n';
        }
    }
}

std::string BaseNameOf(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A leading dot is no extension: ".ini" stays whole, while "a.b.ini" gives "a.b".
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

std::string SafeFileName(std::string_view name) {
    std::string safe;
    for (char c : name) {
        safe += IsValidFileNameChar(static_cast<unsigned char>(c)) ? c : '_';
    }
    return safe.empty() ? std::string("_") : safe;
}
