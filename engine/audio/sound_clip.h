#pragma once
// SoundClip: a sound asset ready to play. The clip keeps the asset's bytes (WAV or OGG Vorbis)
// and what its headers say: sample rate, channels and length. Backends decode the bytes their
// own way; the length is known without any audio device, so that silent runs keep real time.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Asset;

class SoundClip {
 public:
  enum class Format { Wav, Ogg };

  // The clip of a sound asset, read on first use and kept in the asset. nullptr (after logging)
  // when the asset is not a sound or its bytes are neither a WAV nor an OGG Vorbis stream.
  static const SoundClip* Of(const Asset& asset);
  // Reads the headers of WAV or OGG Vorbis bytes; nullopt with a reason when they are neither.
  static std::optional<SoundClip> Read(std::string_view bytes, std::string name,
                                       std::string* reason = nullptr);

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  float length() const { return length_; }  // seconds
  // The encoded file; it belongs to the asset, which lives as long as its World's resources.
  std::string_view bytes() const { return bytes_; }

 private:
  static std::optional<SoundClip> ReadWav(std::string_view bytes, std::string* reason);
  static std::optional<SoundClip> ReadOgg(std::string_view bytes, std::string* reason);

  std::string name_;
  Format format_ = Format::Wav;
  int frequency_ = 0;
  int channels_ = 0;
  float length_ = 0;
  std::string_view bytes_;
};

}  // namespace engine
