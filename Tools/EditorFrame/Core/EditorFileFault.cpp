// The editors' checks of a file before it is opened.
#include "EditorFileFault.h"

#include "Platform/Os/FileIo.h"
#include "Platform/Os/IniDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

// Checks a file's content and words each fault for a dialog, an empty string meaning that none was
// found. The two path checks read through ReadEditorFile and hand the text to the matching INI or
// XML check only if the read reported nothing. No state is kept between calls, and the parsed XML
// is dropped after the check.
std::string ReadEditorFile(const std::string& path, std::string& text) {
    text.clear();
    if (!os::ReadWholeFile(path, text)) {
        return "the file could not be opened or read.";
    }
    // all_of is true for an empty range, so zero bytes and a file of blanks and line ends both
    // count as empty. The cast matters because isspace is undefined for negative char values.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; })) {
        return "the file is empty.";
    }
    return {};
}

std::string IniFileFault(const std::string& text, const std::string& section) {
    switch (os::IniDocument::CheckText(text, section)) {
    case os::IniTextFault::None:
        return {};
    case os::IniTextFault::Empty:
        return "the file is empty.";
    case os::IniTextFault::NotText:
        return "the file is not text; it is damaged or of another kind.";
    case os::IniTextFault::BadLine:
        return "a line of it is neither a heading nor a setting; the file is cut short or damaged.";
    case os::IniTextFault::NoSection:
        return "it has no [" + section + "] heading, which every file of this kind has.";
    }
    return {};
}

std::string XmlFileFault(const std::string& text, const std::string& element) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        return std::string("it is not whole XML (") + result.description() + " at byte " +
               std::to_string(result.offset) + "); the file is cut short or damaged.";
    }
    // The search walks the whole tree, so the element may sit at any depth: "TechTree" is found
    // inside a <TechTrees> root. Names must match exactly, case included.
    const pugi::xml_node found = document.find_node(
        [&element](const pugi::xml_node& node) { return node.type() == pugi::node_element && element == node.name(); });
    return found ? std::string() : "it holds no <" + element + "> element, which every file of this kind has.";
}

std::string IniFileFaultAt(const std::string& path, const std::string& section) {
    std::string text;
    std::string fault = ReadEditorFile(path, text);
    return fault.empty() ? IniFileFault(text, section) : fault;
}

std::string XmlFileFaultAt(const std::string& path, const std::string& element) {
    std::string text;
    std::string fault = ReadEditorFile(path, text);
    return fault.empty() ? XmlFileFault(text, element) : fault;
}

// The fault follows a colon, which is why the fault texts begin in lower case and end with their
// own full stop.
std::string OpenRefusedText(const std::string& path, const std::string& fault) {
    return "Cannot open " + path + ": " + fault + "\nThe document open before stays as it was.";
}
