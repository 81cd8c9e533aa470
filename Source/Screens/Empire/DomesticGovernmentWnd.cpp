// The government screen: its layout, the government buttons, the senate rundown and Accept.
#include "Screens/Empire/DomesticGovernmentWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/CouncilLaws.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Rules/PoliticalParty.h"
#include "Screens/Empire/SenateControlWnd.h"
#include "Screens/Empire/SenateListEntry.h"
#include "Shell/LayoutTexts.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenRequests.h"

#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"
#include "Window/MWinEditFields.h"
#include "Window/PushButtonWin.h"
#include "Window/WindowEvents.h"

namespace {
// Lets the player look through the four governments, see the senate's parties and ask for a
// change. The layout is loaded once, and Show then selects the government in force and fills the
// senate part. SelectGovernment changes only the display and m_selection; the civilization stays
// as it is until Accept, which either sets the new government directly or sends it to a senate
// vote. The button states and texts come from one table indexed by government number.
constexpr const char* kGovernmentTexts = "DomesticGovernmentWnd";

// Holds the text keys, the picture and the required technology of one government. A null tech
// means that the government is available from the start.
struct GovernmentRow {
    const char* name;
    const char* button;
    const char* description;
    const char* bonuses;
    const char* picture;
    const char* tech;
};
// The position in the table is the government number used by the civilization, the buttons and
// m_selection, so the rows must keep this order. A further row also needs the range in RowOf
// widened.
constexpr GovernmentRow kGovernmentRows[CDomesticGovernmentWnd::kGovernments] = {
    {"Imperial", "ImperialBtn", "ImperialDescription", "GovBonuses0", "Gfx\\Government\\Gov_Imperial.png", nullptr},
    {"Republic", "RepublicBtn", "RepublicDescription", "GovBonuses1", "Gfx\\Government\\Gov_Republic.png", "StarRep"},
    {"Democracy", "DemocracyBtn", "DemocracyDescription", "GovBonuses2", "Gfx\\Government\\Gov_Democracy.png",
     "StarDem"},
    {"Federation", "FederationBtn", "FederationDescription", "GovBonuses3", "Gfx\\Government\\Gov_StarFederation.png",
     "StarFed"},
};

// Numbers outside 1 to 3 fall back to row 0, so -1 and 7 both give the Imperial row and the table
// is not read out of bounds.
const GovernmentRow& RowOf(int32_t government) {
    return kGovernmentRows[government >= 1 && government <= 3 ? government : 0];
}

// Layout names count from 1 and governments from 0: government 2 has the button
// "DGovernment_GovSlot_Btn3".
std::string GovernmentButton(int32_t government) {
    return FormatText("DGovernment_GovSlot_Btn%lu", static_cast<unsigned long>(government + 1));
}

// The alignment's click sound of a government page button.
void PlayGovernmentClick(int32_t sound) {
    if (const classGalaxy* galaxy = GameView::Galaxy()) {
        galaxy->PlayAlignmentClick(sound);
    }
}
} // namespace

const char* CDomesticGovernmentWnd::GovernmentNameKey(int32_t government) {
    return RowOf(government).name;
}

const char* CDomesticGovernmentWnd::GovernmentPicture(int32_t government) {
    return RowOf(government).picture;
}

CDomesticGovernmentWnd::CDomesticGovernmentWnd(MWin* parent) : classEditFieldWin(parent) {
    // The senate control's type is registered before a layout is loaded, so that the loader can
    // build the "DGovernment_Senate" field as a CSenateControlWnd. The cast in LoadScreenLayout
    // relies on it.
    if (MWinEditFields* controls = GetControlSet()) {
        CSenateControlWnd::RegisterLayoutType(*controls);
    }
    SetName("DomesticGovernmentWnd");
    Hide(0);
}

int32_t CDomesticGovernmentWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    LoadScreenLayout();
    // Gives the fields a first content from row 0. Show replaces this with the player's actual
    // government.
    SelectGovernment(0);
    return classEditFieldWin::Create();
}

