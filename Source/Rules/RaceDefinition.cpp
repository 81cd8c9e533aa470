// Applying a race configuration to a civilization, the default race looks, and applying a
// scenario file to a new game.
#include "Rules/RaceDefinition.h"

#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/StaticDefaults.h"
#include "Galaxy/Galaxy.h"
#include "Core/ModelHooks.h"
#include "Platform/Os/DebugOutput.h"
#include "Platform/Os/IniProfile.h"
#include "Rules/CivilizationRules.h"
#include "Rules/RaceConfig.h"
#include "Rules/RuleLookups.h"
#include "Rules/ScenarioRules.h"
#include "Rules/ShipStyle.h"
#include "Rules/SuperAbilities.h"

#include <algorithm>
#include <cstring>

namespace {

// Looks of the races that have a configuration in the base rules (0-20); races 21-35 repeat the
// major races' looks.
constexpr DefaultRaceLook kRaceLooks[21] = {
    {0xff0000ff, 0xff000529, 0xff4040c0, 0xff8080ff, 0xff0000ff, 0xfff1fbdc, 0xff004080, 0xff00ffff, 0},
    {0xffff0000, 0xff300000, 0xffc04040, 0xffff8080, 0xffff0000, 0xff5a463c, 0xffa01414, 0xffffff00, 0},
    {0xff28c83c, 0xff002808, 0xff3ca050, 0xff8cf096, 0xff28c83c, 0xffc8d2be, 0xff145a1e, 0xff78ff78, 0},
    {0xff00c8c8, 0xff002428, 0xff2896a0, 0xff8cf0f0, 0xff00c8c8, 0xffdcebf0, 0xff005a78, 0xffc8ffff, 1},
    {0xffffc800, 0xff3c2800, 0xffc8a028, 0xffffe68c, 0xffffc800, 0xfffaf0d2, 0xff966400, 0xffffa000, 0},
    {0xff965a28, 0xff1e1006, 0xff966e46, 0xffdcb482, 0xff965a28, 0xffa0968c, 0xff503214, 0xffff8c3c, 1},
    {0xff8000a0, 0xff180020, 0xff783c96, 0xffc88ce6, 0xff8000a0, 0xff3c3246, 0xffb40050, 0xffff3cc8, 1},
    {0xffc8c8c8, 0xff1e1e1e, 0xff969696, 0xfff0f0f0, 0xffc8c8c8, 0xff6e6e78, 0xffc82828, 0xffffffff, 0},
    {0xffff6400, 0xff321000, 0xffc86432, 0xffffb482, 0xffff6400, 0xff46281e, 0xffffc800, 0xffff5000, 1},
    {0xffff96c8, 0xff321424, 0xffc878a0, 0xffffc8e6, 0xffff96c8, 0xfff5ebf0, 0xffb4508c, 0xffffdcf0, 0},
    {0xff6e8c1e, 0xff141a04, 0xff6e823c, 0xffb4d26e, 0xff6e8c1e, 0xff786e5a, 0xff3c5014, 0xffc8ff50, 1},
    {0xffe6e678, 0xff282810, 0xffb4b464, 0xfffafabe, 0xffe6e678, 0xfffafaf0, 0xff7864c8, 0xffb4a0ff, 0},
    {0xffffffff, 0xff202020, 0xffaaaaaa, 0xffffffff, 0xffdcdcdc, 0xffc8c8c8, 0xff505050, 0xffc8dcff, 0},
    {0xff78dcff, 0xff182c33, 0xff5aa5bf, 0xff78dcff, 0xff78dcff, 0xffb4ffff, 0xff182c33, 0xff78dcff, 0},
    {0xffb4783c, 0xff24180c, 0xff875a2d, 0xffb4783c, 0xffb4783c, 0xfff0b478, 0xff24180c, 0xffb4783c, 0},
    {0xffffbe3c, 0xff33260c, 0xffbf8e2d, 0xffffbe3c, 0xffffbe3c, 0xfffffa78, 0xff33260c, 0xffffbe3c, 0},
    {0xffc83c28, 0xff280c08, 0xff962d1e, 0xffc83c28, 0xffc83c28, 0xffff7864, 0xff280c08, 0xffc83c28, 0},
    {0xff285ac8, 0xff081228, 0xff1e4396, 0xff285ac8, 0xff285ac8, 0xff6496ff, 0xff081228, 0xff285ac8, 0},
    {0xffe6e6ff, 0xff2e2e33, 0xffacacbf, 0xffe6e6ff, 0xffe6e6ff, 0xffffffff, 0xff2e2e33, 0xffe6e6ff, 0},
    {0xff96aa5a, 0xff1e2212, 0xff707f43, 0xff96aa5a, 0xff96aa5a, 0xffd2e696, 0xff1e2212, 0xff96aa5a, 0},
    {0xffaa64d2, 0xff22142a, 0xff7f4b9d, 0xffaa64d2, 0xffaa64d2, 0xffe6a0ff, 0xff22142a, 0xffaa64d2, 0},
};

// Indexes of the galaxy's special technologies used by the super abilities.
constexpr int32_t kSpecialAquaticWorld = 7;
constexpr int32_t kSpecialToxicAtmosphere = 8;
constexpr int32_t kSpecialBarrenWorld = 9;
constexpr int32_t kSuperAbilitiesOption = 3;
constexpr int32_t kRangeAbility = 22;

// Null text counts as empty. Length is counted in bytes: with a limit of 259, a text of 300 bytes
// keeps its first 259, and one of exactly 259 stays whole.
std::string CutRaceText(const char* text, size_t limit) {
    std::string value = text ? text : "";
    if (value.size() > limit) {
        value.resize(limit);
    }
    return value;
}

// A key without a value leaves the target as it was, so the civilization keeps the text it already
// had. This differs from the plain GetString reads in ApplyRaceDefinition, which overwrite the
// field with a default.
void TakeShortText(const CPropertyBucket& race, const char* key, std::string& target) {
    if (const char* value = race.GetValue(key)) {
        target = CutRaceText(value, CivilizationRace::kShortTextLimit);
    }
}

// The fallback passes through the same cut as a configured name, so the result never exceeds
// kFileNameLimit.
std::string FileName(const CPropertyBucket& race, const char* key, const std::string& fallback) {
    return CutRaceText(race.GetString(key, fallback.c_str()), CivilizationRace::kFileNameLimit);
}

// Null when there is no galaxy yet, so callers must accept a missing style.
CShipStyle* FindGalaxyStyle(const char* name) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? FindShipStyleInGalaxy(*galaxy, name) : nullptr;
}

