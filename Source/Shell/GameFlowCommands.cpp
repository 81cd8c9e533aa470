// The reset before a new game, the beginning of play, the new game at once and the journal's first
// entry.
#include "Shell/GameFlowCommands.h"

#include "Battles/GameFlowHooks.h"
#include "Battles/Scenes/ExplosionPreload.h"
#include "Battles/TurnProcesses.h"
#include "Civs/Civilization.h"
#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Foundation/FormatString.h"
#include "Foundation/IniSettings.h"
#include "Foundation/Process.h"
#include "Foundation/SoundManager.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/GameModeInfo.h"
#include "Galaxy/NewGameSetup.h"
#include "Galaxy/Planet.h"
#include "Platform/Os/Memory.h"
#include "MapView/3DWindow.h"
#include "MapView/GameScreen.h"
#include "MapView/InfoIconManager.h"
#include "Battles/GameFlowProcesses.h"
#include "Window/TextureCache.h"
#include "Foundation/Helpers.h"
#include "Rules/CivilizationRules.h"
#include "Shell/InterfaceHelpers.h"
#include "Rules/RuleLookups.h"
#include "Rules/FlavorTexts.h"
#include "Rules/RaceConfig.h"
#include "Rules/RulesLoader.h"
#include "Rules/ComponentDef.h"
#include "Rules/ScenarioRules.h"
#include "Rules/ShipTypes.h"
#include "Rules/TechTree.h"
#include "Rules/Topics.h"
#include "Ships/StarShip.h"
#include "Shell/FrontEndLink.h"
#include "Shell/GameScreenLink.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/MapSelection.h"
#include "Shell/MessageData.h"
#include "Shell/PopupManager.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ScreenRequests.h"
#include "Shell/ShellState.h"
#include "Shell/ShellWorkers.h"
#include "Shell/TurnReports.h"
#include "Window/EditFieldWin.h"

#include <string>
#include <utility>
#include <vector>

namespace {
// The quarterly report's page for a journal entry.
constexpr int32_t kQuarterlyJournalPage = 5;
// The setup's slot of the player's own custom race.
constexpr int32_t kNewGameCustomRaceSlot = 12;

// Fills the placeholders in one forward pass, so a name holding a placeholder is kept as it is.
std::string FillJourneyText(const std::string& text, const std::pair<const char*, std::string> (&fills)[3]) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        bool matched = false;
        for (const auto& [placeholder, value] : fills) {
            const size_t length = std::char_traits<char>::length(placeholder);
            if (text.compare(at, length, placeholder) == 0) {
                out += value;
                at += length;
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += text[at++];
        }
    }
    return out;
}

// The screens that take the human player's tint as a game begins.
constexpr const char* kTintedAtBeginning[] = {"CResearchWnd",      "CPlanetShipListWnd", "CPlanetWnd",
                                              "CPlanetDetailsWnd", "CUpgradeShipWnd",    "CCivManagerWnd"};

template <typename Visit> void ForEachDesignIn(QVLinkedList* list, Visit visit) {
    for (QVLinkedList* node = list; node != nullptr; node = node->GetNext()) {
        visit(*static_cast<classShipTypes*>(node));
    }
}

// The designs the game brings (neither the player's own nor made by the computer players) and every
// template belong to the human player and are fitted to its civilization; every cost is counted
// again for its owner.
void HandDesignsToHumanPlayer(classGalaxy& galaxy) {
    classCivilization* human = HumanCivilization();
    const int32_t key = human != nullptr ? static_cast<int32_t>(human->GetNameHash()) : -1;
    ForEachDesignIn(galaxy.shipTypes, [&](classShipTypes& design) {
        if (human != nullptr && design.userDefined == 0 && design.IsAutoDesigned() == 0) {
            design.ownerKey = key;
            // Without a tree every component would look unusable: the list is rebuilt only
            // against the civilization's own tree.
            if (human->techTree != nullptr) {
                design.RestrictToCivilization(human);
            }
        }
        design.UpdateCost();
    });
    ForEachDesignIn(galaxy.shipTemplates, [&](classShipTypes& design) {
        if (human != nullptr) {
            design.ownerKey = key;
        }
        design.UpdateCost();
    });
}

