// The map editor's main window: menu, toolbar, status bar and the 3D view of the custom map being
// edited. The frame owns the document, the scene nodes of its objects (one list per kind, with the
// object each node shows), the sector grids and the star box, the camera input, the active mode
// (Select, or placing one kind of object) and the selection. Commands arrive by menu, toolbar and
// keys under the ids of MapEditorCommands.h; ids without a handler do nothing.
#pragma once

#include "MapCameraController.h"
#include "MapDocument.h"
#include "MapEditorCommands.h"
#include "MapNodeLists.h"
#include "MapRaceList.h"
#include "PlacementText.h"

#include "EditorPrompt.h"

#include "Graphics/Grid.h"

#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

class CMapEditorCanvas;
class CStarbox;
class CXRMapObject;
class IApplication;
class IScene;
class ISceneNode;
class wxToolBar;

class CMapEditorFrame : public wxFrame {
public:
    // The window title's start; the map's name follows it.
    static constexpr const char* kTitlePrefix = "Vekran2 Map Editor - ";

    // Reads the race list and the ship templates below the install folder (missing files leave the
    // lists empty).
    CMapEditorFrame(IEditorPrompt& prompt, const std::string& installFolder);
    ~CMapEditorFrame() override;

    // The 3D application on the shown canvas, the camera, the star box and the paint pacing; false
    // when no 4.5 core context can be had (the editor then runs without a view).
    bool InitScene();
    // Pacing stopped, camera forgotten, the caches and star box released and the document emptied.
    void ShutdownScene();

    // Commands (also what the menu handlers call after their dialogs).
    void NewMap(int32_t sizeIndex);
    // False when the file is no map (unreadable, empty, not whole XML, no XR2Map element): the
    // dialog names the file and why, and the open map, its name and the scene stay as they were.
    bool OpenMap(const std::string& path);
    // Written atomically; false, "Failed to save map." shown and the old file kept, on failure.
    bool SaveMap(const std::string& path);
    // Whether the map differs from what was last made new, opened or saved: what a save would
    // write is compared with what that file held, so every change counts, and a change undone
    // by hand counts no more.
    bool IsModified() const;
    // Asks to save a modified map before New, Open or leaving: Yes saves (through the save
    // dialog), No goes on without saving; false when the user cancelled, or the save did not
    // happen. True at once for an unmodified map.
    bool ConfirmDiscard();
    void RandomizeStars();
    void RandomizePlanets();
    void RandomizeResources();
    void RandomizeAll();
    void ToggleHomelessPlayers();
    void SetMode(int32_t modeCommand);
    int32_t GetMode() const { return m_mode; }
    // Runs a command id as the menu, toolbar or a key would.
    void RunCommand(int32_t command);

    // The view's mouse, in client pixels of the view (also what the tests drive).
    void MouseMove(int32_t x, int32_t y, bool shift);
    // Answers whether an object was placed or selected.
    bool LeftUp(int32_t x, int32_t y, bool shift);
    bool RightDown(int32_t x, int32_t y);
    void EditSelected();
    // Posts the deletion of the selection (by object ids, checked when they arrive).
    void DeleteSelected();
    // The deletion an earlier DeleteSelected posted; false when the object is gone already.
    bool DeleteObjectById(uint64_t id);

    // Where an object's node is; null when it has none.
    ISceneNode* NodeOf(const CXRMapObject* object) const { return m_nodes.FindByObject(object); }
    // Re-creates an object's node from its values (after a dialog changed it).
    void RefreshObjectNode(CXRMapObject* object);
    // A dialog's live preview: the object's node is made from the look (an object at the same tile
    // holding the dialog's working values); RefreshObjectNode puts the object's own back.
    // False when no node could be made from the look.
    bool PreviewObjectNode(CXRMapObject* object, const CXRMapObject& look, NodeKind kind);
    // Forgets the selection and removes its marker; Edit and Delete are disabled.
    void ClearSelection();
    CXRMapObject* GetSelection() const { return m_selected; }
    ISceneNode* GetSelectionMarker() const { return m_marker; }
    ISceneNode* GetPreview() const { return m_preview; }
    // Which object is on the tile; also selects it (the Select mode's click without a view).
    bool SelectAt(int32_t tileX, int32_t tileY, bool openDialog, bool showMarker);