// Tries three sources in turn: the style named in the configuration, then the display name with "
// Style" appended, then the first style of the galaxy. A civilization shown as "Ruv" would look
// for "Ruv Style" in the second step. The display name must therefore be set before this runs.
void ChooseShipStyle(CivilizationRace& values, const CPropertyBucket& race) {
    const char* named = race.GetString("ShipStyle", "");
    CShipStyle* style = FindGalaxyStyle(named);
    if (style == nullptr) {
        DebugMessage("WARNING: Could not find specified ship style '%s' for civilization: %s.  Trying default style "
                     "name: '%s Style'",
                     named, values.displayName.c_str(), values.displayName.c_str());
        style = FindGalaxyStyle(FormatText("%s Style", values.displayName).c_str());
    }
    if (style == nullptr) {
        DebugMessage("WARNING: Could not find civilization ship style. Using first style we can find.");
        classGalaxy* galaxy = GetGalaxy();
        // The empty check must come before front(), which is undefined on an empty container.
        style = galaxy && !galaxy->shipStyles.empty() ? galaxy->shipStyles.front() : nullptr;
        if (style == nullptr) {
            DebugMessage("WARNING: No suitable ship style was not found.");
        }
    }
    // Still null if all three attempts failed; any earlier style is overwritten in that case too.
    values.shipStyle = style;
}

// Researches (adding to the tree first) a technology for a new civilization.
void GiveTech(ICivilizationRules& civ, int32_t techId) {
    if (!civ.TreeHasTech(techId)) {
        civ.AddTechToTree(techId);
    }
    civ.CompleteResearchOnTech(techId);
}

