// Events that bring new civilizations into a running game: rebels splitting off an unhappy
// empire and moralists rising in an evil one.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/Helpers.h"
#include "Foundation/StringTable.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnShared.h"

#include <array>
#include <string>
#include <vector>

namespace {
// Race ids double as indices into galaxy.raceSlot, which maps a race to the slot of its
// civilization.
constexpr int32_t kRebelRace = 21;
constexpr int32_t kMoralistRace = 27;
// RunIndependentLeagueEvent also tests for this category, to recognise a league that has not yet
// been given kLeagueCategory.
constexpr int32_t kEventCivilizationCategory = 1;
// The roll modulo this count picks a text key from RebelLeader0 to RebelLeader4, so raising it
// needs further texts.
constexpr int32_t kRebelLeaders = 5;

// The portrait an offshoot of each major race takes.
constexpr std::array<const char*, 11> kOffshootPortraits = {
    "Minor_Human_Offshoot.png",   "Minor_Dividez_Offshoot.png", "Minor_Vodadoda_Offshoot.png",
    "Minor_Zeriru_Offshoot.png",  "Minor_Zuzeza_Offshoot.png",  "RaceImage51.png",
    "Minor_Vodo_Offshoot.png",    "Minor_Vorev_Offshoot.png",   "Minor_Redivo_Offshoot.png",
    "Minor_Ravavuz_Offshoot.png", "Minor_Dividez_Offshoot.png"};

// Does nothing when the galaxy has no story generator. The callers pass 122 for a rebellion, 123
// for the league and 124 for a moral uprising.
void LogNewCivilizationStatus(classGalaxy& galaxy, const classCivilization& civ, int32_t storyId) {
    if (galaxy.storyGenerator != nullptr) {
        galaxy.storyGenerator->LogCivilizationStatus(civ.slotIndex, storyId);
    }
}

// The common setup of a civilization born from a parent: name, leader, category, tree, reset,
// description, abilities, technologies; alive.
classCivilization* BornFrom(classGalaxy& galaxy, const classCivilization& parent, int32_t race, const std::string& name,
                            const std::string& description) {
    // A null result is handed back before raceSlot is written, and both callers then end their
    // event with 0.
    classCivilization* civ = galaxy.CreateCivilization(name.c_str(), race, turn::kGeneralPersonality, nullptr);
    if (civ == nullptr) {
        return nullptr;
    }
    galaxy.raceSlot[static_cast<size_t>(race)] = civ->slotIndex;
    civ->raceID = race;
    civ->raceLeader =
        FormatText(GameString("RebelCivs", ("RebelLeader" + std::to_string(RuntimeRand() % kRebelLeaders)).c_str()));
    civ->civType = kEventCivilizationCategory;
    civ->displayName = name;
    civ->SetTechTree("MinorRace_TechTree");
    civ->MarkTechsOutsideDefaultTree();
    // The reset comes before the description, technologies and dead flag are filled in, so it
    // cannot wipe what those later lines set.
    civ->ResetState();
    civ->SetDescription(description.c_str());
    // TakeTechsFrom wants a non-const pointer. The cast is well defined because both callers hold
    // the parent as a non-const object.
    civ->TakeTechsFrom(const_cast<classCivilization*>(&parent));
    civ->dead = 0;
    return civ;
}
} // namespace

