// The race legend dialog.
#include "Screens/Diplomacy/RaceLegendWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Core/Limits.h"
#include "Galaxy/Galaxy.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"
#include "Window/WindowTreeSearch.h"
#include "Screens/Diplomacy/PlayerTint.h"

namespace {
// Shows the major civilizations as rows tinted in their race colours. Create loads the layout once
// and calls Refresh, which fills the list and sets m_built so that further calls do nothing;
// ApplyTint clears that flag to force a rebuild. The dialog owns the rows through m_rows, while
// the list control only displays them, so both have to be emptied together.
constexpr const char* kLegendTexts = "RaceLegendWnd";
// Game option 1: only the civilizations the player has met are shown.
constexpr int32_t kOptionMetOnly = 1;
} // namespace

CRaceLegendEntryWnd::CRaceLegendEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache)
    : CCustomListBoxEntry(list) {
    SetName("RaceLegendEntryWnd");
    LoadPackage(*this, "screens\\RaceLegendEntryWnd.dxpack", "Ledgend_Listbox_Entry_Back", {.cache = layoutCache});
}

void CRaceLegendEntryWnd::SetCivilization(const classCivilization* civ) {
    const uint32_t name = GetObjId("Ledgend_Listbox_Name_Title");
    const uint32_t logo = GetObjId("Ledgend_Listbox_Entry_Logo");
    if (civ == nullptr) {
        SetFieldText(name, "");
        SetPictureFrame(logo, nullptr);
        return;
    }
    // The OR sets the top byte to full: 0x00336699 becomes 0xFF336699.
    SetTint(civ->raceColor | 0xFF000000u);
    SetFieldText(name, civ->displayName.c_str());
    const std::string picture = CivilizationLogoPicture(civ);
    SetPictureFrame(logo, picture.empty() ? nullptr : picture.c_str());
}

CRaceLegendWnd::CRaceLegendWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("RaceLegendWnd");
    Hide(1);
}

CRaceLegendWnd::~CRaceLegendWnd() {
    // Torn down with its parent, the dialog has lost its list before this runs.
    if (m_list != nullptr && !HoldsWindow(*this, m_list)) {
        m_list = nullptr;
    }
    RemoveRows();
}

int32_t CRaceLegendWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\RaceLegendWnd.dxpack", "Ledgend_Diologue_Back",
                    {.cache = &m_layoutCache, .fit = BackFit::AtBack});
        SetFieldText(GetObjId("Ledgend_Diologue_Title"), GameString(kLegendTexts, "Title"));
        SetFieldText(GetObjId("Ledgend_Diologue_Done_Button"), GameString(kLegendTexts, "Done"));
        m_list = dynamic_cast<CCustomListBox*>(GetField(GetObjId("Ledgend_Listbox_Back")));
        if (m_list != nullptr) {
            // The rows are deleted in RemoveRows; a list that owned them as well would delete them
            // a second time.
            m_list->SetOwnsEntries(0);
        }
    }
    const int32_t result = classEditFieldWin::Create();
    Refresh();
    return result;
}

void CRaceLegendWnd::RemoveRows() {
    // The list lets go of its entries before they are deleted, so it never holds pointers to freed
    // rows.
    if (m_list != nullptr) {
        m_list->RemoveAllEntries();
    }
    for (CRaceLegendEntryWnd* row : m_rows) {
        delete row;
    }
    m_rows.clear();
}

void CRaceLegendWnd::Refresh() {
    if (m_list == nullptr || m_built) {
        return;
    }
    RemoveRows();
    const classCivilization* human = GameView::Player();
    const classGalaxy* galaxy = GameView::Galaxy();
    // Leaving here keeps m_built false, so a later Refresh tries again once a player and a galaxy
    // exist.
    if (human == nullptr || galaxy == nullptr) {
        return;
    }
    const bool metOnly = galaxy->GetGameOption(kOptionMetOnly) != 0;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        const classCivilization* civ = GameView::Civ(slot);
        // A relation of 0 counts as not met. The player's own civilization is exempt from that
        // test and is listed whatever the option says.
        if (civ == nullptr || (metOnly && civ != human && human->GetRelation(slot) == 0)) {
            continue;
        }
        auto* row = new CRaceLegendEntryWnd(m_list, &m_rowLayoutCache);
        row->SetCivilization(civ);
        m_list->AppendEntry(row, 0, 1);
        m_rows.push_back(row);
    }
    m_built = true;
}

void CRaceLegendWnd::ApplyTint() {
    // This call runs Create, which may already have filled the list through Refresh; that is why
    // the flag has to be cleared afterwards.
    if (!TintInPlayerColour(*this)) {
        return;
    }
    // The pending flag stays set: every showing rebuilds the list from the running galaxy.
    m_built = false;
    Refresh();
}

int32_t CRaceLegendWnd::OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) {
    const uint32_t kind = EventKind(code);
    if (kind == wevent::ButtonClicked) {
        // The low 16 bits of the code carry the control's id, so both sides are masked before
        // comparing. Clicks on other buttons are consumed too.
        if ((code & 0xFFFFu) == (GetObjId("Ledgend_Diologue_Done_Button") & 0xFFFFu)) {
            Hide(0);
        }
        return 1;
    }
    (void)sender;
    (void)p1;
    (void)p2;
    return StopsAtScreen(kind) ? 1 : 0;
}
