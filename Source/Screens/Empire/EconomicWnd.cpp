// The economic page: its layout, its lists of income and expense rows, its sliders and locks.
#include "Screens/Empire/EconomicWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Civs/SpendingShares.h"
#include "Civs/Treaty.h"
#include "Core/GameTexts.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GalaxyModule.h"
#include "MapView/GameScreen.h"
#include "Screens/Empire/EconomicEntryWnd.h"
#include "Shell/MessageCatalogue.h"
#include "Turn/StoryGenerator.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/PushButtonWin.h"
#include "Window/SliderWin.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"

namespace {
// Shows and edits the player's budget. Slider events go through OnSliderChanged into the
// civilization, and Refresh then runs the model's income and expense passes and writes the results
// to the two lists and the value fields. Rows are made once, owned by the page and lent to the
// lists. Show notes the budget at opening, and Close compares it with the present one to report a
// deficit turned into a surplus. ApplyTint sets the sliders from the civilization and opens the
// locks, so it has to follow Create, which builds the controls.
constexpr const char* kEconomicTexts = "EconomicWnd";
constexpr int32_t kStoryBudgetBalanced = 13;
constexpr int32_t kEspionageAbility = 11;
// Indexed by the slider enumeration. Military, social and research must stay next to each other,
// because the lock code reaches their sliders as kMilitary plus 0, 1 or 2.
constexpr std::array<const char*, CEconomicWnd::kSliderCount> kEconomicSliders = {
    "Economic_Spend_Slider",  "Economic_Tax_Slider",      "Economic_Military_Slider",
    "Economic_Social_Slider", "Economic_Research_Slider", "Economic_Espionage_Slider"};
// The lock boxes of the military, social and research shares.
constexpr std::array<const char*, 3> kEconomicLocks = {"Economic_Military_Lock", "Economic_Social_Value_Lock",
                                                       "Economic_Research_Lock"};
// The order must match the income amounts listed in Refresh, which are paired with the rows by
// position. The total stays last, as FillList treats the last row as the one that is always shown.
constexpr std::array<const char*, CEconomicWnd::kIncomeRows> kIncomeKeys = {
    "Taxes", "Trade", "Tribute", "Tourism", "ShareEconomyTreaties", "WarProfitIncome", "Total"};
// Paired by position with the fifteen expense amounts in Refresh, again with the total last.
constexpr std::array<const char*, CEconomicWnd::kExpenseRows> kExpenseKeys = {
    "Military", "Social",    "Research",      "ShipMaintenance", "Maintenance",
    "Leases",   "Starbases", "StarbaseMaint", "Espionage",       "Destabilization",
    "WarTax",   "PlanetTax", "StarbaseTax",   "EvilTax",         "Total"};

// The format must take one long and then one string, in that order, for the amount and the unit.
std::string Money(const char* format, long amount) {
    return FormatText(format, amount, CreditsUnitText().c_str());
}

std::string Percent(int32_t value) {
    // A negative share is shown as zero, so -5 gives "0%" instead of a huge unsigned number.
    return FormatText("%lu%%", static_cast<unsigned long>(value < 0 ? 0 : value));
}

// Reads the sums stored on the civilization and runs no pass itself, so it is as fresh as the last
// calculation.
int32_t NetIncome(const classCivilization& civ) {
    return civ.grossIncome - civ.totalExpenses;
}
} // namespace

CEconomicWnd::CEconomicWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("EconomicWnd");
    Hide(0);
}

CEconomicWnd::~CEconomicWnd() {
    // The lists never own their rows; torn down with its parent the page may have lost its lists.
    for (CCustomListBox* list : {m_incomeList, m_expenseList}) {
        // The list is touched only if it is still found under this page. Emptying it before the
        // rows are deleted keeps it from holding pointers to dead rows.
        if (list != nullptr && HoldsWindow(*this, list)) {
            list->RemoveAllEntries();
        }
    }
    // The page deletes its rows itself, including those left out of the lists for having no money
    // in them.
    for (CEconomicEntryWnd* row : m_incomeRows) {
        delete row;
    }
    for (CEconomicEntryWnd* row : m_expenseRows) {
        delete row;
    }
}

int32_t CEconomicWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadPageLayout();
    return classEditFieldWin::Create();
}

