// The research family's registration with the shell.
#include "Screens/Research/ResearchScreens.h"

#include "Civs/GameView.h"
#include "Screens/Research/ResearchWnd.h"
#include "Screens/Research/ShipComponentLists.h"
#include "Screens/Research/ShipDesignFocusWnd.h"
#include "Screens/Research/ShipDesignScreen.h"
#include "Screens/Research/ShipDesignWindow.h"
#include "Screens/Research/ShipYardWnd.h"
#include "Screens/Research/TechDetailsWnd.h"
#include "Screens/Research/UpgradeShipWnd.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipTypes.h"
#include "Screens/Research/TechTreeNode.h"
#include "Galaxy/Galaxy.h"
#include "MapView/GameScreen.h"
#include "Shell/InvalidateNotices.h"
#include "Shell/PromptClasses.h"
#include "Shell/ScreenCreation.h"
#include "Shell/ShellModelHooks.h"

namespace {
// Each screen is made on its parent window by its class.
template <class Screen> classEditFieldWin* MakeResearchFamilyScreen(MWin* parent) {
    // Connects the research, design, shipyard and upgrade screens to the shell.
    // RegisterResearchScreens enters their factories and subscribes one handler to the model's
    // notices; from then on ResearchScreensInvalidate passes each notice to a helper that
    // refreshes, forgets or opens something. The helpers keep no screen pointers: they look a
    // screen up again on each call, and when it is missing they do nothing or fall back to the
    // galaxy, the entry cache or another view. The component entry cache is shared by the whole
    // process, so it is cleared here even when no design screen exists.
    return new Screen(parent);
}

// A technology completed, adopted or made obtainable: the list and the chart are rebuilt at the
// screen's next showing.
void MarkResearchScreenStale() {
    // Only flags are set here, so several notices in a row cost one rebuild.
    if (CResearchWnd* screen = GetResearchScreen()) {
        screen->MarkListRebuild();
        screen->MarkTreeRebuild();
    }
}
// A game ends: the design screen's lists and the cached entries name its component definitions.
void ForgetComponentEntries() {
    // The screen's lists are emptied before the cache. The cache is cleared outside the test
    // because preloading can fill it without a design screen.
    if (auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"))) {
        screen->ClearLists();
    }
    ClearShipDesignEntryCache();
}
// A game begun or loaded: the entries of everything the player may use are made at once, so the
// design screen and the shipyard open without building them.
void PreloadPlayerComponentEntries() {
    const classCivilization* civ = GameView::Civ(GameView::PlayerSlot());
    if (civ == nullptr) {
        return;
    }
    auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    // Without a design screen there are no favourites to pass, and the preload runs with null in
    // their place.
    PreloadComponentEntries(*civ, screen != nullptr ? &screen->Favorites() : nullptr);
}
// The program ends: the favourite components are written for the next run, then the entries go
// while the device their pictures live on and the galaxy they name are still there (the cache is
// process-wide and would otherwise keep them to the end).
void KeepComponentFavorites() {
    if (auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"))) {
        screen->WriteFavorites();
    }
    ForgetComponentEntries();
}
// The kinds of notice the research screens show.
constexpr InvalidateKind kResearchNoticeKinds[] = {
    InvalidateKind::ResearchStatus, InvalidateKind::StaleResearchScreen, InvalidateKind::ComponentDefinitions,
    InvalidateKind::RetiredDesign,  InvalidateKind::DesignComponent,     InvalidateKind::TechnologyObtainable,
    InvalidateKind::GameBegun,      InvalidateKind::ProgramShutdown,     InvalidateKind::ShipUpgrade,
};
} // namespace

// Runs on a game reset, apart from the notices. The shipyard and upgrade screens clear their own
// state, while the design screen is reached through ForgetComponentEntries.
void ResearchScreensForgetGame() {
    if (auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"))) {
        yard->ForgetGame();
    }
    if (auto* upgrade = dynamic_cast<CUpgradeShipWnd*>(FindCreatedScreen("CUpgradeShipWnd"))) {
        upgrade->ForgetGame();
    }
    ForgetComponentEntries();
}

