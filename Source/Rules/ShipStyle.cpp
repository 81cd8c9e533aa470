// Ship styles: slots, properties, the saved image and the style files.
#include "Rules/ShipStyle.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Foundation/MemPools.h"
#include "Foundation/XmlWriter.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Keeps a ship style's 26 template slots as pointers with names beside them, and moves styles
// between property buckets, XML files, the saved image and the galaxy's list. Files and images
// hold the names; the pointers are found again through FindStyleTemplate, so the galaxy's
// templates have to be loaded before a style is read, or ResolveTemplates has to run afterwards. A
// style file is flattened by CShipStyleParser into one bucket per element, which ReadProperties
// turns into a style that AddShipStyleToGalaxy puts in the list.
struct RoleSlots {
    const char* format;
    int32_t base;
    int32_t count;
};
// The roles in slot order, with the property name format of each.
constexpr RoleSlots kRoles[] = {
    {"AIColonyShip%d", ShipRole::ColonyShip, 1},
    {"AIDefender%d", ShipRole::Defender, 1},
    {"AIFrigate%d", ShipRole::Frigate, 3},
    {"AIFreighter%d", ShipRole::Freighter, 1},
    {"AIFighter%d", ShipRole::Fighter, 3},
    {"AIAttacker%d", ShipRole::Attacker, 3},
    {"AIBattleship%d", ShipRole::Battleship, 3},
    {"AIDreadnought%d", ShipRole::Dreadnought, 3},
    {"AITransport%d", ShipRole::Transport, 1},
    {"AIConstructor%d", ShipRole::Constructor, 1},
    {"AIHeavyFighter%d", ShipRole::HeavyFighter, 3},
    {"AISpaceMiner%d", ShipRole::SpaceMiner, 1},
    {"AISurvey%d", ShipRole::Survey, 1},
    {"AISpore%d", ShipRole::Spore, 1},
};

// Tests both parts as well as the sum, since base 2 with index -1 would otherwise land in slot 1,
// another role. The upper limit is that of the whole table, not of the role: base 2 with index 3
// is accepted and means slot 5.
bool ValidSlot(int32_t roleBase, int32_t index) {
    int32_t slot = roleBase + index;
    return roleBase >= 0 && index >= 0 && slot < kShipStyleSlotCount;
}

// GetTemplateName answers by reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;

} // namespace

// Templates are numbered from 1 within their role: slot 17 lies in the role with base 15, and 17 -
// 15 + 1 gives "AIDreadnought3". Roles with one template carry the number too, as in "AISpore1".
// These names are the keys in style files, so a changed format no longer finds the entries of
// existing files.
std::string CShipStyle::SlotPropertyName(int32_t slot) {
    for (const RoleSlots& role : kRoles) {
        if (slot >= role.base && slot < role.base + role.count) {
            return FormatText(role.format, slot - role.base + 1);
        }
    }
    return {};
}

CShipStyle::CShipStyle() = default;

void CShipStyle::SetDisplayName(const char* text) {
    m_displayName = text ? text : "";
}

classShipTypes* CShipStyle::GetTemplate(int32_t roleBase, int32_t index) const {
    return ValidSlot(roleBase, index) ? m_templates[roleBase + index] : nullptr;
}

const std::string& CShipStyle::GetTemplateName(int32_t slot) const {
    return slot >= 0 && slot < kShipStyleSlotCount ? m_templateNames[slot] : kNoName;
}

void CShipStyle::SetTemplateByName(int32_t roleBase, int32_t index, const char* name) {
    if (!ValidSlot(roleBase, index)) {
        return;
    }
    int32_t slot = roleBase + index;
    m_templates[slot] = FindStyleTemplate(name);
    // The name is kept even when no template was found, so that ResolveTemplates can find it once
    // the template is loaded.
    m_templateNames[slot] = name ? name : "";
}

void CShipStyle::SetTemplate(int32_t roleBase, int32_t index, classShipTypes* shipTemplate) {
    if (!ValidSlot(roleBase, index)) {
        return;
    }
    int32_t slot = roleBase + index;
    m_templates[slot] = shipTemplate;
    // Pointer and name change together; a pointer set alone would be lost at the next
    // ResolveTemplates, which goes by the name.
    m_templateNames[slot] = shipTemplate ? shipTemplate->name : "";
}

void CShipStyle::GetAIShipTemplateConfig(std::string& model, int32_t roleBase, int32_t index) const {
    classShipTypes* shipTemplate = GetTemplate(roleBase, index);
    if (shipTemplate == nullptr) {
        DebugError("GetAIShipTemplateConfig.  Could not find template type %d with index %d.  Ship style = %s. "
                   "prefix = %s.",
                   roleBase, index, m_name.c_str(), m_prefix.c_str());
        // Cleared so that a model left in the caller's string is not taken for the answer.
        model.clear();
        return;
    }
    model = shipTemplate->model;
}