void CEconomicWnd::LoadPageLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set before the work, so that a repeated call cannot add a second set of rows.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\EconomicWnd.dxpack", "Economic_Window_Back",
                {.cache = &m_layoutCache, .fit = BackFit::AtOrigin});
    static constexpr const char* kTitles[][2] = {
        {"Economic_Approval_Title", "Approval"},
        {"Economic_GovIn_Title", "TaxRateTitle"},
        {"Economic_GovOut_Title", "SpendingRateTitle"},
        {"Economic_Spend_Title", "SpendingTitle"},
        {"Economic_Tax_Title", "TaxTitle"},
        {"Economic_Income_Title", "IncomeTitle"},
        {"Economic_Military_Title", "MilitaryTitle"},
        {"Economic_Social_Title", "SocialTitle"},
        {"Economic_Research_Title", "ResearchTitle"},
        {"Economic_Revenue_Title", "RevenueTitle"},
        {"Economic_Title_Font", "ExpensesTitle"},
        {"Economic_Spending_Title", "SpendingMoneyTitle"},
        {"Economic_Net_Title", "NetTitle"},
        {"Economic_Distro_Tile", "DistributionTitle"},
        {"Economic_Espionage_Title", "EspionageTitle"},
    };
    for (const auto& row : kTitles) {
        SetFieldText(GetObjId(row[0]), GameString(kEconomicTexts, row[1]));
    }
    SetFieldText(GetObjId("Economic_Research_Hint"), GameString(kEconomicTexts, "NoResearchHint"));
    for (size_t i = 0; i < kEconomicSliders.size(); ++i) {
        m_sliders[i] = dynamic_cast<SliderWin*>(GetField(GetObjId(kEconomicSliders[i])));
        // These sliders run from 0 to 100. The espionage slider is left out because its upper end
        // depends on the civilization, and ApplyTint sets it.
        if (m_sliders[i] != nullptr && i != kEspionage) {
            m_sliders[i]->SetRange(100, 0);
        }
    }
    for (size_t i = 0; i < kEconomicLocks.size(); ++i) {
        m_locks[i] = dynamic_cast<PushButtonWin*>(GetField(GetObjId(kEconomicLocks[i])));
        if (m_locks[i] != nullptr) {
            m_locks[i]->SetPushMode(1);
        }
    }
    m_incomeList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Economic_Income_Listbox")));
    m_expenseList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Economic_Expenses_ListBox")));
    for (CCustomListBox* list : {m_incomeList, m_expenseList}) {
        if (list != nullptr) {
            // Refresh empties and refills the lists again and again with the same rows, so a list
            // must not delete an entry when it is removed.
            list->SetOwnsEntries(0);
        }
    }
    // The 22 rows are made once and appended again at each refresh.
    for (const char* key : kIncomeKeys) {
        auto* row = new CEconomicEntryWnd(m_incomeList, &m_entryLayout);
        // The label is written once here; later refreshes change only the amount.
        row->SetLine(GameString(kEconomicTexts, key), 0);
        m_incomeRows.push_back(row);
    }
    for (const char* key : kExpenseKeys) {
        auto* row = new CEconomicEntryWnd(m_expenseList, &m_entryLayout);
        row->SetLine(GameString(kEconomicTexts, key), 0);
        m_expenseRows.push_back(row);
    }
}

SliderWin* CEconomicWnd::GetSlider(int32_t slider) const {
    // An unknown number gives null, including the -1 that SliderOf returns for a foreign control.
    return slider >= 0 && slider < kSliderCount ? m_sliders[static_cast<size_t>(slider)] : nullptr;
}

PushButtonWin* CEconomicWnd::GetLock(int32_t share) const {
    return share >= 0 && share < 3 ? m_locks[static_cast<size_t>(share)] : nullptr;
}

CEconomicEntryWnd* CEconomicWnd::GetIncomeRow(int32_t row) const {
    // Before the layout is loaded the vector is empty, so any row number gives null.
    return row >= 0 && row < static_cast<int32_t>(m_incomeRows.size()) ? m_incomeRows[static_cast<size_t>(row)]
                                                                       : nullptr;
}

CEconomicEntryWnd* CEconomicWnd::GetExpenseRow(int32_t row) const {
    return row >= 0 && row < static_cast<int32_t>(m_expenseRows.size()) ? m_expenseRows[static_cast<size_t>(row)]
                                                                        : nullptr;
}

void CEconomicWnd::Show() {
    if (const classCivilization* civ = GameView::Player()) {
        // Taken before the page appears, so that Close can measure the player's changes against
        // the budget at opening. Without a player the earlier figures stay.
        m_shown = {NetIncome(*civ), civ->spendingRate, civ->militaryShare, civ->socialShare, civ->researchShare};
    }
    classEditFieldWin::Show();
}