// A technology by its id or name that exists and is not excluded.
bool FindUsableTech(int32_t techId, const char* name, TechnologyInfo& info) {
    // A given name takes precedence and techId is then ignored; without a name the id decides. An
    // id of -1 stands for no technology and is rejected before the lookup is asked.
    IRuleLookups& lookups = RuleLookups();
    if (name != nullptr) {
        return lookups.FindTechnology(name, false, info) && info.id != -1;
    }
    return techId != -1 && lookups.GetTechnology(techId, info) && !info.disabled;
}

// The index selects an entry of the galaxy's specialTechIds and is not range-checked, so pass one
// of the kSpecial constants. Nothing is granted without a galaxy or when the entry holds no usable
// technology.
void GiveSpecialTech(ICivilizationRules& civ, int32_t specialIndex) {
    classGalaxy* galaxy = GetGalaxy();
    TechnologyInfo info;
    if (galaxy != nullptr && FindUsableTech(galaxy->specialTechIds[specialIndex], nullptr, info)) {
        GiveTech(civ, info.id);
    }
}

// With research false the technology is only made available in the civilization's tree and still
// has to be researched; with true it is completed at once. An unknown name is skipped without a
// message.
void GiveNamedTech(ICivilizationRules& civ, const char* name, bool research) {
    TechnologyInfo info;
    if (!FindUsableTech(-1, name, info)) {
        return;
    }
    if (research) {
        GiveTech(civ, info.id);
    } else if (!civ.TreeHasTech(info.id)) {
        civ.AddTechToTree(info.id);
    }
}

// Reads the ability from the race values, so superAbility must be filled first. Values without a
// case here, including the -1 used when the configuration names none, grant nothing.
void GrantSuperAbility(ICivilizationRules& civ) {
    CivilizationRace& values = civ.Race();
    switch (values.superAbility) {
    case kSuperAbilityIsolationist:
        GiveSpecialTech(civ, kSpecialBarrenWorld);
        break;
    case kSuperAbilityTrader: {
        IRuleLookups& lookups = RuleLookups();
        int32_t count = lookups.GetTechnologyCount();
        // Walks the whole technology list by position and grants each enabled entry with a trade
        // or trade route bonus that this civilization is allowed to have. The grant uses info.id,
        // not the loop position.
        for (int32_t i = 0; i < count; ++i) {
            TechnologyInfo info;
            if (lookups.GetTechnology(i, info) && !info.disabled &&
                (info.tradeAbility > 0 || info.tradeRoutesAbility > 0) && civ.IsTechAllowed(info.id)) {
                GiveTech(civ, info.id);
            }
        }
        break;
    }
    case kSuperAbilityHive:
        // Assigns rather than adds, so it replaces whatever the configuration put into this
        // ability. It holds only because ApplyRaceDefinition sums the configured abilities before
        // granting the super ability.
        values.assignedAbilities[kRangeAbility] = 20;
        break;
    case kSuperAbilityAquatic:
        GiveSpecialTech(civ, kSpecialToxicAtmosphere);
        GiveSpecialTech(civ, kSpecialAquaticWorld);
        break;
    case kSuperAbilityBioWeapons:
        GiveNamedTech(civ, "GermWarfare", true);
        // Spore weapons are only placed in the tree, while germ warfare is researched outright.
        GiveNamedTech(civ, "SporeWeapons", false);
        GiveSpecialTech(civ, kSpecialToxicAtmosphere);
        break;
    case kSuperAbilitySpy:
        civ.AddEspionageAgents(1);
        GiveNamedTech(civ, "Counter Espionage", true);
        break;
    default:
        break;
    }
}

