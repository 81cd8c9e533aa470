// The ship upgrade screen and its target rows.
#include "Screens/Research/UpgradeShipWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/ModelViewWindow.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/ResearchScreenTint.h"
#include "Screens/Research/TechTreeNode.h"
#include "Screens/Ships/ShipOverlayPicture.h"
#include "Shell/ObjectThumbnails.h"
#include "Shell/InterfaceHelpers.h"
#include "Ships/StarShip.h"

#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
const char* const kUpgradeTexts = "UpgradeShipWnd";
// The constructor registers this type number with the control set, so the number here and the one
// the layout gives its model view have to agree.
constexpr uint32_t kUpgradeModelViewType = 12348;

// The cast applies to the sum, not to the three parts. If the parts carry fractions, the total can
// exceed the sum of the values shown one by one: 1.5 and 1.5 give 3 here, but 1 and 1 in the
// separate fields.
int32_t TotalAttack(const classShipTypes& design) {
    return static_cast<int32_t>(design.GetAttack(0) + design.GetAttack(1) + design.GetAttack(2));
}
int32_t TotalDefense(const classShipTypes& design) {
    return static_cast<int32_t>(design.GetDefense(0) + design.GetDefense(1) + design.GetDefense(2));
}
// Zero counts as a gain and reads "+0"; 5 reads "+5", and -3 reads "-3" because %d writes the
// minus itself.
std::string SignedChange(int32_t change) {
    return FormatText(change < 0 ? "%d" : "+%d", change);
}
// Plans are counted from 0 in the code and from 1 in the layout's field names, so index 0 gives
// "<stem>_Slot_1".
std::string PlanSlotName(const char* stem, int32_t index) {
    return FormatText("%s_Slot_%ld", stem, index + 1);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Target rows

CUpgradeShipEntryWnd::CUpgradeShipEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("UpgradeEntryWnd");
    // Show hands its own m_entryLayout to the rows it makes, so they all load this package through
    // the same cache.
    LoadPackage(*this, "screens\\UpgradeEntryWnd.dxpack", "Upgrade_Entry_Back", {.cache = layoutCache});
    SetTint(GetInterfaceColor());
}

// The row keeps the two pointers and copies nothing, which is why the screen's ForgetDesign and
// ForgetGame empty the list. The design ID stored as entry data is the key by which the screen
// finds a row again and learns its target; -1 stands for no candidate, and SelectTarget ignores
// it.
void CUpgradeShipEntryWnd::SetDesigns(classShipTypes* candidate, classShipTypes* source) {
    m_candidate = candidate;
    m_source = source;
    SetEntryData(candidate != nullptr ? candidate->designId : -1);
    Refresh();
}

// Each figure is the candidate minus the source, so an attack of 12 against 9 reads "+3". The
// arguments go in as attack, defense, hit points and speed, all as strings, and the text
// "Entry_ChangeOfStats" must take them in that order. Without both designs the result is empty.
std::string CUpgradeShipEntryWnd::GetValueText() const {
    if (m_candidate == nullptr || m_source == nullptr) {
        return {};
    }
    return FormatText(GameString(kUpgradeTexts, "Entry_ChangeOfStats"),
                      SignedChange(TotalAttack(*m_candidate) - TotalAttack(*m_source)).c_str(),
                      SignedChange(TotalDefense(*m_candidate) - TotalDefense(*m_source)).c_str(),
                      SignedChange(m_candidate->currentStats.hitPoints - m_source->currentStats.hitPoints).c_str(),
                      SignedChange(m_candidate->currentStats.speed - m_source->currentStats.speed).c_str());
}

