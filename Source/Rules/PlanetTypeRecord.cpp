// Planet type records and their "Planet Types" sub-section.
#include "Rules/PlanetTypeRecord.h"

#include "Foundation/DebugLog.h"
#include "Foundation/ErrorStatus.h"
#include "Foundation/SavedImage.h"
#include "Core/FileVersions.h"

#include <cstring>

namespace {
// A width and that many bytes into a field: a width above the field's size fills the field and
// skips the rest, so a damaged width never overruns it. A width that runs past the block leaves
// the field zero.
bool ReadField(ImageReader& in, char* field, uint32_t size) {
    std::memset(field, 0, size);
    uint32_t width = 0;
    if (!in.UInt(width) || !in.Fits(width, 1)) {
        return false;
    }
    const uint32_t kept = std::min(width, size);
    return in.Bytes(field, kept) && in.Skip(width - kept);
}
} // namespace

void PlanetTypeRecord::Init() {
    *this = PlanetTypeRecord();
}

uint32_t PlanetTypeRecord::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.UInt(kNameSize);
    out.Bytes(name, kNameSize);
    out.UInt(kTextSize);
    for (const char* text : {text1, text2, text3, text4}) {
        out.Bytes(text, kTextSize);
    }
    // value3 is stored before value2.
    out.Int(value1);
    out.Int(value3);
    out.Int(value2);
    out.Int(value4);
    return out.EndBlock(start);
}

void PlanetTypeRecord::Load(const uint8_t* block, uint32_t length, uint32_t* status, int32_t) {
    // Once the block runs out, every field after that point reads as zero. Nothing in the game
    // reads these records, so a short one is kept zero-filled and the saved game loads on.
    ImageReader in(block, length);
    bool whole = ReadField(in, name, kNameSize);
    // One width serves the four texts.
    uint32_t width = 0;
    whole = whole && in.UInt(width);
    for (char* text : {text1, text2, text3, text4}) {
        std::memset(text, 0, kTextSize);
        if (whole && in.Fits(width, 1)) {
            const uint32_t kept = std::min(width, kTextSize);
            whole = in.Bytes(text, kept) && in.Skip(width - kept);
        } else {
            whole = false;
        }
    }
    for (int32_t* value : {&value1, &value3, &value2, &value4}) {
        *value = 0;
        whole = whole && in.Int(*value);
    }
    if (!whole) {
        DebugError("Planet type record: the image ends early after %u of its %u bytes; the rest reads as zero",
                   in.Position(), length);
    }
    if (status != nullptr) {
        *status = whole ? kStatusOk : kStatusBufferRange;
    }
}

void SavePlanetTypesSection(MemBuffer& buffer, const std::vector<PlanetTypeRecord>& records) {
    ImageWriter out(buffer);
    out.FixedText("Planet Types", kSectionNameBytes);
    out.Int(static_cast<int32_t>(records.size()));
    for (const PlanetTypeRecord& record : records) {
        record.Save(buffer);
    }
}

bool LoadPlanetTypesSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version,
                            std::vector<PlanetTypeRecord>& records) {
    ImageReader in(data, size);
    records.clear();
    std::string name;
    uint32_t count = 0;
    bool ok = in.FixedText(name, kSectionNameBytes) && in.ReadCount(count, 4);
    for (uint32_t i = 0; ok && i < count; ++i) {
        const uint8_t* block = nullptr;
        uint32_t length = 0;
        PlanetTypeRecord record;
        uint32_t status = 0;
        ok = in.ReadBlock(block, length);
        if (ok) {
            record.Load(block, length, &status, version);
            records.push_back(record);
        }
    }
    if (!ok) {
        DebugError("Planet Types: the sub-section is damaged after %u of its records",
                   static_cast<uint32_t>(records.size()));
    }
    if (consumed != nullptr) {
        *consumed = in.Position();
    }
    return ok;
}
