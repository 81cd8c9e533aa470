// Saved images of the galaxy's objects: height fields (made in the game or read from a map file a
// saved game names), the map objects' common image, stars, planets and planet surfaces. The input's
// last byte picks the kind, the byte before it the saved game's version, and the rest is the image
// after its length word. A reader stays inside the image and never reports more consumed than it
// was given; what it loaded saves, and that image loads again.
#include "FuzzSupport.h"

#include "Core/FileVersions.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Galaxy/HeightField.h"
#include "Galaxy/Planet.h"
#include "Galaxy/Star.h"
#include "Galaxy/XRObject.h"
#include "Planets/PlanetSurface.h"

#include <functional>
#include <vector>

namespace {

using Loader = std::function<void(const uint8_t*, uint32_t, uint32_t&, int32_t)>;

// Loads the bytes, checks the size reported, saves what was loaded and loads that image once more
// (after its length word when the saver writes one).
void Exercise(const std::vector<uint8_t>& image, int32_t version, const Loader& load,
              const std::function<void(MemBuffer&)>& save, const Loader& reload, uint32_t lengthWord) {
    uint32_t consumed = 0;
    const uint32_t size = static_cast<uint32_t>(image.size());
    load(image.data(), size, consumed, version);
    FUZZ_CHECK(consumed <= size);
    MemBuffer buffer(&GetMemPool(MemPool::UIGame));
    save(buffer);
    FUZZ_CHECK(buffer.GetStatus() == 0);
    const uint32_t written = buffer.GetPosition();
    if (written >= lengthWord) {
        uint32_t again = 0;
        reload(buffer.GetDataPointer() + lengthWord, written - lengthWord, again, GetSaveVersion());
        FUZZ_CHECK(again <= written - lengthWord);
    }
}

template <class T> void Object(const std::vector<uint8_t>& image, int32_t version, uint32_t lengthWord) {
    T object;
    T copy;
    Exercise(
        image, version, [&](const uint8_t* d, uint32_t n, uint32_t& used, int32_t v) { object.Load(d, n, used, v); },
        [&](MemBuffer& buffer) { object.Save(buffer); },
        [&](const uint8_t* d, uint32_t n, uint32_t& used, int32_t v) { copy.Load(d, n, used, v); }, lengthWord);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 18) {
        return 0;
    }
    fuzz::Input input(data, size);
    const uint32_t kind = input.Number<uint8_t>() % 6;
    const int32_t version = static_cast<int32_t>(input.Number<uint8_t>() % (GetSaveVersion() + 1));
    const std::vector<uint8_t> image = input.RestBytes();

    switch (kind) {
    case 0:
        Object<CHeightField>(image, version, 0);
        break;
    case 1:
        Object<CPregeneratedFileHF>(image, version, 0);
        break;
    case 2:
        Object<XRObject>(image, version, 4);
        break;
    case 3:
        Object<classStar>(image, version, 4);
        break;
    case 4:
        Object<classPlanet>(image, version, 4);
        break;
    default: {
        classPlanet planet;
        CoreRef<CPlanetSurface> surface(new CPlanetSurface);
        CoreRef<CPlanetSurface> copy(new CPlanetSurface);
        Exercise(
            image, version,
            [&](const uint8_t* d, uint32_t n, uint32_t& used, int32_t v) { surface->Load(d, n, &used, v, &planet); },
            [&](MemBuffer& buffer) { surface->Save(buffer); },
            [&](const uint8_t* d, uint32_t n, uint32_t& used, int32_t v) { copy->Load(d, n, &used, v, &planet); }, 4);
        break;
    }
    }
    return 0;
}
