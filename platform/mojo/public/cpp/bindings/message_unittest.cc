/*
 * Checks that header fields come back after a message is reduced to its raw form and rebuilt, that
 * an older, shorter header is still read, and how deserialization failures are worded. Each test
 * builds its own messages and uses no real pipe. The last one also replaces the bad-message
 * handler, which outlives the test unless it is put back.
 */
#include "mojo/public/cpp/bindings/message.h"

#include <vector>

#include "gtest/gtest.h"

namespace mojo {
namespace {

TEST(MessageTest, HeaderFieldsSurviveThePipe) {
  Message message(7, Message::kFlagExpectsResponse | Message::kFlagIsSync);
  message.set_interface_id(3);
  message.set_request_id(0x1122334455667788ull);
  size_t payload = message.encoder().Allocate(8);
  EXPECT_EQ(payload, Message::kHeaderV2Size);
  message.encoder().Put<uint32_t>(payload, 8);

  Message received = Message::FromRaw(message.TakeRaw());
  ASSERT_TRUE(received.ValidateHeader());
  EXPECT_EQ(received.name(), 7u);
  EXPECT_EQ(received.interface_id(), 3u);
  EXPECT_TRUE(received.has_flag(Message::kFlagExpectsResponse));
  EXPECT_TRUE(received.has_flag(Message::kFlagIsSync));
  EXPECT_FALSE(received.has_flag(Message::kFlagIsResponse));
  EXPECT_EQ(received.request_id(), 0x1122334455667788ull);
  EXPECT_EQ(received.payload_offset(), Message::kHeaderV2Size);
  EXPECT_EQ(received.payload_end(), received.data_num_bytes());
}

TEST(MessageTest, OlderHeaderVersionsAreRead) {
  std::vector<uint8_t> bytes(32 + 8, 0);
  // Six 32-bit words fill bytes 0 to 23, so the 64-bit request id goes at 24 and ends at 32, where
  // the payload is expected to start.
  uint32_t words[] = {32, 1, 0, 9, Message::kFlagIsResponse, 0};
  std::memcpy(bytes.data(), words, sizeof(words));
  uint64_t request_id = 42;
  std::memcpy(bytes.data() + 24, &request_id, 8);
  Message message = Message::FromRaw(RawMessage(std::move(bytes), {}));
  ASSERT_TRUE(message.ValidateHeader());
  EXPECT_EQ(message.request_id(), 42u);
  EXPECT_EQ(message.payload_offset(), 32u);
}

TEST(MessageTest, DeserializationFailureUsesTheOrdinalDescription) {
  std::vector<std::string> reports;
  auto previous = internal::SwapBadMessageHandler(
      [&](const std::string& text) { reports.push_back(text); });
  Message message(2, 0);
  internal::ReportDeserializationFailure(&message, "a.mojom.I", 2, false);
  internal::ReportDeserializationFailure(&message, "a.mojom.I", 2, true);
  // Restored before the ASSERT, which returns early on failure; the lambda holds a reference to
  // the local reports and must not stay installed.
  internal::SwapBadMessageHandler(std::move(previous));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "Validation failed for a.mojom.I.2  [VALIDATION_ERROR_DESERIALIZATION_FAILED]");
  EXPECT_EQ(reports[1],
            "Validation failed for a.mojom.I.2  response [VALIDATION_ERROR_DESERIALIZATION_FAILED]");
  // Reporting also marks the message itself bad.
  EXPECT_TRUE(message.is_bad());
}

}  // namespace
}  // namespace mojo
