// A number drawn as rows of icons, one level per decimal digit from the highest, each level's
// icons smaller than the one before; rows overlap their icons when the number does not fit.
#pragma once

#include "Window/MWin.h"
#include "Window/TexturePainter.h"

#include <string>
#include <vector>

class PictoGraph : public MWin {
public:
    // Takes its parent's size.
    explicit PictoGraph(MWin* parent);
    ~PictoGraph() override = default;

    gfx::Result Render(gfx::Device* device, FontManager* fonts) override;

    // Scales from the highest level down: (n - 1) c + 2c, ..., 2c with c = 1 / (n + 1).
    void SetLevels(int32_t levels);
    // Lays the icons out; the number of levels laid out.
    int32_t SetValue(int32_t value);
    void SetImageName(const char* name);
    void SetAlpha(uint8_t alpha);

    int32_t GetValue() const { return m_value; }
    const std::vector<int32_t>& GetDigitCounts() const { return m_digitCounts; }
    const std::vector<float>& GetLevelScales() const { return m_scales; }
    const std::vector<PainterVertex>& GetIconQuads() const { return m_quads; }
    int32_t GetIconCount() const { return m_iconCount; }
    int32_t GetIconWidth() const { return m_iconWidth; }
    int32_t GetIconHeight() const { return m_iconHeight; }
    // For a program that sizes its icons itself (no image loaded).
    void SetIconSize(int32_t width, int32_t height) {
        m_iconWidth = width;
        m_iconHeight = height;
    }

private:
    void AddIcon(int32_t left, int32_t top, int32_t width, int32_t height);

    int32_t m_value = 0;
    int32_t m_levels = 0;
    std::vector<int32_t> m_digitCounts;
    std::vector<float> m_scales;
    std::string m_imageName;
    int32_t m_iconWidth = 0, m_iconHeight = 0;
    std::vector<PainterVertex> m_quads;
    int32_t m_iconCount = 0;
    uint8_t m_alpha = 255;
};
