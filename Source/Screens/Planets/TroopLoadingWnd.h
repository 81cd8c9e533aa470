// The troop loading dialog: how many of a planet's people board a troop or colony ship that is
// leaving the planet's orbit. The most that can board, a slider for the number chosen, steps of a
// hundred, Done and Cancel. Done takes the ship out of orbit loaded and lowers the population once.
#pragma once

#include "Shell/LayoutPopup.h"
#include "Window/LayoutPackage.h"

#include <cstdint>

class SliderWin;
class classPlanet;
class classStarShip;

class CTroopLoadingWnd : public CLayoutPopup {
public:
    explicit CTroopLoadingWnd(MWin* parent);
    ~CTroopLoadingWnd() override;

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Keeps planet and ship and sets the most that can board and the default choice.
    void SetTroopLoad(classPlanet* planet, classStarShip* ship);
    // The game in play is let go (a load, a new game): the dialog closes and forgets its planet and
    // ship, which go with the game.
    void ForgetGame();
    // The number chosen as the slider snapped it, shown beside the slider.
    void UpdateValue();
    // The ship leaves the orbit with the troops chosen on board; the population is lowered once.
    void LoadTroops();

    uint32_t Id(const char* name) const { return GetObjId(name); }
    int32_t GetChosen() const { return m_chosen; }
    int32_t GetMost() const { return m_most; }
    classPlanet* GetPlanet() const { return m_planet; }
    classStarShip* GetShip() const { return m_ship; }
    SliderWin* GetSlider() const { return m_slider; }

private:
    void BuildLayout() override;
    void SetSliderValue(int32_t value);

    classPlanet* m_planet = nullptr;
    classStarShip* m_ship = nullptr;
    int32_t m_step = 100;
    int32_t m_chosen = 0;
    int32_t m_most = 0;
    SliderWin* m_slider = nullptr;
    ClickTable m_clicks;
};

// The one troop loading dialog, null before it is made.
CTroopLoadingWnd* GetTroopLoadingDialog();
