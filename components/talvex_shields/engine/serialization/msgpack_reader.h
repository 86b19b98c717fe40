// A MessagePack reader over a byte range held in memory, with one put-back
// slot for a marker already read, a nesting budget that every container
// spends while it is open, and a cap on what an announced element count may
// reserve before its elements have been read.
//
// Failures are sticky: the first error is kept in the reader and every
// operation after it fails at once. Operations that fail return nothing (or
// false); error() tells why.
//
// Not thread-safe; one reader serves one read of one buffer.
#ifndef COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_MSGPACK_READER_H_
#define COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_MSGPACK_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "components/talvex_shields/engine/serialization/buffer_read_error.h"

namespace adblock {

namespace msgpack_marker {
inline constexpr uint8_t kNil = 0xc0;
inline constexpr uint8_t kReserved = 0xc1;
inline constexpr uint8_t kFalse = 0xc2;
inline constexpr uint8_t kTrue = 0xc3;
inline constexpr uint8_t kMap16 = 0xde;
inline constexpr uint8_t kMap32 = 0xdf;
inline constexpr uint8_t kArray16 = 0xdc;
inline constexpr uint8_t kArray32 = 0xdd;
}  // namespace msgpack_marker

// An announced count never reserves more than this many bytes of elements.
inline constexpr size_t kMaxReservationBytes = 1 << 20;

class MsgpackReader {
 public:
  enum class RecordForm : uint8_t { kArray, kMap };
  struct RecordHeader {
    RecordForm form = RecordForm::kArray;
    uint32_t count = 0;
  };

  MsgpackReader(std::span<const uint8_t> input, uint32_t nesting_budget);
  MsgpackReader(const MsgpackReader&) = delete;
  MsgpackReader& operator=(const MsgpackReader&) = delete;

  bool failed() const { return failed_; }
  const BufferReadError& error() const { return error_; }
  // Records `error` unless an earlier one is kept; returns false.
  bool Fail(BufferReadError error);

  // The next marker: the one put back, or the next byte.
  [[nodiscard]] std::optional<uint8_t> TakeMarker() {
    if (has_put_back_) {
      has_put_back_ = false;
      return put_back_;
    }
    if (failed_ || position_ == input_.size()) return FailAtMarker();
    return input_[position_++];
  }
  void PutBack(uint8_t marker) {
    put_back_ = marker;
    has_put_back_ = true;
  }

  // Consumes a nil and returns true, or puts the marker back and returns
  // false. Fails at the end of input.
  [[nodiscard]] std::optional<bool> TakeNil() {
    std::optional<uint8_t> marker = TakeMarker();
    if (!marker) return std::nullopt;
    if (*marker == msgpack_marker::kNil) return true;
    PutBack(*marker);
    return false;
  }

  // A str or bin value holding valid UTF-8.
  [[nodiscard]] std::optional<std::string> ReadString();
  [[nodiscard]] std::optional<bool> ReadBool(std::string_view expected);
  // Any integer encoding whose value lies in 0..max; `expected` names the
  // type ("u32", "u64") in errors.
  [[nodiscard]] std::optional<uint64_t> ReadUnsigned(uint64_t max,
                                                     std::string_view expected);

  // Container headers; a marker of another kind is a type error naming
  // `expected`. They do not spend nesting budget: Enter() does.
  [[nodiscard]] std::optional<uint32_t> ReadArrayHeader(
      std::string_view expected);
  [[nodiscard]] std::optional<uint32_t> ReadMapHeader(std::string_view expected);
  // An array or a map, as a record written in either form.
  [[nodiscard]] std::optional<RecordHeader> ReadRecordHeader(
      std::string_view expected);

  // A map-form record key: a field index (names.size() for a key to skip).
  [[nodiscard]] std::optional<size_t> ReadFieldIdentifier(
      std::span<const std::string_view> names);
  // An enumeration's variant: its index, by number or by name.
  [[nodiscard]] std::optional<size_t> ReadVariantIdentifier(
      std::span<const std::string_view> names);

  // Spends one unit of the nesting budget (fails when none would be left);
  // Leave() gives it back.
  [[nodiscard]] bool Enter();
  void Leave();

  // Reads one whole value of any kind and discards it.
  [[nodiscard]] bool SkipValue();

  // How many elements of `element_size` bytes to reserve for an announced
  // `count`: never more than kMaxReservationBytes worth, nor more than the
  // bytes left could hold.
  size_t ReservationFor(uint32_t count, size_t element_size) const;

  size_t remaining() const { return input_.size() - position_; }

  // Describes a value for an error message; consumes it when it can.
  std::string DescribeUnexpected(uint8_t marker);

 private:
  [[nodiscard]] bool Take(size_t size, const uint8_t** bytes) {
    if (failed_ || remaining() < size) return FailAtData();
    *bytes = input_.data() + position_;
    position_ += size;
    return true;
  }
  [[nodiscard]] std::optional<uint64_t> TakeBigEndian(size_t size) {
    const uint8_t* bytes = nullptr;
    if (!Take(size, &bytes)) return std::nullopt;
    // The widths MessagePack uses, without a byte loop.
    switch (size) {
      case 1:
        return bytes[0];
      case 2:
        return (uint64_t{bytes[0]} << 8) | bytes[1];
      case 4:
        return (uint64_t{bytes[0]} << 24) | (uint64_t{bytes[1]} << 16) |
               (uint64_t{bytes[2]} << 8) | bytes[3];
      case 8: {
        uint64_t value = 0;
        std::memcpy(&value, bytes, 8);
        return __builtin_bswap64(value);
      }
      default: {
        uint64_t value = 0;
        for (size_t i = 0; i < size; ++i) value = (value << 8) | bytes[i];
        return value;
      }
    }
  }
  std::nullopt_t FailAtMarker();
  bool FailAtData();
  [[nodiscard]] bool SkipValueAt(uint8_t marker);

  std::span<const uint8_t> input_;
  size_t position_ = 0;
  uint8_t put_back_ = 0;
  bool has_put_back_ = false;
  uint32_t nesting_budget_;
  bool failed_ = false;
  BufferReadError error_;
};

}  // namespace adblock

#endif  // COMPONENTS_TALVEX_SHIELDS_ENGINE_SERIALIZATION_MSGPACK_READER_H_
