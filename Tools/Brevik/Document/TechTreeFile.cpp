/*
 * Turns tech tree and technologies files into records and a tree back into file text. Reading
 * parses the bytes, finds the parent element and sends a CTechFieldWalker through each child,
 * keeping the records that got an ID. Writing goes the other way and compares each record with the
 * base technology of the same ID, so that fields equal to the base stay out of the file. The
 * document's merge puts those fields back after the next load, so reader, writer and merge must
 * agree on what an absent field means.
 */
#include "TechTreeFile.h"

#include "Platform/Os/FileIo.h"

#include <cstring>
#include <sstream>

namespace {
// "|" in the file, CR LF in memory.
std::string DetailsFromFile(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '|') {
            out += "\r\n";
        } else {
            out += *p;
        }
    }
    return out;
}

std::string DetailsToFile(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only the pair CR LF becomes a bar: "a\r\nb" gives "a|b", while a lone CR or LF is copied
        // as it is. The size check keeps a CR at the very end from reading past the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '|';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The text of the node's first child when it is a text or CDATA node, else null.
const char* FirstChildText(const pugi::xml_node& node) {
    pugi::xml_node child = node.first_child();
    // For an element without children the handle is null and its type is neither of these, so the
    // caller gets null rather than an empty text.
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        return child.value();
    }
    return nullptr;
}

pugi::xml_node FirstElementNamed(const pugi::xml_node& root, const char* name) {
    // find_node goes depth first through all levels below the root, so the first match in document
    // order is returned.
    return root.find_node(
        [name](const pugi::xml_node& n) { return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0; });
}

