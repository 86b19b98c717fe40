/*
 * Writes, reads and checks message headers, and converts associated endpoints to numeric ids and
 * back. The bytes live in encoder_ for a message built here and in received_bytes_ for one that
 * arrived; received_ picks the buffer. On arrival ValidateHeader() must succeed first, because it
 * sets the payload range and the id list on which the validation context, the decoder and
 * DeserializeAssociatedEndpointHandles() rely. A message to be sent is filled through the encoder,
 * then goes through SerializeAssociatedEndpointHandles() before TakeRaw().
 */
#include "mojo/public/cpp/bindings/message.h"

#include <cstring>
#include <utility>

#include "base/logging.h"
#include "mojo/public/cpp/bindings/lib/decoder.h"

namespace mojo {
namespace {

constexpr size_t kNumBytesOffset = 0;
constexpr size_t kVersionOffset = 4;
constexpr size_t kInterfaceIdOffset = 8;
constexpr size_t kNameOffset = 12;
constexpr size_t kFlagsOffset = 16;
constexpr size_t kRequestIdOffset = 24;
constexpr size_t kPayloadPointerOffset = 32;
constexpr size_t kInterfaceIdsPointerOffset = 40;

// Out-of-range reads give 0, so the accessors also work on a null or truncated message; memcpy
// avoids any alignment demand.
template <typename T>
T ReadAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset <= bytes.size() && sizeof(T) <= bytes.size() - offset)
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

Message::Message() = default;

// Pointers are stored as the distance from their own slot: 48 - 32 = 16 in slot 32 leads to offset
// 48.
Message::Message(uint32_t name, uint32_t flags) {
  size_t header = encoder_.Allocate(kHeaderV2Size);
  encoder_.Put<uint32_t>(header + kNumBytesOffset, kHeaderV2Size);
  encoder_.Put<uint32_t>(header + kVersionOffset, 2);
  encoder_.Put<uint32_t>(header + kNameOffset, name);
  encoder_.Put<uint32_t>(header + kFlagsOffset, flags);
  // The payload follows the header.
  encoder_.Put<uint64_t>(header + kPayloadPointerOffset, kHeaderV2Size - kPayloadPointerOffset);
  header_valid_ = true;
}

Message Message::FromRaw(RawMessage raw) {
  Message message;
  // Switches the accessors to received_bytes_. The payload range keeps its defaults, offset 48 and
  // end 0, until ValidateHeader() sets it.
  message.received_ = true;
  message.received_bytes_ = std::move(raw.bytes);
  message.handles_ = std::move(raw.handles);
  return message;
}

Message::Message(Message&&) = default;
Message& Message::operator=(Message&&) = default;
Message::~Message() = default;

uint8_t* Message::mutable_data() {
  return received_ ? received_bytes_.data() : const_cast<uint8_t*>(encoder_.bytes().data());
}

uint32_t Message::interface_id() const { return ReadAt<uint32_t>(bytes(), kInterfaceIdOffset); }
void Message::set_interface_id(uint32_t id) {
  if (bytes().size() >= kHeaderV0Size)
    std::memcpy(mutable_data() + kInterfaceIdOffset, &id, sizeof(id));
}
uint32_t Message::name() const { return ReadAt<uint32_t>(bytes(), kNameOffset); }
uint32_t Message::flags() const { return ReadAt<uint32_t>(bytes(), kFlagsOffset); }
void Message::set_flags(uint32_t flags) {
  if (bytes().size() >= kHeaderV0Size)
    std::memcpy(mutable_data() + kFlagsOffset, &flags, sizeof(flags));
}
uint32_t Message::header_version() const { return ReadAt<uint32_t>(bytes(), kVersionOffset); }
uint64_t Message::request_id() const {
  // In a version-0 message the payload already starts at offset 24 and must not be read as an id.
  if (header_version() < 1)
    return 0;
  return ReadAt<uint64_t>(bytes(), kRequestIdOffset);
}
void Message::set_request_id(uint64_t id) {
  // Size alone is not enough: a version-0 message with 8 payload bytes also has 32 bytes, and the
  // write would overwrite that payload.
  if (bytes().size() >= kHeaderV1Size && header_version() >= 1)
    std::memcpy(mutable_data() + kRequestIdOffset, &id, sizeof(id));
}

bool Message::ValidateHeader() {
  const std::vector<uint8_t>& data = bytes();
  // Passing this makes a failure below mark the message as bad and raise the report.
  internal::ValidationContext context(data.data(), data.size(), 0, handles_.size(), 0, this,
                                      "message header");
  if (!context.InBounds(0, 8))
    return context.Fail(internal::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
  uint32_t num_bytes = context.Get<uint32_t>(kNumBytesOffset);
  uint32_t version = context.Get<uint32_t>(kVersionOffset);
  // Versions above 2 may have a longer header, such as version 3 with 56 bytes; versions 0 and 1
  // must match exactly.
  if ((version == 0 && num_bytes != kHeaderV0Size) ||
      (version == 1 && num_bytes != kHeaderV1Size) ||
      (version >= 2 && num_bytes < kHeaderV2Size)) {
    return context.Fail(internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
  }
  if (!context.ClaimMemory(0, num_bytes))
    return false;

  uint32_t flags = context.Get<uint32_t>(kFlagsOffset);
  bool expects_response = flags & kFlagExpectsResponse;
  bool is_response = flags & kFlagIsResponse;
  if (expects_response && is_response)
    return context.Fail(internal::VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
  if ((expects_response || is_response) && version < 1)
    return context.Fail(internal::VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID);

  // For versions 0 and 1 these values stand; version 2 and later replace the offset and, if there
  // is an id array, the end.
  payload_offset_ = num_bytes;
  payload_end_ = data.size();
  associated_interface_ids_.clear();
  if (version >= 2) {
    bool ok = true;
    std::optional<size_t> payload = context.ReadPointer(kPayloadPointerOffset, &ok);
    if (!ok)
      return false;
    if (!payload || *payload < num_bytes)
      return context.Fail(internal::VALIDATION_ERROR_ILLEGAL_POINTER);
    payload_offset_ = *payload;

    std::optional<size_t> ids = context.ReadPointer(kInterfaceIdsPointerOffset, &ok);
    if (!ok)
      return false;
    if (ids) {
      if (*ids < payload_offset_ || !context.InBounds(*ids, 8))
        return context.Fail(internal::VALIDATION_ERROR_ILLEGAL_POINTER);
      uint32_t array_bytes = context.Get<uint32_t>(*ids);
      uint32_t count = context.Get<uint32_t>(*ids + 4);
      // The sum is made in 64 bits: a count of 0x40000000 times 4 would be 0 in 32 bits, and an
      // array of 8 bytes would pass.
      if (array_bytes < 8 + uint64_t{count} * 4)
        return context.Fail(internal::VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
      if (!context.InBounds(*ids, array_bytes))
        return context.Fail(internal::VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
      // Comes after the bounds check, so a false count cannot demand more memory than the message
      // itself takes.
      associated_interface_ids_.reserve(count);
      for (uint32_t i = 0; i < count; ++i)
        associated_interface_ids_.push_back(context.Get<uint32_t>(*ids + 8 + size_t{i} * 4));
      // The payload's objects may not reach into the id array.
      payload_end_ = *ids;
    }
  }
  if (payload_offset_ > payload_end_)
    return context.Fail(internal::VALIDATION_ERROR_ILLEGAL_POINTER);
  header_valid_ = true;
  return true;
}

internal::ValidationContext Message::MakeValidationContext(std::string description) {
  // Counts the arrived ids, not associated_endpoints_, so validation can run before the ids become
  // handles.
  size_t num_associated =
      received_ ? associated_interface_ids_.size() : encoder_.associated_endpoints().size();
  size_t end = received_ ? payload_end_ : bytes().size();
  // Ending at payload_end_ keeps payload objects out of the id array. The context holds raw
  // pointers to this message and its bytes, so the message must not be moved or resized while the
  // context is in use.
  return internal::ValidationContext(data(), end, payload_offset_,
                                     received_ ? handles_.size() : 0, num_associated, this,
                                     std::move(description));
}

internal::Decoder Message::MakeDecoder() {
  size_t end = received_ ? payload_end_ : bytes().size();
  return internal::Decoder(data(), end, &handles_, &associated_endpoints_);
}

// Call this once the payload is complete: the receiver takes the start of the id array as the
// payload's end, so an object written after it would be refused. With no endpoints attached, the
// pointer to the array is not written.
void Message::SerializeAssociatedEndpointHandles(AssociatedGroupController* controller) {
  auto& endpoints = encoder_.associated_endpoints();
  if (endpoints.empty())
    return;
  std::vector<uint32_t> ids;
  ids.reserve(endpoints.size());
  for (auto& endpoint : endpoints)
    ids.push_back(controller->AssociateInterface(std::move(endpoint)));
  endpoints.clear();
  size_t array = encoder_.Allocate(8 + ids.size() * 4);
  encoder_.Put<uint32_t>(array, static_cast<uint32_t>(8 + ids.size() * 4));
  encoder_.Put<uint32_t>(array + 4, static_cast<uint32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i)
    encoder_.Put<uint32_t>(array + 8 + i * 4, ids[i]);
  encoder_.EncodePointer(kInterfaceIdsPointerOffset, array);
}

bool Message::DeserializeAssociatedEndpointHandles(AssociatedGroupController* controller,
                                                   bool peer_allocates_with_namespace_bit) {
  associated_endpoints_.clear();
  for (uint32_t id : associated_interface_ids_) {
    // If the peer allocates with the namespace bit, an id without it is refused, and the other way
    // round. One bad id also drops the handles already made, so the caller gets all of them or
    // none.
    bool has_bit = (id & kInterfaceIdNamespaceMask) != 0;
    if (!IsValidInterfaceId(id) || IsPrimaryInterfaceId(id) ||
        has_bit != peer_allocates_with_namespace_bit) {
      associated_endpoints_.clear();
      return false;
    }
    ScopedInterfaceEndpointHandle handle = controller->CreateLocalEndpointHandle(id);
    if (!handle.is_valid()) {  // an id that is already in use
      associated_endpoints_.clear();
      return false;
    }
    associated_endpoints_.push_back(std::move(handle));
  }
  return true;
}

void Message::NotifyBadMessage(const std::string& text) {
  // Set before the callbacks run, so the observer and the handler already find is_bad() true.
  bad_ = true;
  if (bad_message_observer_)
    bad_message_observer_(text);
  internal::ReportBadMessageText(text);
}

// The raw form has only bytes and handles, so associated endpoints must have become ids before
// this call.
RawMessage Message::TakeRaw() {
  std::vector<uint8_t> bytes = received_ ? std::move(received_bytes_) : encoder_.TakeBytes();
  std::vector<ScopedMessagePipeHandle> handles =
      received_ ? std::move(handles_) : encoder_.TakeHandles();
  return RawMessage(std::move(bytes), std::move(handles));
}

namespace internal {

// A call without a reply must carry neither flag; kFlagIsSync is not looked at.
bool ValidateRequestFlags(ValidationContext& context, const Message& message,
                          bool expects_response) {
  bool ok = expects_response ? (message.has_flag(Message::kFlagExpectsResponse) &&
                                !message.has_flag(Message::kFlagIsResponse))
                             : (!message.has_flag(Message::kFlagExpectsResponse) &&
                                !message.has_flag(Message::kFlagIsResponse));
  return ok || context.Fail(VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
}

bool ValidateResponseFlags(ValidationContext& context, const Message& message) {
  bool ok = message.has_flag(Message::kFlagIsResponse) &&
            !message.has_flag(Message::kFlagExpectsResponse);
  return ok || context.Fail(VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS);
}

void ReportDeserializationFailure(Message* message, const char* interface_name,
                                  uint32_t ordinal, bool is_response) {
  std::string description = std::string(interface_name) + "." + std::to_string(ordinal) + " " +
                            (is_response ? " response" : "");
  // A new context starts without an error, so Fail() does report here. Nothing is claimed through
  // it, hence the zero counts.
  ValidationContext context(message->data(), message->data_num_bytes(), 0, 0, 0, message,
                            std::move(description));
  context.Fail(VALIDATION_ERROR_DESERIALIZATION_FAILED);
}

}  // namespace internal
}  // namespace mojo
