// One interface message: a header (interface id, ordinal, flags, request id)
// followed by the parameter record, plus the handles and associated
// endpoints it transfers. Built by proxies and responders, read by stubs and
// response forwarders after validation.
//
// Header layout (little-endian), version 2, 48 bytes:
//   0 num_bytes  4 version  8 interface_id  12 name (ordinal)  16 flags
//   20 trace nonce  24 request_id  32 payload pointer
//   40 pointer to the array of associated interface ids (or null)
// Version 0 (24 bytes) and 1 (32 bytes, with request id) are read as well;
// their payload follows the header directly.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mojo/public/cpp/bindings/lib/decoder.h"
#include "mojo/public/cpp/bindings/lib/encoder.h"
#include "mojo/public/cpp/bindings/lib/validation_context.h"
#include "mojo/public/cpp/bindings/scoped_interface_endpoint_handle.h"
#include "mojo/public/cpp/system/message_pipe.h"

namespace mojo {

class Message {
 public:
  static constexpr uint32_t kFlagExpectsResponse = 1u << 0;
  static constexpr uint32_t kFlagIsResponse = 1u << 1;
  static constexpr uint32_t kFlagIsSync = 1u << 2;

  static constexpr size_t kHeaderV0Size = 24;
  static constexpr size_t kHeaderV1Size = 32;
  static constexpr size_t kHeaderV2Size = 48;

  // A null message.
  Message();
  // A new message to send, with a version-2 header; the parameter record is
  // written next through encoder().
  Message(uint32_t name, uint32_t flags);
  // A message as it arrived; nothing in it is trusted until ValidateHeader()
  // has succeeded.
  static Message FromRaw(RawMessage raw);

  Message(Message&&);
  Message& operator=(Message&&);
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message();

  bool IsNull() const { return bytes().empty(); }

  uint32_t interface_id() const;
  void set_interface_id(uint32_t id);
  uint32_t name() const;
  uint32_t flags() const;
  bool has_flag(uint32_t flag) const { return (flags() & flag) != 0; }
  void set_flags(uint32_t flags);
  uint64_t request_id() const;
  void set_request_id(uint64_t id);
  uint32_t header_version() const;

  const uint8_t* data() const { return bytes().data(); }
  size_t data_num_bytes() const { return bytes().size(); }
  // Offset of the parameter record, and the end of the bytes that the
  // record and its children may use.
  size_t payload_offset() const { return payload_offset_; }
  size_t payload_end() const { return payload_end_; }

  // Building.
  internal::Encoder& encoder() { return encoder_; }
  // Received.
  std::vector<ScopedMessagePipeHandle>* mutable_handles() { return &handles_; }
  std::vector<ScopedInterfaceEndpointHandle>* mutable_associated_endpoint_handles() {
    return &associated_endpoints_;
  }
  const std::vector<uint32_t>& associated_interface_ids() const {
    return associated_interface_ids_;
  }

  // Checks the header of a received message: its size at its version, that
  // the flags go together, that a request id is present where needed, and
  // where the payload and the associated ids array lie. Reports failures.
  bool ValidateHeader();

  // A validation context for the parameter record.
  internal::ValidationContext MakeValidationContext(std::string description);
  internal::Decoder MakeDecoder();

  // Sending side: gives each attached associated endpoint an id on the
  // carrying pipe (through `controller`) and writes the id array.
  void SerializeAssociatedEndpointHandles(AssociatedGroupController* controller);
  // Receiving side: turns the arrived ids into local endpoint handles. False
  // when an id is not one the peer may use.
  bool DeserializeAssociatedEndpointHandles(AssociatedGroupController* controller,
                                            bool peer_allocates_with_namespace_bit);

  // Raises the bad-message report with `text` (see bad_message.h) and
  // marks the message, so that its pipe is closed.
  void NotifyBadMessage(const std::string& text);
  bool is_bad() const { return bad_; }
  // Who hears about a bad message first (the receiving endpoint, to close
  // its pipe); the report is raised in any case.
  void set_bad_message_observer(std::function<void(const std::string&)> observer) {
    bad_message_observer_ = std::move(observer);
  }

  // The bytes and handles as they go into a pipe.
  RawMessage TakeRaw();

 private:
  const std::vector<uint8_t>& bytes() const {
    return received_ ? received_bytes_ : encoder_.bytes();
  }
  uint8_t* mutable_data();

  bool received_ = false;
  internal::Encoder encoder_;
  std::vector<uint8_t> received_bytes_;
  std::vector<ScopedMessagePipeHandle> handles_;
  std::vector<ScopedInterfaceEndpointHandle> associated_endpoints_;
  std::vector<uint32_t> associated_interface_ids_;
  size_t payload_offset_ = kHeaderV2Size;
  size_t payload_end_ = 0;
  bool header_valid_ = false;
  bool bad_ = false;
  std::function<void(const std::string&)> bad_message_observer_;
};

namespace internal {

// The two reserved ordinals of the bindings' own control messages.
inline constexpr uint32_t kRunMessageId = 0xFFFFFFFF;
inline constexpr uint32_t kRunOrClosePipeMessageId = 0xFFFFFFFE;

inline bool IsControlMessage(const Message& message) {
  return message.name() == kRunMessageId || message.name() == kRunOrClosePipeMessageId;
}

// Flag checks of the generated validators.
bool ValidateRequestFlags(ValidationContext& context, const Message& message,
                          bool expects_response);
bool ValidateResponseFlags(ValidationContext& context, const Message& message);

// Reports a reading failure after validation: the description is
// "<interface>.<ordinal> " for a call and "<interface>.<ordinal>  response"
// for a reply.
void ReportDeserializationFailure(Message* message, const char* interface_name,
                                  uint32_t ordinal, bool is_response);

}  // namespace internal
}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_MESSAGE_H_