// Handles every "Tech" entry of the configuration. The civilization's tech tree must already be
// chosen, because a technology is given only if that tree contains it; unlike GiveTech, nothing is
// added to the tree here.
void GiveStartingTechs(ICivilizationRules& civ, const CPropertyBucket& race, bool newGame) {
    CivilizationRace& values = civ.Race();
    std::vector<std::string> techs;
    race.GetAllValues("Tech", techs);
    for (const std::string& name : techs) {
        TechnologyInfo info;
        // Names unknown to the rules are passed over silently; only a known technology that the
        // tree lacks is reported below.
        if (!RuleLookups().FindTechnology(name.c_str(), false, info) || info.id == -1) {
            continue;
        }
        if (civ.TreeHasTech(info.id)) {
            // A new game completes the research, while otherwise the technology is only marked as
            // known.
            if (newGame) {
                civ.CompleteResearchOnTech(info.id);
            } else {
                civ.MarkTechKnown(info.id);
            }
            continue;
        }
        // The two messages tell a tree without this technology from a civilization that has no
        // tree at all. Either way the loop goes on with the next name.
        std::string message =
            civ.HasTechTree()
                ? FormatText("Starting tech %s could not be given to %s because it was not found in their tech tree "
                             "(%s).",
                             name, values.displayName, values.techTreeName)
                : FormatText("Starting tech %s could not be given to %s because the civ has no tech tree", name,
                             values.displayName);
        os::DebugOutput(message + "\n");
        DebugError("%s", message.c_str());
    }
}

} // namespace

// The table is a function-local static, so it is built on the first call and is ready even when
// another module's start-up code asks for it first. Callers share one table and change it through
// the reference.
std::map<std::string, int32_t>& RaceNameTable() {
    static std::map<std::string, int32_t> table;
    return table;
}

const DefaultRaceLook* GetDefaultRaceLook(int32_t raceId) {
    if (raceId < 0 || raceId >= kMaxCivs) {
        return nullptr;
    }
    // Ids from 21 up cycle through the first 13 rows: 21 gives row 0, 33 gives row 12, 34 starts
    // again at row 0 and 35 gives row 1. Rows 13 to 20 are reached only by their own ids.
    return raceId < 21 ? &kRaceLooks[raceId] : &kRaceLooks[(raceId - 21) % 13];
}

// The race id must be set beforehand. An id without a look leaves the civilization unchanged.
void ApplyDefaultRaceLook(ICivilizationRules& civ) {
    CivilizationRace& values = civ.Race();
    const DefaultRaceLook* look = GetDefaultRaceLook(values.raceID);
    if (look == nullptr) {
        return;
    }
    values.raceColor = look->raceColor;
    // The look has no interface colour of its own, so the race colour serves for both.
    values.interfaceColor = look->raceColor;
    values.shadowColor = look->shadowColor;
    values.undefendedStarColor = look->undefendedStarColor;
    values.defendedStarColor = look->defendedStarColor;
    values.sectorColor = look->sectorColor;
    values.baseColor = look->baseColor;
    values.trimColor = look->trimColor;
    values.engineColor = look->engineColor;
    values.moduleStyle = look->moduleStyle;
    // There is no fallback chain as in ChooseShipStyle: if the galaxy lacks the default style, or
    // there is no galaxy, the ship style becomes null.
    values.shipStyle = FindGalaxyStyle(GetDefaultShipStyleName(values.raceID));
}

