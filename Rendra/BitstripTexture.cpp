// Bit-strip textures.
#include "Rendra/BitstripTexture.h"

#include "Rendra/ResourceManager.h"

#include "Platform/Gfx/TextureIO.h"

#include <algorithm>
#include <new>

// Cuts a strip image into square frames and shows one at a time by copying it into a small device
// texture. Load works out the path, frame size and frame count without needing a device;
// CreateOnDevice depends on those numbers, so it comes second. SetFrame then copies from the strip
// surface to the frame texture. CStripPlayer drives this from a clock that keeps running across a
// release and restore. The factory does not pass on the results of its two steps, so a non-null
// strip can still lack a texture.
IBitstripTexture* CreateBitstripTexture(gfx::Device* device, const char* name) {
    auto* strip = new (std::nothrow) CBitstripTexture();
    if (strip != nullptr) {
        strip->Load(name);
        strip->CreateOnDevice(device);
    }
    return strip;
}

CBitstripTexture::CBitstripTexture() = default;

CBitstripTexture::~CBitstripTexture() {
    CBitstripTexture::ReleaseDeviceObjects();
}

gfx::Result CBitstripTexture::ReleaseDeviceObjects() {
    m_strip.Reset();
    m_texture.Reset();
    m_device.Reset();
    return gfx::kOk;
}

// Only the surface, texture and device are remade. The path and frame sizes from Load survive a
// release, so the image size is not read again.
gfx::Result CBitstripTexture::RestoreDeviceObjects(gfx::Device* device) {
    ReleaseDeviceObjects();
    return CreateOnDevice(device);
}

gfx::Result CBitstripTexture::Load(const char* name) {
    const char* found = nullptr;
    if (name != nullptr && rendra::GlobalResourceManager() != nullptr) {
        found = ResourceManagerFindFile(name);
    }
    // The registry's path wins, then the name as given; a null name becomes an empty path.
    m_path = found != nullptr ? found : (name != nullptr ? name : "");
    gfx::ImageInfo info;
    gfx::Result r = gfx::GetImageInfoFromFile(m_path, &info);
    if (gfx::Failed(r)) {
        return r;
    }
    m_info = info;
    // A 1024 x 64 image gives frames of 64 and a count of 16. The division rounds down, so a 1000
    // x 64 image gives 15 and its last 40 pixels belong to no frame.
    m_frameSize = static_cast<int>(std::min(info.width, info.height));
    m_frameCount = static_cast<int>(std::max(info.width, info.height) / std::min(info.width, info.height));
    m_frame = 0;
    return gfx::kOk;
}

gfx::Rect CBitstripTexture::FrameRect(int index) const {
    // Frames run along the longer side: left to right, or top to bottom for a strip taller than wide.
    int along = index * m_frameSize;
    // Frame 3 of a 1024 x 64 strip is left 192, top 0, right 256, bottom 64. The right and bottom
    // edges are exclusive.
    if (m_info.height > m_info.width) {
        return gfx::Rect{0, along, m_frameSize, along + m_frameSize};
    }
    return gfx::Rect{along, 0, along + m_frameSize, m_frameSize};
}

gfx::Result CBitstripTexture::CreateOnDevice(gfx::Device* device) {
    ReleaseDeviceObjects();
    m_device = gfx::Ref<gfx::Device>::Share(device);
    // A frame size of 0 means that no Load has succeeded yet, so there is nothing to size the
    // texture by.
    if (m_frameSize == 0 || device == nullptr) {
        return gfx::kFail;
    }
    if (IResManager* manager = rendra::GlobalResourceManager()) {
        // Adopt takes over the reference that comes with the surface. A null surface is not caught
        // here but by SetFrame(0) at the end, which then returns kFail.
        m_strip = gfx::Ref<gfx::Surface>::Adopt(
            manager->GetSurface(device, m_path.c_str(), m_info.width, m_info.height, m_info.format, 1));
    } else {
        gfx::Result r = device->CreateOffscreenPlainSurface(m_info.width, m_info.height, m_info.format,
                                                            gfx::Pool::SystemMem, m_strip.Out());
        if (gfx::Succeeded(r)) {
            r = gfx::LoadSurfaceFromFile(m_strip.Get(), nullptr, m_path, nullptr, gfx::imagefilter::None, 0, nullptr);
        }
        if (gfx::Failed(r)) {
            m_strip.Reset();
            return r;
        }
    }
    auto size = static_cast<uint32_t>(m_frameSize);
    // The strip may have more mip levels than its smaller frame can hold, so the count is capped
    // at the frame's own full chain.
    gfx::Result r = device->CreateTexture(size, size, std::min(m_info.mipLevels, gfx::FullMipCount(size, size)),
                                          gfx::usage::Dynamic, m_info.format, gfx::Pool::Default, m_texture.Out());
    if (gfx::Failed(r)) {
        m_strip.Reset();
        m_texture.Reset();
        return r;
    }
    return SetFrame(0);
}

