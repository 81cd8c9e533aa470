// A civilization's research: what it knows, what it may use, paying research points in,
// completing technologies with their effects, creative breakthroughs and its own tech tree.
#include "Civs/Civilization.h"

#include "Galaxy/CouncilLaws.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImpDatabase.h"
#include "Rules/ShipTypes.h"
#include "Rules/StarbaseModule.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Ships/StarShip.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <strings.h>
#include <vector>

namespace {

// Technology alignments.
constexpr int32_t kTechNeutral = 0;
// These three values are matched one for one against the civilization's alignment kind in
// IsTechAllowed, so a technology of one alignment is closed to civilizations of the other two.
constexpr int32_t kTechEvil = 1;
constexpr int32_t kTechGood = 2;
// Handled apart from the other three: IsTechAllowed looks at the researchable flag for it and
// ignores the civilization's alignment.
constexpr int32_t kTechUnaligned = 3;
// Indexes of the galaxy's special technologies.
constexpr int32_t kSpecialAlignmentTech = 0;
constexpr int32_t kSpecialVictoryTech = 1;
// The research victory's switch among the galaxy's victory switches.
constexpr size_t kResearchVictorySwitch = 1;
// First of three consecutive indexes, 2, 3 and 4, which the government hints in
// CompleteResearchOnTech step through by adding 0 to 2.
constexpr int32_t kSpecialFirstGovernmentTech = 2;
constexpr int32_t kStatTechResearched = 10;

// Gives -1 when there is no galaxy, so callers must test the result before using it as an id. The
// index itself is not range checked and must be a valid position in specialTechIds.
int32_t SpecialTech(int32_t index) {
    classGalaxy* galaxy = GetGalaxy();
    return galaxy ? galaxy->specialTechIds[static_cast<size_t>(index)] : -1;
}

// A major computer civilization that has just completed the last missing prerequisite of the
// victory technology: while the research victory is on, the human player is warned.
void WarnOfResearchVictory(const classCivilization& civ, int32_t completedId) {
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr || galaxy->victorySwitches[kResearchVictorySwitch] != 1 || civ.raceID >= kMaxMajorCivs) {
        return;
    }
    const int32_t victoryId = SpecialTech(kSpecialVictoryTech);
    const classTech* victory = victoryId >= 0 ? galaxy->GetTech(victoryId, true) : nullptr;
    if (victory == nullptr) {
        return;
    }
    // Remembers whether the technology just completed is itself one of the prerequisites. Without
    // it the warning would be queued again for every unrelated technology completed afterwards.
    // With prerequisites 12 and 30, completing 30 while 12 is known warns; completing 45 later
    // finds both known but stays silent.
    bool completedOne = false;
    for (int32_t prerequisite : victory->prerequisites) {
        if (prerequisite == -1) {
            continue;
        }
        // One missing prerequisite settles the matter. The completed technology passes this test
        // because CompleteResearchOnTech marks it known before calling here.
        if (!civ.HasTech(prerequisite)) {
            return;
        }
        completedOne = completedOne || prerequisite == completedId;
    }
    if (completedOne) {
        PopupHooks().QueueCivilizationPopup(CivilizationPopup::TechVictoryWarning, civ.slotIndex, victoryId);
    }
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    // The length test comes first because strcasecmp stops at the first null character and would
    // ignore whatever a longer string holds after it.
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Every improvement that enhances tiles and whose technology the civilization has, queued again on
// each own colony's tiles that can take it.
void QueueKnownEnhancements(classCivilization& civ) {
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy != nullptr ? galaxy->improvementDb : nullptr;
    // A missing galaxy or database is handled by the loop condition, so nothing is queued in that
    // case.
    for (int32_t index = 0; database != nullptr && index < database->GetCount(); ++index) {
        CPlanetImpDBRecord* record = database->GetRecordAt(index);
        if (record != nullptr && record->GetInt("EnhanceLevel") > 0 &&
            civ.HasTech(record->GetInt("TechRequirementID"))) {
            ForEachOwnColony(civ.slotIndex, [record](classColony& colony) { colony.QueueEnhancementsOf(record); });
        }
    }
}

} // namespace

// ------------------------------------------------------------------------------------------------
// The rules' view

int32_t classCivilization::FindTreeTechId(const char* name) const {
    const CTechTreeEntry* entry = techTree && name ? techTree->FindEntryByName(name, false) : nullptr;
    return entry ? entry->id : -1;
}

// Tells whether the tree lists the technology, not whether the civilization knows it; HasTech
// answers the latter.
bool classCivilization::TreeHasTech(int32_t techId) {
    return techTree != nullptr && techTree->FindEntryByID(techId, false) != nullptr;
}

void classCivilization::AddTechToTree(int32_t techId) {
    AddTechTreeIfMissing(techTree, techId);
}

// The flag closes the technology in IsTechAllowed even if it is already known, while HasTech
// ignores the flag and goes on reporting it as known. A technology missing from the tree is left
// alone.
void classCivilization::ExcludeTreeTech(int32_t techId) {
    if (CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(techId, true) : nullptr) {
        entry->excluded = 1;
    }
}

