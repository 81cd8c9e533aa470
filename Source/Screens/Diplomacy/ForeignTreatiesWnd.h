// The foreign affairs screen's treaty diagram: the logos of the player and every met major
// civilization on a circle, lines for war, alliance, team and trade and arrows for shared economies
// and research between them, a ring around the chosen civilization, and a side panel with how the
// others stand toward it.
#pragma once

#include "Screens/Diplomacy/TreatyDiagram.h"
#include "Window/EditFieldDef.h"
#include "Window/EditFieldWin.h"
#include "Window/PrimitiveBatch.h"

#include <cstdint>
#include <vector>

class CForeignTreatiesWnd : public classEditFieldWin {
public:
    static constexpr int32_t kLogos = 13;

    explicit CForeignTreatiesWnd(MWin* parent);
    ~CForeignTreatiesWnd() override;

    int32_t Create() override;
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;
    void Refresh() override;
    void ApplyTint() override;
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    // Chooses the civilization of the slot; refused for the player's own, an empty or dead slot or
    // one not met. Whether it was taken.
    bool ChooseCivilization(int32_t slot);
    int32_t GetChosenCivilization() const { return m_chosen; }
    int32_t GetSelectedPosition() const { return m_selected; }
    const std::vector<int32_t>& GetDiagramCivilizations() const { return m_civilizations; }
    const std::vector<DiagramPoint>& GetLogoCentres() const { return m_centres; }
    float GetLogoWidth() const { return m_logoWidth; }
    const DiagramColours& GetColours() const { return m_colours; }
    // The segments the diagram draws now (the web and the ring).
    std::vector<DiagramSegment> BuildSegments();

private:
    void ReadColours();
    void PlaceLogos();
    void UpdateSidePanel();
    void StepCivilization(int32_t step);

    DiagramColours m_colours = kDefaultDiagramColours;
    std::vector<DiagramPoint> m_centres;
    std::vector<int32_t> m_civilizations;
    std::vector<uint32_t> m_logoIds;
    std::vector<DiagramPoint> m_ringTemplate;
    std::vector<DiagramPoint> m_ring;
    QuadBatch m_lines;
    int32_t m_chosen = -1;
    int32_t m_selected = 0;
    DiagramPoint m_linesCentre;
    DiagramPoint m_linesOrigin;
    float m_radius = 0.0f;
    float m_logoWidth = 0.0f;
    float m_logoHeight = 0.0f;
    bool m_layoutLoaded = false;
    std::vector<EditFieldDef> m_layoutCache;
};