// Walks the major slots in order and lets the first empire that passes the approval roll and
// yields a rebel planet split. At most one rebellion happens per call. The result is 1 when it
// did, and 0 when no empire qualified or the civilization could not be created.
int32_t classGalaxy::RunRebellionEvent() {
    int32_t examined = 0;
    std::vector<classPlanet*> rebels;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* parent = turn::LivingCivAt(*this, slot);
        if (parent == nullptr || parent->CountColonies() < 1) {
            continue;
        }
        const int32_t approval = parent->GetAverageApproval();
        // The lower the approval, the likelier the revolt: at 18 the modulus is 5 * 19 + 5 = 100,
        // a chance of one in 100, and at 0 it is 10, one in ten. Empires above 18 stop at the
        // first test and draw no random number.
        if (!(approval <= 18 && RuntimeRand() % (5 * (approval + 1) + 5) == 1)) {
            continue;
        }
        for (int32_t id = 0; id < planetCount && id < kMaxPlanets; ++id) {
            classPlanet* planet = planets[static_cast<size_t>(id)];
            if (planet == nullptr || planet->GetOwner() != slot) {
                continue;
            }
            ++examined;
            // Roughly one planet in three joins. The first planet counted in this call never does,
            // whatever its roll, because examined is 1 by then. The roll stands first, so a number
            // is drawn for every owned planet.
            if (RuntimeRand() % 3 == 0 && examined > 1) {
                rebels.push_back(planet);
            }
        }
        // The loop moves on to another parent only while this list is empty, so planets of one
        // empire never mix with those of the next although the vector lives outside the loop.
        if (rebels.empty()) {
            continue;
        }
        // The rebel name is data: formatted with no arguments through the checked formatter.
        const std::string name = FormatText(GameString("RebelCivs", ("Race" + std::to_string(parent->raceID)).c_str()));
        const std::string description =
            FormatText(GameString("RebelCivs", "RebelCivDescription"), name.c_str(), static_cast<int32_t>(year));
        // Created only once rebel planets are known, so an empire that loses nothing never spawns
        // a civilization.
        classCivilization* civ = BornFrom(*this, *parent, kRebelRace, name, description);
        if (civ == nullptr) {
            return 0;
        }
        parent->AddAbilityBonus(turn::kLogisticsAbilityIndex, 6);
        // The list was filled in id order, so the capital is the rebel planet with the lowest id.
        // It is marked as capital and homeworld while the parent still owns it; ownership moves in
        // the loop below.
        civ->SetCapitalPlanet(rebels.front(), 1);
        rebels.front()->SetHomeworld(1, 1);
        civ->SetAlignmentScore(static_cast<uint32_t>(RuntimeRand() % 100 + 1));
        civ->treasury = 5000;
        // The parent's treasury is replaced, not increased, whereas a moral uprising adds 500 to
        // it.
        parent->treasury = 10000;
        for (classPlanet* planet : rebels) {
            planet->ChangeOwner(civ->slotIndex, 0, 0, -1);
        }
        // Only race ids 0 to 10 have an entry in the table. With any other id the portrait stays
        // as creation left it.
        if (parent->raceID >= 0 && static_cast<size_t>(parent->raceID) < kOffshootPortraits.size()) {
            civ->portrait = std::string("gfx/race/") + kOffshootPortraits[static_cast<size_t>(parent->raceID)];
        }
        const std::string parentName = turn::CivNameOf(parent);
        PopupHooks().QueueEventMessage("", "gfx\\a_strike_force.png",
                                       FormatText(GameString("MilitaryNews", "RevolutionNews"), parentName.c_str(),
                                                  parentName.c_str(), name.c_str()));
        LogNewCivilizationStatus(*this, *civ, 122);
        return 1;
    }
    return 0;
}