bool ApplyRaceDefinition(ICivilizationRules& civ, const CPropertyBucket* race, bool newGame) {
    if (race == nullptr) {
        return false;
    }
    CivilizationRace& values = civ.Race();
    const std::string defaultPortrait = FormatText("Gfx\\Race\\RaceImage%02lu", values.raceID);
    const std::string defaultLogo = FormatText("Gfx\\Race\\RaceLogo%02lu", values.raceID);

    // The display name comes first because the name, the short empire name and the ship style
    // search all fall back on it.
    TakeShortText(*race, "DisplayName", values.displayName);
    values.name = race->GetString("Name", values.displayName.c_str());
    values.civType = race->GetInt("CivType", 3);
    // Without a RaceID entry the id is looked up from the name and civilization type, so both must
    // have been read by now.
    values.raceID = race->HasProperty("RaceID") ? race->GetInt("RaceID", 12)
                                                : RuleLookups().GetDefaultRaceId(values.name.c_str(), values.civType);
    TakeShortText(*race, "RaceLeader", values.raceLeader);
    // A missing entry gives 0, but a value outside 0 to 2 is ignored and the previous gender
    // stays.
    int32_t gender = race->GetInt("LeaderGender", 0);
    if (gender >= 0 && gender <= 2) {
        values.leaderGender = gender;
    }
    // Cut after the default is chosen, so a display name used as the default obeys the same limit.
    values.shortEmpireName =
        CutRaceText(race->GetString("ShortEmpireName", values.displayName.c_str()), CivilizationRace::kShortTextLimit);
    values.generatedDescription = race->GetInt("GeneratedDescription", 0);
    values.description = race->GetString("Description", "");
    values.aiPersonality = race->GetInt("AIPersonality", 11);
    values.dialogueTag = race->GetString("DialogueTag", "Generic");
    // The index is derived from the tag and has to be refreshed whenever the tag changes.
    values.dialogueIndex = RuleLookups().GetDialogueTagNumber(values.dialogueTag.c_str());
    values.superAbility = race->GetInt("SuperAbility", -1);
    values.aiAbilities = race->GetInt("AIAbilities", 50);
    values.aggression = race->GetInt("Aggression", 50);
    values.financialResources = race->GetInt("FinancialResources", 100);
    values.cpuUsage = race->GetInt("CPUUsage", 0);
    values.researchAdvantage = race->GetString("ResearchAdvantage", "");
    values.abilitiesDescription = race->GetString("AbilitiesDescription", "");

    values.portrait = FileName(*race, "Portrait", defaultPortrait);
    // Falls back on the portrait just chosen above, so a configuration with only a Portrait uses
    // it for trading as well.
    values.defaultTradePortrait = FileName(*race, "DefaultTradePortrait", values.portrait);
    values.defaultTradeMovie = FileName(*race, "DefaultTradeMovie", "");
    values.friendlyTradeMovie = FileName(*race, "FriendlyTradeMovie", "");
    values.unfriendlyTradeMovie = FileName(*race, "UnfriendlyTradeMovie", "");
    values.davudiVizuzidMovie = FileName(*race, "DavudiVizuzidMovie", "");
    values.robotMovie = FileName(*race, "RobotMovie", "NewsRobot_Alien");
    values.robotImage = FileName(*race, "RobotImage", "gfx\\Message_Alien");
    values.raceMusic = FileName(*race, "RaceMusic", "Race00");
    values.logo = FileName(*race, "Logo", defaultLogo);
    TakeShortText(*race, "Homeworld", values.homeworld);
    TakeShortText(*race, "Homestar", values.homestar);
    values.alignmentScore = race->GetInt("Alignment", 50);

    // Runs after the display name is set, which it needs for its second attempt and for its
    // warning.
    ChooseShipStyle(values, *race);
    values.moduleStyle = race->GetInt("ModuleStyle", 0);
    // Colours missing from the configuration become 0; the default race look is not consulted
    // here.
    values.baseColor = race->GetColor("BaseColor", 0);
    values.interfaceColor = race->GetColor("InterfaceColor", 0);
    values.trimColor = race->GetColor("TrimColor", 0);
    values.engineColor = race->GetColor("EngineColor", 0);
    values.raceColor = race->GetColor("RaceColor", 0);
    values.shadowColor = race->GetColor("ShadowColor", 0);
    values.undefendedStarColor = race->GetColor("UndefendedStarColor", 0);
    values.defendedStarColor = race->GetColor("DefendedStarColor", 0);
    values.sectorColor = race->GetColor("SectorColor", 0);

    // The tree has to be in place before GiveStartingTechs, which checks each technology against
    // it and quotes the tree name in its error message.
    values.techTreeName = race->GetString("TechTree", "DefaultTechTree");
    if (newGame) {
        civ.SetTechTree(values.techTreeName.c_str());
    } else {
        civ.UseGalaxyTechTree(values.techTreeName.c_str());
    }
    GiveStartingTechs(civ, *race, newGame);

    for (int32_t n = 0; n < kRaceAbilityCount; ++n) {
        // Configured abilities are added to what the civilization already has, while the inherent
        // ones are overwritten. With 5 present and Ability3=10, entry 3 becomes 15, and applying
        // the same configuration again would make it 25.
        values.assignedAbilities[n] += race->GetInt(FormatText("Ability%lu", n), 0);
        values.inherentAbilities[n] = race->GetInt(GetAbilityKey(n), 0);
    }
    // HasProperty tells an explicit party 0 from a missing entry; only the latter takes the
    // civilization's default.
    values.politicalPartyID =
        race->HasProperty("PoliticalParty") ? race->GetInt("PoliticalParty", 0) : civ.GetDefaultPoliticalParty();

    classGalaxy* galaxy = GetGalaxy();
    // Granted last, on top of the finished tree and abilities, and only in a new game whose option
    // for super abilities is on. Otherwise the ability is stored in the race values without its
    // grants.
    if (newGame && galaxy != nullptr && galaxy->gameOptions[kSuperAbilitiesOption] != 0) {
        GrantSuperAbility(civ);
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Scenarios

namespace {

// Indexed by race slot, and the text forms the key names in the scenario's TECHNOLOGY section.
// Changing the order or spelling would make existing scenario files miss their entries.
constexpr const char* kScenarioRaceNames[14] = {
    "Veduza", "Dividez", "Vodadoda", "Zeriru", "Zuzeza", "Ruv",    "Vodo",
    "Vorev",  "Redivo",  "Ravavuz",  "Zirude", "Zerar",  "Custom", "KeshVarins",
};
// The Kesh Varins have two numbers: 23 is the race id by which their civilization is found, 13
// their position in the name table above.
constexpr int32_t kKeshVarinRaceId = 23;
constexpr int32_t kKeshVarinRaceSlot = 13;

// A race slot is not a civilization slot; galaxy.raceSlot translates one into the other. Returns
// null for a slot out of range, and callers also check for a slot without a civilization.
ICivilizationRules* CivilizationOfRaceSlot(const classGalaxy& galaxy, int32_t raceSlot) {
    if (raceSlot < 0 || raceSlot >= kMaxCivs) {
        return nullptr;
    }
    return CivilizationAt(galaxy.raceSlot[raceSlot]);
}

// Searches all civilization slots, not just the major ones, and returns the first with the race
// id, or null if that race is not in the game.
ICivilizationRules* FindKeshVarins() {
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        ICivilizationRules* civ = CivilizationAt(slot);
        if (civ != nullptr && civ->Race().raceID == kKeshVarinRaceId) {
            return civ;
        }
    }
    return nullptr;
}

// Writes the relation on both sides so that the two civilizations agree. A value of -1 is a
// special case: both relation scores are set to 100 and the relation stored is 1.
void SetScenarioRelation(ICivilizationRules& a, ICivilizationRules& b, int32_t relation) {
    if (relation == -1) {
        a.SetRelationScore(b.GetSlot(), 100.0f);
        b.SetRelationScore(a.GetSlot(), 100.0f);
        relation = 1;
    }
    a.SetRelation(b.GetSlot(), relation);
    b.SetRelation(a.GetSlot(), relation);
}

void ApplyRelations(const classGalaxy& galaxy, IScenarioRules& rules) {
    for (int32_t i = 0; i < kMaxMajorCivs; ++i) {
        // Each pair is visited twice and each visit writes both sides, so the later one decides
        // the relation: for races 0 and 1 the entry (0,1) is applied first and then replaced by
        // (1,0).
        for (int32_t j = 0; j < kMaxMajorCivs; ++j) {
            ICivilizationRules* a = CivilizationOfRaceSlot(galaxy, i);
            ICivilizationRules* b = CivilizationOfRaceSlot(galaxy, j);
            if (i != j && a != nullptr && b != nullptr) {
                SetScenarioRelation(*a, *b, rules.GetRelation(i, j));
            }
        }
    }
    ICivilizationRules* kesh = FindKeshVarins();
    if (kesh == nullptr) {
        return;
    }
    int32_t keshSlot = rules.GetKeshVarinSlot();
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        ICivilizationRules* other = CivilizationAt(slot);
        // The Kesh Varins may themselves occupy one of the major slots and must not get a relation
        // with themselves.
        if (other != nullptr && other != kesh) {
            SetScenarioRelation(*kesh, *other, rules.GetRelation(keshSlot, other->Race().raceID));
        }
    }
}

void ApplyUniverseValues(classGalaxy& galaxy, IScenarioRules& rules) {
    // Scenario values are centred on 50, which means no change: 60 becomes a bonus of 10 and 30
    // becomes -20.
    for (int32_t index : {3, 5, 4, 28, 9}) {
        galaxy.abilityBonus[index] = rules.GetUniverseValue(index) - 50;
    }
    // Value 7 counts the other way round, so 60 becomes -10 and 30 becomes 20.
    galaxy.abilityBonus[7] = 50 - rules.GetUniverseValue(7);
    // Divided by 20, so a value of 100 gives a tech rate of 5.
    galaxy.techRate = rules.GetUniverseValue(8) / 20;
    for (int32_t i = 0; i < 6; ++i) {
        galaxy.firstEventData[i] = rules.GetVictoryRule(i);
    }
}

void ApplyStartingFunds(const char* path, ICivilizationRules* kesh) {
    int32_t funds = os::ProfileGetInt(path ? path : "", "RULES", "StartingFunds", -1);
    // An absent entry and an explicit -1 both mean 3000. An entry of 0 is honoured and leaves the
    // major civilizations without money.
    if (funds == -1) {
        funds = 3000;
    }
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (ICivilizationRules* civ = CivilizationAt(slot)) {
            civ->SetTreasury(funds);
        }
    }
    // The Kesh Varins are only raised to the starting funds: with 3000 set, a treasury of 5000
    // outside the major slots is kept. If they hold a major slot, the loop has already set them
    // and nothing happens here.
    if (kesh != nullptr && kesh->GetTreasury() < funds) {
        kesh->SetTreasury(funds);
    }
}

