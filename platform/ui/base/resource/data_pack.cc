/*
 * Turns resource maps into the bytes of a pack and back. Loading moves the whole file into data_,
 * and Parse then checks the table and fills entries_ with byte ranges, so lookups hand out views
 * into data_ without copying. Serialize writes the layout that Parse expects, and a change to one
 * needs the same change in the other. ParseListing stands apart: it fills the kind of map that
 * Serialize takes from text.
 */
#include "ui/base/resource/data_pack.h"

#include <charconv>
#include <cstring>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"

namespace ui {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'X', 'P'};
constexpr uint32_t kVersion = 1;
// 4 bytes of magic, 4 of version and 4 of count; a table entry is 2 bytes of id and 4 of offset.
constexpr size_t kHeaderSize = 12;
constexpr size_t kEntrySize = 6;
// Packs are a few megabytes at most; refuse anything absurd before reading.
constexpr size_t kMaxPackSize = 256 * 1024 * 1024;

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would otherwise spread
// its sign over the higher bits. There is no bounds check: the caller makes sure that 4 bytes
// exist at `at`.
uint32_t ReadU32(const std::string& data, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(data[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3])) << 24;
}

uint16_t ReadU16(const std::string& data, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) |
                               static_cast<uint8_t>(data[at + 1]) << 8);
}

void AppendU32(std::string& out, uint32_t value) {
  // Shifting puts the low byte first whatever the byte order of the machine.
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

void AppendU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

DataPack::DataPack(std::string data, ResourceScaleFactor scale_factor)
    : data_(std::move(data)), scale_factor_(scale_factor) {}

DataPack::~DataPack() = default;

std::unique_ptr<DataPack> DataPack::LoadFromPath(const base::FilePath& path,
                                                 ResourceScaleFactor scale_factor,
                                                 LoadError* error) {
  std::string data;
  if (!base::ReadFileToStringWithMaxSize(path, &data, kMaxPackSize)) {
    if (error) {
      *error = LoadError::kUnreadable;
    }
    return nullptr;
  }
  std::unique_ptr<DataPack> pack = LoadFromBuffer(std::move(data), scale_factor);
  if (error) {
    *error = pack ? LoadError::kNone : LoadError::kMalformed;
  }
  if (!pack) {
    LOG(ERROR) << "DataPack::LoadFromPath malformed pack " << path.value();
  }
  return pack;
}

std::unique_ptr<DataPack> DataPack::LoadFromBuffer(
    std::string data, ResourceScaleFactor scale_factor) {
  // The constructor is private, so std::make_unique can't be used. If Parse fails, the half-filled
  // pack is destroyed here and never reaches a caller.
  std::unique_ptr<DataPack> pack(new DataPack(std::move(data), scale_factor));
  if (!pack->Parse()) {
    return nullptr;
  }
  return pack;
}

bool DataPack::Parse() {
  // The size test must come first: it makes the fixed header reads below stay within the data.
  if (data_.size() < kHeaderSize ||
      std::memcmp(data_.data(), kMagic, sizeof(kMagic)) != 0 ||
      ReadU32(data_, 4) != kVersion) {
    return false;
  }
  // 64 bits keep the multiplication from wrapping for a huge count, which could otherwise pass the
  // size test. For 2 resources the table ends at 12 + 3 * 6 = 30.
  const uint64_t count = ReadU32(data_, 8);
  const uint64_t table_end = kHeaderSize + (count + 1) * kEntrySize;
  if (table_end > data_.size()) {
    return false;
  }
  uint32_t previous_offset = 0;
  // Below every uint16 id, so the first entry passes the order test whatever its id.
  int previous_id = -1;
  for (uint64_t i = 0; i <= count; ++i) {
    const size_t at = kHeaderSize + i * kEntrySize;
    const uint16_t id = ReadU16(data_, at);
    const uint32_t offset = ReadU32(data_, at + 2);
    // Equal neighbouring offsets are fine and mean an empty resource.
    if (offset < table_end || offset > data_.size() || offset < previous_offset) {
      return false;
    }
    if (i == count) {
      if (id != 0) {
        return false;
      }
    } else if (static_cast<int>(id) <= previous_id) {
      return false;
    }
    // An entry gives only its start, so a resource is recorded once the next entry shows its end.
    // For {1: "a", 2: "bc"} the offsets are 30, 31 and 33, giving 1 the range [30, 31) and 2 the
    // range [31, 33).
    if (i > 0) {
      entries_[static_cast<uint16_t>(previous_id)] = {previous_offset, offset};
    }
    previous_id = id;
    previous_offset = offset;
  }
  return true;
}

int DataPack::ParseListing(std::string_view listing,
                           std::map<uint16_t, std::string>* resources) {
  int line_number = 0;
  while (!listing.empty()) {
    const size_t end_of_line = listing.find('\n');
    std::string_view line = listing.substr(0, end_of_line);
    listing = end_of_line == std::string_view::npos ? std::string_view()
                                                    : listing.substr(end_of_line + 1);
    ++line_number;
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const size_t space = line.find(' ');
    unsigned long id = 0;
    const char* begin = line.data();
    const char* end = begin + (space == std::string_view::npos ? line.size() : space);
    auto [parsed_end, error] = std::from_chars(begin, end, id);
    // from_chars skips no blanks and takes no sign for an unsigned value, so " 6" and "-4" fail.
    // Comparing parsed_end with end catches "5a". Ids already in the map on entry count as
    // repeated, and on failure the entries of earlier lines stay in it.
    if (error != std::errc() || parsed_end != end || space == std::string_view::npos || id == 0 ||
        id > 65535 || resources->count(static_cast<uint16_t>(id))) {
      return line_number;
    }
    std::string text;
    for (size_t i = space + 1; i < line.size(); ++i) {
      // Only "\n" has a special meaning; any other escaped character stands for itself. A single
      // backslash ending the line is kept.
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char next = line[++i];
        text.push_back(next == 'n' ? '\n' : next);
      } else {
        text.push_back(line[i]);
      }
    }
    (*resources)[static_cast<uint16_t>(id)] = std::move(text);
  }
  return 0;
}