// A row without a candidate returns before the base class refreshes, so whatever it showed before
// stays. SetDesigns stores its pointers before it calls this.
void CUpgradeShipEntryWnd::Refresh() {
    if (m_candidate == nullptr) {
        return;
    }
    SetFieldText(GetObjId("Upgrade_Entry_Ship_Name_Title"), m_candidate->GetDisplayName());
    SetFieldText(GetObjId("Upgrade_Entry_Ship_Value"), GetValueText().c_str());
    // The style prefix and race of the player are needed for the thumbnail; without a civilization
    // the texts are still set and the picture is left as it was.
    if (const classCivilization* civ = GameView::Civ(GameView::PlayerSlot())) {
        // Drawn into the texture cache the first time the candidate is listed.
        const std::string thumbnail =
            EnsureObjectThumbnail(m_candidate, civ->GetShipStylePrefix(), civ->Race().raceID, g_currentPlayer);
        SetPictureFrameTexture(GetObjId("Upgrade_Entry_Ship_Picture"), thumbnail.c_str(), nullptr, 0, 0);
    }
    CCustomListBoxEntry::Refresh();
}

int32_t CUpgradeShipEntryWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::MouseMove) {
        return CCustomListBoxEntry::OnEvent(sender, code, p1, p2);
    }
    // A click on the row, or on a button or static field in it, selects the row. The sound plays
    // on each such click, but a row already selected isn't selected again.
    if (kind == wevent::LeftClick || kind == wevent::ButtonClicked || kind == wevent::StaticClicked) {
        if (const classGalaxy* galaxy = GameView::Galaxy()) {
            galaxy->PlayAlignmentClick(3);
        }
        if (IsSelected() == 0 && GetList() != nullptr) {
            GetList()->SelectEntry(this, 1);
        }
        return 1;
    }
    return 0;
}

// The screen's OnEvent receives this as kTargetChosen and casts the first parameter back to a
// signed ID before it calls SelectTarget. The second parameter carries the row itself.
void CUpgradeShipEntryWnd::OnActivate() {
    if (GetList() == nullptr || m_candidate == nullptr) {
        return;
    }
    // The screen (the list's parent) hears the chosen candidate by its design ID.
    NotifyParent(EventCode(CUpgradeShipWnd::kTargetChosen, GetId()),
                 static_cast<EventParam>(static_cast<uint32_t>(m_candidate->designId)),
                 reinterpret_cast<EventParam>(this));
}

// ---------------------------------------------------------------------------------------------
// The screen

CUpgradeShipWnd::CUpgradeShipWnd(MWin* parent) : classEditFieldWin(parent) {
    // The layout package is loaded later, by LoadUpgradeLayout, so the type is known to the
    // control set before a field of the package can ask for it.
    GetControlSet()->RegisterCustomType(kUpgradeModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                        "ModelViewWindow");
    Hide(1);
    SetName("UpgradeShipWnd");
}

CUpgradeShipWnd::~CUpgradeShipWnd() {
    // Torn down with its parent, the screen has lost its list before this runs.
    if (m_list != nullptr && HoldsWindow(*this, m_list)) {
        m_list->RemoveAllEntries();
    }
}

// Create and Refresh both call this, so either may come first. The flag is set before the package
// loads, so a call that arrives during loading returns at once instead of loading twice.
void CUpgradeShipWnd::LoadUpgradeLayout() {
    if (m_layoutLoaded) {
        return;
    }
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\UpgradeWnd.dxpack", "Upgrade_Diologue_Back", {.fit = BackFit::AtBack});
    // The casts give null when the field is missing or of another class, so code that uses m_list
    // or m_modelView has to check it first.
    m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Upgrade_To_Ships_Listbox")));
    m_modelView = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("Upgrade_3D_Window")));
    SetFieldText(GetObjId("Upgrade_Upgrade_Title"), GameString(kUpgradeTexts, "UpgradeTo"));
    SetFieldText(GetObjId("Upgrade_Cancel_Button"), GameString(kUpgradeTexts, "Cancel"));
    SetFieldText(GetObjId("Upgrade_Accept_Button"), GameString(kUpgradeTexts, "Upgrade"));
    SetFieldText(GetObjId("Upgrade_Treasury_Title"), GameString("PurchaseWnd", "TreasuryAfter"));
    SetFieldText(GetObjId("Upgrade_Expenses_Title"), GameString("PurchaseWnd", "WeeklyAfter"));
    SetFieldText(GetObjId("Upgrade_Time_Title"), GameString(kUpgradeTexts, "TimeToComplete"));
    // Stepping between ships is not offered.
    SetFieldHidden(GetObjId("Upgrade_Last_Ship_Button"), 1, 0);
    SetFieldHidden(GetObjId("Upgrade_Next_Ship_Button"), 1, 0);
    // The latched state of these boxes is set by SelectPlan and UpdateUpgradeAllControls from
    // m_planIndex and m_upgradeAll; the members hold the choice, and the boxes only show it.
    for (int32_t i = 0; i < kPlans; ++i) {
        if (auto* box = dynamic_cast<PushButtonWin*>(GetField(PlanCheckBox(i)))) {
            box->SetPushMode(1);
        }
    }
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("Upgrade_All_Checkbox")))) {
        box->SetPushMode(1);
    }
}

