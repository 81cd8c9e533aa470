// The ship details screen: one ship, fleet or design with its model, seven readout rows, six
// combat figures, its description and destination, the standing-order toggles and the command
// buttons, and Last/Next stepping through the owner's ships. Popup kind 32 shows it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CModelViewWindow;
class CShipDetailsEntryWnd;
class classShipTypes;
class classStarShip;

// The model view's custom control type in the screen's control set.
constexpr uint32_t kShipDetailsModelViewType = 12348;
constexpr int32_t kShipDetailsRows = 7;

class CShipDetailsWnd : public classEditFieldWin {
public:
    explicit CShipDetailsWnd(MWin* parent);
    ~CShipDetailsWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows a ship or fleet (null: nothing); forgets the design.
    void SetShip(classStarShip* ship);
    // Shows a design without a ship; forgets the ship.
    void SetDesign(classShipTypes* design);
    // -1 the previous, 1 the next ship of the shown ship's owner.
    void StepShip(int32_t direction);
    // The readout of a design (the ship report builds its description with it too).
    static void BuildShipDataReadout(const classShipTypes* design, std::string& text);

    classStarShip* GetShip() const { return m_ship; }
    classShipTypes* GetDesign() const { return m_design; }
    int32_t IsForeign() const { return m_foreign; }
    CShipDetailsEntryWnd* GetRow(int32_t index) const;
    CModelViewWindow* GetModelView() const { return m_modelView; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadDetailsLayout();
    void SetRow(int32_t index, const char* titleKey, const std::string& value);
    void FillShipFigures(classStarShip& ship);
    void FillDesignFigures(const classShipTypes& design);
    void RefreshShipView();
    void RefreshDesignView();
    void RefreshEmptyView();
    void SetShipPicture();
    void ShowModel(const classShipTypes* design, int32_t civilizationSlot);
    // The ship, fleet or starbase as the map draws it (a starbase with the resource it stands on);
    // false when the map view could not make it.
    bool ShowMapGraphic(classStarShip& ship);
    void UpdateToggleChecks();
    void UpdateShipButtons();
    void UpdateBuildButton();
    void SetButtonsDisabled(std::initializer_list<const char*> names, int32_t disabled);
    void ToggleOrder(const char* button);
    void RunBuild();

    int32_t m_foreign = 0;
    CCustomListBox* m_list = nullptr;
    CModelViewWindow* m_modelView = nullptr;
    const classShipTypes* m_modelDesign = nullptr;
    int32_t m_modelCiv = -1;
    classStarShip* m_ship = nullptr;
    // The shown ship's id: a refresh (the battle hooks call it) finds the ship again before reading it.
    int32_t m_shipId = -1;
    classShipTypes* m_design = nullptr;
    std::vector<EditFieldDef> m_entryLayout;
    std::array<CShipDetailsEntryWnd*, kShipDetailsRows> m_rows{};
    bool m_layoutLoaded = false;
};