void classCivilization::UseGalaxyTechTree(const char* treeName) {
    classGalaxy* galaxy = GetGalaxy();
    // With no matching tree techTree becomes null, and HasTech, HasRequiredTechs and the other
    // checks then answer no.
    techTree = galaxy && treeName ? galaxy->FindGameTechTree(treeName) : nullptr;
    // Before a game (the race pages' civilizations) the galaxy has no game trees: the civilization
    // takes its own copy of the rules' tree of that name, so the race's starting technologies have a
    // tree to be given in instead of being reported lost, and the rules' tree (every later game's
    // source) is not changed by what is given or excluded in it.
    if (techTree == nullptr && galaxy != nullptr && treeName != nullptr && galaxy->FindTechTreeDef(treeName)) {
        SetTechTree(treeName);
    }
}

// Short form: no popup, prerequisites are not completed along with it, and the effects on colonies
// are applied at once. The success result is dropped.
void classCivilization::CompleteResearchOnTech(int32_t techId) {
    CompleteResearchOnTech(techId, false, false, false);
}

// Sets the known mark and nothing more: abilities, colony upgrades, statistics and messages come
// from CompleteResearchOnTech. HasTech still needs the technology in the tree to report it. Ids
// outside the table are ignored.
void classCivilization::MarkTechKnown(int32_t techId) {
    if (techId >= 0 && techId < static_cast<int32_t>(techProgress.size())) {
        techProgress[static_cast<size_t>(techId)] = -1;
    }
}

void classCivilization::ResizeTechProgress(int32_t count) {
    count = std::max(count, 0);
    // Every entry is overwritten, so progress made so far is lost even when the table grows.
    // Technology 0 is then marked known.
    techProgress.assign(static_cast<size_t>(count), 0);
    if (count > 0) {
        techProgress[0] = -1;
    }
    // Must stay equal to the size of techProgress: HasTech checks ids against techCount and then
    // indexes the table without a further test.
    techCount = count;
}

void classCivilization::ResetTechProgress() {
    classGalaxy* galaxy = GetGalaxy();
    const int32_t count = galaxy ? galaxy->techCount : 0;
    // A table that is already large enough is cleared in place, and techCount keeps its value.
    // Entry 0 is cleared too, which HasTech does not notice because it answers for id 0 before
    // reading the table.
    if (static_cast<int32_t>(techProgress.size()) < count) {
        ResizeTechProgress(count);
    } else {
        std::fill(techProgress.begin(), techProgress.end(), 0);
    }
}

// ------------------------------------------------------------------------------------------------
// What the civilization knows and may use

int32_t classCivilization::GetResearchCost(const classTech* tech) const {
    // -1 stands for a cost that cannot be given; callers have to keep it from passing as a real
    // price.
    if (tech == nullptr) {
        return -1;
    }
    // Costs follow the human player's research count. In a game of computer players only (the
    // human slot is empty) each civilization is priced by its own count, so research completes.
    const classCivilization* human = HumanCivilization();
    if (human == nullptr) {
        return tech->GetResearchCostForCount(summaryRecords.techsResearched);
    }
    return tech->GetResearchCost(human->summaryRecords.techsResearched);
}

bool classCivilization::HasTech(int32_t id) const {
    if (id < 0 || id >= techCount || techTree == nullptr) {
        return false;
    }
    // Technology 0 counts as known for any civilization with a tree, whether or not the tree lists
    // it.
    if (id == 0) {
        return true;
    }
    const CTechTreeEntry* entry = techTree->FindEntryByID(id, false);
    if (entry == nullptr) {
        return false;
    }
    // An entry holds either the points paid so far or -1 for known, so arithmetic on it must first
    // rule out the mark.
    const int32_t paid = techProgress[static_cast<size_t>(id)];
    if (paid == -1) {
        return true;
    }
    // A cost that cannot be priced (-1) never completes the technology.
    const int32_t cost = GetResearchCost(entry);
    // The sign test comes before the casts because -1 as an unsigned number would be the largest
    // possible cost. A cost of 0 makes the technology known with nothing paid.
    return cost >= 0 && static_cast<uint32_t>(paid) >= static_cast<uint32_t>(cost);
}

bool classCivilization::HasTech(int32_t id) {
    // as_const picks the read-only overload; without it this function would call itself without
    // end.
    if (!std::as_const(*this).HasTech(id)) {
        return false;
    }
    if (id > 0) {
        // Makes the answer permanent. Costs depend on a research count that changes, so 300 points
        // paid against a cost of 300 would no longer be enough if the price went to 330. Storing
        // -1 ends the comparison. None of the effects of completing a technology are applied here.
        techProgress[static_cast<size_t>(id)] = -1;
    }
    return true;
}

bool classCivilization::HasTechNamed(const char* name) {
    const CTechTreeEntry* entry = techTree && name ? techTree->FindEntryByName(name, false) : nullptr;
    return entry != nullptr && HasTech(entry->id);
}

// A prerequisite of -1 is an empty place and is skipped. One that the civilization's tree does not
// list counts as missing, because HasTech is false for it. A technology without prerequisites
// passes.
bool classCivilization::HasRequiredTechs(const classTech* tech) const {
    if (techTree == nullptr || tech == nullptr) {
        return false;
    }
    for (int32_t prerequisite : tech->prerequisites) {
        if (prerequisite != -1 && !HasTech(prerequisite)) {
            return false;
        }
    }
    return true;
}

