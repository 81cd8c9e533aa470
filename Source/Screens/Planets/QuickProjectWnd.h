// The quick project dialog: what one colony works on, chosen without the colony management
// screen. Improvement mode lists the construction queue (a choice moves that improvement to the
// front); ship mode lists the designs the owner can build under one of three filters, with an entry
// for building nothing on top (a choice makes that design the colony's build at once). Buy passes
// the item on to the purchase dialog; Cancel in ship mode puts back the design of the showing.
#pragma once

#include "Shell/LayoutPopup.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class ListBoxWin;
class classPlanet;
class classShipTypes;

namespace gfx {
class Texture;
} // namespace gfx

class CQuickProjectWnd : public CLayoutPopup {
public:
    enum Mode : int32_t { kModeImprovements = 0, kModeShips = 1 };

    explicit CQuickProjectWnd(MWin* parent);
    ~CQuickProjectWnd() override;

    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetMode(int32_t mode) { m_mode = mode; }
    void SetPlanet(classPlanet* planet) { m_planet = planet; }
    void SetFilter(int32_t filter, bool refill);
    void ShowShipDetails(int32_t designId);
    void ShowImprovementDetails(int32_t position);
    void ApplyChange();
    void Buy();

    uint32_t Id(const char* name) const { return GetObjId(name); }
    int32_t GetMode() const { return m_mode; }
    classPlanet* GetPlanet() const { return m_planet; }
    int32_t GetFilter() const { return m_filter; }
    int32_t GetRememberedDesign() const { return m_rememberedDesign; }
    ListBoxWin* GetList() const { return m_list; }
    // The picture of the chosen design (null before the first one or after a device loss) and the
    // design last drawn into it.
    gfx::Texture* GetIconTexture() const { return m_iconTexture; }
    const classShipTypes* GetDrawnDesign() const { return m_drawnDesign; }

private:
    void BuildLayout() override;
    void FillShipList();
    void FillImprovementList();
    void OnItemPicked(int32_t value);
    void CloseAndRefresh();
    void ShowDesignPicture(const classShipTypes& design);
    void ReleaseIconTexture();

    int32_t m_mode = kModeImprovements;
    classPlanet* m_planet = nullptr;
    ListBoxWin* m_list = nullptr;
    int32_t m_filter = 0;
    int32_t m_rememberedDesign = -1;
    gfx::Texture* m_iconTexture = nullptr;
    const classShipTypes* m_drawnDesign = nullptr;
    ClickTable m_clicks;
};

// The one quick project dialog, null before it is made.
CQuickProjectWnd* GetQuickProjectDialog();
