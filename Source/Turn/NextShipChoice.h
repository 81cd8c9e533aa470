// Find's choice of the next ship among the queued ships (the main screen's next-ship buttons are
// the galaxy's own FindNearestIdleShip and FindNearestAutopilotShip).
#pragma once

class classGalaxy;
class classStarShip;
struct Vec3;

// The queued ship awaiting orders nearest to the point, moving on from the ship `from` (the
// selected one, may be null): that ship is marked as visited and chosen again only when every
// other has been, so that repeated calls cycle through the ships nearest first. Null when the
// queue holds no ship awaiting orders.
classStarShip* FindNextShip(classGalaxy& galaxy, const Vec3& point, classStarShip* from);
