/*
 * Runs the map editor's main window: one map document, the 3D scene that shows it and the commands
 * that change them. Menu, toolbar and accelerator events reach OnMenu as toolkit ids, become
 * command numbers for RunCommand, and end in a change to the document followed by a rebuild of the
 * scene nodes concerned. The document owns the objects, while m_nodes, m_ids and m_objects refer
 * to them by pointer, so a removal has to be carried through all of these. Nodes can be made once
 * InitScene has built the scene, and ShutdownScene takes them down before the application goes.
 * Unsaved changes are found by comparing serialized texts, not by a flag.
 */
#include "MapEditorFrame.h"

#include "EditorFileFault.h"
#include "MapEditorCanvas.h"
#include "MapEditorDialogs.h"

#include "MapEditorPaths.h"
#include "MapEditorScenery.h"
#include "MapEditorShipGraphics.h"
#include "MapObjectOverlays.h"
#include "MapSerializer.h"

#include "Graphics/GraphicsUtilities.h"
#include "Graphics/Starbox.h"

#include "EditorText.h"

#include "MapEditorGraphicsFactory.h"
#include "MapEditorOverlayWrapper.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Os/Paths.h"

#include "Rendra/Application.h"
#include "Rendra/Camera.h"
#include "Rendra/ResourceManager.h"
#include "Rendra/Scene.h"

#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignFile.h"

#include <pugixml.hpp>

#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The caption of the editor's own questions.
constexpr const char* kEditorCaption = "Vekran2 Map Editor";

// A command's menu, tool and key id.
constexpr int ToolkitId(int32_t command) {
    // OnMenu adds the same offset back, so a command number survives the trip through a toolkit
    // event. Both directions must use this one constant.
    return command - mapcmd::kToolkitIdOffset;
}

