// The options screen's table: every option with its id, tab, preferences section and key, kind of
// entry, default, range and whether a change needs a restart, in the order the screen builds them
// (the order decides the columns). Values read back from the preferences are clamped to the row's
// range, so a hand-edited file cannot put an entry or a live setting out of range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class OptionKind : uint8_t {
    Header,
    Divider,
    ColumnBreak,
    Checkbox,
    Slider,
    NotchSlider,
    Spinner,
    TextSpinner,
    Mods
};
// When a change joins the restart list: never, on every change, or only on the user's.
enum class OptionRestart : uint8_t { Never, Always, User };

// A default the program decides at run time (the live multisample level, full-screen state, volumes).
constexpr int32_t kLiveOptionDefault = INT32_MIN;

struct OptionsTableRow {
    OptionKind kind;
    int16_t id; // 0 for rows without a setting
    int8_t tab; // 0-3
    const char* section;
    const char* key;  // also the title's text key; a header's title key
    int32_t fallback; // the default, or kLiveOptionDefault
    int32_t minimum;
    int32_t maximum; // a text spinner's: its last index (display sizes: decided at run time)
    int32_t steps;   // a notch slider's step count
    OptionRestart restart;
    // A text spinner's or notch slider's choice texts: a key pattern with one "%lu" (null: fixed).
    const char* choicePattern;
};

// The rows in building order.
const std::vector<OptionsTableRow>& OptionTableRows();
// The row of an option id; null for an unknown id.
const OptionsTableRow* FindOptionRow(int32_t id);
// The row of a section and key; null when none.
const OptionsTableRow* FindOptionRow(const std::string& section, const std::string& key);
// The value limited to the row's range (check boxes 0-1).
int32_t ClampOptionValue(const OptionsTableRow& row, int32_t value);
// The texts of a choice option's items (their string-table keys in section "OptionsWnd").
std::vector<std::string> OptionChoiceKeys(const OptionsTableRow& row);
// The presets' settings, one row per setting of the preset table, values for presets 0-4.
struct OptionPresetRow {
    const char* key; // in section "Video"
    int32_t values[5];
};
const std::vector<OptionPresetRow>& OptionPresetRows();
