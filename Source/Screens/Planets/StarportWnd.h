// The starport of one of the player's colonies: the design the colony builds next (or nothing)
// with its statistics, build time and model in the civilization's style, buying the build,
// launching ships from orbit, the colony's rally target and stepping between the owner's planets
// with a starport. Popup kind 27 shows it.
#pragma once

#include "Screens/Planets/PlanetPicture.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"

#include <array>
#include <cstdint>
#include <vector>

class CComponentEntryWnd;
class CPlanetContextEntryWnd;
class CCustomListBox;
class CModelViewWindow;
class classPlanet;
class classShipTypes;

class CStarportWnd : public classEditFieldWin {
public:
    static constexpr int32_t kOrbitSlots = 10;

    explicit CStarportWnd(MWin* parent);
    ~CStarportWnd() override;

    int32_t Create() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    int32_t Hide(int32_t alsoParent) override;
    void Show() override;
    void Update() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // The civilization whose style, colours and designs the screen shows (the planet's owner).
    void SetCivilizationLook(int32_t civilizationSlot);
    void SetPlanet(classPlanet* planet);
    // The design offered (null: the Nothing row); its row is selected when the list holds it.
    void SelectDesign(classShipTypes* design);
    // 5 returns to the civilization manager at Done; anything else to the plain map.
    void SetReturnMode(int32_t mode) { m_returnMode = mode; }
    int32_t GetReturnMode() const { return m_returnMode; }
    // The tab buttons 0-2 (all, standard, own designs), remembered in the galaxy.
    void SelectTab(int32_t tab);
    void ShowDesignStats();
    void RefreshOrbitSlots();
    void SelectOrbitSlot(int32_t slot);
    // The ship in the chosen slot: a colony or troop ship goes to troop loading, any other leaves
    // orbit.
    void LaunchSelectedShip();
    // The colony builds the design (nothing without one); the map is told.
    void SetBuildOrder(classShipTypes* design);
    void StepPlanet(int32_t direction);
    // A new game is about to begin: the planet, its picture, the lists, the design and its model go.
    void ForgetGame();

    classPlanet* GetPlanet() const { return m_planet; }
    classShipTypes* GetSelectedDesign() const { return m_selectedDesign; }
    int32_t GetSelectedSlot() const { return m_selectedSlot; }
    CCustomListBox* GetDesignList() const { return m_designList; }
    CCustomListBox* GetStatsList() const { return m_statsList; }
    CCustomListBox* GetOrbitList() const { return m_orbitList; }
    CModelViewWindow* GetModelView() const { return m_modelView; }
    // The planet's picture and the planet it was last drawn for (tests).
    gfx::Texture* GetPictureTexture() const { return m_picture.GetTexture(); }
    const classPlanet* GetPicturePlanet() const { return m_picture.GetPlanet(); }
    uint32_t Id(const char* name) const { return GetObjId(name); }

private:
    void CreateLayout();
    void FillDesignList();
    void ReleaseDesignRows();
    void OnDesignEntryActivated(CComponentEntryWnd* entry);
    void ShowModelOf(CComponentEntryWnd* entry);
    void AddStatRow(const char* titleKey, const std::string& value);
    void ClearDesignTexts();
    // The orbit list's row that holds the slot, or null.
    CPlanetContextEntryWnd* OrbitRowOf(int32_t slot) const;

    classPlanet* m_planet = nullptr;
    // The planet's picture in "StarPort_Planet_Model".
    CPlanetPicture m_picture{"Starpot_HighResPlanetIcon"};
    classShipTypes* m_selectedDesign = nullptr;
    int32_t m_civilization = -1;
    int32_t m_returnMode = 0;
    int32_t m_selectedSlot = 0;
    int32_t m_tab = 0;
    CCustomListBox* m_designList = nullptr;
    CCustomListBox* m_statsList = nullptr;
    CCustomListBox* m_orbitList = nullptr;
    std::vector<EditFieldDef> m_orbitLayout;
    CModelViewWindow* m_modelView = nullptr;
    CComponentEntryWnd* m_nothingRow = nullptr;
    std::vector<CComponentEntryWnd*> m_designRows;
    std::vector<EditFieldDef> m_statsLayout;
    std::array<uint32_t, 3> m_colours{};
    bool m_layoutLoaded = false;
};
