// The planet side panel of the main screen: a selected colonised planet, own or alien. The planet
// view shows name, class, owner and logo, population, approval, influence, revenue and spending,
// the shipyard state with the current build, its progress and time left; the ship view shows one
// orbiting ship (logo, hit points, the six strength figures and its design name).
#pragma once

#include "Screens/Planets/PlanetPicture.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CPlanetContextEntryWnd;
class classColony;
class classPlanet;
class classStarShip;

constexpr int32_t kPlanetPanelOrbitSlots = 10;

class CPlanetContextWnd : public classEditFieldWin {
public:
    explicit CPlanetContextWnd(MWin* parent);
    ~CPlanetContextWnd() override;

    int32_t Create() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Shows a planet (refreshes unless hidden); null clears the page.
    void SetPlanet(classPlanet* planet);
    classPlanet* GetPlanet() const { return m_planet; }
    bool IsOwnPlanet() const { return m_ownPlanet; }

    void RefreshStats();
    // The planet's environment as the current player lives with it; an ordinary world shows none.
    void RefreshTypeIcon();
    void RefreshShipyardAndOrbit();
    void UpdateRallyButtons();
    // The ship view for the selected orbit slot; nothing for an empty slot.
    void ShowOrbitShip();
    void SelectOrbitSlot(int32_t slot) { m_selectedSlot = slot; }
    int32_t GetSelectedSlot() const { return m_selectedSlot; }
    // From the selected slot + 1, wrapping, the first slot holding a ship; 0 when none other does.
    int32_t NextOrbitSlot() const;
    // Own planets: the selected slot's ship (or the next one in orbit) leaves orbit; a colony or
    // troop ship first takes its people aboard.
    void LaunchOrbitShip();
    // The button of an orbit slot in the orbit row (null for a slot the row lacks).
    MWin* GetOrbitSlotButton(int32_t slot) const;
    // Whether the ship view (rather than the planet view) shows.
    bool IsShowingShip() const;
    // The planet's rendered picture and the planet it was last drawn for (tests).
    gfx::Texture* GetPictureTexture() const { return m_picture.GetTexture(); }
    const classPlanet* GetPicturePlanet() const { return m_picture.GetPlanet(); }

private:
    void LoadPanelLayout();
    void ShowPlanetView();
    classStarShip* OrbitShip(int32_t slot) const;
    // The orbit row's entries, one after another until the ten slots are covered.
    void FillOrbitRow();
    CPlanetContextEntryWnd* OrbitEntry(int32_t slot) const;
    void ShowOrbitRow(classColony* colony);

    classPlanet* m_planet = nullptr;
    bool m_ownPlanet = false;
    int32_t m_selectedSlot = 0;
    bool m_layoutLoaded = false;
    // The planet's picture in "PlanetContext_Model".
    CPlanetPicture m_picture{"PlanetContext_HighResIcon"};
    CCustomListBox* m_orbitList = nullptr;
    std::vector<CPlanetContextEntryWnd*> m_orbitEntries;
    std::vector<EditFieldDef> m_orbitEntryLayout;
};