// The toolbar's mode buttons: a 16 x 15 picture of the kind's first letter.
wxBitmap ModeButtonPicture(const char* letter) {
    wxBitmap bitmap(16, 15);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(wxFontInfo(8).Bold());
    wxCoord w = 0, h = 0;
    // The measured size centres the letter: one that is 8 wide and 11 high is drawn at (4, 2).
    dc.GetTextExtent(letter, &w, &h);
    dc.DrawText(letter, (16 - w) / 2, (15 - h) / 2);
    // A bitmap must be out of its memory DC before it is used elsewhere, and the toolbar gets this
    // one next.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace

// The style has neither a resize border nor a maximize box, so the user cannot drag the window to
// another size. The scene is not built here; InitScene does that later and needs the canvas and
// the working folder set up below.
CMapEditorFrame::CMapEditorFrame(IEditorPrompt& prompt, const std::string& installFolder)
    : wxFrame(nullptr, wxID_ANY, "MapEditor", wxDefaultPosition, wxSize(1024, 768),
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN),
      m_prompt(prompt), m_installFolder(installFolder) {
    // These settings come before MarkSaved at the end, so whatever they add to the map's text is
    // already in the saved copy and a fresh window does not count as modified.
    m_doc.SetMapStyle(2);
    m_doc.SetTilesPerSector(15);
    BuildMenus();
    BuildToolBar();
    // The program's icon, from the content folder (the PNG reader is in place after the toolbar);
    // without the picture the frame keeps the desktop's own.
    wxImage icon;
    const std::string iconPath = MapEditorDataPath(m_installFolder, "./Gfx/ProgramIcon.png");
    // The existence test comes first because wxImage reports a file it cannot open as an error to
    // the user, and a missing icon is an accepted case.
    if (os::FileExists(iconPath) && icon.LoadFile(os::ResolvePath(iconPath), wxBITMAP_TYPE_PNG)) {
        wxIcon programIcon;
        programIcon.CopyFromBitmap(wxBitmap(icon));
        SetIcon(programIcon);
    }
    CreateStatusBar(1);
    SetStatusText("Ready");
    // The frame is the canvas's parent and wx deletes children with their parent, so m_canvas
    // needs no delete of its own.
    m_canvas = new CMapEditorCanvas(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    SetSizer(sizer);
    // Has to follow the canvas's creation, as the mouse, key and paint handlers are bound on it.
    BindCommands();
    // The data below the install folder; the graphics then read from its content folder.
    m_races.Load(MapEditorDataPath(m_installFolder, kMapRaceInfoPath), -1);
    // The ship designs the ship dialog offers (the rules' ship definitions).
    pugi::xml_document designs;
    const std::string shipDefinitions = MapEditorDataPath(m_installFolder, "./Velmora/Data/English/XR2Ships.xml");
    // A definition file that is missing or does not parse is passed over without a message; the
    // editor starts without its designs.
    if (designs.load_file(os::ResolvePath(shipDefinitions).c_str())) {
        ReadShipDefinitionFile(designs, false);
    }
    // InitScene makes this the process's current folder, which is what the relative "Gfx" paths
    // there build on.
    m_workingFolder = MapEditorDataPath(m_installFolder, "./");
    UpdateTitle();
    // Gives IsModified its first text to compare with. Without it the empty map would differ from
    // an empty string, and closing an untouched window would ask to save.
    MarkSaved();
    // The hook may fire before the scene exists; OnCameraChanged returns early while the camera,
    // scene or starbox is missing.
    m_camera.SetChangedHook([this] { OnCameraChanged(); });
}

// After a normal close this is the second run of ShutdownScene; the ready flags then skip the
// application and the resources already released. The body runs before wx destroys the child
// windows, so the canvas can still be called.
CMapEditorFrame::~CMapEditorFrame() {
    ShutdownScene();
}

// Builds the menu bar and the frame's key table. The text after a tab in an item's label is its
// shortcut, and the ids go through ToolkitId so that OnMenu can turn them back into commands.
void CMapEditorFrame::BuildMenus() {
    auto* file = new wxMenu;
    file->Append(ToolkitId(mapcmd::New), "&New\tCtrl+N", "Create a new document");
    file->Append(ToolkitId(mapcmd::Open), "&Open...\tCtrl+O", "Open an existing document");
    file->Append(ToolkitId(mapcmd::Save), "&Save\tCtrl+S", "Save the active document");
    file->Append(ToolkitId(mapcmd::SaveAs), "Save &As...", "Save the active document with a new name");
    file->AppendSeparator();
    file->Append(ToolkitId(mapcmd::Exit), "E&xit", "Quit the application; prompts to save documents");
    auto* edit = new wxMenu;
    edit->Append(ToolkitId(mapcmd::RandomizeAll), "Randomi&ze All\tCtrl+Shift+A",
                 "Places everything randomly on the map");
    edit->AppendSeparator();
    edit->Append(ToolkitId(mapcmd::RandomizeStars), "Randomize &Stars\tCtrl+Shift+S",
                 "Places stars randomly on the map");
    edit->Append(ToolkitId(mapcmd::RandomizePlanets), "Randomize &Planets\tCtrl+Shift+P",
                 "Places planets randomly on the map");
    edit->Append(ToolkitId(mapcmd::RandomizeResources), "Randomize &Resources\tCtrl+Shift+R",
                 "Places resources randomly on the map");
    edit->AppendSeparator();
    edit->AppendCheckItem(ToolkitId(mapcmd::AllowHomelessPlayers), "Allow Homeless Players", "Allow Homeless Players");
    auto* mode = new wxMenu;
    mode->AppendCheckItem(ToolkitId(mapcmd::SelectMode), "S&elect\tEsc", "Switch to select mode ");
    mode->AppendCheckItem(ToolkitId(mapcmd::StarMode), "&Star\tQ", "Place a star on the map ");
    mode->AppendCheckItem(ToolkitId(mapcmd::PlanetMode), "&Planet\tW", "Place a planet on the map ");
    mode->AppendCheckItem(ToolkitId(mapcmd::ResourceMode), "&Resource\tE", "Place a resource on the map ");
    mode->AppendCheckItem(ToolkitId(mapcmd::ShipMode), "S&hip\tR", "Place a ship on the map ");
    mode->AppendCheckItem(ToolkitId(mapcmd::AsteroidFieldMode), "Asteroid &Field\tT",
                          "Place an asteroid field on the map ");
    mode->AppendCheckItem(ToolkitId(mapcmd::AscensionCrystalMode), "Ascension &Crystal\tY",
                          "Place an Ascension Crystal on the map. ");
    auto* selected = new wxMenu;
    selected->Append(ToolkitId(mapcmd::EditSelected), "&Edit...");
    selected->Append(ToolkitId(mapcmd::DeleteSelected), "&Delete\tDel", "Deletes the currently selected map object");
    auto* view = new wxMenu;
    view->Append(ToolkitId(mapcmd::MapDetails), "&Map Details...", "View or modify this map's details.");
    view->AppendSeparator();
    view->AppendCheckItem(ToolkitId(mapcmd::ToggleToolbar), "&Toolbar", "Show or hide the toolbar");
    view->AppendCheckItem(ToolkitId(mapcmd::ToggleStatusBar), "&Status Bar", "Show or hide the status bar");
    auto* help = new wxMenu;
    help->Append(ToolkitId(mapcmd::About), "&About MapEditor...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(mode, "&Mode");
    bar->Append(selected, "&Selected Object");
    bar->Append(view, "&View");
    bar->Append(help, "&Help");
    SetMenuBar(bar);
    // Check items start unchecked in wx, so the ticks are set to match the start state: both bars
    // shown and select mode active.
    bar->Check(ToolkitId(mapcmd::ToggleToolbar), true);
    bar->Check(ToolkitId(mapcmd::ToggleStatusBar), true);
    bar->Check(ToolkitId(mapcmd::SelectMode), true);
    // Nothing is selected at the start, so the two commands on the selected object begin disabled.
    bar->Enable(ToolkitId(mapcmd::EditSelected), false);
    bar->Enable(ToolkitId(mapcmd::DeleteSelected), false);
    // The mode keys and Delete: the menus' plain-key shortcuts do not reach the commands while the
    // view holds the keyboard (it takes it on every click), so the frame's own table carries them.
    // Then the keys of commands without a handler: taken, and nothing happens.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_ESCAPE, ToolkitId(mapcmd::SelectMode)},
        {wxACCEL_NORMAL, 'Q', ToolkitId(mapcmd::StarMode)},
        {wxACCEL_NORMAL, 'W', ToolkitId(mapcmd::PlanetMode)},
        {wxACCEL_NORMAL, 'E', ToolkitId(mapcmd::ResourceMode)},
        {wxACCEL_NORMAL, 'R', ToolkitId(mapcmd::ShipMode)},
        {wxACCEL_NORMAL, 'T', ToolkitId(mapcmd::AsteroidFieldMode)},
        {wxACCEL_NORMAL, 'Y', ToolkitId(mapcmd::AscensionCrystalMode)},
        {wxACCEL_NORMAL, WXK_DELETE, ToolkitId(mapcmd::DeleteSelected)},
        {wxACCEL_CTRL, 'P', ToolkitId(mapcmd::Print)},
        {wxACCEL_CTRL, 'C', ToolkitId(mapcmd::Copy)},
        {wxACCEL_CTRL, WXK_INSERT, ToolkitId(mapcmd::Copy)},
        {wxACCEL_CTRL, 'X', ToolkitId(mapcmd::Cut)},
        {wxACCEL_CTRL, 'V', ToolkitId(mapcmd::Paste)},
        {wxACCEL_SHIFT, WXK_INSERT, ToolkitId(mapcmd::Paste)},
        {wxACCEL_CTRL, 'Z', ToolkitId(mapcmd::Undo)},
        {wxACCEL_ALT, WXK_BACK, ToolkitId(mapcmd::Undo)},
        {wxACCEL_NORMAL, WXK_F6, ToolkitId(mapcmd::NextPane)},
        {wxACCEL_SHIFT, WXK_F6, ToolkitId(mapcmd::PreviousPane)},
    };
    // The entries are copied into the table, so the local array may end with this method. Keys
    // listed without a handler arrive in RunCommand like the others and fall through its default
    // case.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

// Fills the toolbar with three file tools, seven mode tools and About, eleven pictures in all. The
// tools must be added in the order of the pictures in the strip, because each picture is taken by
// a running count.
void CMapEditorFrame::BuildToolBar() {
    m_toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, ToolkitId(mapcmd::ToggleToolbar));
    m_toolBar->SetToolBitmapSize(wxSize(16, 15));
    // The buttons' pictures: one strip of 16 x 15 pictures in the buttons' order from the content
    // folder; without it, the toolkit's own pictures and a letter per mode.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        // wxImage takes ownership of the handler. The test before keeps a second PNG handler from
        // being added when one is registered already.
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage strip;
    const std::string stripPath = MapEditorDataPath(m_installFolder, "./Gfx/MapEditorToolbar.png");
    // The strip counts as present only when it can hold all eleven pictures, so at least 176
    // pixels wide and 15 high. A smaller one is ignored as a whole rather than used for some of
    // the buttons.
    const bool haveStrip = os::FileExists(stripPath) && strip.LoadFile(os::ResolvePath(stripPath), wxBITMAP_TYPE_PNG) &&
                           strip.GetWidth() >= 16 * 11 && strip.GetHeight() >= 15;
    int picture = 0;
    // Returns the picture for the next button and moves the count on, with or without a strip.
    // Select is the fourth call, index 3, and is cut at x = 48; About has index 10 and is cut at x
    // = 160.
    auto next = [&](const wxArtID& art, const char* letter) {
        const int index = picture++;
        if (haveStrip) {
            return wxBitmap(strip.GetSubImage(wxRect(index * 16, 0, 16, 15)));
        }
        // An empty art id marks a mode button, which has no stock picture and gets its letter
        // instead.
        return art.empty() ? ModeButtonPicture(letter) : wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 15));
    };
    m_toolBar->AddTool(ToolkitId(mapcmd::New), "New", next(wxART_NEW, ""), "New");
    m_toolBar->AddTool(ToolkitId(mapcmd::Open), "Open", next(wxART_FILE_OPEN, ""), "Open");
    m_toolBar->AddTool(ToolkitId(mapcmd::Save), "Save", next(wxART_FILE_SAVE, ""), "Save");
    m_toolBar->AddSeparator();
    // The letters are the ones underlined in the Mode menu, which keeps Star (S), Ship (H) and
    // Select (E) apart. The order must match the strip's.
    const struct {
        int32_t id;
        const char* letter;
        const char* tip;
    } modes[] = {{mapcmd::SelectMode, "E", "Select"},
                 {mapcmd::StarMode, "S", "Star"},
                 {mapcmd::PlanetMode, "P", "Planet"},
                 {mapcmd::ResourceMode, "R", "Resource"},
                 {mapcmd::ShipMode, "H", "Ship"},
                 {mapcmd::AsteroidFieldMode, "F", "Asteroid Field"},
                 {mapcmd::AscensionCrystalMode, "C", "Ascension Crystal"}};
    for (const auto& mode : modes) {
        // These are check tools, not a radio group, so wx does not release the old button when
        // another is pressed; SetMode does that.
        m_toolBar->AddCheckTool(ToolkitId(mode.id), mode.tip, next(wxArtID(), mode.letter), wxNullBitmap, mode.tip);
    }
    m_toolBar->AddSeparator();
    m_toolBar->AddTool(ToolkitId(mapcmd::About), "About", next(wxART_HELP, ""), "About");
    m_toolBar->ToggleTool(ToolkitId(mapcmd::SelectMode), true);
    // Realize must come after the last tool is added, or the tools would not show up properly.
    m_toolBar->Realize();
}

