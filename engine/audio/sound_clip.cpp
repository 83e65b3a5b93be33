#include "engine/audio/sound_clip.h"

#include <cstdint>
#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

uint32_t Le(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

int64_t Le64(std::string_view b, size_t at) {
  return static_cast<int64_t>(static_cast<uint64_t>(Le(b, at, 4)) |
                              (static_cast<uint64_t>(Le(b, at + 4, 4)) << 32));
}

std::nullopt_t Fail(std::string* reason, const char* text) {
  if (reason) *reason = text;
  return std::nullopt;
}

// The size of an Ogg page's header, or 0 when no whole header starts there.
size_t OggHeaderSize(std::string_view b, size_t at) {
  if (at + 27 > b.size() || b.substr(at, 4) != "OggS") return 0;
  size_t segments = static_cast<uint8_t>(b[at + 26]);
  return at + 27 + segments <= b.size() ? 27 + segments : 0;
}

}  // namespace

const SoundClip* SoundClip::Of(const Asset& asset) {
  if (asset.kind != AssetKind::Sound) {
    Log::Error("audio: " + asset.path + " is not a sound");
    return nullptr;
  }
  // The audio module is the only one that fills the slot of a sound asset.
  if (asset.decoded) return static_cast<const SoundClip*>(asset.decoded.get());
  std::string reason;
  auto clip = Read(asset.text, asset.name, &reason);
  if (!clip) {
    Log::Error("audio: cannot read the clip " + asset.file + ": " + reason);
    return nullptr;
  }
  auto kept = std::make_shared<SoundClip>(std::move(*clip));
  asset.decoded = kept;
  return kept.get();
}

std::optional<SoundClip> SoundClip::Read(std::string_view bytes, std::string name,
                                         std::string* reason) {
  std::optional<SoundClip> clip;
  if (bytes.substr(0, 4) == "RIFF") {
    clip = ReadWav(bytes, reason);
  } else if (bytes.substr(0, 4) == "OggS") {
    clip = ReadOgg(bytes, reason);
  } else {
    return Fail(reason, "neither a WAV nor an OGG file");
  }
  if (clip) {
    clip->name_ = std::move(name);
    clip->bytes_ = bytes;
  }
  return clip;
}

std::optional<SoundClip> SoundClip::ReadWav(std::string_view b, std::string* reason) {
  if (b.size() < 12 || b.substr(8, 4) != "WAVE") return Fail(reason, "not a WAVE file");
  SoundClip clip;
  clip.format_ = Format::Wav;
  uint32_t blockAlign = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string_view id = b.substr(at, 4);
    size_t size = Le(b, at + 4, 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (body + 16 > b.size()) return Fail(reason, "truncated format chunk");
      clip.channels_ = static_cast<int>(Le(b, body + 2, 2));
      clip.frequency_ = static_cast<int>(Le(b, body + 4, 4));
      blockAlign = Le(b, body + 12, 2);
    } else if (id == "data") {
      if (blockAlign == 0 || clip.frequency_ <= 0 || clip.channels_ <= 0)
        return Fail(reason, "no usable format before the samples");
      // A writer that died early leaves a size past the end: count what is there.
      size_t available = std::min(size, b.size() - body);
      clip.length_ =
          static_cast<float>(static_cast<double>(available / blockAlign) / clip.frequency_);
      return clip;
    }
    at = body + size + (size & 1);
  }
  return Fail(reason, "no samples");
}

std::optional<SoundClip> SoundClip::ReadOgg(std::string_view b, std::string* reason) {
  size_t header = OggHeaderSize(b, 0);
  if (header == 0) return Fail(reason, "truncated Ogg page");
  // The first packet is the Vorbis identification header: type 1, "vorbis", version,
  // channels, sample rate.
  size_t id = header;
  if (id + 16 > b.size() || b[id] != 1 || b.substr(id + 1, 6) != "vorbis")
    return Fail(reason, "not an Ogg Vorbis stream");
  SoundClip clip;
  clip.format_ = Format::Ogg;
  clip.channels_ = static_cast<uint8_t>(b[id + 11]);
  clip.frequency_ = static_cast<int>(Le(b, id + 12, 4));
  if (clip.channels_ <= 0 || clip.frequency_ <= 0) return Fail(reason, "bad Vorbis header");
  // The stream's length is the granule position of its last page that ends a packet.
  for (size_t at = b.rfind("OggS"); at != std::string_view::npos && at > 0;
       at = b.rfind("OggS", at - 1)) {
    if (OggHeaderSize(b, at) == 0) continue;
    int64_t granule = Le64(b, at + 6);
    if (granule < 0) continue;
    clip.length_ = static_cast<float>(static_cast<double>(granule) / clip.frequency_);
    return clip;
  }
  return clip;  // only the header page: a stream without samples
}

}  // namespace engine
