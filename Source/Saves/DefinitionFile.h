// An INI definition file (campaign or scenario) read once and asked key by key, the way the
// editors' files are read: a missing key gives the default, a missing file has no keys, a text
// keeps at most 4999 characters.
#pragma once

#include "Platform/Os/IniDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

class DefinitionFile {
public:
    // False (and no keys) when the file cannot be read.
    bool Load(std::string_view path);
    bool HasKey(std::string_view section, std::string_view key) const;
    // The integer at the start of the value (0 when none), or the default when the key is absent.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // The value cut to maxChars, or the default when the key is absent.
    std::string GetText(std::string_view section, std::string_view key, std::string_view defaultValue = {},
                        size_t maxChars = kMaxTextChars) const;

    static constexpr size_t kMaxTextChars = 4999;

private:
    os::IniDocument m_document;
};

// Reads a setup file (a custom map or a scenario) whole: the key of why it cannot be used among the
// "GalaxyWnd" texts ("SetupFileUnread", "SetupFileEmpty"), or empty with its text.
std::string ReadSetupFileText(const std::string& path, std::string& text);

// Every "|" becomes a line break.
std::string ReplacePipesWithNewlines(std::string text);
void ReplacePipesWithNewlines(char* buffer, size_t length);
// The file name without folder and extension (either separator).
std::string BaseNameOf(std::string_view path);
// A name made safe to be a file name inside its folder: separators, dots and other refused
// characters become "_" (an empty name becomes "_").
std::string SafeFileName(std::string_view name);