// Binds the commands without an id, so the one handler OnMenu receives every menu item, tool and
// accelerator key. Close and size events are taken from the frame itself.
void CMapEditorFrame::BindCommands() {
    Bind(wxEVT_MENU, &CMapEditorFrame::OnMenu, this);
    Bind(wxEVT_TOOL, &CMapEditorFrame::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMapEditorFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMapEditorFrame::OnSize, this);
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_RIGHT_DOWN,
          wxEVT_LEFT_DCLICK, wxEVT_MOUSEWHEEL}) {
        // Mouse events, like key events, do not travel up to the parent window in wx, so they are
        // bound on the canvas although the frame handles them.
        m_canvas->Bind(type, &CMapEditorFrame::OnMouse, this);
    }
    m_canvas->Bind(wxEVT_KEY_DOWN, &CMapEditorFrame::OnKey, this);
    m_canvas->SetPaintHandler([this] { PaintNow(); });
}

// Null until the canvas has an application, and again after it is released. Callers test the
// result, which lets document changes run without a scene.
IScene* CMapEditorFrame::Scene() const {
    IApplication* app = m_canvas != nullptr ? m_canvas->GetApplication() : nullptr;
    return app != nullptr ? app->GetScene() : nullptr;
}

void CMapEditorFrame::UpdateTitle() {
    SetTitle(ToControlText(kTitlePrefix + m_mapName));
}

