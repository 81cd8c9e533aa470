// The 3D view of the ship design screen: the hull being designed with its components on
// hardpoints, on the model view's scene and camera. Hardpoint names are paths; "W" hardpoints take
// weapons, "P" ones other components. The screen attaches, detaches and lists parts through it and
// has it write the ship configuration when a design is saved.
#pragma once

#include "Graphics/ShipGraphic.h"
#include "MapView/ModelViewWindow.h"
#include "Window/WindowEvents.h"

#include <cstdint>
#include <string>
#include <vector>

class CComponentDef;
class CHardPointNode;
class MWinEditFields;

class CShipDesignWindow : public CModelViewWindow {
public:
    static constexpr uint32_t kLayoutType = 12361;
    // What the view tells its parent: a hardpoint selected (its name, null for none) and a part
    // picked off a hardpoint by a drag (the hardpoint's name), both as a const char* in the first
    // parameter.
    static constexpr uint32_t kHardpointSelected = 0xFE00;
    static constexpr uint32_t kPartPickedUp = 0xFF00;
    // A drag beginning, moving and ending over the view; the point in the second parameter.
    static constexpr uint32_t kDragStart = wevent::DragStart;
    static constexpr uint32_t kDragMove = wevent::DragMove;
    static constexpr uint32_t kDragDrop = wevent::DragDrop;
    // The camera command that shows or hides the background (the camera panel's points toggle);
    // the other camera commands are the model view's camera events.
    static constexpr uint32_t kToggleBackgroundCommand = 0x043E;

    CShipDesignWindow(MWin* parent, gfx::Device* device);
    ~CShipDesignWindow() override;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void OnResetDevice() override;

    // Replaces the ship by one made from the hull model (".x" in the models folder); the camera is
    // fitted to it.
    gfx::Result LoadHullModel(const std::string& modelFile);
    // The component model at the first free "W" hardpoint by name (any free one when the hull has
    // none), or at the first free "P" hardpoint; the hardpoint used, empty when none.
    std::string AttachWeapon(const std::string& modelFile, const CComponentDef* component);
    std::string AttachComponent(const std::string& modelFile, const CComponentDef* component);
    bool DetachFromHardpoint(const std::string& hardpoint);
    // Whether another attached part hangs on a hardpoint of the part at that hardpoint.
    bool HasPartsOnIt(const std::string& hardpoint) const;
    // Every hardpoint that carries a component, with its model and component names.
    std::vector<HardpointState> ListAttachedParts() const;
    // The free hardpoints whose names begin with the letter, in the order the ship takes them.
    std::vector<std::string> FreeHardpoints(char letter) const;
    // Where the camera shows the hardpoint (in the camera's viewport, as a pointer over the view
    // reports it); false for an unknown hardpoint or without a ship.
    bool HardpointScreenPoint(const std::string& hardpoint, float& x, float& y) const;
    // The component at the free hardpoint of the letter whose marker lies under the point (the
    // nearest along the camera's ray through it); the hardpoint used, empty when no marker of the
    // letter is under the point.
    std::string AttachAtPoint(float x, float y, char letter, const std::string& modelFile,
                              const CComponentDef* component);
    // The free hardpoint whose marker lies under the point, nearest along the camera's ray through
    // it; with a letter only markers of hardpoints whose last name part begins with it count.
    // Empty when none (hidden markers are still picked).
    std::string PickMarker(float x, float y, char letter = 0);
    // The markers "hps" on the ship's free hardpoints (engine and light points have none); null
    // without a ship.
    CHardPointNode* GetMarkers() const { return m_markers; }
    // Hides the markers when shown, shows them when hidden.
    void ToggleHardpointMarkers();
    // Hides the background (the star box) when shown, shows it when hidden.
    void ToggleBackground();
    // The floating copy of the component about to be placed (named "Selection"), in the ship's
    // colours; an empty model file removes it. It follows the pointer over the view: on the free
    // hardpoint whose marker lies under it, with its scale and orientation, else on the ground
    // plane under the pointer. With the logo flag it carries the player's civilization logo.
    gfx::Result ShowSelection(const std::string& modelFile, bool civLogo = false);
    void SetSelectionScale(float scale);
    void SetSelectionOrientation(float yaw, float pitch, float roll);
    CShipGraphic* GetSelection() const { return m_selection; }
    // The hardpoint the floating selection sits on (empty when it floats off the markers).
    const std::string& GetSelectionHardpoint() const { return m_selectionHardpoint; }
    // The ship's three colours (hull, trim, engines), kept for every ship shown after.
    void SetColors(const gfx::Color& first, const gfx::Color& second, const gfx::Color& third);
    // Writes the ship configuration into the user's ship design folder under the file name;
    // negative on failure.
    int32_t SaveDesignConfig(const std::string& fileName, int32_t version);
    // The same into the user's ship template folder.
    int32_t SaveTemplateConfig(const std::string& fileName, int32_t version);
    CShipGraphic* GetShip() const { return m_ship; }
    void DropShip();