void CShipStyle::FillProperties(CPropertyBucket& bucket) const {
    bucket.AddProperty("Name", m_name);
    bucket.AddProperty("DisplayName", m_displayName);
    bucket.AddProperty("Prefix", m_prefix);
    bucket.AddInt("Hidden", m_hidden ? 1 : 0);
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        // Writes the stored name rather than that of the pointer, so a template that could not be
        // found still keeps its entry.
        bucket.AddProperty(SlotPropertyName(slot), m_templateNames[slot]);
    }
}

void CShipStyle::ReadProperties(const CPropertyBucket& bucket) {
    m_name = bucket.GetString("Name", "");
    m_displayName = bucket.GetString("DisplayName", "");
    m_prefix = bucket.GetString("Prefix", "");
    // Only the value 1 hides a style; other numbers count as visible.
    m_hidden = bucket.GetInt("Hidden", 0) == 1;
    m_moduleStyle = bucket.GetInt("ModuleStyle", 0);
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        m_templateNames[slot] = bucket.GetString(SlotPropertyName(slot), "");
        m_templates[slot] = FindStyleTemplate(m_templateNames[slot].c_str());
    }
}

void CShipStyle::ResolveTemplates() {
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        m_templates[slot] = FindStyleTemplate(m_templateNames[slot].c_str());
    }
    // Styles written before spore ships existed build transports for that role.
    if (m_templates[ShipRole::Spore] == nullptr && m_templates[ShipRole::Transport] != nullptr) {
        // Only the pointer is borrowed. The slot's own name stays, so a later call tries the real
        // spore template first.
        m_templates[ShipRole::Spore] = m_templates[ShipRole::Transport];
    }
    // A separate pass after the fallback, so that a spore slot served by the transport is not
    // reported as missing.
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        if (m_templates[slot] == nullptr) {
            DebugMessage("WARNING: Ship Style '%s': Could not find template: '%s'", m_displayName.c_str(),
                         m_templateNames[slot].c_str());
        }
    }
}

int32_t CShipStyle::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value(m_index);
    out.Text(m_name);
    out.Text(m_displayName);
    out.Text(m_prefix);
    // The slot count goes ahead of the names so that Load can handle images with fewer or more
    // slots than the current table.
    out.Value(static_cast<uint32_t>(kShipStyleSlotCount));
    for (const std::string& templateName : m_templateNames) {
        out.Text(templateName);
    }
    out.Value(static_cast<uint8_t>(m_hidden ? 1 : 0));
    return static_cast<int32_t>(out.EndBlock(start));
}

// Reads the values in the order Save writes them; a change to one needs the same change in the
// other.
bool CShipStyle::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t /*version*/) {
    ImageReader in(data, size);
    in.Int(m_index);
    in.Text(m_name);
    in.Text(m_displayName);
    in.Text(m_prefix);
    // Each template name takes at least its 4-byte count.
    uint32_t count = 0;
    in.ReadCount(count, 4);
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
        std::string templateName;
        in.Text(templateName);
        // Surplus names are still read, because the hidden flag comes after the last of them.
        if (i >= static_cast<uint32_t>(kShipStyleSlotCount)) {
            continue;
        }
        classShipTypes* found = FindStyleTemplate(templateName.c_str());
        m_templates[i] = found;
        // The saved name survives a failed lookup, which leaves ResolveTemplates something to
        // search for.
        m_templateNames[i] = found ? found->name : templateName;
    }
    // Images with fewer slots predate the spore ship: it takes the transport's template.
    if (count < static_cast<uint32_t>(kShipStyleSlotCount)) {
        if (m_templates[ShipRole::Transport] != nullptr) {
            // Here the name is copied along with the pointer, unlike in ResolveTemplates, so the
            // transport's template stays the spore choice from now on. With a count of 25 the loop
            // fills slots 0 to 24 and this fills slot 25.
            m_templateNames[ShipRole::Spore] = m_templateNames[ShipRole::Transport];
            m_templates[ShipRole::Spore] = m_templates[ShipRole::Transport];
        } else {
            DebugError("Saved game does not support Spore ship templates.  Could not find suitable Transport as "
                       "substitute.");
        }
    }
    uint8_t hidden = 0;
    in.Byte(hidden);
    m_hidden = hidden != 0;
    // The position is reported after a failed read as well, so the returned result has to be
    // checked before it is relied on.
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    return !in.Failed();
}

