// The race designer's political party page.
#include "Screens/FrontEnd/SetupPoliticalPartyWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "Rules/PoliticalParty.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/WindowEvents.h"

// Offers the galaxy's parties in a sorted list and stores the chosen one in the custom race.
// Create fills the list and settles the first choice. A later pick comes in through OnEvent to
// PickParty, which raises m_changed; ShowParty then draws the party and, because of that flag,
// calls ApplyToRace. Refresh goes the other way, from race to controls. ApplyToRace reads the
// party from the list's selection, so the list row must be selected before PickParty runs.
CSetupPoliticalPartyWnd::CSetupPoliticalPartyWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SetupPoliticalPartyWnd");
}

CSetupPoliticalPartyWnd::~CSetupPoliticalPartyWnd() = default;

int32_t CSetupPoliticalPartyWnd::Create() {
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CustomPoliticalWnd.dxpack", nullptr, {.tooltips = 1});
    SetTint(GetInterfaceColor());
    SizeToBack(*this, "CustomPolitical_Tab_Back");
    SetFieldText(GetObjId("CustomPolitical_Tab_Title"), GameString("SetupPoliticalPartyWnd", "ScreenTitle"));
    SetFieldText(GetObjId("CustomPolitical_Abilities_Title"), GameString("SetupPoliticalPartyWnd", "RaceAbilities"));
    m_list = dynamic_cast<ListBoxWin*>(GetField(GetObjId("CustomPolitical_Avalible_Listbox")));
    const classGalaxy* galaxy = GameView::Galaxy();
    if (m_list != nullptr && galaxy != nullptr) {
        // The parties form a linked list whose nodes are the party objects themselves, hence the
        // cast. Each row carries the party's ID as its value, and the later searches and
        // selections go by that value.
        for (QVLinkedList* node = galaxy->politicalParties; node != nullptr; node = node->GetNext()) {
            auto* party = static_cast<classPoliticalPartyType*>(node);
            m_list->AddItem(party->displayName, party->id, listplace::Sorted, 0, 0);
        }
    }
    // A race that has one of the galaxy's parties keeps it; only a race without one takes the
    // first of the list, as if the player had picked it.
    const classCivilization* race = GetCustomRace();
    if (race != nullptr && m_list != nullptr && m_list->FindItemByValue(race->politicalPartyID) != nullptr) {
        m_list->SelectItemByValue(race->politicalPartyID, 0);
        // ShowParty rather than PickParty: m_changed stays false, so the race is displayed and not
        // written.
        ShowParty(race->politicalPartyID);
    } else if (ListBoxItem* first = m_list != nullptr ? m_list->ItemAtIndex(0) : nullptr) {
        // The row is selected before PickParty because ApplyToRace takes the ID from the
        // selection, not from the argument.
        m_list->SelectItemByIndex(0, 0);
        PickParty(first->value);
    }
    return classEditFieldWin::Create();
}

void CSetupPoliticalPartyWnd::PickParty(int32_t partyId) {
    m_changed = true;
    ShowParty(partyId);
}

void CSetupPoliticalPartyWnd::ShowParty(int32_t partyId) {
    const classGalaxy* galaxy = GameView::Galaxy();
    classPoliticalPartyType* party = galaxy != nullptr ? galaxy->FindPoliticalParty(partyId) : nullptr;
    if (party == nullptr) {
        return; // a party the galaxy does not have changes nothing
    }
    SetFieldText(GetObjId("CustomPolitical_Name_Title"), party->displayName);
    SetFieldFormattedText(GetObjId("CustomPolitical_Discription_FText"), party->description);
    const std::string logo = PoliticalPartyLogoPicture(party);
    // An empty logo name is passed on as null.
    SetPictureFrame(GetObjId("CustomPolitical_Logo_PictureFrame"), logo.empty() ? nullptr : logo.c_str());
    std::string bonus;
    galaxy->BuildPartyAbilityText(bonus, party);
    SetFieldFormattedText(GetObjId("CustomPolitical_Bonus_Values"), bonus.c_str());
    // Drawing a party writes to the race only after a pick; with the flag down this is display
    // alone.
    if (m_changed) {
        ApplyToRace();
    }
}

void CSetupPoliticalPartyWnd::ApplyToRace() {
    classCivilization* race = GetCustomRace();
    if (!m_changed || race == nullptr) {
        return;
    }
    // With no list or no selected row the race gets party 0.
    race->politicalPartyID =
        m_list != nullptr && m_list->GetFirstSelectedItem() != nullptr ? m_list->GetFirstSelectedValue() : 0;
    // Lowered only after the write, so a pick made while there is no custom race stays pending.
    m_changed = false;
}

void CSetupPoliticalPartyWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    if (!m_created || race == nullptr) {
        return;
    }
    SetTint(GetInterfaceColor());
    if (m_list != nullptr && m_list->FindItemByValue(race->politicalPartyID) != nullptr) {
        m_list->SelectItemByValue(race->politicalPartyID, 0);
    }
    // The party is looked up in the galaxy, so this call does not depend on the list having found
    // a row above.
    ShowParty(race->politicalPartyID);
    SetFieldFormattedText(GetObjId("CustomPolitical_Abilities_FText"),
                          BuildRaceAbilitySummary(*race, "%s: %+ld\n").c_str());
}

int32_t CSetupPoliticalPartyWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ItemPicked:
        // The event's own parameters are not used; the list has the picked row selected by now,
        // and an empty selection is ignored.
        if (m_list != nullptr && m_list->GetFirstSelectedItem() != nullptr) {
            PickParty(m_list->GetFirstSelectedValue());
        }
        return 1;
    case wevent::ButtonClicked:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
