// The senate drawing's seats.
#include "Screens/Empire/SenateControlWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"

#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

#include <new>

// Draws the senate as a set of seat windows tinted by party. The control is made by the layout
// system through CreateFromLayout, once RegisterLayoutType has registered it. Create finds the
// seat windows by name, and Refresh reads the galaxy's parties and the player's shares and colours
// the seats through ColourSeat. Index -1 stands for the leading party's seat throughout.
CSenateControlWnd::CSenateControlWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SenateControlWnd");
}

MWin* CSenateControlWnd::CreateFromLayout(MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*,
                                          gfx::Device*) {
    auto* senate = new (std::nothrow) CSenateControlWnd(parent);
    // The allocation doesn't throw, so a failure reaches the caller as null.
    if (senate != nullptr) {
        senate->SetId(id);
    }
    return senate;
}

int32_t CSenateControlWnd::RegisterLayoutType(MWinEditFields& controls) {
    return controls.RegisterCustomType(kLayoutType, &CSenateControlWnd::CreateFromLayout, nullptr, nullptr, "Senate");
}

int32_t CSenateControlWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        // Seat windows are looked up once, together with the layout; later calls reuse the stored
        // pointers.
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\SenateControl.dxpack", "Senate_BG",
                    {.cache = &m_layoutCache, .fit = BackFit::Inside});
        m_leadingSeat = GetField(GetObjId("DGovernment_Senate_Seat_LeadingParty"));
        for (int32_t seat = 0; seat < kSeats; ++seat) {
            // Layout names count from 1 and the array from 0, so index 0 is Seat1 and index 99 is
            // Seat100.
            m_seats[static_cast<size_t>(seat)] = GetField(
                GetObjId(FormatText("DGovernment_Senate_Seat%lu", static_cast<unsigned long>(seat + 1)).c_str()));
        }
    }
    return classEditFieldWin::Create();
}

MWin* CSenateControlWnd::GetSeat(int32_t seat) const {
    if (seat == -1) {
        return m_leadingSeat;
    }
    return seat >= 0 && seat < kSeats ? m_seats[static_cast<size_t>(seat)] : nullptr;
}

uint32_t CSenateControlWnd::GetSeatColour(int32_t seat) const {
    // GetSeat also checks the range, so past this test the index is either -1 or valid for the
    // array. ColourSeat relies on the same check.
    if (GetSeat(seat) == nullptr) {
        return 0;
    }
    return seat == -1 ? m_leadingColour : m_seatColours[static_cast<size_t>(seat)];
}

void CSenateControlWnd::ColourSeat(int32_t index, uint32_t colour) {
    MWin* seat = GetSeat(index);
    if (seat == nullptr) {
        return;
    }
    (index == -1 ? m_leadingColour : m_seatColours[static_cast<size_t>(index)]) = colour;
    seat->SetHueShift(1);
    // Splits 0xRRGGBB into bytes: 0xFF8000 gives 255, 128 and 0. The alpha is dropped.
    seat->SetTintRGB(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                     static_cast<uint8_t>(colour));
    seat->SetHueShift(0);
}

void CSenateControlWnd::Refresh() {
    Create();
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* civ = GameView::Player();
    if (galaxy == nullptr || civ == nullptr) {
        return;
    }
    // If the player's party isn't found, the large seat keeps its last colour.
    if (const classPoliticalPartyType* ruling = galaxy->FindPoliticalParty(civ->GetPoliticalPartyID())) {
        ColourSeat(-1, ruling->GetColor());
    }
    // Seats go by party in the galaxy's order; the run stops at the last seat.
    int32_t next = 0;
    for (QVLinkedList* node = galaxy->politicalParties; node != nullptr && next < kSeats; node = node->GetNext()) {
        const auto* party = static_cast<const classPoliticalPartyType*>(node);
        // A negative share counts as no seats, so next never moves backwards.
        const int32_t share = std::max(civ->governmentRecord.GetShare(party->id), 0);
        // With shares of 60 and 50, the first party takes seats 0 to 59 and the second is cut off
        // at 100, taking 60 to 99.
        const int32_t end = std::min(next + share, kSeats);
        for (; next < end; ++next) {
            ColourSeat(next, party->GetColor());
        }
    }
}

int32_t CSenateControlWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    (void)sender;
    (void)p1;
    (void)p2;
    // Button clicks on the drawing are swallowed too.
    return StopsAtScreen(kind) || kind == wevent::ButtonClicked ? 1 : 0;
}