void AddTextChild(pugi::xml_node& parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Written when given and different from the base's (an empty base value differs).
void AddPlainField(pugi::xml_node& element, const char* name, const std::string& value, const TechRecord* base,
                   const std::string* baseValue, bool& added) {
    // With a base Cost of "50", a record's "50" is left out and "60" is written. Without a base
    // the first test of the pair fails, so the null baseValue is not dereferenced.
    if (value.empty() || (base && *baseValue == value)) {
        return;
    }
    AddTextChild(element, name, value);
    added = true;
}

// The three flags that count as "1" when missing.
void AddFlagField(pugi::xml_node& element, const char* name, const std::string& value, const std::string* baseValue,
                  bool& added) {
    // Over a base value of "0", a "1" is written and a "0" or an empty value is not. Without a
    // base value only "0" is written, since "1" is what a missing flag means anyway.
    bool write = baseValue && !baseValue->empty() ? (!value.empty() && value != *baseValue) : value == "0";
    if (write) {
        AddTextChild(element, name, value);
        added = true;
    }
}

void AddTechnology(pugi::xml_node& tree, const TechRecord& record, const TechRecordList& baseList) {
    const TechRecord* base = baseList.FindByID(record.ID);
    // The branch is the element's name, not a field below it; begin() reads it back from there.
    pugi::xml_node element = tree.append_child(record.Branch.c_str());
    element.append_attribute("ID").set_value(record.ID.c_str());
    bool added = false;
    // The member pointer reads the same field from the record and from its base, so the two cannot
    // get mixed up. The order of the calls below is the order of the elements in the file.
    auto plain = [&](const char* name, const std::string TechRecord::*field, const std::string* value = nullptr) {
        AddPlainField(element, name, value ? *value : record.*field, base, base ? &(base->*field) : nullptr, added);
    };
    plain("DisplayName", &TechRecord::DisplayName);
    plain("Description", &TechRecord::Description);
    if (!record.Details.empty() && !(base && base->Details == record.Details)) {
        AddTextChild(element, "Details", DetailsToFile(record.Details));
        added = true;
    }
    plain("Category", &TechRecord::Category);
    plain("Cost", &TechRecord::Cost);
    plain("Group", &TechRecord::Group);
    plain("AIValue", &TechRecord::AIValue);
    plain("Model", &TechRecord::Model);
    plain("Alignment", &TechRecord::Alignment);
    plain("Requires", &TechRecord::Requires);
    for (const AbilityRecord& ability : record.Abilities) {
        if (ability.Name.empty() || ability.Value.empty()) {
            continue;
        }
        const AbilityRecord* baseAbility = base ? base->FindAbility(ability.Name) : nullptr;
        // An ability the base lacks counts as "0" when absent, so "0" is left out. Over a base
        // value of "3" the "0" differs and has to be written.
        bool write = baseAbility ? baseAbility->Value != ability.Value : ability.Value != "0";
        if (write) {
            // The reader cuts the same seven letters off again: "Morale" is stored as
            // "MoraleAbility".
            AddTextChild(element, (ability.Name + "Ability").c_str(), ability.Value);
            added = true;
        }
    }
    AddFlagField(element, "CanBeTraded", record.CanBeTraded, base ? &base->CanBeTraded : nullptr, added);
    AddFlagField(element, "CanBeStolen", record.CanBeStolen, base ? &base->CanBeStolen : nullptr, added);
    if (base && !base->WillingnessToTrade.empty() ? record.WillingnessToTrade != base->WillingnessToTrade
                                                  : !record.WillingnessToTrade.empty()) {
        // A cleared value over a given base value is not an override the game can read.
        if (!record.WillingnessToTrade.empty()) {
            AddTextChild(element, "WillingnessToTrade", record.WillingnessToTrade);
            added = true;
        }
    }
    AddFlagField(element, "CanUseCreativeAbility", record.CanUseCreativeAbility,
                 base ? &base->CanUseCreativeAbility : nullptr, added);
    // A record that matches its base in everything would be an element without children. It gets a
    // DisplayName instead: its own, else the base's, else the fixed text.
    if (!added) {
        std::string name = record.DisplayName;
        if (name.empty() && base) {
            name = base->DisplayName;
        }
        AddTextChild(element, "DisplayName", name.empty() ? std::string("TODO: display name") : name);
    }
}

class StringXmlWriter : public pugi::xml_writer {
public:
    // pugixml may deliver the output in several pieces, so each is appended to what is already
    // there.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};
} // namespace

bool CTechFieldWalker::begin(pugi::xml_node& node) {
    if (node.attribute("NoParse")) {
        // The mere presence of the attribute counts, not its value. False ends the traversal, and
        // traverse() then answers false, which makes ReadTechText drop the record.
        return false;
    }
    // An element with another name leaves Branch empty. The merge may fill it from the base;
    // BuildTechTreeText skips records whose branch is still empty.
    if (IsTechBranchName(node.name())) {
        m_record.Branch = node.name();
    } else if (std::strcmp(node.name(), "DisplayName") == 0) {
        const char* text = FirstChildText(node);
        m_spareText = text ? text : "";
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (std::strcmp(attribute.name(), "ID") == 0) {
            m_record.ID = attribute.value();
        }
    }
    return true;
}

bool CTechFieldWalker::for_each(pugi::xml_node& node) {
    if (node.type() != pugi::node_element) {
        // True keeps the traversal going; false would end it and lose the rest of the technology.
        // An element without text leaves its field empty for the merge to fill.
        return true;
    }
    const char* text = FirstChildText(node);
    if (!text) {
        return true;
    }
    const std::string name = node.name();
    struct NamedField {
        const char* name;
        std::string TechRecord::*field;
    };
    static const NamedField fields[] = {
        {"DisplayName", &TechRecord::DisplayName},
        {"Requires", &TechRecord::Requires},
        {"Description", &TechRecord::Description},
        {"Details", &TechRecord::Details},
        {"Category", &TechRecord::Category},
        {"Cost", &TechRecord::Cost},
        {"AIValue", &TechRecord::AIValue},
        {"Group", &TechRecord::Group},
        {"Model", &TechRecord::Model},
        {"WillingnessToTrade", &TechRecord::WillingnessToTrade},
        {"Alignment", &TechRecord::Alignment},
        {"CanBeStolen", &TechRecord::CanBeStolen},
        {"CanBeTraded", &TechRecord::CanBeTraded},
        {"CanUseCreativeAbility", &TechRecord::CanUseCreativeAbility},
    };
    // The table has to be searched before the test for "Ability" below: "CanUseCreativeAbility"
    // contains that word and would otherwise be stored as an ability named "CanUseCreative". If a
    // field occurs twice, the later one wins.
    for (const NamedField& field : fields) {
        if (name == field.name) {
            m_record.*field.field = field.field == &TechRecord::Details ? DetailsFromFile(text) : std::string(text);
            return true;
        }
    }
    if (name.find("Ability") != std::string::npos) {
        // "MoraleAbility" has 13 characters, so the first 6 remain: "Morale". A bare "Ability"
        // gives an empty name, which the writer skips.
        std::string abilityName = name.size() > 7 ? name.substr(0, name.size() - 7) : std::string();
        if (abilityName.size() > kMaxAbilityNameLength) {
            abilityName.resize(kMaxAbilityNameLength);
        }
        m_record.Abilities.push_back(AbilityRecord{abilityName, text, {}, {}});
    }
    return true;
}

bool ReadTechText(TechRecordList& list, const char* bytes, size_t size, TechFileKind kind) {
    pugi::xml_document document;
    // The bytes stay as they are (the files' code page), never converted.
    if (!document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_utf8)) {
        return false;
    }
    pugi::xml_node parent;
    if (kind == TechFileKind::TechTree) {
        parent = FirstElementNamed(document, "TechTree");
        if (!parent) {
            return true;
        }
        if (pugi::xml_attribute internalName = parent.attribute("InternalName")) {
            list.InternalName = internalName.value();
        }
        // The search covers the whole document and takes the first match. BuildTechTreeText writes
        // the tree's own DisplayName ahead of the technologies, so in its files that one is found
        // first.
        if (pugi::xml_node displayName = FirstElementNamed(document, "DisplayName")) {
            if (const char* text = FirstChildText(displayName)) {
                list.DisplayName = text;
            }
        }
    } else {
        parent = FirstElementNamed(document, "Technologies");
        if (!parent) {
            return true;
        }
    }
    for (pugi::xml_node child : parent.children()) {
        TechRecord record;
        CTechFieldWalker walker(record);
        // Children without an ID, such as the tree's DisplayName, are walked as well but not
        // listed.
        if (child.traverse(walker) && !record.ID.empty()) {
            list.Append(record);
        }
    }
    return true;
}

