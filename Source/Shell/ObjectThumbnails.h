// Ship design thumbnails for lists, dialogs and leases: the picture's file name, drawn into the
// texture cache under that name the first time it is asked for.
#pragma once

#include <cstdint>
#include <string>

class CComponentDef;
class classShipTypes;
class classStarShip;

// The design's thumbnail name in the style (prefix and number) for the owner's slot; when no texture
// of that name is cached, the design is drawn in the owner's colours with its logo and cached. The
// name is empty without a design; it is given even when the picture cannot be drawn (no device).
std::string EnsureObjectThumbnail(const classShipTypes* design, const char* stylePrefix, int32_t styleNumber,
                                  int32_t owner);
// A component's thumbnail name in a style ("./Gfx/Thumbnails/<prefix>_<thumbnail name>.png"); when
// neither the resource manager knows that file nor a texture of that name is cached, the
// component's model in that style is drawn in the current player's colours and cached under the
// name. Empty without a component.
std::string EnsureComponentThumbnail(const CComponentDef* component, const char* stylePrefix);
// A ship's picture: the one the map drew for it while that is still cached, else its design's
// thumbnail in its style (its own, else its owner's, else "S0") and its owner's colours, drawn when
// none is cached (fleet members and ships the map never showed have none of their own). Empty
// without a ship or design.
std::string EnsureShipThumbnail(const classStarShip* ship);