// The missing tree is tested before the missing module, so a civilization without a tree fails
// even where there is no module to check.
bool classCivilization::MeetsTechList(const classStarbaseModule* module) {
    if (techTree == nullptr) {
        return false;
    }
    if (module == nullptr) {
        return true;
    }
    for (int32_t techId : module->anTechRequirements) {
        // Both 0 and -1 mean no requirement in this list.
        if (techId == 0 || techId == -1) {
            continue;
        }
        const CTechTreeEntry* entry = techTree->FindEntryByID(techId, false);
        // Knowing a technology is not enough: one that is excluded or belongs to another alignment
        // still bars the module.
        if (entry == nullptr || !HasTech(techId) || !IsTechAllowed(entry)) {
            return false;
        }
    }
    return true;
}

// Same rule as MeetsTechList, with requirements given by name. A null bucket, or one without
// requirements, passes as long as the civilization has a tree.
bool classCivilization::MeetsTechRequirements(const CPropertyBucket* bucket) {
    if (techTree == nullptr) {
        return false;
    }
    std::vector<std::string> names;
    if (bucket != nullptr) {
        bucket->GetAllValues("Tech_Requirement", names);
    }
    for (const std::string& name : names) {
        const CTechTreeEntry* entry = techTree->FindEntryByName(name.c_str(), false);
        if (entry == nullptr || !HasTech(entry->id) || !IsTechAllowed(entry)) {
            return false;
        }
    }
    return true;
}

bool classCivilization::IsTechAllowed(const classTech* tech) const {
    // Exclusion is tested first and outweighs everything below, including a technology already
    // known.
    if (tech == nullptr || tech->excluded != 0) {
        return false;
    }
    if (tech->alignment == kTechUnaligned) {
        // An unaligned technology is open while its obtainable flag is set (cleared for one that
        // needs an impossible technology, set again once a civilization completes it) or once known.
        return tech->researchable != 0 || HasTech(tech->id);
    }
    switch (alignmentKind) {
    case kAlignmentGood:
        return tech->alignment == kTechGood;
    case kAlignmentNeutral:
        return tech->alignment == kTechNeutral;
    case kAlignmentEvil:
        return tech->alignment == kTechEvil;
    // A civilization that has not yet chosen an alignment ends up here, so good, neutral and evil
    // technologies are closed to it and unaligned ones are what it can use.
    default:
        return false;
    }
}

bool classCivilization::IsTechIDAllowed(int32_t id) const {
    return techTree != nullptr && IsTechAllowed(techTree->FindEntryByID(id, false));
}

bool classCivilization::IsTechNamedAllowed(const char* name) {
    return techTree != nullptr && name != nullptr && IsTechAllowed(techTree->FindEntryByName(name, false));
}

// Adds the alignment limits to the design's own availability test. A design marked both good only
// and evil only can be built by nobody.
bool classCivilization::CanBuildShipType(const classShipTypes* design) const {
    if (design == nullptr || !design->IsAvailableTo(*this)) {
        return false;
    }
    if (design->currentStats.goodOnly != 0 && alignmentKind != kAlignmentGood) {
        return false;
    }
    return design->currentStats.evilOnly == 0 || alignmentKind == kAlignmentEvil;
}

bool classCivilization::CanBuildType(const classShipTypes* design) const {
    if (techTree == nullptr || design == nullptr) {
        return false;
    }
    for (int32_t techId : design->requiredTechs) {
        if (!HasTech(techId) || !IsTechIDAllowed(techId)) {
            return false;
        }
    }
    // A design that exactly fills its capacity still fits. An automatic design passes whatever
    // space it uses, but it has already had to meet the technology requirements above.
    return design->currentStats.usedSpace <= design->GetCapacity(slotIndex) || design->IsAutoDesigned() != 0;
}

// Returns true when the technology is already known, in which case the current research stays as
// it was; false means the id was taken. Since HasTech is false for -1, passing -1 clears the
// choice. Neither the tree nor the prerequisites are checked here.
bool classCivilization::SetCurrentResearch(int32_t id) {
    const bool known = HasTech(id);
    if (!known) {
        currentResearch = id;
    }
    return known;
}

// Adds up today's cost of the technologies marked known and divides by 100, rounding down: costs
// of 250 and 180 give 4. A technology paid in full but not yet marked -1 is not counted, and
// technology 0 is left out.
int32_t classCivilization::GetTechScore() const {
    classGalaxy* galaxy = GetGalaxy();
    uint32_t sum = 0;
    for (int32_t id = 1; galaxy != nullptr && id < galaxy->techCount; ++id) {
        if (id < static_cast<int32_t>(techProgress.size()) && techProgress[static_cast<size_t>(id)] == -1) {
            // A cost of -1 (no human player to price it for) adds nothing.
            sum += static_cast<uint32_t>(std::max(0, GetResearchCost(galaxy->GetTech(id, true))));
        }
    }
    return static_cast<int32_t>(sum / 100u);
}