// A technology of the default tree that exactly one major civilization's tree holds is that
// civilization's own: its slot is recorded in both trees; one held by several records -1. Minor
// civilizations then leave out the technologies a major civilization owns.
void MarkRaceUniqueTechnologies(classGalaxy& galaxy) {
    CTechTree* defaults = galaxy.FindTechTreeDef("DefaultTechTree");
    if (defaults == nullptr) {
        return;
    }
    for (int32_t tech = 0; tech < galaxy.techCount; ++tech) {
        int32_t holders = 0;
        int32_t holder = -1;
        CTechTreeEntry* holderEntry = nullptr;
        for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
            classCivilization* civ = galaxy.GetCivilization(slot);
            CTechTreeEntry* entry =
                civ != nullptr && civ->techTree != nullptr ? civ->techTree->FindEntryByID(tech, true) : nullptr;
            if (entry != nullptr) {
                ++holders;
                holder = slot;
                holderEntry = entry;
            }
        }
        CTechTreeEntry* defaultEntry = defaults->FindEntryByID(tech, true);
        if (holders == 1) {
            holderEntry->SetUniqueOwnerSlot(holder);
            if (defaultEntry != nullptr) {
                defaultEntry->SetUniqueOwnerSlot(holder);
            }
        } else if (holders > 1 && defaultEntry != nullptr) {
            defaultEntry->SetUniqueOwnerSlot(-1);
        }
    }
    for (int32_t slot = kMaxMajorCivs; slot < kMaxCivs; ++slot) {
        if (classCivilization* civ = galaxy.GetCivilization(slot)) {
            civ->MarkTechsOutsideDefaultTree();
        }
    }
}

// A game's map opens on a point: the camera stands on it from the first frame instead of gliding
// there from the galaxy's corner over the frames the player already sees.
void CentreMapAtBeginning(const Vec3& at) {
    if (C3DWindow* view = GetGalaxyMapView()) {
        view->CentreOnAtOnce(at.x, at.y);
    }
}

// Without a capital the human player's first ship is selected as by a command, the map on it.
void SelectFirstShipAtBeginning(classGalaxy& galaxy) {
    classStarShip* first = nullptr;
    for (classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr && first == nullptr;
         ship = static_cast<classStarShip*>(ship->GetNext())) {
        if (ship->GetOwner() == g_currentPlayer && !ship->IsDestroyed()) {
            first = ship;
        }
    }
    if (first == nullptr) {
        return;
    }
    CentreMapAtBeginning(first->GetPosition());
    SelectShip(first, false, true);
}

std::string OpeningMovie(const classGalaxy& galaxy) {
    IScenarioRules* scenario = galaxy.scenario != nullptr ? RulesModelLink().ScenarioRules(galaxy.scenario) : nullptr;
    return scenario != nullptr ? scenario->GetOpeningMovie() : std::string();
}

// The explosions' pictures that battles on the map show, loaded into the map's scene as a game
// begins and kept there while it runs, so that the first battle shown does not wait for them.
constexpr int32_t kExplosionStrips = 13;

void PreloadExplosionPictures() {
    C3DWindow* view = GetGalaxyMapView();
    IScene* scene = view != nullptr ? view->GetScene() : nullptr;
    if (scene == nullptr || GameFolders().Preferences().GetInt("GameOptions", "ShowExplosions", 1) == 0) {
        return;
    }
    for (int32_t strip = 1; strip <= kExplosionStrips; ++strip) {
        PreloadExplosionSurface(FormatText("./gfx/explosions/Exp_%02lu.png", static_cast<unsigned long>(strip)).c_str(),
                                scene);
    }
    PreloadExplosionSurface("./gfx/explosions/shockwave.png", scene);
    std::vector<CComponentDef*> weapons;
    GetComponentsOfClass(kComponentWeapon, weapons);
    for (const CComponentDef* weapon : weapons) {
        const char* picture = weapon != nullptr ? weapon->GetValue("Explosion") : nullptr;
        // A name from the data stays inside the explosions' folder.
        if (picture != nullptr && IsValidFileName(picture)) {
            PreloadExplosionSurface(FormatText("./gfx/explosions/%s", picture).c_str(), scene);
        }
    }
}

