// The identity exports.
#include "Rendra/Rendra.h"

// Holds fixed exports; assigning a CRendra copies nothing, having no members.
int nRendra = 0;

CRendra::CRendra() = default;

CRendra& CRendra::operator=(const CRendra&) {
    return *this;
}

int fnRendra() {
    return 42;
}