int32_t classCivilization::GetRelativeTechScore() const {
    uint32_t sum = 0;
    int32_t rated = 0;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = CivilizationOfSlot(slot);
        if (IsLiving(civ) && civ->civType != kCivTypeMonsters) {
            sum += static_cast<uint32_t>(civ->GetTechScore());
            ++rated;
        }
    }
    // Compares this civilization's score with the average, where about 100 is average. With scores
    // 10, 20 and 29 the sum is 59, so a score of 20 gives 2000 / 60 = 33, times 3 rated
    // civilizations = 99. Adding 1 to the sum prevents a division by zero when all scores are 0.
    return static_cast<int32_t>(static_cast<uint32_t>(rated) *
                                (static_cast<uint32_t>(GetTechScore()) * 100u / (sum + 1u)));
}

int32_t classCivilization::GetTurnsToResearch(int32_t id) const {
    const CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(id, false) : nullptr;
    if (entry == nullptr || id < 0 || id >= static_cast<int32_t>(techProgress.size())) {
        return -1;
    }
    const int32_t rate = colonyResearchSum + researchPoints + GetShareTreatyBonus(kTreatyShareResearch);
    // Without income there is no finite answer, so the result is the same -1 as for an unknown
    // technology, and the division below is avoided.
    if (rate == 0) {
        return -1;
    }
    const int32_t remaining = GetResearchCost(entry) - techProgress[static_cast<size_t>(id)];
    // Rounds up, because a partly used turn is still a turn: with a cost of 500, 120 paid and a
    // rate of 50, 380 / 50 = 7.6 becomes 8. Points waiting in researchCarry are not counted.
    return static_cast<int32_t>(std::ceil(static_cast<float>(remaining) / static_cast<float>(rate)));
}

int32_t classCivilization::GetRemainingResearchCost(const classTech* tech) const {
    if (tech == nullptr || tech->id < 0 || tech->id >= static_cast<int32_t>(techProgress.size())) {
        return 0;
    }
    const int32_t paid = techProgress[static_cast<size_t>(tech->id)];
    const int32_t cost = GetResearchCost(tech);
    // The known mark is tested on its own because cost - paid would otherwise give cost + 1. A
    // cost of -1 yields 0 when nothing has been paid, since 0 is not below it.
    return paid == -1 || paid >= cost ? 0 : cost - paid;
}

int32_t classCivilization::GetResearchPercent(int32_t id) const {
    if (id == -1 || id >= techCount || techTree == nullptr) {
        return 0;
    }
    // Known technologies leave here, so the -1 mark does not reach the unsigned multiplication
    // below.
    if (HasTech(id)) {
        return 100;
    }
    const CTechTreeEntry* entry = techTree->FindEntryByID(id, false);
    if (entry == nullptr) {
        return 0;
    }
    // Raised to at least 1 so that neither a free nor an unpriced technology leads to a division
    // by zero. With 120 paid of 480 the result is 12000 / 480 = 25.
    const uint32_t cost = static_cast<uint32_t>(std::max(GetResearchCost(entry), 1));
    return static_cast<int32_t>(static_cast<uint32_t>(techProgress[static_cast<size_t>(id)]) * 100u /
                                (cost < 2 ? 1 : cost));
}

bool classCivilization::IsResearchAdvantage(int32_t id) const {
    const CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(id, false) : nullptr;
    return entry != nullptr && entry->category == researchAdvantage;
}

// ------------------------------------------------------------------------------------------------
// Paying research in

bool classCivilization::ApplyResearchPoints(int32_t points) {
    if (techTree == nullptr || currentResearch == -1) {
        return false;
    }
    // Paying into a known technology would destroy its mark: -1 plus 50 points would leave 49 and
    // make it look unfinished. The choice is cleared instead.
    if (currentResearch >= techCount || HasTech(currentResearch)) {
        currentResearch = -1;
        return false;
    }
    const CTechTreeEntry* entry = techTree->FindEntryByID(currentResearch, false);
    if (entry == nullptr) {
        // The chosen technology is not in the tree, so the points are saved and go into the next
        // payment that finds its entry.
        researchCarry += points;
        return false;
    }
    int32_t& paid = techProgress[static_cast<size_t>(currentResearch)];
    paid += points + researchCarry;
    // Counts payments made into the current research; on completion it is compared with the
    // civilization's longest research.
    ++researchApplications;
    // Cleared as soon as it has been added to the payment, or the same points would be paid again
    // next time.
    researchCarry = 0;
    const int32_t cost = GetResearchCost(entry);
    if (cost < 0 || static_cast<uint32_t>(paid) < static_cast<uint32_t>(cost)) {
        return false;
    }
    // Must be worked out before the completion, which overwrites the entry that paid refers to
    // with -1. With 470 paid, 50 points and a cost of 500, paid reaches 520 and 20 points go on to
    // the next research.
    researchCarry = paid - cost;
    CompleteResearchOnTech(currentResearch, true, false, false);
    return true;
}

// ------------------------------------------------------------------------------------------------
// Completing a technology

