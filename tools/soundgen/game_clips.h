#pragma once
// The game's sound clips, made from recipes: a shot, a shield hit, a crate burst, an enemy hit,
// a body hit, a defeat sting, a rush, a button tap, a win sting and a short music loop (last).

#include <string>
#include <vector>

namespace soundgen {

struct GeneratedClip {
  std::string name;  // the clip's name under "Sound/", without extension
  std::vector<float> samples;
  int rate = 0;
  bool loops = false;  // made to repeat without a seam
};

constexpr int kRate = 22050;

std::vector<GeneratedClip> MakeGameClips();

}  // namespace soundgen