// Returns the full field ID. Event codes carry only its low 16 bits, so comparisons against a code
// mask both sides. The spelling of the stem is part of the layout's field name and has to stay.
uint32_t CUpgradeShipWnd::PlanCheckBox(int32_t index) const {
    return GetObjId(PlanSlotName("Upgrade_Purchase_Buisiness_CheckBox", index).c_str());
}

// A second call returns 0 and changes nothing. The layout is loaded before the base class creates
// the window.
int32_t CUpgradeShipWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadUpgradeLayout();
    return classEditFieldWin::Create();
}

void CUpgradeShipWnd::ApplyTint() {
    ApplyResearchScreenTint(*this);
}

// SetShip and SetDesign call this after setting m_source. Refresh works with the stored count and
// doesn't count again. Without a player or a source the count is 0.
void CUpgradeShipWnd::CountSourceShips() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    m_count = civ != nullptr && m_source != nullptr ? civ->CountShipsOfDesign(m_source->designId, 0) : 0;
}

// The ship is looked up by its ID at each call instead of being kept as a pointer, so one that has
// vanished or been destroyed while the screen is open comes back as null. An ID of -1, the
// whole-class case, gives null too. Callers have to handle null each time.
classStarShip* CUpgradeShipWnd::GetShip() const {
    classGalaxy* galaxy = GameActions::Galaxy();
    classStarShip* ship = galaxy != nullptr && m_shipId >= 0 ? galaxy->FindShip(m_shipId) : nullptr;
    return ship != nullptr && ship->IsDestroyed() == 0 ? ship : nullptr;
}

// Puts the screen on one ship and turns "upgrade all" off. Nothing is redrawn here: the caller
// follows with Show or Refresh. The target is left alone, and a null ship leaves the earlier state
// in place.
void CUpgradeShipWnd::SetShip(classStarShip* ship) {
    if (ship == nullptr) {
        return;
    }
    m_shipId = ship->GetId();
    m_source = ship->pShipType;
    m_upgradeAll = false;
    CountSourceShips();
}

// Puts the screen on a whole class. The ship ID of -1 makes GetShip return null, and from that
// Refresh takes the class headings, hides the model view and hides the "upgrade all" box.
void CUpgradeShipWnd::SetDesign(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    m_upgradeAll = true;
    m_shipId = -1;
    m_source = design;
    CountSourceShips();
}

// Resetting m_modelShipId makes the next Show build the model again even for the same ship. The
// rows stay in the list until the next Show or one of the Forget calls, and the chosen plan index
// is kept as well.
void CUpgradeShipWnd::Close() {
    m_modelShipId = -1;
    m_shipId = -1;
    m_source = nullptr;
    m_target = nullptr;
    Hide(0);
}

// The design must still be readable here, because its ID is compared with the rows. The rows are
// searched even when it is neither source nor target, since a closed screen still holds rows that
// point at designs. One match empties the whole list and closes the screen.
void CUpgradeShipWnd::ForgetDesign(const classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    bool listed = design == m_source || design == m_target;
    for (int32_t i = 0; m_list != nullptr && !listed && i < m_list->GetEntryCount(); ++i) {
        listed = m_list->GetEntry(i)->GetEntryData() == design->designId;
    }
    if (listed) {
        if (m_list != nullptr) {
            m_list->RemoveAllEntries();
        }
        Close();
    }
}

// The rows point at designs of the game being left, so the list is emptied whether or not the
// screen is open.
void CUpgradeShipWnd::ForgetGame() {
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    Close();
}

