// The race designer's abilities page.
#include "Screens/FrontEnd/SetupAbilitiesWnd.h"

#include "Civs/Civilization.h"
#include "Core/GameTexts.h"
#include "Foundation/StringTable.h"
#include "Foundation/FormatString.h"
#include "Foundation/PropertyBucket.h"
#include "Rules/AbilityOptions.h"
#include "Rules/RaceConfig.h"
#include "Screens/FrontEnd/AbilityOptionEntry.h"
#include "Screens/FrontEnd/CustomRaceWnd.h"
#include "Window/LayoutPackage.h"
#include "Window/WindowTreeSearch.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/ScreenRequests.h"
#include "Window/CustomListBox.h"
#include "Window/ListBoxWin.h"
#include "Window/SpinnerWin.h"
#include "Window/WindowEvents.h"

namespace {
const char* const kAbilityTexts = "SetupAbilitiesWnd";
const char* const kAbilityPortrait = "gfx\\Message_RobotNeutral.png";

// Gives null for a row outside the option table, and null too when the slot holds no set, so
// callers can pass any row and test the result once.
const AbilityOptionSet* OptionSet(int32_t row) {
    if (row < 0 || row >= kAbilityOptionSlots) {
        return nullptr;
    }
    return AbilityOptions()[static_cast<size_t>(row)].get();
}

// A null set counts as having no options, so the test "column < OptionCount(set)" used throughout
// the page also guards the dereference of set that follows it.
int32_t OptionCount(const AbilityOptionSet* set) {
    return set != nullptr ? static_cast<int32_t>(set->options.size()) : 0;
}

} // namespace

CSetupAbilitiesWnd::CSetupAbilitiesWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SetupAbilitiesWnd");
    // -1 means that nothing is ticked. The array's own zero initialisation would read as option 0
    // ticked in every row.
    m_ticked.fill(-1);
}

CSetupAbilitiesWnd::~CSetupAbilitiesWnd() {
    // Torn down with its parent, the screen has lost its list already (which let go of the rows).
    if (HoldsWindow(*this, m_optionList)) {
        // The list holds plain pointers to entries that m_entries frees once this body has run, so
        // they are taken out of the list while they still exist.
        m_optionList->RemoveAllEntries();
    }
}

