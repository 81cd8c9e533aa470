// The 3D view of the ship design screen: the hull being designed with its components on
// hardpoints, on the model view's scene and camera. Hardpoint names are paths; "W" hardpoints take
// weapons, "P" ones other components. The screen attaches, detaches and lists parts through it and
// has it write the ship configuration when a design is saved.
#pragma once

#include "Graphics/ShipGraphic.h"
#include "MapView/ModelViewWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class CComponentDef;
class MWinEditFields;

class CShipDesignWindow : public CModelViewWindow {
public:
    static constexpr uint32_t kLayoutType = 12361;

    CShipDesignWindow(MWin* parent, gfx::Device* device);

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
    // The component at the free hardpoint of the letter under the point (the nearest whose marker
    // lies within the pick radius); the hardpoint used, empty when no marker is under the point.
    std::string AttachAtPoint(float x, float y, char letter, const std::string& modelFile,
                              const CComponentDef* component);
    // Writes the ship configuration into the user's ship design folder under the file name;
    // negative on failure.
    int32_t SaveDesignConfig(const std::string& fileName, int32_t version);
    CShipGraphic* GetShip() const { return m_ship; }
    void DropShip();

private:
    CShipGraphic* m_ship = nullptr;
};

MWin* CreateShipDesignWindowControl(MWin* parent, MemManager* memory, uint32_t id, EditFieldDesc* desc, uint32_t* flags,
                                    gfx::Device* device);
int32_t RegisterShipDesignWindowType(MWinEditFields& controls);
