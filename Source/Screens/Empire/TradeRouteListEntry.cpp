// The trade page's route rows.
#include "Screens/Empire/TradeRouteListEntry.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationColor.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Screens/Empire/ReadableRowColour.h"
#include "Ships/TradeRoute.h"
#include "Window/LayoutPackage.h"

namespace {
// Builds a route row from a layout package and fills its fields from a trade route. The
// constructor loads the layout through a cache the caller supplies. SetRoute may then be called
// repeatedly: both of its branches write all five texts, so nothing of an earlier route lingers.
constexpr const char* kTradeEntryTexts = "DomesticTradeWnd";
constexpr uint32_t kTradeEntryPlainColour = 0xFFFFFFFFu;

// The owner's colour, lifted to read on the dark row.
uint32_t OwnerColour(const classPlanet& planet) {
    const classGalaxy* galaxy = GameView::Galaxy();
    // Without a galaxy or an owning civilization the name falls back to plain white.
    const classCivilization* owner = galaxy != nullptr ? GameView::Civ(planet.GetOwner()) : nullptr;
    return owner != nullptr ? ReadableRowColour(GetCivilizationColor(*owner)) : kTradeEntryPlainColour;
}
} // namespace

CTradeRouteListEntry::CTradeRouteListEntry(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("TradeRouteListEntry");
    LoadPackage(*this, "screens\\TradeRouteListEntry.dxpack", "TradeRouteListEntryBG", {.cache = layoutCache});
}

void CTradeRouteListEntry::SetRoute(const classTradeRoute* route) {
    const uint32_t rank = GetObjId("Rank");
    const uint32_t home = GetObjId("HomePlanet");
    const uint32_t destination = GetObjId("Destination");
    const uint32_t current = GetObjId("CurrentValue");
    const uint32_t most = GetObjId("MaxValue");
    if (route != nullptr && route->IsEstablished()) {
        // The entry data holds the slot counted from zero, so slot 0 reads as rank 1.
        SetFieldText(rank, FormatText("%lu", static_cast<unsigned long>(GetEntryData() + 1)).c_str());
        SetFieldText(home, route->source->GetName().c_str());
        SetFieldTextColor(home, OwnerColour(*route->source));
        SetFieldText(destination, route->destination->GetName().c_str());
        SetFieldTextColor(destination, OwnerColour(*route->destination));
        // A negative income is shown as 0; cast to unsigned it would read as a huge number.
        SetFieldText(
            current,
            FormatText("%lu", static_cast<unsigned long>(route->lastIncome < 0 ? 0 : route->lastIncome)).c_str());
        SetFieldText(most, "");
        return;
    }
    SetFieldText(rank, "");
    SetFieldText(destination, "");
    SetFieldText(current, "");
    SetFieldText(most, "");
    // The home field doubles as the "Open" label, so the colour of an earlier owner must be taken
    // off it. A disabled row stays blank.
    SetFieldTextColor(home, kTradeEntryPlainColour);
    SetFieldText(home, IsDisabled() != 0 ? "" : GameString(kTradeEntryTexts, "Open"));
}
