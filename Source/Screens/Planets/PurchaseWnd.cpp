// The purchase dialog.
#include "Screens/Planets/PurchaseWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/Lease.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Planets/Colony.h"
#include "Planets/PlanetSurface.h"
#include "Rules/ShipTypes.h"
#include "Screens/Planets/PlanetScreenCommon.h"
#include "Screens/Planets/PlanetScreenRequests.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/ScreenCreation.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

#include <algorithm>

namespace {
// Names the text group for the dialog's strings, while the arrays below are parallel: index k in
// each belongs to purchase plan k, and loops up to kPlans read them, so they must grow together
// with kPlans. The field names and text keys are looked up as spelled, so changing "Buisiness"
// here alone would make the lookups ask for different names.
const char* const kPurchaseTexts = "PurchaseWnd";
const char* const kPlanLabels[] = {"PurchaseWnd_Title_Buisiness_Slot1", "PurchaseWnd_Title_Buisiness_Slot2",
                                   "PurchaseWnd_Title_Buisiness_Slot3", "PurchaseWnd_Title_Buisiness_Slot4"};
const char* const kPlanCosts[] = {"PurchaseWnd_Title_Cost_Slot1", "PurchaseWnd_Title_Cost_Slot2",
                                  "PurchaseWnd_Title_Cost_Slot3", "PurchaseWnd_Title_Cost_Slot4"};
const char* const kPlanBoxes[] = {"PurchaseWnd_Buisiness_CheckBox_Slot1", "PurchaseWnd_Buisiness_CheckBox_Slot2",
                                  "PurchaseWnd_Buisiness_CheckBox_Slot3", "PurchaseWnd_Buisiness_CheckBox_Slot4"};
const char* const kPlanLabelKeys[] = {"Buisiness0", "Buisiness1", "Buisiness2", "Buisiness3"};
} // namespace

// The lookup key is "CPurchaseWnd", which differs from the window name "PurchaseWnd" set in the
// constructor. The result is null when the screen found is not a purchase dialog, so callers must
// check it.
CPurchaseWnd* GetPurchaseDialog() {
    return dynamic_cast<CPurchaseWnd*>(FindCreatedScreen("CPurchaseWnd"));
}

// The dialog starts hidden and is shown by OpenForShip or OpenForImprovement. m_created is set
// last, once the layout and click handlers are in place.
CPurchaseWnd::CPurchaseWnd(MWin* parent) : CLayoutPopup(parent) {
    SetName("PurchaseWnd");
    Hide(1);
    BuildLayout();
    m_created = true;
}

// Drops the dialog from the created screens, so that GetPurchaseDialog does not hand out a
// destroyed window.
CPurchaseWnd::~CPurchaseWnd() {
    ForgetCreatedScreen(this);
}

// The package has to be loaded first, because the click handlers and texts are attached to fields
// found by name in it.
void CPurchaseWnd::BuildLayout() {
    LoadPackage(*this, "screens\\PurchaseWnd.dxpack", "PurchaseWnd_Screen_Mask",
                {.tooltips = 1, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"PurchaseWnd_Button_OK",
                              [this] {
                                  InterfaceHooks().PlaySound("Purchase");
                                  Accept();
                                  // Accept also asks for this refresh, but only at the end of a
                                  // completed purchase; here it follows its early exits too.
                                  InterfaceHooks().RequestMainScreenStatusRefresh();
                              }},
                             {"PurchaseWnd_Button_Cancel", [this] {
                                  if (const classGalaxy* galaxy = GameView::Galaxy()) {
                                      galaxy->PlayAlignmentClick(2);
                                  }
                                  Cancel();
                              }}});
    for (int32_t k = 0; k < kPlans; ++k) {
        // k is captured by value so that each box keeps its own plan number after the loop has
        // ended.
        m_clicks.Add(*this, kPlanBoxes[k], [this, k] { SelectPlan(k); });
    }
    SetFieldText(GetObjId("PurchaseWnd_Button_OK"), GameString(kPurchaseTexts, "Accept"));
    SetFieldText(GetObjId("PurchaseWnd_Button_Cancel"), GameString(kPurchaseTexts, "Cancel"));
    for (int32_t k = 0; k < kPlans; ++k) {
        SetFieldText(GetObjId(kPlanLabels[k]), GameString(kPurchaseTexts, kPlanLabelKeys[k]));
    }
    SetFieldText(GetObjId("PurchaseWnd_Title_TreasuryAfter"), GameString(kPurchaseTexts, "TreasuryAfter"));
    SetFieldText(GetObjId("PurchaseWnd_Title_WeeklyAfter"), GameString(kPurchaseTexts, "WeeklyAfter"));
}

