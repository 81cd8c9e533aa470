// XML writing helpers and the document writer.
#include "Foundation/XmlWriter.h"

#include "Platform/Os/FileIo.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Builds XML through pugixml and saves it as text. The typed add functions format their value and
// go through XmlAddElementText, so its rules for empty texts and null parents hold for them too;
// XmlSetAttributeInt relies on XmlSetAttribute in the same way. XmlDocumentWriter sets up
// declaration and root in its constructor, callers add elements below the root, and Save
// serialises the result with XmlDocumentText.
bool IsEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

// The first descendant element of that name, each child tested before its own descendants.
pugi::xml_node FindDescendant(pugi::xml_node node, const char* name) {
    pugi::xml_node current = node.first_child();
    while (current) {
        if (current.type() == pugi::node_element && std::strcmp(current.name(), name) == 0) {
            return current;
        }
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        // Climbing stops at the starting node, which keeps the search inside its subtree instead
        // of running on into its siblings.
        while (current && current != node && !current.next_sibling()) {
            current = current.parent();
        }
        if (!current || current == node) {
            break;
        }
        current = current.next_sibling();
    }
    return {};
}

// Collects the pieces pugixml hands out while saving. It holds only a reference, so the string
// must outlive the writer.
class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& text) : m_text(text) {}
    void write(const void* data, size_t size) override { m_text.append(static_cast<const char*>(data), size); }

private:
    std::string& m_text;
};
} // namespace

pugi::xml_node XmlAddElementText(pugi::xml_node parent, const char* name, const char* text, pugi::xml_node_type type) {
    if (IsEmpty(text) || !parent) {
        return {};
    }
    if (IsEmpty(name)) {
        // The text goes straight into the parent, which is how mixed or repeated text nodes are
        // added to one element.
        parent.append_child(type).set_value(text);
        return parent;
    }
    pugi::xml_node element = parent.append_child(name);
    element.append_child(type).set_value(text);
    return element;
}

pugi::xml_node XmlAddElementInt(pugi::xml_node parent, const char* name, int32_t value) {
    return XmlAddElementText(parent, name, std::to_string(value).c_str(), pugi::node_pcdata);
}

pugi::xml_node XmlAddElementFloat(pugi::xml_node parent, const char* name, float value) {
    char text[64];
    // 0.5 is written as "0.5000". The largest float has 39 digits before the point, so 64
    // characters are enough.
    std::snprintf(text, sizeof text, "%0.4f", static_cast<double>(value));
    return XmlAddElementText(parent, name, text, pugi::node_pcdata);
}

pugi::xml_node XmlAddElementColor(pugi::xml_node parent, const char* name, uint32_t color) {
    unsigned alpha = (color >> 24) & 0xFFu;
    // 0x00FF8000 is written as "255,128,0,255". A fully transparent colour therefore cannot be
    // expressed, while an alpha of 1 or more is kept.
    if (alpha == 0) {
        alpha = 255;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu, alpha);
    return XmlAddElementText(parent, name, text, pugi::node_pcdata);
}

void XmlSetAttribute(pugi::xml_node node, const char* childName, const char* attribute, const char* text) {
    if (!node || attribute == nullptr) {
        return;
    }
    pugi::xml_node target = IsEmpty(childName) ? node : FindDescendant(node, childName);
    if (target) {
        // Appends without looking for an attribute of the same name, so each name should be set
        // once per element.
        target.append_attribute(attribute).set_value(text ? text : "");
    }
}

void XmlSetAttributeInt(pugi::xml_node node, const char* childName, const char* attribute, int32_t value) {
    XmlSetAttribute(node, childName, attribute, std::to_string(value).c_str());
}

std::string XmlDocumentText(const pugi::xml_document& document) {
    std::string text;
    StringWriter writer(text);
    // The texts are bytes of the file's own code page: written through unchanged.
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    return text;
}

XmlDocumentWriter::XmlDocumentWriter(const char* rootName, const char* encoding, const char* namespaceUri)
    : m_rootName(rootName ? rootName : ""), m_encoding(IsEmpty(encoding) ? "ISO-8859-1" : encoding),
      m_namespace(namespaceUri ? namespaceUri : "") {
    // Without a root name no document is made: the node getters answer null nodes and Save answers
    // kXmlWriteFailed.
    if (m_rootName.empty()) {
        return;
    }
    m_document = std::make_unique<pugi::xml_document>();
    // A node handle onto the document, not a copy of it. Like m_root, it is valid only while
    // m_document lives.
    m_documentNode = *m_document;
    // Appended before the root because nodes are written in document order and the declaration
    // must come first.
    pugi::xml_node declaration = m_document->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value(m_encoding.c_str());
    declaration.append_attribute("standalone").set_value("yes");
    m_root = m_document->append_child(m_rootName.c_str());
    if (!m_namespace.empty()) {
        m_root.append_attribute("xmlns").set_value(m_namespace.c_str());
    }
}

XmlDocumentWriter::~XmlDocumentWriter() = default;

pugi::xml_node XmlDocumentWriter::AppendElement(pugi::xml_node parent, const char* name) {
    if (!parent || IsEmpty(name)) {
        return {};
    }
    return parent.append_child(name);
}

int32_t XmlDocumentWriter::Save(const char* path) {
    if (!m_document || IsEmpty(path)) {
        return kXmlWriteFailed;
    }
    // Recorded before writing, so GetPath names the last path tried even when the write fails.
    m_path = path;
    return os::WriteFileAtomically(path, XmlDocumentText(*m_document)) ? 0 : kXmlWriteFailed;
}