// Entries are made only when ShowAbility first shows their row, so a valid option still gives null
// here until then.
CAbilityOptionEntry* CSetupAbilitiesWnd::OptionEntry(int32_t row, int32_t column) const {
    if (row < 0 || row >= kAbilityRows || column < 0) {
        return nullptr;
    }
    const auto& entries = m_entries[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < entries.size() ? entries[static_cast<size_t>(column)].get() : nullptr;
}

int32_t CSetupAbilitiesWnd::Create() {
    // A repeated call returns before the package is loaded or the controls are filled a second
    // time.
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CustomAbilitieWnd.dxpack", nullptr, {.tooltips = 1});
    if (MWin* back = FindByName("CustomAbilitie_Tab_Back")) {
        SetSize(static_cast<int16_t>(back->GetWidth()), static_cast<int16_t>(back->GetHeight()));
    }
    const struct {
        const char* control;
        const char* key;
    } texts[] = {{"CustomAbilitie_Tab_Title", "Title"},
                 {"CustomAbilitie_Points_Title", "PointDisplayTitle"},
                 {"CustomAbilitie_Reset_Button", "Reset"},
                 {"CustomAbilitie_Special_Title", "SpecialAbility"},
                 {"CustomAbilitie_Abilities_Title", "RaceAbilities"}};
    for (const auto& t : texts) {
        SetFieldText(GetObjId(t.control), GameString(kAbilityTexts, t.key));
    }
    m_abilityList = dynamic_cast<ListBoxWin*>(GetField(GetObjId("CustomAbilitie_Avalible_Listbox")));
    m_optionList = dynamic_cast<CCustomListBox*>(GetField(GetObjId("CustomAbilitie_Selected_List_Back")));
    if (m_optionList != nullptr) {
        // The entries belong to m_entries and are shown again later, so the list must not delete
        // them when ShowAbility empties it.
        m_optionList->SetOwnsEntries(0);
    }
    m_special = dynamic_cast<SpinnerWin*>(GetField(GetObjId("CustomAbilitie_Special_Disctiption_Spinner_Back")));
    FillSpecialSpinner();
    SetFieldFormattedText(GetObjId("CustomAbilitie_Discription_FText"), "");
    SetFieldText(GetObjId("CustomAbilitie_Racial_Bonus_title"), "");
    // The ticks are cleared before FillAbilityList and RecalcPoints, which both read them. The
    // race's own choices arrive with Refresh.
    m_ticked.fill(-1);
    FillAbilityList();
    RecalcPoints();
    UpdateSummary();
    SetTint(GetInterfaceColor());
    return classEditFieldWin::Create();
}

// Probes the keys SuperAbility0, SuperAbility1 and so on until one is missing, so a gap in the
// numbering ends the list there. The "none" item goes last: with five texts, items 0 to 4 are the
// abilities and item 5 is none. SpecialAbilityFromSpinner and Refresh both rely on that position.
void CSetupAbilitiesWnd::FillSpecialSpinner() {
    if (m_special == nullptr) {
        return;
    }
    m_special->Clear();
    for (int32_t n = 0;; ++n) {
        const std::string key = FormatText("SuperAbility%lu", n);
        if (GameStrings().GetString("Abilities", key.c_str(), true) == nullptr) {
            break;
        }
        m_special->AddTextItem(GameString("Abilities", key.c_str()), 0);
    }
    m_special->AddTextItem(GameString("CustomPersonalityWnd", "NoSuperAbility"), 0);
}

int32_t CSetupAbilitiesWnd::SpecialAbilityFromSpinner() const {
    if (m_special == nullptr) {
        return -1;
    }
    const int32_t index = m_special->GetIndex();
    // The last item stands for no special ability. With six items, index 4 gives ability 4 and
    // index 5 gives -1; an empty spinner gives -1 as well.
    return index >= 0 && index < m_special->GetItemCount() - 1 ? index : -1;
}

bool CSetupAbilitiesWnd::IsTicked(int32_t row, int32_t column) const {
    // The test on column keeps a query for -1 from matching a row that has nothing ticked.
    return row >= 0 && row < kAbilityRows && m_ticked[static_cast<size_t>(row)] == column && column >= 0;
}

// An unticked row, an unknown row or a row without options costs 0, so RecalcPoints can add up all
// the rows without checks of its own.
int32_t CSetupAbilitiesWnd::RowCost(int32_t row) const {
    const AbilityOptionSet* set = OptionSet(row);
    const int32_t column = row >= 0 && row < kAbilityRows ? m_ticked[static_cast<size_t>(row)] : -1;
    if (set == nullptr || column < 0 || column >= OptionCount(set)) {
        return 0;
    }
    return set->options[static_cast<size_t>(column)].cost;
}

// Takes the budget from the default configuration of the race's raceID, or 10 when there is no
// race, no configuration or no such property. The spending is summed afresh from the ticks, so it
// cannot drift from them. With a budget of 10 and ticked options costing 3 and 4, m_spent is 7 and
// the page shows 3.
void CSetupAbilitiesWnd::RecalcPoints() {
    classCivilization* race = GetCustomRace();
    CPropertyBucket* base = race != nullptr ? GetDefaultRaceConfig(race->raceID) : nullptr;
    m_budget = base != nullptr ? base->GetInt("CustomizationPoints", 10) : 10;
    m_spent = 0;
    for (int32_t row = 0; row < kAbilityRows; ++row) {
        m_spent += RowCost(row);
    }
    SetFieldText(GetObjId("CustomAbilitie_Points_Value"), FormatText("%d", m_budget - m_spent).c_str());
    PublishAbilityPoints(m_budget - m_spent, m_spent);
    RefreshAbilitiesTabColour();
}

// Relabels the ability items from the current ticks. An item's value is its row number, because
// the list is sorted by text and a position in it says nothing about the row.
void CSetupAbilitiesWnd::FillAbilityList() {
    classCivilization* race = GetCustomRace();
    if (m_abilityList == nullptr) {
        return;
    }
    int32_t firstPositive = -1;
    for (int32_t row = 0; row < kAbilityRows; ++row) {
        const AbilityOptionSet* set = OptionSet(row);
        // An ability without options cannot be bought, so it gets no item.
        if (OptionCount(set) == 0) {
            continue;
        }
        std::string text = GameString("Abilities", FormatText("Ability%d", row).c_str());
        const int32_t column = m_ticked[static_cast<size_t>(row)];
        const int32_t bonus =
            column >= 0 && column < OptionCount(set) ? set->options[static_cast<size_t>(column)].bonus : 0;
        // The label adds the ticked option's bonus to what the race has by nature: a bonus of 20
        // on an inherent 10 shows "(+30)". A sum of zero or less leaves the plain name.
        const int32_t sum = bonus + (race != nullptr ? race->inherentAbilities[static_cast<size_t>(row)] : 0);
        if (sum > 0) {
            text += FormatText("  (+%d)", sum);
            if (firstPositive < 0) {
                firstPositive = row;
            }
        }
        // This runs after every change, so an item already there only gets new text; adding it
        // again would list the ability twice.
        if (m_abilityList->FindItemByValue(row) != nullptr) {
            m_abilityList->SetItemText(text.c_str(), row);
        } else {
            m_abilityList->AddItem(text.c_str(), row, listplace::Sorted, 0, 0);
        }
    }
    // A standing selection is left alone. Otherwise the lowest-numbered row with a positive sum is
    // chosen, and failing that the item at the top of the sorted list.
    if (m_abilityList->GetFirstSelectedItem() == nullptr) {
        if (firstPositive >= 0) {
            m_abilityList->SelectItemByValue(firstPositive, 0);
            ShowAbility(firstPositive);
        } else if (ListBoxItem* first = m_abilityList->ItemAtIndex(0)) {
            m_abilityList->SelectItemByIndex(0, 0);
            ShowAbility(first->value);
        }
    }
}

// Makes row the shown one and rebuilds the option list and the texts from it. It is also the way
// to bring the boxes back in line with m_ticked, so other methods call it again for the same row.
void CSetupAbilitiesWnd::ShowAbility(int32_t row) {
    const AbilityOptionSet* set = OptionSet(row);
    m_shownRow = row;
    if (m_optionList != nullptr && row >= 0 && row < kAbilityRows) {
        m_optionList->RemoveAllEntries();
        auto& entries = m_entries[static_cast<size_t>(row)];
        for (int32_t column = 0; column < OptionCount(set); ++column) {
            // Columns are visited in order and entries are never removed, so push_back puts each
            // new entry at the index equal to its column. OptionEntry depends on that.
            if (static_cast<size_t>(column) >= entries.size()) {
                const AbilityOption& option = set->options[static_cast<size_t>(column)];
                auto entry = std::make_unique<CAbilityOptionEntry>(m_optionList, &m_entryLayout);
                entry->Setup(row, column, option.text, option.bonus, option.cost, set->GetBonusUnits());
                entries.push_back(std::move(entry));
            }
            CAbilityOptionEntry& entry = *entries[static_cast<size_t>(column)];
            // Entries are reused from earlier showings, so the tint and the tick, which may have
            // changed since, are set every time.
            entry.SetTint(GetInterfaceColor());
            entry.SetTicked(IsTicked(row, column));
            m_optionList->AppendEntry(&entry, 0, 0);
        }
        m_optionList->Layout();
    }
    SetFieldFormattedText(GetObjId("CustomAbilitie_Discription_FText"),
                          GameString("Abilities", FormatText("Description%d", row).c_str()));
    classCivilization* race = GetCustomRace();
    const int32_t inherent =
        race != nullptr && row >= 0 && row < kAbilityRows ? race->inherentAbilities[static_cast<size_t>(row)] : 0;
    SetFieldText(GetObjId("CustomAbilitie_Racial_Bonus_title"),
                 inherent > 0 ? FormatText("%s: +%d", GameString(kAbilityTexts, "InherentAbility"), inherent).c_str()
                              : "");
}

bool CSetupAbilitiesWnd::ChooseOption(int32_t row, int32_t column) {
    const AbilityOptionSet* set = OptionSet(row);
    if (set == nullptr || column < 0 || column >= OptionCount(set)) {
        return false;
    }
    // ApplyToRace does nothing until this is set.
    m_changed = true;
    if (IsTicked(row, column)) {
        // Unticking gives the option's cost back.
        m_ticked[static_cast<size_t>(row)] = -1;
    } else {
        const int32_t cost = set->options[static_cast<size_t>(column)].cost;
        // The row's present option is given up in exchange, so its cost is taken off first. With a
        // budget of 10 and 8 spent, 3 of it in this row, an option costing 5 comes to 10 and fits,
        // while one costing 6 comes to 11 and is refused.
        if (cost + m_spent - RowCost(row) > m_budget) {
            QueueMessageBoxAt(kAbilityPortrait, GameString("Dialog", "CannotAffordAbilityOption"), nullptr, -1, -1);
            return false;
        }
        m_ticked[static_cast<size_t>(row)] = column; // the row's other options go
    }
    FillAbilityList();
    // Brings m_spent up to date for the next affordability test. ApplyToRace must come before
    // UpdateSummary, which builds its text from the race and not from the ticks.
    RecalcPoints();
    ApplyToRace();
    UpdateSummary();
    if (m_shownRow == row) {
        ShowAbility(row);
    }
    return true;
}

// Only the options are cleared. The spinner is not touched, so ApplyToRace writes the same special
// ability back.
void CSetupAbilitiesWnd::ResetOptions() {
    m_ticked.fill(-1);
    m_changed = true;
    FillAbilityList();
    RecalcPoints();
    ApplyToRace();
    UpdateSummary();
    if (m_shownRow >= 0) {
        ShowAbility(m_shownRow);
    }
}

void CSetupAbilitiesWnd::ApplyToRace() {
    classCivilization* race = GetCustomRace();
    // A race that was only looked at keeps its values. This matters where an assigned value
    // matches no option: Refresh leaves that row unticked, and writing it back would turn the
    // value into 0.
    if (!m_changed || race == nullptr) {
        return;
    }
    for (int32_t row = 0; row < kAbilityRows; ++row) {
        const AbilityOptionSet* set = OptionSet(row);
        const int32_t column = m_ticked[static_cast<size_t>(row)];
        int32_t value = column >= 0 && column < OptionCount(set) ? set->options[static_cast<size_t>(column)].bonus : 0;
        if (row == kSpeedAbilityIndex) {
            value *= 10; // speed is stored ten times larger
        }
        race->SetAssignedAbility(row, value);
    }
    // Abilities and special ability are written together, so a step of the spinner also rewrites
    // all the rows.
    race->SetSuperAbility(SpecialAbilityFromSpinner());
}

void CSetupAbilitiesWnd::UpdateSummary() {
    classCivilization* race = GetCustomRace();
    SetFieldFormattedText(GetObjId("CustomAbilitie_Abilities_FText"),
                          race != nullptr ? BuildRaceAbilitySummary(*race, "%s: %+ld\n").c_str() : "");
}

// Reads the special ability from the race, not from the spinner, so after a spinner step
// ApplyToRace has to run first.
void CSetupAbilitiesWnd::UpdateSpecialText() {
    classCivilization* race = GetCustomRace();
    const int32_t special = race != nullptr ? race->superAbility : -1;
    SetFieldFormattedText(
        GetObjId("CustomAbilitie_Special_Disctiption_Title"),
        special < 0 ? GameString("CustomPersonalityWnd", "NoSpecialAbilityDescription")
                    : GameString("CustomPersonalityWnd", FormatText("SuperAbilityDescription%lu", special).c_str()));
}

// Loads the page from the race by turning stored values back into ticks, the reverse of
// ApplyToRace. It leaves m_changed as it is.
void CSetupAbilitiesWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    if (!m_created || race == nullptr) {
        return;
    }
    SetTint(GetInterfaceColor());
    for (int32_t row = 0; row < kAbilityRows; ++row) {
        const AbilityOptionSet* set = OptionSet(row);
        int32_t value = race->assignedAbilities[static_cast<size_t>(row)];
        if (row == kSpeedAbilityIndex) {
            // Undoes the scaling of ApplyToRace before the lookup: an option with bonus 2 is
            // stored as 20 and has to be found as 2 again.
            value /= 10;
        }
        m_ticked[static_cast<size_t>(row)] = -1;
        // A value of 0 means nothing was bought, so no option is looked for. If several options
        // share a bonus, the first one is ticked.
        for (int32_t column = 0; value != 0 && column < OptionCount(set); ++column) {
            if (set->options[static_cast<size_t>(column)].bonus == value) {
                m_ticked[static_cast<size_t>(row)] = column;
                break;
            }
        }
    }
    FillAbilityList();
    RecalcPoints();
    UpdateSummary();
    if (m_special != nullptr) {
        // An ability number outside the spinner's list, -1 included, selects the last item, which
        // is "none".
        m_special->SetIndex(race->superAbility >= 0 && race->superAbility < m_special->GetItemCount() - 1
                                ? race->superAbility
                                : m_special->GetItemCount() - 1);
    }
    // Only the custom race may change its special ability; for the others the spinner is disabled
    // and its arrows are hidden.
    const bool custom = race->raceID == kCustomRaceId;
    SetFieldDisabled(GetObjId("CustomAbilitie_Special_Disctiption_Spinner_Back"), custom ? 0 : 1, 1);
    SetFieldHidden(GetObjId("CustomAbilitie_Special_Disctiption_Spinner_Down"), custom ? 0 : 1, 0);
    SetFieldHidden(GetObjId("CustomAbilitie_Special_Disctiption_Spinner_Up"), custom ? 0 : 1, 0);
    UpdateSpecialText();
    if (m_shownRow >= 0) {
        ShowAbility(m_shownRow);
    }
}

