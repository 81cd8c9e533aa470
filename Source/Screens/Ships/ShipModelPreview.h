// A ship design's model in a screen's model view, in a civilization's ship style, and the measures
// of the model shown.
#pragma once

#include <cstdint>

class CModelViewWindow;
class CShipGraphic;
class IScene;
class classShipTypes;
class classStarShip;

// The design's ship configuration in the civilization's style through the model caches, else the
// design assembled from its parts; the view's model is removed for no design. True when a model
// is shown.
bool ShowDesignModel(CModelViewWindow* view, const classShipTypes* design, int32_t civilizationSlot);

// The extents (x, y, z) of the model the view shows; false without one.
bool GetShownModelExtents(CModelViewWindow* view, float& ex, float& ey, float& ez);

// A ship's model made in a scene of the screen's own, in its owner's style and ship colours: its
// design's configuration, else the design assembled from its parts. One reference for the caller;
// null when none can be made.
CShipGraphic* CreateShipModelForScene(IScene* scene, const classStarShip& ship);

// The ship, fleet or starbase as the galaxy map view draws it, made by that view and shown in the
// model view facing front and still; a starbase carries the resource or crystal it stands on.
// False without either view or when no graphic is made (the view keeps its previous model).
bool ShowShipMapGraphic(CModelViewWindow* view, classStarShip& ship);
