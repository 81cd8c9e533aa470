// The map editor's window under a virtual display with its GL view on Mesa's software renderer: a
// new map answered by the test, placement by clicks, refusals caught by the prompt, selection and
// deletion, the randomizers, saving and reopening through the custom map file, and a picture of
// the frame with a map holding every kind of object (written to the build folder).
#include "MapEditorCanvas.h"
#include "MapEditorDialogs.h"
#include "MapEditorFrame.h"
#include "MapEditorOverlayWrapper.h"
#include "PlanetDialog.h"
#include "ShipDialog.h"
#include "SmallObjectDialogs.h"
#include "StarDialog.h"

#include "EditorTestSupport.h"

#include "MapObjectGraphics.h"
#include "MapObjects.h"
#include "MapSerializer.h"
#include "PlacementTemplate.h"

#include "Rules/ComponentDef.h"

#include "Graphics/StarGraphic.h"
#include "Rendra/Application.h"
#include "Rendra/Camera.h"
#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Foundation/Process.h"
#include "Platform/Os/DebugOutput.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/hyperlink.h>
#include <wx/odcombo.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <algorithm>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The toolkit's visible top-level windows on the screen other than the given ones: the popups a
// list opened (a choice's menu, a combo box's drop-down). Read from the toolkit itself, whose
// menus the window library does not know; its functions are looked up rather than linked, as its
// headers are not installed.
std::vector<wxRect> ShownPopups(std::initializer_list<const wxWindow*> known) {
    using ListToplevels = void* (*)();
    using IsVisible = int (*)(void*);
    using WindowOf = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    using Extent = int (*)(void*);
    const auto list = reinterpret_cast<ListToplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    const auto visible = reinterpret_cast<IsVisible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto origin = reinterpret_cast<Origin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    const auto width = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    const auto height = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    const auto freeList = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
    std::vector<wxRect> popups;
    if (!list || !visible || !windowOf || !origin || !width || !height || !freeList) {
        ADD_FAILURE() << "the toolkit's window functions are not found";
        return popups;
    }
    struct ToolkitList {
        void* data;
        ToolkitList* next;
        ToolkitList* prev;
    };
    auto* all = static_cast<ToolkitList*>(list());
    for (ToolkitList* entry = all; entry != nullptr; entry = entry->next) {
        const bool ours = std::any_of(known.begin(), known.end(),
                                      [&](const wxWindow* window) { return window->GetHandle() == entry->data; });
        void* window = windowOf(entry->data);
        if (ours || window == nullptr || visible(entry->data) == 0) {
            continue;
        }
        int x = 0, y = 0;
        origin(window, &x, &y);
        popups.emplace_back(x, y, width(window), height(window));
    }
    freeList(all);
    return popups;
}

class MapEditorFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFolder = fs::current_path();
        frame = new CMapEditorFrame(prompt, HALVANE_SOURCE_DIR);
        frame->askNewMapSize = [] { return 0; };
        frame->openObjectDialog = [this](CXRMapObject* object) { opened.push_back(object); };
        frame->SetClientSize(900, 700);
        frame->Show();
        PumpEditorEvents();
        ASSERT_TRUE(frame->InitScene()) << "no GL 4.5 core context on the virtual display";
        frame->RunCommand(mapcmd::New);
        // A fixed view: looking at the map's middle from straight above.
        camera = frame->Camera().GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->AddOrbit(2.0f, 0, true);
        camera->SetDistance(4500, true);
        Settle();
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->Close(true);
            PumpEditorEvents();
        }
        fs::current_path(previousFolder);
    }
    // The menu item chosen as the user chooses it: its command event at the frame.
    void ChooseMenu(const char* menu, const char* item) {
        const int id = frame->GetMenuBar()->FindMenuItem(menu, item);
        ASSERT_NE(id, wxNOT_FOUND) << menu << " > " << item;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
        PumpEditorEvents();
    }
    // Whether the frame was closed: waiting to be destroyed, or gone (the pointer is only compared).
    bool FrameClosed() const {
        return wxTheApp->IsScheduledForDestruction(frame) ||
               std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) == wxTopLevelWindows.end();
    }
    void Settle() {
        camera->Update(10.0f);
        frame->OnCameraChanged();
    }
    // The view's client point over a tile's centre.
    wxPoint PointOfTile(int32_t tx, int32_t ty) {
        const gfx::Vec3 world((static_cast<float>(tx) + 0.5f) * 100.0f, 0, (static_cast<float>(ty) + 0.5f) * 100.0f);
        gfx::Vec2 screen;
        camera->Project(&screen, &world);
        return wxPoint(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    bool ClickTile(int32_t tx, int32_t ty, bool shift = false) {
        const wxPoint at = PointOfTile(tx, ty);
        frame->MouseMove(at.x, at.y, shift);
        return frame->LeftUp(at.x, at.y, shift);
    }
    // A star placed on tile (20, 20) and a planet beside it on (21, 22), by clicks; null when refused.
    CXRPlanet* PlacePlanetBesideAStar() {
        frame->SetMode(mapcmd::StarMode);
        if (!ClickTile(20, 20)) {
            return nullptr;
        }
        frame->SetMode(mapcmd::PlanetMode);
        if (!ClickTile(21, 22) || frame->Document().GetPlanets().empty()) {
            return nullptr;
        }
        return frame->Document().GetPlanets()[0].get();
    }
    std::string LastShown() const { return prompt.shown.empty() ? std::string() : prompt.shown.back(); }
    // A real click 6 pixels inside the control's left edge, half way down (a radio button's or
    // edit's own place, a button's face).
    void ClickNearLeftEdge(wxWindow* control) {
        simulator.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(6, control->GetSize().y / 2));
        PumpEditorEvents();
        simulator.MouseClick();
        PumpEditorEvents();
    }

    ScriptedPrompt prompt;
    wxUIActionSimulator simulator;
    std::vector<CXRMapObject*> opened;
    CMapEditorFrame* frame = nullptr;
    ICamera* camera = nullptr;
    fs::path previousFolder;
};

TEST_F(MapEditorFrameTest, ANewMapIsTitledUntitledWithItsSectorsAndTheCameraOnItsMiddle) {
    EXPECT_EQ(frame->GetTitle(), "Vekran2 Map Editor - Untitled");
    EXPECT_EQ(frame->Document().GetWidth(), 3);
    EXPECT_EQ(frame->Document().GetTilesPerSector(), 15);
    EXPECT_NEAR(camera->GetTargetX(), 2250.0f, 1.0f);
    EXPECT_NEAR(camera->GetTargetY(), 2250.0f, 1.0f);
    EXPECT_EQ(frame->GetMode(), mapcmd::SelectMode);
    // A cancelled New leaves the map as it is.
    ASSERT_TRUE(ClickTile(10, 10) == false);
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(10, 10));
    frame->askNewMapSize = [] { return -1; };
    prompt.answers = {PromptAnswer::No};
    frame->RunCommand(mapcmd::New);
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
}

// The first view of a new map and of an opened one shows the whole map, whatever distance the
// camera had before.
TEST_F(MapEditorFrameTest, TheFirstViewOfANewOrOpenedMapShowsTheWholeMap) {
    int32_t size = 0;
    frame->askNewMapSize = [&size] { return size; };
    const fs::path folder = fs::temp_directory_path() / ("tessaro_view_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Wide.XR2Map").string();
    gfx::Viewport viewport;
    ASSERT_NE(camera->GetViewport(&viewport), nullptr);
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    for (int32_t index : {0, 1}) {
        for (bool opened : {false, true}) {
            SCOPED_TRACE(std::to_string(index) + (opened ? " opened" : " new"));
            size = index;
            if (opened) {
                frame->RunCommand(mapcmd::New);
                Settle();
                frame->SetMode(mapcmd::StarMode);
                ASSERT_TRUE(ClickTile(20, 20));
                ASSERT_TRUE(frame->SaveMap(path));
            }
            // As close as the camera comes, looking at a corner.
            camera->SetDistance(CMapCameraController::kMinDistance, true);
            camera->SetTarget(gfx::Vec2(0, 0));
            Settle();
            if (opened) {
                ASSERT_TRUE(frame->OpenMap(path));
            } else {
                frame->RunCommand(mapcmd::New);
            }
            Settle();
            const float across = static_cast<float>(frame->Document().GetTileColumns()) * kMapTileSize;
            const float down = static_cast<float>(frame->Document().GetTileRows()) * kMapTileSize;
            gfx::Vec2 low(width, height), high(0, 0);
            for (const gfx::Vec3& corner :
                 {gfx::Vec3(0, 0, 0), gfx::Vec3(across, 0, 0), gfx::Vec3(0, 0, down), gfx::Vec3(across, 0, down)}) {
                gfx::Vec2 at;
                camera->Project(&at, &corner);
                EXPECT_GE(at.x, 0.0f);
                EXPECT_LE(at.x, width);
                EXPECT_GE(at.y, 0.0f);
                EXPECT_LE(at.y, height);
                low = gfx::Vec2(std::min(low.x, at.x), std::min(low.y, at.y));
                high = gfx::Vec2(std::max(high.x, at.x), std::max(high.y, at.y));
            }
            // Not lost in the distance either: the map fills most of the view one way.
            EXPECT_GT(std::max((high.x - low.x) / width, (high.y - low.y) / height), 0.8f);
        }
    }
    fs::remove_all(folder);
}

