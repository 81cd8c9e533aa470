// The race designer's overview page.
#include "Screens/FrontEnd/CustomRaceOverviewWnd.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/ModelViewWindow.h"
#include "Online/GameReport.h"
#include "Rules/PoliticalParty.h"
#include "Rules/ShipStyle.h"
#include "Rules/ShipTypes.h"
#include "Rules/Tech.h"
#include "Rules/TechTree.h"
#include "Screens/FrontEnd/CustomRacePrompts.h"
#include "Screens/FrontEnd/CustomRaceRequests.h"
#include "Screens/FrontEnd/FrontEndControls.h"
#include "Screens/FrontEnd/RaceShipPreview.h"
#include "Shell/InterfaceHelpers.h"
#include "Window/LayoutPackage.h"
#include "Window/ListBoxWin.h"
#include "Window/MWinEditFields.h"
#include "Window/WindowEvents.h"

namespace {
// Shows the working race on one page and passes description edits back to it. Create builds the
// layout once, and each Refresh reads the race again through GetCustomRace, so the page keeps no
// race data, only its created flag and the preview pointer. The edit button queues a prompt, and
// an accepted answer returns through AcceptDescription, which writes to the race before refreshing
// this page and then the designer.
const char* const kOverviewTexts = "CustomRaceOverviewWnd";
constexpr uint32_t kOverviewModelViewType = 0x303C;
constexpr int32_t kOverviewStars = 1000;
constexpr int32_t kOverviewNebulae = 25;
} // namespace

CCustomRaceOverviewWnd::CCustomRaceOverviewWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("CustomRaceOverviewWnd");
    // The model view type is registered here, ahead of Create, because the layout loaded there
    // holds the ship preview field that Create casts to CModelViewWindow.
    if (MWinEditFields* controls = GetControlSet()) {
        controls->RegisterCustomType(kOverviewModelViewType, &CreateModelViewControl, nullptr, nullptr,
                                     "ModelViewWindow");
    }
}

CCustomRaceOverviewWnd::~CCustomRaceOverviewWnd() = default;

int32_t CCustomRaceOverviewWnd::Create() {
    // A repeated call returns 0 at once, so the layout is loaded and the preview set up only once.
    if (m_created) {
        return 0;
    }
    m_created = true;
    LoadPackage(*this, "screens\\CustomOverViewWnd.dxpack", nullptr, {.tooltips = 1});
    SetTint(GetInterfaceColor());
    SizeToBack(*this, "CustomOverView_Tab_Back");
    SetFieldTexts(*this, kOverviewTexts,
                  {{"CustomOverView_Tab_Title", "ScreenTitle"},
                   {"CustomOverView_Abilities_Title", "RaceAbilities"},
                   {"CustomOverView_Tech_Title", "RaceTechnologies"},
                   {"CustomOverView_Special_Title", "SpecialAbility"},
                   {"CustomOverView_Description_Title", "Description"},
                   {"CustomOverView_Description_Button", "EditBtn"}});
    // The cast gives null when the field is absent or of another type, and that null is passed on
    // to the preview helpers unchecked.
    m_preview = dynamic_cast<CModelViewWindow*>(GetField(GetObjId("CustomOverView_Model_Window")));
    SetUpRacePreview(m_preview, kOverviewStars, kOverviewNebulae);
    return classEditFieldWin::Create();
}

// Returns an empty name when there is no working race or it has no ship style, since the style is
// dereferenced below.
std::string CCustomRaceOverviewWnd::ColonyShipModelName() const {
    const classCivilization* race = GetCustomRace();
    if (race == nullptr || race->shipStyle == nullptr) {
        return {};
    }
    return RaceColonyShipConfig(*race->shipStyle, IsEditingPlayerRace());
}