gfx::Result CBitstripTexture::SetFrame(int index) {
    // A refused index returns before m_frame changes, so GetFrame keeps naming the frame shown
    // before.
    if (index < 0 || index >= m_frameCount) {
        return gfx::kInvalidArg;
    }
    if (!m_strip || !m_texture || !m_device) {
        return gfx::kFail;
    }
    m_frame = index;
    gfx::Rect source = FrameRect(index);
    gfx::Ref<gfx::Surface> level;
    gfx::Result r = m_texture->GetSurfaceLevel(0, level.Out());
    if (gfx::Failed(r)) {
        return r;
    }
    return m_device->UpdateSurface(m_strip.Get(), &source, level.Get(), nullptr);
}

gfx::Texture* CBitstripTexture::GetTexture() {
    // The temporary copy adds a reference and Detach hands it over without releasing it, so the
    // caller must release the result.
    return gfx::Ref<gfx::Texture>(m_texture).Detach();
}

std::string StripPath(const char* folder, const char* file) {
    SplitPathParts d = SplitPath(folder != nullptr ? folder : "");
    SplitPathParts f = SplitPath(file != nullptr ? file : "");
    // A directory in the file argument is dropped; only the folder argument decides where the
    // strip is looked for.
    return d.drive + d.directory + f.name + f.extension;
}

int StripFrameAt(float elapsed, float framesPerSecond, int frameCount, bool loop) {
    // At 2.5 seconds and 30 frames a second this is 75. With 16 frames a looping strip shows 75 %
    // 16 = 11, while one that does not loop returns 75, which SetFrame refuses.
    auto frame = static_cast<int>(elapsed * framesPerSecond);
    return loop && frameCount > 0 ? frame % frameCount : frame;
}

void CStripPlayer::Load(const char* folder, const char* file) {
    m_strip.Load(StripPath(folder, file).c_str());
}

void CStripPlayer::SetAnimation(float framesPerSecond, bool loop) {
    m_frameRate = framesPerSecond;
    m_loop = loop;
}

void CStripPlayer::Advance(float elapsedSeconds, bool hidden) {
    // The clock also runs while hidden, so a strip that reappears continues at the frame for the
    // current time.
    m_elapsed += elapsedSeconds;
    if (!hidden && m_strip.GetFrameCount() > 0) {
        int frame = StripFrameAt(m_elapsed, m_frameRate, m_strip.GetFrameCount(), m_loop);
        // Several calls can fall within one frame's duration; the test saves copying the same
        // pixels again.
        if (frame != m_strip.GetFrame()) {
            // Past the last frame of a strip that does not loop the copy is refused: it stays there.
            m_strip.SetFrame(frame);
        }
    }
}

gfx::Texture* CStripPlayer::Create(gfx::Device* device) {
    m_strip.CreateOnDevice(device);
    return m_strip.GetTexture();
}

void CStripPlayer::Release() {
    m_strip.ReleaseDeviceObjects();
}

gfx::Texture* CStripPlayer::Restore(gfx::Device* device) {
    // This shows frame 0 again, but m_elapsed is kept, so the next visible Advance moves on to the
    // frame for the running time.
    m_strip.RestoreDeviceObjects(device);
    return m_strip.GetTexture();
}
