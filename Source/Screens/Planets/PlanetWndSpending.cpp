// The colony management screen's spending figures, production focus and shipyard status.
//
// The colony keeps its military spending either as build spending (a ship is being built: the
// points go into it) or as carried spending (held for later), and its social spending either as
// spending on the improvement under construction or, with nothing under construction, as points
// carried over to the military. The panel shows the figures by which of these holds.
#include "Screens/Planets/PlanetWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Rules/ShipTypes.h"
#include "Shell/ObjectThumbnails.h"
#include "Window/PictoGraph.h"

#include <cstring>
#include <string>

namespace {
constexpr uint8_t kPictographFull = 255;
constexpr uint8_t kPictographFaded = 96;

// Alpha and value reach the field only when the name resolves to a PictoGraph, since the cast
// gives null for anything else. The tooltip is set by id whatever the field's type, and a null
// tooltip leaves the present one alone, which is how the social and research calls below use it.
void SetSpendingPictograph(classEditFieldWin& screen, const char* name, uint8_t alpha, uint32_t value,
                           const char* tooltip) {
    const uint32_t id = screen.GetObjId(name);
    if (auto* graph = dynamic_cast<PictoGraph*>(screen.GetField(id))) {
        graph->SetAlpha(alpha);
        graph->SetValue(static_cast<int32_t>(value));
    }
    if (tooltip != nullptr) {
        screen.SetFieldToolTip(id, tooltip);
    }
}

// A null improvement, or one whose internal name cannot be fetched, counts as no starport. The
// match is exact and case-sensitive, so a further starport type must be added here before
// ShowShipyardStatus will recognise it.
bool IsStarportName(IPlanetImprovement* improvement) {
    std::string name;
    return improvement != nullptr && improvement->GetInternalName(name) &&
           (name == "BasicStarport" || name == "UpgradedStarport");
}
} // namespace