// static
std::string DataPack::Serialize(const std::map<uint16_t, std::string>& resources) {
  std::string out(kMagic, sizeof(kMagic));
  AppendU32(out, kVersion);
  AppendU32(out, static_cast<uint32_t>(resources.size()));
  // Data starts right behind the table, end marker included. An empty map gives 12 + 6 = 18 bytes
  // in all.
  uint32_t offset = static_cast<uint32_t>(
      kHeaderSize + (resources.size() + 1) * kEntrySize);
  // std::map iterates in rising id order, which Parse demands, and the second loop appends the
  // values in the same order as the offsets were counted.
  for (const auto& [id, value] : resources) {
    AppendU16(out, id);
    AppendU32(out, offset);
    offset += static_cast<uint32_t>(value.size());
  }
  AppendU16(out, 0);
  AppendU32(out, offset);
  for (const auto& [id, value] : resources) {
    out += value;
  }
  return out;
}

bool DataPack::WritePack(const base::FilePath& path,
                         const std::map<uint16_t, std::string>& resources) {
  return base::ImportantFileWriter::WriteFileAtomically(path,
                                                        Serialize(resources));
}

std::optional<std::string_view> DataPack::GetStringPiece(
    uint16_t resource_id) const {
  auto it = entries_.find(resource_id);
  if (it == entries_.end()) {
    return std::nullopt;
  }
  // The view points into data_ and is valid only while the pack lives. An empty resource gives an
  // empty view, a missing one gives nullopt.
  return std::string_view(data_).substr(it->second.first,
                                        it->second.second - it->second.first);
}

bool DataPack::HasResource(uint16_t resource_id) const {
  return entries_.count(resource_id) != 0;
}

}  // namespace ui
