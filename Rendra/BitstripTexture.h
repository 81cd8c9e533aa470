// A bit strip: one image of square frames side by side (or stacked, for a strip taller than wide),
// kept whole in system memory, of which one frame at a time is copied into a small device texture.
#pragma once

#include "Rendra/RendraApi.h"

#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/ImageCodec.h"
#include "Platform/Gfx/Surface.h"
#include "Platform/Gfx/Texture.h"

#include <string>

// Not reference-counted: deleted through its destructor.
class RENDRA_API IBitstripTexture {
public:
    // Drops the strip surface, the frame texture and the device.
    virtual gfx::Result ReleaseDeviceObjects() = 0;
    // Drops them, then makes them again on the device.
    virtual gfx::Result RestoreDeviceObjects(gfx::Device* device) = 0;
    // Finds the image (through the resource manager's registry when it knows the name) and reads
    // its size: the frames are the smaller side square, as many as fit along the larger.
    virtual gfx::Result Load(const char* name) = 0;
    // Copies a frame into the frame texture; kInvalidArg outside 0 .. count - 1, kFail before the
    // device objects exist.
    virtual gfx::Result SetFrame(int index) = 0;
    virtual int GetFrame() = 0;
    virtual int GetFrameCount() = 0;
    // The frame texture with a reference added, or null.
    virtual gfx::Texture* GetTexture() = 0;
    virtual ~IBitstripTexture() = default;
};

class RENDRA_API CBitstripTexture : public IBitstripTexture {
public:
    CBitstripTexture();
    ~CBitstripTexture() override;

    gfx::Result ReleaseDeviceObjects() override;
    gfx::Result RestoreDeviceObjects(gfx::Device* device) override;
    gfx::Result Load(const char* name) override;
    gfx::Result SetFrame(int index) override;
    int GetFrame() override { return m_frame; }
    int GetFrameCount() override { return m_frameCount; }
    gfx::Texture* GetTexture() override;

    // Makes the strip surface (through the resource manager when there is one) and the frame
    // texture on the device, and shows frame 0.
    gfx::Result CreateOnDevice(gfx::Device* device);
    const std::string& Path() const { return m_path; }
    int FrameSize() const { return m_frameSize; }
    // Where a frame lies in the strip image.
    gfx::Rect FrameRect(int index) const;

private:
    gfx::Ref<gfx::Surface> m_strip;
    gfx::Ref<gfx::Texture> m_texture;
    gfx::Ref<gfx::Device> m_device;
    gfx::ImageInfo m_info;
    int m_frameCount = 0;
    int m_frame = 0;
    int m_frameSize = 0;
    std::string m_path;
};

// Plays a strip for a node: its frames at a rate from the node's own clock, wrapping when looping,
// else holding the last frame.
class RENDRA_API CStripPlayer {
public:
    // Loads the strip from the folder's drive and directory and the file's name and extension.
    void Load(const char* folder, const char* file);
    void SetAnimation(float framesPerSecond, bool loop);
    // Advances the clock; a shown strip copies the frame for it.
    void Advance(float elapsedSeconds, bool hidden);
    // Make, drop and remake the device objects; Create and Restore return the frame texture with a
    // reference added, or null.
    gfx::Texture* Create(gfx::Device* device);
    void Release();
    gfx::Texture* Restore(gfx::Device* device);
    CBitstripTexture& Strip() { return m_strip; }

private:
    CBitstripTexture m_strip;
    float m_frameRate = 30;
    float m_elapsed = 0;
    bool m_loop = true;
};

// The path of a strip: the folder's drive and directory (a folder without a trailing separator
// loses its last part) and the file's name and extension.
RENDRA_API std::string StripPath(const char* folder, const char* file);

// The frame for the elapsed time (wrapping when looping).
RENDRA_API int StripFrameAt(float elapsed, float framesPerSecond, int frameCount, bool loop);

// A strip loaded by name with its device objects made; the caller deletes it.
RENDRA_API IBitstripTexture* CreateBitstripTexture(gfx::Device* device, const char* name);
