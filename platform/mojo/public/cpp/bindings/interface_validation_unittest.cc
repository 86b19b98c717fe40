// Hostile and malformed input against the generated validators: every case
// is refused with the expected error, without reading outside the data.
#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/bindings/lib/validation_errors.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom-pinger-params.h"

namespace mojo::test {
namespace {

using ::mojo::internal::ValidationError;


// The offset is not checked, so offset + 4 must lie within the vector. memcpy lets it be any byte
// position, aligned or not.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}
void PutU64(std::vector<uint8_t>& bytes, size_t offset, uint64_t value) {
  std::memcpy(bytes.data() + offset, &value, 8);
}
uint64_t GetU64(const std::vector<uint8_t>& bytes, size_t offset) {
  uint64_t value;
  std::memcpy(&value, bytes.data() + offset, 8);
  return value;
}

// Writes the parameters straight through the codec and takes ordinal and flags as given, so a test
// can combine values that do not belong together. Params is a non-const reference because writing
// moves handles and endpoints out of it.
template <typename Params>
std::vector<uint8_t> BuildMessage(uint32_t ordinal, uint32_t flags, Params& params) {
  Message message(ordinal, flags);
  ::mojo::internal::StructCodec<Params>::Write(params, message.encoder());
  // Just the bytes leave the temporary RawMessage; handles attached to it are destroyed with it.
  // HandlesMustBeValidAndInOrder needs them and so builds its message step by step.
  return message.TakeRaw().bytes;
}

// Holds its own copy of the reports, because the observer that collected them dies when Check
// returns.
struct Outcome {
  bool accepted;
  std::vector<std::string> reports;
};

// Runs one message through the header check and then the request or response validator. The bytes
// hold only indexes into the handle list, so num_handles sets how long that list is.
Outcome Check(std::vector<uint8_t> bytes, bool response = false, size_t num_handles = 0) {
  // Must exist before validation starts, or the reports would not be collected.
  mojo::test::BadMessageObserver collector;
  std::vector<ScopedMessagePipeHandle> handles;
  // The other end of each pipe closes as its temporary goes. That is enough here: the tests depend
  // on how many handles arrive, not on where they lead.
  for (size_t i = 0; i < num_handles; ++i)
    handles.push_back(std::move(MessagePipe().handle0));
  Message message = Message::FromRaw(RawMessage(std::move(bytes), std::move(handles)));
  // && stops at a failed header check, so the parameter validator does not run on a refused header
  // and cannot add a second report.
  bool accepted = message.ValidateHeader() &&
                  (response ? PingerResponseValidator::Accept(&message)
                            : PingerRequestValidator::Accept(&message));
  // Ties the two signals together: a refused message must also be marked bad, and an accepted one
  // must not be.
  EXPECT_EQ(accepted, !message.is_bad());
  return {accepted, collector.reports()};
}

constexpr uint32_t kExpects = Message::kFlagExpectsResponse;
constexpr uint32_t kIsResponse = Message::kFlagIsResponse;

std::vector<uint8_t> PingRequest(int32_t value = 5, uint32_t flags = kExpects) {
  internal::Pinger_Ping_Params params(value);
  return BuildMessage(Pinger::kPing_Ordinal, flags, params);
}

// Sets an origin and four fixed elements, as the other tests do when they need a Texts that
// validates. The two tags give the structural cases array elements to damage.
std::vector<uint8_t> FireRequest() {
  internal::Pinger_Fire_Params params;
  params.texts = Texts::New();
  params.texts->origin = imported::Point::New(1, 2);
  params.texts->tags = {"x", "y"};
  params.texts->fixed = {1, 2, 3, 4};
  return BuildMessage(Pinger::kFire_Ordinal, 0, params);
}

TEST(InterfaceValidationTest, WellFormedMessagesPass) {
  EXPECT_TRUE(Check(PingRequest()).accepted);
  EXPECT_TRUE(Check(FireRequest()).accepted);
  internal::Pinger_Ping_ResponseParams reply(3);
  EXPECT_TRUE(Check(BuildMessage(0, kIsResponse, reply), /*response=*/true).accepted);
  // The sync flag plays no part in the flag checks.
  internal::Pinger_Echo_Params echo("e");
  EXPECT_TRUE(
      Check(BuildMessage(Pinger::kEcho_Ordinal, kExpects | Message::kFlagIsSync, echo)).accepted);
}

TEST(InterfaceValidationTest, UnknownOrdinalIsRefusedAndReported) {
  std::vector<uint8_t> bytes = PingRequest();
  // The ordinal is the 32-bit word at byte 12 of the header; size is at 0, version at 4 and flags
  // at 16.
  PutU32(bytes, 12, 5);  // one past the last method
  Outcome outcome = Check(bytes);
  EXPECT_FALSE(outcome.accepted);
  ASSERT_EQ(outcome.reports.size(), 1u);
  EXPECT_EQ(outcome.reports[0],
            "Validation failed for mojo.test.Pinger [VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]");
}

TEST(InterfaceValidationTest, FlagsMustMatchTheMethodKind) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool response;
  };
  // Complete apart from its flags, so the flag check is the one that has to refuse it.
  internal::Pinger_Fire_Params fire;
  fire.texts = Texts::New();
  fire.texts->origin = imported::Point::New();
  fire.texts->fixed = {0, 0, 0, 0};
  internal::Pinger_Ping_ResponseParams reply(1);
  internal::Pinger_Fire_Params fire_reply;
  std::vector<Case> cases;
  cases.push_back({"reply method without expects-response", PingRequest(1, 0), false});
  cases.push_back({"fire-and-forget with expects-response",
                   BuildMessage(Pinger::kFire_Ordinal, kExpects, fire), false});
  cases.push_back({"request marked as response", PingRequest(1, kIsResponse), false});
  // Goes to the response validator, where a reply without kIsResponse is refused just as a request
  // carrying it is above.
  cases.push_back({"reply without is-response", BuildMessage(0, 0, reply), true});
  for (auto& c : cases) {
    Outcome outcome = Check(c.bytes, c.response);
    EXPECT_FALSE(outcome.accepted) << c.name;
    // ASSERT rather than EXPECT: with no report, reports[0] below would read outside the vector.
    ASSERT_EQ(outcome.reports.size(), 1u) << c.name;
    EXPECT_NE(outcome.reports[0].find("VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS"),
              std::string::npos)
        << c.name << ": " << outcome.reports[0];
  }
}

