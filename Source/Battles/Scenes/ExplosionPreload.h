// The explosion images kept resident while a game runs: each file loaded once into a surface of
// its own size, released when the device is lost, loaded again when it comes back, and freed when
// the game shuts down. Main thread only (the shell's game start, device handling and shutdown).
#pragma once

#include <cstddef>
#include <string>

class IScene;
namespace gfx {
class Surface;
}

// Resolves the name through the resource manager's file search (the name itself when not found)
// and loads the image into a surface of its size through the scene's resource manager; a path
// already in the list is not added again. A name that cannot be read is logged and skipped.
void PreloadExplosionSurface(const char* name, IScene* scene);
// Device lost: every surface released, the paths kept.
void ReleasePreloadedSurfaces();
// Device back: every path loaded again.
void RestorePreloadedSurfaces(IScene* scene);
// Game shutdown: the surfaces released and the list emptied.
void FreePreloadedSurfaces();

size_t PreloadedSurfaceCount();
// The record's path and surface (null while released), for the shell's checks and the tests.
const std::string& PreloadedSurfacePath(size_t index);
gfx::Surface* PreloadedSurface(size_t index);