// Help > About opens the modal About box over the frame; a click on its OK closes it.
TEST_F(MapEditorFrameTest, HelpAboutShowsTheAboutBoxAndItsOkClosesIt) {
    wxMenuBar* menus = frame->GetMenuBar();
    const int about = menus->FindMenuItem("Help", "About MapEditor...");
    ASSERT_NE(about, wxNOT_FOUND);
    struct Seen {
        bool shown = false;
        bool modal = false;
        std::string title, link, address, group;
        wxPoint centre, parentCentre;
        bool closedByTimer = false;
        bool icon = false;
    } seen;
    CAboutDlg* box = nullptr;
    wxTimer guard;
    // The box runs its own loop: what it shows is read, and OK clicked, from inside that loop.
    frame->CallAfter([&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<CAboutDlg*>(window)) {
                box = found;
            }
        }
        if (box == nullptr) {
            return;
        }
        seen.shown = box->IsShown();
        seen.modal = box->IsModal();
        seen.title = box->GetTitle().ToStdString();
        seen.link = box->Link()->GetLabel().ToStdString();
        seen.address = box->Link()->GetURL().ToStdString();
        seen.icon = box->Icon() != nullptr && box->Icon()->GetBitmap().IsOk() && box->Icon()->IsShown();
        seen.centre = box->GetScreenRect().GetPosition() + box->GetSize() / 2;
        seen.parentCentre = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
        if (auto* group = dynamic_cast<wxStaticBox*>(box->Link()->GetParent())) {
            seen.group = group->GetLabel().ToStdString();
        }
        SaveWindowPicture(box, (previousFolder / "TessaroAbout.png").string());
        wxWindow* ok = box->FindWindow(wxID_OK);
        if (ok != nullptr) {
            wxUIActionSimulator mouse;
            mouse.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
            PumpEditorEvents();
            mouse.MouseClick();
        }
        // A click that never lands must not leave the test waiting.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (box->IsModal()) {
                seen.closedByTimer = true;
                box->EndModal(wxID_CANCEL);
            }
        });
        guard.StartOnce(5000);
    });
    wxCommandEvent command(wxEVT_MENU, about);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    guard.Stop();
    ASSERT_NE(box, nullptr) << "no About box was shown";
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.title, "About");
    EXPECT_EQ(seen.group, "Vekran2 Map Editor");
    EXPECT_EQ(seen.link, "Visit the game's webpage");
    EXPECT_EQ(seen.address, kGameWebAddress);
    EXPECT_TRUE(IsWebAddress(seen.address));
    EXPECT_NEAR(seen.centre.x, seen.parentCentre.x, 2);
    EXPECT_NEAR(seen.centre.y, seen.parentCentre.y, 2);
    EXPECT_FALSE(seen.closedByTimer) << "the click on OK did not close the box";
    // The frame and its About box show the program's icon.
    ASSERT_FALSE(frame->GetIcons().IsEmpty());
    EXPECT_TRUE(frame->GetIcons().GetIconByIndex(0).IsOk());
    EXPECT_TRUE(seen.icon) << "the About box shows the program's icon";
}

TEST_F(MapEditorFrameTest, ARealClickPlacesAStarAndReturnsToSelect) {
    frame->RunCommand(mapcmd::StarMode);
    ASSERT_NE(frame->GetPreview(), nullptr);
    EXPECT_STREQ(frame->GetPreview()->GetName(), "Selection");
    const wxPoint at = frame->Canvas()->ClientToScreen(PointOfTile(20, 20));
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    PumpEditorEvents();
    mouse.MouseClick();
    PumpEditorEvents();
    ASSERT_EQ(frame->Document().GetStarCount(), 1);
    const CXRStar* star = frame->Document().GetStars()[0].get();
    EXPECT_EQ(star->GetX(), 20);
    EXPECT_EQ(star->GetY(), 20);
    EXPECT_EQ(star->GetName(), "Star [1,1].[20,20]");
    EXPECT_NE(frame->NodeOf(star), nullptr);
    EXPECT_EQ(frame->GetMode(), mapcmd::SelectMode);
    EXPECT_EQ(frame->GetPreview(), nullptr);
    EXPECT_TRUE(prompt.shown.empty());
}

// Closing after the view drew a star (its halo last) leaves no texture held: the resource manager
// reports no leaked object.
TEST_F(MapEditorFrameTest, ClosingAfterTheViewDrewAStarLeavesNoTextureHeld) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->PaintNow();
    PumpEditorEvents();
    std::string logged;
    os::SetDebugOutputSink([&logged](std::string_view text) { logged += text; });
    frame->ShutdownScene();
    os::SetDebugOutputSink({});
    EXPECT_EQ(logged.find("Leaked Object"), std::string::npos) << logged;
}

TEST_F(MapEditorFrameTest, RefusalsAreShownWithTheModesCaptionAndKeepTheMode) {
    const struct {
        int32_t mode;
        int32_t tx, ty;
        const char* shown;
    } cases[] = {
        {mapcmd::StarMode, 1, 20, "Star Mode: A Star must be placed at least 3 tiles away from the map edge."},
        {mapcmd::StarMode, 22, 20, "Star Mode: Stars must be at least 7 tiles away from each other."},
        {mapcmd::StarMode, 16, 20, "Star Mode: There is an object blocking placement there."},
        {mapcmd::PlanetMode, 30, 30, "Planet Mode: Planets must be placed within 3 tiles of a Star."},
        // Within 3 tiles of the star at (16, 20) but in the sector before it.
        {mapcmd::PlanetMode, 14, 20, "Planet Mode: Stars and Planets must be in the same sector."},
        {mapcmd::ShipMode, 16, 20, "Ship Mode: There is an object blocking placement there."},
        {mapcmd::AsteroidFieldMode, 40, 40,
         "Asteroid Field Mode: An Asteroid Field must be placed within 12 tiles of a Star."},
        {mapcmd::AscensionCrystalMode, 44, 10,
         "Ascension Crystal Mode: An Ascension Crystal must be placed at least 3 tiles away from the map edge."},
    };
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(16, 20));
    for (const auto& c : cases) {
        frame->SetMode(c.mode);
        prompt.shown.clear();
        EXPECT_FALSE(ClickTile(c.tx, c.ty)) << c.shown;
        ASSERT_EQ(prompt.shown.size(), 1u) << c.shown;
        EXPECT_EQ(LastShown(), c.shown);
        EXPECT_EQ(frame->GetMode(), c.mode);
        EXPECT_NE(frame->GetPreview(), nullptr) << c.shown;
    }
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    EXPECT_EQ(frame->Document().GetPlanetCount(), 0);
}

TEST_F(MapEditorFrameTest, ShiftKeepsThePlacementModeAndARightClickLeavesIt) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(8, 8, true));
    EXPECT_EQ(frame->GetMode(), mapcmd::StarMode);
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(9, 10, true));
    ASSERT_TRUE(ClickTile(7, 10, true));
    EXPECT_EQ(frame->GetMode(), mapcmd::PlanetMode);
    const wxPoint at = PointOfTile(30, 30);
    EXPECT_FALSE(frame->RightDown(at.x, at.y));
    EXPECT_EQ(frame->GetMode(), mapcmd::SelectMode);
    EXPECT_EQ(frame->Document().GetPlanetCount(), 2);
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Planet), 2u);
    const CXRPlanet* planet = frame->Document().GetPlanets()[0].get();
    EXPECT_EQ(planet->GetName(), "Planet [0,0].[9,10]");
    EXPECT_EQ(planet->GetQuality(), GetPlacementTemplate().planet.quality);
    // The status bar names the tile and what stands there.
    const wxPoint over = PointOfTile(9, 10);
    frame->MouseMove(over.x, over.y, false);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Tile 9,10 Object: Planet [0,0].[9,10]");
    const wxPoint empty = PointOfTile(30, 31);
    frame->MouseMove(empty.x, empty.y, false);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Tile 30,31");
}

