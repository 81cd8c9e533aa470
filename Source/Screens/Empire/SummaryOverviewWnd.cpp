// The summary's overview page: title, story, score and logo.
#include "Screens/Empire/SummaryOverviewWnd.h"

#include "Civs/Civilization.h"
#include "Civs/CivilizationLogo.h"
#include "Civs/GameView.h"
#include "Core/GameTexts.h"
#include "Foundation/FormatString.h"
#include "Galaxy/Galaxy.h"
#include "MapView/MainWindows/PopupLayout.h"
#include "Saves/Scenario.h"
#include "Screens/Empire/SummaryPages.h"

#include "Window/LayoutPackage.h"
#include "Window/WindowEvents.h"

namespace {
// Tells the player how the game ended: a title, a story, the total score and the logo. Refresh
// loads the layout through Create and then fills the fields from the galaxy and the player's
// civilization. TitleKeyOfEndMode and BuildStoryText each read the end mode in their own way, so a
// new mode has to be added to both. The last story built lives in one static string shared by the
// whole program, not in the window.
constexpr const char* kOverviewTexts = "SummaryOverviewWnd";
constexpr int32_t kWinnerMode = 10;
constexpr int32_t kTerrorStarSuicideMode = 27;
// Eight kinds of scenario condition fit these bounds, each with an odd defeat mode and an even
// victory mode: kind 0 gives 11 and 12, kind 7 gives 25 and 26.
constexpr int32_t kFirstScenarioMode = 11;
constexpr int32_t kLastScenarioMode = 26;

// The story is kept between showings: a mode without a story shows the last one again.
std::string& KeptStory() {
    static std::string story;
    return story;
}
} // namespace

CSummaryOverviewWnd::CSummaryOverviewWnd(MWin* parent) : classEditFieldWin(parent) {
    SetName("SummaryOverviewWnd");
    Hide(0);
}

int32_t CSummaryOverviewWnd::Create() {
    if (IsCreated() != 0) {
        return 0;
    }
    if (!m_layoutLoaded) {
        // Marked as loaded before the package is read, so a later Create does not load it a second
        // time.
        m_layoutLoaded = true;
        LoadPackage(*this, "screens\\SummaryOverviewWnd.dxpack", nullptr);
        FitWindowToBack(*this, "Summary_OverView_Container");
    }
    return classEditFieldWin::Create();
}

// Mode 10 is the only one that needs humanIsWinner; the others carry their result in the number.
// From 11 up, odd is a defeat and even a victory, so 28 gives "Victory" and 29 "Defeat". Below
// that the victories are listed singly, because 8 is even and yet has no title. Modes 0 and 8,
// negative modes and those above 30 give null.
const char* CSummaryOverviewWnd::TitleKeyOfEndMode(int32_t endMode, bool humanIsWinner) {
    if (endMode == kWinnerMode) {
        return humanIsWinner ? "Victory" : "Defeat";
    }
    if (endMode == 1 || endMode == 2 || endMode == 4 || endMode == 6 ||
        (endMode >= 12 && endMode <= 30 && endMode % 2 == 0)) {
        return "Victory";
    }
    if (endMode >= 3 && endMode <= 29 && endMode % 2 == 1) {
        return "Defeat";
    }
    return nullptr;
}