int32_t classCivilization::CompleteResearchOnTech(int32_t id, bool tellPlayer, bool withPrerequisites,
                                                  bool deferEffects) {
    // Returns 1 when the technology was completed and 0 when there is no galaxy, tree or entry. It
    // does not test whether the technology is already known, and a second call would add its
    // abilities again, so callers such as GiveTechsTo and TakeTechsFrom ask HasTech first.
    classGalaxy* galaxy = GetGalaxy();
    if (techTree == nullptr || galaxy == nullptr) {
        return 0;
    }
    // A technology gained from outside the civilization's tree needs an entry before it can be
    // completed. The lookup that follows can still fail, which is reported and ends the
    // completion.
    AddTechTreeIfMissing(techTree, id);
    CTechTreeEntry* entry = techTree->FindEntryByID(id, false);
    if (entry == nullptr) {
        const classTech* known = galaxy->GetTech(id, true);
        if (known != nullptr) {
            DebugMessage("WARNING: CompleteResearchOnTech could not complete tech %d ( %s ) because it was not found "
                         "in the tech tree of the %s",
                         id, known->internalName.c_str(), name.c_str());
        } else {
            DebugMessage("WARNING: CompleteResearchOnTech could not complete tech %d because it was not found in the "
                         "tech tree of the %s",
                         id, name.c_str());
        }
        return 0;
    }
    // Missing prerequisites are completed first, each bringing in its own in turn. The HasTech
    // test keeps one shared by several technologies from being completed twice.
    if (withPrerequisites) {
        for (auto it = entry->prerequisites.rbegin(); it != entry->prerequisites.rend(); ++it) {
            if (*it != -1 && !HasTech(*it)) {
                CompleteResearchOnTech(*it, tellPlayer, true, false);
            }
        }
    }
    // Keeps an unaligned technology open in IsTechAllowed even if the flag had been cleared in
    // this tree.
    entry->researchable = 1;

    const bool human = slotIndex == g_currentPlayer;
    IInterfaceHooks& interface = InterfaceHooks();
    for (int32_t i = 0; i < kAbilityCount; ++i) {
        const int32_t value = entry->abilities[static_cast<size_t>(i)];
        // Abilities accumulate over all completed technologies, so the same one must not be
        // counted twice.
        assignedAbilities[static_cast<size_t>(i)] += value;
        if (i >= kAbilityColonizeHeavyGravity && i <= kAbilityColonizeRadioactive && value > 0 &&
            interface.NoticesOn()) {
            // The subtraction turns the ability's index into the planet class to redraw, which
            // holds only while these abilities keep their places in the list.
            interface.RedrawPlanetsOfClass(i - 29);
        }
    }
    if (entry->abilities[kAbilityPlanetQuality] != 0) {
        RecalcAbility(kAbilityPlanetQuality);
    }
    // Has to come before the steps below: ChooseNextResearch, the terraforming level and the
    // victory warning all ask HasTech and must already find this technology known.
    techProgress[static_cast<size_t>(id)] = -1;

    // Only the technology being researched counts for the statistic and the longest research
    // record; one received by trade or as a gift while another is under way changes neither.
    if (id == currentResearch) {
        galaxy->AddCivilizationStat(slotIndex, kStatTechResearched, 1);
        // A tie keeps the earlier record, since only a strictly larger count replaces it.
        if (researchApplications > summaryRecords.longestResearchCount) {
            summaryRecords.longestResearchCount = static_cast<int16_t>(researchApplications);
            summaryRecords.longestResearchName = entry->displayName.substr(0, 254);
        }
        researchApplications = 0;
        currentResearch = -1;
        if (human) {
            // Runs after currentResearch was cleared, so if nothing suitable follows from this
            // technology, the player is left with no research chosen.
            ChooseNextResearch(id);
        }
    }

    if (deferEffects) {
        // The work on colonies is left to ApplyPendingTechEffects, so that several technologies
        // gained together can be settled in one pass.
        techsChanged = 1;
    } else if (CPlanetImpDatabase* database = galaxy->improvementDb) {
        // Improvements this technology enhances with or upgrades to, on every own colony, and the
        // improvements it makes obsolete for the civilization.
        for (int32_t index = 0; index < database->GetCount(); ++index) {
            CPlanetImpDBRecord* record = database->GetRecordAt(index);
            std::string techName;
            // A record may name its technology by id or by internal name, and the name is compared
            // without regard to case.
            const bool required =
                record != nullptr &&
                (record->GetInt("TechRequirementID") == id ||
                 (record->TryGetString("S_TechRequirement", techName) && EqualNoCase(techName, entry->internalName)));
            if (!required) {
                continue;
            }
            if (record->GetInt("EnhanceLevel") > 0) {
                if (alignmentKind == kAlignmentNeutral) {
                    // Neutral civilizations use the terraforming level worked out from their known
                    // technologies instead of this record's own enhancement.
                    ApplyTerraformingToColonies();
                } else {
                    ForEachOwnColony(slotIndex, [record](classColony& colony) { colony.QueueEnhancementsOf(record); });
                }
            }
            std::string target;
            // Records without an upgrade target are finished here; the rest of the loop deals with
            // replacing improvements.
            if (!record->TryGetString("S_UpgradeTarget", target)) {
                continue;
            }
            ForEachOwnColony(slotIndex, [record](classColony& colony) { colony.ApplyUpgradeRecord(record); });
            for (int32_t other = 0; other < database->GetCount(); ++other) {
                CPlanetImpDBRecord* replaced = database->GetRecordAt(other);
                // The target names the improvement being replaced, not the new one, so it is the
                // record of that name which becomes obsolete. The flags share the database's
                // indexes, and the size test protects against a table shorter than the database.
                if (replaced != nullptr && target == replaced->GetInternalName() &&
                    static_cast<size_t>(other) < obsoleteImprovements.size()) {
                    obsoleteImprovements[static_cast<size_t>(other)] = 1;
                }
            }
        }
    }

    if (human) {
        if (tellPlayer) {
            PopupHooks().QueueCivilizationPopup(CivilizationPopup::ResearchComplete, id, -1);
        }
        interface.MarkStale(StaleDisplay::ResearchScreen);
        // A technology a ship component needs, or one that shrinks components, changes what the
        // player can build: the automatic designs are reworked at the next turn's start.
        const classTech* tech = galaxy->GetTech(id, true);
        if ((tech != nullptr && tech->UnlocksItems()) || entry->abilities[kAbilityMiniaturization] != 0) {
            interface.MarkStale(StaleDisplay::BuildLists);
            if (galaxy->designShipsForPlayer != 0) {
                designsPending = 1;
            }
        }
        if (interface.NoticesOn()) {
            for (int32_t n = 0; n < 3 && !IsLawInForce(kLawUniformGovernment); ++n) {
                // Matches the three government technologies to hints 1 to 3: special index 3, for
                // example, is found at n = 1 and shows hint 2. Under the uniform government law
                // the loop does not run at all.
                if (id == SpecialTech(kSpecialFirstGovernmentTech + n)) {
                    PopupHooks().QueueCivilizationPopup(CivilizationPopup::GovernmentHint, n + 1, -1);
                }
            }
            if (id == SpecialTech(kSpecialAlignmentTech)) {
                PopupHooks().QueueCivilizationPopup(CivilizationPopup::AlignmentChoice, -1, -1);
            }
        }
    } else {
        // With deferred effects the choice waits for ApplyTechUpgrades, which makes it once the
        // pending effects are applied.
        if (!deferEffects && id == SpecialTech(kSpecialAlignmentTech)) {
            ChooseAlignment();
        }
        WarnOfResearchVictory(*this, id);
    }

    // Technologies completed during turn 0 leave no entry in the message history.
    if (galaxy->turn != 0) {
        const char* key = entry->category == "Military"   ? "MilitaryTechResearched"
                          : entry->category == "Defenses" ? "DefenseTechResearched"
                                                          : "MiscTechResearched";
        classCivMessage message;
        message.type = kMessageTechResearched;
        std::string text;
        FormatString(text, GameString("Dialog", key), entry->displayName);
        message.SetText(text.c_str());
        AddToMessageHistory(message, true);
    }
    return 1;
}