// Does nothing before Create or without a working race. Both lists are cleared before they are
// filled, so repeated calls do not duplicate rows.
void CCustomRaceOverviewWnd::Refresh() {
    classCivilization* race = GetCustomRace();
    if (!m_created || race == nullptr) {
        return;
    }
    SetTint(GetInterfaceColor());
    if (auto* abilities = dynamic_cast<ListBoxWin*>(GetField(GetObjId("CustomOverView_Abilities_FText")))) {
        abilities->Clear();
        for (int32_t a = 0; a < kRaceAbilityCount; ++a) {
            // Inherent and assigned points are added before the zero test. For example, 10 and 15
            // give a "+25%" row, while 10 and -10 cancel out and give none.
            const int32_t sum =
                race->inherentAbilities[static_cast<size_t>(a)] + race->assignedAbilities[static_cast<size_t>(a)];
            if (sum != 0) {
                const std::string name = GameString("Abilities", FormatText("Ability%lu", a).c_str());
                abilities->AddItem(FormatText("%s: %+ld%%", name.c_str(), static_cast<long>(sum)).c_str(), a,
                                   listplace::Last, 0, 0);
            }
        }
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    if (auto* techs = dynamic_cast<ListBoxWin*>(GetField(GetObjId("CustomOverView_Tech_FText")))) {
        techs->Clear();
        CTechTree* tree = race->GetTechTree();
        // Without a galaxy the count is 0, so the loop body, which dereferences galaxy, never
        // runs. Ids start at 1 because technology 0 never counts as a starting one.
        const int32_t count = galaxy != nullptr ? static_cast<int32_t>(galaxy->techs.size()) : 0;
        for (int32_t id = 1; tree != nullptr && id < count; ++id) {
            classTech* tech = galaxy->GetTech(id, true);
            // A technology is listed only if its definition exists, the race's own tree has an
            // entry for it and the race starts with it.
            if (tech != nullptr && tree->FindEntryByID(id, false) != nullptr && IsStartingTech(*race, id)) {
                techs->AddItem(tech->displayName.c_str(), id, listplace::Last, 0, 0);
            }
        }
    }
    ShowRaceShip(m_preview, ColonyShipModelName(), *race, false);
    classPoliticalPartyType* party = galaxy != nullptr ? galaxy->FindPoliticalParty(race->politicalPartyID) : nullptr;
    // A party can only be found through a galaxy, so galaxy is not null inside this branch. The
    // else branch blanks the same three fields, so a party shown for an earlier race does not stay
    // on the page.
    if (party != nullptr) {
        std::string bonus;
        galaxy->BuildPartyAbilityText(bonus, party);
        const std::string logo = PoliticalPartyLogoPicture(party);
        SetPictureFrame(GetObjId("CustomOverView_Political_Logo_PictureFrame"), logo.empty() ? nullptr : logo.c_str());
        SetFieldFormattedText(GetObjId("CustomOverView_Political_FText"), bonus.c_str());
        // Despite its id, this field receives the party's display name.
        SetFieldText(GetObjId("CustomApperance_ShipColor_Title"), party->displayName);
    } else {
        SetPictureFrame(GetObjId("CustomOverView_Political_Logo_PictureFrame"), nullptr);
        SetFieldFormattedText(GetObjId("CustomOverView_Political_FText"), "");
        SetFieldText(GetObjId("CustomApperance_ShipColor_Title"), "");
    }
    // A negative value means no special ability is set and shows the "Unknown" text. From 0 up the
    // number becomes part of the text key, so 3 looks up "SuperAbility3".
    SetFieldText(GetObjId("CustomOverView_Special_Disctiption_Value"),
                 race->superAbility < 0
                     ? GameString("ForeignPolicy", "Unknown")
                     : GameString("Abilities", FormatText("SuperAbility%lu", race->superAbility).c_str()));
    SetFieldFormattedText(GetObjId("CustomOverView_Description_FText"), race->description.c_str());
    // The edit button works only while the race's id is kCustomRaceId; for other races it is
    // disabled.
    SetFieldDisabled(GetObjId("CustomOverView_Description_Button"), race->raceID != kCustomRaceId ? 1 : 0, 1);
}

// An empty name keeps the current one, but an empty description is still written and clears the
// old text. Both changes come before the refreshes, which would otherwise show the old values.
void CCustomRaceOverviewWnd::AcceptDescription(const std::string& name, const std::string& description) {
    classCivilization* race = GetCustomRace();
    if (race == nullptr) {
        return;
    }
    if (!name.empty()) {
        RenameDesignedRace(name);
    }
    race->SetRaceDescription(description, 0);
    Refresh();
    RefreshRaceDesigner();
}

int32_t CCustomRaceOverviewWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    switch (EventKind(code)) {
    case wevent::ButtonClicked:
        // The low 16 bits of the code carry the control's id, and EventKind gives the kind of
        // event. Clicks on other buttons are also answered with 1, without any action.
        if ((code & 0xFFFF) == GetObjId("CustomOverView_Description_Button")) {
            QueueCustomRaceDescriptionPrompt();
        }
        return 1;
    case wevent::ItemRightClicked:
        return 1;
    default:
        return StopsAtScreen(EventKind(code)) ? 1 : 0;
    }
}