TEST_F(MapEditorFrameTest, SelectingAStarFeedsTheTemplateAndTheNextStarLooksLikeIt) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(8, 8));
    CXRStar* first = frame->Document().GetStars()[0].get();
    first->SetType(6);
    first->SetSize(88);
    ASSERT_TRUE(ClickTile(8, 8));
    ASSERT_EQ(frame->GetSelection(), first);
    EXPECT_NE(frame->GetSelectionMarker(), nullptr);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(mapcmd::DeleteSelected - mapcmd::kToolkitIdOffset));
    frame->SetMode(mapcmd::StarMode);
    EXPECT_EQ(frame->GetSelectionMarker(), nullptr);
    ASSERT_TRUE(ClickTile(30, 30));
    const CXRStar* second = frame->Document().GetStars()[1].get();
    EXPECT_EQ(second->GetType(), 6);
    EXPECT_FLOAT_EQ(second->GetSize(), 88);
}

TEST_F(MapEditorFrameTest, DeletingAStarTakesItsPlanetsAndFieldsAndAPostedDeleteAfterNewDoesNothing) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(21, 22));
    frame->SetMode(mapcmd::AsteroidFieldMode);
    ASSERT_TRUE(ClickTile(25, 25));
    ASSERT_EQ(frame->Document().GetAsteroidFields()[0]->GetStar(), frame->Document().GetStars()[0].get());
    ASSERT_TRUE(ClickTile(20, 20));
    frame->RunCommand(mapcmd::DeleteSelected);
    EXPECT_EQ(frame->GetSelection(), nullptr);
    // Posted: still there until the queue runs.
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    PumpEditorEvents();
    EXPECT_EQ(frame->Document().GetStarCount(), 0);
    EXPECT_EQ(frame->Document().GetPlanetCount(), 0);
    EXPECT_EQ(frame->Document().GetAsteroidFieldCount(), 0);
    for (NodeKind kind : {NodeKind::Star, NodeKind::Planet, NodeKind::AsteroidField}) {
        EXPECT_EQ(frame->Nodes().Count(kind), 0u);
    }
    // A deletion posted before a New: the object it named is gone, and nothing else is touched.
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    ASSERT_TRUE(ClickTile(20, 20));
    frame->RunCommand(mapcmd::DeleteSelected);
    prompt.answers = {PromptAnswer::No};
    frame->RunCommand(mapcmd::New);
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    PumpEditorEvents();
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
}

TEST_F(MapEditorFrameTest, RandomizingStarsLeavesNoPlanetNodeAndAllFillsTheMap) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(21, 22));
    frame->RunCommand(mapcmd::RandomizeStars);
    EXPECT_GT(frame->Document().GetStarCount(), 0);
    EXPECT_EQ(frame->Document().GetPlanetCount(), 0);
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Planet), 0u);
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Star), static_cast<size_t>(frame->Document().GetStarCount()));
    frame->RunCommand(mapcmd::RandomizeAll);
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Planet), static_cast<size_t>(frame->Document().GetPlanetCount()));
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Resource), static_cast<size_t>(frame->Document().GetResourceCount()));
    for (const auto& resource : frame->Document().GetResources()) {
        EXPECT_EQ(resource->GetName().rfind("Resource [", 0), 0u);
    }
}

// The stars' asteroid fields leave the map with the stars: none is left drawn where the map holds
// nothing.
TEST_F(MapEditorFrameTest, RandomizingStarsTakesTheStarsFieldsOffTheView) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::AsteroidFieldMode);
    ASSERT_TRUE(ClickTile(25, 25));
    ASSERT_EQ(frame->Nodes().Count(NodeKind::AsteroidField), 1u);
    const int randomizeStars = frame->GetMenuBar()->FindMenuItem("Edit", "Randomize Stars");
    ASSERT_NE(randomizeStars, wxNOT_FOUND);
    wxCommandEvent command(wxEVT_MENU, randomizeStars);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    EXPECT_EQ(frame->Document().GetAsteroidFieldCount(), 0);
    EXPECT_EQ(frame->Nodes().Count(NodeKind::AsteroidField), 0u);
}

// The mode keys, Esc and Delete work while the view holds the keyboard, as it does after every
// click on the map. (Each simulated key costs about two seconds: a few keys stand for the rest.)
TEST_F(MapEditorFrameTest, ModeKeysEscAndDeleteWorkFromTheView) {
    wxUIActionSimulator input;
    input.MouseMove(frame->Canvas()->ClientToScreen(PointOfTile(20, 20)));
    PumpEditorEvents();
    input.MouseClick();
    PumpEditorEvents();
    ASSERT_EQ(wxWindow::FindFocus(), frame->Canvas());
    input.Char('q');
    PumpEditorEvents();
    ASSERT_EQ(frame->GetMode(), mapcmd::StarMode);
    // A star placed and selected by clicks goes with the Delete key.
    input.MouseClick();
    PumpEditorEvents();
    ASSERT_EQ(frame->Document().GetStarCount(), 1);
    input.MouseClick();
    PumpEditorEvents();
    ASSERT_NE(frame->GetSelection(), nullptr);
    input.Char(WXK_DELETE);
    PumpEditorEvents();
    EXPECT_EQ(frame->GetSelection(), nullptr);
    EXPECT_EQ(frame->Document().GetStarCount(), 0);
    input.Char('t');
    PumpEditorEvents();
    EXPECT_EQ(frame->GetMode(), mapcmd::AsteroidFieldMode);
    input.Char(WXK_ESCAPE);
    PumpEditorEvents();
    EXPECT_EQ(frame->GetMode(), mapcmd::SelectMode);
}

// A drag in the Select mode moves the camera only: the status bar keeps the tile where the press
// began until the mouse moves without a button.
TEST_F(MapEditorFrameTest, ADragMovesTheCameraAndLeavesTheStatusBar) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->Canvas()->ClientToScreen(PointOfTile(20, 20)));
    PumpEditorEvents();
    ASSERT_EQ(frame->GetStatusBar()->GetStatusText(0), "Tile 20,20");
    const float targetX = camera->GetTargetX();
    mouse.MouseDown();
    PumpEditorEvents();
    mouse.MouseMove(frame->Canvas()->ClientToScreen(PointOfTile(25, 25)));
    PumpEditorEvents();
    mouse.MouseUp();
    PumpEditorEvents();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Tile 20,20");
    Settle();
    EXPECT_LT(camera->GetTargetX(), targetX - 100.0f) << "the drag did not pan the map";
}

TEST_F(MapEditorFrameTest, AMapIsSavedReopenedAndAFailedSaveKeepsTheOldFile) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(21, 22));
    frame->SetMode(mapcmd::ShipMode);
    ASSERT_TRUE(ClickTile(30, 30));
    frame->RunCommand(mapcmd::AllowHomelessPlayers);
    const fs::path folder = fs::temp_directory_path() / ("tessaro_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Small.XR2Map").string();
    frame->askFilePath = [&](bool) { return path; };
    frame->RunCommand(mapcmd::SaveAs);
    EXPECT_EQ(frame->GetTitle(), "Vekran2 Map Editor - " + path);
    frame->RunCommand(mapcmd::New);
    EXPECT_EQ(frame->Document().GetStarCount(), 0);
    frame->RunCommand(mapcmd::Open);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    EXPECT_EQ(frame->Document().GetPlanetCount(), 1);
    EXPECT_EQ(frame->Document().GetShipCount(), 1);
    EXPECT_EQ(frame->Document().GetHomelessPlayers(), 1);
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(mapcmd::AllowHomelessPlayers - mapcmd::kToolkitIdOffset));
    EXPECT_EQ(frame->Nodes().Count(NodeKind::Star), 1u);
    // A save that cannot be written: the message, and the file there stays as it was.
    std::ifstream before(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(frame->SaveMap((folder / "missing" / "x.XR2Map").string()));
    EXPECT_EQ(LastShown(), "Error: Failed to save map.");
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
    // A file that is no map.
    std::ofstream((folder / "bad.XR2Map").string()) << "<XR2Map><Stars";
    EXPECT_FALSE(frame->OpenMap((folder / "bad.XR2Map").string()));
    EXPECT_EQ(LastShown().rfind("Error: Cannot open " + (folder / "bad.XR2Map").string() + ": it is not whole XML", 0),
              0u)
        << LastShown();
    fs::remove_all(folder);
}