TEST(InterfaceValidationTest, ReplyForFireAndForgetOrdinalIsRefused) {
  std::vector<uint8_t> bytes = FireRequest();
  // Rewrites the flags so that the request looks like a proper reply. The flag check then has
  // nothing to refuse, which leaves the ordinal: Fire has no reply.
  PutU32(bytes, 16, kIsResponse);
  Outcome outcome = Check(bytes, /*response=*/true);
  EXPECT_FALSE(outcome.accepted);
  ASSERT_EQ(outcome.reports.size(), 1u);
  EXPECT_EQ(outcome.reports[0],
            "Validation failed for mojo.test.Pinger response "
            "[VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]");
}

TEST(InterfaceValidationTest, MissingRequiredRecordNamesTheField) {
  // The field number in the expected text counts from 1, so the first field, texts, is field 1.
  internal::Pinger_Fire_Params params;  // texts left null
  Outcome outcome = Check(BuildMessage(Pinger::kFire_Ordinal, 0, params));
  EXPECT_FALSE(outcome.accepted);
  ASSERT_EQ(outcome.reports.size(), 1u);
  EXPECT_EQ(outcome.reports[0],
            "Validation failed for mojo.test.Pinger "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]");
}

TEST(InterfaceValidationTest, HeaderProblems) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE"});
  std::vector<uint8_t> truncated = PingRequest();
  // 20 bytes are fewer than the smallest header used here, 24 bytes.
  truncated.resize(20);
  cases.push_back({"truncated header", truncated, "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE"});
  std::vector<uint8_t> big = PingRequest();
  // Bytes 0 to 3 hold the header's own size. 4096 is more than the whole message, so the header
  // cannot fit.
  PutU32(big, 0, 4096);
  cases.push_back({"header larger than the message", big, "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE"});
  std::vector<uint8_t> v0 = PingRequest();
  // Size and version must agree. The size stays 48, but a version 0 header has 24 bytes.
  PutU32(v0, 4, 0);
  cases.push_back({"version 0 with a 48-byte header", v0,
                   "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER"});
  std::vector<uint8_t> both = PingRequest(1, kExpects | kIsResponse);
  cases.push_back({"expects and is response", both,
                   "VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS"});
  // A version 0 header: the zero fill supplies the version, and size and flags are set by hand. It
  // ends at byte 24, before the request id, so a reply could not be matched to its request.
  std::vector<uint8_t> no_id(24, 0);
  PutU32(no_id, 0, 24);
  PutU32(no_id, 16, kExpects);
  cases.push_back({"response expected without request id", no_id,
                   "VALIDATION_ERROR_MESSAGE_HEADER_MISSING_REQUEST_ID"});
  std::vector<uint8_t> backwards = PingRequest();
  PutU64(backwards, 32, 0);  // null payload pointer
  cases.push_back({"null payload", backwards, "VALIDATION_ERROR_ILLEGAL_POINTER"});
  std::vector<uint8_t> far = PingRequest();
  PutU64(far, 32, uint64_t{1} << 62);
  cases.push_back({"payload pointer past the end", far, "VALIDATION_ERROR_ILLEGAL_POINTER"});
  std::vector<uint8_t> odd = PingRequest();
  // Pointers count from their own slot: 32 + 20 = 52. That is inside the message but not a
  // multiple of 8, so alignment is the reason for the refusal.
  PutU64(odd, 32, 20);
  cases.push_back({"misaligned payload", odd, "VALIDATION_ERROR_MISALIGNED_OBJECT"});
  for (auto& c : cases) {
    Outcome outcome = Check(c.bytes);
    EXPECT_FALSE(outcome.accepted) << c.name;
    ASSERT_EQ(outcome.reports.size(), 1u) << c.name;
    EXPECT_NE(outcome.reports[0].find(c.error), std::string::npos)
        << c.name << ": " << outcome.reports[0];
  }
}

