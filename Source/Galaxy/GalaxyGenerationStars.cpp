// Star placement of a random map: the stars gather in clusters of sectors, as tight as the
// star-density setting asks, each on the inner 9 by 9 tiles of its sector.
#include "Galaxy/Galaxy.h"

#include "Foundation/DebugLog.h"
#include "Galaxy/GenerationRandom.h"
#include "Galaxy/SectorMapper.h"
#include "Galaxy/Star.h"

#include <cmath>
#include <deque>
#include <vector>

namespace {
// Stars placed in a sector; kStarSectorFull marks a sector where no free tile was found.
constexpr int32_t kStarSectorFull = 4;
// The loops in CreateStars take this many tiles off each side of a sector. In a sector 15 tiles
// across, tiles 0 to 2 and 12 to 14 go and 3 to 11 stay open.
constexpr int32_t kStarSectorBorder = 3;
constexpr int32_t kStarBlockRadius = 6;
// While fewer stars than this stand on the map, CreateStars refills an exhausted candidate list
// from the whole grid.
constexpr int32_t kWantedStartStars = 13;

// The square of the grid width is turned into a number of cluster centres, rounded down by the
// cast. For 10 sectors across, s is 100: density 0 gives 101^0.5, so 10; density 1 gives 101^0.7,
// so 25; other densities give 100 / 1.5, so 66. Fewer centres mean fewer candidate sectors and
// tighter groups.
int32_t StarClusterCount(int32_t density, int32_t sectors) {
    const int32_t s = sectors * sectors;
    if (density == 0) {
        DebugMessage("Star Density: Tight Clusters.");
        return static_cast<int32_t>(std::pow(static_cast<double>(s + 1), 0.5));
    }
    if (density == 1) {
        DebugMessage("Star Density: Loose clusters.");
        return static_cast<int32_t>(std::pow(static_cast<double>(s + 1), 0.7));
    }
    DebugMessage("Star Density: Scattered.");
    return static_cast<int32_t>(s / 1.5);
}
} // namespace

void classGalaxy::CreateStars() {
    // The star type is drawn as an index into starTypes, so an empty table would leave nothing to
    // draw from.
    if (starTypes.empty()) {
        DebugMessage("No stars could be created because the number of star types is 0");
        return;
    }
    CSectorMapper* mapper = GetGlobalSectorMapper();
    // n is capped because it bounds the indexes of placedIn and sectorOwner. Below 3 sectors no
    // centre could have a neighbour on each side.
    const int32_t n = std::min(sectorsAcross, kMaxSectors);
    if (mapper == nullptr || n < 3) {
        return;
    }

    std::deque<classStar*> unplaced;
    const int32_t count = std::min(starCount, kMaxStars);
    for (int32_t i = 0; i < count; ++i) {
        const auto type = static_cast<int32_t>(DrawIndex(starTypes.size()));
        classStar* star = CreateStarObject(i);
        star->SetStarType(type);
        star->SetRotationSpeed(static_cast<float>(2 + DrawUpTo(5)) * 0.01f);
        star->SetSize(static_cast<float>(35 + DrawUpTo(15)));
        star->SetActive(1);
        // The table owns the stars, so the previous object in the slot is freed before it is
        // overwritten; unplaced and startStarQueue only borrow the pointers.
        delete stars[static_cast<size_t>(i)];
        stars[static_cast<size_t>(i)] = star;
        unplaced.push_back(star);
    }

    // Stars stand only on the inner tiles of a sector: the three outer rings are taken.
    const auto perSector = static_cast<int32_t>(mapper->GetTilesPerSectorAcross());
    int32_t placedIn[kMaxSectors][kMaxSectors]{};
    for (int32_t c = 0; c < n; ++c) {
        for (int32_t r = 0; r < n; ++r) {
            // This table is indexed row first, while placedIn below is indexed column first.
            sectorOwner[r][c] = -1;
            for (int32_t i = 0; i < perSector; ++i) {
                for (int32_t b = 0; b < kStarSectorBorder; ++b) {
                    for (int32_t edge : {b, perSector - 1 - b}) {
                        // The first call marks the rows along the top and bottom edges, the second
                        // the columns along the left and right edges.
                        mapper->MarkTilesOccupied(c * perSector + i, r * perSector + edge, 0);
                        mapper->MarkTilesOccupied(c * perSector + edge, r * perSector + i, 0);
                    }
                }
            }
        }
    }

    // Cluster centres with their four neighbours, then eight fixed sectors near the edges.
    std::vector<int32_t> candidates;
    const int32_t clusters = StarClusterCount(setupValue1, n);
    for (int32_t k = 0; k < clusters; ++k) {
        // Drawing from n - 3 and adding 1 keeps the centre off the outermost sectors, so that its
        // four arms stay on the grid.
        const int32_t c = DrawUpTo(n - 3) + 1;
        const int32_t r = DrawUpTo(n - 3) + 1;
        for (auto [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
            // Where clusters overlap, a sector is listed more than once, which raises its chance
            // of being drawn.
            candidates.push_back(mapper->MakeSectorKey(c + dc, r + dr));
        }
    }
    for (auto [c, r] :
         {std::pair{0, 0}, {0, n - 1}, {n - 1, 0}, {n - 1, n - 1}, {0, 1}, {1, n - 2}, {n - 2, 1}, {n - 2, n - 1}}) {
        candidates.push_back(mapper->MakeSectorKey(c, r));
    }

    int32_t placed = 0;
    // Each pass either places the front star or marks the drawn sector full and drops that entry,
    // so the loop cannot run on without progress.
    while (!unplaced.empty() && !candidates.empty()) {
        classStar* star = unplaced.front();
        const size_t e = DrawIndex(candidates.size());
        int32_t sc = 0;
        int32_t sr = 0;
        CSectorMapper::SplitSectorKey(candidates[e], sc, sr);
        int32_t& counter = placedIn[sc][sr];
        int32_t column = 0;
        int32_t row = 0;
        if (mapper->GetRandomFreeTile(candidates[e], column, row)) {
            ++counter;
            star->MoveToTile(column, row);
            star->UpdateSector();
            star->SetNameAndPlanets(starNames[static_cast<size_t>(star->GetId())].data());
            // Blocking the tiles around the star keeps later stars at a distance, also those of a
            // neighbouring sector.
            mapper->MarkTilesOccupied(column, row, kStarBlockRadius);
            startStarQueue.push_back(star);
            unplaced.pop_front();
            ++placed;
        } else {
            counter = kStarSectorFull;
        }
        // Only the drawn entry is removed. Another entry for the same sector stays until it is
        // drawn in its turn.
        if (counter >= 3) {
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(e));
        }
        if (candidates.empty()) {
            // With 13 stars placed the rest may stay unplaced; with 12 the list is refilled from
            // each sector holding fewer than 3 stars. Sectors marked full count as 4 and are left
            // out, and if none qualifies the loop ends.
            if (unplaced.empty() || placed >= kWantedStartStars) {
                break;
            }
            for (int32_t c = 0; c < n; ++c) {
                for (int32_t r = 0; r < n; ++r) {
                    if (placedIn[c][r] < 3) {
                        candidates.push_back(mapper->MakeSectorKey(c, r));
                    }
                }
            }
        }
    }

    // Leftover stars keep their slots in the table and are merely switched off, undoing the
    // SetActive(1) from their creation.
    for (classStar* star : unplaced) {
        star->SetActive(0);
    }
    DebugMessage("Number of Unplaced Stars: %lu.", static_cast<unsigned long>(unplaced.size()));
}
