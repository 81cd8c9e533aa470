// Ship styles: a civilization's look (the prefix of its ship model and thumbnail files, a module
// style) and the computer players' choice of ship templates for each of 26 role slots.
#pragma once

#include "Foundation/PropertyBucket.h"

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <string>

class MemBuffer;
class classGalaxy;
class classShipTypes;

constexpr int32_t kShipStyleSlotCount = 26;

// Base slots of the roles; roles with three templates take base + 0..2.
namespace ShipRole {
constexpr int32_t ColonyShip = 0;
constexpr int32_t Defender = 1;
constexpr int32_t Frigate = 2;
constexpr int32_t Freighter = 5;
constexpr int32_t Fighter = 6;
constexpr int32_t Attacker = 9;
constexpr int32_t Battleship = 12;
constexpr int32_t Dreadnought = 15;
constexpr int32_t Transport = 18;
constexpr int32_t Constructor = 19;
constexpr int32_t HeavyFighter = 20;
constexpr int32_t SpaceMiner = 23;
constexpr int32_t Survey = 24;
constexpr int32_t Spore = 25;
} // namespace ShipRole

class CShipStyle {
public:
    CShipStyle();
    CShipStyle(const CShipStyle& other) = default;
    CShipStyle& operator=(const CShipStyle& other) = default;

    const std::string& GetName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_displayName; }
    const std::string& GetPrefix() const { return m_prefix; }
    bool IsHidden() const { return m_hidden; }
    int32_t GetIndex() const { return m_index; }
    void SetIndex(int32_t index) { m_index = index; }
    int32_t GetModuleStyle() const { return m_moduleStyle; }
    // Null clears the display name.
    void SetDisplayName(const char* text);

    // The template of slot base + index; null past slot 25 or when the slot has none.
    classShipTypes* GetTemplate(int32_t roleBase, int32_t index) const;
    const std::string& GetTemplateName(int32_t slot) const;
    // Looks the template up in the galaxy (any revision, hidden ones excluded) and keeps it and the name.
    void SetTemplateByName(int32_t roleBase, int32_t index, const char* name);
    // Keeps the record and takes its name; null clears the slot's name.
    void SetTemplate(int32_t roleBase, int32_t index, classShipTypes* shipTemplate);
    // The model name of the slot's template; empty (and a logged error) when it has none.
    void GetAIShipTemplateConfig(std::string& model, int32_t roleBase, int32_t index) const;

    void FillProperties(CPropertyBucket& bucket) const;
    void ReadProperties(const CPropertyBucket& bucket);
    // Looks every slot's template up again; the spore slot falls back to the transport's template.
    void ResolveTemplates();

    // Appends the style's chunk; answers its content length.
    int32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version);
    // Writes a ship style file holding this style; 0 when written, the failure code otherwise.
    int32_t WriteXmlFile(const char* path) const;

    // The property name of a slot ("AIFrigate2" for slot 3); empty past slot 25.
    static std::string SlotPropertyName(int32_t slot);

private:
    std::string m_name;
    std::string m_displayName;
    std::string m_prefix;
    std::array<classShipTypes*, kShipStyleSlotCount> m_templates{};
    std::array<std::string, kShipStyleSlotCount> m_templateNames;
    bool m_hidden = false;
    int32_t m_index = -1;
    int32_t m_moduleStyle = 0;
};

// Reads the style elements of a ship style file into the galaxy's style list.
class CShipStyleParser : public pugi::xml_tree_walker {
public:
    bool begin(pugi::xml_node& node) override;
    bool for_each(pugi::xml_node& node) override;
    bool end(pugi::xml_node& node) override;

    const CPropertyBucket& GetBucket() const { return m_bucket; }

private:
    CPropertyBucket m_bucket;
};

// The loader callback for a ship style file (given the document or any node above the root).
int32_t ReadShipStyleFile(pugi::xml_node document);

// The galaxy's style list: the template of that name as styles look it up, and adding a style
// (a listed style of the same name is replaced; the new one takes the next index).
classShipTypes* FindStyleTemplate(const char* name);
void AddShipStyleToGalaxy(classGalaxy& galaxy, CShipStyle* style);
CShipStyle* FindShipStyleInGalaxy(const classGalaxy& galaxy, const char* name);
