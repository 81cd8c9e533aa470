// The planet details screen: one colonised planet in depth: its ten statistics with the planet's
// rank among the player's planets and among the galaxy's colonised planets, the starbase bonus,
// the percentage bonuses and the colony's word on the street; Next and Previous step through the
// owner's planets, the column headers sort the statistics, Make capital moves the capital.
#pragma once

#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"

#include "Platform/Gfx/MathTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSceneViewWnd;
class IScene;
class ISceneNode;
class classColony;
class classPlanet;

// The ranking of one statistic: largest first; planets with equal quantities end in the reverse
// of the order they had before, so a sort starts from the order the previous statistic left.
// Answers the 1-based rank of the planet, or the array's length when the planet is not in it.
int32_t RankPlanetsBy(std::vector<classPlanet*>& planets, const classPlanet* planet,
                      const std::function<double(classPlanet&)>& quantity);

class CPlanetDetailsWnd : public classEditFieldWin {
public:
    static constexpr int32_t kStatisticKinds = 10;

    explicit CPlanetDetailsWnd(MWin* parent);
    ~CPlanetDetailsWnd() override;

    int32_t Create() override;
    void Show() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void ShowPlanet(classPlanet* planet, bool refresh);
    void SetReturnPanelMode(int32_t mode) { m_returnPanelMode = mode; }
    int32_t GetReturnPanelMode() const { return m_returnPanelMode; }
    classPlanet* GetPlanet() const { return m_planet; }
    void UpdateWordOnStreet(classColony* colony, bool pick);
    // How the shown planet was acquired and what kind of world it is, as the paragraph shows it.
    std::string GetDescription() const { return GetFieldText(GetObjId("Planet_Details_Discription_Text")); }
    void ShowNextPlanet();
    void ShowPreviousPlanet();
    // The current player's planet becomes the capital, and its name the stored homeworld name.
    void MakeHomeworld();
    void FillStatistics();

    uint32_t Id(const char* name) const { return GetObjId(name); }
    CCustomListBox* GetStatList() const { return m_stats; }
    CSceneViewWnd* GetPreview() const { return m_preview; }
    bool IsPreviewBuilt() const { return m_previewBuilt; }

private:
    void LoadLayout();
    void RefreshContents();
    void ShowStarbaseBonuses(classColony* colony);
    void ShowBonuses(classColony* colony);
    void ShowDescription(classPlanet* planet, classColony* colony);
    void SortBy(uint8_t& toggle, const CCustomListBox::EntryComparison& comparison);
    // The preview: the shown planet with its star, in the preview's own scene; built once after
    // each clearing.
    void BuildPreviewScene();
    // Each ship in the shown planet's orbit slots, turning round the planet's graphic as its child.
    void AddShipsInOrbit(IScene* scene, ISceneNode* planetGraphic, const gfx::Vec3& lightDirection);
    void ClearPreview();

    bool m_created = false;
    int32_t m_planetId = -1;
    classPlanet* m_planet = nullptr;
    CCustomListBox* m_stats = nullptr;
    CSceneViewWnd* m_preview = nullptr;
    bool m_previewBuilt = false;
    std::vector<classPlanet*> m_allPlanets;
    std::vector<classPlanet*> m_playerPlanets;
    std::vector<EditFieldDef> m_rowLayout;
    // One statistic's quantity of every ranked planet, by planet id: worked out once for both ranks.
    std::vector<double> m_quantities;
    int32_t m_returnPanelMode = 0;
    uint8_t m_nameToggle = 0;
    uint8_t m_civRankToggle = 0;
    uint8_t m_galaxyRankToggle = 0;
};

// The one planet details screen, null before it is made.
CPlanetDetailsWnd* GetPlanetDetailsScreen();
