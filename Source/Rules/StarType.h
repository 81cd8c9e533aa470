// Star types: the look of a star (type number, texture, halo, the colours of the star and of
// its light). Galaxy generation picks one for each star.
#pragma once

#include <array>
#include <cstdint>

class CPropertyBucket;
class MemBuffer;

class classStarType {
public:
    classStarType();

    // "Type", "Texture", "Halo" and the two colours ("r,g,b,a"; missing numbers of a colour keep
    // their white default).
    void ReadRecord(const CPropertyBucket& record);

    // The colours are not part of the image: a star type restored from a game draws white.
    uint32_t Save(MemBuffer& buffer) const;
    bool Load(const uint8_t* data, uint32_t length, uint32_t* consumed, int32_t version);

    char internalName[50]{};
    int32_t type = 0;
    int32_t valueA = -1;
    int32_t valueB = -1;
    int32_t valueC = -1;
    int32_t valueD = 0;
    int32_t valueE = -1;
    char texture[260]{};
    char halo[260]{};
    char model[260]{};
    std::array<float, 4> starColor = {1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Reads up to four comma-separated numbers into the colour; components not given stay as they are.
void ReadStarColor(const char* text, std::array<float, 4>& color);
