// Image-file windows: the picture frame that layouts use for frames, picture boxes and objects
// without a kind (its events go to its layout window), the slide show that cross-fades a list of
// images on timer ticks, and the scaled image that keeps a name and a scale for its owner.
#pragma once

#include "Window/MWin.h"

#include "Foundation/RuntimeRandom.h"

#include <algorithm>
#include <string>
#include <vector>

class MWinEditFields;

// The record through which a picture frame's events reach its layout window (EventRelay reads the
// window from its first field).
struct EditFieldBinding {
    MWin* window = nullptr;
    MWinEditFields* controlSet = nullptr;
};

class PictureFrameWin : public MWin {
public:
    explicit PictureFrameWin(MWin* parent);
    // Frees its event binding record.
    ~PictureFrameWin() override;

    // With hue shift the painter takes the colour and keeps its own alphas; the children are
    // tinted too. The frame keeps no tint colour of its own.
    void SetTintRGB(uint8_t red, uint8_t green, uint8_t blue) override;
    void SetTint(uint32_t color) override;

    // A binding record from the control memory pool naming the window that hears the frame's
    // events; false when it cannot be allocated.
    bool MakeEventBinding(MWin* window, MWinEditFields* controlSet);
    const std::string& GetImageName() const { return m_imageName; }
    void SetImageName(const std::string& name) { m_imageName = name; }
    uint8_t GetImageAlpha() const { return m_alpha; }
    void SetImageAlpha(uint8_t alpha) { m_alpha = alpha; }

private:
    std::string m_imageName;
    uint8_t m_alpha = 255;
    EditFieldBinding* m_binding = nullptr;
};

class SlideShowWin : public PictureFrameWin {
public:
    static constexpr float kDefaultFadeSpeed = 0.19607843f; // 50 / 255 of full alpha a second

    explicit SlideShowWin(MWin* parent);
    ~SlideShowWin() override = default;

    // Drawn with alpha blending on and an alpha reference of 0.
    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    void AddImage(const char* fileName);
    // Empties the list and returns every setting to its default.
    void Reset();
    void SetAlpha(float alpha) { m_alpha = std::min(alpha, 1.0f); }
    void SetThresholds(float low, float high) {
        m_low = low;
        m_high = high;
    }
    void SetRandomOrder(int32_t on) { m_random = on; }
    void SetFirstImage(int32_t on) { m_firstImage = on; }
    void SetColor(float red, float green, float blue) {
        m_red = red;
        m_green = green;
        m_blue = blue;
    }
    void SetFadeSpeed(float alphaPerSecond) { m_fadeSpeed = alphaPerSecond; }
    // One timer tick of the fade.
    void Tick(uint32_t milliseconds);

    int32_t GetIndex() const { return m_index; }
    float GetAlpha() const { return m_alpha; }
    float GetDirection() const { return m_direction; }
    int32_t GetImageCount() const { return static_cast<int32_t>(m_images.size()); }

    static int32_t OnWindowEvent(MWin* window, uint32_t code, EventParam p1, EventParam p2);

private:
    std::vector<std::string> m_images;
    int32_t m_index = 0;
    int32_t m_random = 1;
    int32_t m_firstImage = 1;
    float m_red = 1.0f, m_green = 1.0f, m_blue = 1.0f;
    float m_alpha = 0.0f;
    float m_elapsed = 0.0f;
    float m_fadeSpeed = kDefaultFadeSpeed;
    float m_direction = 1.0f;
    float m_low = 0.0f, m_high = 1.0f;
    // The interface's own generator: a slide show never draws from the game's numbers.
    RuntimeRandom m_randomNumbers;
};

class ScaledImageWin : public MWin {
public:
    explicit ScaledImageWin(MWin* parent) : MWin(parent) {}
    ~ScaledImageWin() override = default;

    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    void SetImageName(const char* name) { m_imageName = name != nullptr ? name : ""; }
    const std::string& GetImageName() const { return m_imageName; }

private:
    float m_scale = 1.0f;
    std::string m_imageName;
};
