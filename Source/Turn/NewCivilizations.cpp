// Events that bring new civilizations into a running game: rebels splitting off an unhappy
// empire and moralists rising in an evil one.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Turn/StoryGenerator.h"
#include "Turn/TurnShared.h"

#include <array>
#include <string>
#include <vector>

namespace {
constexpr int32_t kRebelRace = 21;
constexpr int32_t kMoralistRace = 27;
constexpr int32_t kGeneralPersonality = 11;
constexpr int32_t kEventCivilizationCategory = 1;
constexpr int32_t kRebelLeaders = 5;

// The portrait an offshoot of each major race takes.
constexpr std::array<const char*, 11> kOffshootPortraits = {
    "Minor_Human_Offshoot.png",   "Minor_Dividez_Offshoot.png", "Minor_Vodadoda_Offshoot.png",
    "Minor_Zeriru_Offshoot.png",  "Minor_Zuzeza_Offshoot.png",  "RaceImage51.png",
    "Minor_Vodo_Offshoot.png",    "Minor_Vorev_Offshoot.png",   "Minor_Redivo_Offshoot.png",
    "Minor_Ravavuz_Offshoot.png", "Minor_Dividez_Offshoot.png"};

void LogCivilizationStatus(classGalaxy& galaxy, const classCivilization& civ, int32_t storyId) {
    if (galaxy.storyGenerator == nullptr) {
        return;
    }
    const classPlanet* home = civ.capitalPlanet;
    auto* event = new CStoryEvent(storyId, galaxy.turn, home ? home->GetTileX() : 0, home ? home->GetTileY() : 0);
    event->AddPlayer(civ.slotIndex, -1);
    event->AddText(civ.raceLeader, -1);
    event->AddText(civ.displayName, -1);
    event->AddText(civ.displayName, -1);
    event->AddText(home ? home->GetName() : std::string(), -1);
    event->AddText("", -1);
    for (int32_t value :
         {civ.militaryMight, civ.numAttackers, civ.GetAverageApproval(), civ.alignmentScore, civ.treasury,
          civ.grossIncome - civ.totalExpenses, civ.planetCount, civ.territoryShare, civ.dead, 0, civ.GetPopulation()}) {
        event->AddNumber(value, -1);
    }
    galaxy.storyGenerator->AddEvent(event);
}

// The common setup of a civilization born from a parent: name, leader, category, tree, reset,
// description, abilities, technologies; alive.
classCivilization* BornFrom(classGalaxy& galaxy, const classCivilization& parent, int32_t race, const std::string& name,
                            const std::string& description) {
    classCivilization* civ = galaxy.CreateCivilization(name.c_str(), race, kGeneralPersonality, nullptr);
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
    civ->ResetState();
    civ->SetDescription(description.c_str());
    civ->TakeTechsFrom(const_cast<classCivilization*>(&parent));
    civ->dead = 0;
    return civ;
}
} // namespace

int32_t classGalaxy::RunRebellionEvent() {
    int32_t examined = 0;
    std::vector<classPlanet*> rebels;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* parent = turn::LivingCivAt(*this, slot);
        if (parent == nullptr || parent->CountColonies() < 1) {
            continue;
        }
        const int32_t approval = parent->GetAverageApproval();
        if (!(approval <= 18 && RuntimeRand() % (5 * (approval + 1) + 5) == 1)) {
            continue;
        }
        for (int32_t id = 0; id < planetCount && id < kMaxPlanets; ++id) {
            classPlanet* planet = planets[static_cast<size_t>(id)];
            if (planet == nullptr || planet->GetOwner() != slot) {
                continue;
            }
            ++examined;
            if (RuntimeRand() % 3 == 0 && examined > 1) {
                rebels.push_back(planet);
            }
        }
        if (rebels.empty()) {
            continue;
        }
        // The rebel name is data: formatted with no arguments through the checked formatter.
        const std::string name = FormatText(GameString("RebelCivs", ("Race" + std::to_string(parent->raceID)).c_str()));
        const std::string description =
            FormatText(GameString("RebelCivs", "RebelCivDescription"), name.c_str(), static_cast<int32_t>(year));
        classCivilization* civ = BornFrom(*this, *parent, kRebelRace, name, description);
        if (civ == nullptr) {
            return 0;
        }
        parent->AddAbilityBonus(turn::kLogisticsAbilityIndex, 6);
        civ->SetCapitalPlanet(rebels.front(), 1);
        rebels.front()->SetHomeworld(1, 1);
        civ->SetAlignmentScore(static_cast<uint32_t>(RuntimeRand() % 100 + 1));
        civ->treasury = 5000;
        parent->treasury = 10000;
        for (classPlanet* planet : rebels) {
            planet->ChangeOwner(civ->slotIndex, 0, 0, -1);
        }
        if (parent->raceID >= 0 && static_cast<size_t>(parent->raceID) < kOffshootPortraits.size()) {
            civ->portrait = std::string("gfx/race/") + kOffshootPortraits[static_cast<size_t>(parent->raceID)];
        }
        const std::string parentName = turn::CivNameOf(parent);
        PopupHooks().QueueEventMessage("", "gfx\\a_strike_force.png",
                                       FormatText(GameString("MilitaryNews", "RevolutionNews"), parentName.c_str(),
                                                  parentName.c_str(), name.c_str()));
        LogCivilizationStatus(*this, *civ, 122);
        return 1;
    }
    return 0;
}

int32_t classGalaxy::RunMoralUprisingEvent() {
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* parent = turn::LivingCivAt(*this, slot);
        if (parent == nullptr || parent->CountColonies() < 1) {
            continue;
        }
        const int32_t alignment = parent->alignmentScore;
        if (!(alignment < 40 && RuntimeRand() % (10 * alignment + 310) == 1)) {
            continue;
        }
        std::vector<classPlanet*> uprising;
        for (int32_t id = 0; id < planetCount && id < kMaxPlanets; ++id) {
            classPlanet* planet = planets[static_cast<size_t>(id)];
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
        civ->GetCapitalPlanet(0);
        LogCivilizationStatus(*this, *civ, 124);
        const char* key = slot == g_currentPlayer ? "Event_MoralUprising_Human" : "Event_MoralUprising_Foreign";
        PopupHooks().QueueEventMessage(
            "", "gfx\\a_strike_force.png",
            FormatText(GameString("EventScreen", key), turn::CivNameOf(parent).c_str(), name.c_str()));
        return 1;
    }
    return 0;
}