void CEconomicWnd::ApplyTint() {
    if (GetParent() == nullptr) {
        return;
    }
    // The sliders and locks used below exist only once the layout has been loaded.
    Create();
    const classCivilization* civ = GameView::Player();
    if (civ != nullptr) {
        SetTint(civ->raceColor | 0xFF000000u);
        // The order follows the slider numbers from kSpend to kResearch, which index this array.
        // The espionage slider is not among them; Refresh sets its value.
        const int32_t values[] = {civ->spendingRate, civ->taxRate, civ->militaryShare, civ->socialShare,
                                  civ->researchShare};
        for (int32_t i = kSpend; i <= kResearch; ++i) {
            if (SliderWin* slider = GetSlider(i)) {
                slider->SetValue(values[i]);
            }
        }
    }
    for (size_t i = 0; i < m_locks.size(); ++i) {
        if (m_locks[i] != nullptr) {
            // A lock and its slider are reset together: an open lock must go with an enabled
            // slider, as ToggleLock keeps them.
            m_locks[i]->SetChecked(0);
        }
        if (SliderWin* slider = GetSlider(kMilitary + static_cast<int32_t>(i))) {
            slider->SetDisabled(0, 0);
        }
    }
    if (SliderWin* espionage = GetSlider(kEspionage)) {
        // The espionage slider reaches 35 for a civilization with the matching super ability and
        // 25 for others, or when there is no player.
        espionage->SetRange(civ != nullptr && civ->GetSuperAbility() == kEspionageAbility ? 35 : 25, 0);
    }
    if (classCivilization* player = GameActions::Player()) {
        // The cost is worked out on the changeable player object, because the result is stored
        // there and read from there by WriteEspionageValue.
        player->CalcEspionageCost();
    }
    classEditFieldWin::ApplyTint();
}

void CEconomicWnd::FillList(CCustomListBox* list, const std::vector<CEconomicEntryWnd*>& rows,
                            const std::vector<int32_t>& amounts, uint32_t tint) {
    if (list == nullptr) {
        return;
    }
    // The list is emptied first, as the same row objects are appended again and would otherwise
    // appear twice.
    list->RemoveAllEntries();
    for (size_t i = 0; i < rows.size() && i < amounts.size(); ++i) {
        // The amount is set even on a row that is then left out, so the row getters give current
        // numbers.
        rows[i]->SetAmount(amounts[i]);
        // Only rows with money in them are shown; the total always is.
        if (amounts[i] > 0 || i + 1 == rows.size()) {
            list->AppendEntry(rows[i], 0, 0);
        }
    }
    list->UpdateScrollRange();
    list->SetTint(tint);
}

