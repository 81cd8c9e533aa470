// The ship report: one ship, starbase or fleet with its model over a grid in the owner's colour,
// the owner's logo, its name, twelve titled statistics, a description and up to four callouts.
// Popup kind 47 shows it; the main game screen is hidden while it is up.
#pragma once

#include "Platform/Gfx/MathTypes.h"
#include "Screens/Ships/ShipReportStatistics.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <vector>

class CComponentDef;
class CFleet;
class CFleetFormation;
class CModelViewWindow;
class ISceneNode;
class classStarShip;
class classStarbaseModule;

constexpr int32_t kShipReportCallouts = 4;
constexpr uint32_t kShipReportFleetDisplayShips = 3;

class CShipReportWnd : public classEditFieldWin {
public:
    explicit CShipReportWnd(MWin* parent);
    ~CShipReportWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The object shown at the next refresh (not owned; null shows nothing).
    void SetShip(classStarShip* ship) { m_ship = ship; }
    classStarShip* GetShip() const { return m_ship; }
    int32_t GetCalloutCount() const { return m_calloutCount; }
    CModelViewWindow* GetModelView() const { return m_modelView; }
    size_t GetBubbleCount() const { return m_bubbles.size(); }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void CreateLayout();
    void SetLabels(const char* keyFormat);
    void ShowShipStats();
    void ShowStarbaseStats();
    void ShowFleetStats();
    void ShowOwnerLogo();
    // The model view's grid background in the owner's interface colour.
    void ShowOwnerBackground();
    // Frames the shown model from three quarters, still, with the ship and starbase zoom limits.
    void SettleCamera();
    void CreateDataBubbles();
    void AddModuleCallout(const classStarbaseModule& module);
    // A callout for one of the ship's components with a bubble line to it on the model; nothing
    // for a component the model does not show or without a description.
    void AddComponentBubble(const CComponentDef* component);
    void ClearDataBubbles();
    // The fleet's model: every member in rows of formations, the display ships' places kept for
    // their bubbles. The shown members and their measures go to the list.
    void BuildFleetModel(CFleet& fleet, std::vector<FleetMemberMeasures>& shown);
    // A new formation: a vee for the first, a random kind for the others, half of them mirrored.
    CFleetFormation* CreateFleetFormation(bool first);
    // A callout with a display ship's name and attack and defence figures, its bubble line to the
    // ship's place in the fleet's model.
    void AddFleetShipBubble(classStarShip& member, const gfx::Vec3& position);
    // The callout panel for the next bubble, shown, with its screen anchor; null without one.
    MWin* NextCalloutPanel(gfx::Vec2& anchor);
    void KeepBubble(ISceneNode* bubble);

    classStarShip* m_ship = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    MWin* m_cameraWindow = nullptr;
    int32_t m_calloutCount = 0;
    std::vector<ISceneNode*> m_bubbles;
    std::array<gfx::Vec3, kShipReportFleetDisplayShips> m_fleetPositions{};
    std::array<bool, kShipReportFleetDisplayShips> m_fleetShown{};
    bool m_layoutLoaded = false;
    ClickTable m_clicks;
};
