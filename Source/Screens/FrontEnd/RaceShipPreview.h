// The race designer's ship pictures: the model views of its pages and of the ship style designer
// set up alike, a race's ship shown in them in the race's colours with its logo, and a design's
// thumbnail drawn once into the texture cache.
#pragma once

#include <cstdint>
#include <string>

class CModelViewWindow;
class CShipStyle;
class classCivilization;
class classShipTypes;

// Shows the view with its camera set up, a slow automatic turn, a white light from above and a
// smoothed camera; a star box of that many stars and nebulae behind the model when asked (none
// for zero stars).
void SetUpRacePreview(CModelViewWindow* view, int32_t stars, int32_t nebulae);
// The grid picture behind the view's model, tinted with the packed colour (the style designer's
// preview, tinted with the interface colour).
void SetPreviewGrid(CModelViewWindow* view, uint32_t argb);
// The view's model colours 0-2 from the race's hull, trim and engine colours.
void SetRacePreviewColours(CModelViewWindow* view, const classCivilization& race);
// The ship configuration (through the model caches) as the view's model, in the race's colours,
// with the race's logo on it and placed at the origin. False, and no model shown, when none could
// be made.
bool ShowRaceShip(CModelViewWindow* view, const std::string& shipConfig, const classCivilization& race,
                  bool isTemplate);
// The view's model lit as the design thumbnails are: the light from above and a brighter ambient,
// for the style designer's preview, which has no sky behind the ship.
void LightDesignPreview(CModelViewWindow* view);
// "<prefix>_<model>.shipcfg".
std::string RaceShipConfigName(const std::string& prefix, const std::string& model);
// The colony ship a race of the style shows: for the player's race the model of the galaxy's
// design "ColonyShip", for an opponent the model of the style's colony ship template; in the
// style's prefix, "<prefix>_ColonyShip.shipcfg" without such a design.
std::string RaceColonyShipConfig(const CShipStyle& style, bool playerRace);
// The texture name of the design's thumbnail in the style and the race's colours; the picture is
// drawn into the texture cache the first time it is asked for (the program's device needed).
// Empty when it cannot be drawn.
std::string EnsureDesignThumbnail(const classShipTypes* design, const std::string& prefix,
                                  const classCivilization* race);