// Follows the same course as RunRebellionEvent, but alignment decides instead of approval, and
// homeworlds are never taken. It stops after the first uprising and returns 1, or 0 if there was
// none.
int32_t classGalaxy::RunMoralUprisingEvent() {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* parent = turn::LivingCivAt(*this, slot);
        if (parent == nullptr || parent->CountColonies() < 1) {
            continue;
        }
        const int32_t alignment = parent->alignmentScore;
        // Lower alignment makes the uprising likelier: at 39 the modulus is 700, at 0 it is 310.
        if (!(alignment < 40 && RuntimeRand() % (10 * alignment + 310) == 1)) {
            continue;
        }
        std::vector<classPlanet*> uprising;
        for (int32_t id = 0; id < planetCount && id < kMaxPlanets; ++id) {
            classPlanet* planet = planets[static_cast<size_t>(id)];
            // The roll comes last, so numbers are drawn only for planets that could actually
            // leave: those owned by this empire that are not homeworlds.
            if (planet != nullptr && planet->GetOwner() == slot && !planet->IsHomeworld() && RuntimeRand() % 3 == 0) {
                uprising.push_back(planet);
            }
        }
        if (uprising.empty()) {
            continue;
        }
        const std::string name = FormatText(GameString("Moralists", ("Race" + std::to_string(slot)).c_str()));
        classCivilization* civ =
            BornFrom(*this, *parent, kMoralistRace, name, GameString("CivDescriptions", "Moralists"));
        if (civ == nullptr) {
            return 0;
        }
        if (classCivilization* human = HumanCivilization()) {
            human->SetEspionageLevel(civ->slotIndex, turn::kTopEspionageLevel);
        }
        parent->AddAbilityBonus(turn::kLogisticsAbilityIndex, 6);
        for (classPlanet* planet : uprising) {
            planet->ChangeOwner(civ->slotIndex, 0, 0, -1);
        }
        civ->SetAlignmentScore(100);
        civ->treasury = 5000;
        parent->treasury += 500;
        // The returned planet is ignored. The call has to follow the ownership loop, since before
        // it the new civilization holds none of the uprising planets.
        civ->GetCapitalPlanet(0);
        LogNewCivilizationStatus(*this, *civ, 124);
        // The current player reads a text of their own when the uprising hits their empire; other
        // parents get the foreign wording.
        const char* key = slot == g_currentPlayer ? "Event_MoralUprising_Human" : "Event_MoralUprising_Foreign";
        PopupHooks().QueueEventMessage(
            "", "gfx\\a_strike_force.png",
            FormatText(GameString("EventScreen", key), turn::CivNameOf(parent).c_str(), name.c_str()));
        return 1;
    }
    return 0;
}

