#pragma once
// Small sound files made in memory for the audio tests.

#include <cstdint>
#include <string>

namespace engine::testclips {

inline void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV of silence. `declaredFrames` lets a test claim more samples than it holds.
inline std::string Wav(int rate, int channels, uint32_t frames, int64_t declaredFrames = -1,
                       bool oddChunkFirst = false) {
  uint32_t block = 2 * channels;
  uint32_t held = frames * block;
  uint32_t declared = declaredFrames < 0 ? held : static_cast<uint32_t>(declaredFrames) * block;
  std::string body = "WAVE";
  if (oddChunkFirst) {
    body += "LIST";
    PutLe(body, 3, 4);
    body += std::string("abc") + '\0';  // odd sizes are padded to an even length
  }
  body += "fmt ";
  PutLe(body, 16, 4);
  PutLe(body, 1, 2);
  PutLe(body, channels, 2);
  PutLe(body, rate, 4);
  PutLe(body, rate * block, 4);
  PutLe(body, block, 2);
  PutLe(body, 16, 2);
  body += "data";
  PutLe(body, declared, 4);
  body += std::string(held, '\0');
  std::string out = "RIFF";
  PutLe(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

// An Ogg page with one segment of `payload` (at most 255 bytes); the checksum is not checked
// by the reader, so it stays zero.
inline std::string OggPage(const std::string& payload, int64_t granule) {
  std::string page = "OggS";
  page.push_back(0);
  page.push_back(0);
  PutLe(page, static_cast<uint32_t>(granule), 4);
  PutLe(page, static_cast<uint32_t>(static_cast<uint64_t>(granule) >> 32), 4);
  PutLe(page, 1, 4);  // serial
  PutLe(page, 0, 4);  // sequence
  PutLe(page, 0, 4);  // checksum
  page.push_back(1);
  page.push_back(static_cast<char>(payload.size()));
  return page + payload;
}

// The pages of an Ogg Vorbis stream that a header reader looks at: the identification header
// and a last page whose granule position counts `frames` samples.
inline std::string OggVorbis(int rate, int channels, int64_t frames) {
  std::string id = "\x01vorbis";
  PutLe(id, 0, 4);
  id.push_back(static_cast<char>(channels));
  PutLe(id, rate, 4);
  id += std::string(13, '\0');
  return OggPage(id, 0) + OggPage(std::string(40, 'x'), -1) +
         OggPage(std::string(40, 'y'), frames) + OggPage(std::string(8, 'z'), -1);
}

}  // namespace engine::testclips
