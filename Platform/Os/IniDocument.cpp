// Parsing, editing and writing INI text line by line.
#include "Platform/Os/IniDocument.h"

#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <unordered_map>
#include <unordered_set>

namespace os {
namespace {

// Turns INI text into a vector of classified lines, answers lookups from it and joins it into text
// again. Parse cuts the text at each '\n' and hands the pieces to ParseLine; lookups then walk the
// lines, noting at each header whether the wanted section has begun. Every line holds its text,
// which is written out, beside the name and value, which are searched, so an edit has to keep both
// in step. Nothing here locks: threads that share a document must do so themselves.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The name with ASCII capitals made small, the key under which EqualNoCase names meet.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Strips carriage returns at the end only, where cutting CRLF text at '\n' leaves them. The result
// points into the caller's characters and lasts no longer than they do.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

} // namespace

IniDocument::Line IniDocument::ParseLine(std::string_view raw) {
    // The text keeps its indentation and inner spacing so that an untouched line is written back
    // as it was; just the final '\r' goes, since ToText adds the line end.
    Line line{LineKind::Loose, std::string(raw), {}, {}};
    if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
    }
    std::string_view text = Trim(raw);
    if (text.empty()) {
        line.kind = LineKind::Blank;
    } else if (text.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (text.front() == '[') {
        // A header without its closing bracket still names the rest of the line.
        size_t close = text.find(']');
        line.kind = LineKind::Section;
        // For "[Main] x" the bracket is at 5, so 4 characters from position 1 give "Main"; what
        // follows the bracket survives in the text alone.
        line.name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else if (size_t equals = text.find('='); equals != std::string_view::npos) {
        // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
        line.kind = LineKind::Entry;
        line.name = Trim(text.substr(0, equals));
        line.value = Trim(text.substr(equals + 1));
    } else {
        line.name = text;
    }
    return line;
}

// Tests run from cheap to costly and the first fault found is returned, so a binary file is
// refused before it is parsed.
IniTextFault IniDocument::CheckText(std::string_view text, std::string_view requiredSection) {
    bool blank = true;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters; unsigned, UTF-8 text passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            return IniTextFault::NotText;
        }
        blank = blank && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    }
    if (blank) {
        return IniTextFault::Empty;
    }
    IniDocument document;
    document.Parse(text);
    for (const Line& line : document.m_lines) {
        // back() has a character to return because a section's text holds at least its '['.
        // "[Main] ; note" is a bad line here, although Parse accepts it as a header.
        if (line.kind == LineKind::Loose || (line.kind == LineKind::Section && Trim(line.text).back() != ']')) {
            return IniTextFault::BadLine;
        }
    }
    if (!requiredSection.empty() && !document.HasSection(requiredSection)) {
        return IniTextFault::NoSection;
    }
    return IniTextFault::None;
}

void IniDocument::Parse(std::string_view text) {
    m_lines.clear();
    m_byteOrderMark = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (m_byteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // One CRLF anywhere makes CRLF the line end of the whole document, so a file with mixed ends
    // is written back with uniform ones.
    m_eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        m_lines.push_back(ParseLine(text.substr(begin, end - begin)));
        // Without a final '\n' this steps past the size and ends the loop. "a\nb" and "a\nb\n"
        // both give two lines.
        begin = end + 1;
    }
}

bool IniDocument::Load(std::string_view path) {
    std::string text;
    bool ok = ReadWholeFile(path, text);
    // Parsed even after a failed read: ReadWholeFile has emptied the text by then, so old lines do
    // not linger.
    Parse(text);
    return ok;
}

std::string IniDocument::ToText() const {
    std::string text;
    if (m_byteOrderMark) {
        text += kByteOrderMark;
    }
    for (const Line& line : m_lines) {
        text += line.text;
        // The last line gets an end too, so a text that lacked a final line end gains one.
        text += m_eol;
    }
    return text;
}

bool IniDocument::Save(std::string_view path) const {
    return WriteFileAtomically(path, ToText());
}

bool IniDocument::HasSection(std::string_view section) const {
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section && EqualNoCase(line.name, section)) {
            return true;
        }
    }
    return false;
}

// The section test is renewed at each header, so a key is found under a repeated header too, and
// the first in file order wins. Entries above the first header belong to no section and never
// match.
size_t IniDocument::FindEntry(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            inSection = EqualNoCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Entry && EqualNoCase(line.name, key)) {
            return i;
        }
    }
    return std::string::npos;
}

