// Fleet formation files (".fleet"). The reader never fails on the text; a formation that loads
// has at least one slot, takes exactly as many members as it has slots, and mirrors back to
// where it was.
#include "FuzzSupport.h"

#include "Graphics/FleetFormation.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 16) {
        return 0;
    }
    CFleetFormation formation;
    const bool loaded = formation.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(formation.IsEmpty());
    if (loaded) {
        FUZZ_CHECK(formation.SlotCount() > 0);
    }
    CSceneNode node;
    uint32_t added = 0;
    while (added <= formation.SlotCount() && formation.AddShip(nullptr, &node)) {
        ++added;
    }
    FUZZ_CHECK(added == formation.SlotCount());
    FUZZ_CHECK(formation.IsFull());
    formation.ApplyPositions();
    formation.UpdateExtents();
    if (formation.SlotCount() > 0) {
        const FleetFormationSlot before = *formation.GetSlot(0);
        formation.Mirror();
        formation.Mirror();
        const FleetFormationSlot* after = formation.GetSlot(0);
        FUZZ_CHECK(before.position.x != before.position.x || after->position.x == before.position.x);
        FUZZ_CHECK(after->attribute1 >= -1 && after->attribute2 >= -1);
    }
    return 0;
}