// A damaged map (cut short, garbage, empty) chosen with Open is refused with a dialog that names
// the file and why; the map open before keeps its objects, its scene and its title, and the file
// is not written.
TEST_F(MapEditorFrameTest, ADamagedMapIsRefusedAndTheOpenMapStays) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(21, 22));
    const fs::path folder = fs::temp_directory_path() / ("tessaro_damaged_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string kept = (folder / "Kept.XR2Map").string();
    std::string chosen = kept;
    frame->askFilePath = [&](bool) { return chosen; };
    frame->RunCommand(mapcmd::SaveAs);
    frame->RunCommand(mapcmd::Open);
    ASSERT_EQ(frame->Document().GetStarCount(), 1);
    const wxString title = frame->GetTitle();
    for (const DamagedFileCase& c : DamagedCopiesOf(FileBytes(kept), true)) {
        SCOPED_TRACE(c.name);
        chosen = (folder / (c.name + ".XR2Map")).string();
        std::ofstream(chosen, std::ios::binary) << c.bytes;
        prompt.shown.clear();
        frame->RunCommand(mapcmd::Open);
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_NE(prompt.shown[0].find("Cannot open " + chosen + ": "), std::string::npos) << prompt.shown[0];
        EXPECT_NE(prompt.shown[0].find(c.why), std::string::npos) << prompt.shown[0];
        EXPECT_EQ(frame->Document().GetStarCount(), 1);
        EXPECT_EQ(frame->Document().GetPlanetCount(), 1);
        EXPECT_EQ(frame->Nodes().Count(NodeKind::Star), 1u);
        EXPECT_EQ(frame->GetTitle(), title);
        EXPECT_EQ(FileBytes(chosen), c.bytes);
    }
    fs::remove_all(folder);
}

// File > Exit, New and Open ask before a changed map is dropped: Cancel keeps it, No drops it, Yes
// saves it through the save dialog first (and a cancelled save dialog keeps it too). An unchanged
// map, and one saved or opened since its last change, is left without a question.
TEST_F(MapEditorFrameTest, ExitNewAndOpenAskBeforeAChangedMapIsDropped) {
    // The view is not looked at: no frames drawn while events are pumped.
    frame->Canvas()->StopPacing();
    const fs::path folder = fs::temp_directory_path() / ("tessaro_modified_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Kept.XR2Map").string();
    std::string chosen = path;
    frame->askFilePath = [&](bool) { return chosen; };
    const std::string question = "Vekran2 Map Editor: Save changes to Untitled?";
    // Nothing changed yet: Exit would close at once, New asks nothing.
    EXPECT_FALSE(frame->IsModified());
    frame->RunCommand(mapcmd::New);
    EXPECT_TRUE(prompt.shown.empty());

    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    EXPECT_TRUE(frame->IsModified());
    // Exit, answered Cancel: the window and the star stay.
    prompt.answers = {PromptAnswer::Cancel};
    ChooseMenu("File", "Exit");
    ASSERT_EQ(prompt.shown, std::vector<std::string>{question});
    EXPECT_FALSE(FrameClosed());
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    // New and Open, answered Cancel: neither the size nor the file is asked, the map stays.
    bool sizeAsked = false;
    frame->askNewMapSize = [&] {
        sizeAsked = true;
        return 0;
    };
    prompt.shown.clear();
    prompt.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel};
    ChooseMenu("File", "New");
    ChooseMenu("File", "Open...");
    EXPECT_EQ(prompt.shown, (std::vector<std::string>{question, question}));
    EXPECT_FALSE(sizeAsked);
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    // Exit, answered Yes with the save dialog cancelled: nothing written, the window stays.
    chosen.clear();
    prompt.answers = {PromptAnswer::Yes};
    ChooseMenu("File", "Exit");
    EXPECT_FALSE(FrameClosed());
    EXPECT_FALSE(fs::exists(path));
    // New, answered Yes: the map is saved, then the new one made.
    chosen = path;
    prompt.answers = {PromptAnswer::Yes};
    ChooseMenu("File", "New");
    EXPECT_TRUE(sizeAsked);
    EXPECT_EQ(frame->Document().GetStarCount(), 0);
    CXRMap reread;
    ASSERT_EQ(CXRMapSerializer().Load(reread, path), 1);
    EXPECT_EQ(reread.GetStarCount(), 1);
    // Opened again, the map is unchanged: Open of another asks nothing.
    prompt.shown.clear();
    ChooseMenu("File", "Open...");
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_FALSE(frame->IsModified());
    // A change of the details only, then Open answered No: the file's map comes back.
    frame->RunCommand(mapcmd::AllowHomelessPlayers);
    EXPECT_TRUE(frame->IsModified());
    frame->RunCommand(mapcmd::AllowHomelessPlayers);
    EXPECT_FALSE(frame->IsModified()) << "a change undone by hand";
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(35, 35));
    prompt.shown.clear();
    prompt.answers = {PromptAnswer::No};
    ChooseMenu("File", "Open...");
    EXPECT_EQ(prompt.shown, std::vector<std::string>{"Vekran2 Map Editor: Save changes to " + path + "?"});
    EXPECT_EQ(frame->Document().GetStarCount(), 1);
    // Exit, answered No: the window closes and the file keeps the map it held.
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(35, 35));
    const std::string bytes = FileBytes(path);
    prompt.answers = {PromptAnswer::No};
    ChooseMenu("File", "Exit");
    EXPECT_TRUE(FrameClosed());
    EXPECT_EQ(FileBytes(path), bytes);
    frame = nullptr;
    fs::remove_all(folder);
}

TEST_F(MapEditorFrameTest, ModeKeysChangeTheModeAndKeysWithoutAHandlerDoNothing) {
    frame->RunCommand(mapcmd::ResourceMode);
    EXPECT_EQ(frame->GetMode(), mapcmd::ResourceMode);
    EXPECT_STREQ(frame->GetPreview()->GetName(), "ResourceSelection");
    // The same mode again changes nothing.
    ISceneNode* preview = frame->GetPreview();
    frame->RunCommand(mapcmd::ResourceMode);
    EXPECT_EQ(frame->GetPreview(), preview);
    for (int32_t id : {mapcmd::Copy, mapcmd::Paste, mapcmd::Cut, mapcmd::Undo, mapcmd::Print, mapcmd::NextPane}) {
        frame->RunCommand(id);
    }
    EXPECT_EQ(frame->GetMode(), mapcmd::ResourceMode);
    EXPECT_TRUE(prompt.shown.empty());
    frame->RunCommand(mapcmd::SelectMode);
    EXPECT_EQ(frame->GetPreview(), nullptr);
}

TEST_F(MapEditorFrameTest, ThePaintPacingKeepsAtMostOnePaintPending) {
    CMapEditorCanvas* canvas = frame->Canvas();
    canvas->StopPacing();
    EXPECT_TRUE(canvas->PaceOnce());
    EXPECT_FALSE(canvas->PaceOnce());
    EXPECT_TRUE(canvas->IsPaintPending());
    PumpEditorEvents();
    EXPECT_FALSE(canvas->IsPaintPending());
    EXPECT_TRUE(canvas->PaceOnce());
}

// A view that paints slower than its pace (a busy machine) still leaves the window library's queue
// empty between passes: the next pass waits from the paint's end. Otherwise a yield, which runs
// until the queue is empty (the input simulator yields after every event), runs on paint after
// paint. Here the first 20 paints are slow, and no yield may take more than a few of them.
TEST_F(MapEditorFrameTest, APaintSlowerThanThePaceLeavesTheQueueRunningDry) {
    CMapEditorCanvas* canvas = frame->Canvas();
    ASSERT_TRUE(canvas->IsPacing());
    constexpr int kSlowPaints = 20;
    int paints = 0;
    canvas->SetPaintHandler([&paints] {
        if (++paints <= kSlowPaints) {
            wxMilliSleep(40);
        }
    });
    int mostInOneYield = 0;
    for (int i = 0; i < 200 && paints < kSlowPaints; ++i) {
        const int before = paints;
        wxYield();
        mostInOneYield = std::max(mostInOneYield, paints - before);
        wxMilliSleep(5);
    }
    canvas->SetPaintHandler([this] { frame->PaintNow(); });
    EXPECT_GE(paints, 3) << "the view did not paint";
    EXPECT_LE(mostInOneYield, 3) << "a yield ran on through " << mostInOneYield << " paints";
}

