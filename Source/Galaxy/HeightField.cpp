// Height fields: storage and saved images, midpoint displacement generation and raw height map
// files with their shared cache.
#include "Galaxy/HeightField.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/SavedImage.h"
#include "Platform/Os/Paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {
struct CachedFile {
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<std::vector<float>> values;
};

// The raw height maps read so far, shared by every field of the same file. Surfaces are built on
// the main thread and on the background surface thread, so the cache has its own lock.
struct FileCache {
    std::mutex lock;
    std::map<std::string, CachedFile> files;
    int32_t instances = 0;
};

FileCache& Cache() {
    static FileCache cache;
    return cache;
}

// Spare value arrays of fields that are gone, for the next field of the same size: a new game makes
// the fields of the last one again, and an array taken from the system anew costs far more than
// its values (every page is first touched). At most kMaxSpareArrays are kept.
struct SpareArrays {
    std::mutex lock;
    std::vector<std::pair<size_t, std::unique_ptr<float[]>>> arrays;
};
constexpr size_t kMaxSpareArrays = 24;

SpareArrays& Spares() {
    // Never destroyed: fields of other static objects may still go at exit.
    static SpareArrays* const spares = new SpareArrays;
    return *spares;
}

std::unique_ptr<float[]> TakeSpareArray(size_t count) {
    SpareArrays& spares = Spares();
    std::lock_guard<std::mutex> lock(spares.lock);
    for (auto it = spares.arrays.begin(); it != spares.arrays.end(); ++it) {
        if (it->first == count) {
            std::unique_ptr<float[]> values = std::move(it->second);
            spares.arrays.erase(it);
            return values;
        }
    }
    return nullptr;
}

void KeepSpareArray(std::unique_ptr<float[]> values, size_t count) {
    if (!values || count == 0) {
        return;
    }
    SpareArrays& spares = Spares();
    std::lock_guard<std::mutex> lock(spares.lock);
    if (spares.arrays.size() < kMaxSpareArrays) {
        spares.arrays.emplace_back(count, std::move(values));
    }
}

bool IsPowerOfTwo(int32_t value) {
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

CHeightField::~CHeightField() {
    KeepSpareArray(std::move(m_own), m_ownCount);
}

void CHeightField::Resize(int32_t width, int32_t height) {
    if (ResizeForOverwrite(width, height)) {
        std::fill_n(m_own.get(), m_ownCount, 0.0f);
    }
}

bool CHeightField::ResizeForOverwrite(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Shared values are never written: a resize gives the field an array of its own.
    const bool fresh = m_shared || m_ownCount < needed;
    if (fresh) {
        m_shared.reset();
        KeepSpareArray(std::move(m_own), m_ownCount);
        m_own = TakeSpareArray(needed);
        if (!m_own) {
            m_own.reset(new float[needed]);
        }
        m_ownCount = needed;
    }
    m_values = m_own.get();
    m_width = width;
    m_height = height;
    return fresh;
}

void CHeightField::ShareValues(std::shared_ptr<std::vector<float>> values, int32_t width, int32_t height) {
    KeepSpareArray(std::move(m_own), m_ownCount);
    m_ownCount = 0;
    m_shared = std::move(values);
    m_values = m_shared->data();
    m_width = width;
    m_height = height;
}

float CHeightField::GetValue(int32_t x, int32_t y) const {
    // Both coordinates are tested: a column beyond the width must not read the next row.
    return Inside(x, y) ? m_values[Index(x, y)] : 0.0f;
}

void CHeightField::SetValue(int32_t x, int32_t y, float value) {
    if (m_writable && Inside(x, y)) {
        m_values[Index(x, y)] = value;
    }
}

void CHeightField::GetSampleSteps(float& stepX, float& stepY, int32_t samplesX, int32_t samplesY) const {
    if (m_width == samplesX && m_height == samplesY) {
        stepX = 1.0f;
        stepY = 1.0f;
        return;
    }
    // Also for a field smaller than the sample grid: x from the width, y from the height.
    stepX = static_cast<float>(m_width - 1) / static_cast<float>(samplesX + 1);
    stepY = static_cast<float>(m_height - 1) / static_cast<float>(samplesY + 1);
}

void CHeightField::Normalize() {
    const size_t count = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    if (count == 0) {
        return;
    }
    auto [low, high] = std::minmax_element(m_values, m_values + count);
    const float lowest = *low;
    const float highest = *high;
    if (!(highest > lowest)) {
        return;
    }
    const float range = highest - lowest;
    for (size_t i = 0; i < count; ++i) {
        m_values[i] = (m_values[i] - lowest) / range;
    }
}

uint32_t CHeightField::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(m_width);
    out.Value<int32_t>(m_height);
    out.Value<int32_t>(m_writable ? 1 : 0);
    for (int32_t x = 0; x < m_width; ++x) {
        for (int32_t y = 0; y < m_height; ++y) {
            out.Value<float>(m_values[Index(x, y)]);
        }
    }
    return out.EndBlock(start);
}

