// The start and end of every model test: a clean model with the test's services record, and a
// clean model left behind for the next test, so that a test program passes run whole as well
// as test by test.
#pragma once

#include "Core/ModelServices.h"
#include "Model/ModelReset.h"

inline void BeginModelTest(const ModelServices& services) {
    ResetModelState();
    SetModelServices(services);
}

inline void EndModelTest() {
    SetModelServices({});
    ResetModelState();
}