// Builds the graphics side step by step and returns false when the application or its scene cannot
// be had. It may be called again: a ready scene returns at once, and m_resourcesReady keeps the
// resource registration from being repeated after a partial start.
bool CMapEditorFrame::InitScene() {
    if (m_sceneReady) {
        return true;
    }
    std::error_code error;
    if (!m_workingFolder.empty()) {
        // The overload with an error code does not throw; if the folder cannot be entered, the
        // current folder stays as it was.
        std::filesystem::current_path(m_workingFolder, error);
    }
    // The graphics look their files up by name in the content folder's Gfx.
    if (!m_resourcesReady && InitializeGlobalResourceManager() >= 0) {
        m_resourcesReady = true;
        ResourceManagerSetBaseDirectory("Gfx");
        for (const char* pattern : {"*.png", "*.dds", "*.x", "*.fx"}) {
            ResourceManagerRegisterFiles("Gfx", pattern);
        }
        RegisterShipConfigFolders(false, "");
    }
    if (m_canvas->CreateApplication() == nullptr) {
        return false;
    }
    IScene* scene = Scene();
    if (scene == nullptr) {
        return false;
    }
    SetMapSceneStates(scene->GetDevice());
    if (ICamera* camera = scene->GetCamera()) {
        m_camera.SetCamera(camera);
        // Angles and drawable size are set before the camera is applied to the device, so the
        // first frame already has the right view and proportions.
        m_camera.ResetAngles();
        int w = 0, h = 0;
        m_canvas->DrawableSize(&w, &h);
        m_camera.SetupCamera(w, h);
        camera->Apply(scene->GetDevice());
    }
    m_starbox = CreateMapEditorStarbox(scene);
    if (m_starbox != nullptr) {
        // The root gets the starbox as a child while the frame keeps its own reference, which
        // ShutdownScene releases after taking the node out.
        scene->GetRoot()->AddChild(m_starbox);
    }
    scene->SetClearColor(0);
    // Set only now that the application and scene exist. OnSize and ShutdownScene rely on this
    // flag before they touch the application.
    m_sceneReady = true;
    OnCameraChanged();
    SetMapEditorAmbient();
    // Pacing comes after everything a paint needs: camera, starbox and ambient light are in place
    // before the first paced frame.
    m_canvas->StartPacing();
    m_canvas->SetFocus();
    return true;
}

// Takes down what InitScene built, roughly in reverse: pacing, nodes and document, starbox,
// application, then resources. It also empties the document, so any question about unsaved changes
// must be asked before the call.
void CMapEditorFrame::ShutdownScene() {
    // The pacing stops before any node goes, so no paint reaches a scene being released.
    if (m_canvas != nullptr) {
        m_canvas->StopPacing();
    }
    // Without a camera, PaintNow and OnCameraChanged return at once, so nothing is drawn or
    // updated during the steps below.
    m_camera.SetCamera(nullptr);
    RemovePreview();
    // Object nodes and sector grids belong to the scene, so they must go while the application is
    // still there.
    ResetDocument();
    if (m_sceneReady) {
        ClearMapEditorShipCaches();
        if (m_starbox != nullptr) {
            if (ISceneNode* parent = m_starbox->GetParent()) {
                parent->RemoveChild(m_starbox);
            }
            // Gives back the frame's own reference; RemoveChild above dealt with the parent's hold
            // on the node.
            m_starbox->Release();
            m_starbox = nullptr;
        }
        m_sceneReady = false;
        // Comes after the last node is released, because the scene and its device go with the
        // application.
        m_canvas->ReleaseApplication();
    }
    if (m_resourcesReady) {
        // The ship configurations were registered after the resource manager was created, so they
        // are reset before it is destroyed.
        ResetShipConfigRegistry();
        DestroyGlobalResourceManager();
        m_resourcesReady = false;
    }
}

// Applies the camera to the device and makes the starbox follow it. The box is moved to the eye
// point, say (100, 40, -300), so moving the camera brings no star nearer and the sky looks
// endlessly far away.
void CMapEditorFrame::OnCameraChanged() {
    ICamera* camera = m_camera.GetCamera();
    IScene* scene = Scene();
    if (camera == nullptr || scene == nullptr || m_starbox == nullptr) {
        return;
    }
    camera->Apply(scene->GetDevice());
    m_starbox->SetProjection(camera->GetMatrix(3));
    gfx::Vec3 eye;
    camera->GetEyePoint(&eye);
    gfx::Matrix at;
    gfx::MatrixTranslation(&at, eye.x, eye.y, eye.z);
    m_starbox->SetLocalTransform(&at);
}

// Draws one frame, called by the canvas's paint handler. Without a camera or application it does
// nothing, which covers the time before InitScene and after ShutdownScene.
void CMapEditorFrame::PaintNow() {
    ICamera* camera = m_camera.GetCamera();
    IApplication* app = m_canvas->GetApplication();
    if (camera == nullptr || app == nullptr) {
        return;
    }
    OnCameraChanged();
    const float zoom = camera->GetZoomFraction();
    // Zoom and fade are static values shared by the overlays, so they must be set before the frame
    // is rendered.
    CMapEditorOverlayWrapper::SetZoom(zoom);
    // A hard switch, not a gradual fade: at a zoom fraction of 0.8 the value is still 1, at 0.81
    // it is 0.
    CMapEditorOverlayWrapper::SetFade(zoom > 0.8f ? 0.0f : 1.0f);
    app->GetScene()->SetRenderFlags(15);
    app->RenderFrame();
}

