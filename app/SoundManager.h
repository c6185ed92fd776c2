#pragma once

#include "game/DiceThrow.h"

#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The game's sound over SDL_mixer: sound effects by id played on free
// mixing channels, music files by id started and stopped with fades.
// Every playing operation does nothing while the audio device is closed.
//
// SDL_mixer's audio thread calls back into the channel slots, the free
// channel count and the current music; the main thread changes them only
// under SDL's audio lock, and never holds it while SDL_mixer waits.
class SoundManager {
  public:
    static constexpr int kSlotCount = 32;

    // The one instance of the game, created on first use.
    static SoundManager& instance();

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the device at frequency, or at 22050 Hz when that fails. With
    // no device, or SDL's dummy driver, the log says once that the game
    // runs silently.
    bool openAudio(int frequency, int chunkSize, int channels);
    void closeAudio();
    bool isOpen() const { return open_; }

    void registerMusic(const std::string& path, int id) { musics_[id] = path; }
    void loadSound(const std::string& path, int id);
    // Fades the music in over a second and loops it endlessly.
    void playMusic(int id);
    // Fades the music out; blocks the caller for one second.
    void stopMusic();
    void playSound(int id, int volume);

    void setSoundVolume(int volume);
    void setMusicVolume(int volume);
    int soundVolume() const { return soundVolume_; }
    int musicVolume() const { return musicVolume_; }

    int channelCount() const { return channelCount_; }
    int freeChannels() const;
    bool musicLoaded() const;

  private:
    static void channelFinished(int channel);
    static void musicFinished();
    void reportSilence(const char* reason);
    Mix_Music* takeCurrentMusic();

    std::map<int, Mix_Chunk*> sounds_;
    std::map<int, std::string> musics_;
    // Shared with the audio thread.
    Mix_Music* currentMusic_ = nullptr;
    Mix_Chunk* slots_[kSlotCount] = {};
    int freeChannels_ = 0;

    int channelCount_ = 0;
    int soundVolume_ = 128;
    int musicVolume_ = 128;
    bool open_ = false;
    bool silenceReported_ = false;
};

// Plays the dice sound when a die bounces and sound is on.
class DiceBounceSound : public DiceSound {
  public:
    static constexpr int kSoundId = 0;
    static constexpr int kVolume = 100;

    DiceBounceSound(SoundManager& sound, const int& soundOn) : sound_(sound), soundOn_(soundOn) {}
    void diceBounced() override {
        if (soundOn_)
            sound_.playSound(kSoundId, kVolume);
    }

  private:
    SoundManager& sound_;
    const int& soundOn_;
};
