// Effects, music and event music by name, with the fades between the two tracks.
#include "Foundation/SoundManager.h"

#include "Foundation/DebugLog.h"

#include <algorithm>

namespace {

// Turns a sound name into a playing voice: PlaySound looks the name up in the registry, and the
// type found with it picks the effect, music or event-music path, which starts the file through
// StartSound. A handle of 0 means that a channel holds nothing. The play methods only set a
// cross-fade up; repeated calls of Update move the levels, save the place of a track that has
// faded out and bring the music back. Startup has to succeed before a sound can start, and while
// m_musicHalted is set no track is started or resumed.
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kOutputBits = 16;
constexpr uint32_t kMixingChannels = 16;
constexpr uint32_t kMovieChannels = 2;
// The change of a fade level per update.
constexpr float kFadeStep = 0.01f;

} // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    if (m_audio.IsStarted()) {
        Shutdown();
    }
}

void SoundManager::LogLastError() {
    DebugMessage("%s", m_audio.LastError().c_str());
}

void SoundManager::SetRedistDirectory(const char* folder) {
    if (folder) {
        m_redistDirectory = std::string("*") + folder;
    }
}

int SoundManager::Startup() {
    if (!m_audio.Startup(kOutputRate, kOutputBits, kMixingChannels)) {
        DebugMessage("Failed to startup Miles Sound System.");
        LogLastError();
        return 0;
    }
    // Said once here; the game then plays its sounds to the silent output as to a card.
    if (m_audio.IsOutputSilent()) {
        const std::string why = m_audio.OutputDeviceError();
        DebugMessage("No sound: the game runs without a sound device (%s).",
                     why.empty() ? "the silent driver was chosen" : why.c_str());
    }
    return 1;
}

// The driver is kept after the first success and handed out again until Shutdown closes it. A
// failed attempt leaves the pointer null, so the next call tries once more.
audio::DigitalDriver* SoundManager::OpenDigitalDriverForBink() {
    if (!m_movieDriver) {
        m_movieDriver = m_audio.OpenDigitalDriver(kOutputRate, kOutputBits, kMovieChannels);
        if (!m_movieDriver) {
            DebugMessage("Failed to open digitial sound driver for Bink.");
            LogLastError();
        }
    }
    return m_movieDriver;
}

// The folder alone decides a file's type. PlaySound later switches on that type, so a file
// registered under the wrong one would play on the wrong channel.
void SoundManager::RegisterSoundFiles(const char* folder) {
    if (folder) {
        const std::string root(folder);
        m_registry.AddFiles(root + "\\sfx\\*.wav", true, kSoundEffect);
        m_registry.AddFiles(root + "\\Music\\*.mp3", true, kMusic);
        m_registry.AddFiles(root + "\\Event Music\\*.mp3", true, kEventMusic);
    } else {
        m_registry.AddFiles("Music\\*.mp3", true, kMusic);
        m_registry.AddFiles("Event Music\\*.mp3", true, kEventMusic);
        m_registry.AddFiles("Sfx\\*.wav", true, kSoundEffect);
    }
}

// False covers an empty channel as well as a sound that has ended or was halted. Callers that must
// tell these apart also test the handle against 0.
bool SoundManager::Plays(audio::SoundHandle sound) const {
    return sound != 0 && m_audio.Status(sound) == audio::VoiceState::Playing;
}

void SoundManager::SetHandleVolume(audio::SoundHandle sound, float volume) {
    if (sound != 0) {
        m_audio.SetVolume(sound, volume, audio::kPanCentre);
    }
}

// Takes the handle by reference and zeroes it, so the member cannot go on naming an unloaded sound
// and a second call does nothing.
void SoundManager::UnloadHandle(audio::SoundHandle& sound) {
    if (sound != 0) {
        m_audio.Halt(sound);
        m_audio.Unload(sound);
        sound = 0;
    }
}