// SetShip or SetDesign comes first, since the rows are filtered by and compared with m_source. The
// list is rebuilt at each call, then a target is settled, and only then is the window shown and
// refreshed.
void CUpgradeShipWnd::Show() {
    if (IsCreated() == 0) {
        ApplyTint();
        Create();
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
        // The galaxy's designs form a linked list; without a galaxy the loop doesn't run and the
        // list stays empty.
        for (QVLinkedList* node = galaxy != nullptr ? galaxy->shipTypes : nullptr; node != nullptr;
             node = node->GetNext()) {
            auto* candidate = static_cast<classShipTypes*>(node);
            if (civ == nullptr) {
                break;
            }
            // Only designs on a hull of the same size, not obsolete or superseded, that the player
            // can build.
            if (m_source != nullptr &&
                candidate->GetCapacity(g_currentPlayer) != m_source->GetCapacity(g_currentPlayer)) {
                continue;
            }
            // The source design passes these tests too if it can still be built, so it may appear
            // among the targets. Accept places no order when source and target are the same.
            if (candidate->hidden != 0 || candidate->deleted != 0 || !civ->CanBuildType(candidate) ||
                !civ->CanBuildShipType(candidate)) {
                continue;
            }
            auto* row = new CUpgradeShipEntryWnd(m_list, &m_entryLayout);
            // The designs are set before the row joins the list, so its entry data already holds
            // the design ID that SelectEntryByData looks for below.
            row->SetDesigns(candidate, m_source);
            m_list->AppendEntry(row, 0, 0);
        }
        m_list->Layout();
        m_list->UpdateScrollRange();
        m_list->Show();
        // A target chosen earlier is kept if it still has a row; otherwise the first row becomes
        // the target. With an empty list the ID passed is -1, which SelectTarget ignores.
        if (m_target == nullptr || m_list->SelectEntryByData(m_target->designId, 1) == 0) {
            m_list->SelectFirstEntry();
            CCustomListBoxEntry* first = m_list->GetSelectedEntry();
            SelectTarget(first != nullptr ? first->GetEntryData() : -1);
        }
    }
    SetTint(GetInterfaceColor());
    classEditFieldWin::Show();
    Refresh();
}

// Changes of target go through here, because the target's column is filled by ShowTargetValues and
// Refresh doesn't call that. An ID that is negative or not found leaves the current target as it
// is.
void CUpgradeShipWnd::SelectTarget(int32_t designId) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classShipTypes* design = galaxy != nullptr && designId >= 0 ? galaxy->FindShipTypeById(designId, false) : nullptr;
    if (design == nullptr) {
        return;
    }
    m_target = design;
    ShowTargetValues();
    UpdateTimeText();
    Refresh();
}

void CUpgradeShipWnd::ShowDesignDetails(const char* listName, classShipTypes* design) {
    auto* list = dynamic_cast<ListBoxWin*>(GetField(GetObjId(listName)));
    if (list == nullptr) {
        return;
    }
    // Clearing comes before the null check, so a call without a design leaves an empty list and
    // not the details of the previous one.
    list->Clear();
    if (design == nullptr) {
        return;
    }
    // The value stored with a line runs from 1 for maintenance to 7 for sensor range; the name,
    // the empty line and the cost share 0.
    auto add = [list](const std::string& line, int32_t value) {
        list->AddItem(line.c_str(), value, listplace::Last, 0, 0);
    };
    add(design->GetDisplayName(), 0);
    add("", 0);
    const ShipDesignStats& stats = design->currentStats;
    add(FormatText("%s %d", GameString("GameScrStrings", "string_cost"), stats.cost), 0);
    add(FormatText("%s %d", GameString("GameScrStrings", "Maintenance"), design->GetMaintenance()), 1);
    add(FormatText("%s %d", GameString("GameScrStrings", "string_Attack"), TotalAttack(*design)), 2);
    add(FormatText("%s %d", GameString("GameScrStrings", "string_Defense"), TotalDefense(*design)), 3);
    add(FormatText("%s %d", GameString("GameScrStrings", "string_Hitpoints"), stats.hitPoints), 4);
    add(FormatText("%s %d %s", GameString("GameScrStrings", "string_Speed"), stats.speed,
                   GameString("ShipDetailsWnd", "SpeedUnit")),
        5);
    // Fifteen units of range make one of the unit shown. Dividing as double keeps the fraction: a
    // range of 40 gives 2.67 and is shown as 2.7.
    add(FormatText("%s %2.1f %s", GameString("GameScrStrings", "Range"),
                   static_cast<double>(design->GetTotalRange()) / 15.0, GameString("ShipStr", "ParsecAbbreviation")),
        6);
    add(FormatText("%s %d", GameString("GameScrStrings", "Sensor"), stats.sensorRange), 7);
}

