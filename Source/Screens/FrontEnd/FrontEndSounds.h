// The sounds the front end's screens share.
#pragma once

// Every menu button's click.
inline constexpr const char* kMenuClickSound = "XR2_MainMenuClick1";
// A portrait chosen on the setup pages.
inline constexpr const char* kPortraitClickSound = "XR2_MainGameUI1";
