// Building and checking raw messages in tests of generated interfaces.
//
//   auto bytes = mojo::test::BuildMessageBytes(kOrdinal, flags, params);
//   mojo::test::ValidationOutcome out =
//       mojo::test::ValidateRequest<zelko::mojom::Foo>(bytes);
//   EXPECT_EQ(out.report, "Validation failed for zelko.mojom.Foo [...]");
#ifndef MOJO_PUBLIC_CPP_TEST_SUPPORT_MESSAGE_TEST_UTIL_H_
#define MOJO_PUBLIC_CPP_TEST_SUPPORT_MESSAGE_TEST_UTIL_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"

namespace mojo::test {

// The bytes of a message whose parameter record is `params`; handles that
// the record carries are appended to `handles` when given.
template <typename Params>
std::vector<uint8_t> BuildMessageBytes(uint32_t ordinal, uint32_t flags, Params& params,
                                       std::vector<ScopedMessagePipeHandle>* handles = nullptr) {
  Message message(ordinal, flags);
  internal::StructCodec<Params>::Write(params, message.encoder());
  RawMessage raw = message.TakeRaw();
  if (handles) {
    for (auto& handle : raw.handles)
      handles->push_back(std::move(handle));
  }
  return std::move(raw.bytes);
}

// The parameter record's bytes (without the 48-byte header) of a message
// built above.
inline std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& message) {
  return std::vector<uint8_t>(message.begin() + Message::kHeaderV2Size, message.end());
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
inline void PutU64(std::vector<uint8_t>& bytes, size_t offset, uint64_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
inline uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}
inline uint64_t GetU64(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

// Where the encoded pointer at `at` points to.
inline size_t Follow(const std::vector<uint8_t>& bytes, size_t at) {
  return at + static_cast<size_t>(GetU64(bytes, at));
}

struct ValidationOutcome {
  bool accepted = false;
  std::string report;  // the bad-message report, empty when accepted
};

template <typename Validator>
ValidationOutcome RunValidator(std::vector<uint8_t> bytes, size_t num_handles) {
  BadMessageObserver observer;
  std::vector<ScopedMessagePipeHandle> handles;
  for (size_t i = 0; i < num_handles; ++i)
    handles.push_back(std::move(MessagePipe().handle0));
  Message message = Message::FromRaw(RawMessage(std::move(bytes), std::move(handles)));
  ValidationOutcome outcome;
  outcome.accepted = message.ValidateHeader() && Validator::Accept(&message);
  outcome.report = observer.last_report();
  return outcome;
}

template <typename Interface>
ValidationOutcome ValidateRequest(std::vector<uint8_t> bytes, size_t num_handles = 0) {
  return RunValidator<typename Interface::RequestValidator_>(std::move(bytes), num_handles);
}

template <typename Interface>
ValidationOutcome ValidateResponse(std::vector<uint8_t> bytes, size_t num_handles = 0) {
  return RunValidator<typename Interface::ResponseValidator_>(std::move(bytes), num_handles);
}

}  // namespace mojo::test

#endif  // MOJO_PUBLIC_CPP_TEST_SUPPORT_MESSAGE_TEST_UTIL_H_
