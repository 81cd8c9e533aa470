// The base link to the civilizations and the lookups built on it.
#include "Rules/CivilizationRules.h"

#include "Core/ModelServices.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Rules/ShipStyle.h"

namespace {
// Applies the identity, picture, behaviour and colour edits of a race, and finds civilizations by
// slot or name hash. Names pass through one shared cut to 31 characters before they are stored.
// The lookups go from the galaxy's slot to a civilization object, then through the installed link
// to its rules view, so either a missing galaxy or a link that answers null ends in a null result
// that callers must handle.
std::string ShortText(const std::string& text) {
    return text.substr(0, CivilizationRace::kShortTextLimit);
}
} // namespace

void CivilizationRace::SetEmpireName(const std::string& text, bool shortToo) {
    displayName = ShortText(text);
    name = displayName;
    if (shortToo) {
        shortEmpireName = displayName;
    }
}

void CivilizationRace::SetDisplayName(const std::string& text) {
    displayName = ShortText(text);
}

void CivilizationRace::SetLeaderName(const std::string& text) {
    raceLeader = ShortText(text);
}

void CivilizationRace::SetIdentity(const std::string& empire, const std::string& shortName, const std::string& leader,
                                   const std::string& homeworldName) {
    // The false keeps the empire name out of the short name, which has its own text and is stored
    // next.
    SetEmpireName(empire, false);
    shortEmpireName = ShortText(shortName);
    raceLeader = ShortText(leader);
    homeworld = ShortText(homeworldName);
}

void CivilizationRace::ClearIdentity() {
    displayName.clear();
    name.clear();
    raceLeader.clear();
    homeworld.clear();
    homestar.clear();
    // The party is read from a default-made race, so it follows the member's initial value if that
    // changes.
    politicalPartyID = CivilizationRace{}.politicalPartyID;
}

void CivilizationRace::SetLogo(const std::string& file) {
    logo = file.substr(0, kFileNameLimit);
}

// Without the trade files, the trade portrait and movies of the previous picture remain. With
// them, "Gfx/Races/Foo.png" gives the trade portrait "Gfx/Races/Foo_Trade.png" and movies such as
// "Foo_neutral.bik", which carry no folder.
void CivilizationRace::SetPortrait(const std::string& path, bool withTradeFiles) {
    portrait = path.substr(0, kFileNameLimit);
    if (!withTradeFiles) {
        return;
    }
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // The dot is looked for after the folder has been split off, so a dot in a folder name is not
    // mistaken for the start of the extension. A file without a dot keeps its full name as the
    // stem.
    const size_t fileDot = file.find_last_of('.');
    const std::string stem = fileDot == std::string::npos ? file : file.substr(0, fileDot);
    const std::string extension = fileDot == std::string::npos ? std::string() : file.substr(fileDot);
    defaultTradePortrait = folder + stem + "_Trade" + extension;
    defaultTradeMovie = stem + "_neutral.bik";
    friendlyTradeMovie = stem + "_happy.bik";
    unfriendlyTradeMovie = stem + "_angry.bik";
    davudiVizuzidMovie = stem + "_Small.bik";
}

void CivilizationRace::SetRaceDescription(const std::string& text, int32_t generated) {
    description = text;
    generatedDescription = generated;
}

void CivilizationRace::SetBehaviour(int32_t personality, const std::string& tag, int32_t aggressionValue,
                                    int32_t alignment, int32_t cpu) {
    aiPersonality = personality;
    dialogueTag = tag;
    aggression = aggressionValue;
    alignmentScore = alignment;
    cpuUsage = cpu;
}

void CivilizationRace::SetAiStrength(int32_t abilities, int32_t money) {
    aiAbilities = abilities;
    financialResources = money;
}

void CivilizationRace::SetColours(uint32_t hull, uint32_t trim, uint32_t engine, uint32_t race, uint32_t interface) {
    baseColor = hull;
    trimColor = trim;
    engineColor = engine;
    raceColor = race;
    interfaceColor = interface;
    // The sector and star colours are copies taken now; changing interfaceColor later does not
    // carry over to the stars.
    sectorColor = race;
    undefendedStarColor = interface;
    defendedStarColor = interface;
}

// The base link's answers are neutral ones: null, an empty name or no action. A derived link
// overrides what it supports.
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
    // The services record is consulted on each call, so a link installed later takes effect at
    // once; do not keep the returned reference across such a change.
    IRulesModelLink* installed = Services().rulesLink;
    return installed ? *installed : DefaultRulesModelLink();
}

void SetAlignmentScore(ICivilizationRules& civ, int32_t score) {
    // Only the top is limited: 130 is stored as 100, while -20 is stored unchanged.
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
    // An empty slot may pass a null civilization to the link, whose contract is to answer null for
    // it.
    return galaxy ? RulesModelLink().CivilizationRules(galaxy->GetCivilization(slot)) : nullptr;
}

ICivilizationRules* CurrentPlayerCivilization() {
    return CivilizationAt(g_currentPlayer);
}

ICivilizationRules* FindCivilizationRulesByNameHash(uint32_t hash) {
    // Slots are tried in rising order, so the lowest one wins if two share a hash. The observed
    // slot, kMaxCivs, lies outside the loop.
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        ICivilizationRules* civ = CivilizationAt(slot);
        if (civ != nullptr && civ->GetNameHash() == hash) {
            return civ;
        }
    }
    return nullptr;
}
