// The turn-start news pass.
#include "MapView/MainWindows/TurnStartNews.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Planets/Colony.h"
#include "Rules/ShipTypes.h"
#include "Core/Limits.h"
#include "Core/TurnTimings.h"
#include "Foundation/DebugLog.h"
#include "Foundation/IniSettings.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "MapView/GameScreen.h"
#include "MapView/MainWindows/GNNWnd.h"
#include "MapView/InfoIconManager.h"
#include "MapView/MainWindows/InfoIcons.h"
#include "MapView/MiniMap.h"
#include "Shell/InterfaceHelpers.h"
#include "Shell/PopupManager.h"
#include "Shell/Preferences.h"
#include "Shell/ScreenCreation.h"
#include "Shell/TurnReports.h"

#include <cstdint>

namespace {
// Turns the viewing player's new messages into news entries and icons at each turn start.
// RegisterTurnStartNews hands the shell four hooks; the turn report hook runs UpdateTurnStartNews,
// which empties the news window, sends each new message through MakeIcon and queues the news popup
// last. News entries are rebuilt in each pass, while icons stay in the shared icon manager, where
// they age at End Turn and are cleared on a game change.
constexpr int32_t kYearlyStatusTurns = 12;

bool GameOption(const char* key, int32_t fallback) {
    return ShellPreferences().GetInt("GameOptions", key, fallback) != 0;
}

// An icon on the main screen; none without the screen.
template <class Icon, class... Args> CInfoIcon* Make(MWin* screen, Args... args) {
    return screen != nullptr ? new Icon(screen, args...) : nullptr;
}

// The icon a new message gets, or null (and whether the message gets a news entry at all).
CInfoIcon* MakeIcon(MWin* screen, const classCivMessage& message, bool& entry) {
    // Starts true so that a listed kind keeps its news entry even when no icon can be made, as
    // with a null screen. It is cleared only for kinds without a case and for kind 1 without a
    // colony.
    entry = true;
    const std::string text = message.text;
    switch (message.type) {
    case 1: {
        // For this kind objectId is a planet number and must lie from 0 to kMaxPlanets - 1 before
        // the lookup. No galaxy, a number out of range, no planet or no colony all end the same
        // way: neither icon nor entry.
        const classGalaxy* galaxy = GameView::Galaxy();
        classPlanet* planet = galaxy != nullptr && message.objectId >= 0 && message.objectId < kMaxPlanets
                                  ? GameActions::Planet(message.objectId)
                                  : nullptr;
        classColony* colony = planet != nullptr ? planet->GetColony() : nullptr;
        if (colony == nullptr) {
            entry = false;
            return nullptr;
        }
        // The icon appears only while the colony's construction name is empty; otherwise the
        // message is news without an icon.
        return colony->GetConstructionName().empty() ? Make<CPlanetIcon>(screen, text, message.objectId) : nullptr;
    }
    case 2:
        return Make<CShipBuiltIcon>(screen, text, message.objectId, message.sender);
    case 4:
    case 8:
    case 32:
    case 36:
    case 37:
    case 38:
        return nullptr;
    case 18:
        return Make<CDeclareWarIcon>(screen, text, message.sender);
    case 19:
        return Make<CMakePeaceIcon>(screen, text, message.sender);
    case 20:
        return Make<CSurrenderIcon>(screen, text, message.sender);
    case 21:
        return Make<CAgentAvailableIcon>(screen, text, message.sender);
    case 22:
        return Make<CAgentDetectedIcon>(screen, text, message.objectId);
    case 23:
        return Make<CAgentRemovedIcon>(screen, text, message.objectId);
    default:
        entry = false;
        return nullptr;
    }
}

void OnTurnReports() {
    UpdateTurnStartNews();
}

void OnEndTurn() {
    InfoIconManager().AgeIcons();
}

// The icon that leads to the shipyard, where the player meets the new design.
void OnNewDesign(const std::string& text, classShipTypes* design) {
    CGameScreen* screen = GetGameScreen();
    if (screen == nullptr || design == nullptr) {
        return;
    }
    InfoIconManager().AddIcon(new CShipDesignedIcon(screen, text, design->GetName()));
}

void OnGameChange() {
    InfoIconManager().ClearIcons();
    // dynamic_cast gives null for a null pointer as well as for another type, so one test covers
    // both a window not yet created and a wrong one.
    if (auto* news = dynamic_cast<CGNNWnd*>(FindCreatedScreen("CGNNWnd"))) {
        news->ClearNews();
    }
}
} // namespace