bool CHeightField::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t) {
    ImageReader in(bytes, count);
    const int32_t width = in.ReadInt();
    const int32_t height = in.ReadInt();
    const int32_t writable = in.ReadInt();
    const uint64_t values = width > 0 && height > 0 ? static_cast<uint64_t>(width) * static_cast<uint64_t>(height) : 0;
    if (width < 0 || height < 0 || !in.Fits(values, 4)) {
        DebugError("Height field image: %d x %d values do not fit the image of %u bytes", static_cast<int>(width),
                   static_cast<int>(height), count);
        consumed = in.Position();
        return false;
    }
    if (values == 0) {
        // A field without values is empty whichever side is zero: the other side's width would
        // only be walked, column by empty column, by this read and every later save.
        Resize(0, 0);
        m_writable = writable;
        consumed = in.Position();
        return true;
    }
    Resize(width, height);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            m_values[Index(x, y)] = in.ReadFloat();
        }
    }
    m_writable = writable;
    consumed = in.Position();
    return true;
}

namespace {
// The lowest and the highest value as minmax_element finds them: eight running pairs over the
// values, then the plain walk where only it can tell (a zero of either sign or a NaN, whose choice
// depends on the order the values are met).
void FindValueRange(const std::vector<float>& values, float& lowest, float& highest) {
    constexpr size_t kLanes = 8;
    if (values.size() >= kLanes) {
        float low[kLanes];
        float high[kLanes];
        for (size_t lane = 0; lane < kLanes; ++lane) {
            low[lane] = values[lane];
            high[lane] = values[lane];
        }
        const size_t whole = values.size() - values.size() % kLanes;
        for (size_t i = kLanes; i < whole; i += kLanes) {
            for (size_t lane = 0; lane < kLanes; ++lane) {
                const float value = values[i + lane];
                low[lane] = value < low[lane] ? value : low[lane];
                high[lane] = high[lane] < value ? value : high[lane];
            }
        }
        for (size_t i = whole; i < values.size(); ++i) {
            low[0] = values[i] < low[0] ? values[i] : low[0];
            high[0] = high[0] < values[i] ? values[i] : high[0];
        }
        bool plain = false;
        lowest = low[0];
        highest = high[0];
        for (size_t lane = 0; lane < kLanes; ++lane) {
            plain = plain || std::isnan(low[lane]) || std::isnan(high[lane]);
            lowest = low[lane] < lowest ? low[lane] : lowest;
            highest = highest < high[lane] ? high[lane] : highest;
        }
        if (!plain && lowest != 0.0f && highest != 0.0f) {
            return;
        }
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    lowest = *low;
    highest = *high;
}

// Four lanes of words, floats and doubles. The lanes do what the plain arithmetic does, value by
// value (no fused operation, the same rounding), so the field is the same as one value at a time.
using FloatLanes = float __attribute__((vector_size(16)));
using DoubleLanes = double __attribute__((vector_size(32)));
using WordLanes = uint32_t __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

FloatLanes LoadLanes(const float* from) {
    FloatLanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void StoreLanes(float* to, FloatLanes lanes) {
    std::memcpy(to, &lanes, sizeof lanes);
}

// One pass's displacements between -amplitude and amplitude, in the order the points take them:
// the generator's RangeReal written out (the same double arithmetic gives the same value), one raw
// draw each; none drawn, and all 0, for an amplitude of 0 or less.
class Displacements {
public:
    explicit Displacements(float amplitude) : m_low(-amplitude), m_high(amplitude), m_draws(!(m_high <= m_low)) {}

    // The next count displacements into out.
    void Next(CCoreRandomMT& random, float* out, size_t count) {
        if (!m_draws) {
            std::fill_n(out, count, 0.0f);
            return;
        }
        while (count > kRun) {
            NextRun(random, out, kRun);
            out += kRun;
            count -= kRun;
        }
        NextRun(random, out, count);
    }

    static constexpr size_t kRun = 1024;

private:
    void NextRun(CCoreRandomMT& random, float* out, size_t count) {
        count = std::min(count, kRun);
        random.Fill(m_words, count);
        const double span = m_high - m_low;
        const size_t whole = count - count % 4;
        size_t i = 0;
        for (; i < whole; i += 4) {
            WordLanes words;
            std::memcpy(&words, m_words + i, sizeof words);
            // A word as a double through the signed conversion: the top bit flipped and 2^31
            // added back, both exact for every 32-bit value (as is the + 1 after).
            const IntLanes signedWords = __builtin_convertvector(words ^ 0x80000000u, IntLanes);
            const DoubleLanes draw = __builtin_convertvector(signedWords, DoubleLanes) + 2147483648.0;
            const DoubleLanes unit = (draw + 1.0) / (4294967296.0 + 1.0);
            const FloatLanes value = __builtin_convertvector(m_low + unit * span, FloatLanes);
            StoreLanes(out + i, value);
        }
        for (; i < count; ++i) {
            const double unit = (static_cast<double>(m_words[i]) + 1.0) / (4294967296.0 + 1.0);
            out[i] = static_cast<float>(m_low + unit * span);
        }
    }

    double m_low;
    double m_high;
    bool m_draws;
    uint32_t m_words[kRun];
};

// The last pass (step 1) over one column, in the generator's order. Each point becomes the mean of
// itself, its lower neighbour and the two of the next column, then (in the edge half) the mean of
// itself thrice and its right neighbour, then of itself thrice and its lower neighbour. A point
// reads its lower neighbour before that one is written, except the last of the column, whose
// lower neighbour (wrapped) is the column's first, already written; the next column is read as
// it stands (the first column, already written, for the last). So four points at a time read
// exactly what one point at a time reads.
void LastPassCentres(float* column, const float* next, const float* shifts, int32_t height) {
    const auto count = static_cast<size_t>(height);
    size_t y = 0;
    for (; y + 4 < count; y += 4) {
        const FloatLanes mean =
            (LoadLanes(column + y) + LoadLanes(next + y) + LoadLanes(column + y + 1) + LoadLanes(next + y + 1)) / 4.0f;
        StoreLanes(column + y, mean + LoadLanes(shifts + y));
    }
    for (; y < count; ++y) {
        const size_t below = y + 1 < count ? y + 1 : 0;
        column[y] = (column[y] + next[y] + column[below] + next[below]) / 4.0f + shifts[y];
    }
}

// shifts holds the pairs of displacements (across, then down) point by point.
void LastPassEdges(float* column, const float* next, const float* shifts, int32_t height) {
    const auto count = static_cast<size_t>(height);
    size_t y = 0;
    for (; y + 4 < count; y += 4) {
        const FloatLanes first = LoadLanes(shifts + 2 * y);
        const FloatLanes second = LoadLanes(shifts + 2 * y + 4);
        const FloatLanes across = __builtin_shufflevector(first, second, 0, 2, 4, 6);
        const FloatLanes down = __builtin_shufflevector(first, second, 1, 3, 5, 7);
        const FloatLanes own = LoadLanes(column + y);
        const FloatLanes top = (own + LoadLanes(next + y) + own + own) / 4.0f + across;
        StoreLanes(column + y, (top + LoadLanes(column + y + 1) + top + top) / 4.0f + down);
    }
    for (; y < count; ++y) {
        const size_t below = y + 1 < count ? y + 1 : 0;
        const float own = column[y];
        const float top = (own + next[y] + own + own) / 4.0f + shifts[2 * y];
        column[y] = (top + column[below] + top + top) / 4.0f + shifts[2 * y + 1];
    }
}
} // namespace
int32_t CMidpointDisplacementHF::Generate(int32_t width, int32_t height, float roughness, uint32_t seed, bool zeroSeeds,
                                          bool reseed) {
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
        return 0;
    }
    int32_t step = std::min(width, height);
    float range = static_cast<float>(step / 2);
    const float rangeFactor = std::pow(2.0f, -roughness);
    // Every value is written back at the end; new storage only needs the first pass's grid, which
    // reads as 0 in a field resized anew.
    const bool fresh = ResizeForOverwrite(width, height);
    float* values = Values();
    if (fresh) {
        for (int32_t x = 0; x < width; x += step) {
            for (int32_t y = 0; y < height; y += step) {
                values[Index(x, y)] = 0.0f;
            }
        }
    }
    // The points are visited column by column: the work is done on a column-major copy, whose
    // columns are contiguous (the field's rows are not), and the values are written back at the
    // end. Both sizes are powers of two: wrapping is a mask (also for the negative coordinates).
    thread_local std::vector<float> columns;
    columns.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int32_t maskX = width - 1;
    const int32_t maskY = height - 1;
    const auto column = static_cast<size_t>(height);
    auto at = [&](int32_t x, int32_t y) -> float& {
        return columns[static_cast<size_t>(y & maskY) + static_cast<size_t>(x & maskX) * column];
    };
    // Every point but those of the first pass's grid is written before it is read.
    for (int32_t x = 0; x < width; x += step) {
        for (int32_t y = 0; y < height; y += step) {
            at(x, y) = values[Index(x, y)];
        }
    }

    if (zeroSeeds) {
        at(0, 0) = 0.0f;
        if (height < width) {
            for (int32_t x = height; x < width; x += height) {
                at(x, 0) = 0.0f;
                at(x, height - 1) = 0.0f;
            }
        } else if (width < height) {
            for (int32_t y = width; y < height; y += width) {
                at(0, y) = 0.0f;
                at(width - 1, y) = 0.0f;
            }
        }
    }
    if (reseed) {
        m_random.Seed(seed);
    }

    // The points are visited in the generator's order: the last pass (step 1) reads points of its
    // own pass, so the order decides the field. Before it, a pass reads only points of earlier
    // passes, and its order only decides which draw each point takes.
    thread_local std::vector<float> shifts;
    shifts.resize(2 * column);
    for (; step >= 2; step /= 2) {
        const int32_t half = step / 2;
        Displacements displacements(range / 2.0f);
        // A column of cells takes its run of draws: the centres' columns first, then the edges'.
        const auto cellsDown = static_cast<size_t>(height / step);
        for (int32_t x = 0; x < width; x += step) {
            displacements.Next(m_random, shifts.data(), cellsDown);
            const float* shift = shifts.data();
            for (int32_t y = 0; y < height; y += step) {
                const float mean = (at(x, y) + at(x + step, y) + at(x, y + step) + at(x + step, y + step)) / 4.0f;
                at(x + half, y + half) = mean + *shift++;
            }
        }
        for (int32_t x = 0; x < width; x += step) {
            displacements.Next(m_random, shifts.data(), 2 * cellsDown);
            const float* shift = shifts.data();
            for (int32_t y = 0; y < height; y += step) {
                const float top = (at(x, y) + at(x + step, y) + at(x + half, y + half) + at(x + half, y - half)) / 4.0f;
                at(x + half, y) = top + *shift++;
                const float left =
                    (at(x, y) + at(x, y + step) + at(x + half, y + half) + at(x - half, y + half)) / 4.0f;
                at(x, y + half) = left + *shift++;
            }
        }
        range *= rangeFactor;
    }
    {
        // The last pass, column by column: every centre first, then every edge.
        Displacements displacements(range / 2.0f);
        float* const first = columns.data();
        for (int32_t x = 0; x < width; ++x) {
            displacements.Next(m_random, shifts.data(), column);
            LastPassCentres(first + static_cast<size_t>(x) * column,
                            first + static_cast<size_t>((x + 1) & maskX) * column, shifts.data(), height);
        }
        for (int32_t x = 0; x < width; ++x) {
            displacements.Next(m_random, shifts.data(), 2 * column);
            LastPassEdges(first + static_cast<size_t>(x) * column,
                          first + static_cast<size_t>((x + 1) & maskX) * column, shifts.data(), height);
        }
    }

    // Back to rows, stretched to span 0 to 1 as Normalize does.
    float lowest = 0.0f;
    float highest = 0.0f;
    FindValueRange(columns, lowest, highest);
    if (highest > lowest) {
        const float span = highest - lowest;
        size_t i = 0;
        for (; i + 4 <= columns.size(); i += 4) {
            StoreLanes(columns.data() + i, (LoadLanes(columns.data() + i) - lowest) / span);
        }
        for (; i < columns.size(); ++i) {
            columns[i] = (columns[i] - lowest) / span;
        }
    }
    constexpr int32_t kBlock = 16;
    for (int32_t x0 = 0; x0 < width; x0 += kBlock) {
        for (int32_t y0 = 0; y0 < height; y0 += kBlock) {
            for (int32_t y = y0; y < std::min(y0 + kBlock, height); ++y) {
                for (int32_t x = x0; x < std::min(x0 + kBlock, width); ++x) {
                    values[Index(x, y)] = columns[static_cast<size_t>(y) + static_cast<size_t>(x) * column];
                }
            }
        }
    }
    return 1;
}

CPregeneratedFileHF::CPregeneratedFileHF() {
    std::lock_guard<std::mutex> lock(Cache().lock);
    ++Cache().instances;
}

CPregeneratedFileHF::~CPregeneratedFileHF() {
    FileCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.lock);
    if (--cache.instances <= 0) {
        cache.instances = 0;
        cache.files.clear();
    }
}

