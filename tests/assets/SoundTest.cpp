/*
 * Checks the generated music and dice sound in two ways. The fixture tests open an audio device,
 * load each file through SDL_mixer and start it. The plain tests need no device: they read the raw
 * bytes, check that the header fields add up to the file size, and work out the play time from
 * them. The module stores its numbers high byte first and the WAV file low byte first, so each
 * format has its own reading helper.
 */
#include "GeneratedAssets.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        // No sound card needed; a driver chosen from outside still wins.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

int word(const std::vector<uint8_t>& bytes, size_t at) {
    // High byte first: the bytes 1 and 2 give 258.
    return bytes[at] << 8 | bytes[at + 1];
}

uint32_t little(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    // Starts at the last byte, the most significant one: 0x44, 0xAC gives 0xAC44, or 44100.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + i];
    return value;
}

} // namespace

TEST_F(Mixer, PlaysTheMusicAsATrackerModule) {
    Mix_Music* music = Mix_LoadMUS(GeneratedAssets::path(writeMusic, "music.mod").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
    // Music started with -1 loops without end, so it is stopped before it is freed.
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

TEST_F(Mixer, PlaysTheDiceSound) {
    Mix_Chunk* chunk = Mix_LoadWAV(GeneratedAssets::path(writeSound, "dice.wav").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GE(Mix_PlayChannel(-1, chunk, 0), 0);
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
}

TEST(Music, IsAFourChannelModuleOfOneToTwoMinutesThatPlaysThrough) {
    std::vector<uint8_t> bytes = readBytes(GeneratedAssets::path(writeMusic, "music.mod"));
    ASSERT_GT(bytes.size(), 1084u);
    EXPECT_EQ(std::memcmp(&bytes[1080], "M.K.", 4), 0);
    const int orders = bytes[950];
    int patterns = 0;
    // The order list may repeat or skip patterns, so the highest number counts: orders 0, 2, 1
    // mean three stored patterns.
    for (int i = 0; i < orders; ++i)
        patterns = std::max(patterns, bytes[952 + i] + 1);
    size_t samples = 0;
    // Sample lengths are stored in units of two bytes, hence the doubling.
    for (int s = 0; s < 31; ++s)
        samples += 2u * word(bytes, 20 + s * 30 + 22);
    ASSERT_EQ(bytes.size(), 1084u + patterns * 1024u + samples);

    // Play time from the speed and tempo commands; no jumps or breaks, so
    // the loop restarts the whole song.
    int speed = 6, tempo = 125;
    double seconds = 0;
    for (int i = 0; i < orders; ++i)
        for (int row = 0; row < 64; ++row) {
            for (int channel = 0; channel < 4; ++channel) {
                // A pattern is 64 rows of four 4-byte cells, 1024 bytes. Row 1, channel 2 of
                // pattern 0 starts at 1084 + 16 + 8 = 1108.
                size_t cell = 1084 + bytes[952 + i] * 1024 + row * 16 + channel * 4;
                int effect = bytes[cell + 2] & 15, parameter = bytes[cell + 3];
                EXPECT_NE(effect, 0xB);
                EXPECT_NE(effect, 0xD);
                if (effect == 0xF && parameter > 0)
                    (parameter < 32 ? speed : tempo) = parameter;
            }
            // Added after all four channels, so a command already counts for its own row. At speed
            // 6 and tempo 125 a row lasts 0.12 seconds and a pattern 7.68.
            seconds += speed * 2.5 / tempo;
        }
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 120);
}

TEST(DiceSound, IsAShortSixteenBitClackEndingInSilence) {
    std::vector<uint8_t> bytes = readBytes(GeneratedAssets::path(writeSound, "dice.wav"));
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::memcmp(&bytes[0], "RIFF", 4), 0);
    EXPECT_EQ(little(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(little(bytes, 34, 2), 16u); // bits per sample
    const uint32_t rate = little(bytes, 24, 4), channels = little(bytes, 22, 2),
                   data = little(bytes, 40, 4);
    ASSERT_EQ(bytes.size(), 44u + data);
    // Two bytes per sample and channel: 8820 bytes of mono at 44100 Hz last 0.1 seconds.
    double seconds = double(data) / (2 * channels * rate);
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    EXPECT_EQ(little(bytes, bytes.size() - 2, 2), 0u);
}
