// The safe-browsing interfaces as their receivers check them: layouts,
// required and nullable fields, closed enumerations.
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/test/test_data_util.h"
#include "base/unguessable_token.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom-extension_web_request_reporter-params.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom-safe_browsing-params.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom-threat_reporter-params.h"
#include "components/talvex_safe_browsing/core/common/mojom/safe_browsing.mojom.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace talvex_safe_browsing::mojom {
namespace {

using mojo::Message;
using mojo::test::BuildMessageBytes;
using mojo::test::PayloadOf;

struct Built {
  std::vector<uint8_t> bytes;
  size_t handles = 0;
};

// Builds the wire form of one request for the tests below. Each flag decides whether an
// optional-looking argument is filled in or left empty, so a test can see which of the two the
// receiver insists on. The remote end of the checker pipe is a local and closes on return, which
// does not matter because only the bytes and the handle count are examined.
Built CheckRequest(bool with_frame_token, bool with_receiver,
                   network::mojom::RequestDestination destination) {
  mojo::PendingRemote<SafeBrowsingUrlChecker> checker;
  mojo::PendingReceiver<SafeBrowsingUrlChecker> receiver;
  // Without this call the receiver stays unbound and the request is written with an invalid handle
  // in its slot.
  if (with_receiver) receiver = checker.InitWithNewPipeAndPassReceiver();
  tarnel::mojom::LocalFrameTokenPtr token;
  if (with_frame_token) token = tarnel::mojom::LocalFrameToken::New(base::UnguessableToken::Create());
  net::HttpRequestHeaders headers;
  headers.SetHeader("Accept", "*/*");
  internal::SafeBrowsing_CreateCheckerAndCheck_Params params(
      std::move(token), std::move(receiver), GURL("https://site.test/script.js"), "GET",
      std::move(headers), 16, destination, true, false);
  std::vector<mojo::ScopedMessagePipeHandle> handles;
  Built built;
  built.bytes = BuildMessageBytes(SafeBrowsing::kCreateCheckerAndCheck_Ordinal,
                                  Message::kFlagExpectsResponse, params, &handles);
  // The handles themselves close when this function returns. Their number is kept because
  // validation takes it beside the bytes, to check handle fields against.
  built.handles = handles.size();
  return built;
}

// Runs in three steps: a table of complete and partly empty requests, then the layout and a
// patched destination in a good request, then both kinds of reply. Patching bytes lets the test
// send values that the typed parameters would not normally carry.
TEST(SafeBrowsingMojomTest, CheckRequestsAndReplies) {
  struct Case {
    const char* what;
    bool frame_token;
    bool receiver;
    network::mojom::RequestDestination destination;
    bool accepted;
  } kCases[] = {
      {"complete", true, true, network::mojom::RequestDestination::kScript, true},
      {"no frame token", false, true, network::mojom::RequestDestination::kImage, true},
      {"last destination", true, true, network::mojom::RequestDestination::kSharedStorageWorklet,
       true},
      {"no checker receiver", true, false, network::mojom::RequestDestination::kScript, false},
  };
  for (const Case& c : kCases) {
    Built built = CheckRequest(c.frame_token, c.receiver, c.destination);
    // The table shows that the frame token may be absent while the checker receiver may not. The
    // row's text is printed on a mismatch, since every row fails at the same place.
    EXPECT_EQ(mojo::test::ValidateRequest<SafeBrowsing>(built.bytes, built.handles).accepted,
              c.accepted)
        << c.what;
  }
  // The parameter record: 56 bytes, the destination at offset 48.
  Built built = CheckRequest(true, true, network::mojom::RequestDestination::kScript);
  std::vector<uint8_t> payload = PayloadOf(built.bytes);
  // A mojo record begins with its own size, so the first four bytes are the 56. The destination
  // takes bytes 48 to 51, and the two flags after it are padded up to the next multiple of 8.
  EXPECT_EQ(mojo::test::GetU32(payload, 0), 56u);
  // kScript travels as the number 13.
  EXPECT_EQ(mojo::test::GetU32(payload, 48), 13u);
  // One past the last destination is refused.
  std::vector<uint8_t> bytes = built.bytes;
  // Offset 48 counts from the start of the payload, but these bytes still begin with the message
  // header, so its size is added. The last valid destination is 27, which makes 28 the smallest
  // value that must fail.
  mojo::test::PutU32(bytes, Message::kHeaderV2Size + 48, 28);
  const mojo::test::ValidationOutcome outcome =
      mojo::test::ValidateRequest<SafeBrowsing>(bytes, built.handles);
  EXPECT_FALSE(outcome.accepted);
  // The refusal has to name the interface, so that a report can be traced to the message that
  // caused it.
  EXPECT_NE(outcome.report.find("talvex_safe_browsing.mojom.SafeBrowsing"), std::string::npos)
      << outcome.report;

  // A reply without a notifier is final; one with a notifier provisional.
  for (bool with_notifier : {false, true}) {
    mojo::PendingRemote<UrlCheckNotifier> notifier;
    mojo::PendingReceiver<UrlCheckNotifier> receiver;
    // In the first round the receiver stays unbound and the reply is still accepted, unlike the
    // checker receiver of the request, which is required.
    if (with_notifier) receiver = notifier.InitWithNewPipeAndPassReceiver();
    internal::SafeBrowsing_CreateCheckerAndCheck_ResponseParams reply(std::move(receiver),
                                                                      !with_notifier, false);
    std::vector<mojo::ScopedMessagePipeHandle> handles;
    std::vector<uint8_t> reply_bytes = BuildMessageBytes(
        SafeBrowsing::kCreateCheckerAndCheck_Ordinal, Message::kFlagIsResponse, reply, &handles);
    // Both rounds give 16 bytes: 8 of record header, 4 for the handle slot and the flags padded to
    // 8. An absent notifier still occupies its slot.
    EXPECT_EQ(mojo::test::GetU32(PayloadOf(reply_bytes), 0), 16u);
    EXPECT_TRUE(
        mojo::test::ValidateResponse<SafeBrowsing>(reply_bytes, handles.size()).accepted)
        << with_notifier;
  }
}

// Covers the two remaining interfaces: a reply carrying an array of nodes, and a request with a
// closed enumeration at the end of its record.
TEST(SafeBrowsingMojomTest, ThreatDetailsAndExtensionReports) {
  std::vector<ThreatDOMDetailsNodePtr> none;
  // An empty vector is written as an array of length zero, not as a null one, so a reply without
  // nodes is valid.
  internal::ThreatReporter_GetThreatDOMDetails_ResponseParams empty(std::move(none));
  EXPECT_TRUE(mojo::test::ValidateResponse<ThreatReporter>(
                  BuildMessageBytes(ThreatReporter::kGetThreatDOMDetails_Ordinal,
                                    Message::kFlagIsResponse, empty))
                  .accepted);
  std::vector<ThreatDOMDetailsNodePtr> nodes;
  // Empty strings and empty arrays count as present. The one null argument is accepted too, which
  // shows that its field is nullable.
  nodes.push_back(ThreatDOMDetailsNode::New(
      1, GURL("https://site.test/frame.html"), "", GURL("https://site.test/"), 0,
      std::vector<GURL>{}, std::vector<int32_t>{}, std::vector<AttributeNameValuePtr>{},
      nullptr, "<p>x</p>"));
  internal::ThreatReporter_GetThreatDOMDetails_ResponseParams one(std::move(nodes));
  EXPECT_TRUE(mojo::test::ValidateResponse<ThreatReporter>(
                  BuildMessageBytes(ThreatReporter::kGetThreatDOMDetails_Ordinal,
                                    Message::kFlagIsResponse, one))
                  .accepted);

  // Values 0 and 1 are the known initiators and 2 is the first unknown one, so the last round must
  // be refused.
  for (uint32_t initiator : {0u, 1u, 2u}) {
    internal::ExtensionWebRequestReporter_SendWebRequestData_Params params(
        "abcdefghijklmnopabcdefghijklmnop", GURL("https://api.test/"),
        WebRequestProtocolType::kHttpHttps, WebRequestContactInitiatorType::kExtension);
    std::vector<uint8_t> bytes = BuildMessageBytes(
        ExtensionWebRequestReporter::kSendWebRequestData_Ordinal, 0, params);
    EXPECT_EQ(mojo::test::GetU32(PayloadOf(bytes), 0), 32u);
    // The record has 8 bytes of header, two 8-byte pointers for the identifier and the URL, and 4
    // bytes of protocol type: 8 + 16 + 4 = 28. The initiator fills the last four of the 32 bytes.
    mojo::test::PutU32(bytes, Message::kHeaderV2Size + 28, initiator);
    EXPECT_EQ(mojo::test::ValidateRequest<ExtensionWebRequestReporter>(bytes).accepted,
              initiator < 2)
        << initiator;
  }
}

// Loads one corpus file from the source tree. A file that cannot be read fails the test but does
// not stop it; the caller goes on with whatever was read.
std::vector<uint8_t> Seed(const char* name) {
  std::string bytes;
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot())
          .Append("components/talvex_safe_browsing/core/common/mojom/"
                  "safe_browsing_mojom_fuzzer_corpus")
          .Append(name),
      &bytes))
      << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The fuzzer starts from messages the receivers accept.
TEST(SafeBrowsingMojomTest, FuzzSeedsAreWellFormed) {
  // A corpus file holds bytes only, so the one handle this request refers to, its checker
  // receiver, is declared by count here.
  EXPECT_TRUE(
      mojo::test::ValidateRequest<SafeBrowsing>(Seed("create_checker_and_check"), 1).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<SafeBrowsingUrlChecker>(Seed("check_url")).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<ExtensionWebRequestReporter>(
                  Seed("send_web_request_data"))
                  .accepted);
}

}  // namespace
}  // namespace talvex_safe_browsing::mojom