// The method recalculates the colony's spending first, copies the results into locals, and only
// then picks texts and pictographs from them. The calculating calls come before the field reads on
// purpose: read earlier, the fields would hold the previous calculation's figures. A null colony
// leaves the panel as it was.
void CPlanetWnd::ShowSpending(classColony* colony) {
    if (colony == nullptr) {
        return;
    }
    const uint32_t m = static_cast<uint32_t>(colony->CalcMilitaryProduction(0, 0));
    const uint32_t s = static_cast<uint32_t>(colony->CalcSocialProduction(0, 0));
    const uint32_t r = static_cast<uint32_t>(colony->CalcResearch(0, 0));
    // Called for its effect on the colony rather than for a result: militaryBuildSpending is read
    // straight after it.
    colony->CalcMilitarySpending(0);
    // X: the points going into a ship; held points leave it 0.
    const uint32_t x = static_cast<uint32_t>(colony->militaryBuildSpending);
    // y is used only as a yes or no further down: nonzero means social points are being spent,
    // zero means they are carried over. The amounts shown come from socialSpending and socialCarry
    // instead.
    const uint32_t y = static_cast<uint32_t>(colony->CalcSocialSpending(0));
    // This is the same field as x, read again after the social calculation, so c includes whatever
    // that calculation did to it while x keeps the earlier figure. Merging the two reads or moving
    // one across CalcSocialSpending could change which branch is taken.
    const uint32_t c = static_cast<uint32_t>(colony->militaryBuildSpending);
    const uint32_t a = static_cast<uint32_t>(colony->militaryCarry);
    const uint32_t d = static_cast<uint32_t>(colony->socialSpending);
    const uint32_t b = static_cast<uint32_t>(colony->socialCarry);
    const uint32_t e = static_cast<uint32_t>(colony->researchSpending);
    const bool held = x == 0;

    std::string value;
    std::string tip;
    // The branches run from the most specific case to the general one, and their order matters:
    // the later ones rely on the earlier tests having failed. Plain numbers are points going into
    // a ship; numbers in parentheses are held points.
    if (b != 0 && x != 0) {
        FormatString(value, "%lu", static_cast<uint64_t>(x + m));
        // Carried social points are treated as already inside x, so the tooltip splits them out
        // again. With x = 30, b = 10 and m = 5 the label reads 35 and the tooltip receives 35, 20,
        // 5 and 10. The arithmetic is unsigned, so the split depends on b not exceeding x.
        tip = FormatPlanetText("PlanetWnd", "MilitarySpending2", x + m, x - b, m, b);
    } else if (c == 0 && b != 0 && a != 0) {
        // The same split for held points, with a in place of x: a = 12, b = 4 and m = 3 give
        // "(15)" and the tooltip figures 15, 8, 3 and 4.
        FormatString(value, "(%lu)", static_cast<uint64_t>(a + m));
        tip = FormatPlanetText("PlanetWnd", "MilitarySpending4", a + m, a - b, m, b);
    } else if (c == 0 && b != 0) {
        FormatString(value, "(%lu)", static_cast<uint64_t>(b + m));
        tip = FormatPlanetText("PlanetWnd", "MilitarySpending3", x + m);
    } else {
        // With no social carry there is nothing to split out, so the label needs only the military
        // figure: a in parentheses when held, otherwise c.
        if (held) {
            FormatString(value, "(%lu)", static_cast<uint64_t>(a + m));
        } else {
            FormatString(value, "%lu", static_cast<uint64_t>(c + m));
        }
        tip = FormatPlanetText("PlanetWnd", "MilitarySpending1", x + m, x, m);
    }
    const uint32_t military = GetObjId("Planet_Military_Value");
    SetFieldToolTip(military, tip.c_str());
    SetFieldText(military, value.c_str());

    // The shift image marks social points moving to the military, so it is hidden while they are
    // spent at home and shown when y is zero.
    if (y != 0) {
        FormatString(value, "%lu", static_cast<uint64_t>(d + s));
        SetFieldHidden(GetObjId("Planet_Icons_Soc_Shift Image"), 1, 0);
    } else {
        FormatString(value, "%lu", static_cast<uint64_t>(b + s));
        SetFieldHidden(GetObjId("Planet_Icons_Soc_Shift Image"), 0, 0);
    }
    SetFieldText(GetObjId("Planet_Social_Value"), value.c_str());
    FormatString(value, "%lu", static_cast<uint64_t>(e + r));
    SetFieldText(GetObjId("Planet_Reserch_Value"), value.c_str());
    // The doubled percent sign prints a single one, so an approval of 72 reads "72%".
    FormatString(value, "%lu%%", static_cast<uint64_t>(static_cast<uint32_t>(colony->GetApproval())));
    SetFieldText(GetObjId("Planet_Approval_Value"), value.c_str());

    // The tests are ordered differently from those for the label but lead to the same totals while
    // c equals x. Fading plays the part of the parentheses: with x = 0, a = 0, b = 8 and m = 4 the
    // label is "(12)" and the pictograph shows 12 at the faded alpha.
    if (held && b != 0 && a == 0) {
        SetSpendingPictograph(*this, "Planet_Military_Pictograph", kPictographFaded, b + m, tip.c_str());
    } else if (b != 0 && x != 0) {
        SetSpendingPictograph(*this, "Planet_Military_Pictograph", kPictographFull, x + m, tip.c_str());
    } else if (b != 0 && a != 0) {
        SetSpendingPictograph(*this, "Planet_Military_Pictograph", kPictographFaded, a + m, tip.c_str());
    } else if (held) {
        SetSpendingPictograph(*this, "Planet_Military_Pictograph", kPictographFaded, a + m, tip.c_str());
    } else {
        SetSpendingPictograph(*this, "Planet_Military_Pictograph", kPictographFull, c + m, tip.c_str());
    }
    if (y == 0) {
        SetSpendingPictograph(*this, "Planet_Social_Pictograph", kPictographFaded, b + s, nullptr);
    } else {
        SetSpendingPictograph(*this, "Planet_Social_Pictograph", kPictographFull, d + s, nullptr);
    }
    SetSpendingPictograph(*this, "Planet_Reserch_Pictograph", kPictographFull, e + r, nullptr);
}

// All three boxes are cleared before one is set, so at most one ends up checked. With no planet,
// no colony or a focus outside the military to research range, all stay clear.
void CPlanetWnd::SetFocusChecks() {
    // The order is part of the logic: the entry at focus - 1 belongs to that focus, here and in
    // OnFocusControl, so both arrays must follow the numbering of the focus constants.
    const char* checks[] = {"Planet_Icons_Mil_Back", "Planet_Icons_Soc_Back", "Planet_Icons_Res_Back"};
    for (const char* check : checks) {
        SetFieldChecked(GetObjId(check), 0);
    }
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (colony != nullptr && colony->focus >= kFocusMilitary && colony->focus <= kFocusResearch) {
        SetFieldChecked(GetObjId(checks[colony->focus - 1]), 1);
    }
}

