// The saved image of a ship design: written in the current layout, read in every layout that
// saved games since the first have used.
#include "Foundation/DebugLog.h"
#include "Foundation/ImageFields.h"
#include "Rules/CivilizationRules.h"
#include "Rules/ComponentDef.h"
#include "Rules/RuleLookups.h"
#include "Rules/ShipTypes.h"

#include <cstring>

namespace {

// Texts are read into a 999-byte buffer: at most 998 characters survive.
constexpr uint32_t kTextCapacity = 999;
// A stats image larger than this is taken for damage rather than a future layout.
constexpr uint32_t kLargestStatsImage = 4096;

// First saved-game versions of the layout changes.
constexpr int32_t kVersionWithImageVersionWord = 8;
constexpr int32_t kVersionWithFortitude = 67;
constexpr int32_t kVersionWithStatsSize = 68;
constexpr int32_t kVersionWithProperties = 69;
constexpr int32_t kVersionWithImpossibleWord = 70;

// A counted text cut to what the 999-byte text buffer keeps.
void ReadText(ImageReader& in, std::string& text) {
    in.Text(text);
    if (text.size() > kTextCapacity - 1) {
        text.resize(kTextCapacity - 1);
    }
}

// The design's last words, in their saved order.
struct ShipTypesImageLayout {
    static constexpr ImageField<classShipTypes> kTail[] = {
        Field<&classShipTypes::revision>(),
        Field<&classShipTypes::logistics>(),
        Field<&classShipTypes::autoDesigned>(),
        Field<&classShipTypes::deleted>(),
    };
};

} // namespace

int32_t classShipTypes::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Int(kShipDesignImageVersion);
    out.Int(designId);
    out.Int(userDefined);
    out.Text(name);
    out.Text(displayName);
    out.Text(description);
    out.Text(model);
    out.UInt(kShipDesignStatsSize);
    WriteShipDesignStats(out, baseStats);
    WriteShipDesignStats(out, currentStats);
    out.Int(static_cast<int32_t>(requiredTechs.size()));
    for (int32_t techId : requiredTechs) {
        out.Int(techId);
    }
    out.Int(hidden);
    out.Int(ownerKey);
    out.Int(static_cast<int32_t>(definition.GetCount()));
    for (const auto& [key, value] : definition.GetProperties()) {
        out.Text(key);
        out.Text(value);
    }
    out.Int(impossible);
    // Component names are zero-terminated texts; parked names are counted strings.
    out.Int(static_cast<int32_t>(components.size()));
    for (CComponentDef* component : components) {
        const char* componentName = component && component->GetName() ? component->GetName() : "";
        out.Bytes(componentName, static_cast<uint32_t>(std::strlen(componentName) + 1));
    }
    out.Int(static_cast<int32_t>(parkedComponents.size()));
    for (CComponentDef* component : parkedComponents) {
        out.Text(component && component->GetName() ? component->GetName() : "");
    }
    WriteFields(out, *this, ShipTypesImageLayout::kTail);
    out.Int(isTemplate);
    out.Int(creationTurn);
    return static_cast<int32_t>(out.EndBlock(start));
}