// What the screens show of the game in play is let go: the shipyard's, the starport's and the
// design screen's lists and models, the main screen's side panel and context, the news, the
// minimap window, the map view's scene and the cached thumbnails and planet textures, the
// information icons, and the popups that name the game's objects.
void ClearGameScreens() {
    // A popup naming the game's objects would answer with them after they are freed.
    if (PopupManager* popups = GetPopupManager()) {
        popups->CloseGamePopups();
    }
    DispatchGameReset();
    if (CGameScreen* screen = GetGameScreen()) {
        if (screen->GetPanelMode() != panelmode::None) {
            screen->SetPanelMode(panelmode::None, false);
        }
        screen->ShowContextFor(nullptr);
    }
    if (classEditFieldWin* miniMap = FindCreatedScreen("CMiniMapWnd")) {
        miniMap->Hide(1);
    }
    if (C3DWindow* view = GetGalaxyMapView()) {
        for (const char* pattern : {"Gfx\\Thumbnails\\planets\\*", "/Gfx/Thumbnails/*", "./Gfx/Thumbnails/*",
                                    "PlanetTex_*", "Thumbnails\\PlanetTex_.*"}) {
            ReleaseCachedTextures(pattern);
        }
        view->ClearMapView();
    }
    InfoIconManager().ClearIcons();
    // The news window empties its list (with the icons, through the main screen's handler).
    if (const auto handler = GetTurnReportHandlers().gameChange) {
        handler();
    }
}
} // namespace

void UIResetForNewGame() {
    if (CGameModeInfo* mode = GetGameModeInfo()) {
        // Play stays paused until the new game's screen opens.
        mode->SetPaused(true);
        mode->SetInGame(false);
    }
    ShellState& shell = Shell();
    if (shell.skipFirstGameReset != 0) {
        shell.skipFirstGameReset = 0;
        return;
    }
    // The game's start keeps running: the reset comes from inside a new game's creation or a load,
    // whose own processes carry that start on; killing them would abandon it half-way.
    GameProcessManager().DeleteAllProcessesBut({kNewGameProcessType, kLoadGameProcessType}, true);
    g_bPreventMoveShip = 0;
    ClearGameScreens();
    int32_t rows = 0;
    ScreenCreationTable(&rows);
    for (int32_t row = 0; row < rows; ++row) {
        if (classEditFieldWin* screen = GetCreatedScreen(row)) {
            screen->SetTintPending(1);
        }
    }
}

void QueueJourneyBeginsMessage() {
    CGameModeInfo* mode = GetGameModeInfo();
    PopupManager* popups = GetPopupManager();
    classCivilization* human = HumanCivilization();
    if ((mode != nullptr && mode->GetMode() == kGameModeCampaign) || popups == nullptr || human == nullptr) {
        return;
    }
    const CTopicPhrase* phrase =
        FindConversationPhrase("Journal_A_Journey_Begins", human->raceID, -1, human->alignmentScore);
    if (phrase == nullptr || phrase->GetTextCount() < 2) {
        return;
    }
    classPlanet* capital = human->GetCapitalPlanet(0);
    const std::pair<const char*, std::string> fills[3] = {
        {"[LeaderName]", human->raceLeader},
        {"[EmpireName]", human->displayName},
        {"[Homeworld]", capital != nullptr ? capital->GetName() : human->homeworld},
    };
    auto* message = new CMessageData;
    message->SetPicture(GetPlayerMessagePortrait().c_str());
    message->caption = phrase->GetTextAt(0) != nullptr ? phrase->GetTextAt(0) : "";
    message->text = FillJourneyText(phrase->GetTextAt(1) != nullptr ? phrase->GetTextAt(1) : "", fills);
    PopupRequest request;
    request.Message = message;
    request.Param = kQuarterlyJournalPage;
    popups->Add(kPopupQuarterly, request);
}

