// The trade page's mini map: the galaxy's stars and planets with the human player's trade routes
// and freighters, and on request the routes of every civilization the player has met.
#pragma once

#include "MapView/MiniMap.h"

#include <cstdint>

class LineListBatch;
class classCivilization;

class CTradeMiniMap : public CMiniMap {
public:
    explicit CTradeMiniMap(MWin* parent = nullptr);
    ~CTradeMiniMap() override = default;

    void SetShowAll(bool on);
    bool IsShowAll() const { return m_showAll; }

    int32_t OnEvent(MWin* sender, uint32_t code, EventParam p1, EventParam p2) override;
    // The player's established routes among the usable slots, and with show-all those of every
    // living civilization the player has met, each in its owner's colour.
    void PaintTradeRoutes() override;
    // Freighters only, sized by the zoom; a fogged freighter of another civilization stays off.
    void PaintShips() override;
    // The freighter marker's size for a rounded zoom: 5 below 5, 3 up to 8, 1 above.
    static int32_t FreighterMarkerSize(int32_t zoom);

private:
    void PaintRoutesOf(const classCivilization& civ, uint32_t colour, LineListBatch** lines);

    bool m_showAll = false;
};