// The caller owns the handle returned and has to unload it. When playing fails the sound is
// unloaded here, so a result of 0 leaves nothing to clean up. Effects pass a loop count of 1, the
// two tracks kLoopForever.
audio::SoundHandle SoundManager::StartSound(const std::string& path, float volume, uint32_t loopCount) {
    if (!m_audio.IsStarted()) {
        return 0; // Startup said why; a sound asked for later adds nothing to the log
    }
    const audio::SoundHandle sound = m_audio.Load(path);
    if (sound == 0) {
        LogLastError();
        return 0;
    }
    // The volume is set before the sound starts, so no moment of it plays too loud.
    SetHandleVolume(sound, volume);
    if (!m_audio.Play(sound, loopCount)) {
        LogLastError();
        m_audio.Unload(sound);
        return 0;
    }
    return sound;
}

// The answer is also true when the track asked for is already playing and nothing new was started.
// A disabled channel, muted music or a file that fails to start gives false.
bool SoundManager::PlaySound(const char* name, int32_t) {
    if (!name) {
        return false;
    }
    uint32_t type = 0;
    const char* found = m_registry.FindPathAnyType(name, &type);
    if (!found) {
        // A sound file missing from the install: named once in the log, and play goes on without it.
        if (m_missingSounds.insert(name).second) {
            DebugError("The sound %s is not among the game's sound files; it is not played.", name);
        }
        return false;
    }
    const std::string path = found;
    switch (type) {
    case kSoundEffect:
        return PlayEffect(path);
    case kMusic:
        return PlayMusic(path);
    case kEventMusic:
        return PlayEventMusic(path);
    default:
        DebugMessage("Attempted to play unknown format");
        return false;
    }
}

bool SoundManager::PlayEffect(const std::string& path) {
    if (m_sfxDisabled) {
        return false;
    }
    // An effect still sounding plays on to its end; Update unloads it then.
    if (Plays(m_sfx)) {
        m_earlierSfx.push_back(m_sfx);
        m_sfx = 0;
    } else {
        // An effect that has ended is still loaded at this point, since Update unloads only those
        // in m_earlierSfx. It must go before its handle is overwritten below.
        UnloadHandle(m_sfx);
    }
    m_sfx = StartSound(path, m_sfxVolume, 1);
    return m_sfx != 0;
}

// Asking for the track that already plays changes nothing but its pending fade-out. The same track
// when halted is played again without loading; a different one, or one that will not restart, is
// unloaded and the file is loaded afresh.
bool SoundManager::PlayMusic(const std::string& path) {
    if (m_musicHalted || m_musicDisabled) {
        return false;
    }
    // Cleared first, because a fade-out left running would let UpdateFades lower the track and
    // halt it.
    m_musicFadingOut = false;
    if (m_music != 0) {
        if (Plays(m_music)) {
            if (path == m_musicPath) {
                return true;
            }
            m_audio.Halt(m_music);
        } else if (path == m_musicPath) {
            if (m_audio.Play(m_music, audio::kLoopForever)) {
                m_musicPosition = m_audio.MsPosition(m_music);
                SetHandleVolume(m_music, m_musicVolume);
                return true;
            }
            LogLastError();
        }
        UnloadHandle(m_music);
        m_musicPath.clear();
    }
    // Over playing event music the new music comes in from silence.
    const bool crossFade = Plays(m_eventMusic);
    m_music = StartSound(path, crossFade ? 0.0f : m_musicVolume, audio::kLoopForever);
    if (m_music == 0) {
        return false;
    }
    m_musicPosition = m_audio.MsPosition(m_music);
    if (crossFade) {
        // SetEventMusicMode starts the music's fade-in too, but returns early when the event music
        // is already fading out. The call after it covers that case and does nothing when the
        // fade-in is running.
        SetEventMusicMode(true);
        FadeInMusic(true);
    } else {
        // Event music that is loaded but not playing is dropped here, so a later Resume cannot
        // start it over the new music.
        UnloadHandle(m_eventMusic);
        m_eventMusicPath.clear();
        m_eventMusicPosition = 0;
        SetHandleVolume(m_music, m_musicVolume);
    }
    // Recorded only after a successful start; a failed one leaves the path empty, matching the
    // handle of 0.
    m_musicPath = path;
    return true;
}

