// The treaty diagram's geometry and its web of lines.
#include "Screens/Diplomacy/TreatyDiagram.h"

#include "Civs/Civilization.h"
#include "Civs/GameView.h"
#include "Core/Limits.h"
#include "Galaxy/Planet.h"
#include "Ships/TradeRoute.h"

#include <cmath>
#include <numbers>

namespace {
// Lays out the logos and turns the treaties between civilizations into plain line segments.
// BuildTreatyDiagram reads relations, trade routes and treaties pair by pair and passes each
// finding to AddDiagramLine, which trims and shifts the line and appends it to the shared output
// list. A running shift per pair keeps its lines apart. The positions come from the caller, and
// DiagramLogoCentre and DiagramRingTemplate are independent helpers that keep no state.
constexpr int32_t kShareEconomyTreaty = 3;
constexpr int32_t kShareResearchTreaty = 4;
constexpr int32_t kRelationTeam = 10;
constexpr int32_t kDiagramRingSteps = 32;

// Whether a civilization has an established trade route to a planet of the other.
bool TradesWith(const classCivilization& from, const classCivilization& to) {
    // One direction only, so the caller asks both ways round. The first match ends the search:
    // several routes between a pair still give one line.
    for (const auto& route : from.tradeRoutes) {
        if (route && route->IsEstablished() && route->destination != nullptr &&
            route->destination->GetOwner() == to.slotIndex) {
            return true;
        }
    }
    return false;
}
} // namespace

DiagramPoint DiagramLogoCentre(DiagramPoint centre, float radius, int32_t k, int32_t n) {
    // Guards the division by n below.
    if (n <= 0) {
        return centre;
    }
    // (0, -radius) turned by k times -2 pi / n.
    const double angle = -2.0 * std::numbers::pi * k / n;
    // With y growing downwards the logos run anticlockwise: for n = 4, k = 1 the angle is -pi/2,
    // which gives (-radius, 0), left of the centre.
    const double x = radius * std::sin(angle);
    const double y = -radius * std::cos(angle);
    return {centre.x + static_cast<float>(x), centre.y + static_cast<float>(y)};
}

std::vector<DiagramPoint> DiagramRingTemplate(float logoWidth) {
    std::vector<DiagramPoint> ring;
    const float radius = logoWidth / 2.0f;
    ring.push_back({radius, 0.0f});
    // 32 steps of pi/16 make a full turn, so the last step returns to the start only within
    // rounding.
    for (int32_t step = 1; step <= kDiagramRingSteps; ++step) {
        const double angle = std::numbers::pi / 16.0 * step;
        ring.push_back({static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))});
    }
    // Repeats the exact first point so that the ring closes without a rounding gap.
    ring.push_back(ring.front());
    return ring;
}

void AddDiagramLine(std::vector<DiagramSegment>& out, DiagramPoint a, DiagramPoint b, float logoWidth, float shift,
                    uint32_t colour, int32_t width, bool arrow) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding centres have no direction, and the divisions below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    const float ux = dx / length;
    const float uy = dy / length;
    // Sideways: (u.y, -u.x).
    const float sx = uy;
    const float sy = -ux;
    // The shift comes before the trimming, so shifted lines keep the same length. From (0, 0) to
    // (100, 0) with logo width 20 and shift 5, the line runs from (10, -5) to (90, -5).
    a = {a.x + shift * sx, a.y + shift * sy};
    b = {b.x + shift * sx, b.y + shift * sy};
    const float half = logoWidth / 2.0f;
    const DiagramPoint start{a.x + ux * half, a.y + uy * half};
    const DiagramPoint end{b.x - ux * half, b.y - uy * half};
    out.push_back({start, end, colour, width});
    if (arrow) {
        // Barbs scale with the logo: for width 20 they reach 2 back and 1 to either side of the
        // tip.
        const float back = 0.1f * logoWidth;
        const float side = 0.05f * logoWidth;
        out.push_back({end, {end.x - back * ux + side * sx, end.y - back * uy + side * sy}, colour, width});
        out.push_back({end, {end.x - back * ux - side * sx, end.y - back * uy - side * sy}, colour, width});
    }
}

std::vector<DiagramSegment> BuildTreatyDiagram(const std::vector<int32_t>& civilizations,
                                               const std::vector<DiagramPoint>& centres, float logoWidth,
                                               const DiagramColours& colours, int32_t player) {
    std::vector<DiagramSegment> out;
    const classCivilization* human = GameView::Civ(player);
    // The two lists are parallel; the shorter one bounds the index into both.
    const size_t count = std::min(civilizations.size(), centres.size());
    for (size_t i = 0; i < count; ++i) {
        const classCivilization* a = GameView::Civ(civilizations[i]);
        // The player's own civilization passes without a relation test; for others, relation 0
        // with the player excludes them as first of a pair.
        if (!IsLiving(a) || (a != human && (human == nullptr || human->GetRelation(a->slotIndex) == 0))) {
            continue;
        }
        // Starting at i + 1 visits each pair of positions once, so both directions are handled in
        // this one pass.
        for (size_t j = i + 1; j < count; ++j) {
            const classCivilization* b = GameView::Civ(civilizations[j]);
            if (!IsLiving(b)) {
                continue;
            }
            // Grows only when a line is added, so the first line present runs through the centres.
            // War, trade and one economy treaty give shifts 0, 5 and 10.
            float shift = 0.0f;
            const int32_t relation = a->GetRelation(b->slotIndex);
            const int32_t relationColour = relation == kRelationWar      ? kDiagramWar
                                           : relation == kRelationAllied ? kDiagramAlliance
                                           : relation == kRelationTeam   ? kDiagramTeam
                                                                         : -1;
            if (relationColour >= 0) {
                AddDiagramLine(out, centres[i], centres[j], logoWidth, 0.0f,
                               colours[static_cast<size_t>(relationColour)], kDiagramThinWidth, false);
                shift = kDiagramLineStep;
            }
            if (TradesWith(*a, *b) || TradesWith(*b, *a)) {
                AddDiagramLine(out, centres[i], centres[j], logoWidth, shift, colours[kDiagramTrade], kDiagramWideWidth,
                               false);
                shift += kDiagramLineStep;
            }
            for (const auto& [kind, colour] : {std::pair{kShareEconomyTreaty, kDiagramShareEconomy},
                                               std::pair{kShareResearchTreaty, kDiagramShareResearch}}) {
                if (a->CountTreatiesBy(kind, b, true) > 0) {
                    AddDiagramLine(out, centres[i], centres[j], logoWidth, shift, colours[static_cast<size_t>(colour)],
                                   kDiagramWideWidth, true);
                    shift += kDiagramLineStep;
                }
                if (a->CountTreatiesFrom(kind, b, true) > 0) {
                    // Swapped ends point the arrow at the first civilization. They also reverse
                    // the sideways direction, so this shift falls on the opposite side of the
                    // pair's axis.
                    AddDiagramLine(out, centres[j], centres[i], logoWidth, shift, colours[static_cast<size_t>(colour)],
                                   kDiagramWideWidth, true);
                    shift += kDiagramLineStep;
                }
            }
        }
    }
    return out;
}