TEST(InterfaceValidationTest, StructuralAttacksOnTheParameters) {
  // Fire's parameter record (at 48) holds one pointer to Texts (at 64).
  const std::vector<uint8_t> base = FireRequest();
  // Pins the layout that the offsets below rely on: the pointer slot at 56 plus 8 gives Texts at
  // 64. If the layout changes, the test stops here instead of damaging the wrong bytes.
  ASSERT_EQ(GetU64(base, 56), 8u);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<Case> cases;
  // Starts from a fresh copy of base each time, so a case holds its own damage and none from
  // earlier cases.
  auto mutate = [&](const char* name, const char* error, auto&& change) {
    std::vector<uint8_t> bytes = base;
    change(bytes);
    cases.push_back({name, std::move(bytes), error});
  };
  // 8 bytes cover the struct header alone and leave no room for the texts pointer.
  mutate("params struct too small", "VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER",
         [](auto& b) { PutU32(b, 48, 8); });
  // The version goes up to 1 along with the size. With version 0 the wrong size would be refused
  // as a bad struct header before the range mattered.
  mutate("params struct larger than the message", "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE",
         [](auto& b) { PutU32(b, 48, 1 << 20); PutU32(b, 52, 1); });
  // Pointers are unsigned forward offsets: a backward one (a cycle) cannot
  // be expressed and reads as pointing past the end.
  mutate("backward pointer (cycle)", "VALIDATION_ERROR_ILLEGAL_POINTER",
         [](auto& b) { PutU64(b, 56, static_cast<uint64_t>(-8)); });
  // 56 - 56 would be byte 0, the start of the message header. As an unsigned distance, -56 is
  // close to 2^64 and so far past the end.
  mutate("pointer back into the header", "VALIDATION_ERROR_ILLEGAL_POINTER",
         [](auto& b) { PutU64(b, 56, static_cast<uint64_t>(-56)); });
  mutate("pointer past the end", "VALIDATION_ERROR_ILLEGAL_POINTER",
         [](auto& b) { PutU64(b, 56, 1 << 20); });
  // 56 + 12 = 68 lies inside the message but is not a multiple of 8.
  mutate("misaligned pointer", "VALIDATION_ERROR_MISALIGNED_OBJECT",
         [](auto& b) { PutU64(b, 56, 12); });
  // Texts at 64: name is its first pointer (at 72), tags its third (at 88).
  mutate("huge string length", "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER", [](auto& b) {
    // The distance counts from the slot, so the string's array header starts at 72 + rel: byte
    // size first, element count 4 bytes later.
    uint64_t rel = GetU64(b, 72);
    PutU32(b, 72 + rel + 4, 0xFFFFFFFF);
  });
  mutate("huge array count", "VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER", [](auto& b) {
    // Two tags take 8 + 2 * 8 = 24 bytes, and the array still declares that size. 0x7FFFFFFF
    // pointers of 8 bytes cannot fit in it.
    uint64_t rel = GetU64(b, 88);
    PutU32(b, 88 + rel + 4, 0x7FFFFFFF);
  });
  mutate("array size past the end", "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE", [](auto& b) {
    uint64_t rel = GetU64(b, 88);
    // 0xFFFFFFF0 is a multiple of 8, so alignment is not at fault; the array simply runs past the
    // end of the message.
    PutU32(b, 88 + rel, 0xFFFFFFF0);
  });
  mutate("required string missing", "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)",
         [](auto& b) { PutU64(b, 72, 0); });
  mutate("null element in array of strings",
         "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null in array expecting valid pointers)",
         [](auto& b) {
           // The first element follows the 8-byte array header, and a zero distance means null.
           uint64_t rel = GetU64(b, 88);
           PutU64(b, 88 + rel + 8, 0);
         });
  // The target stays the same while the slot moves from 72 to 88, so the distance shrinks by 16. A
  // distance of 60, say, would become 44, and both reach byte 132. The string's bytes are already
  // claimed by name, and no range may be claimed twice.
  mutate("two pointers to one object", "VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE", [](auto& b) {
    // tags points at the same string as name.
    PutU64(b, 88, GetU64(b, 72) + (72 - 88));
  });
  for (auto& c : cases) {
    Outcome outcome = Check(c.bytes);
    EXPECT_FALSE(outcome.accepted) << c.name;
    ASSERT_EQ(outcome.reports.size(), 1u) << c.name;
    EXPECT_NE(outcome.reports[0].find(c.error), std::string::npos)
        << c.name << ": " << outcome.reports[0];
  }
}