// A process that notes each update's list and elapsed time.
class PaceProbe : public CProcess {
public:
    PaceProbe(std::vector<std::string>& journal, std::string list)
        : CProcess(0), m_journal(journal), m_list(std::move(list)) {}
    void OnUpdate(int32_t elapsedMs) override {
        CProcess::OnUpdate(elapsedMs);
        m_journal.push_back(m_list);
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_list;
};

// Each pass updates the first process list, then the second, whether or not a paint is pending;
// every 1000th writes the average time left, which a pass shorter than a second leaves whole.
TEST_F(MapEditorFrameTest, EachPaceUpdatesBothProcessListsAndEveryThousandthReportsTheTimeLeft) {
    CMapEditorCanvas* canvas = frame->Canvas();
    canvas->StopPacing();
    std::vector<std::string> journal;
    canvas->SecondProcesses().Attach(ProcessPtr(new PaceProbe(journal, "second")));
    canvas->FirstProcesses().Attach(ProcessPtr(new PaceProbe(journal, "first")));
    std::vector<std::string> lines;
    os::SetDebugOutputSink([&lines](std::string_view text) { lines.emplace_back(text); });
    for (int pass = 0; pass < 1000; ++pass) {
        canvas->PaceOnce();
    }
    os::SetDebugOutputSink({});
    ASSERT_EQ(journal.size(), 2000u);
    EXPECT_EQ(journal[0], "first");
    EXPECT_EQ(journal[1], "second");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first"), 1000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Average Time Left: 16666.67 / 1000 = 16.67\n");
    canvas->FirstProcesses().DeleteAllProcesses(true);
    canvas->SecondProcesses().DeleteAllProcesses(true);

    const struct {
        int64_t passMs;
        double timeLeft;
        int32_t wait;
    } cases[] = {{0, 16.666666, 16}, {999, 16.666666, 16}, {1500, 15.666666, 15}, {17000, -0.333334, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CMapEditorCanvas::TimeLeftAfter(c.passMs), c.timeLeft, 1e-9) << c.passMs;
        EXPECT_EQ(CMapEditorCanvas::WaitAfter(CMapEditorCanvas::TimeLeftAfter(c.passMs)), c.wait) << c.passMs;
    }
}

// Every kind of object on a small map, drawn and shown in the frame.
TEST_F(MapEditorFrameTest, APictureOfTheFrameWithEveryKindOfObject) {
    GetPlacementTemplate().ship.model = "Battleship";
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    const struct {
        int32_t mode;
        int32_t tx, ty;
    } places[] = {{mapcmd::PlanetMode, 22, 21},        {mapcmd::PlanetMode, 18, 19},
                  {mapcmd::ResourceMode, 26, 16},      {mapcmd::ShipMode, 16, 25},
                  {mapcmd::AsteroidFieldMode, 26, 25}, {mapcmd::AscensionCrystalMode, 14, 14}};
    for (const auto& place : places) {
        frame->SetMode(place.mode);
        EXPECT_TRUE(ClickTile(place.tx, place.ty)) << LastShown();
        const CXRMapObject* placed = frame->Document().FindObjectAt(place.tx, place.ty);
        ASSERT_NE(placed, nullptr);
        EXPECT_NE(frame->NodeOf(placed), nullptr) << placed->GetName();
    }
    camera->SetDistance(2300, true);
    camera->SetTarget(gfx::Vec2(2050, 2000));
    Settle();
    frame->PaintNow();
    PumpEditorEvents();
    frame->PaintNow();
    wxYield();
    // The view reads from the content folder; the picture goes to the build folder.
    const std::string picture = (previousFolder / "Tessaro.png").string();
    EXPECT_TRUE(SaveWindowPicture(frame, picture));
    wxImage shot(picture, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    // The view is not empty: the star's tile is bright in the picture.
    const wxPoint star = frame->Canvas()->ClientToScreen(PointOfTile(20, 20)) - frame->GetScreenPosition();
    int brightest = 0;
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = std::clamp(star.x + dx, 0, shot.GetWidth() - 1),
                      y = std::clamp(star.y + dy, 0, shot.GetHeight() - 1);
            brightest = std::max(brightest, shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y));
        }
    }
    EXPECT_GT(brightest, 300);
}

// ---- the object dialogs, driven through their controls ----

TEST_F(MapEditorFrameTest, StarDialogValuesLandOnTrackbarStepsAndOkNamesAnEmptyNameByItsTile) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(17, 31));
    CXRStar* star = frame->Document().GetStars()[0].get();
    star->SetSize(75.6f);
    star->SetPattern(0.5f);
    star->SetDensity(0.48f);
    star->SetRotationSpeed(0.02f + 5 * 0.0006f);
    star->SetName("Vega");
    ISceneNode* before = frame->NodeOf(star);
    {
        CStarDlg dialog(frame, frame, star);
        EXPECT_EQ(dialog.SizeBar().GetPosition(), 75);
        EXPECT_EQ(dialog.PatternBar().GetPosition(), 1);
        // A value stored from a step comes back on its own step.
        EXPECT_EQ(dialog.DensityBar().GetPosition(), 12);
        EXPECT_EQ(dialog.RotationBar().GetPosition(), 5);
        // Typed past the range: clamped, and the edit shows the clamped position.
        dialog.SizeBar().Edit()->ChangeValue("150");
        dialog.SizeBar().TakeEditText();
        EXPECT_EQ(dialog.SizeBar().GetPosition(), 100);
        EXPECT_EQ(dialog.SizeBar().Edit()->GetValue(), "100");
        dialog.SizeBar().Edit()->ChangeValue("abc");
        dialog.SizeBar().TakeEditText();
        EXPECT_EQ(dialog.SizeBar().GetPosition(), 50);
        // The node shows the working values at once; Cancel puts the star's own back.
        EXPECT_NE(frame->NodeOf(star), before);
        EXPECT_FLOAT_EQ(GetPlacementTemplate().star.size, 50.0f);
        dialog.Cancel();
        EXPECT_FLOAT_EQ(star->GetSize(), 75.6f);
        EXPECT_NE(frame->NodeOf(star), nullptr);
    }
    {
        CStarDlg dialog(frame, frame, star);
        dialog.NameEdit()->ChangeValue("");
        dialog.Ok();
        EXPECT_FLOAT_EQ(star->GetSize(), 75.0f);
        EXPECT_FLOAT_EQ(star->GetPattern(), 0.75f);
        EXPECT_FLOAT_EQ(star->GetDensity(), 12 * 0.04f);
        EXPECT_EQ(star->GetName(), "Star [1,2].[17,31]");
        EXPECT_FALSE(star->GetCustomName());
    }
    // An unchanged dialog's OK changes nothing any more.
    for (int i = 0; i < 3; ++i) {
        CStarDlg dialog(frame, frame, star);
        dialog.Ok();
    }
    EXPECT_FLOAT_EQ(star->GetDensity(), 12 * 0.04f);
    EXPECT_FLOAT_EQ(star->GetRotationSpeed(), 5 * 0.0006f + 0.02f);
}

// The star dialog lists the game's star types: a star made a "Blue Giant" there is drawn with the
// blue giant's texture and written with the number the game's data gives the blue giant.
TEST_F(MapEditorFrameTest, AStarChosenInTheDialogIsTheGamesStarTypeOfThatName) {
    // The view is not looked at: no frames drawn while events are pumped.
    frame->Canvas()->StopPacing();
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    CXRStar* star = frame->Document().GetStars()[0].get();
    {
        CStarDlg dialog(frame, frame, star);
        dialog.Show();
        PumpEditorEvents();
        dialog.ColourList()->SetFocus();
        PumpEditorEvents();
        simulator.Select("Blue Giant");
        PumpEditorEvents();
        ASSERT_EQ(dialog.ColourList()->GetStringSelection(), "Blue Giant");
        ClickNearLeftEdge(dialog.FindWindow(wxID_OK));
    }
    auto* node = dynamic_cast<CStarGraphic*>(frame->NodeOf(star));
    ASSERT_NE(node, nullptr);
    const fs::path folder = fs::temp_directory_path() / ("tessaro_startype_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Blue.XR2Map").string();
    ASSERT_TRUE(frame->SaveMap(path));
    pugi::xml_document map;
    ASSERT_TRUE(map.load_file(path.c_str()));
    const int32_t written = map.child("XR2Map").child("Star").child("Type").text().as_int(-1);
    // The game's data: the star type of that number.
    pugi::xml_document types;
    ASSERT_TRUE(types.load_file((std::string(HALVANE_SOURCE_DIR) + "/Content/Data/English/StarTypes.xml").c_str()));
    const pugi::xml_node type = types.child("StarTypes").find_child([written](const pugi::xml_node& record) {
        return record.child("Type").text().as_int(-1) == written;
    });
    ASSERT_TRUE(type) << written;
    EXPECT_STREQ(type.child_value("DisplayName"), "Blue Giant");
    EXPECT_STREQ(MapEditorStarTexture(star->GetType()), "BlueGiant.png");
    fs::remove_all(folder);
}