void CMapEditorFrame::OnSize(wxSizeEvent& event) {
    // Skipping lets wx do its own layout, which gives the canvas its new size.
    event.Skip();
    if (m_sceneReady) {
        // Put off until the pending event is done, so DrawableSize reports the canvas after layout
        // and not before.
        CallAfter([this] {
            // The scene may have been shut down between the size event and this delayed call, so
            // the flag is tested again.
            if (!m_sceneReady) {
                return;
            }
            int w = 0, h = 0;
            m_canvas->DrawableSize(&w, &h);
            m_camera.SetupCamera(w, h);
            m_canvas->GetApplication()->HandleMessage(nullptr, AppMessage::Size, sizekind::Maximized, 0);
        });
    }
}

void CMapEditorFrame::OnClose(wxCloseEvent& event) {
    // File > Exit and the window's close button ask before a modified map is dropped.
    if (event.CanVeto() && !ConfirmDiscard()) {
        event.Veto();
        return;
    }
    // The scene is released while the window still exists; the skipped event then lets wx's
    // default handling destroy the frame.
    ShutdownScene();
    event.Skip();
}

// Writes the whole map to text and compares it with the text of the last MarkSaved. A change that
// is taken back by hand therefore counts as no change, and the cost of a call grows with the map.
bool CMapEditorFrame::IsModified() const {
    return CXRMapSerializer().WriteText(m_doc) != m_savedText;
}

void CMapEditorFrame::MarkSaved() {
    m_savedText = CXRMapSerializer().WriteText(m_doc);
}

// True means the caller may drop the current map. On Yes this holds only if a path was chosen and
// the save succeeded, so a cancelled file dialog or a failed write keeps the map open, just like
// Cancel.
bool CMapEditorFrame::ConfirmDiscard() {
    if (!IsModified()) {
        return true;
    }
    switch (m_prompt.Ask("Save changes to " + m_mapName + "?", kEditorCaption, true)) {
    case PromptAnswer::Yes: {
        const std::string path = AskMapPath(true);
        return !path.empty() && SaveMap(path);
    }
    case PromptAnswer::No:
        return true;
    default:
        return false;
    }
}

std::string CMapEditorFrame::AskMapPath(bool save) {
    // When set, this callback replaces the file dialog. It follows the same convention: an empty
    // string means no file was chosen.
    if (askFilePath) {
        return askFilePath(save);
    }
    // The save dialog takes a new file name (and asks before replacing one): a save that could
    // only replace an existing file could never write a new map.
    wxFileDialog dialog(this, save ? "Save As" : "Open", "", "",
                        "Vekran2 Map Files (*.XR2Map)|*.XR2Map|All Files (*.*)|*.*",
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) {
        return {};
    }
    std::string path = FromControlText(dialog.GetPath());
    // "duel" becomes "duel.XR2Map", while a name that already has an extension, such as
    // "duel.xml", is left alone.
    if (save && std::filesystem::path(path).extension().empty()) {
        path += ".XR2Map";
    }
    return path;
}

// ---- the document and its scene ----

void CMapEditorFrame::ResetDocument() {
    // The selection and the nodes refer to document objects, so they go before the objects do. The
    // nodes also hang below the sector grids and are cleared before those.
    ClearSelection();
    m_nodes.ClearAll();
    ClearSectorGrids(m_sectors);
    m_doc.RemoveAllPlanets();
    m_doc.RemoveAllStars();
    m_doc.RemoveAllResources();
    m_doc.RemoveAllShips();
    m_doc.RemoveAllAsteroidFields();
    m_doc.RemoveAllAscensionCrystals();
    m_doc.ClearReservedTiles();
    m_doc.Clear();
    m_doc.ClearTexts();
    // The ids are dropped but m_nextId keeps counting, so an id from the earlier map does not come
    // to mean an object of the next one.
    m_ids.clear();
    m_objects.clear();
}

// Builds the view from the document. The grids come first because each object node is attached to
// a sector node, and stars come before planets because RebuildStarNodes clears the planet nodes as
// well.
void CMapEditorFrame::BuildScene() {
    ClearSectorGrids(m_sectors);
    if (IScene* scene = Scene()) {
        CreateMapEditorGrids(scene, m_doc.GetWidth(), m_doc.GetHeight(), m_doc.GetTilesPerSector(), m_sectors);
    }
    RebuildStarNodes();
    RebuildPlanetNodes();
    RebuildResourceNodes();
    RebuildShipNodes();
    RebuildAsteroidFieldNodes();
    RebuildAscensionCrystalNodes();
}

// Finds the sector that holds a tile by whole division: with 15 tiles per sector, tile (32, 7)
// lies in sector (2, 0). Tiles outside the built grids give null. A tiles-per-sector value of zero
// or less falls back to 15, which avoids a division by zero.
ISceneNode* CMapEditorFrame::SectorNode(int32_t tileX, int32_t tileY) const {
    const int32_t t = m_doc.GetTilesPerSector() > 0 ? m_doc.GetTilesPerSector() : 15;
    // Tested before the division, because C++ rounds towards zero: tile -3 divided by 15 would
    // give 0 and pass for the first sector.
    if (tileX < 0 || tileY < 0) {
        return nullptr;
    }
    const auto sx = static_cast<size_t>(tileX / t), sy = static_cast<size_t>(tileY / t);
    if (sx >= m_sectors.size() || sy >= m_sectors[sx].size()) {
        return nullptr;
    }
    return m_sectors[sx][sy];
}

// Creates an object's node and hangs it below the sector of the object's tile. The object gets its
// id here if it has none, and without a scene it gets neither id nor node.
bool CMapEditorFrame::AttachObjectNode(CXRMapObject* object, NodeKind kind) {
    IScene* scene = Scene();
    if (scene == nullptr || object == nullptr) {
        return false;
    }
    IdOf(object);
    ISceneNode* node = CreateEditorObjectNode(scene, *object, m_doc, m_races);
    return m_nodes.Attach(SectorNode(object->GetX(), object->GetY()), node, kind, object);
}

