// A ship design's model in a screen's model view, in a civilization's ship style, and the measures
// of the model shown.
#pragma once

#include <cstdint>

class CModelViewWindow;
class classShipTypes;

// The design's ship configuration in the civilization's style through the model caches, else the
// design assembled from its parts; the view's model is removed for no design. True when a model
// is shown.
bool ShowDesignModel(CModelViewWindow* view, const classShipTypes* design, int32_t civilizationSlot);

// The extents (x, y, z) of the model the view shows; false without one.
bool GetShownModelExtents(CModelViewWindow* view, float& ex, float& ey, float& ez);
