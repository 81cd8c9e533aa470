// Glyph pages shared by the fonts of a device.
#include "Platform/Gfx/GlyphAtlas.h"

#include <map>
#include <mutex>

namespace gfx {

// Packs glyph coverage bitmaps into texture pages shared per device. A map of weak pointers finds
// a device's live atlas, so an atlas lasts only while something holds it. Adding a glyph places it
// on the current shelf, drops to a new shelf when the width runs out and to a new page when the
// height does. The mutex guards the map alone; adding glyphs takes no lock.
std::shared_ptr<GlyphAtlas> GlyphAtlas::ForDevice(Device* device) {
    // Allocated and never freed, so both stay usable while other statics are destroyed at exit.
    static std::mutex* mutex = new std::mutex();
    static auto* atlases = new std::map<Device*, std::weak_ptr<GlyphAtlas>>();
    std::lock_guard<std::mutex> lock(*mutex);
    for (auto it = atlases->begin(); it != atlases->end();) {
        it = it->second.expired() ? atlases->erase(it) : std::next(it);
    }
    std::weak_ptr<GlyphAtlas>& slot = (*atlases)[device];
    std::shared_ptr<GlyphAtlas> atlas = slot.lock();
    if (!atlas) {
        atlas = std::make_shared<GlyphAtlas>(device);
        slot = atlas;
    }
    return atlas;
}

bool GlyphAtlas::Add(const uint8_t* coverage, int32_t pitch, int32_t width, int32_t height, int32_t* page, int32_t* x,
                     int32_t* y) {
    // One texel of space around each glyph keeps filtering from reaching a neighbour.
    constexpr int32_t kGap = 1;
    if (width <= 0 || height <= 0 || width + kGap > kPageSize || height + kGap > kPageSize) {
        return false;
    }
    // At x 1000 a glyph 30 wide needs 1031 texels, over 1024, so it starts a new shelf below the
    // tallest glyph of this one.
    if (m_shelfX + width + kGap > kPageSize) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_pages.empty() || m_shelfY + height + kGap > kPageSize) {
        Ref<Texture> texture;
        if (Failed(
                m_device->CreateTexture(kPageSize, kPageSize, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Out()))) {
            return false;
        }
        LockedRect all;
        if (Succeeded(texture->LockRect(0, &all, nullptr, 0))) {
            for (int32_t row = 0; row < kPageSize; ++row) {
                auto* texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(all.bits) + row * all.pitch);
                // Transparent white, so filtering at a glyph's edge fades alpha without darkening
                // the colour.
                std::fill(texels, texels + kPageSize, 0x00FFFFFFu);
            }
            texture->UnlockRect(0);
        }
        m_pages.push_back(texture);
        m_shelfX = m_shelfY = m_shelfHeight = 0;
    }
    // Only the newest page is filled; room left on earlier pages is not revisited.
    Texture* target = m_pages.back().Get();
    Rect area{m_shelfX, m_shelfY, m_shelfX + width, m_shelfY + height};
    LockedRect locked;
    if (Failed(target->LockRect(0, &locked, &area, 0))) {
        return false;
    }
    for (int32_t row = 0; row < height; ++row) {
        auto* texels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + row * locked.pitch);
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * pitch;
        for (int32_t col = 0; col < width; ++col) {
            texels[col] = static_cast<uint32_t>(src[col]) << 24 | 0x00FFFFFFu;
        }
    }
    target->UnlockRect(0);
    *page = static_cast<int32_t>(m_pages.size()) - 1;
    *x = m_shelfX;
    *y = m_shelfY;
    // Advanced only after the texels are written, so a failed lock uses up no space.
    m_shelfX += width + kGap;
    m_shelfHeight = std::max(m_shelfHeight, height + kGap);
    return true;
}

} // namespace gfx
