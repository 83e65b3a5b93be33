#pragma once
// MappedFile: a file's bytes, read-only, mapped into memory rather than copied: only the pages
// that are read become resident, and they are the page cache's, shared and dropped under
// pressure. Where a file cannot be mapped (the browser's in-memory files), it is read whole.
//
//   MappedFile font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
//   if (!font.empty()) Parse(font.data(), font.size());

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class MappedFile {
 public:
  explicit MappedFile(const std::string& path);  // empty when the file cannot be read
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<unsigned char> copy_;  // when the file could not be mapped
};

}  // namespace engine
