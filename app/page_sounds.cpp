// The page's sound clips (web build only): made as the page starts by the same synthesiser that
// writes them for the desktop build (tools/soundgen), as WAV files at the path the desktop
// reads them from, so that the page downloads recipes instead of samples. They are written
// before main() runs, once the page's files are in place; the game then loads them like any
// other clip.

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/soundgen/game_clips.h"
#include "tools/soundgen/wave_file.h"

namespace {

void WritePageSounds() {
  const std::string dir = "/assets-generated/Sound";
  mkdir("/assets-generated", 0755);
  mkdir(dir.c_str(), 0755);
  for (const auto& clip : soundgen::MakeGameClips()) {
    const std::string file = dir + "/" + clip.name + ".wav";
    const std::string wav = soundgen::EncodeWav(clip.samples, clip.rate);
    // C streams: this runs among the static constructors, before the C++ streams are sure to be.
    FILE* out = std::fopen(file.c_str(), "wb");
    bool written = out && std::fwrite(wav.data(), 1, wav.size(), out) == wav.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) std::fprintf(stderr, "page: cannot write the sound %s\n", file.c_str());
  }
}

const bool kSoundsWritten = (WritePageSounds(), true);

}  // namespace
