// The civilization record: construction, reset, destruction and the plain accessors.
#include "Civs/Civilization.h"

#include "Civs/Lease.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Planets/Agent.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Core/ModelHooks.h"
#include "Ships/TradeRoute.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"

#include <algorithm>
#include <cstring>
#include "Ships/StarShip.h"

namespace {

// Personality values 0-11.
constexpr int32_t kMaxPersonality = 11;
// Planning state the computer players keep, reset to "none".
constexpr uint32_t kNoValue = 0xFFFFFFFFu;

} // namespace

// Compares letter by letter in lower case, so "Abc" and "abC" count as the same key in
// namedImprovements. The cast to unsigned char is needed because tolower is undefined for negative
// values, which a plain char above 127 can give.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The slot picks the default pictures and is stamped on the trade routes, but slotIndex itself
// stays 0 until it is stored from outside.
classCivilization::classCivilization(int32_t slot) {
    aiPersonality = 11;
    leaderGender = 1;
    dialogueIndex = 12;
    // The tag every race without one of its own speaks by (the race files and saved games give it
    // too); a civilization no race file fills, the monsters', keeps it through a save.
    dialogueTag = "Generic";
    raceMusic.clear();
    civType = kCivTypeMajor;
    if (slot >= kMaxMajorCivs) {
        // One draw serves the portrait, the trade portrait, the logo and the race id, so they
        // belong together. A draw of 12 gives 12 % 5 + 3 = 5 and so RaceImage55.png.
        const int32_t r = RuntimeRand() % 5 + 3;
        portrait = FormatText("Gfx\\Race\\RaceImage5%lu.png", r);
        defaultTradePortrait = FormatText("Gfx\\Race\\Trade_Minor%lu.png", r);
        logo = FormatText("Gfx\\Race\\RaceLogo1%lu.png", r);
        raceID = r;
    } else {
        raceID = 12;
        portrait = "Gfx\\Race\\Race_Custom.png";
        logo = "Gfx\\Race\\RaceLogo_default.png";
    }
    classGalaxy* galaxy = GetGalaxy();
    // Without a galaxy the progress table starts empty, and it has to be resized before
    // technologies are looked up in it.
    techCount = galaxy ? galaxy->techCount : 0;
    // A negative count is raised to 0 first, as the cast to size_t would otherwise ask for an
    // enormous table.
    techProgress.assign(static_cast<size_t>(std::max(techCount, 0)), 0);
    alignmentScore = 50;
    raceColor = 0xFFC7B299;
    shadowColor = 0xFF808080;
    undefendedStarColor = 0xFF808080;
    defendedStarColor = 0xFFFFFFFF;
    sectorColor = 0xFFC7B299;
    moduleStyle = 0;
    baseColor = 0xFFFFFFFF;
    trimColor = 0xFF000000;
    engineColor = 0xFF00FFFF;
    interfaceColor = 0xFF00CCFF;
    aiAbilities = 50;
    aggression = 50;
    financialResources = 100;
    superAbility = -1;
    grudge.fill(1.0f);
    ClearDesignTables();
    for (size_t i = 0; i < tradeRoutes.size(); ++i) {
        // Every slot gets its route object here, so an unused slot holds an idle route and not a
        // null pointer.
        tradeRoutes[i] = std::make_unique<classTradeRoute>();
        tradeRoutes[i]->ownerSlot = slot;
        tradeRoutes[i]->slotIndex = static_cast<int32_t>(i);
    }
}

classCivilization::~classCivilization() {
    DestroyLists();
    // The designs the planner holds of its own are the role designs still waiting for the main
    // thread (marked per role): they are in no galaxy list and go with the civilization. The
    // per-role marks stand for the record's single ownership flag, which nothing sets; every
    // other design belongs to the galaxy's list and is not freed here.
    for (size_t role = 0; role < currentDesigns.size(); ++role) {
        if (designPendingFlags[role] != 0 && currentDesigns[role] != nullptr) {
            classShipTypes* pending = currentDesigns[role];
            // ForgetDesign empties every role slot that holds the design, so a design shared by
            // two roles is null when the loop reaches the second one and is not deleted twice.
            ForgetDesign(pending);
            delete pending;
        }
    }
    EndAllTreaties();
}

void classCivilization::DestroyLists() {
    messageLog.clear();
    hostileAgents.clear();
    placedAgents.clear();
    if (leases != nullptr) {
        leases->DeleteAll();
        leases = nullptr;
    }
    if (payments != nullptr) {
        payments->DeleteAll();
        payments = nullptr;
    }
    messageHistory.Clear();
}

