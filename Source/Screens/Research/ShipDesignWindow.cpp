// The ship design screen's 3D view.
#include "Screens/Research/ShipDesignWindow.h"

#include "Core/ModelHooks.h"
#include "Foundation/DebugLog.h"
#include "Rules/ComponentDef.h"
#include "Rules/ShipDesignFile.h"
#include "Graphics/GraphicsUtilities.h"

#include "Rendra/Camera.h"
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

namespace {
// How far from a marker a drop still hits it, in pixels.
constexpr float kMarkerPickRadius = 16.0f;
} // namespace

bool CShipDesignWindow::HardpointScreenPoint(const std::string& hardpoint, float& x, float& y) const {
    D3DXFRAME_EX* frame = m_ship != nullptr ? m_ship->FindHardpointFrame(hardpoint) : nullptr;
    ICamera* camera = GetCamera();
    if (frame == nullptr || camera == nullptr) {
        return false;
    }
    // The frame's place as drawn: its combined matrix, then the model scale and centring.
    const gfx::Vec3 posed(frame->matCombined(3, 0), frame->matCombined(3, 1), frame->matCombined(3, 2));
    const gfx::Matrix shape = m_ship->GetShapeMatrix();
    const gfx::Vec3 world(posed.x * shape(0, 0) + posed.y * shape(1, 0) + posed.z * shape(2, 0) + shape(3, 0),
                          posed.x * shape(0, 1) + posed.y * shape(1, 1) + posed.z * shape(2, 1) + shape(3, 1),
                          posed.x * shape(0, 2) + posed.y * shape(1, 2) + posed.z * shape(2, 2) + shape(3, 2));
    gfx::Vec2 screen;
    if (camera->Project(&screen, &world) != gfx::kOk) {
        return false;
    }
    x = screen.x;
    y = screen.y;
    return true;
}

std::string CShipDesignWindow::AttachAtPoint(float x, float y, char letter, const std::string& modelFile,
                                             const CComponentDef* component) {
    std::string best;
    float bestDistance = kMarkerPickRadius * kMarkerPickRadius;
    for (const std::string& name : FreeHardpoints(letter)) {
        float hx = 0.0f;
        float hy = 0.0f;
        if (!HardpointScreenPoint(name, hx, hy)) {
            continue;
        }
        const float d = (hx - x) * (hx - x) + (hy - y) * (hy - y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    if (best.empty() || m_ship == nullptr) {
        return {};
    }
    if (gfx::Failed(m_ship->AttachComponent(best, modelFile, 1.0f, 0.0f, 0.0f, 0.0f,
                                            component != nullptr ? component->GetName() : "", 0, 0.0f))) {
        return {};
    }
    return best;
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
