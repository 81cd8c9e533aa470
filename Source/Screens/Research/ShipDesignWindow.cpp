// The ship design screen's 3D view.
#include "Screens/Research/ShipDesignWindow.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignFile.h"
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/FrameRecords.h"
#include "Window/MWinEditFields.h"

#include <algorithm>
#include <new>

MWin* CreateShipDesignWindowControl(MWin* parent, MemManager* /*memory*/, uint32_t id, EditFieldDesc* /*desc*/,
                                    uint32_t* /*flags*/, gfx::Device* device) {
    auto* view = new CShipDesignWindow(parent, device);
    view->SetId(id);
    return view;
}

int32_t RegisterShipDesignWindowType(MWinEditFields& controls) {
    return controls.RegisterCustomType(CShipDesignWindow::kLayoutType, &CreateShipDesignWindowControl, nullptr, nullptr,
                                       "ShipDesignWindow");
}

CShipDesignWindow::CShipDesignWindow(MWin* parent, gfx::Device* device) : CModelViewWindow(parent, device) {
    SetName("ShipDesignWindow");
}

void CShipDesignWindow::DropShip() {
    RemoveModel();
    m_ship = nullptr;
}

gfx::Result CShipDesignWindow::LoadHullModel(const std::string& modelFile) {
    DropShip();
    if (modelFile.empty() || GetScene() == nullptr) {
        return gfx::kFail;
    }
    auto* ship = new (std::nothrow) CShipGraphic();
    if (ship == nullptr) {
        return gfx::kFail;
    }
    ship->AddRef();
    ship->Init(GetScene());
    if (ship->LoadModel(modelFile.c_str()) != gfx::kOk) {
        ship->Release();
        return gfx::kFail;
    }
    ship->SetCentered(true);
    m_ship = ship;
    TakeShipModel(ship);
    return gfx::kOk;
}

std::string CShipDesignWindow::AttachWeapon(const std::string& modelFile, const CComponentDef* component) {
    return m_ship != nullptr ? m_ship->AttachAtWeaponHardpoint(modelFile, component) : std::string();
}

std::string CShipDesignWindow::AttachComponent(const std::string& modelFile, const CComponentDef* component) {
    return m_ship != nullptr ? m_ship->AttachAtPHardpoint(modelFile, component) : std::string();
}

bool CShipDesignWindow::DetachFromHardpoint(const std::string& hardpoint) {
    return m_ship != nullptr && m_ship->DetachComponent(hardpoint);
}

bool CShipDesignWindow::HasPartsOnIt(const std::string& hardpoint) const {
    if (m_ship == nullptr || hardpoint.empty()) {
        return false;
    }
    const std::string prefix = hardpoint + "|";
    for (const HardpointState& part : ListAttachedParts()) {
        if (part.hardpoint.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<HardpointState> CShipDesignWindow::ListAttachedParts() const {
    std::vector<HardpointState> parts;
    if (m_ship == nullptr) {
        return parts;
    }
    HardpointStateMap states;
    m_ship->GetHardpointStates(states);
    for (const auto& [name, state] : states) {
        if (!state.model.empty()) {
            parts.push_back(state);
        }
    }
    return parts;
}

std::vector<std::string> CShipDesignWindow::FreeHardpoints(char letter) const {
    std::vector<std::string> names;
    if (m_ship == nullptr) {
        return names;
    }
    FrameList frames;
    m_ship->CollectFreeHardpoints(letter, frames);
    // In the order the ship picks them: by name as the graphics order names.
    CNameOrder order;
    std::sort(frames.begin(), frames.end(),
              [&order](const D3DXFRAME_EX* a, const D3DXFRAME_EX* b) { return order(a->Name, b->Name); });
    for (D3DXFRAME_EX* frame : frames) {
        if (frame->Name != nullptr) {
            names.emplace_back(frame->Name);
        }
    }
    return names;
}

int32_t CShipDesignWindow::SaveDesignConfig(const std::string& fileName, int32_t version) {
    const std::string folder = GameFolders().GetShipDesignFolder();
    if (m_ship == nullptr || folder.empty() || fileName.empty()) {
        return -1;
    }
    if (m_ship->SaveShipConfig(folder + "\\" + fileName, version) != gfx::kOk) {
        return -1;
    }
    // The new file is found when the design is loaded later.
    RegisterShipConfigFolders(GameFolders().ModsEnabled(), GameFolders().GetModFolder().c_str());
    return 0;
}
