/*
 * Plays sound effects and music through SDL_mixer and tracks which mixing channels are busy.
 * playSound claims a slot under the audio lock, and channelFinished gives it back from the audio
 * thread. Music has a single owner pointer, currentMusic_; whoever wants to free it first takes it
 * out with takeCurrentMusic. The callbacks find their object through openManager, which is set
 * while a device is open, so only one manager can be open at a time.
 */
#include "app/SoundManager.h"

#include "app/Log.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFallbackFrequency = 22050;
constexpr Uint16 kFormat = 0x8010; // signed 16-bit little-endian samples
constexpr int kStereo = 2;
constexpr int kFadeMs = 1000;

// The manager whose device is open; SDL_mixer's callbacks carry no context.
SoundManager* openManager = nullptr;

// Holds SDL's audio lock for a scope: the audio thread runs its callbacks
// under the same lock.
class AudioLock {
  public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

} // namespace

SoundManager& SoundManager::instance() {
    static SoundManager manager;
    return manager;
}

void SoundManager::reportSilence(const char* reason) {
    if (silenceReported_)
        return;
    silenceReported_ = true;
    writeLog("No audio device (%s): the game runs silently\n", reason);
}

bool SoundManager::openAudio(int frequency, int chunkSize, int channels) {
    if (open_ || openManager)
        return false;
    if (Mix_OpenAudio(frequency, kFormat, kStereo, chunkSize) < 0 &&
        Mix_OpenAudio(kFallbackFrequency, kFormat, kStereo, chunkSize) < 0) {
        reportSilence(SDL_GetError());
        return false;
    }
    char driver[32] = "";
    // The dummy driver is only reported; opening goes on and the manager counts as open.
    if (SDL_AudioDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0)
        reportSilence("dummy driver");
    {
        AudioLock lock;
        // The inner clamp limits the request, the outer one the answer, so every channel number
        // below channelCount_ is a valid slot index.
        channelCount_ =
            std::clamp(Mix_AllocateChannels(std::clamp(channels, 0, kSlotCount)), 0, kSlotCount);
        freeChannels_ = channelCount_;
        std::fill(std::begin(slots_), std::end(slots_), nullptr);
        openManager = this;
    }
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
    // Applies a volume that may have been set before the device was open.
    Mix_VolumeMusic(musicVolume_);
    open_ = true;
    return true;
}

// The audio thread calls both with the audio lock held.
void SoundManager::channelFinished(int channel) {
    SoundManager* manager = openManager;
    // A slot that is already empty is ignored, so freeChannels_ rises once per claimed slot.
    if (!manager || channel < 0 || channel >= kSlotCount || !manager->slots_[channel])
        return;
    manager->slots_[channel] = nullptr;
    ++manager->freeChannels_;
}

// The music only ends when a fade-out does; stopMusic frees it right after.
void SoundManager::musicFinished() {
    SoundManager* manager = openManager;
    if (!manager || !manager->currentMusic_)
        return;
    Mix_RewindMusic();
    Mix_FadeInMusic(manager->currentMusic_, 1, kFadeMs);
}

// Clears the pointer under the lock before the caller frees the music; otherwise musicFinished
// could restart it while it is being freed.
Mix_Music* SoundManager::takeCurrentMusic() {
    AudioLock lock;
    Mix_Music* music = currentMusic_;
    currentMusic_ = nullptr;
    return music;
}

void SoundManager::closeAudio() {
    if (!open_)
        return;
    // Freed outside the lock: SDL_mixer waits for a fade-out with it released.
    if (Mix_Music* music = takeCurrentMusic())
        Mix_FreeMusic(music);
    {
        // With openManager cleared before the device closes, channel callbacks fired by the
        // closing return at once and leave the counts alone.
        AudioLock lock;
        std::fill(std::begin(slots_), std::end(slots_), nullptr);
        freeChannels_ = 0;
        openManager = nullptr;
    }
    Mix_CloseAudio();
    channelCount_ = 0;
    open_ = false;
    // The chunks are freed only after the device is closed, when no channel can still be playing
    // them.
    for (auto& [id, chunk] : sounds_)
        if (chunk)
            Mix_FreeChunk(chunk);
    sounds_.clear();
    musics_.clear();
}

void SoundManager::loadSound(const std::string& path, int id) {
    // A reference into the map: a load that fails, or one made while closed, leaves a null entry,
    // which playSound treats like an unknown id.
    Mix_Chunk*& chunk = sounds_[id];
    if (chunk)
        Mix_FreeChunk(chunk);
    chunk = nullptr;
    if (!open_)
        return;
    // The 1 makes SDL_mixer close the file itself, whether or not the load succeeds.
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"))
        chunk = Mix_LoadWAV_RW(file, 1);
}

void SoundManager::playMusic(int id) {
    if (!open_)
        return;
    if (Mix_Music* previous = takeCurrentMusic())
        Mix_FreeMusic(previous);
    auto found = musics_.find(id);
    Mix_Music* music = Mix_LoadMUS(found == musics_.end() ? "" : found->second.c_str());
    if (!music)
        return;
    {
        // Set before the playback starts, so musicFinished already sees the new music.
        AudioLock lock;
        currentMusic_ = music;
    }
    Mix_FadeInMusic(music, -1, kFadeMs);
}

void SoundManager::stopMusic() {
    if (!musicLoaded())
        return;
    Mix_FadeOutMusic(kFadeMs);
    // Waits out the fade without holding the lock, so the audio thread can go on mixing it.
    SDL_Delay(kFadeMs);
    if (Mix_Music* music = takeCurrentMusic())
        Mix_FreeMusic(music);
}

void SoundManager::playSound(int id, int volume) {
    if (!open_)
        return;
    auto found = sounds_.find(id);
    Mix_Chunk* chunk = found == sounds_.end() ? nullptr : found->second;
    if (!chunk)
        return;
    // Held from the search to the start of playback, so no callback can change the slots in
    // between.
    AudioLock lock;
    int channel = 0;
    while (channel < channelCount_ && slots_[channel])
        ++channel;
    // With every channel busy, the new sound is dropped rather than cutting off another.
    if (channel == channelCount_)
        return;
    // The slot is claimed before playback starts, so channelFinished finds it filled however short
    // the sound is.
    slots_[channel] = chunk;
    --freeChannels_;
    // The volume belongs to the chunk, so other channels still playing the same sound change with
    // it.
    Mix_VolumeChunk(chunk, volume);
    if (Mix_PlayChannelTimed(channel, chunk, 0, -1) < 0) {
        slots_[channel] = nullptr; // the channel stays free
        ++freeChannels_;
    }
}

void SoundManager::setSoundVolume(int volume) {
    soundVolume_ = std::clamp(volume, 0, 128);
}

void SoundManager::setMusicVolume(int volume) {
    musicVolume_ = std::clamp(volume, 0, 128);
    Mix_VolumeMusic(musicVolume_);
}

int SoundManager::freeChannels() const {
    AudioLock lock;
    return freeChannels_;
}

bool SoundManager::musicLoaded() const {
    AudioLock lock;
    return currentMusic_ != nullptr;
}