// Index 0 is mass attack or armor, 1 beam or shield, and 2 missile or point defense. Refresh uses
// the same order for the source, so the two columns have to change together.
void CUpgradeShipWnd::ShowTargetValues() {
    ShowDesignDetails("Upgrade_To_Details_Listbox", m_target);
    if (m_target == nullptr) {
        return;
    }
    SetFieldText(GetObjId("Upgrade_To_Beam_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetAttack(1))).c_str());
    SetFieldText(GetObjId("Upgrade_To_Missile_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetAttack(2))).c_str());
    SetFieldText(GetObjId("Upgrade_To_Mass_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetAttack(0))).c_str());
    SetFieldText(GetObjId("Upgrade_To_Shield_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetDefense(1))).c_str());
    SetFieldText(GetObjId("Upgrade_To_Point_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetDefense(2))).c_str());
    SetFieldText(GetObjId("Upgrade_To_Armor_Value"),
                 FormatText("%d", static_cast<int32_t>(m_target->GetDefense(0))).c_str());
}

void CUpgradeShipWnd::UpdateTimeText() {
    const uint32_t field = GetObjId("Upgrade_Time_Value");
    if (m_source == nullptr || m_target == nullptr) {
        SetFieldText(field, "---");
        return;
    }
    const char* singular = GameString("ResearchWnd", "WeekSingular");
    const char* plural = GameString("ResearchWnd", "WeekPlural");
    const classGalaxy* galaxy = GameView::Galaxy();
    // A range of times is asked for only when several ships are to be refitted; otherwise the time
    // comes from the single ship.
    if (m_upgradeAll && m_count > 1 && galaxy != nullptr) {
        int32_t fastest = 0;
        int32_t slowest = 0;
        galaxy->GetUpgradeTimeRange(g_currentPlayer, m_source, m_target, fastest, slowest);
        // Equal bounds are shown as one number, so 3 and 3 read as 3 with the plural word. Bounds
        // of 2 and 5 are both shown, joined by the text "To".
        if (fastest == slowest) {
            SetFieldText(
                field, FormatText("%lu %s", static_cast<uint32_t>(fastest), fastest == 1 ? singular : plural).c_str());
        } else {
            SetFieldText(field, FormatText("%lu %s %lu %s", static_cast<uint32_t>(fastest),
                                           GameString(kUpgradeTexts, "To"), static_cast<uint32_t>(slowest), plural)
                                    .c_str());
        }
        return;
    }
    const classStarShip* ship = GetShip();
    const int32_t weeks = ship != nullptr ? ship->GetUpgradeTurns(m_target) : 1;
    SetFieldText(field, FormatText("%lu %s", static_cast<uint32_t>(weeks), weeks == 1 ? singular : plural).c_str());
}

// Fills m_plans, which SelectPlan reads for the treasury and expenses, so this has to run before
// SelectPlan whenever the source, the target or m_upgradeAll changes.
void CUpgradeShipWnd::UpdatePlans() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    const bool priced = m_source != nullptr && m_target != nullptr && civ != nullptr;
    m_costPerShip = priced ? m_source->GetUpgradeCost(*m_target) : 0;
    for (int32_t i = 0; i < kPlans; ++i) {
        classLease& plan = m_plans[static_cast<size_t>(i)];
        // Each plan is emptied first, so without a price the slot holds a blank plan and not the
        // figures of the previous target.
        plan = classLease();
        const uint32_t title = GetObjId(PlanSlotName("Upgrade_Purchase_Title_Cost", i).c_str());
        if (!priced) {
            SetFieldText(title, "---");
            continue;
        }
        // The plan shown for a whole class is the plan for every ship of it; only the ships really
        // refitted are charged on acceptance.
        civ->CalcRefitPlan(m_costPerShip, i, m_upgradeAll ? m_count : 1, &plan);
        std::string text = FormatText(GameString("PurchaseWnd", "CostInital"), plan.initialCost);
        // A plan without weekly payments shows its initial cost alone. One with 20 per turn over
        // 16 turns gets " + " and the weekly text, which takes the payment first and the turns
        // second.
        if (plan.paymentPerTurn != 0) {
            text += " + ";
            text += FormatText(GameString("PurchaseWnd", "CostWeekly"), plan.paymentPerTurn, plan.turnsLeft);
        }
        SetFieldText(title, text.c_str());
    }
}

// Makes the check boxes act as a group: the one that matches is latched, the others are released.
// If none matches, all are released, m_planIndex keeps its old value and the accept button is
// disabled.
void CUpgradeShipWnd::SelectPlan(uint32_t checkBoxId) {
    int32_t matched = -1;
    for (int32_t i = 0; i < kPlans; ++i) {
        const uint32_t id = PlanCheckBox(i);
        auto* box = dynamic_cast<PushButtonWin*>(GetField(id));
        const bool hit = (id & 0xFFFFu) == (checkBoxId & 0xFFFFu);
        if (box != nullptr) {
            box->SetLatched(hit ? 1 : 0);
        }
        if (hit) {
            matched = i;
        }
    }
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (matched >= 0) {
        m_planIndex = matched;
    }
    // The test looks at the treasury as it stands, not at what the plan would leave: with 100 in
    // hand and an initial cost of 500 the field shows -400 and the button stays enabled.
    const bool broke = civ == nullptr || civ->treasury <= 0;
    SetFieldDisabled(GetObjId("Upgrade_Accept_Button"), matched < 0 || broke ? 1 : 0, 1);
    if (civ == nullptr) {
        return;
    }
    // m_planIndex has to stay within 0 to kPlans - 1, as it indexes m_plans here. The plan already
    // covers the number of ships given to CalcRefitPlan, so nothing is multiplied: a treasury of
    // 1000 and an initial cost of 300 show 700.
    const classLease& plan = m_plans[static_cast<size_t>(m_planIndex)];
    SetFieldText(GetObjId("Upgrade_Treasury_Value"),
                 FormatText("%d %s", civ->treasury - plan.initialCost, GameString("Common", "bc")).c_str());
    SetFieldText(
        GetObjId("Upgrade_Expenses_Value"),
        FormatText("%d %s", civ->leasePayments + plan.paymentPerTurn, GameString("Common", "BCPerTurn")).c_str());
}

// The choice between one ship and all of its class makes sense only when a single ship is shown,
// so without one the box and the title are hidden.
void CUpgradeShipWnd::UpdateUpgradeAllControls() {
    const int32_t hide = GetShip() == nullptr ? 1 : 0;
    SetFieldHidden(GetObjId("Upgrade_All_Checkbox"), hide, 0);
    SetFieldHidden(GetObjId("Upgrade_Upgrade_Title"), hide, 0);
    if (auto* box = dynamic_cast<PushButtonWin*>(GetField(GetObjId("Upgrade_All_Checkbox")))) {
        box->SetLatched(m_upgradeAll ? 1 : 0);
    }
}

// Rebuilds everything shown except the target's column and the list's rows. The ship is looked up
// once, and whether it exists decides between the ship form and the class form of the headings,
// the role picture and the model view.
void CUpgradeShipWnd::Refresh() {
    LoadUpgradeLayout();
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    SetFieldDisabled(GetObjId("Upgrade_Accept_Button"), civ == nullptr || civ->treasury <= 0 ? 1 : 0, 1);
    classStarShip* ship = GetShip();
    if (m_source != nullptr) {
        if (ship != nullptr) {
            SetFieldText(GetObjId("Upgrade_Details_Name_Title"), ship->GetName().c_str());
            SetFieldText(GetObjId("Upgrade_Details_Type_Title"), m_source->GetDisplayName());
            // The singular text is used for exactly 1; a count of 0 takes the plural. The class
            // heading below follows the same rule.
            SetFieldText(
                GetObjId("Upgrade_All_Title"),
                FormatText(GameString(kUpgradeTexts, m_count == 1 ? "UpgradeAllRawSingular" : "UpgradeAllRaw"), m_count)
                    .c_str());
        } else {
            SetFieldText(GetObjId("Upgrade_Details_Name_Title"), m_source->GetDisplayName());
            SetFieldText(
                GetObjId("Upgrade_Details_Type_Title"),
                FormatText(GameString(kUpgradeTexts, m_count == 1 ? "ShipsOfClassSingular" : "ShipsOfClass"), m_count)
                    .c_str());
            SetFieldText(GetObjId("Upgrade_All_Title"), "");
        }
        SetFieldText(GetObjId("Upgrade_Beam_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetAttack(1))).c_str());
        SetFieldText(GetObjId("Upgrade_Missile_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetAttack(2))).c_str());
        SetFieldText(GetObjId("Upgrade_Mass_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetAttack(0))).c_str());
        SetFieldText(GetObjId("Upgrade_Shield_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetDefense(1))).c_str());
        SetFieldText(GetObjId("Upgrade_Point_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetDefense(2))).c_str());
        SetFieldText(GetObjId("Upgrade_Armor_Value"),
                     FormatText("%d", static_cast<int32_t>(m_source->GetDefense(0))).c_str());
        ShowDesignDetails("Upgrade_Details_Listbox", m_source);
        SetFieldDisabled(GetObjId("Upgrade_Details_Listbox"), 0, 0);
    }
    // The ship's role, as its map icon shows it, in the large form.
    SetPictureFrame(GetObjId("Upgrade_Details_Type_Picture"),
                    ship != nullptr ? ShipOverlay48Picture(GetShipRoleOverlayImage(ship, 0, nullptr)).c_str() : "");
    if (m_modelView != nullptr) {
        if (ship != nullptr && m_source != nullptr) {
            m_modelView->Show();
            // The model is made once per ship shown, not at every refresh.
            if (m_modelShipId != m_shipId) {
                // The ID is noted before the model is loaded, so a load that fails isn't tried
                // again at every refresh.
                m_modelShipId = m_shipId;
                m_modelView->SetupCamera();
                m_modelView->SetRotationSpeed(0.0f);
                // The design's configuration in the player's style; the assembled design without one.
                const classCivilization* player = GameView::Civ(GameView::PlayerSlot());
                // The file name joins style and model: prefix "S2" and model "Hull" would give
                // "S2_Hull.shipcfg". "S0" steps in when there is no prefix.
                const char* prefix = player != nullptr ? player->GetShipStylePrefix() : nullptr;
                const std::string config =
                    FormatText("%s_%s.shipcfg", prefix != nullptr ? prefix : "S0", m_source->model);
                if (m_modelView->LoadShipModel(config.c_str(), true, m_source->isTemplate) != gfx::kOk) {
                    m_modelView->ShowShipDesign(m_source, g_currentPlayer);
                }
            }
        } else {
            m_modelView->Hide(0);
        }
    }
    SetFieldText(GetObjId("Upgrade_Diologue_Title"),
                 GameString(kUpgradeTexts, ship != nullptr ? "ScreenTitle_Ship" : "ScreenTitle_Class"));
    // The text keys count from 0 and the fields from 1, so the field ending in "_Slot_1" gets the
    // text "Buisiness0".
    for (int32_t i = 0; i < kPlans; ++i) {
        SetFieldText(GetObjId(PlanSlotName("Upgrade_Purchase_Title_Buisiness", i).c_str()),
                     GameString("PurchaseWnd", FormatText("Buisiness%ld", i).c_str()));
    }
    UpdateTimeText();
    // The plans are computed before SelectPlan puts the current one into the treasury and expenses
    // fields; the other way round, these would show the previous plan's figures.
    UpdatePlans();
    SelectPlan(PlanCheckBox(m_planIndex));
    UpdateUpgradeAllControls();
    classEditFieldWin::Refresh();
}

// Every path ends in Close. Nothing is ordered if a design or the player is missing, or if the
// target is the source itself.
void CUpgradeShipWnd::Accept() {
    classCivilization* civ = GameActions::Civ(GameView::PlayerSlot());
    if (m_source == nullptr || m_target == nullptr || m_source == m_target || civ == nullptr) {
        Close();
        return;
    }
    // The ship is looked up again because it may have been lost since the screen was opened.
    classStarShip* ship = GetShip();
    if (!m_upgradeAll && ship == nullptr) {
        // The ship shown is gone: nothing of its class is refitted in its place.
        Close();
        return;
    }
    // The plan is booked by the civilization for the ships that really start a refit.
    civ->OrderShipRefits(m_upgradeAll ? nullptr : ship, m_source, m_target, m_planIndex);
    InterfaceHooks().RefreshMainScreenContext();
    // Close clears m_source and m_target, so it has to come after the order that uses them.
    Close();
}

// In the whole-class case GetShip is null and nothing happens. If no other ship is found, the
// current one stays. SetShip also turns "upgrade all" off, so a step always lands on a single
// ship.
void CUpgradeShipWnd::NextShip() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classStarShip* ship = GetShip();
    if (ship == nullptr || galaxy == nullptr) {
        return;
    }
    if (classStarShip* next = galaxy->FindNextRefitShip(ship, g_currentPlayer, true)) {
        SetShip(next);
        Refresh();
    }
}

// Works as NextShip does, with the last argument false for the other direction.
void CUpgradeShipWnd::PreviousShip() {
    const classGalaxy* galaxy = GameView::Galaxy();
    const classStarShip* ship = GetShip();
    if (ship == nullptr || galaxy == nullptr) {
        return;
    }
    if (classStarShip* previous = galaxy->FindNextRefitShip(ship, g_currentPlayer, false)) {
        SetShip(previous);
        Refresh();
    }
}

int32_t CUpgradeShipWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam p1, EventParam /*p2*/) {
    const uint32_t kind = EventKind(code);
    const uint32_t id = code & 0xFFFFu;
    // The code holds only the low 16 bits of the sender's ID, so the looked-up ID is masked before
    // the comparison.
    auto is = [this, id](const char* name) { return id == (GetObjId(name) & 0xFFFFu); };
    if (kind == kTargetChosen) {
        SelectTarget(static_cast<int32_t>(p1));
        return 0;
    }
    if (kind == wevent::EntryActivated) {
        if (m_list != nullptr) {
            // The rows are all redrawn, then the selected row's design ID goes to SelectTarget,
            // where the kTargetChosen event ends up as well.
            for (int32_t i = 0; i < m_list->GetEntryCount(); ++i) {
                m_list->GetEntry(i)->Refresh();
            }
            if (CCustomListBoxEntry* chosen = m_list->GetSelectedEntry()) {
                SelectTarget(chosen->GetEntryData());
            }
        }
        return 0;
    }
    if (kind == wevent::ButtonClicked) {
        if (is("Upgrade_Cancel_Button")) {
            Close();
        } else if (is("Upgrade_Accept_Button")) {
            Accept();
        } else if (is("Upgrade_All_Checkbox")) {
            // The flag decides how many ships the time and the plans cover, so both are worked out
            // again: with 5 ships in the class the plans switch between 1 and 5. SelectPlan runs
            // last to show the new figures.
            m_upgradeAll = !m_upgradeAll;
            UpdateUpgradeAllControls();
            UpdateTimeText();
            UpdatePlans();
            SelectPlan(PlanCheckBox(m_planIndex));
        } else if (is("Upgrade_Last_Ship_Button")) {
            PreviousShip();
        } else if (is("Upgrade_Next_Ship_Button")) {
            NextShip();
        } else {
            // A button that is none of the plan boxes falls through this loop without effect.
            for (int32_t i = 0; i < kPlans; ++i) {
                if (id == (PlanCheckBox(i) & 0xFFFFu)) {
                    SelectPlan(PlanCheckBox(i));
                }
            }
        }
        return 0;
    }
    return StopsAtScreen(kind) ? 1 : 0;
}