bool ReadTechFile(TechRecordList& list, const std::string& path, TechFileKind kind) {
    std::string bytes;
    if (!os::ReadWholeFile(path, bytes)) {
        return false;
    }
    return ReadTechText(list, bytes.data(), bytes.size(), kind);
}

bool IsUsableTreeName(const std::string& name) {
    for (char c : name) {
        // Explicit ranges keep the locale out of it, and bytes above 127 do not count: "T1"
        // passes, " - " does not.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return true;
        }
    }
    return false;
}

std::string BuildTechTreeText(const TechRecordList& tree, const TechRecordList& base) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("TechTrees");
    pugi::xml_node techTree = root.append_child("TechTree");
    techTree.append_attribute("InternalName").set_value(tree.InternalName.c_str());
    pugi::xml_node checksum = techTree.append_child("DataChecksum");
    // Makes begin() refuse this element when the file is read back.
    checksum.append_attribute("NoParse").set_value("1");
    AddTextChild(checksum, "Ignore", "DisplayName,Description,Details,Model,xmlns");
    AddTextChild(checksum, "Translate", "DisplayName,Description,Details");
    AddTextChild(techTree, "DisplayName", tree.DisplayName);
    for (const TechRecord& record : tree.Records) {
        if (record.Branch.empty() || record.ID.empty()) {
            continue;
        }
        AddTechnology(techTree, record, base);
    }
    StringXmlWriter writer;
    // Put in before save(), which appends to it. The declaration is written by hand and pugixml's
    // own is switched off, because the bytes pass through unconverted under encoding_utf8 while
    // the file names another encoding.
    writer.text = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\" ?>\n\n";
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.text;
}

bool WriteTechTreeFile(const std::string& path, const TechRecordList& tree, const TechRecordList& base) {
    return os::WriteFileAtomically(path, BuildTechTreeText(tree, base));
}
