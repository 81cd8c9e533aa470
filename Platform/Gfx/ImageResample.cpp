// Separable resampling of ARGB images.
#include "Platform/Gfx/ImageResample.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// Resizes ARGB images one axis at a time. Taps turns a pair of sizes and a filter into a list of
// source texels and weights for each destination index, and Resample applies the horizontal lists
// to the source rows, then the vertical lists to that float result. All knowledge of the filters
// sits in Taps, so the two passes are the same for each of them. NextMipLevel is Resample at half
// size.
struct Tap {
    uint32_t index;
    float weight;
};

// For each destination index along one axis, the source texels it draws from and their weights.
std::vector<std::vector<Tap>> Taps(uint32_t srcSize, uint32_t dstSize, ResampleFilter filter) {
    std::vector<std::vector<Tap>> taps(dstSize);
    double scale = static_cast<double>(srcSize) / dstSize;
    for (uint32_t i = 0; i < dstSize; ++i) {
        auto& t = taps[i];
        if (filter == ResampleFilter::Point) {
            // Samples at the centre of the destination texel: going from 4 to 2 picks texels 1 and
            // 3. The min guards against rounding past the last texel.
            auto s = static_cast<uint32_t>((i + 0.5) * scale);
            t.push_back({std::min(s, srcSize - 1), 1.0f});
        } else if (dstSize < srcSize && filter == ResampleFilter::Box) {
            // Each destination texel averages the source span it covers, partial texels weighted.
            double lo = i * scale, hi = (i + 1) * scale;
            for (auto s = static_cast<uint32_t>(lo); s < srcSize && s < hi; ++s) {
                // The overlap of texel s with the span. From 3 to 2 the first span is 0 to 1.5, so
                // texels 0 and 1 weigh 2/3 and 1/3.
                double w = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
                if (w > 0) {
                    t.push_back({s, static_cast<float>(w / scale)});
                }
            }
        } else {
            // Linear, and also Box when not shrinking. Texel centres lie at half positions, hence
            // the two 0.5 terms. From 2 to 4, index 1 gives centre 0.25: texel 0 weighs 0.75 and
            // texel 1 weighs 0.25.
            double centre = (i + 0.5) * scale - 0.5;
            double base = std::floor(centre);
            double frac = centre - base;
            // At the borders both taps may land on the same edge texel; their weights still add up
            // to 1.
            auto clampIndex = [&](double v) {
                return static_cast<uint32_t>(std::clamp<double>(v, 0.0, static_cast<double>(srcSize - 1)));
            };
            t.push_back({clampIndex(base), static_cast<float>(1.0 - frac)});
            t.push_back({clampIndex(base + 1), static_cast<float>(frac)});
        }
    }
    return taps;
}

} // namespace

ArgbImage Resample(const ArgbImage& src, uint32_t width, uint32_t height, ResampleFilter filter) {
    ArgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height, 0);
    // Leaves before Taps, which divides by the destination size and subtracts 1 from the source
    // size.
    if (src.width == 0 || src.height == 0 || width == 0 || height == 0) {
        return out;
    }
    if (width == src.width && height == src.height) {
        out.pixels = src.pixels;
        return out;
    }
    auto xs = Taps(src.width, width, filter);
    auto ys = Taps(src.height, height, filter);
    // Horizontal pass into floats, then vertical pass with rounding.
    std::vector<float> row(static_cast<size_t>(width) * src.height * 4);
    for (uint32_t y = 0; y < src.height; ++y) {
        const uint32_t* s = src.pixels.data() + static_cast<size_t>(y) * src.width;
        for (uint32_t x = 0; x < width; ++x) {
            float acc[4] = {};
            for (const Tap& t : xs[x]) {
                uint32_t v = s[t.index];
                for (int c = 0; c < 4; ++c) {
                    acc[c] += t.weight * static_cast<float>((v >> (24 - 8 * c)) & 0xFF);
                }
            }
            std::copy(acc, acc + 4, row.begin() + (static_cast<size_t>(y) * width + x) * 4);
        }
    }
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            float acc[4] = {};
            for (const Tap& t : ys[y]) {
                const float* v = row.data() + (static_cast<size_t>(t.index) * width + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    acc[c] += t.weight * v[c];
                }
            }
            uint32_t px = 0;
            for (int c = 0; c < 4; ++c) {
                auto b = static_cast<uint32_t>(std::clamp(std::lround(acc[c]), 0L, 255L));
                px |= b << (24 - 8 * c);
            }
            out.pixels[static_cast<size_t>(y) * width + x] = px;
        }
    }
    return out;
}

ArgbImage NextMipLevel(const ArgbImage& src, ResampleFilter filter) {
    // A 5x1 image becomes 2x1, and a 1x1 image stays 1x1, so the caller has to end the chain.
    return Resample(src, std::max(1u, src.width / 2), std::max(1u, src.height / 2), filter);
}

} // namespace gfx
