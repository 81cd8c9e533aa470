// The purchase dialog: pays for what a colony is building (a ship design or a planet
// improvement) on one of four payment plans (pay in full, or an initial cost and a weekly cost for
// a number of weeks). Accept starts the plan as a lease of the owner and completes the item.
#pragma once

#include "Planets/PlanetImprovement.h"
#include "Shell/LayoutPopup.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class classColony;
class classCivilization;
class classLease;
class classShipTypes;

class CPurchaseWnd : public CLayoutPopup {
public:
    enum Mode : int32_t { kModeShip = 0, kModeImprovement = 1 };
    static constexpr int32_t kPlans = 4;

    explicit CPurchaseWnd(MWin* parent);
    ~CPurchaseWnd() override;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void BuildLayout() override;
    // Nothing unless both are given; the colony is set to build the design at once.
    void OpenForShip(classShipTypes* design, classColony* colony);
    // 0 and nothing unless both are given; the dialog holds a reference on the improvement.
    int32_t OpenForImprovement(IPlanetImprovement* improvement, classColony* colony, SurfacePos tile);
    void SelectPlan(int32_t plan);
    void Accept();
    void Cancel();

    uint32_t Id(const char* name) const { return GetObjId(name); }
    int32_t GetMode() const { return m_mode; }
    int32_t GetSelectedPlan() const { return m_plan; }
    const classLease* GetPlan(int32_t plan) const;
    IPlanetImprovement* GetImprovement() const { return m_improvement.Get(); }
    // The amount the plans pay for: what is left of the item's cost, at least 0.
    int32_t GetAmount() const;

private:
    void SetupShip();
    void SetupImprovement();
    void MakePlans(classCivilization* owner, int32_t amount);
    void ShowCostTexts();
    void UpdateTotals();
    void DropPlans();
    classCivilization* Owner() const;
    // Whether the item can be completed now: checked before anything is paid.
    bool CanComplete() const;
    // The design's thumbnail in the owner's style and colours (drawn when not cached yet).
    std::string ShipThumbnail(const classCivilization& owner) const;
    // After a purchase: the starport's figures and the quick project dialog, where shown.
    void RefreshShownBuyers();

    int32_t m_mode = kModeShip;
    int32_t m_plan = 0;
    classShipTypes* m_design = nullptr;
    CoreRef<IPlanetImprovement> m_improvement;
    classColony* m_colony = nullptr;
    SurfacePos m_tile;
    std::array<std::unique_ptr<classLease>, kPlans> m_plans;
    ClickTable m_clicks;
};

// The one purchase dialog, null before it is made.
CPurchaseWnd* GetPurchaseDialog();