TEST_F(MapEditorFrameTest, PlanetDialogQuantisesSizeGivesARingItsDefaultsAndMovesTheHomeworld) {
    CXRPlanet* planet = PlacePlanetBesideAStar();
    ASSERT_NE(planet, nullptr);
    planet->SetSize(40);
    planet->SetRotationSpeed(0.05f);
    planet->SetOwner(3);
    ASSERT_EQ(frame->Document().SetHomeworld(3, planet), 0);
    {
        CPlanetDlg dialog(frame, frame, planet);
        EXPECT_EQ(dialog.SizeBar().GetPosition(), 35);
        EXPECT_EQ(dialog.RotationBar().GetPosition(), 5);
        EXPECT_TRUE(dialog.HomeworldBox()->GetValue());
        dialog.ChooseSatellite(CPlanetDlg::kRing);
        // A new owner with Homeworld ticked: the old owner's entry lets the planet go.
        dialog.OwnerList()->SetSelection(4);
        dialog.Ok();
    }
    EXPECT_FLOAT_EQ(planet->GetSize(), 35.0f);
    EXPECT_FLOAT_EQ(planet->GetRotationSpeed(), 0.05f);
    ASSERT_NE(planet->GetSatellite(), nullptr);
    EXPECT_EQ(planet->GetSatellite()->GetSatelliteKind(), CXRSatellite::kRing);
    EXPECT_FLOAT_EQ(planet->GetSatellite()->GetSatelliteSize(), 5.0f);
    EXPECT_FLOAT_EQ(planet->GetSatellite()->GetOrbit(), 100.0f);
    EXPECT_FLOAT_EQ(planet->GetSatellite()->GetOrbitSpeed(), 0.5f);
    EXPECT_EQ(planet->GetOwner(), 4);
    EXPECT_EQ(frame->Document().GetHomeworld(4), planet);
    EXPECT_EQ(frame->Document().GetHomeworld(3), nullptr);
    EXPECT_NE(frame->NodeOf(planet), nullptr);
    // None then Cancel: the ring stays; the empty owner entry writes -1.
    {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.ChooseSatellite(CPlanetDlg::kNoSatellite);
        dialog.Cancel();
    }
    EXPECT_NE(planet->GetSatellite(), nullptr);
    {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.SatelliteRotationBar().Edit()->ChangeValue("-50");
        dialog.SatelliteRotationBar().TakeEditText();
        dialog.OwnerList()->SetSelection(14);
        dialog.Ok();
    }
    EXPECT_FLOAT_EQ(planet->GetSatellite()->GetOrbitSpeed(), -0.5f);
    EXPECT_EQ(planet->GetOwner(), -1);
    EXPECT_EQ(frame->Document().GetHomeworld(4), nullptr);
}

// A homeworld's markers (its owner's logo and crown) frame the planet: given a ring, which reaches
// far beyond the planet, they stay where they stood, off the star beside it.
TEST_F(MapEditorFrameTest, ARingedHomeworldsMarkersFrameThePlanetNotItsRing) {
    CXRPlanet* planet = PlacePlanetBesideAStar();
    ASSERT_NE(planet, nullptr);
    planet->SetOwner(3);
    ASSERT_EQ(frame->Document().SetHomeworld(3, planet), 0);
    frame->RefreshObjectNode(planet);
    // The view close over the star (the planet's markers show with its model, not its icon).
    camera->SetDistance(2300, true);
    camera->SetTarget(gfx::Vec2(2050, 2100));
    const auto markerExtent = [&] {
        Settle();
        frame->PaintNow();
        PumpEditorEvents();
        frame->PaintNow();
        wxYield();
        auto* wrapper = dynamic_cast<CMapEditorOverlayWrapper*>(frame->NodeOf(planet));
        return wrapper != nullptr ? wrapper->LastMarkerExtent() : gfx::Vec4(0, 0, 0, 0);
    };
    const gfx::Vec4 plain = markerExtent();
    ASSERT_GT(plain.z - plain.x, 0.0f) << "no markers drawn around the planet";
    {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.ChooseSatellite(CPlanetDlg::kRing);
        dialog.Ok();
    }
    ASSERT_NE(planet->GetSatellite(), nullptr);
    const gfx::Vec4 ringed = markerExtent();
    EXPECT_NEAR(ringed.x, plain.x, 1.0f);
    EXPECT_NEAR(ringed.y, plain.y, 1.0f);
    EXPECT_NEAR(ringed.z, plain.z, 1.0f);
    EXPECT_NEAR(ringed.w, plain.w, 1.0f);
    const wxPoint star = PointOfTile(20, 20);
    EXPECT_FALSE(star.x >= ringed.x && star.x <= ringed.z && star.y >= ringed.y && star.y <= ringed.w)
        << "the markers frame the star";
}

// The owner lists of the ship and planet dialogs, opened by a click, drop below their boxes and stay
// whole on the screen, whichever owner is chosen (a choice's menu stood over its box from the chosen
// row up, the rows above it reaching off the screen); a click on a row takes that owner.
TEST_F(MapEditorFrameTest, TheOwnerListsDropBelowTheirBoxesWholeOnTheScreen) {
    frame->Canvas()->StopPacing();
    CXRPlanet* planet = PlacePlanetBesideAStar();
    ASSERT_NE(planet, nullptr);
    frame->SetMode(mapcmd::ShipMode);
    ASSERT_TRUE(ClickTile(12, 12));
    ASSERT_EQ(frame->Document().GetShipCount(), 1);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const auto opensBelow = [&](wxDialog& dialog, auto* list) {
        dialog.Show();
        PumpEditorEvents();
        for (const int chosen : {0, static_cast<int>(list->GetCount()) - 1}) {
            SCOPED_TRACE(chosen);
            list->SetSelection(chosen);
            ClickNearLeftEdge(list);
            for (int wait = 0; wait < 10; ++wait) {
                PumpEditorEvents();
                wxMilliSleep(10);
            }
            const std::vector<wxRect> popups = ShownPopups({frame, &dialog});
            ASSERT_EQ(popups.size(), 1u) << "the list did not open";
            const wxRect box = list->GetScreenRect();
            EXPECT_GE(popups[0].GetTop(), box.GetBottom() - 1) << "the list opens over its box";
            EXPECT_TRUE(screen.Contains(popups[0])) << "the list reaches off the screen";
            // The first owner taken from the list with a click on its row.
            simulator.MouseMove(popups[0].GetTopLeft() + wxPoint(12, 6));
            PumpEditorEvents();
            simulator.MouseClick();
            for (int wait = 0; wait < 10; ++wait) {
                PumpEditorEvents();
                wxMilliSleep(10);
            }
            EXPECT_TRUE(ShownPopups({frame, &dialog}).empty()) << "a click on a row did not close the list";
            EXPECT_EQ(list->GetSelection(), 0);
        }
    };
    {
        CPlanetDlg dialog(frame, frame, planet);
        opensBelow(dialog, dialog.OwnerList());
        dialog.Cancel();
    }
    {
        CShipDlg dialog(frame, frame, frame->Document().GetShips()[0].get());
        opensBelow(dialog, dialog.RaceList());
        dialog.Cancel();
    }
}

// Choosing Moon for a planet without a satellite shows the values OK then saves (the new moon's own
// defaults), not the trackbars' starting positions.
TEST_F(MapEditorFrameTest, PlanetDialogShowsANewMoonsSavedValues) {
    CXRPlanet* planet = PlacePlanetBesideAStar();
    ASSERT_NE(planet, nullptr);
    ASSERT_EQ(planet->GetSatellite(), nullptr);
    CPlanetDlg dialog(frame, frame, planet);
    dialog.Show();
    PumpEditorEvents();
    auto click = [&](wxWindow* control) { ClickNearLeftEdge(control); };
    click(dialog.SatelliteButton(CPlanetDlg::kMoon));
    ASSERT_EQ(dialog.SatelliteChoice(), CPlanetDlg::kMoon);
    const struct {
        CDialogTrackbar& bar;
        int shown;
    } cases[] = {{dialog.SatelliteSizeBar(), 5},
                 {dialog.SatelliteRotationBar(), 50},
                 {dialog.OrbitBar(), 100},
                 {dialog.Tilt1Bar(), 0},
                 {dialog.Tilt2Bar(), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.bar.Slider()->GetValue(), c.shown) << c.bar.Slider()->GetId();
        EXPECT_EQ(c.bar.Edit()->GetValue(), std::to_string(c.shown)) << c.bar.Edit()->GetId();
    }
    click(dialog.FindWindow(wxID_OK));
    const CXRSatellite* moon = planet->GetSatellite();
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->GetSatelliteKind(), CXRSatellite::kMoon);
    EXPECT_FLOAT_EQ(moon->GetSatelliteSize(), 5.0f);
    EXPECT_FLOAT_EQ(moon->GetOrbitSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(moon->GetOrbit(), 100.0f);
}

