/*
 * Fills the view once, in the constructor, by a mapping or else by a heap copy; the destructor
 * unmaps only the former.
 */
#include "engine/platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/browser_page.h"

namespace engine {

MappedFile::MappedFile(const std::string& path) {
  // A folder, a device or a missing file reads as nothing, never as a stream error.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  if constexpr (kMapsFiles) {
    if (int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      struct stat info {};
      // mmap rejects a length of 0, so an empty file goes on to the stream read, which leaves
      // size_ at 0.
      if (fstat(fd, &info) == 0 && info.st_size > 0) {
        void* at = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
          data_ = static_cast<const unsigned char*>(at);
          size_ = size_t(info.st_size);
          mapped_ = true;
        }
      }
      close(fd);  // the mapping keeps the file
      // A failed open, fstat or mmap also falls through to the copy.
      if (mapped_) return;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  copy_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  data_ = copy_.data();
  size_ = copy_.size();
}

MappedFile::~MappedFile() {
  // Without a mapping, data_ points into copy_, which frees itself.
  if (mapped_) munmap(const_cast<unsigned char*>(data_), size_);
}

}  // namespace engine
