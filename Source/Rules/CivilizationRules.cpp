// The base link to the civilizations and the lookups built on it.
#include "Rules/CivilizationRules.h"

#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipStyle.h"

ICivilizationRules* IRulesModelLink::CivilizationRules(classCivilization*) {
    return nullptr;
}
classCivilization* IRulesModelLink::NewCivilization(int32_t, int32_t, int32_t) {
    return nullptr;
}
IScenarioRules* IRulesModelLink::ScenarioRules(CScenario*) {
    return nullptr;
}
CScenario* IRulesModelLink::LoadScenario(const char*) {
    return nullptr;
}
void IRulesModelLink::ReleaseScenario(CScenario*) {}
void IRulesModelLink::ReleaseCampaign(CCampaign*) {}
void IRulesModelLink::HoldScenario(CScenario*) {}
void IRulesModelLink::HoldCampaign(CCampaign*) {}
std::string IRulesModelLink::CampaignName(const CCampaign*) {
    return {};
}
ICustomMapRules* IRulesModelLink::CustomMaps() {
    return nullptr;
}

IRulesModelLink& RulesModelLink() {
    IRulesModelLink* installed = Services().rulesLink;
    return installed ? *installed : DefaultRulesModelLink();
}

void SetAlignmentScore(ICivilizationRules& civ, int32_t score) {
    civ.Race().alignmentScore = score > 100 ? 100 : score;
}

const char* GetShipStylePrefix(ICivilizationRules& civ) {
    CShipStyle* style = civ.Race().shipStyle;
    if (style == nullptr) {
        DebugMessage("WARNING: Civilization %s has no ship style.", civ.Race().name.c_str());
        return nullptr;
    }
    return style->GetPrefix().c_str();
}

ICivilizationRules* CivilizationAt(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? RulesModelLink().CivilizationRules(galaxy->GetCivilization(slot)) : nullptr;
}

ICivilizationRules* CurrentPlayerCivilization() {
    return CivilizationAt(g_currentPlayer);
}

ICivilizationRules* FindCivilizationRulesByNameHash(uint32_t hash) {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        ICivilizationRules* civ = CivilizationAt(slot);
        if (civ != nullptr && civ->GetNameHash() == hash) {
            return civ;
        }
    }
    return nullptr;
}