// Unlike PlayMusic, this does not restart a halted track of the same file: it is unloaded and
// begins again from a fresh load.
bool SoundManager::PlayEventMusic(const std::string& path) {
    if (m_musicHalted || m_eventMusicDisabled) {
        return false;
    }
    m_eventFadingOut = false;
    if (m_eventMusic != 0) {
        if (Plays(m_eventMusic) && path == m_eventMusicPath) {
            return true;
        }
        UnloadHandle(m_eventMusic);
        m_eventMusicPath.clear();
        m_eventMusicPosition = 0;
    }
    const bool crossFade = Plays(m_music);
    m_eventMusic = StartSound(path, crossFade ? 0.0f : m_eventMusicVolume, audio::kLoopForever);
    if (m_eventMusic == 0) {
        return false;
    }
    m_eventMusicPosition = m_audio.MsPosition(m_eventMusic);
    if (crossFade) {
        FadeInEventMusic(true);
        // The music is halted at the end of this fade but stays loaded with its place saved, which
        // lets UpdateFades bring it back when the event music is gone.
        FadeOutMusic(true);
    } else {
        SetHandleVolume(m_eventMusic, m_eventMusicVolume);
    }
    m_eventMusicPath = path;
    return true;
}

bool SoundManager::HasSound(const char* name) const {
    uint32_t type = 0;
    return name && m_registry.FindPathAnyType(name, &type) != nullptr;
}

int SoundManager::Pause(uint32_t type) {
    switch (type) {
    case kSoundEffect:
        if (Plays(m_sfx)) {
            m_audio.Halt(m_sfx);
        }
        return 1;
    case kMusic:
        if (Plays(m_music)) {
            m_musicPosition = m_audio.MsPosition(m_music);
            m_audio.Halt(m_music);
        }
        return 1;
    case kEventMusic:
        if (Plays(m_eventMusic)) {
            m_eventMusicPosition = m_audio.MsPosition(m_eventMusic);
            m_audio.Halt(m_eventMusic);
        }
        return 1;
    case kAllChannels:
        if (Plays(m_sfx)) {
            m_audio.Halt(m_sfx);
        }
        [[fallthrough]];
    case kAllMusic:
        // No place is saved here, unlike in the single-track cases, so a later Resume goes to
        // whatever place was saved last.
        m_audio.Halt(m_music);
        m_audio.Halt(m_eventMusic);
        return 1;
    default:
        DebugMessage("Attempted to stop unknown format");
        return 0;
    }
}

void SoundManager::Resume(uint32_t type) {
    if (m_musicHalted) {
        return;
    }
    // The place is set before playing starts, so the track does not sound from elsewhere first. An
    // empty channel or a track already playing is left alone. Only the types for music, event
    // music and both together reach this; an effect is not resumed.
    auto resume = [this](audio::SoundHandle sound, uint32_t position) {
        if (sound != 0 && !Plays(sound)) {
            m_audio.SetMsPosition(sound, position);
            if (!m_audio.Play(sound, audio::kLoopForever)) {
                LogLastError();
            }
        }
    };
    if (type == kMusic || type == kAllMusic) {
        resume(m_music, m_musicPosition);
    }
    if (type == kEventMusic || type == kAllMusic) {
        resume(m_eventMusic, m_eventMusicPosition);
    }
}

void SoundManager::ResumeAllMusic() {
    Resume(kAllMusic);
}

bool SoundManager::ResumeMusic() {
    if (m_musicHalted) {
        return false;
    }
    if (m_music != 0 && !Plays(m_music)) {
        m_audio.SetMsPosition(m_music, m_musicPosition);
        // A fade-out leaves the handle at its last low level, so without this line the music would
        // come back almost unheard. Resume does not touch the volume.
        SetHandleVolume(m_music, m_musicVolume);
        if (!m_audio.Play(m_music, audio::kLoopForever)) {
            LogLastError();
        }
    }
    return Plays(m_music);
}

