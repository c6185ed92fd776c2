#include "app/SoundManager.h"
#include "app/Application.h"
#include "app/Log.h"
#include "device/recording/RecordingDevice.h"
#include "support/TempDir.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// SDL's dummy audio driver opens at any frequency, so the test binary puts
// this in front of the mixer's own open: it notes each frequency asked for
// and refuses the ones a test names, passing the others on.
namespace mixer_open {
std::vector<int> asked;
std::vector<int> refused;
} // namespace mixer_open

extern "C" int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
    using Open = int (*)(int, Uint16, int, int);
    static const auto mixerOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "Mix_OpenAudio"));
    mixer_open::asked.push_back(frequency);
    for (int refused : mixer_open::refused)
        if (frequency == refused) {
            SDL_SetError("refused by the test");
            return -1;
        }
    return mixerOpen(frequency, format, channels, chunkSize);
}

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A quiet 16-bit stereo WAV of the given length, good as a sound and as music.
void writeWav(const std::string& path, int milliseconds) {
    const uint32_t rate = 44100, frames = rate * uint32_t(milliseconds) / 1000;
    const uint32_t dataBytes = frames * 4;
    std::vector<uint8_t> bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        put((i % 100) * 20, 4); // a faint buzz
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        restartLog();
        writeWav("short.wav", 100);
        writeWav("long.wav", 3000);
    }
    ~SoundManagerTest() override { sound.closeAudio(); }

    // Waits for the audio thread to report every channel free again.
    bool channelsFreeWithin(int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            if (sound.freeChannels() == sound.channelCount())
                return true;
            SDL_Delay(10);
        }
        return false;
    }

    TempDir dir;
    SoundManager sound;
};

TEST_F(SoundManagerTest, DummyDriverPlaysSilentlyAndSaysSoOnce) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    EXPECT_EQ(sound.channelCount(), 2);
    EXPECT_EQ(sound.freeChannels(), 2);
    sound.closeAudio();
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    EXPECT_EQ(countOf(readFile("log.txt"), "runs silently"), 1) << readFile("log.txt");
}

TEST_F(SoundManagerTest, SoundsTakeFreeChannelsUntilTheyEnd) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.loadSound("short.wav", 0);
    sound.playSound(0, 100);
    EXPECT_EQ(sound.freeChannels(), 1);
    sound.playSound(0, 100);
    EXPECT_EQ(sound.freeChannels(), 0);
    sound.playSound(0, 100); // both channels busy: silent
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_VolumeChunk(Mix_GetChunk(0), -1), 100);
    EXPECT_TRUE(channelsFreeWithin(3000)) << "the audio thread frees the channels";
    sound.playSound(0, 100);
    EXPECT_EQ(sound.freeChannels(), 1) << "a freed channel plays again";
}

TEST_F(SoundManagerTest, MissingSoundsTakeNoChannel) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.loadSound("no-such.wav", 0);
    sound.playSound(0, 100); // failed load
    sound.playSound(7, 100); // never loaded
    EXPECT_EQ(sound.freeChannels(), 2);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundManagerTest, MusicFadesInAndStopMusicWaitsASecond) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.registerMusic("long.wav", 0);
    sound.playMusic(0);
    ASSERT_TRUE(sound.musicLoaded()) << Mix_GetError();
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    Uint32 start = SDL_GetTicks();
    sound.stopMusic();
    EXPECT_GE(SDL_GetTicks() - start, 1000u);
    EXPECT_FALSE(sound.musicLoaded());
    EXPECT_FALSE(Mix_PlayingMusic());

    sound.playMusic(0); // switched on again: from the start, fading in
    EXPECT_TRUE(sound.musicLoaded());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    sound.playMusic(5); // never registered
    EXPECT_FALSE(sound.musicLoaded());
}

TEST_F(SoundManagerTest, VolumesAreKeptInRangeAndTheMusicOneApplied) {
    sound.setSoundVolume(100);
    EXPECT_EQ(sound.soundVolume(), 100);
    sound.setSoundVolume(400);
    EXPECT_EQ(sound.soundVolume(), 128);
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.setMusicVolume(50);
    EXPECT_EQ(Mix_VolumeMusic(-1), 50);
}