void classCivilization::ChooseAlignment() {
    // Both limits belong to neutral: 61 is good, 60 and 40 are neutral, 39 is evil.
    const int32_t kind = alignmentScore > 60    ? kAlignmentGood
                         : alignmentScore >= 40 ? kAlignmentNeutral
                                                : kAlignmentEvil;
    SetAlignment(kind, false);
    static constexpr const char* kTexts[3] = {"AI set alignment to Good\n", "AI set alignment to Neutral\n",
                                              "AI set alignment to Evil\n"};
    // Indexing by kind relies on the alignment constants being 0 for good, 1 for neutral and 2 for
    // evil.
    DebugMessage("%s", kTexts[kind]);
}

// Settles what completions with deferred effects left behind and does nothing if there were none.
// Both passes are needed: the first covers enhancements that have no upgrade target, which
// ApplyTechUpgrades skips. The flag is cleared last.
void classCivilization::ApplyPendingTechEffects() {
    if (techsChanged == 0) {
        return;
    }
    QueueKnownEnhancements(*this);
    ApplyTechUpgrades(nullptr);
    techsChanged = 0;
}

void classCivilization::ApplyTechUpgrades(classColony* colony) {
    classGalaxy* galaxy = GetGalaxy();
    CPlanetImpDatabase* database = galaxy != nullptr ? galaxy->improvementDb : nullptr;
    // The upgrades its technologies bring: a record required by a known technology's id, or by a
    // known technology's name while the record itself is still in use for this civilization.
    std::vector<CPlanetImpDBRecord*> upgrades;
    for (int32_t index = 0; database != nullptr && index < database->GetCount(); ++index) {
        CPlanetImpDBRecord* record = database->GetRecordAt(index);
        std::string target;
        if (record == nullptr || !record->TryGetString("S_UpgradeTarget", target)) {
            continue;
        }
        int32_t techId = -1;
        std::string techName;
        // The id must be present and not negative. A match by id counts even if the improvement is
        // blocked, whereas a match by name does not.
        if ((record->TryGetInt("TechRequirementID", techId) && techId >= 0 && HasTech(techId)) ||
            (record->TryGetString("S_TechRequirement", techName) && !IsImprovementBlocked(record->GetInternalName()) &&
             HasTechNamed(techName.c_str()))) {
            upgrades.push_back(record);
        }
    }
    const auto upgrade = [&upgrades](classColony& each) {
        for (CPlanetImpDBRecord* record : upgrades) {
            if (record->GetInt("EnhanceLevel") > 0) {
                each.QueueEnhancementsOf(record);
            }
            each.ApplyUpgradeRecord(record);
        }
    };
    // Null means all colonies of the civilization. A given colony that belongs to someone else is
    // left unchanged.
    if (colony == nullptr) {
        ForEachOwnColony(slotIndex, upgrade);
    } else if (colony->owner == slotIndex) {
        upgrade(*colony);
    }
    // A computer player that came by the alignment technology with its effects held back (a trade,
    // or technologies taken from another) chooses its alignment now, as a research of it would have.
    if (slotIndex != g_currentPlayer && alignmentKind == kAlignmentUndecided) {
        const int32_t alignmentTech = SpecialTech(kSpecialAlignmentTech);
        // The id must be above 0: HasTech(0) is true for any civilization with a tree and would
        // trigger the choice without the technology.
        if (alignmentTech > 0 && HasTech(alignmentTech)) {
            ChooseAlignment();
        }
    }
}