// Replaces all nodes of one kind by new ones from the document's list. The lambda is generic
// because each list holds a different object type.
void CMapEditorFrame::RebuildKind(NodeKind kind) {
    m_nodes.Clear(kind);
    auto attachAll = [&](const auto& list) {
        for (const auto& object : list) {
            AttachObjectNode(object.get(), kind);
        }
    };
    switch (kind) {
    case NodeKind::Star:
        attachAll(m_doc.GetStars());
        break;
    case NodeKind::Planet:
        attachAll(m_doc.GetPlanets());
        break;
    case NodeKind::Resource:
        attachAll(m_doc.GetResources());
        break;
    case NodeKind::Ship:
        attachAll(m_doc.GetShips());
        break;
    case NodeKind::AsteroidField:
        attachAll(m_doc.GetAsteroidFields());
        break;
    case NodeKind::AscensionCrystal:
        attachAll(m_doc.GetAscensionCrystals());
        break;
    case NodeKind::Other:
        break;
    }
}

// Planet nodes go too and are not rebuilt here, so a caller whose document still holds planets
// must call RebuildPlanetNodes afterwards, as BuildScene does.
void CMapEditorFrame::RebuildStarNodes() {
    m_nodes.Clear(NodeKind::Planet);
    RebuildKind(NodeKind::Star);
}

void CMapEditorFrame::RebuildPlanetNodes() {
    RebuildKind(NodeKind::Planet);
}

void CMapEditorFrame::RebuildResourceNodes() {
    for (const auto& resource : m_doc.GetResources()) {
        // Resource names are derived from the tile position, so they are written again before the
        // nodes are made.
        resource->SetName(
            PlacedObjectName(PlacementKind::Resource, resource->GetX(), resource->GetY(), m_doc.GetTilesPerSector()));
    }
    RebuildKind(NodeKind::Resource);
}

void CMapEditorFrame::RebuildShipNodes() {
    RebuildKind(NodeKind::Ship);
}

void CMapEditorFrame::RebuildAsteroidFieldNodes() {
    RebuildKind(NodeKind::AsteroidField);
}

void CMapEditorFrame::RebuildAscensionCrystalNodes() {
    RebuildKind(NodeKind::AscensionCrystal);
}

// Works out the kind from the object's real type, then swaps its old node for a new one. The
// object's id stays the same, since IdOf finds the existing entry.
void CMapEditorFrame::RefreshObjectNode(CXRMapObject* object) {
    NodeKind kind = NodeKind::Other;
    if (dynamic_cast<CXRStar*>(object) != nullptr) {
        kind = NodeKind::Star;
    } else if (dynamic_cast<CXRPlanet*>(object) != nullptr) {
        kind = NodeKind::Planet;
    } else if (dynamic_cast<CXRResource*>(object) != nullptr) {
        kind = NodeKind::Resource;
    } else if (dynamic_cast<CXRShip*>(object) != nullptr) {
        kind = NodeKind::Ship;
    } else if (dynamic_cast<CXRAsteroidField*>(object) != nullptr) {
        kind = NodeKind::AsteroidField;
    } else if (dynamic_cast<CXRAscensionCrystal*>(object) != nullptr) {
        kind = NodeKind::AscensionCrystal;
    }
    m_nodes.RemoveObjectNode(object);
    AttachObjectNode(object, kind);
}

// Shows an object with the appearance of another one, without changing the document. The node
// stays registered under the real object and in its sector, so RefreshObjectNode can later put the
// true look back.
bool CMapEditorFrame::PreviewObjectNode(CXRMapObject* object, const CXRMapObject& look, NodeKind kind) {
    IScene* scene = Scene();
    if (scene == nullptr || object == nullptr) {
        return false;
    }
    ISceneNode* node = CreateEditorObjectNode(scene, look, m_doc, m_races, object);
    // The new node is made before the old one is removed, so a failure leaves the object's present
    // node in view.
    if (node == nullptr) {
        return false;
    }
    m_nodes.RemoveObjectNode(object);
    return m_nodes.Attach(SectorNode(object->GetX(), object->GetY()), node, kind, object);
}

// Returns the object's id and gives out a new one on the first request. The two maps are kept as
// mirror images: one finds the id by pointer, the other the pointer by id.
uint64_t CMapEditorFrame::IdOf(const CXRMapObject* object) {
    auto found = m_ids.find(object);
    if (found != m_ids.end()) {
        return found->second;
    }
    const uint64_t id = m_nextId++;
    m_ids[object] = id;
    m_objects[id] = const_cast<CXRMapObject*>(object);
    return id;
}

// Uses the pointer purely as a key and does not read the object, so it also works after the
// document has destroyed it, as in DeleteObject. An unknown pointer is ignored.
void CMapEditorFrame::ForgetObject(const CXRMapObject* object) {
    auto found = m_ids.find(object);
    if (found != m_ids.end()) {
        m_objects.erase(found->second);
        m_ids.erase(found);
    }
}

