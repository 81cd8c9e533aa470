// The geometry of the treaty diagram: logos on a circle (the first straight above the centre, the
// others at equal angles), lines between two logos that stop at the logos' edges and can be shifted
// sideways so that several lines of one pair stand side by side, arrows with two barbs, the ring
// around the chosen logo, and the segments of the whole web read from the model.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct DiagramPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct DiagramSegment {
    DiagramPoint from;
    DiagramPoint to;
    uint32_t colour = 0;
    int32_t width = 0;
};

// The line colours, in legend order.
enum DiagramColour : int32_t {
    kDiagramAlliance,
    kDiagramWar,
    kDiagramTrade,
    kDiagramTeam,
    kDiagramShareEconomy,
    kDiagramShareResearch,
    kDiagramColourCount,
};
using DiagramColours = std::array<uint32_t, kDiagramColourCount>;
constexpr DiagramColours kDefaultDiagramColours = {0xFF00A1FFu, 0xFFFF0000u, 0xFFD59B13u,
                                                   0xFF0000FFu, 0xFF00FF00u, 0xFFFF00FFu};
constexpr uint32_t kDiagramRingColour = 0xFF00CCFFu;
// Width of the relation lines and the ring, and of the trade and treaty lines.
constexpr int32_t kDiagramThinWidth = 2;
constexpr int32_t kDiagramWideWidth = 3;
// Sideways step between the lines of one pair.
constexpr float kDiagramLineStep = 5.0f;

// The centre of logo k of n around the centre.
DiagramPoint DiagramLogoCentre(DiagramPoint centre, float radius, int32_t k, int32_t n);
// A circle of radius half the logo width around the origin: 34 points, the first repeated last.
std::vector<DiagramPoint> DiagramRingTemplate(float logoWidth);
// A line from logo a to logo b shifted sideways, stopping at the logos' edges; with an arrow, two
// barbs at its end.
void AddDiagramLine(std::vector<DiagramSegment>& out, DiagramPoint a, DiagramPoint b, float logoWidth, float shift,
                    uint32_t colour, int32_t width, bool arrow);
// The web of the civilizations at the diagram positions (slots, with their logo centres): relation
// lines (war, alliance, team), trade lines and share-economy and share-research arrows of every pair
// whose first civilization the player has met (or is the player's own).
std::vector<DiagramSegment> BuildTreatyDiagram(const std::vector<int32_t>& civilizations,
                                               const std::vector<DiagramPoint>& centres, float logoWidth,
                                               const DiagramColours& colours, int32_t player);
