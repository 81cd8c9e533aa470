// Parse options mapped onto the XML library, and the trimming it does not do itself.
#include "Foundation/XmlParse.h"

#include "Platform/Os/FileIo.h"
#include "Platform/Os/Paths.h"

#include <cstring>
#include <string>

namespace {
// Loads XML into a pugixml document under the data code's own option bits. LoadXmlFile reads the
// bytes and passes them to LoadXmlText, which parses them with the flags from ToXmlParseFlags.
// After a successful parse TrimDocument walks the tree and does the trimming those flags leave
// undone.
bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims the text and, when asked, reduces every inner run of white space to one blank.
std::string Trimmed(const char* text, bool normalise) {
    std::string out;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsXmlSpace(*begin)) {
        ++begin;
    }
    while (end > begin && IsXmlSpace(end[-1])) {
        --end;
    }
    out.reserve(static_cast<size_t>(end - begin));
    for (const char* p = begin; p < end; ++p) {
        if (normalise && IsXmlSpace(*p)) {
            // Adds a blank only when the last character kept is not one, so "a \t b" becomes "a
            // b".
            if (out.empty() || out.back() != ' ') {
                out.push_back(' ');
            }
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

// True when at least one of the given bits is set, which lets a caller test several options at
// once.
bool Needs(uint32_t options, uint32_t bit) {
    return (options & bit) != 0;
}

void TrimValue(pugi::xml_node node, bool normalise) {
    std::string value = Trimmed(node.value(), normalise);
    // Writes back only a changed value, so the other strings stay as the parser left them.
    if (value != node.value()) {
        node.set_value(value.c_str());
    }
}

// Applies the trimming that the library leaves to us, over the whole document.
void TrimDocument(pugi::xml_document& document, uint32_t options) {
    using namespace XmlParseOption;
    bool normalise = Needs(options, NormaliseWhitespace);
    bool attributes = Needs(options, TrimAttributes);
    bool cdata = Needs(options, TrimCdata);
    bool comments = Needs(options, TrimComments);
    // The library trims text itself, but does not reduce its inner white space.
    bool text = Needs(options, TrimText) && normalise;
    // Saves the walk over the whole tree when the parser has already done all that was asked.
    if (!attributes && !cdata && !comments && !text) {
        return;
    }
    pugi::xml_node node = document.first_child();
    while (node) {
        switch (node.type()) {
        case pugi::node_element:
            if (attributes) {
                for (pugi::xml_attribute attribute : node.attributes()) {
                    std::string value = Trimmed(attribute.value(), normalise);
                    if (value != attribute.value()) {
                        attribute.set_value(value.c_str());
                    }
                }
            }
            break;
        case pugi::node_cdata:
            if (cdata) {
                TrimValue(node, normalise);
            }
            break;
        case pugi::node_comment:
            if (comments) {
                TrimValue(node, normalise);
            }
            break;
        case pugi::node_pcdata:
            if (text) {
                TrimValue(node, normalise);
            }
            break;
        default:
            break;
        }
        // Goes depth first without recursion, so deep nesting costs no call stack: first down to a
        // child, otherwise up until a node has a next sibling. The document node has neither
        // sibling nor parent, so climbing past it makes the node null and ends the walk.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
        }
        if (node) {
            node = node.next_sibling();
        }
    }
}
} // namespace

// RuleFiles, 976 or 0x3D0, holds Cdata and the trim bits for text, attributes, character data and
// entities. That adds parse_cdata and parse_trim_pcdata to the base flags here; attributes and
// character data are left to TrimDocument.
unsigned int ToXmlParseFlags(uint32_t options) {
    using namespace XmlParseOption;
    // Entities are always decoded and line ends normalised, as any reader of XML expects; blanks
    // in attribute values are the blanks the standard says.
    unsigned int flags = pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
    if (Needs(options, ProcessingInstructions)) {
        flags |= pugi::parse_pi;
    }
    if (Needs(options, Doctype | Dtd | DtdOnly)) {
        flags |= pugi::parse_doctype;
    }
    if (Needs(options, Comments)) {
        flags |= pugi::parse_comments;
    }
    if (Needs(options, Cdata)) {
        flags |= pugi::parse_cdata;
    }
    if (Needs(options, TrimText)) {
        flags |= pugi::parse_trim_pcdata;
    }
    // This pugixml flag both trims and reduces inner blanks, so it fits only when both options are
    // set. Trimming alone is done after parsing.
    if (Needs(options, TrimAttributes) && Needs(options, NormaliseWhitespace)) {
        flags |= pugi::parse_wnorm_attribute;
    }
    return flags;
}

pugi::xml_parse_result LoadXmlText(pugi::xml_document& document, const char* text, size_t size, uint32_t options) {
    if (text == nullptr) {
        text = "";
        size = 0;
    }
    // Stops at the first zero byte but never reads past size, so the text needs no terminator.
    size = strnlen(text, size);
    // Naming the encoding keeps pugixml from guessing one from the bytes. load_buffer parses its
    // own copy, so the caller may free the text afterwards.
    pugi::xml_parse_result result = document.load_buffer(text, size, ToXmlParseFlags(options), pugi::encoding_utf8);
    if (result) {
        TrimDocument(document, options);
    }
    return result;
}

pugi::xml_parse_result LoadXmlFile(pugi::xml_document& document, const char* path, uint32_t options) {
    // Emptied first, so that a file that cannot be read does not leave the previous content
    // behind.
    document.reset();
    pugi::xml_parse_result failed;
    failed.status = pugi::status_file_not_found;
    if (path == nullptr || *path == '\0') {
        return failed;
    }
    std::string data;
    if (!os::ReadWholeFile(path, data)) {
        // Tells a file that exists but cannot be read from one that is missing.
        failed.status = os::FileExists(path) ? pugi::status_io_error : pugi::status_file_not_found;
        return failed;
    }
    return LoadXmlText(document, data.data(), data.size(), options);
}