// While the dialog previews a homeworld's new look its map icon stays the homeworld's large race
// logo; None with Cancel keeps the moon, None with OK takes it away; Prestige takes digits only.
TEST_F(MapEditorFrameTest, PlanetDialogPreviewKeepsThePlanetsIconsAndNoneTakesTheMoonOnlyOnOk) {
    // The view is not looked at: no frames drawn while the dialog's events are pumped.
    frame->Canvas()->StopPacing();
    CXRPlanet* planet = PlacePlanetBesideAStar();
    ASSERT_NE(planet, nullptr);
    planet->SetOwner(3);
    ASSERT_EQ(frame->Document().SetHomeworld(3, planet), 0);
    auto moon = std::make_unique<CXRSatellite>();
    moon->SetPlanet(planet);
    planet->SetSatellite(std::move(moon));
    frame->RefreshObjectNode(planet);
    auto icon = [&] { return dynamic_cast<CMapEditorOverlayWrapper*>(frame->NodeOf(planet)); };
    ASSERT_NE(icon(), nullptr);
    const float homeworldScale = icon()->GetIconScale();
    wxUIActionSimulator& input = simulator;
    auto click = [&](wxWindow* control) { ClickNearLeftEdge(control); };
    {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.Show();
        PumpEditorEvents();
        const ISceneNode* before = frame->NodeOf(planet);
        const int32_t quality = dialog.QualityBar().GetPosition();
        dialog.QualityBar().Slider()->SetFocus();
        PumpEditorEvents();
        input.Char(WXK_RIGHT);
        PumpEditorEvents();
        ASSERT_EQ(dialog.QualityBar().GetPosition(), quality + 1);
        ASSERT_NE(frame->NodeOf(planet), before) << "the key previewed the new quality";
        ASSERT_NE(icon(), nullptr);
        EXPECT_FLOAT_EQ(icon()->GetIconScale(), homeworldScale);
        EXPECT_EQ(icon()->GetIconName(), "./Race/RaceLogo03.png");
        click(dialog.SatelliteButton(CPlanetDlg::kNoSatellite));
        ASSERT_EQ(dialog.SatelliteChoice(), CPlanetDlg::kNoSatellite);
        click(dialog.FindWindow(wxID_CANCEL));
    }
    EXPECT_NE(planet->GetSatellite(), nullptr);
    {
        CPlanetDlg dialog(frame, frame, planet);
        dialog.Show();
        PumpEditorEvents();
        click(dialog.SatelliteButton(CPlanetDlg::kNoSatellite));
        // Prestige takes digits only: the sign typed before them is refused.
        ASSERT_EQ(dialog.PrestigeEdit()->GetValue(), "0");
        dialog.PrestigeEdit()->SetFocus();
        PumpEditorEvents();
        input.Char(WXK_END);
        input.Text("-7");
        PumpEditorEvents();
        click(dialog.FindWindow(wxID_OK));
    }
    EXPECT_EQ(planet->GetInfluence(), 7);
    EXPECT_EQ(planet->GetSatellite(), nullptr);
    EXPECT_EQ(frame->Document().GetHomeworld(3), planet);
}

TEST_F(MapEditorFrameTest, ResourceCancelKeepsTheTypeWhileTheTemplateKeepsTheChoice) {
    frame->SetMode(mapcmd::ResourceMode);
    ASSERT_TRUE(ClickTile(10, 10));
    CXRResource* resource = frame->Document().GetResources()[0].get();
    resource->SetType(3);
    {
        CResourceDlg dialog(frame, frame, resource);
        EXPECT_EQ(dialog.TypeList()->GetStringSelection(), "Economy (green)");
        EXPECT_EQ(dialog.TileXEdit()->GetValue(), "10");
        dialog.TypeList()->SetSelection(3);
        dialog.TakeType();
        dialog.Cancel();
    }
    EXPECT_EQ(resource->GetType(), 3);
    EXPECT_EQ(GetPlacementTemplate().resource.type, 4);
    {
        CResourceDlg dialog(frame, frame, resource);
        dialog.TypeList()->SetSelection(4);
        dialog.TakeType();
        dialog.Ok();
    }
    EXPECT_EQ(resource->GetType(), 5);
}

TEST_F(MapEditorFrameTest, AsteroidFieldAndCrystalDialogs) {
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(35, 10));
    frame->SetMode(mapcmd::AsteroidFieldMode);
    ASSERT_TRUE(ClickTile(40, 7));
    CXRAsteroidField* field = frame->Document().GetAsteroidFields()[0].get();
    const int32_t seed = field->GetRandomSeed();
    {
        CAsteroidFieldDlg dialog(frame, frame, field);
        EXPECT_EQ(dialog.CountEdit()->GetValue(), "10");
        dialog.NameEdit()->ChangeValue("");
        dialog.Ok();
    }
    EXPECT_EQ(field->GetName(), "Asteroid Field [2,0].[40,7]");
    EXPECT_FALSE(field->GetCustomName());
    EXPECT_EQ(field->GetRandomSeed(), seed);
    EXPECT_EQ(field->GetNumAsteroids(), 10);
    frame->SetMode(mapcmd::AscensionCrystalMode);
    ASSERT_TRUE(ClickTile(5, 6));
    CXRAscensionCrystal* crystal = frame->Document().GetAscensionCrystals()[0].get();
    CAscensionCrystalDlg dialog(frame, frame, crystal);
    EXPECT_EQ(dialog.TileXEdit()->GetValue(), "5");
    EXPECT_EQ(dialog.TileYEdit()->GetValue(), "6");
    dialog.Ok();
    EXPECT_NE(frame->NodeOf(crystal), nullptr);
}

TEST_F(MapEditorFrameTest, ShipDialogNamesAShipWithoutOneAndOkWritesEvenWithoutANode) {
    CXRShip* ship = nullptr;
    ASSERT_EQ(frame->Document().AddShip(12, 12, &ship), 0);
    ship->SetType("NoSuchDesign");
    ship->SetModel("NoSuchModel");
    ship->SetName("Lonely 1");
    ASSERT_EQ(frame->NodeOf(ship), nullptr);
    CShipDlg dialog(frame, frame, ship);
    const std::string shown = dialog.NameEdit()->GetValue().ToStdString();
    EXPECT_EQ(shown.rfind("NoSuchDesign ", 0), 0u);
    EXPECT_LT(std::atoi(shown.c_str() + 13), 1000);
    ASSERT_GT(dialog.TypeList()->GetCount(), 0u);
    dialog.RaceList()->SetSelection(5);
    dialog.TakeRace();
    dialog.Ok();
    EXPECT_EQ(ship->GetDisplayName(), shown);
    EXPECT_EQ(ship->GetOwner(), 5);
}