// Technologies listed per race in the scenario file's TECHNOLOGY section.
void ApplyListedTechs(const classGalaxy& galaxy, const char* path, IScenarioRules* rules, ICivilizationRules* kesh) {
    for (int32_t raceSlot = 0; raceSlot <= kKeshVarinRaceSlot; ++raceSlot) {
        // Without a scenario object there is no activity information, so each slot is tried.
        if (rules != nullptr && !rules->IsRaceActive(raceSlot)) {
            continue;
        }
        // The last slot is served by the civilization found through its race id, not through the
        // galaxy's slot table.
        ICivilizationRules* civ = raceSlot == kKeshVarinRaceSlot ? kesh : CivilizationOfRaceSlot(galaxy, raceSlot);
        if (civ == nullptr || !civ->HasTechTree()) {
            continue;
        }
        const char* race = kScenarioRaceNames[raceSlot];
        // The section holds a count and then numbered entries from 0: with Ruv_Starting=2 the
        // names are read from Ruv_Starting0 and Ruv_Starting1. A missing count is 0 and reads
        // nothing.
        int32_t starting = os::ProfileGetInt(path, "TECHNOLOGY", FormatText("%s_Starting", race), 0);
        for (int32_t k = 0; k < starting; ++k) {
            std::string name = CutRaceText(
                os::ProfileGetString(path, "TECHNOLOGY", FormatText("%s_Starting%d", race, k), "").c_str(), 259);
            // The name is searched in this civilization's own tree, so a listed technology that
            // the tree lacks is skipped rather than added.
            int32_t techId = civ->FindTreeTechId(name.c_str());
            if (techId != -1) {
                GiveTech(*civ, techId);
            }
        }
        // Restrictions use the same count and numbering, and come after the starting technologies,
        // so a name in both lists is researched first and excluded afterwards.
        int32_t restricted = os::ProfileGetInt(path, "TECHNOLOGY", FormatText("%s_Restricted", race), 0);
        for (int32_t k = 0; k < restricted; ++k) {
            std::string name = CutRaceText(
                os::ProfileGetString(path, "TECHNOLOGY", FormatText("%s_Restricted%d", race, k), "").c_str(), 259);
            int32_t techId = civ->FindTreeTechId(name.c_str());
            if (techId != -1) {
                civ->ExcludeTreeTech(techId);
            }
        }
    }
}