int32_t CSetupAbilitiesWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t control = code & 0xFFFF;
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        if (control == GetObjId("CustomAbilitie_Reset_Button")) {
            ResetOptions();
        }
        return 1;
    case kAbilityOptionClicked: {
        const auto row = static_cast<int32_t>(p1);
        ChooseOption(row, static_cast<int32_t>(p2));
        // ChooseOption returns early when it refuses an option, without redrawing, so the clicked
        // entry is set back to the real ticks here.
        if (row == m_shownRow) {
            ShowAbility(row); // the boxes show what was bought
        }
        return 1;
    }
    case wevent::ItemPicked:
        if (m_abilityList != nullptr && control == GetObjId("CustomAbilitie_Avalible_Listbox") &&
            m_abilityList->GetFirstSelectedItem() != nullptr) {
            ShowAbility(m_abilityList->GetFirstSelectedValue());
        }
        return 1;
    case wevent::EntryActivated:
        return 1;
    case wevent::SpinnerStepped:
        // Only the player's choice: the page's own setting of the spinner (Refresh) would mark the
        // page changed and rewrite the race's abilities from the options.
        if (p2 != 0) {
            return 1;
        }
        // The order matters: ApplyToRace needs the flag, and UpdateSpecialText reads what
        // ApplyToRace has stored in the race.
        m_changed = true;
        ApplyToRace();
        UpdateSpecialText();
        return 1;
    case wevent::MouseMove:
    case wevent::LeftClick:
    case wevent::RightClick:
        (void)sender;
        return 1;
    default:
        return 0;
    }
}