    CXRMap& Document() { return m_doc; }
    const CMapRaceList& Races() const { return m_races; }
    const CMapNodeLists& Nodes() const { return m_nodes; }
    CMapCameraController& Camera() { return m_camera; }
    CMapEditorCanvas* Canvas() const { return m_canvas; }
    IScene* Scene() const;
    const std::string& MapName() const { return m_mapName; }
    const std::string& InstallFolder() const { return m_installFolder; }
    // Draws one frame now.
    void PaintNow();
    void OnCameraChanged();

    // Seams for tests: the New Map answer (a size index, -1 cancels), the file chosen by Open and
    // Save (empty cancels) and the dialog of a selected object. Unset, the dialogs are shown.
    std::function<int32_t()> askNewMapSize;
    std::function<std::string(bool save)> askFilePath;
    std::function<void(CXRMapObject*)> openObjectDialog;

private:
    void BuildMenus();
    void BuildToolBar();
    void BindCommands();
    void UpdateTitle();
    // The file chosen in the open or save dialog (or the test's answer); empty when cancelled.
    std::string AskMapPath(bool save);
    // Notes the map as it stands as the file's content: it counts as unmodified.
    void MarkSaved();
    void ResetDocument();
    void BuildScene();
    void RebuildStarNodes();
    void RebuildPlanetNodes();
    void RebuildResourceNodes();
    void RebuildShipNodes();
    void RebuildAsteroidFieldNodes();
    void RebuildAscensionCrystalNodes();
    void RebuildKind(NodeKind kind);
    // Creates the object's node and hangs it under its sector; false when either is missing.
    bool AttachObjectNode(CXRMapObject* object, NodeKind kind);
    ISceneNode* SectorNode(int32_t tileX, int32_t tileY) const;
    void DeleteObject(CXRMapObject* object);
    void ForgetObject(const CXRMapObject* object);
    uint64_t IdOf(const CXRMapObject* object);
    void ShowObjectDialog(CXRMapObject* object);

    // Modes.
    void EnterMode(int32_t mode);
    void LeaveMode(int32_t mode);
    void CreatePreview(int32_t mode);
    void RemovePreview();
    void MovePreview(const gfx::Vec2& ground);
    bool Place(int32_t x, int32_t y, bool shift);
    void Refuse(PlacementKind kind, const std::string& text);
    void LightFromNearestStar(ISceneNode* node, const gfx::Vec2& ground, int32_t radius, bool field);

    // wx events.
    void OnMenu(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

    IEditorPrompt& m_prompt;
    std::string m_installFolder;
    std::string m_workingFolder;
    CXRMap m_doc;
    CMapRaceList m_races;
    std::string m_mapName = "Untitled";
    // The file's text as the map was last made new, opened or saved.
    std::string m_savedText;
    int32_t m_mode = mapcmd::SelectMode;
    CMapEditorCanvas* m_canvas = nullptr;
    wxToolBar* m_toolBar = nullptr;
    CMapCameraController m_camera;
    CMapNodeLists m_nodes;
    SectorGridTable m_sectors;
    CStarbox* m_starbox = nullptr;
    ISceneNode* m_preview = nullptr;
    ISceneNode* m_marker = nullptr;
    CXRMapObject* m_selected = nullptr;
    std::unordered_map<const CXRMapObject*, uint64_t> m_ids;
    std::unordered_map<uint64_t, CXRMapObject*> m_objects;
    uint64_t m_nextId = 1;
    bool m_sceneReady = false;
    bool m_resourcesReady = false;
};
