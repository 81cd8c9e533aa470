// Surrender: a civilization hands every planet to the winner and leaves the game.
#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Turn/StoryGenerator.h"

namespace {

constexpr int32_t kStorySurrender = 54;
constexpr int32_t kOwnerChangeSurrender = 4;
constexpr int32_t kMessageSurrenderedEvent = 20;

} // namespace

// The steps depend on their order: the planets change hands first, the story event then records
// the result, and after that the civilization is marked dead and removed. A missing winner, a
// surrender to itself or a missing galaxy changes nothing.
void classCivilization::SurrenderTo(int32_t winnerSlot) {
    classCivilization* winner = CivilizationOfSlot(winnerSlot);
    classGalaxy* galaxy = GetGalaxy();
    if (winner == nullptr || winner == this || galaxy == nullptr) {
        return;
    }
    surrenderedTo = winner;
    winner->CalcTerritoryShare();
    DebugMessage("%s is surrendering to the %s", displayName.c_str(), winner->displayName.c_str());
    int32_t handed = 0;
    // The planet table can hold empty entries, hence the null test. Walking by id means that a
    // change of owner cannot upset the loop.
    for (int32_t id = 0, used = UsedPlanetIds(); id < used; ++id) {
        classPlanet* planet = galaxy->planets[static_cast<size_t>(id)];
        if (planet != nullptr && planet->GetOwner() == slotIndex) {
            planet->ChangeOwner(winnerSlot, 0, 1, kOwnerChangeSurrender);
            ++handed;
        }
    }
    // Without a story generator the surrender goes through unrecorded. The winner's planetCount is
    // read after the handover, and both relations before KillCivilization runs.
    if (galaxy->storyGenerator != nullptr) {
        auto* event = new CStoryEvent(kStorySurrender, galaxy->turn, -1, -1);
        event->AddPlayer(slotIndex, -1);
        event->AddPlayer(winnerSlot, -1);
        event->AddNumber(GetRelation(winnerSlot), -1);
        event->AddNumber(winner->GetRelation(slotIndex), -1);
        event->AddNumber(handed, -1);
        event->AddNumber(winner->planetCount, -1);
        event->AddNumber(winner->alignmentScore, -1);
        galaxy->storyGenerator->AddEvent(event);
    }
    winner->acceptedSurrender = 1;
    dead = 1;
    KillCivilization();
    PopupHooks().QueueCivilizationPopup(CivilizationPopup::Surrender, slotIndex, winnerSlot);
    // The human civilization gets this message whoever the two parties are; without one, the step
    // is skipped.
    if (classCivilization* human = HumanCivilization()) {
        classCivMessage message;
        std::string text;
        FormatString(text, GameString("Dialog", "SurrenderedEvent"), displayName, winner->displayName);
        message.type = kMessageSurrenderedEvent;
        message.SetText(text.c_str());
        human->AddToMessageHistory(message, true);
    }
}