namespace {
constexpr int32_t kLeagueRace = 22;
constexpr int32_t kReligiousRace = 28;
// RunNewCivilizationEvent draws from the races 31 to 35, which allows five of these civilizations
// at a time.
constexpr int32_t kFirstNewMinorRace = 31;
constexpr int32_t kLastNewMinorRace = 35;
constexpr int32_t kResearchAbility = 8;
constexpr int32_t kHitPointsAbility = 12;
constexpr int32_t kLeagueCategory = 2;
constexpr int32_t kMinorCategory = 3;
// Compared with >= in GrowLeague, so a planet at 29 can be taken and one at 30 cannot.
constexpr int32_t kUnhappyApproval = 30;
constexpr const char* kNewCivilizationPicture = "gfx\\Juggernaut01.png";

// What one of the league, new minor and religious civilizations is made with.
struct MinorSetup {
    // Must be set by the caller, because SetUpMinor uses it as an index into raceSlot.
    int32_t race = 0;
    std::string name;
    std::string leader;
    // Only the league overrides this default.
    int32_t category = kMinorCategory;
    std::string description;
    int32_t intelligence = 0;
    // Borrowed, not owned. Null means the civilization copies no technologies.
    classCivilization* techSource = nullptr;
    uint32_t alignment = 0;
    int32_t treasury = 0;
};

// The common setup after creation: espionage, race slot, leader, category, name, tree,
// description, abilities, intelligence, technologies, alive, alignment and treasury.
void SetUpMinor(classGalaxy& galaxy, classCivilization& civ, const MinorSetup& setup, bool league) {
    if (classCivilization* human = HumanCivilization()) {
        human->SetEspionageLevel(civ.slotIndex, turn::kTopEspionageLevel);
    }
    // DiscardHomeless undoes this entry if no home is found.
    galaxy.raceSlot[static_cast<size_t>(setup.race)] = civ.slotIndex;
    civ.raceLeader = setup.leader;
    civ.civType = setup.category;
    civ.displayName = setup.name;
    civ.shortEmpireName = setup.name;
    civ.SetTechTree("MinorRace_TechTree");
    civ.MarkTechsOutsideDefaultTree();
    civ.SetDescription(setup.description.c_str());
    // The league is built for fighting, with soldiering and hit points at 100 each; the other
    // civilizations get research at 200 instead.
    if (league) {
        civ.SetAssignedAbility(kAbilitySoldiering, 100);
        civ.SetAssignedAbility(kHitPointsAbility, 100);
    } else {
        civ.SetAssignedAbility(kResearchAbility, 200);
    }
    civ.AddAbilityBonus(turn::kLogisticsAbilityIndex, 6);
    civ.intelligence = setup.intelligence;
    if (setup.techSource != nullptr) {
        civ.TakeTechsFrom(setup.techSource);
    }
    civ.dead = 0;
    civ.SetAlignmentScore(setup.alignment);
    civ.treasury = setup.treasury;
}

// A civilization that found no home leaves again: its slot (and race entry) emptied, freed.
void DiscardHomeless(classGalaxy& galaxy, classCivilization* civ, int32_t race) {
    // Each table entry is cleared only if it still refers to this civilization, so an entry that
    // belongs to another one survives. Both checks read slotIndex and must therefore run before
    // the delete.
    if (galaxy.civs[static_cast<size_t>(civ->slotIndex)] == civ) {
        galaxy.civs[static_cast<size_t>(civ->slotIndex)] = nullptr;
    }
    if (galaxy.raceSlot[static_cast<size_t>(race)] == civ->slotIndex) {
        galaxy.raceSlot[static_cast<size_t>(race)] = -1;
    }
    // The caller's pointer dangles from here on, so callers have to return without touching it
    // again.
    delete civ;
}

// The home of a new civilization becomes its capital and homeworld with its first improvements.
void SettleHome(classCivilization& civ, classPlanet& home, int32_t influence) {
    // Needs a home that is not null; both callers check the result of PlaceHomeworld first. The
    // league passes an influence of 25, a new minor civilization 15.
    civ.SetCapitalPlanet(&home, 1);
    home.SetHomeworld(1, 1);
    home.SetBaseInfluence(influence);
    home.BuildInitialImprovements(0);
}

// The league takes over the first unhappy, populated, non-home planet of another owner.
int32_t GrowLeague(classGalaxy& galaxy, classCivilization& league) {
    DebugMessage("Random Event: non aligned 3");
    for (int32_t id = 0; id < galaxy.planetCount && id < kMaxPlanets; ++id) {
        classPlanet* planet = galaxy.planets[static_cast<size_t>(id)];
        // The null test must stay first, as the other conditions dereference the planet.
        if (planet == nullptr || planet->GetOwner() == league.slotIndex || planet->IsHomeworld() ||
            planet->GetPopulation() <= 0 || planet->CalcApproval() >= kUnhappyApproval) {
            continue;
        }
        // Owner and name are read before ChangeOwner, because afterwards GetOwner would no longer
        // give the loser that the message depends on.
        const int32_t formerOwner = planet->GetOwner();
        const std::string formerName = turn::CivNameOf(turn::LivingCivAt(galaxy, formerOwner));
        planet->ChangeOwner(league.slotIndex, 0, 0, -1);
        std::string text;
        if (formerOwner == g_currentPlayer) {
            text = turn::EventText("Event_League_3", planet->GetName().c_str());
        } else {
            text = turn::EventText("Event_League_2", planet->GetName().c_str(), formerName.c_str());
        }
        PopupHooks().QueueEventMessage("", kNewCivilizationPicture, text);
        return 1;
    }
    return 0;
}
} // namespace

