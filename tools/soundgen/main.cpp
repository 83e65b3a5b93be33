// soundgen OUT_DIR: writes the game's sound clips as WAV files into OUT_DIR (made if missing).
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/soundgen/game_clips.h"
#include "tools/soundgen/wave_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: soundgen OUT_DIR\n";
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "soundgen: cannot make " << out << ": " << ec.message() << "\n";
    return 1;
  }
  for (const auto& clip : soundgen::MakeGameClips()) {
    std::filesystem::path file = out / (clip.name + ".wav");
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << soundgen::EncodeWav(clip.samples, clip.rate);
    // Closing flushes what is still buffered, so a write that fails only at the end, as on a full
    // disk, shows in the stream's state before it is tested. A failed open ends up in the same
    // check, because the stream has already failed by then.
    stream.close();
    if (!stream) {
      std::cerr << "soundgen: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