TEST(InterfaceValidationTest, HandlesMustBeValidAndInOrder) {
  internal::Pinger_TakeEndpoints_Params params;
  MessagePipe pipe;
  params.remote = PendingRemote<Pinger>(std::move(pipe.handle0), 0);
  params.receiver = PendingReceiver<Pinger>(std::move(pipe.handle1));
  Message message(Pinger::kTakeEndpoints_Ordinal, 0);
  ::mojo::internal::StructCodec<internal::Pinger_TakeEndpoints_Params>::Write(params,
                                                                               message.encoder());
  RawMessage raw = message.TakeRaw();
  // Check makes its own handles, so raw keeps these two and is used below just for its bytes.
  ASSERT_EQ(raw.handles.size(), 2u);
  // remote: index 0 and version at 56..63; receiver: index 1 at 64.
  EXPECT_TRUE(Check(raw.bytes, false, 2).accepted);
  std::vector<uint8_t> swapped = raw.bytes;
  // Now the remote claims index 1 and the receiver index 0. Both exist, but indexes have to rise
  // in the order the fields are validated.
  PutU32(swapped, 56, 1);
  PutU32(swapped, 64, 0);
  Outcome out_of_order = Check(swapped, false, 2);
  EXPECT_FALSE(out_of_order.accepted);
  EXPECT_NE(out_of_order.reports[0].find("VALIDATION_ERROR_ILLEGAL_HANDLE"), std::string::npos);
  // With one handle, the receiver's index 1 lies outside the list.
  Outcome missing = Check(raw.bytes, false, 1);
  EXPECT_FALSE(missing.accepted);
  std::vector<uint8_t> invalid = raw.bytes;
  PutU32(invalid, 56, 0xFFFFFFFF);
  Outcome required = Check(invalid, false, 2);
  EXPECT_FALSE(required.accepted);
  EXPECT_NE(required.reports[0].find("VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE (invalid field 1)"),
            std::string::npos)
      << required.reports[0];
  std::vector<uint8_t> optional = raw.bytes;
  // The receiver may be invalid, unlike the remote. The second handle now has no slot that names
  // it, and the message is still accepted.
  PutU32(optional, 64, 0xFFFFFFFF);
  EXPECT_TRUE(Check(optional, false, 2).accepted);
}

