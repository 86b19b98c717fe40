/*
 * Replays known-answer files against Strobe128, then runs a live sender and receiver against each
 * other. The entries of one JSON file run in order on a single transcript, and the whole 200-byte
 * state is compared after each, so the first mismatch in a file is the one to look at: later
 * states build on it. The live test needs no stored answers, since two transcripts agree only
 * while they run mirrored operations over the same bytes.
 */
#include "components/p3a/threshold_aggregation/strobe128.h"

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace threshold_aggregation {
namespace {

// The STROBE-128 known-answer tests of the StrobeGo project, as kept by
// strobe-rs (MIT; test/data/strobe/LICENSE): each file is a sequence of
// operations on one transcript with the full state after each of them.
std::optional<base::Value::Dict> ReadVectorFile(const std::string& name) {
  std::string text;
  if (!base::ReadFileToString(
          base::FilePath(base::test::SourceRoot())
              .Append("components/p3a/threshold_aggregation/test/data/strobe")
              .Append(name),
          &text)) {
    // An unreadable file gives the same empty result as text that is not a JSON dictionary; the
    // caller's ASSERT_TRUE stops the test in both cases.
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(text);
}

// "init" has no row here because the constructor performs it and Operate() cannot, so the caller
// must handle that name first. Any other unlisted name gives nullopt and fails the test.
std::optional<StrobeOperation> OperationNamed(const std::string& name) {
  static constexpr std::pair<const char*, StrobeOperation> kNames[] = {
      {"AD", StrobeOperation::kAd},           {"KEY", StrobeOperation::kKey},
      {"PRF", StrobeOperation::kPrf},         {"send_CLR", StrobeOperation::kSendClr},
      {"recv_CLR", StrobeOperation::kRecvClr}, {"send_ENC", StrobeOperation::kSendEnc},
      {"recv_ENC", StrobeOperation::kRecvEnc}, {"send_MAC", StrobeOperation::kSendMac},
      {"recv_MAC", StrobeOperation::kRecvMac}, {"RATCHET", StrobeOperation::kRatchet},
  };
  for (const auto& [text, operation] : kNames) {
    if (name == text) {
      return operation;
    }
  }
  return std::nullopt;
}

std::string StateHex(const Strobe128& strobe) {
  return base::ToLowerASCII(base::HexEncode(strobe.state_bytes()));
}

class StrobeVectorTest : public testing::TestWithParam<const char*> {};

TEST_P(StrobeVectorTest, EveryOperationLeavesThePublishedState) {
  std::optional<base::Value::Dict> file = ReadVectorFile(GetParam());
  ASSERT_TRUE(file);
  ASSERT_EQ(file->FindInt("security"), 128);
  const std::string* label = file->FindString("proto_string");
  const base::Value::List* operations = file->FindList("operations");
  ASSERT_TRUE(label && operations && !operations->empty());

  // Strobe128 has no default constructor and cannot be moved, so the optional keeps room for it
  // until "init" builds it in place. That entry has to come first, because the others dereference
  // the optional.
  std::optional<Strobe128> strobe;
  size_t index = 0;
  for (const base::Value& entry : *operations) {
    const base::Value::Dict& operation = entry.GetDict();
    const std::string& name = *operation.FindString("name");
    SCOPED_TRACE(testing::Message() << GetParam() << " #" << index++ << " "
                                    << name);
    // This buffer is both input and output: Operate() works in place, so the bytes compared with
    // "output" below are the ones it left here.
    std::vector<uint8_t> data;
    ASSERT_TRUE(
        base::HexStringToBytes(*operation.FindString("input_data"), &data));
    if (name == "init") {
      strobe.emplace(*label);
    } else {
      std::optional<StrobeOperation> kind = OperationNamed(name);
      ASSERT_TRUE(kind);
      // Flags left out of an entry count as false, which means plain data in a new frame.
      const std::optional<bool> mac_matched = strobe->Operate(
          *kind, data,
          operation.FindBool("meta").value_or(false) ? StrobeFraming::kMeta
                                                     : StrobeFraming::kData,
          operation.FindBool("stream").value_or(false)
              ? StrobeContinuation::kContinued
              : StrobeContinuation::kNewFrame);
      // The files' recv_MAC is given the wrong MAC on purpose.
      EXPECT_EQ(mac_matched.has_value(), *kind == StrobeOperation::kRecvMac);
      // Having no result and having a rejected MAC both become false here, so only an accepted MAC
      // fails this line.
      EXPECT_FALSE(mac_matched.value_or(false));
      if (const std::string* output = operation.FindString("output")) {
        EXPECT_EQ(base::ToLowerASCII(base::HexEncode(data)), *output);
      }
    }
    EXPECT_EQ(StateHex(*strobe), *operation.FindString("state_after"));
  }
}

INSTANTIATE_TEST_SUITE_P(Published,
                         StrobeVectorTest,
                         testing::Values("simple_test_vector.json",
                                         "meta_test_vector.json",
                                         "streaming_test_vector.json",
                                         "boundary_test_vector.json"));

TEST(Strobe128Test, ReceiverDecryptsAndAcceptsTheSendersMac) {
  const std::vector<uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 8};
  // The pieces add up to 47 + 42 + 40 + 40 = 169 bytes, three more than the 166-byte rate, so the
  // permutation runs in mid-message wherever the block starts. Keep it above 166 when editing.
  const std::string message = "a message longer than one block of the sponge, "
                              "so that the cipher crosses a permutation: "
                              "0123456789012345678901234567890123456789"
                              "0123456789012345678901234567890123456789";
  Strobe128 sender("transport");
  Strobe128 receiver("transport");
  sender.Key(key);
  receiver.Key(key);

  std::vector<uint8_t> data(message.begin(), message.end());
  // The plaintext in the buffer is overwritten with ciphertext, and the receiver then decrypts
  // that same buffer.
  sender.SendEnc(data);
  EXPECT_NE(std::string(data.begin(), data.end()), message);
  receiver.RecvEnc(data);
  EXPECT_EQ(std::string(data.begin(), data.end()), message);

  std::vector<uint8_t> mac(16);
  sender.SendMac(mac);
  EXPECT_TRUE(receiver.RecvMac(mac));
  // The transcripts stay in step afterwards.
  std::vector<uint8_t> sender_prf(32), receiver_prf(32);
  sender.Prf(sender_prf);
  receiver.Prf(receiver_prf);
  EXPECT_EQ(sender_prf, receiver_prf);

  // The rejection is checked on a new pair, since the first has already moved past its MAC.
  // Flipping one bit of one byte shows that a near match is refused as well.
  Strobe128 other_sender("transport");
  Strobe128 other_receiver("transport");
  other_sender.Key(key);
  other_receiver.Key(key);
  std::vector<uint8_t> good_mac(16);
  other_sender.SendMac(good_mac);
  good_mac[0] ^= 0x80;
  EXPECT_FALSE(other_receiver.RecvMac(good_mac));
}

}  // namespace
}  // namespace threshold_aggregation