    // Replaces the ship by one assembled from a design's components: the hull in the style (the base
    // style's when the style has none), then each part on the next free hardpoint of its kind.
    // kFail for a list without a hull whose model can be loaded.
    gfx::Result BuildFromComponents(const std::vector<CComponentDef*>& components, const std::string& styleName);
    // Replaces the ship by the one a ship configuration file describes (found through the
    // configuration registry by its file name); stripped keeps only hulls and structures.
    gfx::Result LoadShipConfig(const std::string& fileName, bool stripped);
    // The hardpoint of the attached part drawn under the point (the smallest whose drawn extent
    // holds it, so a part sitting on another wins); empty when none.
    std::string PickAttachedPart(float x, float y) const;
    // Selects the hardpoint of that path (unknown or empty: none) as a click on its part does;
    // answers its scale.
    float SelectHardpointByName(const std::string& hardpoint);
    // Selects the hardpoint frame that carries a part: when it differs from the selected one, the
    // ship highlights its part and the parent is told its name, answering true. Null clears the
    // selection and tells the parent no name.
    bool SelectHardpointFrame(D3DXFRAME_EX* frame);
    const std::string& GetSelectedHardpoint() const { return m_selected; }
    // Clears the selection without telling the parent.
    void ClearHardpointSelection();
    // The camera back to its start: no pending moves, target the origin, distances 10 to 500, the
    // three-quarter view from a quarter of the greatest distance, smoothing on.
    void ResetDesignCamera();

    // Per attached hardpoint: scale (1 when unknown), orientation (zeros when unknown), spin (type 0
    // none, 1-3 about X, Y, Z) and the model; the setters answer false for an unknown hardpoint.
    float GetScale(const std::string& hardpoint) const;
    bool SetScale(const std::string& hardpoint, float scale);
    void GetOrientation(const std::string& hardpoint, float& yaw, float& pitch, float& roll) const;
    bool SetOrientation(const std::string& hardpoint, float yaw, float pitch, float roll);
    int32_t GetSpinType(const std::string& hardpoint) const;
    bool SetSpinType(const std::string& hardpoint, int32_t type);
    float GetSpinSpeed(const std::string& hardpoint) const;
    bool SetSpinSpeed(const std::string& hardpoint, float speed);
    std::string GetModel(const std::string& hardpoint) const;
    void SetAnimationsPaused(bool paused) {
        m_paused = paused;
        SetAnimationPaused(paused ? 1 : 0);
    }
    // True without a ship.
    bool AreAnimationsPaused() const { return m_ship == nullptr || m_paused; }
    // The player's civilization logo on a ship graphic; nothing without that civilization.
    static void GivePlayerLogo(CShipGraphic* graphic);
    // Whether a part picked up by a drag is being carried (until it is dropped).
    bool IsDragging() const { return m_dragging; }

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

private:
    const HardpointState* Placement(const std::string& hardpoint) const;
    // The attached part's drawn rectangle on the screen; false when it has no mesh.
    bool PartScreenRect(const HardpointState& part, float& left, float& top, float& right, float& bottom) const;
    gfx::Vec3 Drawn(const gfx::Vec3& posed) const;
    void TakeShip(CShipGraphic* ship);
    // A graphic of the view's scene loaded from the model (one reference held), or null.
    CShipGraphic* LoadModelGraphic(const std::string& modelFile);
    int32_t SaveConfigIn(const std::string& folder, const std::string& fileName, int32_t version);
    // A new marker node on the ship's free hardpoints (the old one's visibility kept).
    void RebuildMarkers();
    void DropMarkers();
    // The markers' frames again after the ship's hardpoints changed (frames may have gone), and
    // their matrix again: the ship draws its frames through its scale and centring.
    void RefreshMarkers();
    // The camera's ray through a point of the view, in the ship's frame space.
    bool RayInShip(float x, float y, gfx::Vec3& origin, gfx::Vec3& direction) const;

    // The floating selection onto the free hardpoint whose marker lies under the point, else onto
    // the ground plane under it; the point is kept for later changes of scale or orientation.
    void FollowPointer(float x, float y);
    void PlaceSelection();
    // The camera keys and the camera panel's buttons (the camera events); false for other kinds.
    bool OnCameraCommand(uint32_t kind);
    // Camera distance 1.85 x the ship's largest extent, at once.
    void FitDesignCamera();
    // The ship's highlight on the selected hardpoint's part (the ship drops it when its frames
    // are rebuilt).
    void ApplyHighlight();

    CShipGraphic* m_ship = nullptr;
    CShipGraphic* m_selection = nullptr;
    bool m_dragging = false;
    std::string m_selectionHardpoint;
    // Where the pointer last was over the view (screen coordinates), once it has been there.
    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    bool m_pointerSeen = false;
    float m_selectionScale = 1.0f;
    float m_selectionYaw = 0.0f;
    float m_selectionPitch = 0.0f;
    float m_selectionRoll = 0.0f;
    CHardPointNode* m_markers = nullptr;
    bool m_markersHidden = false;
    std::string m_selected;
    bool m_paused = true;
};

// The interface option that hides the stars behind the ship screens' 3D views.
bool StarsHiddenByOption();

MWin* CreateShipDesignWindowControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                                    gfx::Device* device);
int32_t RegisterShipDesignWindowType(MWinEditFields& controls);
