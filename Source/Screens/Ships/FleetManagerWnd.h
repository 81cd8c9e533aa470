// The fleet manager: composes one of the player's fleets from the ships on its tile. Two lists of
// ship rows (the tile's ships and the fleet's members), Add and Remove between them, a panel for
// the row last chosen in each list, the fleet's overview with its logistics against the limit, and
// the fleet's order and command buttons. Popup kind 45 shows it.
#pragma once

#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CFleet;
class XRObject;
class classStarShip;

class CFleetManagerWnd : public classEditFieldWin {
public:
    explicit CFleetManagerWnd(MWin* parent);
    ~CFleetManagerWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The fleet to manage: the object when it is a living fleet, else none.
    void SetFleet(XRObject* object);
    // Moves a ship of the tile into the fleet; a refused ship goes back to the fleet it came from.
    void AddShip(classStarShip* ship);
    // Moves a member out of the fleet (an emptied fleet stays until Done).
    void RemoveShip(classStarShip* ship);
    // The side panels' descriptions of one ship (null: none chosen).
    void ShowStackedShip(classStarShip* ship);
    void ShowFleetShip(classStarShip* ship);

    CFleet* GetFleet() const { return m_fleet; }
    classStarShip* GetSelectedMember() const { return m_selectedMember; }
    CCustomListBox* GetStackedList() const { return m_stackedList; }
    CCustomListBox* GetMemberList() const { return m_memberList; }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void LoadManagerLayout();
    void FillStackedList();
    void FillFleetList();
    void AppendRow(CCustomListBox* list, std::vector<EditFieldDef>* layout, classStarShip* ship);
    void ShowFleetSummary();
    void ShowShipPanel(const char* prefix, const char* title, const char* statsTitle, const char* statsValue,
                       const char* picture, classStarShip* ship);
    void UpdateFleetButtons();
    void UpdateBuildButton();
    // The fleet's standing orders on their check buttons (sweep, retreat, attack, guard, sentry,
    // survey).
    void ShowOrderChecks(const CFleet& fleet);
    void ShowInvalidFleetMessage();
    void DisbandIfSingle();
    void PreviewLogistics(classStarShip* ship);
    void ToggleFleetOrder(uint32_t control);
    void RunFleetBuild();
    classStarShip* SelectedShip(CCustomListBox* list) const;

    CCustomListBox* m_stackedList = nullptr;
    CCustomListBox* m_memberList = nullptr;
    CFleet* m_fleet = nullptr;
    classStarShip* m_selectedMember = nullptr;
    std::vector<EditFieldDef> m_stackedLayout;
    std::vector<EditFieldDef> m_memberLayout;
    bool m_layoutLoaded = false;
};