void UIBeginGameHelper() {
    // The setup screens' previews are no longer needed.
    FrontEndScreens().GameBegins();
    classGalaxy* galaxy = GetGalaxy();
    CGameModeInfo* mode = GetGameModeInfo();
    const int32_t kind = mode != nullptr ? mode->GetMode() : kGameModeNormal;
    if (kind == kGameModeCampaign) {
        const char* campaign = galaxy != nullptr ? galaxy->GetCampaignName() : nullptr;
        DebugMessage("UIBeginGameHelper: New Campaign Game Started: %s", campaign != nullptr ? campaign : "");
    } else if (kind == kGameModeRanked) {
        DebugMessage("UIBeginGameHelper: New Larkmoor Game Started");
    } else if (kind == kGameModeTournament) {
        DebugMessage("UIBeginGameHelper: New Tournament Game Started");
    } else {
        DebugMessage("UIBeginGameHelper: New Game Started");
    }
    DebugMessage(GameFolders().ModsEnabled() ? "UIBeginGameHelper: Mods are Enabled"
                                             : "UIBeginGameHelper: Mods are Disabled");
    if (galaxy != nullptr) {
        HandDesignsToHumanPlayer(*galaxy);
    }
    PreloadExplosionPictures();
    for (const char* name : kTintedAtBeginning) {
        if (classEditFieldWin* screen = FindCreatedScreen(name)) {
            screen->ApplyTint();
        }
    }
}

void UIBeginGame(bool goesOnAfterLoad) {
    ShellState& shell = Shell();
    DebugMessage("UIBeginGame called with g_ulLocalPlayerID = %lu", static_cast<unsigned long>(g_currentPlayer));
    if (shell.switches.cheat != 0) {
        DebugMessage("Cheat Keys are enabled.");
    }
    UIBeginGameHelper();
    classGalaxy* galaxy = GetGalaxy();
    if (galaxy == nullptr) {
        return;
    }
    // A load that left a game with mods for an online one reads the texts again without the mod.
    LoadFlavorTexts(g_reloadTexts);
    LoadConversations(g_reloadTexts);
    g_reloadTexts = false;
    for (int32_t slot = 0; slot < kMaxMajorCivs; ++slot) {
        classCivilization* civ = galaxy->GetCivilization(slot);
        // A race name the conversations never mention keeps the number it has.
        const int32_t number = civ != nullptr ? RuleLookups().GetDialogueTagNumber(civ->dialogueTag.c_str()) : -1;
        if (number >= 0) {
            civ->dialogueIndex = number;
        }
    }

    // The main screen's map view and minimap are built for this galaxy before the map moves.
    BuildGameScreenMap(galaxy);
    classCivilization* human = HumanCivilization();
    // The interface takes the player's colour as the race page gives it to a new game: a game loaded
    // from the title, where the colour went back to its default, or started at once has it too.
    if (human != nullptr) {
        const uint32_t colour = human->Race().interfaceColor != 0 ? human->Race().interfaceColor : human->raceColor;
        if (colour != 0) {
            SetInterfaceColor(colour | 0xFF000000u);
        }
    }
    classPlanet* capital = human != nullptr ? human->GetCapitalPlanet(0) : nullptr;
    if (capital != nullptr) {
        CentreMapAtBeginning(capital->GetPosition());
    } else if (human != nullptr) {
        SelectFirstShipAtBeginning(*galaxy);
    }
    if (!goesOnAfterLoad) {
        QueueJourneyBeginsMessage();
    }
    if (capital != nullptr) {
        SelectPlanet(capital);
    }
    if (shell.sound) {
        shell.sound->Pause(SoundManager::kAllMusic);
    }

    CGameModeInfo* mode = GetGameModeInfo();
    if (shell.switches.aiTest != 0) {
        // Nobody plays: the former human player's view is watched while the computers play on.
        g_observedPlayer = g_currentPlayer;
        g_currentPlayer = kMaxCivs;
        g_computerTestGame = true;
        if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
            main->SetTintPending(1);
            main->Show();
        }
        if (mode != nullptr) {
            mode->SetPaused(false);
            mode->SetInGame(true);
        }
        galaxy->ChooseMusic(true, false);
        QueueRequestNextTurnProcess();
    } else {
        const std::string movie = OpeningMovie(*galaxy);
        if (!movie.empty()) {
            QueueMovie(movie.c_str());
            shell.moviePending = true;
        } else {
            OpenGameScreen();
        }
    }
    MarkRaceUniqueTechnologies(*galaxy);
    InterfaceHooks().RequestMainScreenRefresh();
    // The last game's galaxy and interface (or the new game's making) are let go by now.
    os::HandBackFreedMemory();
}