TEST(InterfaceValidationTest, NestingDeeperThan200IsRefused) {
  // Builds from the tail: each new node takes the chain so far as its next, so the head is the
  // node made last. A length of 0 gives null.
  auto chain = [](int length) {
    NodePtr head;
    for (int i = 0; i < length; ++i)
      head = Node::New(i, std::move(head));
    return head;
  };
  // 199 and 200 are allowed and 201 is the first length refused; 5000 shows that a far deeper
  // chain is refused in the same way.
  for (int length : {199, 200, 201, 5000}) {
    // Destroying head would destroy its next from within, one nested call per node. The loop at
    // the bottom frees a node per turn instead.
    NodePtr head = chain(length);
    // Writing has no depth limit of its own that would stop the test: the 5000-node chain is
    // encoded and then refused on the reading side.
    std::vector<uint8_t> bytes = Node::Serialize(&head);
    ::mojo::internal::ValidationContext context(bytes.data(), bytes.size(), 0, 0, 0, nullptr, "");
    bool ok = ::mojo::internal::ValidateParams<Node>(context, 0);
    EXPECT_EQ(ok, length <= 200) << length;
    if (!ok) {
      EXPECT_EQ(context.error(), ::mojo::internal::VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    }
    NodePtr back;
    // Deserialize has to apply the same limit as direct validation, so that over-deep data never
    // becomes a Node chain.
    EXPECT_EQ(Node::Deserialize(bytes.data(), bytes.size(), &back), length <= 200);
    // Unwind long chains iteratively.
    while (head)
      head = std::move(head->next);
  }
}

TEST(InterfaceValidationTest, UnknownEnumValueAndUnionTag) {
  EnvelopePtr envelope = Envelope::New();
  envelope->payload = Payload::NewColor(Color::kGreen);
  envelope->future = Future::NewKnown("k");
  envelope->color = Color::kBlue;
  std::vector<uint8_t> good = Envelope::Serialize(&envelope);
  // payload is the first field: 16 bytes at 8 (size, tag, value).
  auto validate = [](std::vector<uint8_t> bytes) {
    ::mojo::internal::ValidationContext context(bytes.data(), bytes.size(), 0, 0, 0, nullptr, "");
    ::mojo::internal::ValidateParams<Envelope>(context, 0);
    return std::make_pair(context.error(), context.detail());
  };
  // Shows that the undamaged bytes pass, so the failures below come from the edits made to them.
  EXPECT_EQ(validate(good).first, ::mojo::internal::VALIDATION_ERROR_NONE);
  std::vector<uint8_t> bad_color = good;
  // Within payload the size is at 8, the tag at 12 and the value at 16. The tag still says color,
  // so the value is checked as a Color.
  PutU32(bad_color, 16, 3);  // one past kBlue, inside the union
  EXPECT_EQ(validate(bad_color).first, ::mojo::internal::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE);
  std::vector<uint8_t> bad_tag = good;
  PutU32(bad_tag, 12, 7);
  auto [error, detail] = validate(bad_tag);
  EXPECT_EQ(error, ::mojo::internal::VALIDATION_ERROR_UNKNOWN_UNION_TAG);
  EXPECT_EQ(detail, "unknown tag in Payload");
  std::vector<uint8_t> null_union = good;
  // A null union is not a null pointer but 16 zero bytes in place, so both halves are cleared.
  PutU64(null_union, 8, 0);
  PutU64(null_union, 16, 0);
  auto [null_error, null_detail] = validate(null_union);
  EXPECT_EQ(null_error, ::mojo::internal::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER);
  EXPECT_EQ(null_detail, "null field 1");
  std::vector<uint8_t> wrong_size = good;
  // The union's size word must hold 16, the space it takes in the struct; 24 is refused.
  PutU32(wrong_size, 8, 24);
  EXPECT_EQ(validate(wrong_size).first, ::mojo::internal::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
}

TEST(InterfaceValidationTest, MapArraysMustMatch) {
  TextsPtr texts = Texts::New();
  texts->origin = imported::Point::New();
  texts->counts = {{"a", 1}, {"b", 2}};
  texts->fixed = {0, 0, 0, 0};
  std::vector<uint8_t> bytes = Texts::Serialize(&texts);
  TextsPtr back;
  // The intact map must read back first, so the later refusal can be put down to the changed
  // count.
  ASSERT_TRUE(Texts::Deserialize(bytes.data(), bytes.size(), &back));
  // counts is field 7 (pointer at 8 + 48): map struct, then its key array.
  uint64_t map_rel = GetU64(bytes, 56);
  size_t map = 56 + map_rel;
  // The map struct has its keys pointer at map + 8 and its values pointer at map + 16. Adding the
  // distance stored there to the slot gives the values array.
  size_t values = map + 16 + GetU64(bytes, map + 16);
  // Sets the values count to 1 while the keys array still says 2. The values array keeps its byte
  // size, so the mismatch is what gets reported.
  PutU32(bytes, values + 4, 1);
  ::mojo::internal::ValidationContext context(bytes.data(), bytes.size(), 0, 0, 0, nullptr, "");
  EXPECT_FALSE(::mojo::internal::ValidateParams<Texts>(context, 0));
  EXPECT_EQ(context.error(), ::mojo::internal::VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP);
}

TEST(InterfaceValidationTest, TruncationAtEveryLengthIsRefusedSafely) {
  const std::vector<uint8_t> full = FireRequest();
  // Runs from an empty message to one byte short. The full length is left out because that message
  // is valid.
  for (size_t length = 0; length < full.size(); ++length) {
    // A vector of just `length` bytes, so a read beyond the cut leaves the data instead of finding
    // the old bytes there.
    std::vector<uint8_t> bytes(full.begin(), full.begin() + length);
    mojo::test::BadMessageObserver collector;
    Message message = Message::FromRaw(RawMessage(std::move(bytes), {}));
    bool ok = message.ValidateHeader() && PingerRequestValidator::Accept(&message);
    EXPECT_FALSE(ok) << length;
  }
}

}  // namespace
}  // namespace mojo::test