// Deletes an object from the document, then its id and node. A star with two planets and one
// asteroid field makes three nested calls before the star itself is removed.
void CMapEditorFrame::DeleteObject(CXRMapObject* object) {
    // Starts as a failure, so an object of none of the known types changes nothing.
    int32_t status = E_MAP_FAIL;
    if (auto* star = dynamic_cast<CXRStar*>(object)) {
        // The star's planets and fields go first, each by its own deletion.
        while (!star->GetPlanets().empty()) {
            CXRPlanet* planet = star->GetPlanets().front();
            const size_t before = star->GetPlanets().size();
            DeleteObject(planet);
            // If the document refused the removal, the list is as long as before; leaving the loop
            // here prevents it from trying the same planet forever.
            if (star->GetPlanets().size() == before) {
                break;
            }
        }
        while (!star->GetAsteroidFields().empty()) {
            CXRAsteroidField* field = star->GetAsteroidFields().front();
            const size_t before = star->GetAsteroidFields().size();
            DeleteObject(field);
            if (star->GetAsteroidFields().size() == before) {
                break;
            }
        }
    }
    // The node is found first, as the removal destroys the object; it goes only once the document
    // let the object go.
    ISceneNode* node = m_nodes.FindByObject(object);
    if (auto* star = dynamic_cast<CXRStar*>(object)) {
        status = m_doc.RemoveStar(star);
    } else if (auto* planet = dynamic_cast<CXRPlanet*>(object)) {
        status = m_doc.RemovePlanet(planet);
    } else if (auto* resource = dynamic_cast<CXRResource*>(object)) {
        status = m_doc.RemoveResource(resource);
    } else if (auto* ship = dynamic_cast<CXRShip*>(object)) {
        status = m_doc.RemoveShip(ship);
    } else if (auto* field = dynamic_cast<CXRAsteroidField*>(object)) {
        status = m_doc.RemoveAsteroidField(field);
    } else if (auto* crystal = dynamic_cast<CXRAscensionCrystal*>(object)) {
        status = m_doc.RemoveAscensionCrystal(crystal);
    }
    // A negative status means that the document kept the object, so its id and node must stay as
    // well.
    if (status < 0) {
        return;
    }
    ForgetObject(object);
    m_nodes.Remove(node);
}

// True says that the id was known, not that the document agreed to the removal.
bool CMapEditorFrame::DeleteObjectById(uint64_t id) {
    auto found = m_objects.find(id);
    if (found == m_objects.end()) {
        return false;
    }
    DeleteObject(found->second);
    return true;
}

// ---- commands ----

void CMapEditorFrame::NewMap(int32_t sizeIndex) {
    ResetDocument();
    // Size and style must be set before BuildScene, which reads the width, height and tiles per
    // sector to lay out the grids.
    m_doc.SetMapSize(sizeIndex);
    m_doc.SelectMapStyle(2);
    m_doc.Clear();
    BuildScene();
    m_mapName = "Untitled";
    UpdateTitle();
    // A new map starts as unmodified, so closing it straight away asks nothing.
    MarkSaved();
    OnCameraChanged();
    m_camera.ShowWholeMap(m_doc.GetTileColumns(), m_doc.GetTileRows());
    // Whole division picks the middle tile: with 45 columns it is column 22, counted from 0.
    m_camera.CenterOnTile(m_doc.GetTileColumns() / 2, m_doc.GetTileRows() / 2);
}

bool CMapEditorFrame::OpenMap(const std::string& path) {
    // A file that is no map is refused before the open map, its name or the scene are touched.
    if (const std::string fault = XmlFileFaultAt(path, "XR2Map"); !fault.empty()) {
        m_prompt.Warn(OpenRefusedText(path, fault), "Error");
        return false;
    }
    ResetDocument();
    m_mapName = path;
    UpdateTitle();
    CXRMapSerializer reader;
    // Load returns 0 on failure. The steps below run in that case too, so that the scene, the menu
    // and the saved text agree with whatever the document now holds.
    const bool read = reader.Load(m_doc, path) != 0;
    if (!read) {
        m_prompt.Warn("Failed to load map.", "Error");
    }
    MarkSaved();
    BuildScene();
    // The tick is set from the loaded map, as the previous map may have had another setting.
    GetMenuBar()->Check(ToolkitId(mapcmd::AllowHomelessPlayers), m_doc.GetHomelessPlayers() != 0);
    m_camera.ShowWholeMap(m_doc.GetTileColumns(), m_doc.GetTileRows());
    m_camera.CenterOnTile(m_doc.GetTileColumns() / 2, m_doc.GetTileRows() / 2);
    return read;
}

bool CMapEditorFrame::SaveMap(const std::string& path) {
    m_mapName = path;
    UpdateTitle();
    CXRMapSerializer writer;
    // On failure the saved text is left as it was, so changes made before still count as unsaved
    // and ConfirmDiscard stops the caller.
    if (writer.Save(m_doc, path) == 0) {
        m_prompt.Warn("Failed to save map.", "Error");
        return false;
    }
    MarkSaved();
    return true;
}

// Replaces all stars, and with them the planets, which belong to stars. Ids and nodes are dropped
// while the objects still exist, because finding them needs the document's lists.
void CMapEditorFrame::RandomizeStars() {
    ClearSelection();
    for (const auto& planet : m_doc.GetPlanets()) {
        ForgetObject(planet.get());
    }
    for (const auto& star : m_doc.GetStars()) {
        ForgetObject(star.get());
    }
    // The document takes the stars' asteroid fields with the stars; their nodes go with them, or
    // the view would go on drawing fields the map no longer holds.
    for (const auto& field : m_doc.GetAsteroidFields()) {
        // Fields without a star stay in the document, so they keep their nodes and ids.
        if (field->GetStar() != nullptr) {
            m_nodes.RemoveObjectNode(field.get());
            ForgetObject(field.get());
        }
    }
    m_nodes.Clear(NodeKind::Planet);
    m_nodes.Clear(NodeKind::Star);
    m_doc.RemoveAllPlanets();
    m_doc.RemoveAllStars();
    m_doc.RandomizeStars(1);
    RebuildStarNodes();
}

void CMapEditorFrame::RandomizePlanets() {
    ClearSelection();
    for (const auto& planet : m_doc.GetPlanets()) {
        ForgetObject(planet.get());
    }
    m_nodes.Clear(NodeKind::Planet);
    m_doc.RemoveAllPlanets();
    // The remainder is 0 to 4, so the document is given 0, 15, 30, 45 or 60.
    m_doc.RandomizePlanets((std::rand() % 5) * 15);
    RebuildPlanetNodes();
}