void StartNewGameAtOnce() {
    if (PopupManager* popups = GetPopupManager()) {
        popups->Clear(1);
    }
    StopHiddenSurfaceThread();
    // A creation thread still waiting to hand over its galaxy is let go.
    ShellEvents().SignalUntilSeen(kGalaxyCreatedEvent);
    CGameModeInfo* mode = GetGameModeInfo();
    if (mode != nullptr && mode->GetMode() == kGameModeCampaign) {
        // A campaign never builds a galaxy here: its screen starts the next mission.
        if (classEditFieldWin* main = FindCreatedScreen("CGameScreen")) {
            main->Hide(1);
        }
        mode->SetInGame(false);
        mode->SetMode(kGameModeCampaign);
        QueueCampaignScreen();
        return;
    }
    NewGameSetup* setup = GameFlowHooks().SetupRecord();
    classGalaxy* galaxy = GetGalaxy();
    if (setup == nullptr || galaxy == nullptr) {
        return;
    }
    if (setup->humanSlot != kNewGameCustomRaceSlot) {
        setup->slotActive[static_cast<size_t>(kNewGameCustomRaceSlot)] = 0;
    }
    if (setup->humanSlot < 0 || setup->humanSlot >= kMaxMajorCivs) {
        setup->humanSlot = 0;
    }
    setup->slotActive[static_cast<size_t>(setup->humanSlot)] = 1;
    if (mode != nullptr && (mode->GetMode() == kGameModeRanked || mode->GetMode() == kGameModeTournament)) {
        // An online game starts only through the online window, logged in; the key leaves it there.
        DebugMessage("StartNewGameAtOnce: online games begin through the online window");
        return;
    }
    if (mode != nullptr) {
        mode->SetInGame(false);
        mode->SetMode(kGameModeNormal);
    }
    // The player's custom race is read again from its file; the name comes from the preferences, so
    // only a plain file name inside the user's folder is read.
    const std::string& empire = setup->slotRaceName[static_cast<size_t>(setup->humanSlot)];
    if (!empire.empty()) {
        if (IsValidFileName(empire.c_str())) {
            LoadUserRaceFile(GameFolders().BuildRaceConfigPath(empire));
        } else {
            DebugMessage("StartNewGameAtOnce: race file name '%s' refused", empire.c_str());
        }
    }
    // The creation's wait for the civilizations' turn is let through: the galaxy is built here.
    ShellEvents().Signal(kBeginCreateCivEvent);
    if (!galaxy->NewGame(*setup)) {
        // Nothing new to begin: the failure is in the log and the map keeps what it had.
        return;
    }
    UIBeginGame();
}
