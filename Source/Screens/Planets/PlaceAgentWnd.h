// The agent placement dialog: one planet's surface, on which the human player places one of his
// espionage agents on an improvement of another empire (or calls his agent back), or on his own
// planet takes a foreign agent off a tile. An agent on a tile stops its improvement from working.
#pragma once

#include "Planets/PlanetImprovement.h"
#include "Window/CustomListBox.h"
#include "Window/EditFieldWin.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>

class CPlanet3DWindow;
class CPlanetImpDBRecord;
class classPlanet;

class CPlaceAgentWnd : public classEditFieldWin {
public:
    enum Mode : int32_t { kModePlace = 0, kModeRemove = 1, kModeNullify = 2, kModeNone = 3 };

    explicit CPlaceAgentWnd(MWin* parent);
    ~CPlaceAgentWnd() override;

    int32_t Create() override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void SetPlanet(classPlanet* planet);
    // Chooses a tile and shows what it holds; a tile outside the surface changes nothing.
    void QueryTile();
    // False (the selection unchanged) for a tile outside the surface.
    bool SelectTile(int32_t x, int32_t y);
    bool PlaceAgent();
    bool RecallAgent();
    bool NullifyAgent();

    uint32_t Id(const char* name) const { return GetObjId(name); }
    int32_t GetMode() const { return m_mode; }
    SurfacePos GetSelectedTile() const { return m_tile; }
    classPlanet* GetPlanet() const { return m_planet; }
    CCustomListBox* GetStatList() const { return m_stats; }
    CPlanet3DWindow* GetMapWindow() const { return m_map; }

private:
    void LoadLayout();
    void ShowSurface();
    void ShowImprovementStats(CPlanetImpDBRecord* record);
    void AddValueStatRow(const char* labelKey, int32_t value, const char* formatKey, const char* icon, bool marked);
    void AddStatRow(const std::string& label, const std::string& value, const std::string& icon, bool marked);
    void DoAction();
    void StepPlanet(bool next);

    bool m_created = false;
    int32_t m_mode = kModePlace;
    CCustomListBox* m_stats = nullptr;
    classPlanet* m_planet = nullptr;
    CPlanet3DWindow* m_map = nullptr;
    SurfacePos m_tile;
    ClickTable m_clicks;
};

// The one agent placement dialog, null before it is made.
CPlaceAgentWnd* GetPlaceAgentDialog();