// Works as a toggle: picking the focus that is already checked removes it, picking another one
// switches to it. Either way the three boxes end up disabled, so a second change has to wait until
// something enables them again.
void CPlanetWnd::OnFocusControl(int32_t focus) {
    classColony* colony = m_planet != nullptr ? m_planet->GetColony() : nullptr;
    if (colony == nullptr || focus < kFocusMilitary || focus > kFocusResearch) {
        return;
    }
    const char* checks[] = {"Planet_Icons_Mil_Back", "Planet_Icons_Soc_Back", "Planet_Icons_Res_Back"};
    // Read before anything is changed, because this state decides between removing and switching.
    const bool wasChecked = IsFieldChecked(GetObjId(checks[focus - 1])) != 0;
    // Both paths go through the unfocused state with a full recalculation, so the figures for a
    // new focus are worked out from a colony that has none.
    colony->SetFocus(kFocusNone);
    colony->RecalcAll();
    if (wasChecked) {
        for (const char* check : checks) {
            SetFieldDisabled(GetObjId(check), 1, 0);
        }
    } else {
        colony->SetFocus(focus);
        for (int32_t i = 0; i < 3; ++i) {
            SetFieldChecked(GetObjId(checks[i]), i == focus - 1 ? 1 : 0);
            SetFieldDisabled(GetObjId(checks[i]), 1, 0);
        }
        // The second recalculation is needed because the first one ran with no focus set.
        colony->RecalcAll();
    }
    m_refreshNeeded = true;
    RefreshPanels(true);
}

// Two stages: first decide whether there is a working starport, and if not show one message with
// everything else blanked; otherwise show the ship being built or an idle text. A non-null message
// is the sign that the first stage ended the matter.
void CPlanetWnd::ShowShipyardStatus() {
    const uint32_t bar = GetObjId("Planet_Ship_Statusbar");
    const uint32_t picture = GetObjId("Planet_Ship_Picture");
    const uint32_t title = GetObjId("Planet_Ship_Title");
    const uint32_t weeksTitle = GetObjId("Planet_Ship_Week_Title");
    const uint32_t details = GetObjId("Planet_Ship_Details_Button");
    const char* message = nullptr;
    bool starport = false;
    if (m_planet == nullptr) {
        message = "InfoNotAvailable";
    } else if (m_surface == nullptr) {
        message = "NoShipyardMessage";
    } else {
        std::vector<IPlanetImprovement*> built;
        m_surface->GetBuiltImprovements(built, true);
        for (IPlanetImprovement* improvement : built) {
            starport = starport || IsStarportName(improvement);
        }
        // The queue matters only when no finished starport exists; it separates a starport on its
        // way from none at all.
        if (!starport) {
            std::vector<IPlanetImprovement*> queue;
            m_surface->GetQueue(queue);
            bool queued = false;
            for (IPlanetImprovement* improvement : queue) {
                queued = queued || IsStarportName(improvement);
            }
            message = queued ? "BuildingShipyardMessage" : "NoShipyardMessage";
        }
    }
    if (message != nullptr) {
        // Zero out of one draws an empty bar without giving it a maximum of zero.
        SetFieldValue(bar, 0, 1);
        SetPictureFrame(picture, "");
        SetFieldText(title, PlanetText(message).c_str());
        SetFieldText(weeksTitle, " ");
        SetFieldDisabled(details, 1, 1);
        return;
    }
    // m_planet cannot be null from here on, because that case set a message and returned above. A
    // non-null design likewise implies a non-null colony.
    classColony* colony = m_planet->GetColony();
    classShipTypes* design = colony != nullptr ? colony->FindBuildDesign() : nullptr;
    if (design != nullptr) {
        // Negative progress or cost is raised to zero before it reaches the bar.
        SetFieldValue(bar, std::max(colony->shipProgress, 0), std::max(colony->shipCost, 0));
        // The design's thumbnail in the owner's style, drawn into the texture cache when first asked for.
        const classCivilization* owner = GameView::Civ(m_planet->GetOwner());
        const std::string thumbnail = owner != nullptr ? EnsureObjectThumbnail(design, owner->GetShipStylePrefix(),
                                                                               owner->raceID, owner->slotIndex)
                                                       : std::string();
        // The thumbnail may live in the texture cache only.
        SetPictureFrameTexture(picture, thumbnail.c_str(), nullptr, 0, 0);
        SetFieldText(title, design->GetDisplayName());
        const int32_t weeks = colony->GetShipBuildTurns(design, colony->shipProgress);
        std::string text;
        // A negative count stands for a ship that will not be finished at the present rate.
        // Otherwise 1 takes the singular word, and 0 takes the plural along with 2 and above.
        if (weeks < 0) {
            text = PlanetText("InfiniteBuildTime");
        } else {
            FormatString(text, "%lu %s", static_cast<uint64_t>(weeks),
                         PlanetText(weeks == 1 ? "WeekSingular" : "WeekPlural").c_str());
        }
        SetFieldText(weeksTitle, text.c_str());
    } else {
        SetFieldValue(bar, 0, 1);
        SetPictureFrame(picture, "");
        // With a starport but no design, full orbit slots are given as the reason in preference to
        // the plain idle text.
        SetFieldText(title,
                     PlanetText(m_planet->AreOrbitSlotsFull() != 0 ? "StarportFull" : "ShipyardIdleMessage").c_str());
        SetFieldText(weeksTitle, "");
    }
    SetFieldDisabled(details, m_viewOnly ? 1 : 0, 1);
}