// A ship placed by a click with the template the editor starts with is of a design of the rules
// and is drawn; a name typed in its dialog is kept by OK, for a ship drawn and for one without a
// node alike, and saved with the map.
TEST_F(MapEditorFrameTest, AShipPlacedWithTheStartTemplateIsDrawnAndItsTypedNameIsSaved) {
    // The view is not looked at: no frames drawn while events are pumped.
    frame->Canvas()->StopPacing();
    GetPlacementTemplate() = PlacementTemplate{};
    frame->RunCommand(mapcmd::ShipMode);
    EXPECT_NE(frame->GetPreview(), nullptr);
    const wxPoint at = frame->Canvas()->ClientToScreen(PointOfTile(12, 12));
    simulator.MouseMove(at);
    PumpEditorEvents();
    simulator.MouseClick();
    PumpEditorEvents();
    ASSERT_EQ(frame->Document().GetShipCount(), 1);
    CXRShip* drawn = frame->Document().GetShips()[0].get();
    EXPECT_NE(frame->NodeOf(drawn), nullptr) << "the start template's ship has a model";
    std::vector<CComponentDef*> designs;
    GetComponentsOfClass(kComponentShip, designs);
    EXPECT_TRUE(std::any_of(designs.begin(), designs.end(), [&](CComponentDef* design) {
        return drawn->GetType() == design->GetName();
    })) << drawn->GetType();
    CXRShip* bare = nullptr;
    ASSERT_EQ(frame->Document().AddShip(30, 30, &bare), 0);
    bare->SetType(drawn->GetType());
    bare->SetModel("NoSuchModel");
    bare->SetName("Bare");
    ASSERT_EQ(frame->NodeOf(bare), nullptr);
    const struct {
        CXRShip* ship;
        const char* typed;
    } cases[] = {{drawn, "Vanguard"}, {bare, "Lantern"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CShipDlg dialog(frame, frame, c.ship);
        dialog.Show();
        PumpEditorEvents();
        ClickNearLeftEdge(dialog.NameEdit());
        dialog.NameEdit()->SelectAll();
        simulator.Text(c.typed);
        PumpEditorEvents();
        ASSERT_EQ(dialog.NameEdit()->GetValue(), c.typed);
        ClickNearLeftEdge(dialog.FindWindow(wxID_OK));
        EXPECT_EQ(c.ship->GetDisplayName(), c.typed);
    }
    const fs::path folder = fs::temp_directory_path() / ("tessaro_ships_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "Ships.XR2Map").string();
    ASSERT_TRUE(frame->SaveMap(path));
    const std::string text = FileBytes(path);
    EXPECT_NE(text.find("Name=\"Vanguard\""), std::string::npos) << text;
    EXPECT_NE(text.find("Name=\"Lantern\""), std::string::npos) << text;
    fs::remove_all(folder);
}

// The type changed in the ship dialog from the keyboard (Tab from the name, then Down): a name typed
// before is kept, in the box and by OK; a ship whose name was not typed is named after its new
// type, and OK writes the name the box shows.
TEST_F(MapEditorFrameTest, AChangeOfTypeKeepsATypedNameAndOkWritesTheNameTheBoxShows) {
    frame->Canvas()->StopPacing();
    GetPlacementTemplate() = PlacementTemplate{};
    frame->SetMode(mapcmd::ShipMode);
    ASSERT_TRUE(ClickTile(12, 12, true));
    ASSERT_TRUE(ClickTile(30, 30));
    ASSERT_EQ(frame->Document().GetShipCount(), 2);
    const struct {
        CXRShip* ship;
        const char* typed;
    } cases[] = {{frame->Document().GetShips()[0].get(), "Vanguard"}, {frame->Document().GetShips()[1].get(), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CShipDlg dialog(frame, frame, c.ship);
        dialog.Show();
        PumpEditorEvents();
        ASSERT_GT(dialog.TypeList()->GetCount(), 1u);
        ClickNearLeftEdge(dialog.NameEdit());
        if (*c.typed != '\0') {
            dialog.NameEdit()->SelectAll();
            simulator.Text(c.typed);
            PumpEditorEvents();
        }
        const wxString before = dialog.NameEdit()->GetValue();
        const int type = dialog.TypeList()->GetSelection();
        simulator.Char(WXK_TAB);
        PumpEditorEvents();
        simulator.Char(type + 1 < static_cast<int>(dialog.TypeList()->GetCount()) ? WXK_DOWN : WXK_UP);
        PumpEditorEvents();
        ASSERT_NE(dialog.TypeList()->GetSelection(), type) << "the key did not change the type";
        const wxString shown = dialog.NameEdit()->GetValue();
        if (*c.typed != '\0') {
            EXPECT_EQ(shown, c.typed);
        } else {
            EXPECT_NE(shown, before) << "the ship keeps the name of its old type";
        }
        ClickNearLeftEdge(dialog.FindWindow(wxID_OK));
        EXPECT_EQ(c.ship->GetDisplayName(), shown.ToStdString());
    }
}

// A ship's map icon is drawn in its owner's race colour, whatever its hull's colour (a dark hull
// gave an icon that could not be seen on the map).
TEST_F(MapEditorFrameTest, EveryOwnersShipIconIsDrawnInItsRaceColour) {
    // The view is not looked at: no frames drawn while events are pumped.
    frame->Canvas()->StopPacing();
    GetPlacementTemplate() = PlacementTemplate{};
    frame->SetMode(mapcmd::ShipMode);
    ASSERT_TRUE(ClickTile(12, 12));
    CXRShip* ship = frame->Document().GetShips()[0].get();
    for (int32_t slot = 0; slot < 14; ++slot) {
        SCOPED_TRACE(slot);
        ship->SetOwner(slot);
        frame->RefreshObjectNode(ship);
        auto* icon = dynamic_cast<CMapEditorOverlayWrapper*>(frame->NodeOf(ship));
        ASSERT_NE(icon, nullptr);
        gfx::Color race(0, 0, 0, 0);
        ASSERT_TRUE(RaceColour(frame->Races(), slot, "RaceColor", &race));
        const gfx::Color drawn = icon->GetIconColor();
        EXPECT_NEAR(drawn.r, race.r, 1e-4f);
        EXPECT_NEAR(drawn.g, race.g, 1e-4f);
        EXPECT_NEAR(drawn.b, race.b, 1e-4f);
        EXPECT_EQ(icon->GetIconName(), "./Overlays/Scout_16.png");
        EXPECT_NE(icon->GetIconTexture(), nullptr);
    }
}

// Every kind of object with an icon finds its picture: asteroid fields and crystals (named in the
// expansions' folders) and the planets of every owner slot (three of them with logos of their own).
TEST_F(MapEditorFrameTest, EveryObjectIconAndOwnerLogoIsFound) {
    // The view is not looked at: no frames drawn while events are pumped.
    frame->Canvas()->StopPacing();
    frame->SetMode(mapcmd::StarMode);
    ASSERT_TRUE(ClickTile(20, 20));
    frame->SetMode(mapcmd::PlanetMode);
    ASSERT_TRUE(ClickTile(21, 22));
    frame->SetMode(mapcmd::AsteroidFieldMode);
    ASSERT_TRUE(ClickTile(26, 25));
    frame->SetMode(mapcmd::AscensionCrystalMode);
    ASSERT_TRUE(ClickTile(14, 14));
    auto icon = [&](const CXRMapObject* object) {
        return dynamic_cast<CMapEditorOverlayWrapper*>(frame->NodeOf(object));
    };
    for (const CXRMapObject* object :
         {static_cast<const CXRMapObject*>(frame->Document().GetAsteroidFields()[0].get()),
          static_cast<const CXRMapObject*>(frame->Document().GetAscensionCrystals()[0].get())}) {
        SCOPED_TRACE(object->GetName());
        ASSERT_NE(icon(object), nullptr);
        EXPECT_NE(icon(object)->GetIconTexture(), nullptr) << icon(object)->GetIconName();
    }
    CXRPlanet* planet = frame->Document().GetPlanets()[0].get();
    for (int32_t slot = 0; slot < 14; ++slot) {
        SCOPED_TRACE(slot);
        planet->SetOwner(slot);
        frame->RefreshObjectNode(planet);
        ASSERT_NE(icon(planet), nullptr);
        EXPECT_NE(icon(planet)->GetIconTexture(), nullptr) << icon(planet)->GetIconName();
        EXPECT_NE(icon(planet)->GetMarker(4).texture, nullptr) << icon(planet)->GetMarker(4).name;
    }
}

TEST_F(MapEditorFrameTest, NewMapAndDetailsDialogs) {
    CNewMapDlg newMap(frame);
    ASSERT_EQ(newMap.SizeList()->GetCount(), 7u);
    EXPECT_EQ(newMap.SizeList()->GetString(0), "Tiny (3x3)");
    EXPECT_EQ(newMap.SizeList()->GetString(6), "Immense (22x22)");
    newMap.SizeList()->SetSelection(4);
    newMap.Finish(wxID_CANCEL);
    EXPECT_EQ(newMap.GetSizeIndex(), 4);
    CMapDetailsDlg details(frame, "Old", "Text", 9);
    EXPECT_EQ(details.SizeList()->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(details.SizeList()->IsEnabled());
    details.TitleEdit()->ChangeValue(std::string(1200, 'T'));
    details.DescriptionEdit()->ChangeValue(std::string(6000, 'D'));
    details.TakeTexts();
    EXPECT_EQ(details.GetTitleText().size(), 999u);
    EXPECT_EQ(details.GetDescription().size(), 4999u);
    EXPECT_TRUE(IsWebAddress("https://example.org/"));
    EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
    EXPECT_FALSE(IsWebAddress("javascript:alert(1)"));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!StartEditorTestFramework(argc, argv)) {
        return 1;
    }
    int result = RUN_ALL_TESTS();
    StopEditorTestFramework();
    return result;
}
