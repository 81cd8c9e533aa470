// The invasion tactics dialog: the human player, about to invade a planet with a troop ship,
// compares the two sides, chooses one of the tactics his technology allows and reads its cost,
// bonus and penalties; Attack hands the choice to the invasion screen (or asks first to declare
// war on an owner he is at peace with).
#pragma once

#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>

class CModelViewWindow;
class ListBoxWin;
class classCivilization;
class classInvasionTactic;
class classPlanet;
class classStarShip;

class CInvasionOptionsWnd : public classEditFieldWin {
public:
    explicit CInvasionOptionsWnd(MWin* parent);
    ~CInvasionOptionsWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetInvasion(classPlanet* planet, classStarShip* ship);
    // The tactics the current player's technology allows, first selected.
    void FillTactics();
    // The selected tactic's effects text (cost, bonus range, penalties), one line each.
    std::string DescribeTactic(const classInvasionTactic& tactic) const;
    // The picture of a tactic: "Gfx\TacticImages\<image>.png" for a plain image name, else empty.
    static std::string TacticPicture(const std::string& image);
    // The picture file of a planet's texture: in "./gfx/planets/" when the name gives no folder,
    // else as named; empty for no name. The invasion screen shows it too.
    static std::string PlanetTexturePath(const std::string& name);

    uint32_t Id(const char* name) const { return GetObjId(name); }
    ListBoxWin* GetTacticList() const { return m_list; }
    CModelViewWindow* GetAttackerView() const { return m_attackerView; }
    CModelViewWindow* GetDefenderView() const { return m_defenderView; }
    classInvasionTactic* GetSelectedTactic() const;

private:
    void LoadLayout();
    void Attack();
    void CloseDialog();
    void ShowSides();

    bool m_created = false;
    classPlanet* m_planet = nullptr;
    classStarShip* m_ship = nullptr;
    classCivilization* m_defender = nullptr;
    classCivilization* m_attacker = nullptr;
    ListBoxWin* m_list = nullptr;
    CModelViewWindow* m_attackerView = nullptr;
    CModelViewWindow* m_defenderView = nullptr;
    ClickTable m_clicks;
};

// The one invasion tactics dialog, null before it is made.
CInvasionOptionsWnd* GetInvasionOptionsDialog();
