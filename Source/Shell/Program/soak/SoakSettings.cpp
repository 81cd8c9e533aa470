// The soak game's settings and generator.
#include "SoakSettings.h"

#include <cstdlib>
#include <iterator>
#include <string_view>

namespace {

// The whole text must be a decimal number: strtoll stops at the first character it cannot use, so
// "12x" leaves end on the x and gives the fallback.
int64_t SoakNumberFromEnvironment(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end != nullptr && *end == '\0' ? static_cast<int64_t>(value) : fallback;
}

// A value out of range is replaced, not clamped: -5 for the turns leaves their default of 20.
int32_t SoakCountFromEnvironment(const char* name, int32_t fallback) {
    const int64_t value = SoakNumberFromEnvironment(name, fallback);
    return value >= 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : fallback;
}

} // namespace

SoakSettings SoakSettings::FromEnvironment() {
    SoakSettings settings;
    settings.seed = static_cast<uint64_t>(SoakNumberFromEnvironment("HALVANE_SOAK_SEED", 1));
    settings.largestSize = SoakCountFromEnvironment("HALVANE_SOAK_LARGEST_SIZE", settings.largestSize);
    // Read without the count's range check, since a negative size is the mark for one drawn from
    // the seed below.
    settings.galaxySize = static_cast<int32_t>(SoakNumberFromEnvironment("HALVANE_SOAK_SIZE", -1));
    settings.turns = SoakCountFromEnvironment("HALVANE_SOAK_TURNS", settings.turns);
    settings.actionsPerTurn = SoakCountFromEnvironment("HALVANE_SOAK_ACTIONS", settings.actionsPerTurn);
    settings.turnSeconds = SoakCountFromEnvironment("HALVANE_SOAK_TURN_SECONDS", settings.turnSeconds);
    settings.frameSeconds = SoakCountFromEnvironment("HALVANE_SOAK_FRAME_SECONDS", settings.frameSeconds);
    settings.trace = SoakNumberFromEnvironment("HALVANE_SOAK_TRACE", 0) != 0;
    // A name not among the endings is left unused: the seed chooses, as without one.
    if (const char* ending = std::getenv("HALVANE_SOAK_ENDING"); ending != nullptr) {
        for (const char* known : kSoakEndings) {
            if (std::string_view(ending) == known) {
                settings.ending = known;
            }
        }
    }
    if (settings.ending.empty()) {
        // From the seed through a generator of its own, as the size.
        SoakRandom endings(settings.seed ^ 0xE1D1E1D1ULL);
        // Five endings make the draw 0 to 4, an index into the array.
        settings.ending = kSoakEndings[endings.Below(static_cast<int32_t>(std::size(kSoakEndings)))];
    }
    if (settings.galaxySize < 0) {
        // The size comes from the seed through a generator of its own, so that it does not move
        // the random human's choices.
        SoakRandom sizes(settings.seed ^ 0x5A5A5A5AULL);
        // The bound is exclusive, hence the + 1: a largest size of 2 draws 0, 1 or 2.
        settings.galaxySize = sizes.Below(settings.largestSize + 1);
    }
    return settings;
}

// Writes the size and ending already chosen, so the replay does not depend on the largest size.
// The time limits and the trace are not carried over.
std::string SoakSettings::ReplayCommand() const {
    return "HALVANE_SOAK_SEED=" + std::to_string(seed) + " HALVANE_SOAK_SIZE=" + std::to_string(galaxySize) +
           " HALVANE_SOAK_TURNS=" + std::to_string(turns) + " HALVANE_SOAK_ACTIONS=" + std::to_string(actionsPerTurn) +
           " HALVANE_SOAK_ENDING=" + ending + " " HALVANE_SOAK_PROGRAM;
}

// Only the fixed step changes the state; the mixing works on a copy. Unsigned overflow wraps,
// which the arithmetic relies on.
uint64_t SoakRandom::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A bound of 0 or less takes no draw, while a bound of 1 also answers 0 but moves the state on,
// which shifts every later choice.
int32_t SoakRandom::Below(int32_t bound) {
    return bound <= 0 ? 0 : static_cast<int32_t>(Next() % static_cast<uint64_t>(bound));
}
