// The program's one sound manager: named sound effects, a looping music track and an event-music
// track that takes over from the music with a cross-fade, over the sound layer. Names are found in
// a registry filled from the sound folders of every data root, later roots replacing earlier ones.
// It also opens the digital driver through which movies play their sound.
#pragma once

#include "Foundation/FileRegistry.h"
#include "Platform/Audio/AudioSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class SoundManager {
public:
    // Channel types: the registry's tags, and the arguments of Pause, Resume and Unload.
    static constexpr uint32_t kSoundEffect = 1;
    static constexpr uint32_t kMusic = 2;
    static constexpr uint32_t kEventMusic = 4;
    // Music and event music together (an argument only).
    static constexpr uint32_t kAllMusic = 8;
    // Everything: FileRegistry::kAllTypes.
    static constexpr uint32_t kAllChannels = FileRegistry::kAllTypes;

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Keeps "*<folder>" as the folder of the sound system's add-ons; a null folder does nothing.
    // Our decoders are built in, so nothing is loaded from it.
    void SetRedistDirectory(const char* folder);
    const std::string& GetRedistDirectory() const { return m_redistDirectory; }
    // Opens the output at 44.1 kHz, 16 bits, with 16 mixing channels; 0 (logged) when there is no
    // sound device, and the manager then stays silent.
    int Startup();
    // Opens once the stereo 44.1 kHz driver the movie player plays through; null (logged) on failure.
    audio::DigitalDriver* OpenDigitalDriverForBink();
    // Registers "<folder>\sfx\*.wav" as effects, "<folder>\Music\*.mp3" as music and
    // "<folder>\Event Music\*.mp3" as event music; with null, the same folders under the working
    // folder. Later registrations of a name replace earlier ones.
    void RegisterSoundFiles(const char* folder);

    // Plays a registered sound on the channel of its type; true when something plays. The second
    // argument has no effect.
    bool PlaySound(const char* name, int32_t unused = 0);
    bool HasSound(const char* name) const;

    // 1: halts the effect. 2 or 4: saves that track's place and halts it. 8: halts both tracks.
    // kAllChannels: the effect and both tracks. Other types log and answer 0; else 1.
    int Pause(uint32_t type);
    // Plays a halted track again from its saved place (2, 4, or both with 8); nothing while muted.
    void Resume(uint32_t type);
    void ResumeAllMusic();
    // Plays the halted music again from its saved place at the music volume; true when it plays.
    bool ResumeMusic();
    // 1: every effect. 2 or 4: that track, forgetting its file and place. 8: both tracks, places
    // kept. kAllChannels: the current effect and both tracks.
    void Unload(uint32_t type);

    // Volumes from 0 to 1, applied at once to a loaded channel.
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEventMusicVolume(float volume);
    float GetSfxVolume() const { return m_sfxVolume; }
    float GetMusicVolume() const { return m_musicVolume; }
    float GetEventMusicVolume() const { return m_eventMusicVolume; }

    // The options' switches: a disabled channel plays nothing new.
    void SetSfxDisabled(bool disabled) { m_sfxDisabled = disabled; }
    void SetMusicDisabled(bool disabled) { m_musicDisabled = disabled; }
    void SetEventMusicDisabled(bool disabled) { m_eventMusicDisabled = disabled; }
    bool IsSfxDisabled() const { return m_sfxDisabled; }
    bool IsMusicDisabled() const { return m_musicDisabled; }
    bool IsEventMusicDisabled() const { return m_eventMusicDisabled; }

    // 1 while the effect plays, 2 the music, 4 the event music.
    uint32_t GetPlayingMask() const;
    bool IsSfxPlaying() const;
    bool IsMusicPlaying() const;
    bool IsEventMusicPlaying() const;

    // On: the music goes quiet, its configured volume kept; off: that volume again.
    void SilenceMusic(bool on);
    // On: music and event music halt (around movies); off: the music plays again.
    void SetMusicMuted(bool on);
    bool IsMusicMuted() const { return m_musicHalted; }
    // Saves both tracks' places (0 for one not playing) and halts them.
    void StopAllMusic();
    void FadeOutMusic(bool on);
    void FadeInMusic(bool on);
    void FadeInEventMusic(bool on);
    // On: the event music fades out and the music fades in; off ends the event music's fade-out.
    void SetEventMusicMode(bool on);
    // One step of 0.01 of the running fades; brings the music back when neither track plays.
    void UpdateFades();
    // Once a frame: the fades, then effects that have finished are unloaded.
    void Update();
    void Shutdown();

    // The registered names of one channel type, in registration order: what a play list offers.
    std::vector<std::string> GetSoundNames(uint32_t type) const;
    // The files of the loaded tracks, empty when none.
    const std::string& GetMusicPath() const { return m_musicPath; }
    const std::string& GetEventMusicPath() const { return m_eventMusicPath; }
    // The sound layer underneath; tests pause its output and mix themselves.
    audio::AudioSystem& GetAudio() { return m_audio; }

private:
    // Loads and plays a file at a volume; 0 (logged) when it cannot.
    audio::SoundHandle StartSound(const std::string& path, float volume, uint32_t loopCount);
    bool PlayEffect(const std::string& path);
    bool PlayMusic(const std::string& path);
    bool PlayEventMusic(const std::string& path);
    bool Plays(audio::SoundHandle sound) const;
    void SetHandleVolume(audio::SoundHandle sound, float volume);
    void UnloadHandle(audio::SoundHandle& sound);
    void LogLastError();
    void StartFadeIn(bool on, bool& fading, float& level, float& target, float volume, audio::SoundHandle sound);
    void StepFadeIn(bool& fading, float& level, float target, audio::SoundHandle sound);
    // True when the fade has reached its end: the track's place is saved and it is halted.
    bool StepFadeOut(bool& fading, float& level, float target, audio::SoundHandle sound, uint32_t& position);

    int32_t m_musicSilenced = 0;
    bool m_musicFadingOut = false;
    bool m_eventFadingOut = false;
    bool m_musicFadingIn = false;
    bool m_eventFadingIn = false;
    FileRegistry m_registry;
    // The names asked for that no sound file answers (each logged once).
    std::set<std::string> m_missingSounds;
    audio::SoundHandle m_music = 0;
    audio::SoundHandle m_eventMusic = 0;
    audio::SoundHandle m_sfx = 0;
    std::vector<audio::SoundHandle> m_earlierSfx;
    uint32_t m_musicPosition = 0;
    uint32_t m_eventMusicPosition = 0;
    std::string m_musicPath;
    std::string m_eventMusicPath;
    float m_musicVolume = 1.0f;
    float m_eventMusicVolume = 1.0f;
    float m_sfxVolume = 1.0f;
    float m_musicLevel = 0.0f, m_musicTarget = 0.0f;
    float m_eventLevel = 0.0f, m_eventTarget = 0.0f;
    audio::DigitalDriver* m_movieDriver = nullptr;
    bool m_sfxDisabled = false;
    bool m_musicDisabled = false;
    bool m_eventMusicDisabled = false;
    bool m_musicHalted = false;
    std::string m_redistDirectory;
    audio::AudioSystem m_audio;
};
