// A flat, unlit, coloured rectangle over one tile of a planet surface: a tinted base picture, a
// second base layer and two small corner icons (the invasion screen's attack and defence markers).
// The highlight is the same rectangle with an alpha that pulses (the planet view's tile cursor).
#pragma once

#include "Rendra/Scene.h"
#include "Rendra/SceneNode.h"

#include "Platform/Gfx/Buffers.h"
#include "Platform/Gfx/Texture.h"

#include <array>
#include <string>

inline constexpr CoreGuid IID_IOverlayGraphic = CoreGuid::FromString("95B2782E-5FB6-4BD7-988F-9F6F302EE015");

class IOverlayGraphic : public ICoreUnknown {
public:
    // Stores the colour and writes it into the base rectangle's corners.
    virtual void SetColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) = 0;
    // The base rectangle's colour as drawn; 0 without vertices.
    virtual uint32_t GetColor() = 0;
    // Base picture, first icon, second icon, second base layer: a bare name in "./gfx/Terrain/", a
    // relative path in its folder; an empty or missing one leaves that picture out. The result of the
    // last load.
    virtual gfx::Result SetTextures(const char* base, const char* firstIcon, const char* secondIcon,
                                    const char* secondBase) = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;

protected:
    ~IOverlayGraphic() = default;
};

class COverlayGraphic : public CSceneNode, public IOverlayGraphic {
public:
    COverlayGraphic() = default;
    ~COverlayGraphic() override;

    bool QueryInterface(const CoreGuid& iid, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }

    // Before Init.
    void SetSize(int32_t width, int32_t height);
    // kFail without a positive size or a scene; the buffers' errors otherwise.
    gfx::Result Init(IScene* scene, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);
    void ReleaseResources();

    void SetColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) override;
    uint32_t GetColor() override;
    gfx::Result SetTextures(const char* base, const char* firstIcon, const char* secondIcon,
                            const char* secondBase) override;
    int32_t GetWidth() override { return m_width; }
    int32_t GetHeight() override { return m_height; }
    const std::string& GetBaseTextureName() const { return m_names[0]; }
    gfx::Texture* GetPicture(int index) const { return index >= 0 && index < 4 ? m_pictures[index] : nullptr; }

    gfx::Result PreRender(IScene* scene) override;
    gfx::Result Render(IScene* scene) override;
    gfx::Result PostRender(IScene* scene) override;
    gfx::Result InvalidateDeviceObjects(IScene* scene) override;
    gfx::Result RestoreDeviceObjects(IScene* scene) override;
    int GetPolyCount() override { return 0; }

protected:
    // Writes the colour into vertices 0-3.
    void WriteBaseColor(uint32_t argb);
    uint8_t m_alpha = 0, m_red = 0, m_green = 0, m_blue = 0;

private:
    IScene* m_scene = nullptr;
    int32_t m_width = 0, m_height = 0;
    std::array<std::string, 4> m_names;
    gfx::VertexBuffer* m_vertices = nullptr;
    gfx::IndexBuffer* m_indices = nullptr;
    std::array<gfx::Texture*, 4> m_pictures{};
};

class CHighlightGraphic : public COverlayGraphic {
public:
    // Alphas use their low 8 bits; the rate is (highest - lowest) / period steps a second, doubled with
    // bounce. A period of 0 or less gives no pulse.
    void SetPulse(int32_t highest, int32_t lowest, float period, bool bounce);
    // Steps the alpha: past the highest it turns (bounce) or starts again at the lowest.
    gfx::Result FrameMove(float seconds) override;

    int32_t GetAlpha() const { return m_alpha; }
    float GetRate() const { return m_rate; }
    float GetAccumulator() const { return m_accumulator; }

private:
    int32_t m_highest = 0, m_lowest = 0;
    float m_period = 0;
    bool m_bounce = false;
    float m_accumulator = 0, m_rate = 0;
};
