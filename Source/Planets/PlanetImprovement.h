// An improvement placed on a planet's surface, as the galaxy's agent records read it. The
// improvement's rules grow on this interface.
#pragma once

#include <string>

class IPlanetImprovement {
public:
    // True when the improvement has an internal name, which is copied out.
    virtual bool GetInternalName(std::string& out) = 0;

protected:
    ~IPlanetImprovement() = default;
};
