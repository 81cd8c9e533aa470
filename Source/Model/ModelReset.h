// The model reset: every registry and table the model keeps outside the galaxy object, and the
// program-wide game values, back to their state at start-up. Tests call it before and after each
// test so that no test sees what another left behind; the galaxy object and the services record
// are the caller's and are left alone.
#pragma once

void ResetModelState();
