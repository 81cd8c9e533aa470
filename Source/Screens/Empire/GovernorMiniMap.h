// The governors page's mini map: the player's planets and ships over the galaxy, with the
// colonies and ships of one rally point, or the colonies building one item, picked out. The
// highlights are kept by ID and name and looked up at each paint.
#pragma once

#include "MapView/MiniMap.h"

#include <cstdint>
#include <string>

class classColony;
class classStarShip;

class CGovernorMiniMap : public CMiniMap {
public:
    explicit CGovernorMiniMap(MWin* parent = nullptr);
    ~CGovernorMiniMap() override = default;

    // A rally point (null for none); mode 0 picks out its ships, any other its colonies. Clears
    // the build item.
    void HighlightObject(const XRObject* object, int32_t mode);
    // The colonies whose current build has this name (empty for none). Clears the object.
    void HighlightBuildItem(const std::string& item);
    int32_t GetHighlightMode() const { return m_highlightMode; }
    int32_t GetHighlightId() const { return m_highlightId; }
    const std::string& GetHighlightItem() const { return m_highlightItem; }

    bool IsColonyHighlighted(const classColony& colony) const;
    bool IsShipHighlighted(const classStarShip& ship) const;

    // Only the territory change (redraw and repaint), the timer (a pending repaint) and the mouse
    // entering or leaving; the main minimap's zoom, panning and point notices are refused.
    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;

    void PaintPlanets() override;
    void PaintShips() override;
    void PaintRallyPoints() override;
    // The destination lines of the highlighted rally point's ships.
    void PaintAutoPilot() override;

private:
    // The highlighted rally point while the galaxy still holds it, else null.
    const XRObject* HighlightedObject() const;

    int32_t m_highlightId = -1;
    int32_t m_highlightMode = 0;
    std::string m_highlightItem;
};
