// The engine image: a stored engine laid out flat, so that loading it reads
// the tables in place instead of decoding one record at a time. Written by
// write_engine_image() from a ready engine, loaded by engine_deserialize()
// beside the MessagePack buffer, which it is told from by its magic bytes.
//
// Layout (little-endian, every table 8-byte aligned):
//   0   4 bytes  magic 54 56 58 49
//   4   1 byte   version (11)
//   5   3 bytes  zero
//   8   8 bytes  the image's size in bytes
//   16  the directory (ImageDirectory): where each table lies, and which
//       runs of the tables make each filter list and cosmetic collection.
// Network filters are records of fixed size (image::FilterRecord) that a
// filter list turns into filters only when a request reaches them; cosmetic
// rules are key tables over text indices that queries read in place
// (CosmeticRuleImage). The directory, every table's place, the texts and
// the lists' runs are checked when the image is loaded, and a bad one is
// refused with an error value that leaves the engine untouched; a filter
// record, a key slot or a cosmetic value is checked when it is first read,
// and a bad one answers nothing.
//
// Pure functions: safe on any thread.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_IMAGE_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_IMAGE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "components/talvex_shields/engine/cosmetic/cosmetic_rule_image.h"
#include "components/talvex_shields/engine/network_blocker.h"
#include "components/talvex_shields/engine/network_filter_image.h"
#include "components/talvex_shields/engine/serialization/serialized_engine.h"

namespace adblock {

class CosmeticRuleStore;
class FilterEngine;

inline constexpr uint8_t kEngineImageMagic[4] = {0x54, 0x56, 0x58, 0x49};
inline constexpr uint8_t kEngineImageVersion = 11;

namespace image {

// The tables of an image, in this order in the directory.
enum class Table : uint8_t {
  kStrings = 0,  // bytes
  kTexts,        // TextRef
  kWords,        // uint64_t: host hash lists and byte-pair sets
  kFilters,      // FilterRecord
  kSlots,        // BucketRecord: the lists' key tables
  kEntries,      // EntryRecord
  kIndices,      // uint32_t: filter and text indices, value runs
  kGroups,       // GroupRecord: the cosmetic key tables
};
inline constexpr size_t kTableCount = 8;

// The filter lists an image holds (the tagged list is rebuilt from the
// tagged filters for the tags the loading engine has on).
enum class ImageList : uint8_t {
  kCsp = 0,
  kExceptions,
  kImportants,
  kRedirects,
  kParamRemovals,
  kFilters,
  kGenericHide,
};
inline constexpr size_t kImageListCount = 7;

struct TableRecord {
  uint64_t offset = 0;  // from the start of the image
  uint64_t size = 0;    // in bytes
};

inline constexpr uint32_t kFlagOptimizations = 1u << 0;

struct ImageDirectory {
  TableRecord tables[kTableCount];
  ListRecord lists[kImageListCount];
  Range tagged_filters_all;  // filter indices in the index table
  CosmeticDirectory cosmetic;
  uint32_t flags = 0;
  uint32_t reserved = 0;
};

inline constexpr size_t kImageHeaderSize = 16;

// Writes the header into the first kImageHeaderSize bytes of `image` (which
// holds at least that many): the magic bytes, this version, zero reserved
// bytes and image.size().
void write_image_header(std::span<uint8_t> image);

}  // namespace image

// The image of `engine`: its network lists, tagged filters, optimisation
// flag and cosmetic rules (an engine without cosmetic rules is stored with
// none).
std::vector<uint8_t> write_engine_image(const FilterEngine& engine);

// True when `buffer` starts with the image's magic bytes.
bool is_engine_image(std::span<const uint8_t> buffer);

// A loaded image, ready to be installed.
struct LoadedEngineImage {
  NetworkBlocker::Lists lists;
  ListOptimization optimization = ListOptimization::kOff;
  std::unique_ptr<CosmeticRuleStore> cosmetic;
  // Generic selectors whose CSS text could end its rule, left out (the
  // keyed cosmetic rules are judged as queries first read them).
  size_t dropped_rules = 0;
};

// Checks and loads an image (which must start with the magic bytes): a
// wrong version gives kUnsupportedVersion, any other fault kImage. The
// loaded engine keeps a copy of the tables it reads from, unless `owner`
// holds `buffer`'s memory (unchanged for as long as it lives) and the buffer
// is 8-byte aligned: the engine then stands on the buffer and keeps `owner`.
std::variant<LoadedEngineImage, DatLoadError> read_engine_image(
    std::span<const uint8_t> buffer, std::shared_ptr<const void> owner = nullptr);

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_ENGINE_IMAGE_H_