void ResearchScreensInvalidate(const Invalidation& notice) {
    // The kind decides which field of the notice is read: design for a retired design or a
    // component, id for a technology, ship for an upgrade. A new kind needs both a case here and a
    // place in kResearchNoticeKinds, or it is never delivered or falls to the default.
    switch (notice.what) {
    case InvalidateKind::ResearchStatus:
    case InvalidateKind::StaleResearchScreen:
        MarkResearchScreenStale();
        break;
    case InvalidateKind::ComponentDefinitions:
        ForgetComponentEntries();
        break;
    case InvalidateKind::RetiredDesign:
        ForgetRetiredDesignInShipYard(notice.design);
        break;
    case InvalidateKind::DesignComponent:
        ForgetShipDesignComponent(notice.design);
        break;
    case InvalidateKind::TechnologyObtainable:
        ResearchScreenAddTechnology(notice.id);
        break;
    case InvalidateKind::GameBegun:
        PreloadPlayerComponentEntries();
        break;
    case InvalidateKind::ProgramShutdown:
        KeepComponentFavorites();
        break;
    case InvalidateKind::ShipUpgrade:
        OpenShipUpgradeScreen(notice.ship);
        break;
    default:
        break;
    }
}

void RegisterResearchScreens() {
    // These names are the keys the lookups in the rest of the code pass to FindCreatedScreen, so a
    // name changed here must be changed there too.
    RegisterScreenFactory("CResearchWnd", &MakeResearchFamilyScreen<CResearchWnd>);
    RegisterResearchKeys();
    RegisterScreenFactory("CTechDetailsWnd", &MakeResearchFamilyScreen<CTechDetailsWnd>);
    RegisterScreenFactory("CShipDesignFocusWnd", &MakeResearchFamilyScreen<CShipDesignFocusWnd>);
    RegisterScreenFactory("CUpgradeShipWnd", &MakeResearchFamilyScreen<CUpgradeShipWnd>);
    RegisterScreenFactory("CShipYardWnd", &MakeResearchFamilyScreen<CShipYardWnd>);
    RegisterScreenFactory("CShipDesignScreen", &MakeResearchFamilyScreen<CShipDesignScreen>);
    for (InvalidateKind kind : kResearchNoticeKinds) {
        SubscribeInvalidate(kind, &ResearchScreensInvalidate);
    }
    SubscribeGameReset(&ResearchScreensForgetGame);
    // Deletions asked for through this hook reach DeleteDesignThroughShipYard, which chooses
    // between the shipyard and the galaxy.
    SetShipYardDesignDeleter(&DeleteDesignThroughShipYard);
}

void ShowTechDetailsPopup(CTechTreeEntry* tech) {
    // A dynamic_cast of null gives null, so the one test below covers both a screen that does not
    // exist and one of another class.
    auto* popup = dynamic_cast<CTechDetailsWnd*>(FindCreatedScreen("CTechDetailsWnd"));
    if (popup == nullptr || tech == nullptr) {
        return;
    }
    // The technology is handed over before Show, so the popup never appears with the previous one.
    popup->SetTechnology(tech);
    popup->SetPopup(1);
    popup->Show();
}

void OpenShipUpgradeScreen(classStarShip* ship) {
    auto* screen = dynamic_cast<CUpgradeShipWnd*>(FindCreatedScreen("CUpgradeShipWnd"));
    if (screen == nullptr || ship == nullptr) {
        return;
    }
    screen->SetShip(ship);
    screen->Show();
}

void OpenShipUpgradeScreenForDesign(classShipTypes* design, classShipTypes* target) {
    auto* screen = dynamic_cast<CUpgradeShipWnd*>(FindCreatedScreen("CUpgradeShipWnd"));
    if (screen == nullptr || design == nullptr) {
        return;
    }
    screen->SetDesign(design);
    screen->Show();
    // The design is set before Show but the target is selected after it, by its id. With a null
    // target the screen opens without a selection made here.
    if (target != nullptr) {
        screen->SelectTarget(target->designId);
    }
}

void ShowShipDesignFocusPanel() {
    auto* panel = dynamic_cast<CShipDesignFocusWnd*>(FindCreatedScreen("CShipDesignFocusWnd"));
    if (panel == nullptr) {
        return;
    }
    // The tint is marked pending on each opening, and before Show, so the request is already in
    // place when the panel appears.
    panel->SetTintPending(1);
    panel->SetPopup(1);
    panel->Show();
}