// Used by the constructor and by ResetState. It only drops the pointers to designs and frees none
// of them.
void classCivilization::ClearDesignTables() {
    for (auto& row : designTable) {
        row.fill(nullptr);
    }
    currentDesigns.fill(nullptr);
    designRoleTurns.fill(0);
    designRoleFlags.fill(0);
    // These six roles start with their flag on, which marks the human player's automatic design
    // roles; the others start off.
    for (int32_t role : {1, 2, 4, 5, 15, 16}) {
        designRoleFlags[static_cast<size_t>(role)] = 1;
    }
    planningTriples[0].fill(kNoValue);
    planningTriples[1].fill(0);
    planningTriples[2].fill(kNoValue);
    planningTriples[3].fill(0);
    planningValues.fill(-1);
}

// Works field by field, so a new per-game field needs its own line here. This body leaves the
// treasury, the technology progress and the message lists as they are.
void classCivilization::ResetState() {
    solarWingTurn = -1;
    agentBudget = 0;
    agentsTrained = 0;
    agentsAvailable = 0;
    capitalPlanet = nullptr;
    territoryShare = 0;
    intelligence = 1;
    government = 0;
    surrenderedTo = nullptr;
    colonyCount = 0;
    accumulatedInfluence = 0;
    nameHash = 0;
    // With the mark cleared, the next GetNameHash computes the hash again from the display name.
    nameHashValid = 0;
    // The thirteenth series (owned special objects) runs on across a reset.
    history.Clear(0, static_cast<size_t>(kHistoryTypes - 1));
    assignedAbilities.fill(0);
    abilityTotals.fill(0);
    inherentAbilities.fill(0);
    // The total-ship counter and the two starbase sums run on too.
    numStarbasesByType.fill(0);
    numAttackers = 0;
    numDefenders = 0;
    numSpecialShips = 0;
    numStarbases = 0;
    numUndefendedPlanets = 0;
    numTransports = 0;
    numFreighters = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        // The entry for the civilization's own slot keeps its value; toward all others the
        // relation falls to 0, not met.
        if (slot != slotIndex) {
            relations[static_cast<size_t>(slot)] = 0;
        }
    }
    warDeclaredTurn.fill(0);
    peaceTurn.fill(0);
    embargo.fill(0);
    warned.fill(0);
    for (auto& table : diplomacyMemory) {
        table.fill(0);
    }
    espionagePoints.fill(0);
    aidGiven.fill(0);
    foreignAidPercent.fill(0);
    destabilization.fill(0);
    destabilizationTotal = 0;
    // The starting grudge is 1, as in the constructor, so this table must not be zeroed with the
    // others.
    grudge.fill(1.0f);
    ClearDesignTables();
    ResetPlanningRecord();
    namedImprovements.clear();
    summaryRecords = SummaryRecords{};
    intelligencePoints.fill(0);
    if (classGalaxy* galaxy = GetGalaxy()) {
        for (classPlanet* planet : galaxy->planets) {
            if (planet != nullptr) {
                for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
                    // The counts of all slots are cleared on each planet, not just this
                    // civilization's.
                    planet->SetPlanningCount(slot, 0);
                }
            }
        }
        if (galaxy->improvementDb != nullptr) {
            // One mark per database record, at the same index that IsImprovementBlocked looks up.
            // Without a database the table keeps its old size.
            obsoleteImprovements.assign(static_cast<size_t>(galaxy->improvementDb->GetCount()), 0);
        }
    }
    EndAllTreaties();
}

// The hash is computed on first use and then kept, also for an empty name, whose hash is 0. Code
// that changes displayName has to clear nameHashValid, or the hash of the old name is answered.
uint32_t classCivilization::GetNameHash() const {
    if (nameHashValid == 0) {
        nameHash = displayName.empty() ? 0 : HashTextNoCase(displayName.c_str(), -1);
        nameHashValid = 1;
    }
    return nameHash;
}

// A value outside 0 to 11 is ignored and the former personality stays.
void classCivilization::SetAIPersonality(int32_t value) {
    if (value >= 0 && value <= kMaxPersonality) {
        aiPersonality = value;
    }
}

const char* classCivilization::GetLeaderPossessive() const {
    return GameString("Units", leaderGender == 1 ? "His" : leaderGender == 2 ? "Her" : "Its");
}

const char* classCivilization::GetLeaderPronoun() const {
    return GameString("Units", leaderGender == 1 ? "He" : leaderGender == 2 ? "She" : "It");
}

