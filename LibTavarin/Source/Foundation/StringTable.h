// Every text the game shows, looked up by a table name and a string name. Tables are loaded from
// plain-text string-table files ("*.str", "ToolTips.tips"); a later definition of a key replaces
// an earlier one, so a language or a mod overrides single strings and inherits the rest. Texts are
// bytes as the files hold them (Windows-1252), never converted.
//
// File format, line by line (CR, LF or any run of them end a line; a zero byte ends the file):
//   leading blanks are skipped, "//" starts a comment ("://" does not), trailing blanks are dropped;
//   [TABLEALIAS name]  makes name the current table;
//   [TABLEEND...]      changes nothing;
//   [name]             makes name the current string (the rest of the line may hold its text);
//   any other line     is the text of the current string, with \n, \r, \t escapes and runs of
//                      blanks shrunk (see NormalizeTextWhitespace).
#pragma once

#include "Foundation/ParseBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class StringTable {
public:
    // What a lookup of a missing string shows.
    static constexpr const char* kNotFound = "String Not Found";

    StringTable() = default;
    ~StringTable() = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Loads every file the mask finds (wildcards allowed), in byte order of their names. Nothing
    // found is logged; a file that cannot be opened is skipped.
    void LoadFiles(const char* fileMask);
    // Reads string-table text; 0 when it was read to its end, 1 when it stopped at an error (the
    // texts stored before the error stay).
    int32_t Parse(const char* text, uint32_t length);
    // Stores a text under the key, replacing.
    void SetString(const char* table, const char* name, const char* text);
    // The stored text, valid until the table changes. A missing string (or a null or empty name)
    // gives null when nullWhenMissing is set, silently; otherwise "String Not Found", logged when
    // logWhenMissing is set.
    const char* GetString(const char* table, const char* name, bool nullWhenMissing = false,
                          bool logWhenMissing = true) const;
    // "table.name".
    static void MakeKey(const char* table, const char* name, std::string& key);

    size_t GetCount() const { return m_texts.size(); }
    void Clear() { m_texts.clear(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    bool ParseContent(uint32_t line, std::string& table, std::string& name);

    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> m_texts;
    ParseBuffer m_parser;
};
