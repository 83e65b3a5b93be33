// Clip headers: the length of WAV and OGG Vorbis files, known without any audio device.
#include "engine/audio/sound_clip.h"

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_test_clips.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using namespace testclips;
using namespace std::string_literals;

TEST(SoundClip, ReadsRateChannelsAndLengthFromTheHeaders) {
  struct Case {
    const char* what;
    std::string bytes;
    SoundClip::Format format;
    int rate, channels;
    float length;
  };
  // Expected lengths are sample frames over rate: 4000 / 8000 = 0.5 s and 66150 / 44100 = 1.5 s.
  // The oversized data case must give 2000 / 8000 = 0.25 s, from the samples present and not from
  // the size the header claims.
  const Case cases[] = {
      {"mono wav", Wav(8000, 1, 4000), SoundClip::Format::Wav, 8000, 1, 0.5f},
      {"stereo wav", Wav(22050, 2, 22050), SoundClip::Format::Wav, 22050, 2, 1.0f},
      {"padded odd chunk before the format", Wav(8000, 1, 800, -1, true), SoundClip::Format::Wav,
       8000, 1, 0.1f},
      {"data size past the end counts what is there", Wav(8000, 1, 2000, 80000),
       SoundClip::Format::Wav, 8000, 1, 0.25f},
      {"ogg vorbis: last page that ends a packet", OggVorbis(44100, 2, 66150),
       SoundClip::Format::Ogg, 44100, 2, 1.5f},
  };
  for (const Case& c : cases) {
    std::string reason;
    auto clip = SoundClip::Read(c.bytes, "clip", &reason);
    ASSERT_TRUE(clip) << c.what << ": " << reason;
    EXPECT_EQ(clip->format(), c.format) << c.what;
    EXPECT_EQ(clip->frequency(), c.rate) << c.what;
    EXPECT_EQ(clip->channels(), c.channels) << c.what;
    EXPECT_NEAR(clip->length(), c.length, 1e-6) << c.what;
    // The clip holds a view of c.bytes, not a copy, so the case has to outlive it, as it does
    // here.
    EXPECT_EQ(clip->bytes().size(), c.bytes.size()) << c.what;
  }
}

TEST(SoundClip, RejectsWhatIsNoSoundWithAReason) {
  std::string wav = Wav(8000, 1, 100);
  // The s suffix keeps the embedded zero bytes; a plain literal would end at the first one. Each
  // entry stops the reader at a different check, and the zeros after "theora" make the packet long
  // enough that its codec name, not its size, is what gets it refused.
  const std::string cases[] = {""s,
                               "hello, world"s,
                               "RIFF\x04\0\0\0AVI "s,
                               wav.substr(0, 30),
                               "OggS\0\0"s,
                               OggPage("\x01theora"s + std::string(20, '\0'), 0)};
  for (const std::string& bytes : cases) {
    std::string reason;
    EXPECT_FALSE(SoundClip::Read(bytes, "x", &reason)) << bytes;
    EXPECT_FALSE(reason.empty());
  }
}

TEST(SoundClip, IsReadOncePerAssetAndOnlyFromSounds) {
  LogCapture log;
  Asset sound;
  sound.kind = AssetKind::Sound;
  sound.name = "shot";
  sound.text = Wav(8000, 1, 800);
  const SoundClip* clip = SoundClip::Of(sound);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "shot");
  // The same pointer comes back because the first call stored the clip in the asset's decoded
  // slot.
  EXPECT_EQ(SoundClip::Of(sound), clip);

  Asset text;
  text.kind = AssetKind::Text;
  text.path = "refdata/sign";
  EXPECT_EQ(SoundClip::Of(text), nullptr);
  Asset broken = sound;
  // The copy also took over the clip already read from sound. Without this reset Of would return
  // that clip and never look at the broken bytes.
  broken.decoded = nullptr;
  // Four bytes pass the RIFF check but fall short of the 12 that ReadWav needs.
  broken.text = "RIFF";
  broken.file = "/x/broken.wav";
  EXPECT_EQ(SoundClip::Of(broken), nullptr);
  EXPECT_TRUE(log.Has(LogLevel::Error, "audio: refdata/sign is not a sound"));
  EXPECT_TRUE(log.HasPrefix(LogLevel::Error, "audio: cannot read the clip /x/broken.wav: "));
}

}  // namespace
}  // namespace engine
