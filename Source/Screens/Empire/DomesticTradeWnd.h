// The domestic screen's trade page: the human player's twelve trade-route slots, the selected
// route's figures and home planet, cancelling a route, and the trade mini map with the player's
// routes or those of every civilization the player has met.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CModelViewWindow;
class CTradeMiniMap;
class CTradeRouteListEntry;
class FormattedTextWin;
class classTradeRoute;

class CDomesticTradeWnd : public classEditFieldWin {
public:
    static constexpr int32_t kRouteRows = 12;

    explicit CDomesticTradeWnd(MWin* parent);
    ~CDomesticTradeWnd() override = default;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Cancels the route of the list's selected slot, when there is one.
    void KillSelectedRoute();
    void ToggleShowAll();

    int32_t GetSelectedSlot() const { return m_selectedSlot; }
    bool IsShowAll() const { return m_showAll; }
    CCustomListBox* GetRouteList() const { return m_list; }
    CTradeRouteListEntry* GetRouteEntry(int32_t slot) const;
    CTradeMiniMap* GetMiniMap() const { return m_miniMap; }
    CModelViewWindow* GetPlanetView() const { return m_planetView; }
    // The figure columns as last built.
    const std::string& GetFigureTitles() const { return m_titles; }
    const std::string& GetFigureValues() const { return m_values; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadPageLayout();
    void ShowRouteFigures(const classTradeRoute* route);
    // Appends one row to both columns, padding the shorter to the longer's lines.
    void AddFigureRow(const std::string& title, const std::string& value);
    int32_t LinesOf(FormattedTextWin* control, const std::string& text);

    CCustomListBox* m_list = nullptr;
    CTradeMiniMap* m_miniMap = nullptr;
    CModelViewWindow* m_planetView = nullptr;
    FormattedTextWin* m_titleText = nullptr;
    FormattedTextWin* m_valueText = nullptr;
    std::array<CTradeRouteListEntry*, kRouteRows> m_entries{};
    std::string m_titles;
    std::string m_values;
    int32_t m_selectedSlot = -1;
    bool m_showAll = false;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayout;
    ClickTable m_clicks;
};
