// The saved image of a ship design: written in the current layout, read in every layout that
// saved games since the first have used.
#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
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

void ReadText(MemBuffer& in, std::string& text) {
    char buffer[kTextCapacity];
    const char* read = in.ReadCString(buffer, kTextCapacity);
    text = read ? buffer : "";
}

// A zero-terminated text; false (and the buffer marked overrun) when no terminator is left.
bool ReadTerminatedText(MemBuffer& in, std::string& text) {
    text.clear();
    uint32_t position = in.GetPosition();
    uint32_t size = in.GetSize();
    if (position >= size) {
        in.ReadBlock(1);
        return false;
    }
    const uint8_t* start = in.GetDataPointer() + position;
    const void* zero = std::memchr(start, 0, size - position);
    if (zero == nullptr) {
        in.ReadBlock(size - position + 1);
        return false;
    }
    uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - start);
    text.assign(reinterpret_cast<const char*>(start), length);
    in.ReadBlock(length + 1);
    return true;
}

bool Remaining(const MemBuffer& in, uint32_t bytes) {
    return in.GetPosition() <= in.GetSize() && in.GetSize() - in.GetPosition() >= bytes;
}

} // namespace

int32_t classShipTypes::Save(MemBuffer& buffer) const {
    MemBufferChunk chunk;
    chunk.Begin(&buffer, MemBufferChunk::Writing, 0);
    buffer.WriteValue(kShipDesignImageVersion);
    buffer.WriteValue(designId);
    buffer.WriteValue(userDefined);
    buffer.WriteString(name);
    buffer.WriteString(displayName);
    buffer.WriteString(description);
    buffer.WriteString(model);
    buffer.WriteValue(kShipDesignStatsSize);
    WriteShipDesignStats(buffer, baseStats);
    WriteShipDesignStats(buffer, currentStats);
    buffer.WriteValue(static_cast<int32_t>(requiredTechs.size()));
    for (int32_t techId : requiredTechs) {
        buffer.WriteValue(techId);
    }
    buffer.WriteValue(hidden);
    buffer.WriteValue(ownerKey);
    buffer.WriteValue(static_cast<int32_t>(definition.GetCount()));
    for (const auto& [key, value] : definition.GetProperties()) {
        buffer.WriteString(key);
        buffer.WriteString(value);
    }
    buffer.WriteValue(impossible);
    // Component names are zero-terminated texts; parked names are counted strings.
    buffer.WriteValue(static_cast<int32_t>(components.size()));
    for (CComponentDef* component : components) {
        const char* componentName = component && component->GetName() ? component->GetName() : "";
        buffer.Write(componentName, static_cast<uint32_t>(std::strlen(componentName) + 1));
    }
    buffer.WriteValue(static_cast<int32_t>(parkedComponents.size()));
    for (CComponentDef* component : parkedComponents) {
        buffer.WriteString(component && component->GetName() ? component->GetName() : "");
    }
    buffer.WriteValue(revision);
    buffer.WriteValue(logistics);
    buffer.WriteValue(autoDesigned);
    buffer.WriteValue(deleted);
    buffer.WriteValue(isTemplate);
    buffer.WriteValue(creationTurn);
    return static_cast<int32_t>(chunk.End());
}