// A non-null result also proves that m_colony is set, which SetupShip and Accept rely on before
// calling BuyingColony.
const classCivilization* CPurchaseWnd::Owner() const {
    return m_colony != nullptr ? GameView::Civ(m_colony->owner) : nullptr;
}

// m_colony is a const view, so changes go through the modifiable colony looked up by its planet
// id. There is no null check here: m_colony must be set.
classColony* CPurchaseWnd::BuyingColony() const {
    return GameActions::Colony(m_colony->planetId);
}

// Gives null for a number out of range and also once DropPlans has emptied the slots.
const classLease* CPurchaseWnd::GetPlan(int32_t plan) const {
    return plan >= 0 && plan < kPlans ? m_plans[static_cast<size_t>(plan)].get() : nullptr;
}

// The price is what is still missing, not the full cost: a ship costing 120 with 45 already put in
// gives 75. Overshooting progress gives 0 instead of a negative price. m_mode must be set before
// this is called.
int32_t CPurchaseWnd::GetAmount() const {
    if (m_mode == kModeShip) {
        return m_colony != nullptr ? std::max(m_colony->shipCost - m_colony->shipProgress, 0) : 0;
    }
    return m_improvement ? std::max(m_improvement->GetRemainingCost(), 0) : 0;
}

// The members are filled before SetupShip because it reads the design and colony from them. A null
// argument leaves the dialog untouched.
void CPurchaseWnd::OpenForShip(classShipTypes* design, const classColony* colony) {
    if (design == nullptr || colony == nullptr) {
        return;
    }
    m_design = design;
    m_colony = colony;
    SetupShip();
    SetPopup(1);
    Show();
}

// Returns 1 when the dialog is shown and 0 when an argument is null. The improvement is held by a
// reference until Cancel or Accept lets go of it, and the tile is kept for the purchase itself.
int32_t CPurchaseWnd::OpenForImprovement(IPlanetImprovement* improvement, const classColony* colony, SurfacePos tile) {
    if (improvement == nullptr || colony == nullptr) {
        return 0;
    }
    m_improvement = CoreRef<IPlanetImprovement>(improvement);
    m_colony = colony;
    m_tile = tile;
    SetupImprovement();
    Show();
    return 1;
}

// Prices the same amount under every plan. Assigning to a slot frees the plan of an earlier
// opening. The plan number passed here counts from 0, unlike the one given to StartLease.
void CPurchaseWnd::MakePlans(const classCivilization* owner, int32_t amount) {
    for (int32_t k = 0; k < kPlans; ++k) {
        auto plan = std::make_unique<classLease>();
        owner->CalcPurchasePlan(amount, k, plan.get());
        m_plans[static_cast<size_t>(k)] = std::move(plan);
    }
}

void CPurchaseWnd::ShowCostTexts() {
    for (int32_t k = 0; k < kPlans; ++k) {
        const classLease* plan = m_plans[static_cast<size_t>(k)].get();
        if (plan == nullptr) {
            continue;
        }
        std::string text = FormatPlanetText(kPurchaseTexts, "CostInital", plan->initialCost);
        // A plan paid in full at once shows only its initial cost. One with payments of 15 over 20
        // turns gets " + " and the weekly text with 15 and 20 added.
        if (plan->paymentPerTurn != 0) {
            text += " + " + FormatPlanetText(kPurchaseTexts, "CostWeekly", plan->paymentPerTurn, plan->turnsLeft);
        }
        SetFieldFormattedText(GetObjId(kPlanCosts[k]), text.c_str());
    }
}

