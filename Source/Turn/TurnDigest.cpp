// The model's digest at one moment: the figures that decide a game's course, and hashes of every
// ship and owned planet.
#include "Turn/TurnDigest.h"

#include "Civs/Civilization.h"
#include "Core/Limits.h"
#include "Foundation/RuntimeRandom.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/Planet.h"
#include "Ships/StarShip.h"

#include <cstdio>
#include <sstream>

namespace {

// FNV-1a over 32-bit values.
class DigestHash {
public:
    // Feeds the value in lowest byte first by shifting, so the hash does not depend on the
    // machine's byte order: 0x01020304 goes in as 04, 03, 02, 01. The cast to unsigned comes
    // before the shift, so -1 is simply four FF bytes.
    void Add(int32_t value) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            m_hash ^= static_cast<uint64_t>((static_cast<uint32_t>(value) >> shift) & 0xFFu);
            m_hash *= 0x100000001B3ull;
        }
    }
    uint64_t Value() const { return m_hash; }

private:
    // An empty list leaves this start value as the hash, so a galaxy without ships prints
    // "cbf29ce484222325", not zeros.
    uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Visits destroyed ships that are still linked in the list too; the visitors filter them out
// themselves.
template <typename Visit> void ForEachDigestShip(const classGalaxy& galaxy, Visit visit) {
    for (const classStarShip* ship = galaxy.GetFirstShip(); ship != nullptr;
         ship = static_cast<const classStarShip*>(ship->GetNext())) {
        visit(*ship);
    }
}

// Goes by planet id, so the order is fixed. Empty ids and planets with a negative owner are passed
// over.
template <typename Visit> void ForEachDigestPlanet(const classGalaxy& galaxy, Visit visit) {
    for (int32_t id = 0; id < kMaxPlanets; ++id) {
        const classPlanet* planet = galaxy.GetPlanet(id);
        if (planet != nullptr && planet->GetOwner() >= 0) {
            visit(*planet);
        }
    }
}

// Zero-padded to 16 digits so that digest lines keep their columns; with the ending null that
// takes 17 of the 20 bytes.
std::string Hex(uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::string TurnDigest::Line() const {
    char streams[40];
    // Three times eight digits, two commas and the ending null make 27 characters, within the 40.
    std::snprintf(streams, sizeof streams, "%08x,%08x,%08x", mainStream, plannerStream, cultureStream);
    return "turn " + std::to_string(turn) + " streams " + streams + " ships " + Hex(shipsHash) + " planets " +
           Hex(planetsHash) + " civs " + civilizations;
}

TurnDigest MakeTurnDigest(const classGalaxy& galaxy) {
    TurnDigest digest;
    digest.turn = galaxy.turn;
    digest.mainStream = GetRandomStreamState(RandomStream::Main);
    digest.plannerStream = GetRandomStreamState(RandomStream::Planner);
    digest.cultureStream = GetRandomStreamState(RandomStream::Culture);
    std::array<int32_t, kMaxCivs> ships{};
    DigestHash shipHash;
    // This walk has to come before the civilizations' loop below, which prints the ship counts
    // gathered here.
    ForEachDigestShip(galaxy, [&](const classStarShip& ship) {
        // The return leaves only the visitor, so the walk goes on with the next ship. A destroyed
        // ship is neither hashed nor counted.
        if (ship.IsDestroyed() != 0) {
            return;
        }
        // The order of the values is part of the hash: a ship at tile 3,5 hashes differently from
        // one at 5,3. Changing the list makes new digests incomparable with older ones.
        for (int32_t value :
             {ship.GetId(), ship.GetOwner(), ship.GetTileX(), ship.GetTileY(), ship.nDamage, ship.nMovesLeft}) {
            shipHash.Add(value);
        }
        // A ship whose owner is outside the slots is still hashed above; it is only kept from
        // indexing the counts.
        if (ship.GetOwner() >= 0 && ship.GetOwner() < kMaxCivs) {
            ++ships[static_cast<size_t>(ship.GetOwner())];
        }
    });
    digest.shipsHash = shipHash.Value();
    DigestHash planetHash;
    ForEachDigestPlanet(galaxy, [&](const classPlanet& planet) {
        for (int32_t value : {planet.GetId(), planet.GetOwner(), planet.GetPopulation()}) {
            planetHash.Add(value);
        }
    });
    digest.planetsHash = planetHash.Value();
    std::ostringstream civs;
    for (int32_t slot = 0; slot < kMaxCivs; ++slot) {
        const classCivilization* civ = galaxy.GetCivilization(slot);
        // A dead civilization gets no entry, though ships still carrying its slot remain in the
        // ship hash.
        if (civ == nullptr || civ->dead != 0) {
            continue;
        }
        const int32_t research = civ->currentResearch;
        // An index outside the table, such as -1, reports progress 0. The sign is tested first
        // because the cast would turn -1 into a huge index.
        const int32_t progress = research >= 0 && static_cast<size_t>(research) < civ->techProgress.size()
                                     ? civ->techProgress[static_cast<size_t>(research)]
                                     : 0;
        // A separating space is written only once the stream holds something. Slot 2 with treasury
        // 500, research 12, progress 30, 7 techs, 3 planets and 9 ships gives "2:500/12/30/7/3/9".
        civs << (civs.tellp() > 0 ? " " : "") << slot << ":" << civ->treasury << "/" << research << "/" << progress
             << "/" << civ->techCount << "/" << civ->planetCount << "/" << ships[static_cast<size_t>(slot)];
    }
    digest.civilizations = civs.str();
    return digest;
}

std::string DescribeTurnDigestObjects(const classGalaxy& galaxy) {
    std::ostringstream out;
    ForEachDigestShip(galaxy, [&](const classStarShip& ship) {
        // Applies the same filter and prints the same fields as the ship hash, so a ship that
        // changes the hash shows up as a changed line.
        if (ship.IsDestroyed() == 0) {
            out << "ship " << ship.GetId() << " owner " << ship.GetOwner() << " at " << ship.GetTileX() << ","
                << ship.GetTileY() << " damage " << ship.nDamage << " moves " << ship.nMovesLeft << "\n";
        }
    });
    ForEachDigestPlanet(galaxy, [&](const classPlanet& planet) {
        out << "planet " << planet.GetId() << " owner " << planet.GetOwner() << " population " << planet.GetPopulation()
            << "\n";
    });
    return out.str();
}
