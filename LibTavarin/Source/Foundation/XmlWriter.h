// Small functions every writer of XML files uses, and the document writer that owns a document
// with its declaration and root element. Texts are written as the bytes they are (Windows-1252),
// under the declaration's encoding, "ISO-8859-1" unless the writer is told otherwise.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

// What Save answers when it writes nothing (the system's general failure code).
constexpr int32_t kXmlWriteFailed = static_cast<int32_t>(0x80004005u);

// Appends an element holding the text as a child of the given type and answers it. An empty or
// null text appends nothing and answers a null node; an empty or null name appends the text node
// to the parent itself and answers the parent.
pugi::xml_node XmlAddElementText(pugi::xml_node parent, const char* name, const char* text,
                                 pugi::xml_node_type type = pugi::node_pcdata);
pugi::xml_node XmlAddElementInt(pugi::xml_node parent, const char* name, int32_t value);
// The value written with four decimals.
pugi::xml_node XmlAddElementFloat(pugi::xml_node parent, const char* name, float value);
// "red,green,blue,alpha" of a colour packed alpha, red, green, blue from the high byte down; an
// alpha of 0 is written as 255.
pugi::xml_node XmlAddElementColor(pugi::xml_node parent, const char* name, uint32_t color);
// Appends the attribute to the node, or, when a child name is given, to the first descendant
// element of that name (depth first, in document order); nothing when there is none.
void XmlSetAttribute(pugi::xml_node node, const char* childName, const char* attribute, const char* text);
void XmlSetAttributeInt(pugi::xml_node node, const char* childName, const char* attribute, int32_t value);

// Serialises a document as the game's files hold it: the bytes of its texts unchanged, tabs for
// indentation.
std::string XmlDocumentText(const pugi::xml_document& document);

class XmlDocumentWriter {
public:
    // With a root name: a document with the declaration (version 1.0, the encoding, standalone yes)
    // and the root element, which gets an "xmlns" attribute when a namespace is given. An empty
    // encoding is "ISO-8859-1".
    XmlDocumentWriter(const char* rootName, const char* encoding = "", const char* namespaceUri = "");
    ~XmlDocumentWriter();
    XmlDocumentWriter(const XmlDocumentWriter&) = delete;
    XmlDocumentWriter& operator=(const XmlDocumentWriter&) = delete;

    // Appends an empty element to the parent and answers it.
    pugi::xml_node AppendElement(pugi::xml_node parent, const char* name);
    // Writes the whole document to the path: into a temporary file beside it, which then replaces
    // the file, so a failed write never leaves a half-written file behind. 0 when written;
    // kXmlWriteFailed with no document, an empty path or a file that cannot be written.
    int32_t Save(const char* path);

    pugi::xml_node GetRoot() const { return m_root; }
    pugi::xml_node GetDocumentNode() const { return m_documentNode; }
    pugi::xml_document* GetDocument() const { return m_document.get(); }
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    std::string m_rootName;
    std::string m_encoding;
    std::string m_namespace;
    std::unique_ptr<pugi::xml_document> m_document;
    pugi::xml_node m_documentNode;
    pugi::xml_node m_root;
};
