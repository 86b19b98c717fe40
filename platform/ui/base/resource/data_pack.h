// One resource pack file: a table of numbered resources (strings as UTF-8,
// images, page files) read whole into memory.
//
// File layout, all integers little-endian:
//   magic "TVXP", uint32 version (1), uint32 entry count N,
//   N + 1 entries of { uint16 resource id, uint32 offset },
//   then the data. Entries are in strictly increasing id order; the last
//   entry has id 0 and marks the end of the data. Resource i spans
//   [offset(i), offset(i + 1)). Offsets count from the start of the file.
//
// A file that breaks any of these rules is refused as a whole.
#ifndef UI_BASE_RESOURCE_DATA_PACK_H_
#define UI_BASE_RESOURCE_DATA_PACK_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "ui/base/resource/resource_scale_factor.h"

namespace ui {

class DataPack {
 public:
  enum class LoadError { kNone, kUnreadable, kMalformed };

  DataPack(const DataPack&) = delete;
  DataPack& operator=(const DataPack&) = delete;
  ~DataPack();

  // Reads and checks `path`; null with `error` set when it cannot be used.
  static std::unique_ptr<DataPack> LoadFromPath(const base::FilePath& path,
                                                ResourceScaleFactor scale_factor,
                                                LoadError* error = nullptr);
  // Checks `data` (a whole pack file) and keeps a copy.
  static std::unique_ptr<DataPack> LoadFromBuffer(
      std::string data, ResourceScaleFactor scale_factor);

  // Writes `resources` as a pack file (atomically). False on a write error.
  [[nodiscard]] static bool WritePack(
      const base::FilePath& path,
      const std::map<uint16_t, std::string>& resources);
  // The bytes WritePack writes.
  static std::string Serialize(const std::map<uint16_t, std::string>& resources);
  // Reads a text listing into `resources`: each non-empty line that does
  // not start with '#' is "<id> <text>", a decimal id from 1 to 65535, one
  // space and the text to the end of the line ("\n" and "\\" unescaped).
  // Returns 0, or the number of the first line with a bad or repeated id.
  static int ParseListing(std::string_view listing, std::map<uint16_t, std::string>* resources);

  std::optional<std::string_view> GetStringPiece(uint16_t resource_id) const;
  bool HasResource(uint16_t resource_id) const;
  size_t size() const { return entries_.size(); }
  ResourceScaleFactor scale_factor() const { return scale_factor_; }

 private:
  DataPack(std::string data, ResourceScaleFactor scale_factor);
  bool Parse();

  std::string data_;
  ResourceScaleFactor scale_factor_;
  // id -> [begin, end) in data_.
  std::map<uint16_t, std::pair<uint32_t, uint32_t>> entries_;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_DATA_PACK_H_
