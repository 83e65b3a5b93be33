#pragma once
// 16-bit PCM mono WAV files from float samples.

#include <string>
#include <vector>

namespace soundgen {

// Samples beyond -1..1 are clipped.
std::string EncodeWav(const std::vector<float>& samples, int rate);

}  // namespace soundgen