// Behaves differently as the league's life goes on. Without a league, it may found one. A living
// league of the event category is converted to kLeagueCategory and renamed, which uses up the
// whole call. After that, each call tries to take over one planet through GrowLeague. A dead
// league still found by its race blocks a new founding.
int32_t classGalaxy::RunIndependentLeagueEvent() {
    DebugMessage("Random Event: Non-Aligned Worlds Attempt");
    const int32_t leaderSlot = GetLeadingCivilization();
    if (classCivilization* league = GetCivilizationByRace(kLeagueRace)) {
        if (league->IsDead()) {
            return 0;
        }
        DebugMessage("Random Event: Non Aligned 2");
        if (league->civType == kEventCivilizationCategory) {
            league->civType = kLeagueCategory;
            PopupHooks().QueueEventMessage("", kNewCivilizationPicture, turn::EventScreenText("Event_League_4"));
            league->displayName = turn::EventScreenText("NewCiv_11");
            return 1;
        }
        return GrowLeague(*this, *league);
    }
    // One call in 105 gets past this roll, and it is drawn only while no league exists.
    if (RuntimeRand() % 105 != 3) {
        return 0;
    }
    BuildAvailablePlanetLists(0, 0, 1);
    // Tested before creation, so that no civilization is made when there is no planet to start on.
    if (startPlanetQueue.empty()) {
        return 0;
    }
    const std::string name = turn::EventScreenText("NewCiv_11");
    classCivilization* civ = CreateCivilization(name.c_str(), kLeagueRace, turn::kGeneralPersonality, nullptr);
    if (civ == nullptr) {
        return 0;
    }
    MinorSetup setup;
    setup.race = kLeagueRace;
    setup.name = name;
    setup.leader = turn::EventScreenText("NewCiv_11_Leader");
    setup.category = kLeagueCategory;
    setup.description = turn::EventScreenText("NewCiv_Description_11");
    // Gives 40 to 69, well above the 1 to 30 of a new minor civilization.
    setup.intelligence = RuntimeRand() % 30 + 40;
    // The league starts from the technologies of the leading civilization. If that slot holds no
    // living one, the source is null and SetUpMinor skips the copy.
    setup.techSource = turn::LivingCivAt(*this, leaderSlot);
    setup.alignment = static_cast<uint32_t>(RuntimeRand() % 100 + 1);
    setup.treasury = 5000;
    SetUpMinor(*this, *civ, setup, true);
    classPlanet* home = civ->PlaceHomeworld(15, 0);
    const std::string logo = FormatText("Gfx\\Race\\RaceLogo%02lu.png", static_cast<unsigned long>(kLeagueRace));
    // Race 22 gives RaceLogo22.png; when the resource lookup finds no such file, the default logo
    // is used.
    civ->logo = InterfaceHooks().FindResourceFile(logo).empty() ? "Gfx\\Race\\RaceLogo_default.png" : logo;
    if (home == nullptr) {
        DiscardHomeless(*this, civ, kLeagueRace);
        return 0;
    }
    SettleHome(*civ, *home, 25);
    LogNewCivilizationStatus(*this, *civ, 123);
    // The announcement and the result 1 require that the new civilization really owns its home.
    if (home->GetOwner() != civ->slotIndex) {
        return 0;
    }
    const classPlanet* shown = civ->GetRandomColonyPlanet();
    std::string text;
    text = turn::EventText("Event_League_1", name.c_str(),
                           shown != nullptr ? shown->GetName().c_str() : home->GetName().c_str());
    PopupHooks().QueueEventMessage("", kNewCivilizationPicture, text);
    return 1;
}

