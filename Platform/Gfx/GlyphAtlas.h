// Textures that hold rendered glyphs for every font of one device: pages of 1024 x 1024 texels,
// white with the glyph's coverage as alpha, filled shelf by shelf. Fonts keep where their glyphs
// are; the atlas only finds room and writes the texels.
#pragma once

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/Texture.h"

#include <memory>
#include <vector>

namespace gfx {

class GlyphAtlas {
public:
    static constexpr int32_t kPageSize = 1024;

    // The atlas of a device, made on first request and shared while any font holds it.
    static std::shared_ptr<GlyphAtlas> ForDevice(Device* device);

    explicit GlyphAtlas(Device* device) : m_device(device) {}
    // Copies a coverage bitmap (one byte a texel, rows pitch bytes apart) into a page; false when
    // the glyph is larger than a page or no texture can be made.
    bool Add(const uint8_t* coverage, int32_t pitch, int32_t width, int32_t height, int32_t* page, int32_t* x,
             int32_t* y);
    Texture* Page(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < m_pages.size() ? m_pages[index].Get() : nullptr;
    }
    size_t PageCount() const { return m_pages.size(); }

private:
    Device* m_device; // the fonts that share the atlas hold the device
    std::vector<Ref<Texture>> m_pages;
    int32_t m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

} // namespace gfx