void CDomesticGovernmentWnd::LoadScreenLayout() {
    if (m_layoutLoaded) {
        return;
    }
    // Set first, so repeated calls do not load the package again or add the button actions twice.
    m_layoutLoaded = true;
    LoadPackage(*this, "screens\\DomesticGovntWnd.dxpack", "DGovernment_BG",
                {.cache = &m_layoutCache, .fit = BackFit::AtBack});
    m_clicks.Resolve(*this, {{"DGovernment_Accept_Btn",
                              [this] {
                                  PlayGovernmentClick(1);
                                  Accept();
                              }},
                             {"DGovernment_Cancel_Btn",
                              [this] {
                                  PlayGovernmentClick(4);
                                  Hide(0);
                              }},
                             {"DGovernment_ShowBonuses_Btn", [this] {
                                  PlayGovernmentClick(2);
                                  const std::string text = DescribeSenateBonuses();
                                  const std::string portrait = GetPlayerMessagePortrait();
                                  QueueTitledMessageBox(portrait.c_str(), text.c_str(),
                                                        GameString(kGovernmentTexts, "GovBonusTitle"), nullptr);
                              }}});
    for (int32_t government = 0; government < kGovernments; ++government) {
        // The number is captured by value, so each button keeps its own government after the loop
        // has moved on.
        m_clicks.Add(*this, GovernmentButton(government).c_str(), [this, government] {
            PlayGovernmentClick(3);
            SelectGovernment(government);
        });
    }
    SetLayoutTexts(*this, kGovernmentTexts,
                   {{"DGovernment_Available_Govs_Title", "ScreenTitle"},
                    {"DGovernment_Senate_Title", "SenateTitle"},
                    {"DGovernment_Accept_Btn", "AcceptBtn"},
                    {"DGovernment_Cancel_Btn", "CancelBtn"},
                    {"DGovernment_ShowBonuses_Btn", "DetailsBtn"}});
    for (int32_t government = 0; government < kGovernments; ++government) {
        const GovernmentRow& row = kGovernmentRows[government];
        SetPictureFrame(
            GetObjId(FormatText("DGovernment_GovSlot_Icon%lu", static_cast<unsigned long>(government + 1)).c_str()),
            row.picture);
        const uint32_t button = GetObjId(GovernmentButton(government).c_str());
        SetFieldText(button, GameString(kGovernmentTexts, row.button));
        if (auto* push = dynamic_cast<PushButtonWin*>(GetField(button))) {
            push->SetPushMode(0);
        }
    }
    // Either pointer is null when the layout lacks the field or has another type there; Refresh
    // and ApplyTint test for that.
    m_rundown = dynamic_cast<CCustomListBox*>(GetField(GetObjId("DGovernment_Senate_Rundown_List")));
    SetFieldHidden(GetObjId("DGovernment_Senate_PieChart"), 1, 0);
    m_senate = dynamic_cast<CSenateControlWnd*>(GetField(GetObjId("DGovernment_Senate")));
    if (m_senate != nullptr) {
        m_senate->Create();
    }
}

// Brings the page up in a fixed order: create and tint it if needed, select the government in
// force, show the window, then fill the senate part. A choice that was left unaccepted earlier is
// dropped by the new selection.
void CDomesticGovernmentWnd::Show() {
    if (IsCreated() == 0) {
        SetTintPending(1);
        // ApplyTint also creates the window, which is why Show has no call to Create of its own.
        ApplyTint();
    }
    const classCivilization* civ = GameView::Player();
    SelectGovernment(civ != nullptr ? civ->government : 0);
    classEditFieldWin::Show();
    Refresh();
}

void CDomesticGovernmentWnd::ApplyTint() {
    // Without a parent neither the creation nor the tint takes place.
    if (GetParent() == nullptr) {
        return;
    }
    Create();
    if (const classCivilization* civ = GameView::Player()) {
        // The top byte is forced to full: a race color of 0x00336699 becomes 0xFF336699.
        SetTint(civ->raceColor | 0xFF000000u);
    }
    if (m_senate != nullptr) {
        m_senate->Show();
    }
    classEditFieldWin::ApplyTint();
}

// Displays one government and remembers it as the choice. It does nothing without a player, since
// both the technologies and the current government are read from there.
void CDomesticGovernmentWnd::SelectGovernment(int32_t government) {
    const classCivilization* civ = GameView::Player();
    if (civ == nullptr) {
        return;
    }
    if (government < 0 || government >= kGovernments) {
        government = 0;
    }
    for (int32_t i = 0; i < kGovernments; ++i) {
        const GovernmentRow& row = kGovernmentRows[i];
        // Availability is worked out again on each selection, so a technology gained since the
        // last one enables its button.
        const bool available = row.tech == nullptr || GameActions::Player()->HasTechNamed(row.tech);
        const uint32_t id = GetObjId(GovernmentButton(i).c_str());
        SetFieldDisabled(id, available ? 0 : 1, 1);
        if (auto* button = dynamic_cast<PushButtonWin*>(GetField(id))) {
            // The buttons act as one group: at most the chosen government's button is checked, and
            // only if it is available.
            button->SetChecked(available && i == government ? 1 : 0);
        }
    }
    const GovernmentRow& shown = RowOf(government);
    SetFieldText(GetObjId("DGovernment_Selected_Gov_Title"), GameString(kGovernmentTexts, shown.name));
    SetFieldFormattedText(GetObjId("DGovernment_Selected_Gov_Paragraph"),
                          GameString(kGovernmentTexts, shown.description));
    SetFieldFormattedText(GetObjId("DGovernment_Bonus_Text"), GameString("DomGovernmentScreen", shown.bonuses));
    SetPictureFrame(GetObjId("DGovernment_Senate_Government_Logo"), shown.picture);
    m_selection = government;
    // Accept is disabled while the choice equals the present government. With government 1 in
    // force, choosing 1 disables it and choosing 2 enables it.
    SetFieldDisabled(GetObjId("DGovernment_Accept_Btn"), m_selection == civ->government ? 1 : 0, 1);
}