void SoundManager::Unload(uint32_t type) {
    switch (type) {
    case kSoundEffect:
        UnloadHandle(m_sfx);
        for (audio::SoundHandle& sound : m_earlierSfx) {
            UnloadHandle(sound);
        }
        m_earlierSfx.clear();
        break;
    case kMusic:
        UnloadHandle(m_music);
        m_musicPath.clear();
        m_musicPosition = 0;
        break;
    case kEventMusic:
        UnloadHandle(m_eventMusic);
        m_eventMusicPath.clear();
        m_eventMusicPosition = 0;
        break;
    case kAllMusic:
        // The places are kept for a later track of the same files.
        UnloadHandle(m_music);
        m_musicPath.clear();
        UnloadHandle(m_eventMusic);
        m_eventMusicPath.clear();
        break;
    case kAllChannels:
        // Effects in m_earlierSfx are not touched, so they can play to their end. The two calls
        // below also reset the saved places, which kAllMusic keeps.
        UnloadHandle(m_sfx);
        Unload(kMusic);
        Unload(kEventMusic);
        break;
    default:
        DebugMessage("Attempted to stop unknown format");
        break;
    }
}

// Reaches only the current effect; those already moved to m_earlierSfx keep the volume they have.
void SoundManager::SetSfxVolume(float volume) {
    m_sfxVolume = volume;
    SetHandleVolume(m_sfx, volume);
}

void SoundManager::SetMusicVolume(float volume) {
    m_musicVolume = volume;
    SetHandleVolume(m_music, volume);
}

void SoundManager::SetEventMusicVolume(float volume) {
    m_eventMusicVolume = volume;
    SetHandleVolume(m_eventMusic, volume);
}

// The channel types are separate bits, so they add up: an effect over event music gives 1 + 4 = 5.
uint32_t SoundManager::GetPlayingMask() const {
    return (IsSfxPlaying() ? kSoundEffect : 0) | (IsMusicPlaying() ? kMusic : 0) |
           (IsEventMusicPlaying() ? kEventMusic : 0);
}

bool SoundManager::IsSfxPlaying() const {
    return Plays(m_sfx);
}

bool SoundManager::IsMusicPlaying() const {
    return Plays(m_music);
}

bool SoundManager::IsEventMusicPlaying() const {
    return Plays(m_eventMusic);
}

// The track runs on at volume 0 and its place moves forward, whereas SetMusicMuted halts it.
void SoundManager::SilenceMusic(bool on) {
    m_musicSilenced = on ? 1 : 0;
    if (on) {
        if (m_musicVolume > 0.0f) {
            SetHandleVolume(m_music, 0.0f);
        }
    } else {
        SetHandleVolume(m_music, m_musicVolume);
    }
}

void SoundManager::SetMusicMuted(bool on) {
    if (on == m_musicHalted) {
        return;
    }
    // Has to change before ResumeMusic is called, which refuses while the flag is set. Event music
    // halted by muting is not started again here.
    m_musicHalted = on;
    if (on) {
        m_audio.Halt(m_music);
        m_audio.Halt(m_eventMusic);
    } else {
        ResumeMusic();
    }
}

void SoundManager::StopAllMusic() {
    m_musicPosition = Plays(m_music) ? m_audio.MsPosition(m_music) : 0;
    m_eventMusicPosition = Plays(m_eventMusic) ? m_audio.MsPosition(m_eventMusic) : 0;
    m_audio.Halt(m_music);
    m_audio.Halt(m_eventMusic);
}

// Asking again for a fade that is running returns early; otherwise the level would jump back to
// full volume at each call. Switching it off only stops the steps and leaves the volume where it
// was.
void SoundManager::FadeOutMusic(bool on) {
    if (on == m_musicFadingOut) {
        return;
    }
    m_musicFadingOut = on;
    if (on) {
        m_musicLevel = m_musicVolume;
        m_musicTarget = 0.0f;
        SetHandleVolume(m_music, m_musicVolume);
    }
}

// Shared by both tracks: the references are that track's own flag, level and target. The target is
// the configured volume at the start of the fade.
void SoundManager::StartFadeIn(bool on, bool& fading, float& level, float& target, float volume,
                               audio::SoundHandle sound) {
    if (on == fading) {
        return;
    }
    fading = on;
    if (on) {
        level = 0.0f;
        target = volume;
        if (Plays(sound)) {
            SetHandleVolume(sound, 0.0f);
        }
    }
}

void SoundManager::FadeInMusic(bool on) {
    StartFadeIn(on, m_musicFadingIn, m_musicLevel, m_musicTarget, m_musicVolume, m_music);
}