// Takes the lowest race from 31 to 35 that has no civilization, and the texts numbered by
// newCivilizationCounter. Returns the new civilization, or null when races, texts or start planets
// have run out, the name is already in use, or the placement fails.
classCivilization* classGalaxy::RunNewCivilizationEvent() {
    int32_t race = -1;
    for (int32_t r = kFirstNewMinorRace; r <= kLastNewMinorRace; ++r) {
        if (GetCivilizationByRace(r) == nullptr) {
            race = r;
            break;
        }
    }
    if (race < 0) {
        return nullptr;
    }
    const std::string number = std::to_string(newCivilizationCounter);
    // A missing text ends the numbering quietly.
    const char* name = GameStrings().GetString("EventScreen", ("NewCiv_" + number).c_str(), true, false);
    if (name == nullptr) {
        return nullptr;
    }
    // The name is compared by a hash that ignores case, so a civilization whose name differs only
    // in capitals also counts as a duplicate.
    if (FindCivilizationByNameHash(HashTextNoCase(name, -1)) != nullptr) {
        return nullptr;
    }
    BuildAvailablePlanetLists(0, 0, 1);
    if (startPlanetQueue.empty()) {
        return nullptr;
    }
    // Created under a placeholder name; SetUpMinor then writes the real one as display name and
    // short empire name.
    classCivilization* civ = CreateCivilization("MinorRace", race, turn::kGeneralPersonality, nullptr);
    if (civ == nullptr) {
        return nullptr;
    }
    MinorSetup setup;
    setup.race = race;
    setup.name = name;
    setup.leader = name;
    setup.description = turn::EventScreenText(("NewCiv_Description_" + number).c_str());
    setup.intelligence = RuntimeRand() % 30 + 1;
    setup.techSource = HumanCivilization();
    setup.alignment = static_cast<uint32_t>(RuntimeRand() % 100 + 1);
    setup.treasury = 500;
    SetUpMinor(*this, *civ, setup, false);
    classPlanet* home = civ->PlaceHomeworld(15, 0);
    if (home == nullptr) {
        DiscardHomeless(*this, civ, race);
        return nullptr;
    }
    // Advanced only after a home was found, so a failed attempt leaves the same number, and with
    // it the same name and description, for the next call.
    ++newCivilizationCounter;
    SettleHome(*civ, *home, 15);
    if (home->GetOwner() != civ->slotIndex) {
        return nullptr;
    }
    std::string text;
    text = turn::EventText("EVENT_NewCivilization", setup.name.c_str(), home->GetName().c_str());
    PopupHooks().QueueEventMessage("", kNewCivilizationPicture, text);
    return civ;
}

// Makes no roll of its own: whether it goes ahead depends on the religious race not being present
// yet. The new civilization gets no placed homeworld but lives on planets taken from evil empires.
int32_t classGalaxy::RunReligiousWarEvent() {
    if (GetCivilizationByRace(kReligiousRace) != nullptr) {
        return 0;
    }
    classCivilization* civ = CreateCivilization("MinorRace", kReligiousRace, turn::kGeneralPersonality, nullptr);
    if (civ == nullptr) {
        return 0;
    }
    MinorSetup setup;
    setup.race = kReligiousRace;
    setup.name = turn::EventScreenText("Religion_Civ");
    setup.leader = setup.name;
    setup.description = turn::EventScreenText("Religion_Description");
    setup.intelligence = RuntimeRand() % 100;
    setup.techSource = HumanCivilization();
    setup.alignment = 100;
    setup.treasury = 1000;
    SetUpMinor(*this, *civ, setup, false);
    int32_t taken = 0;
    bool humanLost = false;
    // Makes one attempt per sector across the map, each on a randomly drawn major slot. With
    // sectorsAcross at 10, at most 10 planets change hands. A slot can come up repeatedly and lose
    // several planets, while a draw that hits an empty slot or an alignment of 40 or more is
    // simply used up.
    for (int32_t k = 0; k < sectorsAcross; ++k) {
        const int32_t slot = RuntimeRand() % kMaxMajorCivs;
        classCivilization* evil = turn::LivingCivAt(*this, slot);
        if (evil == nullptr || evil->alignmentScore >= 40) {
            continue;
        }
        if (classPlanet* planet = evil->GetRandomColonyPlanet()) {
            planet->ChangeOwner(civ->slotIndex, 0, 0, -1);
            ++taken;
            // Stays true once the current player has lost a planet, whatever the later draws hit,
            // and selects the message text below.
            humanLost = humanLost || slot == g_currentPlayer;
        }
    }
    if (taken == 0) {
        return 0;
    }
    civ->GetCapitalPlanet(0);
    std::string text;
    text = turn::EventText(humanLost ? "Event_EvilMustDie_1" : "Event_EvilMustDie_2", setup.name.c_str());
    PopupHooks().QueueEventMessage("", kNewCivilizationPicture, text);
    return 1;
}