// While a current player is set and game option 3 is 0, the ability is hidden as -1. The stored
// value is untouched, and it is answered as it is when g_currentPlayer is -1.
int32_t classCivilization::GetSuperAbility() const {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy != nullptr && g_currentPlayer != -1 && galaxy->gameOptions[3] == 0) {
        return -1;
    }
    return superAbility;
}

// A null keeps the music already set, unlike the text setters in the header, which turn null into
// empty text.
void classCivilization::SetRaceMusic(const char* text) {
    if (text != nullptr) {
        raceMusic = text;
    }
}

// Answers null without a ship style, as does the internal name below, so callers must check before
// using it as text; GetShipStyleID answers -1 in that case.
const char* classCivilization::GetShipStylePrefix() const {
    if (shipStyle == nullptr) {
        DebugMessage("WARNING: GetShipStylePrefix called for civ and civ has no ship style");
        return nullptr;
    }
    return shipStyle->GetPrefix().c_str();
}

const char* classCivilization::GetShipStyleInternalName() const {
    if (shipStyle == nullptr) {
        DebugMessage("WARNING: GetShipStyleInternalName called for civ and civ has no ship style");
        return nullptr;
    }
    return shipStyle->GetName().c_str();
}

int32_t classCivilization::GetShipStyleID() const {
    if (shipStyle == nullptr) {
        DebugMessage("WARNING: GetShipStyleID called for civ and civ has no ship style");
        return -1;
    }
    return shipStyle->GetIndex();
}

void classCivilization::ApplyShipStyleName(std::string& name, int32_t templateKind, int32_t index) const {
    if (shipStyle == nullptr) {
        DebugError("No ship style for civilization: %s", displayName.c_str());
        // The caller's string is emptied so that a name from an earlier call is not taken for this
        // style's template.
        name.clear();
        return;
    }
    // The model (configuration) name of the style's template: the ship configuration files, and
    // so whether the civilization may build the design, go by it.
    shipStyle->GetAIShipTemplateConfig(name, templateKind, index);
}

namespace {

// "Evil", "Neutral" or "Good" by the score's band.
const char* AlignmentBand(int32_t score) {
    // Both ends of the middle band are neutral: 39 is evil, 40 and 60 are neutral, 61 is good. A
    // new civilization's score of 50 is neutral.
    return score < 40 ? "Evil" : score <= 60 ? "Neutral" : "Good";
}

} // namespace

// Variant 0 answers the stored name unchanged. Otherwise a robotImage of "X" with score 50 gives
// "XNeutral.png", or "X.png" when that file is not known. The result is cached, so a later change
// of the alignment score does not show until portraitVariant is emptied.
const char* classCivilization::GetPortraitImage(int32_t variant) {
    if (variant == 0) {
        return robotImage.c_str();
    }
    if (portraitVariant.empty()) {
        portraitVariant = robotImage + AlignmentBand(alignmentScore) + ".png";
        if (!GameFolders().IsResourceFileKnown(portraitVariant)) {
            portraitVariant = robotImage + ".png";
        }
    }
    return portraitVariant.c_str();
}

// Cached in the same way as the portrait, but joined with an underscore ("X_Neutral.bik") and
// without a check that the file exists.
const char* classCivilization::GetRobotMovie(int32_t variant) {
    if (variant == 0) {
        return robotMovie.c_str();
    }
    if (movieVariant.empty()) {
        movieVariant = robotMovie + "_" + AlignmentBand(alignmentScore) + ".bik";
    }
    return movieVariant.c_str();
}

void classCivilization::Retire() {
    retired = 1;
    // The game ends at once: the victory check sees the mark (end mode 9, or 13 in a scenario).
    if (classGalaxy* galaxy = GetGalaxy()) {
        galaxy->EndGame(0);
    }
}

// Blocked is the answer in every doubtful case: no galaxy or database, a null name, a name no
// record has, or an index past the end of the marks. The name must match in upper and lower case
// too.
bool classCivilization::IsImprovementBlocked(const char* internalName) const {
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy ? galaxy->improvementDb : nullptr;
    if (database == nullptr || internalName == nullptr) {
        return true;
    }
    for (int32_t index = 0; index < database->GetCount(); ++index) {
        CPlanetImpDBRecord* record = database->GetRecordAt(index);
        if (record != nullptr && std::strcmp(record->GetInternalName(), internalName) == 0) {
            return static_cast<size_t>(index) >= obsoleteImprovements.size() ||
                   obsoleteImprovements[static_cast<size_t>(index)] != 0;
        }
    }
    return true;
}

