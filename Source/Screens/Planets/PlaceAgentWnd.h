// The agent placement dialog: one planet's surface, on which the human player places one of his
// espionage agents on an improvement of another empire (or calls his agent back), or on his own
// planet takes a foreign agent off a tile. An agent on a tile stops its improvement from working.
#pragma once

#include "Planets/PlanetImprovement.h"
#include "Shell/LayoutPopup.h"
#include "Window/CustomListBox.h"
#include "Window/LayoutPackage.h"

#include <cstdint>
#include <string>

class CPlanet3DWindow;
class CPlanetImpDBRecord;
class classPlanet;

class CPlaceAgentWnd : public CLayoutPopup {
public:
    enum Mode : int32_t { kModePlace = 0, kModeRemove = 1, kModeNullify = 2, kModeNone = 3 };

    explicit CPlaceAgentWnd(MWin* parent);
    ~CPlaceAgentWnd() override;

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
    void BuildLayout() override;
    void ShowSurface();
    void ShowImprovementStats(CPlanetImpDBRecord* record);
    void AddValueStatRow(const char* labelKey, int32_t value, const char* formatKey, const char* icon, bool marked);
    void AddStatRow(const std::string& label, const std::string& value, const std::string& icon, bool marked);
    void DoAction();
    // After an agent is placed, recalled or expelled: the planet's notice and the dialog's refresh;
    // false when nothing moved.
    bool AgentMoved(bool moved);
    void StepPlanet(bool next);

    int32_t m_mode = kModePlace;
    CCustomListBox* m_stats = nullptr;
    classPlanet* m_planet = nullptr;
    CPlanet3DWindow* m_map = nullptr;
    SurfacePos m_tile;
    // Why the action button is dimmed on the selected tile (a text key of the dialog's section),
    // told under the description; empty while the button can be pressed.
    const char* m_dimmedBecause = nullptr;
    // The description's text key: the last mode's (a tile of no mode keeps it).
    const char* m_descriptionKey = "PlaceDescriptionText";
    ClickTable m_clicks;
};

// The one agent placement dialog, null before it is made.
CPlaceAgentWnd* GetPlaceAgentDialog();
