// Political party records: reading, the ability lists and the saved image.
#include "Rules/PoliticalParty.h"

#include "Foundation/DebugLog.h"
#include "Foundation/Helpers.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Fills a political party from a rule record, answers its ability values and colour, and saves and
// restores its image. Texts sit in fixed-size fields, while bonus and penalty are two tables under
// one index range. Save and Load must keep the same field order, with the widths stored in the
// image guiding the read. The last function derives a logo path from the model name.
void CleanInto(char* field, size_t capacity, const char* text) {
    if (text == nullptr || *text == '\0') {
        CopyTextField(field, capacity, "");
        return;
    }
    size_t length = std::strlen(text);
    // The extra byte lies beyond the length passed on, so the cleaned text still ends in a zero
    // when nothing is shortened.
    std::vector<char> cleaned(length + 1, '\0');
    NormalizeTextWhitespace(text, cleaned.data(), static_cast<int32_t>(length));
    CopyTextField(field, capacity, cleaned.data());
}

bool IsListSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t';
}
} // namespace

// Reads "index:value" pairs into the table: "3:10, 5:-2" sets entry 3 to 10 and entry 5 to -2.
// Entries the text does not name keep their values.
void ParsePartyAbilityList(const char* text, std::array<int32_t, kPartyAbilityCount>& table) {
    if (text == nullptr) {
        return;
    }
    const char* rest = text;
    while (const char* colon = std::strchr(rest, ':')) {
        unsigned long index = std::strtoul(rest, nullptr, 10);
        long value = std::strtol(colon + 1, nullptr, 10);
        // A negative index wraps to a huge unsigned number, so this single upper bound turns it
        // away too.
        if (index < static_cast<unsigned long>(kPartyAbilityCount)) {
            table[index] = static_cast<int32_t>(value);
        }
        const char* next = colon + 1;
        while (*next != '\0' && !IsListSeparator(*next)) {
            ++next;
        }
        if (*next == '\0') {
            break;
        }
        // Stepping over one separator is enough for a comma followed by a space, as strtoul skips
        // leading blanks itself.
        rest = next + 1;
    }
}

// Leaves internalName and opposingId as they were, since neither is taken from the record.
void classPoliticalPartyType::ReadRecord(const CPropertyBucket& record) {
    CopyTextField(displayName, record.GetString("DisplayName", ""));
    SetDescription(record.GetString("Description", ""));
    CopyTextField(model, record.GetString("Model", ""));
    CopyTextField(opposingParty, record.GetString("OpposingParty", ""));
    int32_t newId = record.GetInt("ID", -1);
    // -1 stands for a missing "ID", in which case the party keeps the one it has.
    if (newId != -1) {
        id = newId;
    }
    // The tables are not cleared first, so a missing or partial list leaves earlier values in
    // place.
    ParsePartyAbilityList(record.GetValue("Bonus"), bonus);
    ParsePartyAbilityList(record.GetValue("Penalty"), penalty);
    colorRed = record.GetInt("ColorRed", 0);
    colorGreen = record.GetInt("ColorGreen", 0);
    colorBlue = record.GetInt("ColorBlue", 0);
}

void classPoliticalPartyType::SetBonus(int32_t index, int32_t value) {
    if (index >= 0 && index < kPartyAbilityCount) {
        bonus[static_cast<size_t>(index)] = value;
    }
}

void classPoliticalPartyType::SetPenalty(int32_t index, int32_t value) {
    if (index >= 0 && index < kPartyAbilityCount) {
        penalty[static_cast<size_t>(index)] = value;
    }
}

int32_t classPoliticalPartyType::GetBonus(int32_t index) const {
    // An index outside the table reads as 0, matching the setters, which ignore it.
    return (index >= 0 && index < kPartyAbilityCount) ? bonus[static_cast<size_t>(index)] : 0;
}

int32_t classPoliticalPartyType::GetPenalty(int32_t index) const {
    return (index >= 0 && index < kPartyAbilityCount) ? penalty[static_cast<size_t>(index)] : 0;
}

