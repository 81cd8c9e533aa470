// What the empire pages' own mini maps share: the layers they start from and the layout factory
// that builds one as a page's "MiniMap" control.
#pragma once

#include "MapView/MiniMap.h"
#include "Window/MWinEditFields.h"

#include <cstdint>
#include <new>

// The grid, stars, planets and ships, no other layer; a page switches its own layers on after.
MiniMapSwitches PageMiniMapSwitches();

// Registers Map (built from its parent) as the layout's mini map control type.
template <class Map> int32_t RegisterPageMiniMap(MWinEditFields& controls) {
    const EditFieldFactory create = [](MWin* parent, MemManager*, uint32_t id, EditFieldDesc*, uint32_t*,
                                       gfx::Device*) -> MWin* {
        auto* map = new (std::nothrow) Map(parent);
        if (map != nullptr) {
            map->SetId(id);
        }
        return map;
    };
    return controls.RegisterCustomType(kMiniMapControlType, create, nullptr, nullptr, "MiniMap");
}