// Fills the logos, the senate control and the party list. The selected government is left alone,
// so a refresh does not undo the player's choice.
void CDomesticGovernmentWnd::Refresh() {
    const classCivilization* civ = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (civ == nullptr || galaxy == nullptr) {
        return;
    }
    const std::string raceLogo = CivilizationLogoPicture(civ);
    // A civilization without a logo picture gets a null frame instead of an empty file name.
    SetPictureFrame(GetObjId("DGovernment_Senate_Race_Logo"), raceLogo.empty() ? nullptr : raceLogo.c_str());
    const std::string rulingLogo = PoliticalPartyLogoPicture(galaxy->FindPoliticalParty(civ->GetPoliticalPartyID()));
    SetPictureFrame(GetObjId("DGovernment_Senate_LeadingParty_Logo"),
                    rulingLogo.empty() ? nullptr : rulingLogo.c_str());
    if (m_senate != nullptr) {
        m_senate->Refresh();
    }
    if (m_rundown == nullptr) {
        return;
    }
    // Old rows go first; otherwise each refresh would add the parties once more.
    m_rundown->RemoveAllEntries();
    // The parties form a linked list in the galaxy. The cast is unchecked and relies on this list
    // holding nothing but party records.
    for (QVLinkedList* node = galaxy->politicalParties; node != nullptr; node = node->GetNext()) {
        const auto* party = static_cast<const classPoliticalPartyType*>(node);
        auto* entry = new CSenateListEntry(m_rundown, &m_entryLayout);
        entry->SetEntryData(party->id);
        const std::string logo = PoliticalPartyLogoPicture(party);
        // The share is the party's part in the player's own government record, while the name,
        // logo and color come from the galaxy's party.
        entry->SetParty(party->displayName, civ->governmentRecord.GetShare(party->id),
                        logo.empty() ? nullptr : logo.c_str());
        entry->SetTint(party->GetColor());
        m_rundown->AppendEntry(entry, 0, 0);
    }
    m_rundown->UpdateScrollRange();
}

std::string CDomesticGovernmentWnd::DescribeSenateBonuses() const {
    std::string text = GameString(kGovernmentTexts, "SenateBonusTitle");
    text += "\n\n";
    if (const classCivilization* civ = GameView::Player()) {
        // Goes through ability numbers 0 to 37 and leaves out those with no bonus. A bonus of 10
        // for ability 3 gives the name stored under "Ability3" followed by ": +10%"; the plus in
        // the format also shows the sign of gains.
        for (int32_t ability = 0; ability < 38; ++ability) {
            const int32_t bonus = civ->GetPartyBonus(ability);
            if (bonus != 0) {
                text += FormatText(
                    "%s: %+ld%%\n",
                    GameString("Abilities", FormatText("Ability%lu", static_cast<unsigned long>(ability)).c_str()),
                    static_cast<long>(bonus));
            }
        }
    }
    return text;
}

// Tries the checks in order: a council law that forbids changes, then a choice equal to the
// present government. Both return with the panel still open.
void CDomesticGovernmentWnd::Accept() {
    classCivilization* civ = GameActions::Player();
    if (civ == nullptr) {
        return;
    }
    if (IsLawInForce(kLawUniformGovernment)) {
        // The council holds every member to one government.
        QueueTitledMessageBox("Gfx\\UnitedPlayets_small.png", GameString(kGovernmentTexts, "DV_PreventsChangeOfGov"),
                              nullptr, nullptr);
        return;
    }
    if (m_selection == civ->government) {
        return;
    }
    // Government 0 has no senate vote, so the change takes effect here. From the others, a request
    // with the player's slot and the chosen government goes to the election popup, and the
    // civilization is not changed yet.
    if (civ->government == 0) {
        civ->SetGovernment(m_selection);
    } else if (PopupManager* popups = GetPopupManager()) {
        // The senate votes on the change in the election window.
        PopupRequest request;
        request.Civ = civ->slotIndex;
        request.Param = 4;
        request.Value = m_selection;
        popups->Add(kPopupElection, request);
    }
    // The change is made or goes to the vote: the screen (a popup over the empire screen) leaves
    // with the panel, so the player sees the new government or the senate's vote, not the screen
    // still asking.
    Hide(0);
    if (CGameScreen* screen = GetGameScreen()) {
        screen->SetPanelMode(panelmode::None, false);
    }
}

// The click table filled in LoadScreenLayout finds the action for the code, and its answer is
// returned as the window's own.
int32_t CDomesticGovernmentWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return m_clicks.AnswerDialog(code);
}