TEST_F(SoundManagerTest, ClosingForgetsSoundsAndMusic) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.loadSound("short.wav", 0);
    sound.registerMusic("long.wav", 0);
    sound.playMusic(0);
    sound.closeAudio();
    EXPECT_FALSE(sound.isOpen());
    EXPECT_FALSE(sound.musicLoaded());
    sound.playSound(0, 100); // closed: nothing
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.playSound(0, 100);
    sound.playMusic(0);
    EXPECT_EQ(sound.freeChannels(), 2);
    EXPECT_FALSE(sound.musicLoaded());
}

TEST_F(SoundManagerTest, TheDiceSoundPlaysOnlyWithSoundOn) {
    ASSERT_TRUE(sound.openAudio(44100, 4096, 2));
    sound.loadSound("short.wav", DiceBounceSound::kSoundId);
    int soundOn = 0;
    DiceBounceSound dice(sound, soundOn);
    dice.diceBounced();
    EXPECT_EQ(sound.freeChannels(), 2);
    soundOn = 1;
    dice.diceBounced();
    EXPECT_EQ(sound.freeChannels(), 1);
}

// A frequency the device refuses is tried again at 22050 Hz; when that is
// refused too the game runs silently.
TEST_F(SoundManagerTest, ARefusedFrequencyFallsBackTo22050Hertz) {
    const struct {
        std::vector<int> refused;
        std::vector<int> asked;
        int frequency; // the device's, 0 when none opened
    } cases[] = {
        {{44100, 22050}, {44100, 22050}, 0},
        {{44100}, {44100, 22050}, 22050},
        {{}, {44100}, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused.size());
        mixer_open::refused = c.refused;
        mixer_open::asked.clear();
        const bool opened = sound.openAudio(44100, 4096, 2);
        mixer_open::refused.clear();
        EXPECT_EQ(mixer_open::asked, c.asked);
        EXPECT_EQ(opened, c.frequency != 0);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), c.frequency != 0 ? 1 : 0);
        EXPECT_EQ(frequency, c.frequency);
        sound.closeAudio();
    }
    EXPECT_NE(readFile("log.txt").find("No audio device (refused by the test)"), std::string::npos)
        << readFile("log.txt");
}

// With no device every call does nothing and the game goes on silently.
TEST_F(SoundManagerTest, NoDeviceRunsSilently) {
    std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    bool opened = sound.openAudio(44100, 4096, 2);
    bool openedAgain = sound.openAudio(44100, 4096, 2);
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(openedAgain);
    EXPECT_EQ(countOf(readFile("log.txt"), "runs silently"), 1) << readFile("log.txt");
    sound.loadSound("short.wav", 0);
    sound.registerMusic("long.wav", 0);
    sound.playSound(0, 100);
    sound.playMusic(0);
    EXPECT_FALSE(sound.musicLoaded());
    sound.stopMusic();
    EXPECT_EQ(sound.freeChannels(), 0);
    EXPECT_EQ(sound.channelCount(), 0);
    // SDL counts its audio as started even with no driver found; stop it so
    // that the next start looks for the driver again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Music and sound switched off in config.ini keep the game silent from its
// start: the music is not started and a bounce plays nothing.
TEST(StartUpSoundTest, TheSettingsDecideTheMusicAndTheDiceSoundFromTheStart) {
    const struct { int music, sound; } cases[] = {{0, 0}, {1, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music) + ", sound " + std::to_string(c.sound));
        TempDir dir;
        std::filesystem::create_directory("data");
        std::ofstream("data/config.ini") << "*MUSIC " << c.music << "\n*SOUND " << c.sound << "\n";
        writeWav("data/music.mod", 3000);
        writeWav("data/dice.wav", 100);
        Application app(std::make_unique<RecordingDevice>());
        app.showTitle = false;
        app.screens.show(AppState::Menu); // no intro
        app.init();
        SoundManager& sound = SoundManager::instance();
        ASSERT_TRUE(sound.isOpen()) << readFile("log.txt");
        EXPECT_EQ(sound.musicLoaded(), c.music == 1);
        app.diceSound.diceBounced();
        EXPECT_EQ(sound.freeChannels(), sound.channelCount() - c.sound);
        sound.closeAudio(); // before the shutdown, which would fade the music out
        app.shutdown();
    }
}

} // namespace
