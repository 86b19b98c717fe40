/*
 * Keeps the books for one validation pass: three cursors, for memory, handles and associated
 * endpoints, that only move forward, plus a nesting depth and the first error. A caller resolves a
 * pointer with ReadPointer() and then claims the object it leads to, either directly or through a
 * struct header check. A check that refuses goes through Fail(), whose false result is passed
 * straight back.
 */
#include "mojo/public/cpp/bindings/lib/validation_context.h"

#include <utility>

#include "base/logging.h"
#include "mojo/public/cpp/bindings/message.h"

namespace mojo {
namespace internal {
namespace {

// Gives null for kField, since that text needs the field number, which FailNull() appends itself.
const char* NullText(const NullContext& where) {
  switch (where.where) {
    case NullContext::kArrayOfPointers:
    case NullContext::kMapKeys:
      return "null in array expecting valid pointers";
    case NullContext::kArrayOfUnions:
      return "null in array expecting valid unions";
    case NullContext::kArrayOfHandles:
      return "invalid handle in array expecting valid handles";
    case NullContext::kField:
      break;
  }
  return nullptr;
}

}  // namespace

ValidationContext::ValidationContext(const uint8_t* data, size_t data_size, size_t start,
                                     size_t num_handles, size_t num_associated_endpoints,
                                     Message* message, std::string description)
    : data_(data),
      data_size_(data_size),
      next_unclaimed_(start),
      num_handles_(num_handles),
      num_associated_endpoints_(num_associated_endpoints),
      message_(message),
      description_(std::move(description)) {}

ValidationContext::~ValidationContext() = default;

bool ValidationContext::Fail(ValidationError error, std::string detail) {
  // A later error is dropped whole, so one context logs and reports its message at most once.
  if (error_ != VALIDATION_ERROR_NONE)
    return false;
  error_ = error;
  detail_ = std::move(detail);
  if (message_) {
    if (detail_.empty())
      LOG(ERROR) << "Invalid message: " << ValidationErrorToString(error_);
    else
      LOG(ERROR) << "Invalid message: " << ValidationErrorToString(error_) << " (" << detail_
                 << ")";
    message_->NotifyBadMessage(FormatValidationFailure(description_, error_, detail_));
  }
  return false;
}

bool ValidationContext::FailNull(const NullContext& where) {
  if (const char* text = NullText(where))
    return Fail(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, text);
  return Fail(VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
              "null field " + std::to_string(where.field_number));
}

bool ValidationContext::FailInvalidHandle(const NullContext& where, bool associated) {
  ValidationError error = associated ? VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID
                                     : VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE;
  if (where.where != NullContext::kField)
    return Fail(error, associated ? "invalid associated endpoint in array expecting valid ones"
                                  : "invalid handle in array expecting valid handles");
  return Fail(error, "invalid field " + std::to_string(where.field_number));
}

std::optional<size_t> ValidationContext::ReadPointer(size_t slot, bool* ok) {
  *ok = true;
  // Get() gives 0 for a slot outside the data, which would pass here as a null pointer; the caller
  // must have checked the slot.
  uint64_t relative = Get<uint64_t>(slot);
  if (relative == 0)
    return std::nullopt;
  // Compares by subtraction so that no sum can wrap. With 64 bytes of data and slot 32, a relative
  // value of 32 passes and gives target 64, the very end, so the object's own extent still has to
  // be checked or claimed.
  if (relative > data_size_ || slot > data_size_ - relative) {
    *ok = Fail(VALIDATION_ERROR_ILLEGAL_POINTER);
    return std::nullopt;
  }
  size_t target = slot + static_cast<size_t>(relative);
  if (target % 8 != 0) {
    *ok = Fail(VALIDATION_ERROR_MISALIGNED_OBJECT);
    return std::nullopt;
  }
  return target;
}

bool ValidationContext::ClaimMemory(size_t offset, size_t size) {
  if (offset % 8 != 0)
    return Fail(VALIDATION_ERROR_MISALIGNED_OBJECT);
  // After a claim of [0, 16) an object at 8 is refused and one at 24 is accepted; the skipped
  // bytes can then no longer be claimed.
  if (offset < next_unclaimed_ || !InBounds(offset, size))
    return Fail(VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  next_unclaimed_ = offset + size;
  return true;
}

bool ValidationContext::ClaimHandle(uint32_t index) {
  if (index < next_handle_ || index >= num_handles_)
    return Fail(VALIDATION_ERROR_ILLEGAL_HANDLE);
  // Moves past the claimed index, so no handle is claimed twice, while skipping an index is
  // allowed.
  next_handle_ = size_t{index} + 1;
  return true;
}

bool ValidationContext::ClaimAssociatedEndpoint(uint32_t index) {
  if (index < next_associated_endpoint_ || index >= num_associated_endpoints_)
    return Fail(VALIDATION_ERROR_ILLEGAL_INTERFACE_ID);
  next_associated_endpoint_ = size_t{index} + 1;
  return true;
}

bool ValidationContext::ValidateStructHeader(size_t offset, uint32_t v0_size) {
  if (!InBounds(offset, 8))
    return Fail(VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  uint32_t num_bytes = Get<uint32_t>(offset);
  uint32_t version = Get<uint32_t>(offset + 4);
  // With a v0_size of 16, version 0 must say 16, while version 1 may say 24; all 24 bytes are then
  // claimed, including the part beyond version 0.
  if (num_bytes < 8 || (version == 0 && num_bytes != v0_size) ||
      (version > 0 && num_bytes < v0_size)) {
    return Fail(VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  }
  return ClaimMemory(offset, num_bytes);
}

bool ValidationContext::ValidateStructHeaderExact(size_t offset, uint32_t size) {
  if (!InBounds(offset, 8))
    return Fail(VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  if (Get<uint32_t>(offset) != size || Get<uint32_t>(offset + 4) != 0)
    return Fail(VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  return ClaimMemory(offset, size);
}

bool ValidationContext::EnterObject() {
  // A refusal leaves the depth unchanged, so LeaveObject() must not follow it; ScopedObjectDepth
  // keeps track of this in entered_.
  if (depth_ >= kMaxRecursionDepth)
    return Fail(VALIDATION_ERROR_MAX_RECURSION_DEPTH);
  ++depth_;
  return true;
}

}  // namespace internal
}  // namespace mojo
