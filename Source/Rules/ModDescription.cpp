// Reading and writing mod description files.
#include "Rules/ModDescription.h"

#include "Foundation/XmlParse.h"
#include "Foundation/XmlWriter.h"
#include "Core/GameTexts.h"
#include "Platform/Os/Paths.h"

#include <strings.h>

namespace {
// Reads a mod's name and description from its folder's XML file and writes a default file where
// there is none. ReadModDescription runs one parser over the children of the root element until a
// walk reports a description. The parser writes straight through the caller's pointers, so both
// strings must outlive it.
std::string DescriptionPath(const std::string& folder) {
    return folder + "\\ModDescription.xml";
}
} // namespace

CModDescriptionParser::CModDescriptionParser(std::string* description, std::string* name)
    : m_description(description), m_name(name) {
    if (m_description != nullptr) {
        m_description->clear();
    }
    if (m_name != nullptr) {
        *m_name = GameString("OptionsModsWnd", "DefaultModName");
    }
}

void CModDescriptionParser::ReadName(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        // An empty value is passed over, so the default or an earlier name stays; of several
        // filled ones the last visited wins.
        if (strcasecmp(attribute.name(), "Name") == 0 && *attribute.value() != '\0' && m_name != nullptr) {
            *m_name = attribute.value();
        }
    }
}

bool CModDescriptionParser::begin(pugi::xml_node& node) {
    // A false answer makes traverse give up at once, so without a description target the name also
    // stays the default.
    if (m_description == nullptr) {
        return false;
    }
    ReadName(node);
    return true;
}

bool CModDescriptionParser::for_each(pugi::xml_node& node) {
    pugi::xml_node first = node.first_child();
    // An element is passed over, its "Name" included, when it has no child or its first child
    // carries no text; answering true keeps the walk going.
    if (node.type() != pugi::node_element || !first || *first.value() == '\0') {
        return true;
    }
    if (strcasecmp(node.name(), "Description") == 0) {
        *m_description = first.value();
    }
    ReadName(node);
    return true;
}

bool CModDescriptionParser::end(pugi::xml_node&) {
    // This becomes the result of traverse, which ends the loop in ReadModDescription at the first
    // child that yields a description.
    return m_description != nullptr && !m_description->empty();
}

void ReadModDescription(std::string* description, const std::string& modFolder, std::string* name) {
    if (description != nullptr) {
        description->clear();
    }
    pugi::xml_document document;
    LoadXmlFile(document, DescriptionPath(modFolder).c_str(), XmlParseOption::RuleFiles);
    // The root name must match in exact case. If it is not found the node is null, has no
    // children, and the loop below does not run.
    pugi::xml_node mods = document.find_node([](pugi::xml_node node) {
        return node.type() == pugi::node_element && std::string_view(node.name()) == "XR2Mods";
    });
    CModDescriptionParser parser(description, name);
    for (pugi::xml_node child = mods.first_child(); child; child = child.next_sibling()) {
        if (child.traverse(parser)) {
            break;
        }
    }
}

bool WriteDefaultModDescription(const std::string& modFolder) {
    std::string path = DescriptionPath(modFolder);
    if (os::FileExists(path)) {
        return false;
    }
    XmlDocumentWriter writer("XR2Mods");
    pugi::xml_node mod = writer.AppendElement(writer.GetRoot(), "Mod");
    mod.append_attribute("Name") = GameString("OptionsModsWnd", "DefaultModName");
    XmlAddElementText(mod, "Description", GameString("OptionsModsWnd", "GenericDescription"));
    return writer.Save(path.c_str()) == 0;
}
