// The generated clips: the set the game loads, audible, click-free at both ends, the same bytes
// every build, and readable as sound assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_clip.h"
#include "tools/soundgen/game_clips.h"
#include "tools/soundgen/sound_synth.h"
#include "tools/soundgen/wave_file.h"

namespace soundgen {
namespace {

// The checks run on the finished floats, before any encoding. The last sample is held to a tighter
// limit than the first, 0.01 against 0.05, because a clip that stops above silence is heard as a
// click.
TEST(GameClips, AreTheSetTheGameLoadsEachAudibleAndClickFree) {
  auto clips = MakeGameClips();
  std::vector<std::string> names;
  for (const auto& clip : clips) {
    names.push_back(clip.name);
    ASSERT_FALSE(clip.samples.empty()) << clip.name;
    float peak = 0;
    for (float s : clip.samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.5f) << clip.name;
    EXPECT_LE(peak, 1.0f) << clip.name;
    EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << clip.name << " ends in a click";
    EXPECT_LT(std::abs(clip.samples.front()), 0.05f) << clip.name << " starts in a click";
  }
  // The order matters as well as the names: the checks below take the last clip to be the music
  // loop.
  EXPECT_EQ(names, (std::vector<std::string>{"shot", "shieldHit", "crateBurst", "enemyHit",
                                             "bodyHit", "defeat", "rush", "tap", "win", "bgm"}));
  EXPECT_TRUE(clips.back().loops);
  // At 22050 samples a second, 8 seconds is 176400 samples, which is four bars of four half-second
  // beats.
  EXPECT_FLOAT_EQ(static_cast<float>(clips.back().samples.size()) / kRate, 8.0f);
}

TEST(GameClips, AreTheSameEveryTimeAndReadBackAsSounds) {
  auto first = MakeGameClips();
  auto second = MakeGameClips();
  for (size_t i = 0; i < first.size(); ++i) {
    std::string bytes = EncodeWav(first[i].samples, first[i].rate);
    // Comparing the encoded bytes of two separate runs shows that the noise starts from the same
    // seed each time and carries no state from one run to the next.
    EXPECT_EQ(bytes, EncodeWav(second[i].samples, second[i].rate)) << first[i].name;
    auto clip = engine::SoundClip::Read(bytes, first[i].name);
    ASSERT_TRUE(clip) << first[i].name;
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), static_cast<float>(first[i].samples.size()) / kRate, 1e-6);
  }
}

TEST(WaveFile, ClipsSamplesOutsideTheRange) {
  std::string bytes = EncodeWav({2.0f, -2.0f, 0.5f}, 8000);
  // A 44-byte header, then two bytes for each of the three samples.
  ASSERT_EQ(bytes.size(), 44u + 6u);
  // Puts a little-endian sample back together. The casts to uint8_t stop a negative char from
  // spreading its sign bits over the other byte.
  auto at = [&](size_t i) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                (static_cast<uint8_t>(bytes[45 + 2 * i]) << 8));
  };
  // Full scale is 32767 both ways, so -2 becomes -32767 and not -32768, and 0.5 * 32767 = 16383.5
  // is rounded to 16384.
  EXPECT_EQ(at(0), 32767);
  EXPECT_EQ(at(1), -32767);
  EXPECT_EQ(at(2), 16384);
}

TEST(SoundSynth, VoicesStayInsideTheBufferAndFadeAsAsked) {
  SoundSynth s(1000, 1.0f);
  // At 1000 samples a second the tone begins at index 500, and only the first quarter of its 2
  // seconds fits. The noise on the next line ends at -0.9 s, wholly before the buffer. Neither may
  // change the buffer's size.
  s.Tone(Wave::Sine, 50, 50, 0.5f, 2.0f, 1, {.attack = 0, .fadeOut = true});  // runs past the end
  s.Noise(-1, 0.1f, 1, 0, {});                                                // starts before it
  ASSERT_EQ(s.samples().size(), 1000u);
  float early = 0, late = 0;
  for (size_t i = 500; i < 600; ++i) early = std::max(early, std::abs(s.samples()[i]));
  for (size_t i = 900; i < 1000; ++i) late = std::max(late, std::abs(s.samples()[i]));
  // At index 900 the tone is 0.4 s into a 2 s fade, so about 0.8 of its level is left. The early
  // peak, close to 1, therefore just exceeds 1.2 times the late one.
  EXPECT_GT(early, late * 1.2f) << "the fade runs over the voice's whole length";
}

}  // namespace
}  // namespace soundgen
