// The ship side panel of the main screen: one selected ship, own or alien, with its model, name
// and owner's logo, level or cargo, hit points, the six strength figures, a text block (class,
// moves, sensor range and range, or the running refit) and its destination; for the player's own
// ships the order buttons (details, construct and its variants, sentry, guard, destroy, assign to
// a rally point, upgrade, rename).
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>

class CModelViewWindow;
class XRObject;
class classStarShip;

class CShipContextWnd : public classEditFieldWin {
public:
    explicit CShipContextWnd(MWin* parent);
    ~CShipContextWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows a ship; null only forgets the shown ship and leaves the controls as they are.
    void SetShip(classStarShip* ship, bool force = false);
    classStarShip* GetShip() const { return m_ship; }
    bool IsShowing(const XRObject* object) const;
    // A ship is shown that is not destroyed and is active on the map.
    bool HasLiveShip() const;
    // After the shown ship moved: hit points, the text block and the destination only.
    void RefreshMovement();

    // The six strength figures of the shown ship (attack first, then defence).
    void ShowAttackBreakdown();
    void ShowDefenseBreakdown();

    // The experience bar's position for a ship: 0..100.
    static uint32_t LevelProgress(const classStarShip& ship);
    CModelViewWindow* GetModelView() const { return m_modelView; }

private:
    void LoadPanelLayout();
    // Drops the shown ship once it is no longer one of the galaxy's ships.
    void ForgetUnlistedShip();
    void RefreshOwnButtons(classStarShip& ship);
    void RefreshConstructButton(classStarShip& ship);
    void RefreshLevel(classStarShip& ship);
    void RefreshHitPoints(classStarShip& ship);
    void RefreshTextBlock(classStarShip& ship);
    void RefreshDestination(classStarShip& ship);
    void OnConstruct(classStarShip& ship);

    classStarShip* m_ship = nullptr;
    ClickTable m_clicks;
    // Clicks on the screen's texts (the ship's name).
    ClickTable m_textClicks;
    int32_t m_shipId = -1;
    CModelViewWindow* m_modelView = nullptr;
    std::string m_shownName;
    bool m_layoutLoaded = false;
};