int32_t classCivilization::CompleteResearchOnTechNamed(const char* techName, bool tellPlayer, bool withPrerequisites,
                                                       bool deferEffects) {
    if (techTree == nullptr || techName == nullptr) {
        return 0;
    }
    // The civilization's own tree is searched first; a technology found only in the galaxy's list
    // is added to the tree before it is completed.
    if (const CTechTreeEntry* entry = techTree->FindEntryByName(techName, false)) {
        return CompleteResearchOnTech(entry->id, tellPlayer, withPrerequisites, deferEffects);
    }
    classGalaxy* galaxy = GetGalaxy();
    if (const classTech* tech = galaxy ? galaxy->FindTech(techName, false) : nullptr) {
        AddTechTreeIfMissing(techTree, tech->id);
        return CompleteResearchOnTech(tech->id, tellPlayer, withPrerequisites, deferEffects);
    }
    DebugMessage("WARNING: CompleteResearchOnTech could not complete tech %s because it was not found in the tech "
                 "tree of the %s",
                 techName, name.c_str());
    return 0;
}

// Takes the lowest id that is unknown, allowed, has all its prerequisites and requires the
// technology just completed. If there is none, currentResearch stays as the caller left it.
void classCivilization::ChooseNextResearch(int32_t completedId) {
    for (int32_t id = 0; id < techCount; ++id) {
        const CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(id, false) : nullptr;
        if (entry != nullptr && !HasTech(id) && HasRequiredTechs(entry) && entry->excluded == 0 &&
            IsTechAllowed(entry) && entry->RequiresTech(completedId, false)) {
            currentResearch = id;
            return;
        }
    }
}

void classCivilization::TryCreativeBreakthrough() {
    const int32_t a = GetAbilityBonus(kAbilityCreativity);
    // The ability is a chance in a thousand: with a bonus of 50 the remainders 0 to 49 succeed,
    // which is 5 percent. Without research from colonies there is no breakthrough.
    if (a <= 0 || techTree == nullptr || colonyResearchSum == 0 || RuntimeRand() % 1000 >= a) {
        return;
    }
    const CTechTreeEntry* entry = currentResearch != -1 ? techTree->FindEntryByID(currentResearch, false) : nullptr;
    if (entry != nullptr && entry->canUseCreativeAbility != 0) {
        // Pays exactly what is missing, so the technology completes by the normal route with all
        // its effects. Points already carried over are added on top and come back out as the new
        // carry.
        ApplyResearchPoints(GetRemainingResearchCost(entry));
    }
    if (slotIndex == g_currentPlayer) {
        if (GetGalaxy() != nullptr) {
            ShowUnplacedMessage(GetPortraitImage(1), GameString("ResearchWnd", "CreativeAbilityAtWork"), "");
        }
    }
    DebugMessage("***Creative ability gives civ %s tech %s***", name.c_str(), entry ? entry->internalName.c_str() : "");
}

// ------------------------------------------------------------------------------------------------
// Giving and taking technologies

classTech* classCivilization::FindTechToOffer(classCivilization* other) {
    if (techTree == nullptr || other == nullptr) {
        return nullptr;
    }
    for (CTechTreeEntry* entry : techTree->entries) {
        if (entry != nullptr && HasTech(entry->id) && !other->HasTech(entry->id)) {
            return entry;
        }
    }
    return nullptr;
}

int32_t classCivilization::GiveTechsTo(int32_t count) {
    classGalaxy* galaxy = GetGalaxy();
    int32_t given = 0;
    for (int32_t slot = 0; galaxy != nullptr && slot < kMaxMajorCivs; ++slot) {
        classCivilization* other = CivilizationOfSlot(slot);
        if (!IsLiving(other) || other == this) {
            continue;
        }
        int32_t toThis = 0;
        // The limit applies to each receiver and 0 means no limit, while the result is the total:
        // with a count of 2 and three receivers that each lack at least two technologies, 6 is
        // returned.
        for (int32_t id = 0; id < galaxy->techCount && (count == 0 || toThis < count); ++id) {
            const CTechTreeEntry* entry = techTree ? techTree->FindEntryByID(id, false) : nullptr;
            if (entry != nullptr && entry->canBeTraded != 0 && HasTech(id) && !other->HasTech(id)) {
                // The copy comes first so that the completion finds an entry carrying the giver's
                // version of the technology in the receiver's tree.
                other->CopyTechIntoTree(entry);
                other->CompleteResearchOnTech(id, true, false, false);
                ++toThis;
            }
        }
        given += toThis;
    }
    return given;
}

