// Invasion tactic records.
#include "Rules/InvasionTactic.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RandomEvent.h"

// Fills a tactic from a rule record, prices it for a civilization, and writes and restores its
// saved image. The image names no fields, so Save and the newer branch of Load must list the same
// fields in the same order. The older branch differs in the texts alone; the numbers after them
// are read alike for each version. savedValue travels through the image and is not touched by
// ReadRecord.
void classInvasionTactic::ReadRecord(const CPropertyBucket& record) {
    cost = record.GetInt("Cost", 0);
    internalName = record.GetString("InternalName", "");
    displayName = record.GetString("DisplayName", "");
    // The description goes through the setter for its CleanDataText pass; the other texts are
    // stored as the record gives them.
    SetDescription(record.GetString("Description", ""));
    image = record.GetString("Image", "");
    techRequirement = record.GetString("Tech_Requirement", "");
    luckFactor = record.GetInt("LuckFactor", 0);
    preRequirement = record.GetInt("PreRequirement", 0);
    preReqValue = record.GetInt("PreReqValue", 0);
    bonusType = record.GetInt("BonusType", 0);
    bonusValueMin = record.GetInt("BonusValueMin", 0);
    bonusValueMax = record.GetInt("BonusValueMax", 0);
    planetQualityPenaltyMin = record.GetInt("PlanetQualityPenaltyMin", 0);
    planetQualityPenaltyMax = record.GetInt("PlanetQualityPenaltyMax", 0);
    influencePenaltyMin = record.GetInt("InfluencePenaltyMin", 0);
    influencePenaltyMax = record.GetInt("InfluencePenaltyMax", 0);
    improvementPenaltyMin = record.GetInt("ImprovementPenaltyMin", 0);
    improvementPenaltyMax = record.GetInt("ImprovementPenaltyMax", 0);
}

void classInvasionTactic::SetDescription(const char* text) {
    description = CleanDataText(text);
}

int32_t classInvasionTactic::GetCost(ICivilizationRules* civ) const {
    // The null test guards the call, and a null civilization falls through to the base cost.
    return civ != nullptr && civ->OwnsAgentFreeAchievement("NoMercyInvasionCenter") ? 0 : cost;
}

uint32_t classInvasionTactic::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    for (const std::string* text : {&internalName, &displayName, &description, &image, &techRequirement}) {
        out.Text(*text);
    }
    out.Value<int32_t>(savedValue);
    out.Value<int32_t>(cost);
    for (int32_t value : {luckFactor, preRequirement, preReqValue, bonusType, bonusValueMin, bonusValueMax,
                          planetQualityPenaltyMin, planetQualityPenaltyMax, influencePenaltyMin, influencePenaltyMax,
                          improvementPenaltyMin, improvementPenaltyMax}) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

bool classInvasionTactic::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version) {
    ImageReader reader(data, length);
    // Version 10 is the first read in the form Save writes; 9 and below take the block form.
    if (version > 9) {
        for (std::string* text : {&internalName, &displayName, &description, &image, &techRequirement}) {
            reader.Text(*text);
        }
    } else {
        // Older images hold the texts as fixed-size blocks in three widths.
        uint32_t n = reader.Width();
        // One width covers both names, so a width of 50 means 100 bytes of text before the next
        // width.
        reader.FixedText(internalName, n);
        reader.FixedText(displayName, n);
        n = reader.Width();
        reader.FixedText(description, n);
        n = reader.Width();
        // The third width is likewise shared, by the picture and the technology name.
        reader.FixedText(image, n);
        reader.FixedText(techRequirement, n);
    }
    reader.Int(savedValue);
    reader.Int(cost);
    for (int32_t* value : {&luckFactor, &preRequirement, &preReqValue, &bonusType, &bonusValueMin, &bonusValueMax,
                           &planetQualityPenaltyMin, &planetQualityPenaltyMax, &influencePenaltyMin,
                           &influencePenaltyMax, &improvementPenaltyMin, &improvementPenaltyMax}) {
        reader.Int(*value);
    }
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    // The result is checked once, after all the reads; a false answer does not bring back the
    // values held before the call.
    return !reader.Failed();
}
