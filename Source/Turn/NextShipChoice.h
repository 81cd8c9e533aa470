// Find's choice of the next ship among the player's ships awaiting orders (the main screen's
// next-ship buttons are the galaxy's own FindNearestIdleShip and FindNearestAutopilotShip, over the
// move queue).
#pragma once

class classGalaxy;
class classStarShip;
struct Vec3;

// The player's ship awaiting orders nearest to the point (alive, able to move, no starbase, on no
// trade route or sweep, without orders), moving on from the ship `from` (the selected one, may be
// null): that ship is marked as visited and chosen again only when every other has been, so that
// repeated calls cycle through the ships nearest first. Null when no ship awaits orders.
classStarShip* FindNextShip(classGalaxy& galaxy, const Vec3& point, classStarShip* from);
