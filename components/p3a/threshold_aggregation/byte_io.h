// Little-endian byte forms of the threshold-aggregation records: a writer
// that appends and a reader that never reads past its input (every read
// gives none once the input ran out, and the reader stays failed).
#ifndef COMPONENTS_P3A_THRESHOLD_AGGREGATION_BYTE_IO_H_
#define COMPONENTS_P3A_THRESHOLD_AGGREGATION_BYTE_IO_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace threshold_aggregation {

// Appends to any byte vector (a wiping one for secret forms).
template <typename Bytes>
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : out_(out) {}

  void WriteU8(uint8_t value) { out_.push_back(value); }
  void WriteU32(uint32_t value) { WriteLittleEndian(value, 4); }
  void WriteU64(uint64_t value) { WriteLittleEndian(value, 8); }
  void WriteBytes(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
  }

 private:
  void WriteLittleEndian(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
      out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
  }

  Bytes& out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> input) : input_(input) {}

  std::optional<uint8_t> ReadU8() {
    auto bytes = ReadBytes(1);
    return bytes ? std::optional<uint8_t>((*bytes)[0]) : std::nullopt;
  }
  std::optional<uint32_t> ReadU32() {
    auto value = ReadLittleEndian(4);
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value))
                 : std::nullopt;
  }
  std::optional<uint64_t> ReadU64() { return ReadLittleEndian(8); }
  // `size` bytes, or none when fewer are left.
  std::optional<std::span<const uint8_t>> ReadBytes(uint64_t size) {
    if (failed_ || size > input_.size() - offset_) {
      failed_ = true;
      return std::nullopt;
    }
    std::span<const uint8_t> bytes = input_.subspan(offset_, size);
    offset_ += size;
    return bytes;
  }

  size_t remaining() const { return input_.size() - offset_; }

 private:
  std::optional<uint64_t> ReadLittleEndian(int size) {
    auto bytes = ReadBytes(size);
    if (!bytes) {
      return std::nullopt;
    }
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
      value |= uint64_t{(*bytes)[i]} << (8 * i);
    }
    return value;
  }

  std::span<const uint8_t> input_;
  size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace threshold_aggregation

#endif  // COMPONENTS_P3A_THRESHOLD_AGGREGATION_BYTE_IO_H_