int32_t CPregeneratedFileHF::GetInstanceCount() {
    std::lock_guard<std::mutex> lock(Cache().lock);
    return Cache().instances;
}

void CPregeneratedFileHF::ForgetCachedFiles() {
    std::lock_guard<std::mutex> lock(Cache().lock);
    Cache().files.clear();
}

size_t CPregeneratedFileHF::GetCachedFileCount() {
    std::lock_guard<std::mutex> lock(Cache().lock);
    return Cache().files.size();
}

int32_t CPregeneratedFileHF::LoadFile(const std::string& fileName, int32_t width, int32_t height) {
    if (fileName.empty() || !os::FileExists(fileName)) {
        return 0;
    }
    m_fileName = fileName;
    m_requestedWidth = width;
    m_requestedHeight = height;

    FileCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.lock);
    auto cached = cache.files.find(fileName);
    if (cached != cache.files.end()) {
        ShareValues(cached->second.values, cached->second.width, cached->second.height);
        m_writable = 0;
        return 1;
    }

    if (width <= 0 || height <= 0) {
        DebugError("Height map %s: invalid size %d x %d", fileName.c_str(), static_cast<int>(width),
                   static_cast<int>(height));
        return 0;
    }
    const int64_t expected = static_cast<int64_t>(width) * height;
    const int64_t size = os::FileSize(fileName);
    if (size != expected) {
        DebugError("Height map %s holds %lld bytes; a %d x %d map needs %lld", fileName.c_str(),
                   static_cast<long long>(size), static_cast<int>(width), static_cast<int>(height),
                   static_cast<long long>(expected));
        return 0;
    }
    FILE* file = os::OpenFile(fileName, "rb");
    if (file == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(expected));
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != bytes.size()) {
        DebugError("Height map %s: read %zu of %zu bytes", fileName.c_str(), read, bytes.size());
        return 0;
    }

    auto values = std::make_shared<std::vector<float>>(bytes.size());
    // The file's first row is the field's last.
    for (int32_t fileRow = 0; fileRow < height; ++fileRow) {
        const int32_t y = height - 1 - fileRow;
        for (int32_t x = 0; x < width; ++x) {
            (*values)[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] =
                static_cast<float>(bytes[static_cast<size_t>(fileRow) * static_cast<size_t>(width) + x]);
        }
    }
    ShareValues(values, width, height);
    Normalize();
    cache.files[fileName] = CachedFile{width, height, values};
    m_writable = 0;
    return 1;
}

uint32_t CPregeneratedFileHF::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(GetWidth());
    out.Value<int32_t>(GetHeight());
    out.Value<int32_t>(m_writable ? 1 : 0);
    out.Text(m_fileName);
    return out.EndBlock(start);
}

bool CPregeneratedFileHF::Load(const uint8_t* bytes, uint32_t count, uint32_t& consumed, int32_t) {
    ImageReader in(bytes, count);
    const int32_t width = in.ReadInt();
    const int32_t height = in.ReadInt();
    m_writable = in.ReadInt();
    std::string name;
    in.Text(name);
    consumed = in.Position();
    return LoadFile(name, width, height) != 0;
}
