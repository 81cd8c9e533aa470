// One INI file in memory: section headers in square brackets, "key=value" lines under them.
// Sections and keys are matched without regard to ASCII case and listed in file order; lines
// that are neither (comments, junk) are kept as they stand and written back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// A section's name (as first written) and its lines, as IniDocument::SectionEntries gives them.
struct IniSection {
    std::string name;
    std::vector<std::string> entries;
};

// One write of IniDocument::SetValues.
struct IniWrite {
    std::string section;
    std::string key;
    std::string value;
};

// What keeps a text from being an INI file a program writes (see IniDocument::CheckText).
enum class IniTextFault { None, Empty, NotText, BadLine, NoSection };

class IniDocument {
public:
    // None when the text is an INI file a program writes: every line blank, a comment, a section
    // header with its closing bracket or a "key=value" pair, and a section of the name asked for
    // (none asked: any) is there. A file cut short in a line, garbage or a binary file is refused.
    static IniTextFault CheckText(std::string_view text, std::string_view requiredSection);

    // Replaces the document by the parsed text. Never fails: a line that is not a section
    // header or a "key=value" pair is kept as a loose line of its section.
    void Parse(std::string_view text);
    // Parses the file; false (and an empty document) when it cannot be read.
    bool Load(std::string_view path);
    // The document as text, with the line ends the parsed text used ("\n" for a new document).
    std::string ToText() const;
    // Writes the text to the file through a temporary file renamed over it.
    bool Save(std::string_view path) const;

    bool HasSection(std::string_view section) const;
    // The value of the first matching key (surrounding blanks removed), or null when absent.
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    // Each section name once, in the order of first appearance.
    std::vector<std::string> SectionNames() const;
    // The lines of a section (all headers of that name, in file order) as "key=value", or the
    // bare text of a line without "=". Blank and comment lines are left out.
    std::vector<std::string> SectionEntries(std::string_view section) const;
    // Every section with its entries, in the order of SectionNames, from one pass over the lines.
    std::vector<IniSection> Sections() const;

    // Replaces the value of an existing key, or adds the key at the end of the section's
    // entries, or adds the section at the end of the document.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // The same document as SetValue called for each write in order, from one pass over the lines
    // (a file of thousands of keys is written without a search through the document per key).
    void SetValues(const std::vector<IniWrite>& writes);
    // Adds an empty section when there is none of that name.
    void AddSection(std::string_view section);
    bool RemoveKey(std::string_view section, std::string_view key);
    // Removes every header of that name with the lines below it.
    bool RemoveSection(std::string_view section);

private:
    enum class LineKind { Blank, Comment, Section, Entry, Loose };
    struct Line {
        LineKind kind;
        std::string text;  // the line as read or written, without its line end
        std::string name;  // section name, key, or the trimmed loose text
        std::string value; // the value of an entry
    };

    static Line ParseLine(std::string_view raw);
    // Index of the line of the first matching key, or npos.
    size_t FindEntry(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
    std::string m_eol = "\n";
    bool m_byteOrderMark = false;
};

} // namespace os