bool classShipTypes::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    ImageReader in(data, size);
    auto finish = [&](bool result) {
        if (consumed != nullptr) {
            *consumed = in.Position();
        }
        return result;
    };

    // The oldest images (version 0) and those since the version word carry it. The layout
    // follows the saved game's version, so an image with another word is still read whole (a
    // section reader goes on after it by the bytes consumed) and then answered as a failure.
    int32_t word = kShipDesignImageVersion;
    if (version == 0 || version >= kVersionWithImageVersionWord) {
        word = in.ReadInt();
    }
    in.Int(designId);
    designId = -1;
    in.Int(userDefined);
    ReadText(in, name);
    ReadText(in, displayName);
    ReadText(in, description);
    ReadText(in, model);

    // Since the stats size word, a stats block of another size is read as far as it goes.
    if (version >= kVersionWithStatsSize) {
        uint32_t statsSize = in.ReadUInt();
        if (statsSize > kLargestStatsImage) {
            DebugError("Ship type %s has a stats image of %u bytes; it is not read.", name.c_str(), statsSize);
            return finish(false);
        }
        ReadShipDesignStats(in, statsSize, baseStats);
        ReadShipDesignStats(in, statsSize, currentStats);
    } else if (version == kVersionWithFortitude) {
        // The first images with the fortitude strength give no stats size.
        ReadShipDesignStats(in, kShipDesignStatsSize, baseStats);
        ReadShipDesignStats(in, kShipDesignStatsSize, currentStats);
    } else {
        // Images before the fortitude strength hold the 108-byte stats.
        ConvertOldShipStats(in, baseStats);
        ConvertOldShipStats(in, currentStats);
    }

    // The oldest images name their technologies; later ones give ids (4 bytes each at least).
    uint32_t techCount = 0;
    in.ReadCount(techCount, 4);
    requiredTechs.clear();
    for (uint32_t i = 0; i < techCount && !in.Failed(); ++i) {
        if (version != 0) {
            requiredTechs.push_back(in.ReadInt());
        } else {
            std::string techName;
            in.Text(techName);
            TechnologyInfo tech;
            requiredTechs.push_back(RuleLookups().FindTechnology(techName.c_str(), true, tech) ? tech.id : 0);
        }
    }
    in.Int(hidden);
    in.Int(ownerKey);
    if (userDefined) {
        if (ICivilizationRules* player = CurrentPlayerCivilization()) {
            ownerKey = static_cast<int32_t>(player->GetNameHash());
        }
    }

    definition.Clear();
    // Older images keep no definition properties: the design starts with none.
    if (version >= kVersionWithProperties) {
        // Each property is two counted texts.
        uint32_t propertyCount = 0;
        in.ReadCount(propertyCount, 8);
        for (uint32_t i = 0; i < propertyCount && !in.Failed(); ++i) {
            std::string key;
            std::string value;
            in.Text(key);
            in.Text(value);
            if (!key.empty() && !value.empty()) {
                definition.AddProperty(key, value);
            }
        }
    }
    if (version < kVersionWithImpossibleWord) {
        // Older images mark an impossible design by its technology requirement only.
        std::vector<std::string> requirements;
        definition.GetAllValues("Tech_Requirement", requirements);
        impossible = 0;
        for (const std::string& requirement : requirements) {
            if (requirement == "ImpossibleTech") {
                impossible = 1;
            }
        }
    } else {
        in.Int(impossible);
    }

    int32_t hullLogistics = 0;
    rangeComponentCount = 1;
    components.clear();
    // Each component name takes at least its terminating zero.
    uint32_t componentCount = 0;
    in.ReadCount(componentCount, 1);
    for (uint32_t i = 0; i < componentCount && !in.Failed(); ++i) {
        std::string componentName;
        if (!in.TerminatedText(componentName)) {
            break;
        }
        CComponentDef* component = GetComponentDef(componentName.c_str());
        if (component == nullptr) {
            DebugMessage("Cannot find component %s for shiptype %s.", componentName.c_str(), displayName.c_str());
            continue;
        }
        components.push_back(component);
        if (component->GetInt("Range", 0) > 0) {
            ++rangeComponentCount;
        }
        if (component->GetClass() == kComponentHull) {
            hullLogistics = component->GetInt("Logistics", 0);
        }
    }
    parkedComponents.clear();
    // Older images park no components: the list starts empty.
    if (version >= kVersionWithProperties) {
        uint32_t parkedCount = 0;
        in.ReadCount(parkedCount, 4);
        for (uint32_t i = 0; i < parkedCount && !in.Failed(); ++i) {
            std::string componentName;
            in.Text(componentName);
            CComponentDef* component = GetComponentDef(componentName.c_str());
            if (component == nullptr) {
                DebugMessage("Cannot find component %s for shiptype %s.", componentName.c_str(), displayName.c_str());
                continue;
            }
            parkedComponents.push_back(component);
        }
    }

    ReadFields(in, *this, ShipTypesImageLayout::kTail, version);
    if (logistics == 0) {
        logistics = hullLogistics;
    }
    if (deleted != 0 && deleted != 1) {
        deleted = 0;
    }
    if (deleted == 1) {
        hidden = 1;
    }
    const bool complete = !in.Failed();
    // Older images end before the template word and the creation turn.
    isTemplate = 0;
    if (complete) {
        in.TryInt(isTemplate);
        in.TryInt(creationTurn);
    }
    if (!complete) {
        DebugError("Ship type %s: its saved image is cut short.", name.c_str());
    }
    if (word != kShipDesignImageVersion) {
        DebugError("Ship type %s: its saved image has version %d where %d is expected.", name.c_str(), word,
                   kShipDesignImageVersion);
        return finish(false);
    }
    return finish(complete);
}