int32_t CShipStyle::WriteXmlFile(const char* path) const {
    CPropertyBucket bucket;
    FillProperties(bucket);
    XmlDocumentWriter writer("XR2ShipStyles");
    pugi::xml_node element = writer.AppendElement(writer.GetRoot(), "ShipStyle");
    // The name appears both as this attribute and as a child element from the bucket; the parser
    // collects either form.
    element.append_attribute("Name").set_value(m_name.c_str());
    for (const auto& [key, value] : bucket.GetProperties()) {
        XmlAddElementText(element, key.c_str(), value.c_str());
    }
    // A null path gives the failure code without an attempt to save.
    return path != nullptr && writer.Save(path) == 0 ? 0 : kXmlWriteFailed;
}

// ------------------------------------------------------------------------------------------------
// Reading style files

bool CShipStyleParser::begin(pugi::xml_node& node) {
    // The mere presence of the attribute counts, whatever its value. Returning false makes
    // traverse fail, and ReadShipStyleFile then passes over the element.
    if (node.attribute("NoParse")) {
        return false;
    }
    // Each traversal starts empty, so one parser can read several elements without mixing their
    // properties.
    m_bucket.Clear();
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (*attribute.name() != '\0' && *attribute.value() != '\0') {
            m_bucket.AddProperty(attribute.name(), attribute.value());
        }
    }
    return true;
}

bool CShipStyleParser::for_each(pugi::xml_node& node) {
    if (node.type() != pugi::node_element) {
        // Returning true continues the walk; false would end it and make traverse report failure,
        // which drops the whole style.
        return true;
    }
    // The text of an element is the value of its first child node. If that child is itself an
    // element its value is empty, so containers add nothing, while their children are still
    // visited by the walk.
    pugi::xml_node first = node.first_child();
    const char* text = first ? first.value() : "";
    if (text == nullptr || *text == '\0') {
        return true;
    }
    m_bucket.AddProperty(node.name(), text);
    // Reached only for elements that have text. The attributes join the same flat bucket, without
    // any trace of the element they came from.
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (*attribute.name() != '\0' && *attribute.value() != '\0') {
            m_bucket.AddProperty(attribute.name(), attribute.value());
        }
    }
    return true;
}

bool CShipStyleParser::end(pugi::xml_node&) {
    return true;
}

namespace {
// The node itself is tested first because find_node looks only at its descendants.
pugi::xml_node FindElement(pugi::xml_node node, const char* name) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0) {
        return node;
    }
    return node.find_node([name](pugi::xml_node candidate) {
        return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), name) == 0;
    });
}
} // namespace

int32_t ReadShipStyleFile(pugi::xml_node document) {
    pugi::xml_node root = FindElement(document, "XR2ShipStyles");
    classGalaxy* galaxy = GetGalaxy();
    if (!root || galaxy == nullptr) {
        // A document without the root element is no error here; the result is 0 in either case.
        return 0;
    }
    // Each child element is taken as a style, whatever its tag is called.
    for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        CShipStyleParser parser;
        if (!element.traverse(parser)) {
            continue;
        }
        auto style = std::make_unique<CShipStyle>();
        style->ReadProperties(parser.GetBucket());
        // The name is the key for replacing and finding styles, so a style without one cannot be
        // listed.
        if (style->GetName().empty()) {
            DebugError("A ship style without a name is skipped.");
            continue;
        }
        if (style->GetPrefix().empty()) {
            // Kept with the empty prefix; its ships fall back to the default models.
            DebugError("Ship style %s has no prefix.", style->GetName().c_str());
        }
        // From here the list holds the style, and the unique pointer must no longer delete it.
        AddShipStyleToGalaxy(*galaxy, style.release());
    }
    return 0;
}

classShipTypes* FindStyleTemplate(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return nullptr;
    }
    // The arguments ask for any revision and for the template rules, under which hidden and
    // deleted records are both passed over.
    return FindShipTypeInList(galaxy->shipTemplates, name, false, 0, true);
}

void AddShipStyleToGalaxy(classGalaxy& galaxy, CShipStyle* style) {
    // A style already in the list stays as it is: deleting "the old one of that name" would
    // delete the style itself.
    if (style == nullptr ||
        std::find(galaxy.shipStyles.begin(), galaxy.shipStyles.end(), style) != galaxy.shipStyles.end()) {
        return;
    }
    // The old style goes first so that the size below counts only the styles that stay: with five
    // listed and one of them replaced, four remain and the new one gets index 4.
    galaxy.RemoveShipStyle(style->GetName().c_str());
    style->SetIndex(static_cast<int32_t>(galaxy.shipStyles.size()));
    galaxy.shipStyles.push_back(style);
}

CShipStyle* FindShipStyleInGalaxy(const classGalaxy& galaxy, const char* name) {
    // Tested first because comparing a std::string with a null pointer is undefined.
    if (name == nullptr) {
        return nullptr;
    }
    for (CShipStyle* style : galaxy.shipStyles) {
        if (style->GetName() == name) {
            return style;
        }
    }
    return nullptr;
}