void SoundManager::FadeInEventMusic(bool on) {
    StartFadeIn(on, m_eventFadingIn, m_eventLevel, m_eventTarget, m_eventMusicVolume, m_eventMusic);
}

void SoundManager::SetEventMusicMode(bool on) {
    if (on == m_eventFadingOut) {
        return;
    }
    m_eventFadingOut = on;
    if (!m_musicFadingIn) {
        FadeInMusic(true);
    }
    if (on) {
        m_eventLevel = m_eventMusicVolume;
        m_eventTarget = 0.0f;
    }
}

// The last step lands exactly on the target, however the additions round. With a target of 0.5 the
// fade takes about 50 updates; with a target of 0 it ends on the first.
void SoundManager::StepFadeIn(bool& fading, float& level, float target, audio::SoundHandle sound) {
    level = std::min(level + kFadeStep, 1.0f);
    if (level >= target) {
        level = target;
        fading = false;
    }
    SetHandleVolume(sound, level);
}

// From a volume of 0.5 the end comes after about 50 updates. The last step halts the track without
// setting its volume, and reads the place before the halt.
bool SoundManager::StepFadeOut(bool& fading, float& level, float target, audio::SoundHandle sound, uint32_t& position) {
    level = std::max(level - kFadeStep, 0.0f);
    if (level > target && level > 0.0f) {
        SetHandleVolume(sound, level);
        return false;
    }
    if (sound != 0) {
        position = m_audio.MsPosition(sound);
        m_audio.Halt(sound);
    }
    fading = false;
    return true;
}

// Both tracks step in the same update, which makes the cross-fade, and each at the same rate:
// music rising to 0.6 is done after about 60 updates while event music falling from 1.0 needs
// about 100. Within one track a fade-in goes before a fade-out.
void SoundManager::UpdateFades() {
    if (m_eventFadingIn) {
        StepFadeIn(m_eventFadingIn, m_eventLevel, m_eventTarget, m_eventMusic);
    } else if (m_eventFadingOut &&
               StepFadeOut(m_eventFadingOut, m_eventLevel, m_eventTarget, m_eventMusic, m_eventMusicPosition)) {
        // A running music fade-in carries on below instead.
        if (!m_musicFadingIn && Plays(m_music)) {
            SetHandleVolume(m_music, m_musicVolume);
        }
    }
    if (m_musicFadingIn) {
        StepFadeIn(m_musicFadingIn, m_musicLevel, m_musicTarget, m_music);
    } else if (m_musicFadingOut) {
        StepFadeOut(m_musicFadingOut, m_musicLevel, m_musicTarget, m_music, m_musicPosition);
    }
    // Music halted for event music comes back once the event music has ended or faded out.
    if (!Plays(m_eventMusic) && !Plays(m_music) && m_music != 0) {
        ResumeMusic();
    }
}

void SoundManager::Update() {
    UpdateFades();
    // The test also unloads each finished sound as its handle leaves the list. The current effect
    // is not in this list and stays loaded after its end until the next effect or an Unload.
    std::erase_if(m_earlierSfx, [this](audio::SoundHandle sound) {
        if (Plays(sound)) {
            return false;
        }
        m_audio.Unload(sound);
        return true;
    });
}

// Tracks, the current effect and the movie driver are given back while the sound layer is still
// up, so its own shutdown has to come last.
void SoundManager::Shutdown() {
    DebugMessage("Shutting down sound system.");
    DebugMessage("Clearing sound and music handles.");
    Unload(kAllChannels);
    // The earlier effects go with the sound system itself.
    m_earlierSfx.clear();
    if (m_movieDriver) {
        m_audio.CloseDigitalDriver(m_movieDriver);
        m_movieDriver = nullptr;
    }
    m_audio.Shutdown();
}

// The names are copied, so the list stays usable when the registry changes later.
std::vector<std::string> SoundManager::GetSoundNames(uint32_t type) const {
    std::vector<std::string> names;
    for (auto [it, end] = m_registry.BeginOfType(type); it != end; ++it) {
        names.push_back(it->second.name);
    }
    return names;
}
