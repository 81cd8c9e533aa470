// The planet type records the galaxy carries in the "Planet Types" sub-section of a saved game's
// rule definitions. Nothing in the game reads them: they are filled when a saved game is loaded
// and written back unchanged, so that saved games keep the sub-section byte for byte.
#pragma once

#include <cstdint>
#include <vector>

class MemBuffer;

struct PlanetTypeRecord {
    static constexpr uint32_t kNameSize = 50;
    static constexpr uint32_t kTextSize = 260;

    char name[kNameSize]{};
    int32_t value1 = 15;
    int32_t value2 = -1;
    int32_t value3 = -1;
    char text1[kTextSize]{};
    int32_t value4 = 0;
    char text2[kTextSize]{'P', 'l', 'a', 'n', 'e', 't'};
    char text3[kTextSize]{};
    char text4[kTextSize]{};

    // The defaults above.
    void Init();
    // Appends the image as one length-prefixed chunk; answers its length.
    uint32_t Save(MemBuffer& buffer) const;
    // Reads the image; status answers the reader's status (the buffer-range status when the block
    // ends early). A block that ends early leaves every field from that point zero (logged); a
    // stored length wider than its field fills the field and skips the rest.
    void Load(const uint8_t* block, uint32_t length, uint32_t* status, int32_t version);
};

// The "Planet Types" sub-section: its 20-byte name, the count, then each record's image.
void SavePlanetTypesSection(MemBuffer& buffer, const std::vector<PlanetTypeRecord>& records);
// Replaces the records; false (logged, the records read so far kept) when a record's block runs
// past the sub-section. A record whose image ends early inside its block is kept zero-filled.
bool LoadPlanetTypesSection(const uint8_t* data, uint32_t size, uint32_t* consumed, int32_t version,
                            std::vector<PlanetTypeRecord>& records);
