// Davudi Vizuzid issue records.
#include "Rules/DVIssue.h"

#include "Foundation/DebugLog.h"
#include "Foundation/MemBuffer.h"
#include "Foundation/PropertyBucket.h"
#include "Foundation/SavedImage.h"
#include "Rules/RandomEvent.h"

#include <cstdio>
#include <string>

// Every lookup carries a default, so a record that lacks a key resets that field instead of
// keeping the value of an earlier read. The internal name is left alone. Numbered keys count from
// 01 while the arrays count from 0: i = 0 reads "Option01" and "OptionVal01", i = 5 reads
// "Option06" and "OptionVal06".
void classDVIssue::ReadRecord(const CPropertyBucket& record) {
    SetQuestion(record.GetString("Question", ""));
    CopyTextField(subQuestion, record.GetString("SubQuestion", ""));
    char key[32];
    for (int32_t i = 0; i < kDVIssueOptions; ++i) {
        std::snprintf(key, sizeof key, "Option%02d", i + 1);
        SetOption(i, record.GetString(key, ""));
        std::snprintf(key, sizeof key, "OptionVal%02d", i + 1);
        optionValues[static_cast<size_t>(i)] = record.GetInt(key, 0);
    }
    attribute = record.GetInt("Attribute", 0);
    appliesTo = record.GetInt("AppliesTo", 0);
    for (int32_t i = 0; i < 4; ++i) {
        std::snprintf(key, sizeof key, "Value%02d", i + 1);
        values[static_cast<size_t>(i)] = record.GetInt(key, 0);
        std::snprintf(key, sizeof key, "QuestionStr%02d", i + 1);
        questionStrings[static_cast<size_t>(i)] = record.GetInt(key, 0);
    }
    howAIWouldVote = record.GetInt("HowAIWouldVote", 0);
    prereq = record.GetInt("Prereq", 0);
    probability = record.GetInt("Probability", 0);
    yearsInEffect = record.GetInt("YearsInEffect", 0);
}

// Only the question passes through CleanDataText; the sub-question and the options are copied as
// the record gives them.
void classDVIssue::SetQuestion(const char* text) {
    CopyTextField(question, CleanDataText(text));
}

void classDVIssue::SetOption(int32_t index, const char* text) {
    if (index < 0 || index >= kDVIssueOptions) {
        return;
    }
    CopyTextField(options[index], text);
}

// Writes the fields in the exact order Load reads them, so the two must change together. Each text
// is preceded by its width, and the literals 260 and 5000 repeat the array sizes declared in the
// header; resizing an array means changing its literal here as well.
uint32_t classDVIssue::Save(MemBuffer& buffer) const {
    ImageWriter out(buffer);
    const uint32_t start = out.BeginBlock();
    out.Value<int32_t>(260);
    out.Bytes(internalName, 260);
    out.Value<int32_t>(5000);
    out.Bytes(question, 5000);
    out.Value<int32_t>(260);
    out.Bytes(subQuestion, 260);
    // One width stands for all six options, which follow it back to back.
    out.Value<int32_t>(260);
    for (const auto& option : options) {
        out.Bytes(option, 260);
    }
    out.Value<int32_t>(attribute);
    out.Value<int32_t>(appliesTo);
    for (int32_t value : optionValues) {
        out.Value<int32_t>(value);
    }
    for (int32_t value : values) {
        out.Value<int32_t>(value);
    }
    for (int32_t value : {howAIWouldVote, prereq, probability, yearsInEffect}) {
        out.Value<int32_t>(value);
    }
    // The width of the table in bytes, not entries: four 32-bit values make 16.
    out.Value<int32_t>(16);
    for (int32_t value : questionStrings) {
        out.Value<int32_t>(value);
    }
    return out.EndBlock(start);
}

bool classDVIssue::Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t) {
    ImageReader reader(data, length);
    reader.FixedText(internalName, sizeof internalName, reader.Width());
    reader.FixedText(question, sizeof question, reader.Width());
    reader.FixedText(subQuestion, sizeof subQuestion, reader.Width());
    // Read once, outside the loop, because Save writes a single width; asking again for each
    // option would take text bytes for a width.
    uint32_t optionWidth = reader.Width();
    for (auto& option : options) {
        reader.FixedText(option, sizeof option, optionWidth);
    }
    reader.Int(attribute);
    reader.Int(appliesTo);
    for (int32_t& value : optionValues) {
        reader.Int(value);
    }
    for (int32_t& value : values) {
        reader.Int(value);
    }
    for (int32_t* value : {&howAIWouldVote, &prereq, &probability, &yearsInEffect}) {
        reader.Int(*value);
    }
    // Zeroed first so that entries the image does not supply hold 0 rather than values from an
    // earlier load.
    questionStrings.fill(0);
    reader.ReadValues(questionStrings.data(), questionStrings.size(), reader.Width());
    if (reader.LastRefusedWidth() != 0) {
        DebugError("Council issue %s: its question table of %u bytes runs past the end of its image.", internalName,
                   reader.LastRefusedWidth());
    }
    // Set on failure too, and the fields read up to then stay changed, so a caller has to check
    // the result before using the issue.
    if (consumed != nullptr) {
        *consumed = reader.Position();
    }
    return !reader.Failed();
}