uint32_t classPoliticalPartyType::GetColor() const {
    // Packs opaque alpha, red, green and blue from the top byte down: 255, 128, 0 gives
    // 0xFFFF8000. Each part keeps its low 8 bits, so 300 becomes 44 instead of spilling into its
    // neighbour.
    return 0xFF000000u | ((static_cast<uint32_t>(colorRed) & 0xFFu) << 16) |
           ((static_cast<uint32_t>(colorGreen) & 0xFFu) << 8) | (static_cast<uint32_t>(colorBlue) & 0xFFu);
}

void classPoliticalPartyType::SetDescription(const char* text) {
    CleanInto(description, sizeof description, text);
}

uint32_t classPoliticalPartyType::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    // This width is written once for the three names that follow, and Load applies it to all
    // three.
    out.Value<int32_t>(50);
    out.Bytes(internalName, 50);
    out.Bytes(displayName, 50);
    out.Bytes(opposingParty, 50);
    out.Value<int32_t>(999);
    out.Bytes(description, 999);
    out.Value<int32_t>(260);
    out.Bytes(model, 260);
    // The table width counts bytes, not entries, at 4 bytes a value.
    out.Value<int32_t>(kPartyAbilityCount * 4);
    for (int32_t value : bonus) {
        out.Value<int32_t>(value);
    }
    for (int32_t value : penalty) {
        out.Value<int32_t>(value);
    }
    // Load reads this zero into a local and drops it; it must stay, or the id and colours would
    // shift by 4 bytes.
    out.Value<int32_t>(0);
    for (int32_t value : {id, opposingId, colorRed, colorGreen, colorBlue}) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

bool classPoliticalPartyType::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    // Each width comes from the image; a text wider than its field is cut to the field, and table
    // values past the field are read and dropped.
    int32_t width = 0;
    reader.Int(width);
    // A negative width counts as 0, because a bare cast would turn -1 into 4294967295.
    uint32_t nameWidth = width > 0 ? static_cast<uint32_t>(width) : 0;
    reader.FixedText(internalName, sizeof internalName, nameWidth);
    reader.FixedText(displayName, sizeof displayName, nameWidth);
    reader.FixedText(opposingParty, sizeof opposingParty, nameWidth);
    reader.Int(width);
    reader.FixedText(description, sizeof description, width > 0 ? static_cast<uint32_t>(width) : 0);
    reader.Int(width);
    reader.FixedText(model, sizeof model, width > 0 ? static_cast<uint32_t>(width) : 0);
    // The bonus and penalty tables share one width.
    const uint32_t tableBytes = reader.Width();
    // Cleared first so that entries the image does not supply end up 0 and not at their old
    // values.
    bonus.fill(0);
    penalty.fill(0);
    reader.ReadValues(bonus.data(), bonus.size(), tableBytes);
    reader.ReadValues(penalty.data(), penalty.size(), tableBytes);
    // A refused table is logged, and the reads carry on; the name in the message has already been
    // loaded.
    if (reader.LastRefusedWidth() != 0) {
        DebugError("Political party %s: its ability tables of %u bytes run past the end of its image.", internalName,
                   reader.LastRefusedWidth());
    }
    int32_t zero = 0;
    reader.Int(zero);
    reader.Int(id);
    reader.Int(opposingId);
    reader.Int(colorRed);
    reader.Int(colorGreen);
    reader.Int(colorBlue);
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}

std::string PoliticalPartyLogoPicture(const classPoliticalPartyType* party) {
    if (party == nullptr) {
        return {};
    }
    const std::string model = party->model;
    // Either slash ends the folder part, so "Parties/Blue.png" leaves "Blue.png" and gives
    // "Gfx\Government\Blue.png" if IsPlainFileName accepts it; otherwise the answer is empty.
    const size_t slash = model.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? model : model.substr(slash + 1);
    return IsPlainFileName(name) ? "Gfx\\Government\\" + name : std::string();
}