bool classShipTypes::Load(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version) {
    MemBuffer in(&GetMemPool(MemPool::UIGame));
    in.Attach(data, size, false);
    auto finish = [&](bool result) {
        if (consumed != nullptr) {
            *consumed = in.GetBytesRead();
        }
        in.Detach();
        return result;
    };

    if (version == 0 || version >= kVersionWithImageVersionWord) {
        int32_t word = 0;
        in.ReadValue(word);
        if (word != kShipDesignImageVersion) {
            // An image of another layout cannot be read field by field: refuse it whole.
            DebugError("Ship type image has version %d where %d is expected; it is not read.", word,
                       kShipDesignImageVersion);
            return finish(false);
        }
    }
    in.ReadValue(designId);
    designId = -1;
    in.ReadValue(userDefined);
    ReadText(in, name);
    ReadText(in, displayName);
    ReadText(in, description);
    ReadText(in, model);

    if (version >= kVersionWithStatsSize) {
        uint32_t statsSize = 0;
        in.ReadValue(statsSize);
        if (statsSize > kLargestStatsImage) {
            DebugError("Ship type %s has a stats image of %u bytes; it is not read.", name.c_str(), statsSize);
            return finish(false);
        }
        ReadShipDesignStats(in, statsSize, baseStats);
        ReadShipDesignStats(in, statsSize, currentStats);
    } else if (version == kVersionWithFortitude) {
        ReadShipDesignStats(in, kShipDesignStatsSize, baseStats);
        ReadShipDesignStats(in, kShipDesignStatsSize, currentStats);
    } else {
        ConvertOldShipStats(in, baseStats);
        ConvertOldShipStats(in, currentStats);
    }

    int32_t techCount = 0;
    in.ReadValue(techCount);
    requiredTechs.clear();
    for (int32_t i = 0; i < techCount && in.GetStatus() == kStatusOk; ++i) {
        if (version != 0) {
            int32_t techId = 0;
            in.ReadValue(techId);
            requiredTechs.push_back(techId);
        } else {
            std::string techName;
            in.ReadString(techName);
            TechnologyInfo tech;
            requiredTechs.push_back(RuleLookups().FindTechnology(techName.c_str(), true, tech) ? tech.id : 0);
        }
    }
    in.ReadValue(hidden);
    in.ReadValue(ownerKey);
    if (userDefined) {
        if (ICivilizationRules* player = CurrentPlayerCivilization()) {
            ownerKey = static_cast<int32_t>(player->GetNameHash());
        }
    }

    definition.Clear();
    if (version >= kVersionWithProperties) {
        int32_t propertyCount = 0;
        in.ReadValue(propertyCount);
        for (int32_t i = 0; i < propertyCount && in.GetStatus() == kStatusOk; ++i) {
            std::string key;
            std::string value;
            in.ReadString(key);
            in.ReadString(value);
            if (!key.empty() && !value.empty()) {
                definition.AddProperty(key, value);
            }
        }
    }
    if (version < kVersionWithImpossibleWord) {
        std::vector<std::string> requirements;
        definition.GetAllValues("Tech_Requirement", requirements);
        impossible = 0;
        for (const std::string& requirement : requirements) {
            if (requirement == "ImpossibleTech") {
                impossible = 1;
            }
        }
    } else {
        in.ReadValue(impossible);
    }

    int32_t hullLogistics = 0;
    rangeComponentCount = 1;
    components.clear();
    int32_t componentCount = 0;
    in.ReadValue(componentCount);
    for (int32_t i = 0; i < componentCount && in.GetStatus() == kStatusOk; ++i) {
        std::string componentName;
        if (!ReadTerminatedText(in, componentName)) {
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
    if (version >= kVersionWithProperties) {
        int32_t parkedCount = 0;
        in.ReadValue(parkedCount);
        for (int32_t i = 0; i < parkedCount && in.GetStatus() == kStatusOk; ++i) {
            std::string componentName;
            in.ReadString(componentName);
            CComponentDef* component = GetComponentDef(componentName.c_str());
            if (component == nullptr) {
                DebugMessage("Cannot find component %s for shiptype %s.", componentName.c_str(), displayName.c_str());
                continue;
            }
            parkedComponents.push_back(component);
        }
    }

    in.ReadValue(revision);
    in.ReadValue(logistics);
    if (logistics == 0) {
        logistics = hullLogistics;
    }
    in.ReadValue(autoDesigned);
    in.ReadValue(deleted);
    if (deleted != 0 && deleted != 1) {
        deleted = 0;
    }
    if (deleted == 1) {
        hidden = 1;
    }
    bool complete = in.GetStatus() == kStatusOk;
    // Older images end before the template word and the creation turn.
    isTemplate = 0;
    if (complete && Remaining(in, 4)) {
        in.ReadValue(isTemplate);
    }
    if (complete && Remaining(in, 4)) {
        in.ReadValue(creationTurn);
    }
    if (!complete) {
        DebugError("Ship type %s: its saved image is cut short.", name.c_str());
    }
    return finish(complete);
}
