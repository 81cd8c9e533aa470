// Reading XML files with the parse option bits the data code passes (976 for every rule file),
// mapped onto the XML library's own flags. Texts are kept as the bytes the file holds (no code
// page conversion, whatever the declaration says). Entities (&amp; and the like) are always
// decoded, so that what the writers escape reads back unchanged.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>

namespace XmlParseOption {
// The option bits of the data code.
constexpr uint32_t ProcessingInstructions = 0x0002;
constexpr uint32_t Doctype = 0x0004;
constexpr uint32_t Comments = 0x0008;
constexpr uint32_t Cdata = 0x0010;
constexpr uint32_t Escapes = 0x0020;
constexpr uint32_t TrimText = 0x0040;
constexpr uint32_t TrimAttributes = 0x0080;
constexpr uint32_t TrimCdata = 0x0100;
constexpr uint32_t TrimEntities = 0x0200;
constexpr uint32_t TrimDoctype = 0x0400;
constexpr uint32_t TrimComments = 0x0800;
// The trimmed kinds also have every inner run of white space reduced to one blank.
constexpr uint32_t NormaliseWhitespace = 0x1000;
constexpr uint32_t Dtd = 0x2000;
constexpr uint32_t DtdOnly = 0x4000;
constexpr uint32_t Default = 0xFFFF;

// What every rule file is read with: sections of character data, with texts, attributes and
// character data trimmed.
constexpr uint32_t RuleFiles = 976;
} // namespace XmlParseOption

// The XML library's flags for the option bits (the trimming the library lacks is done after
// parsing by the loaders below).
unsigned int ToXmlParseFlags(uint32_t options);

// Parses the text (a zero byte ends it early); the document is empty when the text is not XML.
pugi::xml_parse_result LoadXmlText(pugi::xml_document& document, const char* text, size_t size, uint32_t options);
// Reads and parses a file (backslashes and any letter case in the path are fine).
pugi::xml_parse_result LoadXmlFile(pugi::xml_document& document, const char* path, uint32_t options);