// The pointer leads into the line vector: copy the value before any edit or a new Parse.
const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
    size_t index = FindEntry(section, key);
    return index == std::string::npos ? nullptr : &m_lines[index].value;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section && seen.insert(FoldCase(line.name)).second) {
            names.push_back(line.name);
        }
    }
    return names;
}

std::vector<IniSection> IniDocument::Sections() const {
    std::vector<IniSection> sections;
    // Sections by their folded name, so that every header of one name adds to one entry.
    std::unordered_map<std::string, size_t> indexOf;
    IniSection* current = nullptr;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section) {
            // The map receives the index the new section is about to have; for a name already
            // seen, emplace changes nothing and returns the earlier index.
            auto [found, added] = indexOf.emplace(FoldCase(line.name), sections.size());
            if (added) {
                sections.push_back(IniSection{line.name, {}});
            }
            // Taken anew at each header because push_back may move the sections. It stays good
            // until the next header, as nothing is added to the vector in between.
            current = &sections[found->second];
        } else if (current != nullptr && line.kind == LineKind::Entry) {
            current->entries.push_back(line.name + "=" + line.value);
        } else if (current != nullptr && line.kind == LineKind::Loose) {
            current->entries.push_back(line.name);
        }
    }
    return sections;
}

std::vector<std::string> IniDocument::SectionEntries(std::string_view section) const {
    std::vector<std::string> entries;
    bool inSection = false;
    for (const Line& line : m_lines) {
        if (line.kind == LineKind::Section) {
            inSection = EqualNoCase(line.name, section);
        } else if (inSection && line.kind == LineKind::Entry) {
            entries.push_back(line.name + "=" + line.value);
        } else if (inSection && line.kind == LineKind::Loose) {
            entries.push_back(line.name);
        }
    }
    return entries;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    if (size_t index = FindEntry(section, key); index != std::string::npos) {
        Line& line = m_lines[index];
        line.value = value;
        // The text is rebuilt from name and value, so "Key = 1" set to 2 is written as "Key=2".
        line.text = line.name + "=" + line.value;
        return;
    }
    Line entry{LineKind::Entry, std::string(key) + "=" + std::string(value), std::string(key), std::string(value)};
    // New keys follow the last key of the first header of that name, so that blank lines and
    // comments before the next header stay where they are.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != LineKind::Section || !EqualNoCase(m_lines[i].name, section)) {
            continue;
        }
        size_t insertAt = i + 1;
        for (size_t j = i + 1; j < m_lines.size() && m_lines[j].kind != LineKind::Section; ++j) {
            if (m_lines[j].kind == LineKind::Entry || m_lines[j].kind == LineKind::Loose) {
                // With a header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, the
                // new key goes in at 7.
                insertAt = j + 1;
            }
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
        return;
    }
    // Reached only when no header has this name, so the new header is sure to be the last line and
    // the entry falls under it.
    AddSection(section);
    m_lines.push_back(std::move(entry));
}