void CEconomicWnd::Refresh() {
    // The figures come from the model's passes, which store what they sum on the civilization.
    classCivilization* civ = GameActions::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    // Runs before the expense amounts are gathered, since the lease row reads the stored payments.
    civ->SumLeasePayments();
    const bool espionageOff = galaxy->IsEspionageDisabled() != 0;
    if (SliderWin* espionage = GetSlider(kEspionage)) {
        espionage->SetDisabled(espionageOff ? 1 : 0, 0);
    }

    // The gross pass comes first, so that the tax, trade and other income read below are the ones
    // it has just summed.
    const int32_t grossIncome = civ->CalcGrossIncome(0);
    const std::vector<int32_t> income = {civ->taxIncome,
                                         civ->tradeIncome,
                                         civ->otherIncome,
                                         civ->CalcTourismIncome(),
                                         civ->GetShareTreatyBonus(kTreatyShareEconomy),
                                         civ->warProfitIncome,
                                         grossIncome};
    // The total runs the spending pass whose figures the first rows show.
    const int32_t totalExpenses = civ->CalcTotalExpenses();
    const int32_t starbaseFees = civ->CalcStarbaseFeeExpense();
    const int32_t territoryFees = civ->CalcForeignTerritoryFees(-1);
    // The sign is dropped because the expense list shows costs as positive numbers, and FillList
    // would leave a negative one out.
    const int32_t otherExpenses = std::abs(civ->CalcOtherExpenses());
    // The starbase and territory fees have rows of their own, so they are taken out of the other
    // expenses. With 100 in all, 30 for starbases and 20 for territory, the rows show 50, 20 and
    // 30. The remainder is never below zero.
    const std::vector<int32_t> expenses = {
        civ->colonyMilitarySum, civ->colonySocialSum, civ->colonyResearchSum, civ->CalcShipMaintenance(),
        civ->CalcColonyMaintenance(), civ->leasePayments, civ->productionCost, civ->CalcStarbaseUpkeep(),
        civ->espionageCost, civ->GetDestabilizationCost(-1), std::max(0, otherExpenses - starbaseFees - territoryFees),
        territoryFees, starbaseFees,
        // No council rule sets the galaxy's evil tax.
        0, totalExpenses};
    const uint32_t tint = GetTintColor();
    FillList(m_incomeList, m_incomeRows, income, tint);
    FillList(m_expenseList, m_expenseRows, expenses, tint);

    // Uses the totals just calculated and a signed format, so income of 520 against expenses of
    // 600 shows as -80.
    SetFieldText(GetObjId("Economic_Net_Value"), Money("%ld %s", grossIncome - totalExpenses).c_str());
    // An approval average means nothing without colonies, so the field then says it does not
    // apply.
    if (civ->colonyCount > 0) {
        SetFieldText(GetObjId("Economic_Approval_Value"), Percent(civ->GetAverageApproval()).c_str());
    } else {
        SetFieldText(GetObjId("Economic_Approval_Value"), GameString("Common", "NotApplicable"));
    }
    SetFieldText(GetObjId("Economic_Military_Value"), Percent(civ->militaryShare).c_str());
    SetFieldText(GetObjId("Economic_Social_Value"), Percent(civ->socialShare).c_str());
    SetFieldText(GetObjId("Economic_Research_Value"), Percent(civ->researchShare).c_str());
    // Without a research share no technology is ever finished: the page says so beside the sliders.
    SetFieldHidden(GetObjId("Economic_Research_Hint"), civ->researchShare > 0 ? 1 : 0, 0);
    WriteEspionageValue();
    SetFieldText(GetObjId("Economic_GovIn_Value"), Percent(civ->taxRate).c_str());
    SetFieldText(GetObjId("Economic_GovOut_Value"), Percent(civ->spendingRate).c_str());
    SetFieldText(GetObjId("Economic_Revenue_Value"), Money("%lu %s", civ->taxIncome).c_str());
    SetFieldText(GetObjId("Economic_Spending_Value"), Money("%lu %s", totalExpenses).c_str());
    if (SliderWin* espionage = GetSlider(kEspionage)) {
        // The slider is set back from the model. A position that was not accepted, as when
        // espionage is disabled, returns to the stored spending.
        espionage->SetValue(civ->GetEspionageSpending());
    }
}

void CEconomicWnd::WriteEspionageValue() {
    if (const classCivilization* civ = GameView::Player()) {
        SetFieldText(GetObjId("Economic_Espionage_Value"), Money("%lu %s", civ->espionageCost).c_str());
    }
}

int32_t CEconomicWnd::SliderOf(uint32_t id) const {
    for (int32_t i = 0; i < kSliderCount; ++i) {
        // Only the low 16 bits are compared, as that is the part of a control's id that an event
        // code carries. Ids 0x00051234 and 0x1234 therefore match.
        if ((GetObjId(kEconomicSliders[static_cast<size_t>(i)]) & 0xFFFFu) == (id & 0xFFFFu)) {
            return i;
        }
    }
    return -1;
}

int32_t CEconomicWnd::LockOf(uint32_t id) const {
    for (int32_t i = 0; i < 3; ++i) {
        // The result is the share's number: 0 for military, 1 for social, 2 for research, and -1
        // for a control that is no lock.
        if ((GetObjId(kEconomicLocks[static_cast<size_t>(i)]) & 0xFFFFu) == (id & 0xFFFFu)) {
            return i;
        }
    }
    return -1;
}

void CEconomicWnd::OnSliderChanged(uint32_t controlId, int32_t value) {
    classCivilization* civ = GameActions::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    // Limits the rates and the espionage spending to 0 to 100 before they reach the model. The
    // three share sliders do not use this value, as Distribute reads their positions itself.
    value = std::clamp(value, 0, 100);
    switch (SliderOf(controlId)) {
    case kSpend:
        civ->SetSpendingRate(value);
        break;
    case kTax:
        civ->SetTaxRate(value);
        break;
    case kEspionage:
        // With espionage disabled nothing is stored, but the refresh after the switch still runs
        // and restores the slider.
        if (galaxy->IsEspionageDisabled() == 0) {
            civ->SetEspionageSpending(static_cast<uint32_t>(value));
            // The cost follows from the spending, so it is worked out after the new setting and
            // before the text is written.
            civ->CalcEspionageCost();
            WriteEspionageValue();
        }
        break;
    case kMilitary:
        Distribute(kSpendingMilitary);
        break;
    case kSocial:
        Distribute(kSpendingSocial);
        break;
    case kResearch:
        Distribute(kSpendingResearch);
        break;
    default:
        // A control that is not one of the sliders changes nothing, so the refresh is skipped.
        return;
    }
    Refresh();
}

