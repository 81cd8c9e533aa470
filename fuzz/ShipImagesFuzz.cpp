// Saved images of ships and fleets, read the way a saved game's loader reads them: the galaxy
// makes the ship (or the fleet, whose members it makes in turn) and the image is read into it;
// the starbase module images of the data definitions, which every starbase record is sized by;
// and trade routes, whose image carries its freighter's. The input's last byte picks ship,
// fleet, module or trade route, the byte before it the saved game's version, and the rest is
// the image (a ship's or a fleet's after its length word). A reader stays inside the image;
// what it loaded saves, that image loads again and saves the same bytes.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/Galaxy.h"
#include "Galaxy/SectorMapper.h"
#include "Rules/StarbaseModule.h"
#include "Ships/Fleet.h"
#include "Ships/StarShip.h"
#include "Ships/TradeRoute.h"

#include <vector>

namespace {

// A galaxy of three sectors across, made once.
classGalaxy& ShipsGalaxy() {
    static classGalaxy* galaxy = [] {
        static classGalaxy made;
        SetGalaxy(&made);
        made.SetGalaxySize(3, 1);
        return &made;
    }();
    return *galaxy;
}

// Every ship the galaxy made for the input leaves the map and is freed.
void FreeShips(classGalaxy& galaxy) {
    CSectorMapper* mapper = GetGlobalSectorMapper();
    QVLinkedList* node = galaxy.shipList;
    galaxy.shipList = nullptr;
    while (node != nullptr) {
        auto* ship = static_cast<classStarShip*>(node);
        node = node->GetNext();
        ship->SetNext(nullptr);
        ship->ClearPath(true);
        if (mapper != nullptr) {
            mapper->RemoveShip(ship);
        }
        delete ship;
    }
}

std::vector<uint8_t> Written(const classStarShip& ship) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = ship.Save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    FUZZ_CHECK(length + 4 == buffer.GetPosition());
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

classStarShip* Load(classGalaxy& galaxy, bool fleet, const uint8_t* bytes, uint32_t size, int32_t version) {
    MemBuffer block(&GetMemPool(MemPool::UIGame));
    block.Attach(bytes, size, false);
    classStarShip* ship = fleet ? galaxy.CreateFleetForLoad(block, version) : galaxy.CreateShipForLoad(block, version);
    FUZZ_CHECK(block.GetPosition() <= size);
    block.Detach();
    return ship;
}

std::vector<uint8_t> WrittenModule(const classStarbaseModule& module) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    const uint32_t length = module.Save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    FUZZ_CHECK(length + 4 == buffer.GetPosition());
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// A module image loads into a module within its bytes; what loaded saves and loads back the same.
void ModuleRoundTrip(const std::vector<uint8_t>& image, int32_t version) {
    classStarbaseModule module("Fuzzed");
    uint32_t consumed = 0;
    const bool loaded = module.Load(image.data(), static_cast<uint32_t>(image.size()), &consumed, version);
    FUZZ_CHECK(consumed <= image.size());
    if (!loaded) {
        return;
    }
    const std::vector<uint8_t> first = WrittenModule(module);
    classStarbaseModule copy("Copy");
    FUZZ_CHECK(copy.Load(first.data() + 4, static_cast<uint32_t>(first.size() - 4), &consumed, GetSaveVersion()));
    FUZZ_CHECK(consumed == first.size() - 4);
    FUZZ_CHECK(WrittenModule(copy) == first);
}

std::vector<uint8_t> Written(const classTradeRoute& route) {
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    route.Save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
}

// A route's image read into an empty slot; a route that read saves, and that image reads again to
// the same bytes.
void RouteRoundTrip(classGalaxy& galaxy, const std::vector<uint8_t>& image, int32_t version) {
    std::vector<uint8_t> first;
    {
        classTradeRoute route;
        if (!route.Load(image.data(), static_cast<uint32_t>(image.size()), version)) {
            return;
        }
        first = Written(route);
    }
    FreeShips(galaxy);
    classTradeRoute copy;
    FUZZ_CHECK(copy.Load(first.data(), static_cast<uint32_t>(first.size()), GetSaveVersion()));
    FUZZ_CHECK(Written(copy) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    classGalaxy& galaxy = ShipsGalaxy();
    fuzz::Input input(data, size);
    const uint8_t kind = input.Number<uint8_t>() % 4;
    const bool fleet = kind == 1;
    const int32_t version = static_cast<int32_t>(input.Number<uint8_t>() % (GetSaveVersion() + 1));
    const std::vector<uint8_t> image = input.RestBytes();
    if (kind == 2) {
        ModuleRoundTrip(image, version);
        return 0;
    }
    if (kind == 3) {
        RouteRoundTrip(galaxy, image, version);
        FreeShips(galaxy);
        return 0;
    }

    classStarShip* ship = Load(galaxy, fleet, image.data(), static_cast<uint32_t>(image.size()), version);
    if (ship != nullptr) {
        const std::vector<uint8_t> first = Written(*ship);
        FreeShips(galaxy);
        classStarShip* copy =
            Load(galaxy, fleet, first.data() + 4, static_cast<uint32_t>(first.size() - 4), GetSaveVersion());
        FUZZ_CHECK(copy != nullptr);
        FUZZ_CHECK(Written(*copy) == first);
    }
    FreeShips(galaxy);
    return 0;
}