// Technologies the scenario object names for every civilization.
void ApplyScenarioTechs(IScenarioRules& rules, ICivilizationRules* kesh) {
    std::vector<ICivilizationRules*> civs;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        if (ICivilizationRules* civ = CivilizationAt(slot)) {
            civs.push_back(civ);
        }
    }
    // The Kesh Varins are added only if no major slot already supplied them, so that they are not
    // served twice.
    if (kesh != nullptr && std::find(civs.begin(), civs.end(), kesh) == civs.end()) {
        civs.push_back(kesh);
    }
    for (const std::string& name : rules.GetStartingTechs()) {
        TechnologyInfo info;
        if (!RuleLookups().FindTechnology(name.c_str(), false, info) || info.id == -1) {
            continue;
        }
        for (ICivilizationRules* civ : civs) {
            // GiveTech adds the technology to trees that lack it, unlike the per-race lists of
            // ApplyListedTechs, which work only with what the tree holds.
            GiveTech(*civ, info.id);
        }
    }
    // Exclusion covers all trees of the game and follows the grants above.
    for (const std::string& name : rules.GetRestrictedTechs()) {
        RuleLookups().ExcludeTechInAllGameTrees(name.c_str());
    }
}

} // namespace

// Expects the civilizations and their races to be set up already, because relations, funds and
// technologies are written into them. The result is 1 on every path, so it does not tell whether
// the scenario could be read.
int32_t ApplyScenarioToGalaxy(const char* path, CScenario* scenario) {
    classGalaxy* galaxy = GetGalaxy();
    // Leaves before any hold is taken on the given scenario.
    if (galaxy == nullptr) {
        return 1;
    }
    IRulesModelLink& link = RulesModelLink();
    IGameFolders& folders = GameFolders();
    const std::string languageFolder = folders.GetLanguageDataFolder();
    const std::string englishFolder = folders.GetDefaultLanguageDataFolder();

    // A scenario handed in (the setup's) gets the galaxy's own hold; a read one comes with it.
    if (scenario != nullptr) {
        link.HoldScenario(scenario);
    }
    galaxy->scenario = scenario ? scenario : link.LoadScenario(path);
    IScenarioRules* rules = link.ScenarioRules(galaxy->scenario);
    // Not a reason to stop: funds and listed technologies are read straight from the file by path
    // and need no scenario object.
    if (rules == nullptr) {
        DebugError("Scenario %s could not be read; only its funds and technologies are applied.", path ? path : "");
    }
    if (rules != nullptr) {
        if (scenario != nullptr) {
            rules->PrepareForNewGame();
        }
        if (languageFolder != englishFolder && path != nullptr) {
            std::string translated = path;
            // Swaps the first occurrence of the default language folder for the current one. A
            // path outside that folder stays as it is, and its texts are loaded from there.
            size_t at = translated.find(englishFolder);
            if (at != std::string::npos) {
                translated.replace(at, englishFolder.size(), languageFolder);
            }
            rules->LoadTexts(translated.c_str());
        }
        rules->PrepareKind5Events();
        galaxy->disableRangeRules = rules->DisablesRange() ? 1 : 0;
        // Stored with the opposite sense to its neighbours: the scenario says whether minor races
        // are disabled, the galaxy whether they are enabled.
        galaxy->minorRacesEnabled = rules->DisablesMinorRaces() ? 0 : 1;
        galaxy->disableEspionage = rules->DisablesEspionage() ? 1 : 0;
        // Folder and file name are joined as they are, with no separator put between them.
        RuleLookups().ReloadConversationTopics(languageFolder + rules->GetConversationFile());
        ApplyRelations(*galaxy, *rules);
        ApplyUniverseValues(*galaxy, *rules);
    }

    ICivilizationRules* kesh = FindKeshVarins();
    ApplyStartingFunds(path, kesh);
    const char* iniPath = path ? path : "";
    // The file version picks one of two sources, never both. A file without the entry counts as
    // version 1 and uses the lists of the scenario object, if there is one.
    if (os::ProfileGetInt(iniPath, "INFO", "Version", 1) > 1) {
        ApplyListedTechs(*galaxy, iniPath, rules, kesh);
    } else if (rules != nullptr) {
        ApplyScenarioTechs(*rules, kesh);
    }

    // Runs last and replaces the ship style, module style and three ship colours. The other
    // colours of the race, such as the race and star colours, stay as they were.
    if (kesh != nullptr) {
        CivilizationRace& values = kesh->Race();
        values.shipStyle = FindGalaxyStyle(GetDefaultShipStyleName(kKeshVarinRaceId));
        values.moduleStyle = 5;
        values.baseColor = 0xffc80000;
        values.trimColor = 0xff000000;
        values.engineColor = 0xfffff600;
    }
    return 1;
}