void CPurchaseWnd::SetupShip() {
    // Set before GetAmount is called below, since the mode decides whether the ship's or the
    // improvement's cost is used.
    m_mode = kModeShip;
    const classCivilization* owner = Owner();
    if (owner == nullptr || m_design == nullptr) {
        return;
    }
    // The colony is put to building this design before the price is worked out, because GetAmount
    // reads shipCost and shipProgress from the colony. This takes place on opening, before the
    // player accepts anything.
    BuyingColony()->BuildShip(m_design, 0);
    MakePlans(owner, GetAmount());
    SetFieldText(GetObjId("PurchaseWnd_Value_BuyingItem"), m_design->GetDisplayName());
    SetFieldFormattedText(GetObjId("PurchaseWnd_Value_BuyingItem_Description"), m_design->GetDescription());
    SetFieldText(GetObjId("PurchaseWnd_Title"), GameString(kPurchaseTexts, "PurchaseShip"));
    ShowCostTexts();
    // The thumbnail may live in the texture cache only.
    SetPictureFrameTexture(GetObjId("PurchaseWnd_PictureFrame"), ShipThumbnail(*owner).c_str(), nullptr, 0, 0);
    // Must follow MakePlans: selecting a plan updates the totals, which need the plan to exist.
    SelectPlan(0);
    if (m_colony->planet != nullptr) {
        GameActions::Planet(m_colony->planet->GetId())->NotifyInfoChanged();
    }
}

std::string CPurchaseWnd::ShipThumbnail(const classCivilization& owner) const {
    return EnsureObjectThumbnail(m_design, owner.GetShipStylePrefix(), owner.raceID, owner.slotIndex);
}

// Unlike SetupShip, this changes nothing on the colony; the improvement reaches it only in Accept.
void CPurchaseWnd::SetupImprovement() {
    m_mode = kModeImprovement;
    const classCivilization* owner = Owner();
    if (owner == nullptr || !m_improvement) {
        return;
    }
    MakePlans(owner, GetAmount());
    SetFieldText(GetObjId("PurchaseWnd_Value_BuyingItem"), m_improvement->GetDisplayName().c_str());
    SetFieldFormattedText(GetObjId("PurchaseWnd_Value_BuyingItem_Description"),
                          m_improvement->GetStringByName("S_Description", "").c_str());
    SetFieldText(GetObjId("PurchaseWnd_Title"), GameString(kPurchaseTexts, "PurchaseImp"));
    ShowCostTexts();
    SetPictureFrame(GetObjId("PurchaseWnd_PictureFrame"),
                    PlanetScreenFileName(std::string(kImprovementIconFolder) + m_improvement->GetIconName()).c_str());
    SelectPlan(0);
}

// Serves both the opening default and the box clicks. A number out of range keeps the earlier
// choice.
void CPurchaseWnd::SelectPlan(int32_t plan) {
    if (plan < 0 || plan >= kPlans) {
        return;
    }
    m_plan = plan;
    // The chosen plan's box stays pressed without the hover light; the others light up under the mouse.
    for (int32_t k = 0; k < kPlans; ++k) {
        if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kPlanBoxes[k])))) {
            box->SetPushMode(k == plan ? 0 : 1);
            box->SetLatched(k == plan ? 1 : 0);
        }
    }
    UpdateTotals();
}

// Shows the treasury and weekly expenses as they would stand under the chosen plan. Without an
// owner or a plan, the old texts remain.
void CPurchaseWnd::UpdateTotals() {
    const classCivilization* owner = Owner();
    const classLease* plan = GetPlan(m_plan);
    if (owner == nullptr || plan == nullptr) {
        return;
    }
    std::string text;
    // Widened before subtracting so that the difference cannot overflow 32 bits. A treasury of 500
    // and an initial cost of 200 give "300 bc"; 100 and 250 give "-150 bc".
    FormatString(text, "%ld bc", static_cast<int64_t>(owner->treasury) - plan->initialCost);
    SetFieldText(GetObjId("PurchaseWnd_Value_TreasuryAfter"), text.c_str());
    FormatString(text, "%ld bc", static_cast<int64_t>(plan->paymentPerTurn) + owner->totalExpenses);
    SetFieldText(GetObjId("PurchaseWnd_Value_WeeklyAfter"), text.c_str());
}