void CEconomicWnd::Distribute(int32_t moved) {
    classCivilization* civ = GameActions::Player();
    if (civ == nullptr) {
        return;
    }
    std::array<int32_t, 3> positions{};
    std::array<bool, 3> locked{};
    for (int32_t i = 0; i < 3; ++i) {
        // All three positions and locks are gathered, not only the moved one, because the shares
        // are settled together. A missing slider counts as 0 and a missing lock as open.
        SliderWin* slider = GetSlider(kMilitary + i);
        positions[static_cast<size_t>(i)] = slider != nullptr ? slider->GetValue() : 0;
        locked[static_cast<size_t>(i)] =
            m_locks[static_cast<size_t>(i)] != nullptr && m_locks[static_cast<size_t>(i)]->IsChecked() != 0;
    }
    DistributeSpendingShares(*civ, positions, locked, moved);
}

void CEconomicWnd::ToggleLock(int32_t share) {
    PushButtonWin* lock = GetLock(share);
    if (lock == nullptr) {
        return;
    }
    // The new state is the opposite of the present check mark. Closing a lock also disables its
    // slider, so that a locked share cannot be dragged.
    const bool nowLocked = lock->IsChecked() == 0;
    lock->SetChecked(nowLocked ? 1 : 0);
    if (SliderWin* slider = GetSlider(kMilitary + share)) {
        slider->SetDisabled(nowLocked ? 1 : 0, 0);
    }
}

void CEconomicWnd::Close() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ != nullptr && galaxy != nullptr) {
        const int32_t net = NetIncome(*civ);
        // Only a move from below zero to above zero is told: -40 to 15 counts, while -40 to 0 or 5
        // to 15 does not.
        if (m_shown.net < 0 && net > 0 && galaxy->storyGenerator != nullptr) {
            auto* event = new CStoryEvent(kStoryBudgetBalanced, galaxy->turn, -1, -1);
            event->AddPlayer(civ->slotIndex, -1);
            // Eleven numbers in a fixed order: the treasury, then net, spending rate, military,
            // social and research at opening, then the same five as they are now.
            for (int32_t number :
                 {civ->treasury, m_shown.net, m_shown.spendingRate, m_shown.military, m_shown.social, m_shown.research,
                  net, civ->spendingRate, civ->militaryShare, civ->socialShare, civ->researchShare}) {
                event->AddNumber(number, -1);
            }
            galaxy->storyGenerator->AddEvent(event);
        }
        // Compared once: closing again without a new show tells nothing more.
        m_shown.net = net;
    }
    Hide(0);
}

int32_t CEconomicWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    // The low 16 bits of the code are the control's id, which SliderOf, LockOf and GetField are
    // given.
    const uint32_t id = code & 0xFFFFu;
    switch (kind) {
    // Mouse moves and plain clicks are answered as handled, without any further action.
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        return 1;
    case wevent::FieldChanged:
    case wevent::ValueChanged: {
        // A change from a control other than the sliders is reported as not handled.
        if (SliderOf(id) < 0) {
            return 0;
        }
        SliderWin* slider = GetSlider(SliderOf(id));
        // The slider's own position is preferred; the event's second parameter serves only if the
        // slider is missing.
        OnSliderChanged(id, slider != nullptr ? slider->GetValue() : static_cast<int32_t>(p2));
        // The planet screens and the planet panel show the new production and income.
        InterfaceHooks().RefreshVisiblePlanetScreens();
        if (CGameScreen* screen = GetGameScreen()) {
            screen->RequestTreasuryRefresh();
            screen->UpdateResearchStatus();
            screen->UpdateApproval();
        }
        return 1;
    }
    case wevent::ButtonClicked: {
        const classGalaxy* galaxy = GameView::Galaxy();
        // The lock test comes first, since a button that is not a lock gets the "not implemented"
        // message.
        if (const int32_t lock = LockOf(id); lock >= 0) {
            if (galaxy != nullptr) {
                galaxy->PlayAlignmentClick(2);
            }
            ToggleLock(lock);
        } else {
            MWin* control = GetField(id);
            DebugMessage("This feature not implemented yet. OBJID: %s", control != nullptr ? control->GetName() : "");
            ShowMessageBox(nullptr, 0, GameString("ErrorMsgs", "NotImplementedMsg"),
                           GameString("ErrorMsgs", "NotImplementedHeader"), nullptr);
        }
        return 1;
    }
    default:
        break;
    }
    (void)sender;
    (void)p1;
    return 0;
}