// Indexes the document's keys and headers once, sorts each write into a changed line, an addition
// to a section or a new section, then builds the line vector anew. Line indexes serve as keys
// throughout, so no line may be inserted or removed before that rebuild.
void IniDocument::SetValues(const std::vector<IniWrite>& writes) {
    // Where a key's line is: an existing line, or one added below a section of the document, or
    // one of a section the writes add at the end.
    enum class Place { Existing, Added, NewSection };
    struct KeyLine {
        Place place;
        // Its meaning follows the place: a line of the document, the header line that keys the
        // additions, or a position among the new sections. The index below counts within that list
        // and is unused for existing lines.
        size_t list;
        size_t index;
    };
    std::unordered_map<std::string, KeyLine> keyLines;
    std::unordered_map<std::string, size_t> firstHeaders;
    std::string current;
    bool inSection = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section) {
            current = FoldCase(line.name);
            inSection = true;
            // emplace keeps what is there, so the first header, and below the first entry, of a
            // name wins, as in FindEntry.
            firstHeaders.emplace(current, i);
        } else if (inSection && line.kind == LineKind::Entry) {
            // A parsed name cannot contain '\n', so section "ab" with key "c" and section "a" with
            // key "bc" get different lookup keys.
            keyLines.emplace(current + '\n' + FoldCase(line.name), KeyLine{Place::Existing, i, 0});
        }
    }
    std::unordered_map<size_t, std::vector<Line>> added; // by the line of the section's first header
    std::vector<std::pair<std::string, std::vector<Line>>> newSections;
    std::unordered_map<std::string, size_t> newSectionOf;
    for (const IniWrite& write : writes) {
        const std::string folded = FoldCase(write.section);
        const std::string lookup = folded + '\n' + FoldCase(write.key);
        Line entry{LineKind::Entry, write.key + "=" + write.value, write.key, write.value};
        if (auto found = keyLines.find(lookup); found != keyLines.end()) {
            const KeyLine& at = found->second;
            Line& line = at.place == Place::Existing ? m_lines[at.list]
                         : at.place == Place::Added  ? added[at.list][at.index]
                                                     : newSections[at.list].second[at.index];
            // Also reached when an earlier write of this batch added the key: writing A=1 and then
            // A=2 leaves one line, "A=2".
            line.value = write.value;
            line.text = line.name + "=" + line.value;
        } else if (auto header = firstHeaders.find(folded); header != firstHeaders.end()) {
            std::vector<Line>& list = added[header->second];
            // The size before the push is the index the entry will have, so the two statements
            // must keep this order.
            keyLines.emplace(lookup, KeyLine{Place::Added, header->second, list.size()});
            list.push_back(std::move(entry));
        } else {
            auto [section, made] = newSectionOf.emplace(folded, newSections.size());
            if (made) {
                newSections.emplace_back(write.section, std::vector<Line>{});
            }
            std::vector<Line>& list = newSections[section->second].second;
            keyLines.emplace(lookup, KeyLine{Place::NewSection, section->second, list.size()});
            list.push_back(std::move(entry));
        }
    }
    // New keys follow the last key of their section's first header, as SetValue places them.
    std::unordered_map<size_t, size_t> insertAt; // line before which the additions go -> header
    for (const auto& [header, list] : added) {
        size_t at = header + 1;
        for (size_t j = header + 1; j < m_lines.size() && m_lines[j].kind != LineKind::Section; ++j) {
            if (m_lines[j].kind == LineKind::Entry || m_lines[j].kind == LineKind::Loose) {
                at = j + 1;
            }
        }
        // Each position lies after its own header and no later than the next one, so two headers
        // never claim the same position.
        insertAt.emplace(at, header);
    }
    std::vector<Line> lines;
    lines.reserve(m_lines.size() + writes.size() + newSections.size() * 2);
    // Runs one step past the last line, since additions to the final section may belong at the
    // very end.
    for (size_t i = 0; i <= m_lines.size(); ++i) {
        if (auto at = insertAt.find(i); at != insertAt.end()) {
            for (Line& line : added[at->second]) {
                lines.push_back(std::move(line));
            }
        }
        if (i < m_lines.size()) {
            lines.push_back(std::move(m_lines[i]));
        }
    }
    m_lines = std::move(lines);
    // Sections the document lacks, at its end as AddSection puts them.
    for (auto& [name, list] : newSections) {
        if (!m_lines.empty() && m_lines.back().kind != LineKind::Blank) {
            m_lines.push_back(Line{LineKind::Blank, {}, {}, {}});
        }
        m_lines.push_back(Line{LineKind::Section, "[" + name + "]", name, {}});
        for (Line& line : list) {
            m_lines.push_back(std::move(line));
        }
    }
}

void IniDocument::AddSection(std::string_view section) {
    if (HasSection(section)) {
        return;
    }
    if (!m_lines.empty() && m_lines.back().kind != LineKind::Blank) {
        m_lines.push_back(Line{LineKind::Blank, {}, {}, {}});
    }
    m_lines.push_back(Line{LineKind::Section, "[" + std::string(section) + "]", std::string(section), {}});
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    size_t index = FindEntry(section, key);
    if (index == std::string::npos) {
        return false;
    }
    // Takes out the first match only; a duplicate further down then becomes the one that lookups
    // find.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    std::vector<Line> kept;
    bool inSection = false;
    bool removed = false;
    for (Line& line : m_lines) {
        if (line.kind == LineKind::Section) {
            // Comments and blanks go with the header above them, even a comment meant for the next
            // section. Lines before the first header stay.
            inSection = EqualNoCase(line.name, section);
            removed = removed || inSection;
        }
        if (!inSection) {
            kept.push_back(std::move(line));
        }
    }
    // Needed even when nothing matched, because the loop has moved the kept lines out of the old
    // vector.
    m_lines = std::move(kept);
    return removed;
}

} // namespace os