void CPurchaseWnd::DropPlans() {
    for (auto& plan : m_plans) {
        plan.reset();
    }
}

// Accept asks this before starting a lease. An improvement also needs a surface on its planet, and
// the planet's colony must still be the one the dialog was opened for.
bool CPurchaseWnd::CanComplete() const {
    if (m_colony == nullptr) {
        return false;
    }
    if (m_mode == kModeShip) {
        // The colony refuses a second purchase in one turn and a purchase without a design.
        return m_colony->shipPurchased == 0 && m_colony->FindBuildDesign() != nullptr;
    }
    // The planet's surface is built on first asking.
    classPlanet* planet = m_colony->planet != nullptr ? GameActions::Planet(m_colony->planet->GetId()) : nullptr;
    return m_improvement && planet != nullptr && planet->GetSurfaceInterface() != nullptr &&
           planet->GetColony() == m_colony;
}

// The order is check, price, lease, purchase: the lease returns the initial amount that the
// colony's purchase call then takes. Each exit hides the dialog.
void CPurchaseWnd::Accept() {
    const classCivilization* owner = Owner();
    if (owner == nullptr) {
        Hide(1);
        return;
    }
    // The previews can go already, because the lease is started from the plan number and the
    // amount, and m_plan survives this call.
    DropPlans();
    // Nothing is paid for what cannot be completed.
    if (!CanComplete()) {
        DebugMessage("PurchaseWnd: the item cannot be completed now; nothing is paid");
        m_improvement = CoreRef<IPlanetImprovement>();
        Hide(1);
        return;
    }
    // Worked out afresh from the current state, and before the improvement reference is released,
    // since GetAmount would return 0 without it.
    const int32_t amount = GetAmount();
    const classPlanet* planet = m_colony->planet;
    if (m_mode == kModeShip) {
        // The lease is named by the picture of what was bought.
        const int32_t initial =
            GameActions::Civ(owner->slotIndex)->StartLease(m_plan + 1, amount, ShipThumbnail(*owner).c_str());
        BuyingColony()->PurchaseShip(initial);
    } else {
        const std::string name = "Gfx/Improvements/Icons/" + m_improvement->GetIconName();
        // m_plan counts from 0 and StartLease from 1, so the first box is passed as 1. The ship
        // branch does the same.
        const int32_t initial = GameActions::Civ(owner->slotIndex)->StartLease(m_plan + 1, amount, name.c_str());
        // The colony completes what was paid for whether or not the planet screen is open.
        if (BuyingColony()->BuyImprovement(m_improvement.Get(), m_tile, initial)) {
            // Drawn only if the colony took the improvement.
            ShowPurchasedImprovementOn(planet, m_tile);
        }
        // Released only now, because the purchase above still needed the improvement.
        m_improvement = CoreRef<IPlanetImprovement>();
    }
    RefreshShownBuyers(m_mode == kModeShip);
    InterfaceHooks().RefreshVisiblePlanetScreens();
    InterfaceHooks().RequestMainScreenStatusRefresh();
    Hide(1);
}

// Frees the previews and the held improvement, then hides the dialog without starting a lease.
void CPurchaseWnd::Cancel() {
    DropPlans();
    if (m_mode == kModeImprovement) {
        m_improvement = CoreRef<IPlanetImprovement>();
    }
    Hide(1);
}

int32_t CPurchaseWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    // Relies on the mouse events being numbered in one run from MouseMove to ButtonClicked;
    // anything outside it is reported as not handled.
    if (kind < wevent::MouseMove || kind > wevent::ButtonClicked) {
        return 0;
    }
    if (kind != wevent::ButtonClicked) {
        return StopsAtScreen(kind) ? 1 : 0;
    }
    // The whole code is passed on, not just its kind. The click counts as handled even when no
    // handler matches.
    m_clicks.Dispatch(code);
    return 1;
}
