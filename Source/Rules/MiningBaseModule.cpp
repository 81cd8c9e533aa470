// Mining base module records.
#include "Rules/MiningBaseModule.h"

#include "Foundation/Helpers.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"

// Holds one module's texts and numbers, set together or through the single setters, and saves and
// restores them as an image. The texts pass through AssignStringOrClear, so null pointers are
// accepted. Save and Load walk the same two lists, seven texts and then three numbers, and nothing
// in the image tells one field from another.
void CAsteroidFieldMiningBaseModule::Set(const char* internal, const char* display, const char* next, int32_t turns,
                                         int32_t bonus, int32_t moduleCost, const char* techRequirementName,
                                         const char* descriptionText, const char* modelName,
                                         const char* thumbnailPath) {
    AssignStringOrClear(internalName, internal);
    AssignStringOrClear(displayName, display);
    AssignStringOrClear(nextModule, next);
    turnsToComplete = turns;
    bonusValue = bonus;
    cost = moduleCost;
    AssignStringOrClear(techRequirement, techRequirementName);
    AssignStringOrClear(description, descriptionText);
    AssignStringOrClear(model, modelName);
    AssignStringOrClear(thumbnail, thumbnailPath);
}

void CAsteroidFieldMiningBaseModule::SetDisplayName(const char* text) {
    AssignStringOrClear(displayName, text);
}
void CAsteroidFieldMiningBaseModule::SetNextModule(const char* text) {
    AssignStringOrClear(nextModule, text);
}
void CAsteroidFieldMiningBaseModule::SetTechRequirement(const char* text) {
    AssignStringOrClear(techRequirement, text);
}

uint32_t CAsteroidFieldMiningBaseModule::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    // Load repeats this order, and it ignores its version argument, so a field added or moved here
    // would make existing images read into the wrong fields.
    for (const std::string* text :
         {&internalName, &displayName, &nextModule, &techRequirement, &description, &model, &thumbnail}) {
        out.Text(*text);
    }
    for (int32_t value : {turnsToComplete, bonusValue, cost}) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

bool CAsteroidFieldMiningBaseModule::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    for (std::string* text :
         {&internalName, &displayName, &nextModule, &techRequirement, &description, &model, &thumbnail}) {
        // No read is checked on its own; the loops run to the end and Failed answers for all of
        // them at the return.
        reader.Text(*text);
    }
    for (int32_t* value : {&turnsToComplete, &bonusValue, &cost}) {
        reader.Int(*value);
    }
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
