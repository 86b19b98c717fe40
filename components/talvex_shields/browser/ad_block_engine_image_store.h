// Keeps each engine built from list text as an engine image in one
// directory, so that a later start given the same list texts loads the
// image (a few milliseconds) instead of building again from text.
//
// An image file is named after its engine's role and the digest of the list
// text it was built from, and holds that digest, a checksum of the image
// (kImageFileHeaderSize bytes in all) and the image. A file that is unreadable, too large, for other lists, altered
// or of an image version this build does not read is never loaded: the
// caller builds from text and stores a new image.
//
// Every method blocks on the disk: call them on a sequence that may block.
// Stores for one directory must run on one sequence.
#ifndef COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_IMAGE_STORE_H_
#define COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_IMAGE_STORE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "components/talvex_shields/browser/ad_block_request.h"

namespace adblock {
class FilterEngine;
}

namespace talvex_shields {

// The directory below the user data directory that holds the images.
inline constexpr char kAdBlockEngineImageDirName[] = "AdBlockEngines";

class AdBlockEngineImageStore {
 public:
  // SHA-256 of the list text, with the builder's own version mixed in so
  // that a builder that reads lists differently never loads older images.
  using ListDigest = std::array<uint8_t, 32>;

  explicit AdBlockEngineImageStore(base::FilePath dir);
  AdBlockEngineImageStore(const AdBlockEngineImageStore&);
  AdBlockEngineImageStore& operator=(const AdBlockEngineImageStore&);
  ~AdBlockEngineImageStore();

  // The lists' digest and the image's checksum, little-endian; the image
  // follows, 8-byte aligned in the file.
  static constexpr size_t kImageFileHeaderSize = sizeof(ListDigest) + sizeof(uint64_t);

  static ListDigest DigestListText(std::string_view list_text);

  // The checksum an image file of the lists of `digest` holds for `image`.
  static uint64_t ImageChecksum(const ListDigest& digest, std::span<const uint8_t> image);

  // The file an engine of `role` built from lists of `digest` is kept in.
  base::FilePath ImagePath(EngineRole role, const ListDigest& digest) const;

  // The engine kept for `role` and exactly the lists of `digest`; null when
  // there is none or it must not be used.
  std::unique_ptr<adblock::FilterEngine> Load(EngineRole role, const ListDigest& digest) const;

  // Writes `image` (ffi_engine_serialize's output) atomically; false when it
  // could not be written, the files already there staying as they were. A
  // role keeps a few images (startup builds the same engine from partial
  // lists first); past that only the newest stays.
  bool Store(EngineRole role, const ListDigest& digest, const std::vector<uint8_t>& image) const;

 private:
  base::FilePath dir_;
};

}  // namespace talvex_shields

#endif  // COMPONENTS_TALVEX_SHIELDS_BROWSER_AD_BLOCK_ENGINE_IMAGE_STORE_H_
