// The foreign affairs screen's minor race page: race buttons for the minor races the player has
// met, the chosen race's names, portrait and logo, the intelligence report on it, its figures and
// abilities as a list, the trade between it and the player and the player's embargo on it.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class CSceneViewWnd;
class classPlanet;

class CMinorRaceEntryWnd : public CCustomListBoxEntry {
public:
    CMinorRaceEntryWnd(CCustomListBox* list, std::vector<EditFieldDef>* layoutCache);
    ~CMinorRaceEntryWnd() override = default;

    void SetTexts(const std::string& title, const std::string& value);
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_title;
    std::string m_value;
};

class CMinorRaceWnd : public classEditFieldWin {
public:
    static constexpr int32_t kRaceButtons = 15;
    // Six figure rows and every one of the 38 abilities.
    static constexpr int32_t kEntryPool = 44;

    explicit CMinorRaceWnd(MWin* parent);
    ~CMinorRaceWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Fills the list with the figures and abilities of the selection.
    void FillStatistics();
    // The home planet's scene: its star beside it (the planet itself where the map can draw it).
    void BuildHomeScene(const classPlanet* planet);
    bool IsSceneBuilt() const { return m_sceneBuilt; }
    CSceneViewWnd* GetPlanetView() const { return m_planetView; }

    int32_t GetSelection() const { return m_selection; }
    // The slot shown by race button 0-14, -1 for an unused one.
    int32_t GetButtonCivilization(int32_t index) const;
    CCustomListBox* GetList() const { return m_list; }
    // The value of the list row with that title, or null.
    const std::string* FindValue(const std::string& title) const;

private:
    int32_t StepSelection(int32_t step) const;
    void EmptyRaceTexts();

    int32_t m_selection = -1;
    CCustomListBox* m_list = nullptr;
    CSceneViewWnd* m_planetView = nullptr;
    bool m_sceneBuilt = false;
    // The star's place and the planet's turn: the presentation's own draws, never the game's.
    std::minstd_rand m_sceneRandom{20261215u};
    std::vector<CMinorRaceEntryWnd*> m_pool;
    std::array<int32_t, kRaceButtons> m_buttonCivilizations{};
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
    std::vector<EditFieldDef> m_entryLayoutCache;
    ClickTable m_clicks;
};
