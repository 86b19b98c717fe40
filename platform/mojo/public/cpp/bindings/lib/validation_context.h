// Checks one serialized message (or a standalone serialized value) before
// anything reads it. Objects must lie inside the data, 8-byte aligned, and be
// claimed in increasing order without overlap, which also rules out pointer
// cycles; handles and associated endpoints are claimed in increasing index
// order. The first error found is kept; a context that belongs to a message
// logs it and raises the bad-message report.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
#define MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "mojo/public/cpp/bindings/lib/validation_errors.h"

namespace mojo {

class Message;

namespace internal {

inline constexpr int kMaxRecursionDepth = 200;

// Where a null or invalid value was found, for the error's detail text.
struct NullContext {
  enum Where { kField, kArrayOfPointers, kArrayOfUnions, kArrayOfHandles, kMapKeys };
  static NullContext Field(int ordinal) { return {kField, ordinal + 1}; }
  Where where;
  int field_number;  // 1-based, for kField
};

class ValidationContext {
 public:
  // `data` holds the objects from `start` on (bytes before it, such as the
  // message header, are already claimed). `description` names what is being
  // validated in reports (an interface's full name); `message` may be null.
  ValidationContext(const uint8_t* data, size_t data_size, size_t start, size_t num_handles,
                    size_t num_associated_endpoints, Message* message,
                    std::string description);
  ValidationContext(const ValidationContext&) = delete;
  ValidationContext& operator=(const ValidationContext&) = delete;
  ~ValidationContext();

  // Records the error (only the first one counts) and returns false.
  bool Fail(ValidationError error, std::string detail = std::string());
  bool FailNull(const NullContext& where);
  bool FailInvalidHandle(const NullContext& where, bool associated);

  ValidationError error() const { return error_; }
  const std::string& detail() const { return detail_; }
  bool ok() const { return error_ == VALIDATION_ERROR_NONE; }
  void set_description(std::string description) { description_ = std::move(description); }

  bool InBounds(size_t offset, size_t size) const {
    return offset <= data_size_ && size <= data_size_ - offset;
  }
  template <typename T>
  T Get(size_t offset) const {
    T value{};
    if (InBounds(offset, sizeof(T)))
      std::memcpy(&value, data_ + offset, sizeof(T));
    return value;
  }

  // Reads the pointer at `slot` (which must be in bounds). Null gives
  // nullopt with ok() still true; a pointer that leaves the data or is
  // misaligned fails.
  std::optional<size_t> ReadPointer(size_t slot, bool* ok);

  // Claims [offset, offset + size): it must be inside the data and start at
  // or after everything claimed so far.
  bool ClaimMemory(size_t offset, size_t size);
  bool ClaimHandle(uint32_t index);
  bool ClaimAssociatedEndpoint(uint32_t index);

  // Checks the struct header at `offset` (already known to be aligned) and
  // claims the struct: version 0 must be exactly `v0_size` bytes, later
  // versions at least that.
  bool ValidateStructHeader(size_t offset, uint32_t v0_size);
  bool ValidateStructHeaderExact(size_t offset, uint32_t size);

  // Object nesting: each pointer followed counts one level.
  bool EnterObject();
  void LeaveObject() { --depth_; }

 private:
  const uint8_t* data_;
  size_t data_size_;
  size_t next_unclaimed_;
  size_t num_handles_;
  size_t next_handle_ = 0;
  size_t num_associated_endpoints_;
  size_t next_associated_endpoint_ = 0;
  int depth_ = 0;
  Message* message_;
  std::string description_;
  ValidationError error_ = VALIDATION_ERROR_NONE;
  std::string detail_;
};

// Nesting guard: leaves the level it entered.
class ScopedObjectDepth {
 public:
  explicit ScopedObjectDepth(ValidationContext& context)
      : context_(context), entered_(context.EnterObject()) {}
  ScopedObjectDepth(const ScopedObjectDepth&) = delete;
  ScopedObjectDepth& operator=(const ScopedObjectDepth&) = delete;
  ~ScopedObjectDepth() {
    if (entered_)
      context_.LeaveObject();
  }
  bool ok() const { return entered_; }

 private:
  ValidationContext& context_;
  bool entered_;
};

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_CONTEXT_H_