// Chooses the names first, then the text: the scenario's own if one is running, otherwise the one
// for the end mode. The result is written to the kept string and a copy returned, so a mode with
// no case, such as 8 or 10, returns the story from before, or an empty string if none was built
// yet.
std::string CSummaryOverviewWnd::BuildStoryText() {
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy == nullptr) {
        return KeptStory();
    }
    const classCivilization* human = GameView::Player();
    std::string n = human != nullptr ? human->displayName : std::string();
    std::string l = human != nullptr ? human->raceLeader : std::string();
    // The story names the player unless another civilization has won; then n and l become the
    // winner's name and leader, or "?" if its slot is empty. A winnerSlot of -1 keeps the player's
    // names.
    if (galaxy->winnerSlot != -1 && galaxy->winnerSlot != g_currentPlayer) {
        const classCivilization* winner = GameView::Civ(galaxy->winnerSlot);
        n = winner != nullptr ? winner->displayName : "?";
        l = winner != nullptr ? winner->raceLeader : "?";
    }
    auto story = [](const char* key) { return GameString(kOverviewTexts, key); };
    std::string& kept = KeptStory();
    if (galaxy->scenario != nullptr) {
        // The scenario's own story, a format the scenario's author wrote: the checked formatter.
        const std::string& text =
            galaxy->IsHumanVictory() != 0 ? galaxy->scenario->GetVictoryText() : galaxy->scenario->GetDefeatText();
        // The arguments go in a fixed order, leader, name, name, and the scenario's text has to
        // place them in that order.
        kept = FormatText(text.c_str(), l, n, n);
        return kept;
    }
    switch (galaxy->endMode) {
    case 0:
    case 3:
        // The number and order of the arguments belong to each text: this one takes name, name,
        // leader, name. A text changed in the string table must still match its call here.
        kept = FormatText(story("StoryLostQuick"), n, n, l, n);
        break;
    case 1:
        kept = FormatText(story("StoryMilitaryVictory"), n, l);
        break;
    case 2:
        kept = FormatText(story("StoryTechWin"), n);
        break;
    case 4:
        kept = FormatText(story("StoryAlliancesVictory"), n, l);
        break;
    case 5:
        kept = FormatText(story("StoryCulturalDefeat"), n, n, n, n);
        break;
    case 6:
        kept = FormatText(story("StoryCulturalVictory"), n, l);
        break;
    case 7:
        kept = FormatText(story("StoryTechLoss"), n);
        break;
    case 9:
        kept = FormatText(story("StoryRetire"), l, n, n);
        break;
    case kTerrorStarSuicideMode:
        // Shown as it stands: the text takes no names and may hold a "%".
        kept = story("StoryTerrorStarSuicide");
        break;
    case 28:
        kept = FormatText(story("StoryAscensionWin"), n);
        break;
    case 29:
        kept = FormatText(story("StoryAscensionLoss"), n, n);
        break;
    case 30:
        kept = FormatText(story("StoryTerrorStarVictoriousAttack"), l, n, n, l);
        break;
    default:
        // The scenario modes (a condition met, 11 + 2 x kind for a defeat, 12 + 2 x kind for a
        // victory; 13 also a retirement) told when no scenario runs to give its own text, such as
        // a saved game whose scenario could not be read: a defeat or a victory as the mode says.
        if (galaxy->endMode >= kFirstScenarioMode && galaxy->endMode <= kLastScenarioMode) {
            kept = FormatText(story(galaxy->endMode % 2 == 0 ? "StoryScenarioVictory" : "StoryScenarioDefeat"), n, l);
        }
        break;
    }
    return kept;
}

void CSummaryOverviewWnd::Refresh() {
    Create();
    const classGalaxy* galaxy = GameView::Galaxy();
    if (galaxy != nullptr) {
        // With a null key the title field is left as it is.
        if (const char* key = TitleKeyOfEndMode(galaxy->endMode, galaxy->winnerSlot == g_currentPlayer)) {
            SetFieldText(GetObjId("Summary_OverView_Title"), GameString(kOverviewTexts, key));
        }
    }
    SetFieldFormattedText(GetObjId("Summary_OverView_Text"), BuildStoryText().c_str());
    const classCivilization* human = GameView::Player();
    if (galaxy != nullptr && human != nullptr) {
        // The score uses the end mode as it stands, without the mapping that the table pages apply
        // when the player is not the winner.
        const uint32_t score = static_cast<uint32_t>(galaxy->CalcScore(human->slotIndex, galaxy->endMode, nullptr));
        SetFieldText(GetObjId("Summary_OverView_Score_Title"),
                     FormatText("%s %lu %s", std::string(GameString(kOverviewTexts, "TotalScore")), score,
                                std::string(GameString("Units", "pts")))
                         .c_str());
        const std::string logo = CivilizationLogoPicture(human);
        // A null name, not an empty one, is passed when the civilization has no logo picture.
        SetPictureFrame(GetObjId("Summary_OverView_Logo"), logo.empty() ? nullptr : logo.c_str());
    }
    classEditFieldWin::Refresh();
}

// The page acts on no event itself; the answer only says whether the event is swallowed.
int32_t CSummaryOverviewWnd::OnEvent(MWin* /*sender*/, uint32_t code, EventParam /*p1*/, EventParam /*p2*/) {
    return SummaryPageSwallows(code);
}