void CMapEditorFrame::RandomizeResources() {
    ClearSelection();
    for (const auto& resource : m_doc.GetResources()) {
        ForgetObject(resource.get());
    }
    m_nodes.Clear(NodeKind::Resource);
    m_doc.RemoveAllResources();
    m_doc.RandomizeResources();
    RebuildResourceNodes();
}

// Stars must come first: RandomizeStars removes the planets, so planets placed before it would be
// lost.
void CMapEditorFrame::RandomizeAll() {
    RandomizeStars();
    RandomizePlanets();
    RandomizeResources();
}

void CMapEditorFrame::ToggleHomelessPlayers() {
    m_doc.SetHomelessPlayers(m_doc.GetHomelessPlayers() != 0 ? 0 : 1);
    // The tick is read back from the document, because wx has already flipped the item by itself
    // when it was clicked.
    GetMenuBar()->Check(ToolkitId(mapcmd::AllowHomelessPlayers), m_doc.GetHomelessPlayers() != 0);
}

void CMapEditorFrame::SetMode(int32_t modeCommand) {
    // The mode commands must stay one unbroken range from SelectMode to AscensionCrystalMode; this
    // test, RunCommand and OnMenu all depend on it. Choosing the current mode again does nothing.
    if (modeCommand == m_mode || modeCommand < mapcmd::SelectMode || modeCommand > mapcmd::AscensionCrystalMode) {
        return;
    }
    // The old mode is left while m_mode still names it, and the new one is entered only after
    // m_mode and the ticks have changed.
    LeaveMode(m_mode);
    GetMenuBar()->Check(ToolkitId(m_mode), false);
    m_toolBar->ToggleTool(ToolkitId(m_mode), false);
    m_mode = modeCommand;
    GetMenuBar()->Check(ToolkitId(m_mode), true);
    m_toolBar->ToggleTool(ToolkitId(m_mode), true);
    EnterMode(m_mode);
}

// Carries out one command by its number. New and Open pass through ConfirmDiscard before they ask
// anything else, so the current map is not replaced while the user still wants to keep it.
void CMapEditorFrame::RunCommand(int32_t command) {
    switch (command) {
    case mapcmd::New: {
        if (!ConfirmDiscard()) {
            break;
        }
        const int32_t size = askNewMapSize ? askNewMapSize() : AskNewMapSize(this);
        // A cancelled dialog gives -1, so the current map stays.
        if (size >= 0) {
            NewMap(size);
        }
        break;
    }
    case mapcmd::Open: {
        if (!ConfirmDiscard()) {
            break;
        }
        const std::string path = AskMapPath(false);
        if (!path.empty()) {
            OpenMap(path);
        }
        break;
    }
    case mapcmd::Save:
    case mapcmd::SaveAs: {
        const std::string path = AskMapPath(true);
        if (!path.empty()) {
            SaveMap(path);
        }
        break;
    }
    case mapcmd::Exit:
        // The argument false means that the close may be refused: OnClose asks about unsaved
        // changes and can veto it.
        Close(false);
        break;
    case mapcmd::RandomizeAll:
        RandomizeAll();
        break;
    case mapcmd::RandomizeStars:
        RandomizeStars();
        break;
    case mapcmd::RandomizePlanets:
        RandomizePlanets();
        break;
    case mapcmd::RandomizeResources:
        RandomizeResources();
        break;
    case mapcmd::AllowHomelessPlayers:
        ToggleHomelessPlayers();
        break;
    case mapcmd::MapDetails:
        ShowMapDetails(this, m_doc);
        break;
    case mapcmd::About:
        ShowAbout(this);
        break;
    case mapcmd::ToggleToolbar: {
        const bool show = !m_toolBar->IsShown();
        m_toolBar->Show(show);
        GetMenuBar()->Check(ToolkitId(mapcmd::ToggleToolbar), show);
        // Makes the frame lay itself out again, so the canvas takes or gives up the bar's space.
        // OnSize then fits the camera to the new size.
        SendSizeEvent();
        break;
    }
    case mapcmd::ToggleStatusBar: {
        wxStatusBar* bar = GetStatusBar();
        const bool show = !bar->IsShown();
        bar->Show(show);
        GetMenuBar()->Check(ToolkitId(mapcmd::ToggleStatusBar), show);
        SendSizeEvent();
        break;
    }
    case mapcmd::EditSelected:
        if (m_mode == mapcmd::SelectMode) {
            EditSelected();
        }
        break;
    case mapcmd::DeleteSelected:
        // The Delete key reaches this point in any mode through the accelerator table, so the mode
        // is tested here as well.
        if (m_mode == mapcmd::SelectMode) {
            DeleteSelected();
        }
        break;
    default:
        if (command >= mapcmd::SelectMode && command <= mapcmd::AscensionCrystalMode) {
            SetMode(command);
        }
        // Other ids (the keys without a handler) do nothing.
        break;
    }
}

void CMapEditorFrame::OnMenu(wxCommandEvent& event) {
    const int32_t id = event.GetId() + mapcmd::kToolkitIdOffset;
    // A mode's toolbar button keeps its check state in step with the mode.
    if (id >= mapcmd::SelectMode && id <= mapcmd::AscensionCrystalMode) {
        // wx has already flipped the clicked item. In star mode a second click on Star would leave
        // it unticked, and SetMode returns early for the current mode, so the state is put right
        // here; for a new mode SetMode sets the tick afterwards.
        m_toolBar->ToggleTool(ToolkitId(id), id == m_mode);
        GetMenuBar()->Check(ToolkitId(id), id == m_mode);
    }
    RunCommand(id);
}