// Both screens are told independently, since either may exist without the other. The design screen
// is not among them; ForgetDesignInDesignScreen serves that one.
void ForgetRetiredDesignInShipYard(const classShipTypes* design) {
    if (auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"))) {
        yard->ForgetDesign(design);
    }
    if (auto* upgrade = dynamic_cast<CUpgradeShipWnd*>(FindCreatedScreen("CUpgradeShipWnd"))) {
        upgrade->ForgetDesign(design);
    }
}

void DeleteDesignThroughShipYard(classShipTypes* design) {
    if (auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"))) {
        yard->DeleteDesign(design);
    } else if (classGalaxy* galaxy = GameActions::Galaxy()) {
        galaxy->DeleteUserDesign(design);
    }
}

namespace {
// The main screen shows the screen as its panel of that mode; without one (a screen on its own) it
// shows by itself.
void ShowAsMainPanel(classEditFieldWin& screen, int32_t mode) {
    // When the main screen exists the screen argument is not used, so the mode must be the one
    // that belongs to that screen.
    if (CGameScreen* main = GetGameScreen()) {
        main->SetPanelMode(mode, false);
    } else {
        screen.Show();
    }
}
} // namespace

void OpenShipDesignScreen(classShipTypes* design) {
    auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    if (screen == nullptr) {
        return;
    }
    // The panel is brought up first and the design opened in it afterwards. With a null design the
    // screen is shown and OpenDesign is not called.
    ShowAsMainPanel(*screen, panelmode::ShipDesign);
    if (design != nullptr) {
        screen->OpenDesign(design);
    }
}

void ShowDesignInShipyard(classShipTypes* design) {
    auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"));
    if (yard == nullptr) {
        return;
    }
    ShowAsMainPanel(*yard, panelmode::ShipYard);
    // Unlike the design screen's opener, this passes the design on even when it is null.
    yard->OpenForDesign(design);
}

void ForgetDesignInDesignScreen(const classShipTypes* design) {
    if (auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"))) {
        screen->ForgetDesign(design);
    }
}

void ForgetShipDesignComponent(classShipTypes* design) {
    if (design == nullptr) {
        return;
    }
    auto* screen = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    // A design screen that exists but is not yet built takes the second branch, the same as no
    // screen at all. There the component is found by the design's name, and only its cached entry
    // is removed.
    if (screen != nullptr && screen->IsCreated() != 0) {
        screen->RemoveDesignComponent(design);
    } else if (const CComponentDef* component = FindComponentDef(design->name.c_str())) {
        ShipDesignEntryCache().Remove(component);
    }
}

// The design screen comes first, so its view wins if both screens show. A screen that shows but
// has no view yet is passed over like a hidden one.
CModelViewWindow* ShownDesignShipView() {
    auto* design = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    if (design != nullptr && design->IsHiddenInTree() == 0 && design->GetView() != nullptr) {
        return design->GetView();
    }
    auto* yard = dynamic_cast<CShipYardWnd*>(FindCreatedScreen("CShipYardWnd"));
    if (yard != nullptr && yard->IsHiddenInTree() == 0 && yard->GetModelView() != nullptr) {
        return yard->GetModelView();
    }
    return nullptr;
}

void OnShipDesignScreenKey(int32_t command) {
    constexpr int32_t kHardpointMarkersCommand = 256, kRemovePartCommand = 257, kMovePartCommand = 262;
    auto* design = dynamic_cast<CShipDesignScreen*>(FindCreatedScreen("CShipDesignScreen"));
    // The keys act only while the design screen is visible, so the same commands change nothing on
    // a design left open behind another screen.
    if (design == nullptr || design->IsHiddenInTree() != 0) {
        return;
    }
    // The view is tested only for the marker command, as the other two go to the screen itself.
    // Unknown commands fall through without effect.
    if (command == kHardpointMarkersCommand && design->GetView() != nullptr) {
        design->GetView()->ToggleHardpointMarkers();
    } else if (command == kRemovePartCommand) {
        design->RemoveSelected();
    } else if (command == kMovePartCommand) {
        design->MoveSelected();
    }
}
