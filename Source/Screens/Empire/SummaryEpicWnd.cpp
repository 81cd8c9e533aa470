// The summary's epic page.
#include "Screens/Empire/SummaryEpicWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Galaxy/Galaxy.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Screens/Empire/SummaryPages.h"
#include "Turn/StoryGenerator.h"
#include "Window/LayoutPackage.h"

// Shows the player's logo and the story generator's epic text as one page of the summary. The page
// starts hidden; Create loads the layout once with an empty text, and Refresh fills it from the
// current game. Events go to the rule shared by the summary pages.
CSummaryEpicWnd::CSummaryEpicWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SummaryEpicWnd");
    Hide(0);
}

int32_t CSummaryEpicWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        // Marked before loading, so a later Create doesn't read the package again.
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\SummaryEpicWnd.dxpack", nullptr);
        FitWindowToBack(*this, "Summary_Epic_Container");
        SetFieldText(GetObjId("Summary_Epic_Title"), GameString("SummaryEpicWnd", "EpicTitle"));
        SetFieldFormattedText(GetObjId("Summary_Epic_Text"), "");
    }
    return classEditFieldWin::Create();
}

void CSummaryEpicWnd::Refresh() {
    Create();
    const std::string logo = CivilizationLogoPicture(GameView::Player());
    // Without a logo the frame gets null rather than an empty name.
    SetPictureFrame(GetObjId("Summary_Epic_Logo"), logo.empty() ? nullptr : logo.c_str());
    const classGalaxy* galaxy = GameView::Galaxy();
    // With no galaxy or story generator, the text control keeps what it last showed.
    if (galaxy != nullptr && galaxy->storyGenerator != nullptr) {
        // The epic is the game's own text: shown as it stands, never used as a format.
        SetFieldFormattedText(GetObjId("Summary_Epic_Text"), galaxy->storyGenerator->GetEpicText().c_str());
    }
    classEditFieldWin::Refresh();
}

int32_t CSummaryEpicWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return SummaryPageSwallows(code);
}
