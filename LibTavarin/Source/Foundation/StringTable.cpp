// String-table loading and lookup.
#include "Foundation/StringTable.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Fills one map from "table.name" to text and answers lookups from it. LoadFiles passes each file
// to Parse, which walks the content lines with m_parser and hands each to ParseContent. The
// current table and string names are locals of Parse passed by reference, so they carry over from
// line to line but start empty for each file.
constexpr const char kTableAlias[] = "TABLEALIAS";
constexpr const char kTableEnd[] = "TABLEEND";
// Keys up to this long are built on the stack for a lookup.
constexpr size_t kStackKeyBytes = 256;

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

void StringTable::LoadFiles(const char* fileMask) {
    if (fileMask == nullptr || *fileMask == '\0') {
        return;
    }
    std::vector<std::string> names = os::FindFiles(fileMask);
    if (names.empty()) {
        DebugMessage("No string tables in %s", fileMask);
        return;
    }
    std::string mask(fileMask);
    size_t slash = mask.find_last_of("/\\");
    // The folder keeps its slash, so "Text/a*.str" gives "Text/"; a mask without a slash leaves it
    // empty and the names are used as found.
    std::string folder = slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
    std::string data;
    for (const std::string& name : names) {
        if (!os::ReadWholeFile(folder + name, data)) {
            continue;
        }
        // Read as the loader always has: the text and ten zero bytes after it.
        data.append(10, '\0');
        // The length is capped because a plain cast of a larger size would wrap to a small number.
        // The result is not used, so an error in one file does not keep the next from loading.
        Parse(data.data(), static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX)));
    }
}

int32_t StringTable::Parse(const char* text, uint32_t length) {
    if (text == nullptr || length == 0) {
        return 0;
    }
    m_parser.SetData(text, length);
    m_parser.FindLineEnd();
    std::string table;
    std::string name;
    uint32_t line = 1;
    for (;;) {
        uint32_t steps = 0;
        if (m_parser.NextContentLine(&steps) != 0) {
            return 0;
        }
        // Lines count from 1 for the error message: steps adds the lines passed over to reach
        // content, and the increment at the loop's end adds the one just read.
        line += steps;
        if (!ParseContent(line, table, name)) {
            return 1;
        }
        if (m_parser.AtEnd()) {
            return 0;
        }
        m_parser.NextLine();
        ++line;
    }
}

// One line's content, from the position to the line end: directives, then at most one text.
bool StringTable::ParseContent(uint32_t line, std::string& table, std::string& name) {
    const char* buffer = m_parser.GetBuffer();
    auto contentEnd = static_cast<uint32_t>(m_parser.GetLineEnd());
    // With the table Menu, "[HELLO] Hi there" takes two passes: the first sets name to HELLO and
    // skips the blank, the second stores "Hi there" under "Menu.HELLO".
    while (m_parser.GetPosition() < contentEnd) {
        uint32_t start = m_parser.GetPosition();
        if (buffer[start] != '[') {
            // The extra zero byte ends the text, which is assigned as a C string below.
            std::vector<char> cleaned(contentEnd - start + 1, '\0');
            NormalizeTextWhitespace(buffer + start, cleaned.data(), static_cast<int32_t>(contentEnd - start));
            std::string key;
            MakeKey(table.c_str(), name.c_str(), key);
            // A second text line under the same name replaces the first; lines are not joined.
            m_texts[key] = cleaned.data();
            m_parser.SetPosition(contentEnd);
            return true;
        }
        m_parser.SetPosition(start + 1);
        if (m_parser.ScanTo(']') != 0) {
            DebugError("String Table Parse error (%lu, %lu): %s", static_cast<unsigned long>(line),
                       static_cast<unsigned long>(contentEnd - m_parser.GetLineStart()), "Missing closing bracket");
            return false;
        }
        uint32_t close = m_parser.GetPosition();
        // The view leaves out both brackets: for "[Yes]" at position 10, close is 14 and the view
        // is the 3 bytes from 11.
        std::string_view directive(buffer + start + 1, close - start - 1);
        if (StartsWith(directive, kTableAlias)) {
            directive.remove_prefix(sizeof kTableAlias - 1);
            // With nothing but blanks left, find_first_not_of gives npos; the minimum turns that
            // into the whole length, and the table name becomes empty.
            directive.remove_prefix(std::min(directive.find_first_not_of(' '), directive.size()));
            table.assign(directive);
        } else if (!StartsWith(directive, kTableEnd)) {
            name.assign(directive);
        }
        // What follows the directive on the same line is read as a line of its own.
        m_parser.SetPosition(close + 1);
        m_parser.SkipSpaces();
    }
    return true;
}

// The text is stored as given, without the whitespace clean-up that Parse applies; null is stored
// as an empty text.
void StringTable::SetString(const char* table, const char* name, const char* text) {
    std::string key;
    MakeKey(table, name, key);
    m_texts[key] = text ? text : "";
}

const char* StringTable::GetString(const char* table, const char* name, bool nullWhenMissing,
                                   bool logWhenMissing) const {
    // An empty part counts as missing without a lookup, although Parse and SetString can store
    // under such a key.
    if (table != nullptr && *table != '\0' && name != nullptr && *name != '\0') {
        size_t tableLength = std::strlen(table);
        size_t nameLength = std::strlen(name);
        size_t keyLength = tableLength + 1 + nameLength;
        decltype(m_texts)::const_iterator found;
        // The map's transparent hash accepts a string_view, so a short key needs no heap
        // allocation. "Menu" and "Yes" make 4 + 1 + 3 = 8 bytes, and no terminator is needed
        // because the length goes along.
        if (keyLength <= kStackKeyBytes) {
            char key[kStackKeyBytes];
            std::memcpy(key, table, tableLength);
            key[tableLength] = '.';
            std::memcpy(key + tableLength + 1, name, nameLength);
            found = m_texts.find(std::string_view(key, keyLength));
        } else {
            std::string key;
            MakeKey(table, name, key);
            found = m_texts.find(key);
        }
        if (found != m_texts.end()) {
            return found->second.c_str();
        }
    }
    if (nullWhenMissing) {
        return nullptr;
    }
    if (logWhenMissing) {
        DebugMessage("Error. String Not Found. Table: %s String Name: %s", table ? table : "", name ? name : "");
    }
    return kNotFound;
}

// GetString's stack path builds the same bytes by hand, so a change of separator must be made in
// both places or lookups stop matching.
void StringTable::MakeKey(const char* table, const char* name, std::string& key) {
    key.assign(table ? table : "");
    key.push_back('.');
    key.append(name ? name : "");
}
