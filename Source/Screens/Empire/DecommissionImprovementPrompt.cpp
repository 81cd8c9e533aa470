// The improvements' teardown question and its answer.
#include "Screens/Empire/DecommissionImprovementPrompt.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetImprovement.h"
#include "Planets/PlanetSurface.h"
#include "Shell/MessageCatalogue.h"

#include <algorithm>
#include <utility>

// Puts a yes/no question about tearing down improvements to the player and carries out the answer
// later. Ask drops repeated tiles, builds the text and queues a prompt that holds its own items.
// OnResult receives the answer and finds each planet, surface and improvement again, since the
// game can change while the message waits. The callback runs last, whatever the answer was.
CDecommissionImprovement::CDecommissionImprovement(std::vector<Item> items, std::function<void()> afterAnswer)
    : m_items(std::move(items)), m_afterAnswer(std::move(afterAnswer)) {}

bool CDecommissionImprovement::Ask(std::vector<Item> items, std::function<void()> afterAnswer) {
    std::vector<Item> unique;
    for (Item& item : items) {
        // Equality covers planet, column and row only: two marks for planet 4, tile (2, 3) leave
        // the first one, even if their names differ.
        if (std::find(unique.begin(), unique.end(), item) == unique.end()) {
            unique.push_back(std::move(item));
        }
    }
    // No prompt exists in this case, so afterAnswer is not called and the caller has to carry on
    // by itself.
    if (unique.empty()) {
        return false;
    }
    std::string list;
    for (const Item& item : unique) {
        list += FormatText("%s (%s)\n", item.name.c_str(), item.planetName.c_str());
    }
    // The list text has to be finished before this move, which takes the items out of unique.
    auto* prompt = new CDecommissionImprovement(std::move(unique), std::move(afterAnswer));
    prompt->SetPicture(GetPlayerMessagePortrait().c_str());
    const std::string text =
        std::string(GameString("DomesticLeaseAndMaintWnd", "DecommissionImprovements")) + "\n\n" + list;
    prompt->SetText(text.c_str());
    prompt->yesNo = 1;
    DeliverMessage(prompt, MessageDelivery::Queue);
    return true;
}

void CDecommissionImprovement::OnResult(const std::string& /*entryText*/, int32_t answer) {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* player = GameView::Player();
    if (answer == kAnswerCancel && galaxy != nullptr && player != nullptr) {
        for (const Item& item : m_items) {
            const classPlanet* planet = item.planetId >= 0 ? GameView::Planet(item.planetId) : nullptr;
            if (planet == nullptr || planet->GetId() != item.planetId || planet->GetOwner() != player->slotIndex) {
                continue;
            }
            CPlanetSurface* surface = GameActions::Planet(item.planetId)->GetSurface();
            IPlanetImprovement* improvement =
                surface != nullptr ? surface->GetImprovement(SurfacePos{item.column, item.row}) : nullptr;
            // Gone, replaced, or one the player may not tear down (the surface would refuse it).
            if (improvement == nullptr || improvement->GetDisplayName() != item.name ||
                (improvement->IsProtected() && !improvement->CanDestroyManually())) {
                continue;
            }
            // With a colony on the planet the demolition goes through the colony; without one the
            // surface drops the improvement directly.
            if (planet->GetColony() != nullptr) {
                GameActions::Colony(item.planetId)->DemolishImprovementAt(SurfacePos{item.column, item.row});
            } else {
                surface->RemoveImprovementAt(SurfacePos{item.column, item.row});
            }
        }
        InterfaceHooks().RequestMainScreenStatusRefresh();
    }
    if (m_afterAnswer) {
        m_afterAnswer();
    }
}
