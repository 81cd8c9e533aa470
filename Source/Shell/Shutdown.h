// Shutdown: the close of the window stops the workers, saves what must survive, destroys the game,
// the screens and the shared objects in a fixed order, releases the device and posts the quit.
#pragma once

// What the window's close does: sets the closing flag, tears everything down and posts the quit
// message (exit code 0). A second close does nothing.
void OnCloseWindow();
// The teardown of the close, once: the workers stopped, the game and the screens destroyed, the
// device released. A second call does nothing.
void TearDownShell();
void GameUninitialize();
void DestroyShellObjects();
void DestroyStringTables();
void ReleaseShellResources();