int32_t classCivilization::TakeTechsFrom(classCivilization* other) {
    if (other == nullptr || other->techTree == nullptr) {
        return 0;
    }
    int32_t taken = 0;
    // Walks over a copy of the list because the loop can add entries to this civilization's tree.
    // If both civilizations used the same tree, that would invalidate an iteration over the
    // original.
    for (CTechTreeEntry* entry : std::vector<CTechTreeEntry*>(other->techTree->entries)) {
        // The alignment test uses this civilization's alignment, but the excluded flag is read
        // from the other one's entry.
        if (entry != nullptr && !HasTech(entry->id) && other->HasTech(entry->id) && IsTechAllowed(entry)) {
            CopyTechIntoTree(entry);
            // Effects on colonies are deferred, so ApplyPendingTechEffects has to run afterwards
            // for the upgrades to arrive.
            CompleteResearchOnTech(entry->id, false, false, true);
            ++taken;
        }
    }
    return taken;
}

// ------------------------------------------------------------------------------------------------
// The civilization's own tree

void classCivilization::SetTechTree(const char* treeName) {
    if (treeName == nullptr) {
        DebugMessage("SetTechTree aborting because tech tree name is NULL");
        return;
    }
    techTreeName = treeName;
    // The civilization's name is part of the tree's name, giving for instance DefaultTechTree_
    // followed by that name, so civilizations with different names get separate trees from the
    // same source.
    const std::string ownName = techTreeName + "_" + name;
    classGalaxy* galaxy = GetGalaxy();
    techTree = galaxy ? galaxy->FindGameTechTree(ownName.c_str()) : nullptr;
    // A tree made by an earlier call is used again, with whatever has been added or excluded in
    // it.
    if (techTree != nullptr) {
        return;
    }
    techTree = galaxy ? galaxy->CreateGameTechTree(techTreeName.c_str()) : nullptr;
    if (techTree == nullptr) {
        DebugMessage("SetTechTree failed to find tech tree with name '%s'", techTreeName.c_str());
        return;
    }
    // Without the new name, the next call would not find this tree and would create another.
    techTree->SetInternalName(ownName.c_str());
}

// Excludes the entries whose counterpart in the default tree has a uniqueOwnerSlot other than -1.
// Technologies that the default tree does not list are left as they are.
void classCivilization::MarkTechsOutsideDefaultTree() {
    classGalaxy* galaxy = GetGalaxy();
    CTechTree* defaults = galaxy ? galaxy->FindTechTreeDef("DefaultTechTree") : nullptr;
    if (techTree == nullptr || defaults == nullptr) {
        return;
    }
    for (CTechTreeEntry* entry : techTree->entries) {
        const CTechTreeEntry* counterpart = defaults->FindEntryByID(entry->id, true);
        if (counterpart != nullptr && counterpart->uniqueOwnerSlot != -1) {
            entry->excluded = 1;
        }
    }
}

void classCivilization::CopyTechIntoTree(const classTech* tech) {
    classGalaxy* galaxy = GetGalaxy();
    if (tech == nullptr || techTree == nullptr || galaxy == nullptr) {
        return;
    }
    CTechTreeEntry* entry = techTree->FindEntryByID(tech->id, true);
    if (entry == nullptr) {
        entry = galaxy->CreateTechTreeEntry(tech->internalName.c_str(), tech->id, false);
        // Assigning through the base class copies the technology's data, including its
        // researchable and excluded flags, and leaves the fields that belong to the tree entry
        // alone. Later changes to the source do not carry over.
        static_cast<classTech&>(*entry) = *tech;
        techTree->AddEntry(entry);
    } else {
        static_cast<classTech&>(*entry) = *tech;
    }
    if (slotIndex == g_currentPlayer) {
        InterfaceHooks().MarkStale(StaleDisplay::ResearchScreen);
    }
}

int32_t classCivilization::GetTerraformingLevel() {
    // Tested from the highest level down, so the best known technology decides even when the
    // lesser ones are known too.
    return HasTechNamed("Terraforming")          ? 3
           : HasTechNamed("Habitat Improvement") ? 2
           : HasTechNamed("Soil Enhancement")    ? 1
                                                 : 0;
}

void classCivilization::ApplyTerraformingToColonies() {
    const int32_t level = GetTerraformingLevel();
    ForEachOwnColony(slotIndex, [level](classColony& colony) { colony.ApplyTerraformingLevel(level); });
}

// Adds to what technologies have given and recalculates the ability at once. An index outside the
// list is ignored, and the text argument is not used.
void classCivilization::ApplyAbilityImprovement(int32_t abilityIndex, int32_t amount, const std::string&) {
    if (abilityIndex >= 0 && abilityIndex < kAbilityCount) {
        assignedAbilities[static_cast<size_t>(abilityIndex)] += amount;
        RecalcAbility(abilityIndex);
    }
}