int32_t UpdateTurnStartNews() {
    return UpdateTurnStartNews(GetGameScreen());
}

int32_t UpdateTurnStartNews(MWin* iconHost) {
    ScopedTurnTiming timing(TurnTimingKind::News);
    CGameScreen* screen = GetGameScreen();
    if (screen != nullptr && screen->GetMiniMap() != nullptr) {
        // Redrawn in its next frame, inside the frame's drawing.
        screen->GetMiniMap()->SetDirty(1, 0);
    }
    const classGalaxy* galaxy = GameView::Galaxy();
    const classCivilization* human = GameView::Civ(GetViewingPlayer());
    // Leaves before the news window is cleared, so old entries, icons and the turn glow stay as
    // they were; only the mini map has been marked for redrawing.
    if (human == nullptr || human->dead != 0) {
        return 0;
    }
    // Turn 0 needs its own test because 0 % 12 is also 0. The status comes on turns 12, 24, 36 and
    // so on, unless the option is stored as 0.
    if (galaxy->turn > 0 && galaxy->turn % kYearlyStatusTurns == 0 && GameOption("ShowQuarterlyReport", 1)) {
        GameActions::Galaxy()->ShowYearlyStatus();
    }
    auto* news = dynamic_cast<CGNNWnd*>(FindCreatedScreen("CGNNWnd"));
    if (news != nullptr) {
        news->ClearNews();
    }
    int32_t entries = 0;
    // The news pass marks each new message seen.
    const std::vector<classCivMessage*> fresh = GameActions::Civ(GetViewingPlayer())->GetNewMessages();
    for (classCivMessage* message : fresh) {
        // Marked whatever MakeIcon decides, so a message that yields neither icon nor entry is
        // used up too and does not come back in the next pass.
        message->MarkSeen();
        bool entry = false;
        CInfoIcon* icon = MakeIcon(iconHost, *message, entry);
        if (icon != nullptr) {
            InfoIconManager().AddIcon(icon);
        }
        // Without a news window the icon is still added but nothing is counted, so the answer is
        // the number of entries really handed to the window.
        if (entry && news != nullptr) {
            news->AddNews(*message, icon != nullptr);
            ++entries;
        }
    }
    DebugMessage("Turn %d news: %d new messages, %d entries, %d icons.", galaxy->turn, static_cast<int>(fresh.size()),
                 entries, InfoIconManager().GetIconCount());
    PopupManager* popups = GetPopupManager();
    // Goes by the window's own count of shown news, not by entries, so a pass may make entries and
    // still queue nothing. Turning the GNN option off stops only the popup; the window has been
    // filled by then.
    if (news != nullptr && popups != nullptr && news->CountShownNews() != 0 && GameOption("GNN", 1)) {
        popups->Add(kPopupNews, PopupRequest{});
    }
    if (screen != nullptr) {
        screen->SetTurnGlow(false);
        screen->RequestRefresh();
    }
    return entries;
}

void RegisterTurnStartNews() {
    TurnReportHandlers handlers;
    handlers.buildTurnReports = &OnTurnReports;
    handlers.endTurn = &OnEndTurn;
    handlers.gameChange = &OnGameChange;
    handlers.newDesignIcon = &OnNewDesign;
    SetTurnReportHandlers(handlers);
}