bool classCivilization::HasBuiltSuperProject(const CPropertyBucket* record) const {
    // A record without a SpecialID is looked up as -1.
    return record != nullptr && HasBuiltSuperProject(record->GetInt("SpecialID", -1));
}

// An index outside the seven tendencies reads as 0, and SetTendency drops a write to it.
int32_t classCivilization::GetTendency(int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(tendencies.size()) ? tendencies[static_cast<size_t>(index)] : 0;
}

void classCivilization::SetTendency(int32_t index, int32_t value) {
    if (index >= 0 && index < static_cast<int32_t>(tendencies.size())) {
        tendencies[static_cast<size_t>(index)] = value;
    }
}

classCivilization* CivilizationOfSlot(int32_t slot) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->GetCivilization(slot) : nullptr;
}

classCivilization* HumanCivilization() {
    // The range check also covers -1, the value for no current player.
    return g_currentPlayer >= 0 && g_currentPlayer < kMaxCivs ? CivilizationOfSlot(g_currentPlayer) : nullptr;
}

int32_t UsedPlanetIds() {
    classGalaxy* galaxy = GetGalaxy();
    // The count is held within the table size, so a walk up to it cannot run past the planet and
    // colony tables even if the stored count is out of range.
    return galaxy ? std::clamp(galaxy->planetCount, 0, kMaxPlanets) : 0;
}

classColony* ColonyOfPlanet(int32_t planetId) {
    classGalaxy* galaxy = GetGalaxy();
    // The id is checked against the whole table, not the ids in use, so an id above the planet
    // count is still looked up.
    return galaxy && planetId >= 0 && planetId < kMaxPlanets ? galaxy->colonies[static_cast<size_t>(planetId)]
                                                             : nullptr;
}

void ForEachOwnColony(int32_t slot, const std::function<void(classColony&)>& each) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    // The galaxy is read once: the walk runs for every civilization several times a turn.
    const auto& colonies = galaxy->colonies;
    // The upper bound is read once, before the first call, so a colony the callback founds at a
    // higher new id is not visited. The owner is tested when each id is reached, so a colony that
    // changes hands during the walk counts by its owner at that moment.
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        classColony* colony = colonies[static_cast<size_t>(id)];
        if (colony != nullptr && colony->owner == slot) {
            each(*colony);
        }
    }
}

std::string GetPlayerMessagePortrait() {
    classCivilization* human = HumanCivilization();
    // Variant 1 asks for the alignment picture; the fixed neutral picture stands in when there is
    // no human civilization.
    return human ? std::string(human->GetPortraitImage(1)) : std::string("Gfx\\Message_RobotNeutral.png");
}

void ShowUnplacedMessage(const std::string& picture, const std::string& message, const std::string& extra) {
    // The two -1 coordinates mean no map position, the same values a new message record starts
    // with.
    PopupHooks().QueueMessageBoxAt(picture, message, extra, false, -1.0f, -1.0f, 0.0f);
}

void classCivilization::DropDeadReferences() {
    ClearDestroyedWarships();
    // Removed ships are deleted a few turns later: a planning record that still named one then
    // would point at freed memory.
    for (classStarShip** noticed : {&noticedOutpost, &noticedBase}) {
        // IsDestroyed reads the ship itself, so this has to run while the removed ship still
        // exists. The loop goes over the addresses of the two members so that the members
        // themselves are cleared, not copies.
        if (*noticed != nullptr && (*noticed)->IsDestroyed()) {
            *noticed = nullptr;
        }
    }
}

void classCivilization::ForgetShipDesign(classShipTypes* design) {
    // Without this return, a null design would match queued entries that hold null and erase them.
    if (design == nullptr) {
        return;
    }
    ForgetDesign(design);
    // The queue is separate from the slots ForgetDesign empties; an entry left here would bring
    // the retired design back when the queued designs are installed.
    std::erase_if(queuedDesigns, [design](const auto& queued) { return queued.second == design; });
}

// Works on the galaxy it is given, not the current one, and unlike CivilizationOfSlot it also
// answers null for a dead civilization. The slot is checked before the array is read, so callers
// may pass -1.
classCivilization* LivingCivAt(const classGalaxy& galaxy, int32_t slot) {
    if (slot < 0 || slot >= kMaxCivs) {
        return nullptr;
    }
    classCivilization* civ = galaxy.civs[static_cast<size_t>(slot)];
    return IsLiving(civ) ? civ : nullptr;
}
