// Wire layout and validation of ipfs.mojom.IpfsService, and calls between a
// browser thread and a utility thread.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "base/test/test_data_util.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom.h"
#include "components/services/ipfs/public/mojom/ipfs_service.mojom-ipfs_service-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace ipfs::mojom {
namespace {

using mojo::Message;
using mojo::test::BuildMessageBytes;
using mojo::test::GetU32;
using mojo::test::GetU64;
using mojo::test::PayloadOf;
using mojo::test::PutU32;
using mojo::test::PutU64;

// Where the payload starts in a whole message. Tests that edit message bytes add it to their
// offsets, while those reading the result of PayloadOf count from 0.
constexpr size_t kPayload = Message::kHeaderV2Size;
// Starts the report of a refused request, trailing space included. Reports on replies have
// "response " after the interface name.
constexpr char kPrefix[] = "Validation failed for ipfs.mojom.IpfsService ";

// Sets the seven required fields and leaves the last two, the DNS-over-HTTPS server and the
// allowed origins, null.
IpfsNodeConfigPtr MakeConfig() {
  return IpfsNodeConfig::New(base::FilePath("/opt/ipfs/go-ipfs"),
                             base::FilePath("/profile/ipfs/config"),
                             base::FilePath("/profile/ipfs"), "48080", "45001", "44001", "1GB",
                             std::nullopt, std::nullopt);
}

// Passes `flags` on as given, so a test can also build a request whose flags the validator must
// refuse.
std::vector<uint8_t> StartRequest(IpfsNodeConfigPtr config, uint32_t flags) {
  internal::IpfsService_StartDaemon_Params params(std::move(config));
  return BuildMessageBytes(IpfsService::kStartDaemon_Ordinal, flags, params);
}

TEST(IpfsServiceMojomTest, RecordsHaveTheirStatedSizes) {
  std::vector<uint8_t> request = StartRequest(MakeConfig(), Message::kFlagExpectsResponse);
  std::vector<uint8_t> params = PayloadOf(request);
  // 16 bytes are the 8-byte record header and one pointer.
  EXPECT_EQ(GetU32(params, 0), 16u);
  // A pointer holds the distance from its own position to its target: 8 stored at offset 8 leads
  // to 16.
  EXPECT_EQ(GetU64(params, 8), 8u);  // the config follows at 16
  size_t config = 16;
  // 80 is the 8-byte header plus nine pointers of 8 bytes.
  EXPECT_EQ(GetU32(params, config), 80u);
  // Counts from 0 here, so fields 7 and 8 are the optional ones that MakeConfig left null.
  for (size_t field = 0; field < 9; ++field) {
    uint64_t pointer = GetU64(params, config + 8 + field * 8);
    EXPECT_EQ(pointer != 0, field < 7) << field;
  }
  // Each path is a 16-byte record holding one string.
  size_t first_path = config + 8 + GetU64(params, config + 8);
  // first_path was found by the same rule: the pointer's position, config + 8, plus the value
  // stored there.
  EXPECT_EQ(GetU32(params, first_path), 16u);
  EXPECT_NE(GetU64(params, first_path + 8), 0u);

  internal::IpfsService_StartDaemon_ResponseParams reply(true, -7);
  std::vector<uint8_t> reply_payload = PayloadOf(BuildMessageBytes(0, Message::kFlagIsResponse, reply));
  // 24 is the header, the bool padded to 8 bytes and the 64-bit number at offset 16. The cast at
  // the end shows that -7 keeps its sign.
  ASSERT_EQ(reply_payload.size(), 24u);
  EXPECT_EQ(reply_payload[8], 1);
  EXPECT_EQ(static_cast<int64_t>(GetU64(reply_payload, 16)), -7);

  internal::IpfsService_StopDaemon_Params stop;
  // A call without parameters still carries the 8-byte header of its empty record.
  EXPECT_EQ(PayloadOf(BuildMessageBytes(1, 0, stop)).size(), 8u);
  internal::IpfsService_NotifyOnDaemonCrash_Params crash;
  EXPECT_EQ(PayloadOf(BuildMessageBytes(2, Message::kFlagExpectsResponse, crash)).size(), 8u);
  internal::IpfsService_NotifyOnDaemonCrash_ResponseParams crashed(4242);
  std::vector<uint8_t> crashed_payload =
      PayloadOf(BuildMessageBytes(2, Message::kFlagIsResponse, crashed));
  // The header and one 8-byte value.
  ASSERT_EQ(crashed_payload.size(), 16u);
  EXPECT_EQ(GetU64(crashed_payload, 8), 4242u);
}

TEST(IpfsServiceMojomTest, EveryRequiredFieldIsChecked) {
  // Has to be valid itself, so that a refusal below comes from the one pointer that was cleared.
  const std::vector<uint8_t> good = StartRequest(MakeConfig(), Message::kFlagExpectsResponse);
  EXPECT_TRUE(mojo::test::ValidateRequest<IpfsService>(good).accepted);
  const size_t config = kPayload + 16;
  // Counts from 1, as the validator's report does. The header fills the first 8 bytes, so field 1
  // lies at config + 8 and field 9 at config + 72.
  for (int field = 1; field <= 9; ++field) {
    std::vector<uint8_t> bytes = good;
    PutU64(bytes, config + 8 * field, 0);
    mojo::test::ValidationOutcome outcome = mojo::test::ValidateRequest<IpfsService>(bytes);
    // Fields 8 and 9 are optional and may be null.
    EXPECT_EQ(outcome.accepted, field >= 8) << field;
    if (field < 8) {
      EXPECT_EQ(outcome.report, std::string(kPrefix) +
                                    "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field " +
                                    std::to_string(field) + ")]");
    }
  }
  // A path record needs its string.
  std::vector<uint8_t> empty_path = good;
  // `config` already includes the message header, so this is an offset into the whole message. The
  // string pointer follows the path record's own 8-byte header.
  size_t path = config + 8 + GetU64(good, config + 8);
  PutU64(empty_path, path + 8, 0);
  EXPECT_EQ(mojo::test::ValidateRequest<IpfsService>(empty_path).report,
            std::string(kPrefix) + "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]");

  // Every allowed origin must be present.
  IpfsNodeConfigPtr with_origins = MakeConfig();
  with_origins->dns_over_https_server = "https://dns.test/dns-query{?dns}";
  with_origins->allowed_api_origins = std::vector<std::string>{"redoze-extension://a", "b"};
  std::vector<uint8_t> origins = StartRequest(std::move(with_origins), Message::kFlagExpectsResponse);
  EXPECT_TRUE(mojo::test::ValidateRequest<IpfsService>(origins).accepted);
  // The origins are field 9, hence 72.
  size_t array = config + 72 + GetU64(origins, config + 72);
  // The first 8 skips the array's header and the second its first element, so the pointer to "b"
  // is cleared.
  PutU64(origins, array + 8 + 8, 0);
  EXPECT_EQ(mojo::test::ValidateRequest<IpfsService>(origins).report,
            std::string(kPrefix) +
                "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null in array expecting valid "
                "pointers)]");
}

TEST(IpfsServiceMojomTest, FlagsAndOrdinalsAreChecked) {
  internal::IpfsService_StopDaemon_Params stop;
  internal::IpfsService_NotifyOnDaemonCrash_ResponseParams crashed(1);
  internal::IpfsService_StartDaemon_ResponseParams short_reply(true, 1);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Chooses the validator: true checks the bytes as a reply, false as a request.
    bool response;
    std::string report;
  };
  // Ordinals 0 to 2 are StartDaemon, StopDaemon and NotifyOnDaemonCrash, which makes 3 the first
  // unknown one.
  std::vector<uint8_t> unknown = BuildMessageBytes(3, 0, stop);
  // Sends the 16-byte crash reply under ordinal 0, whose own reply record takes 24 bytes.
  std::vector<uint8_t> wrong_size = BuildMessageBytes(0, Message::kFlagIsResponse, crashed);
  std::vector<Case> cases = {
      {"StopDaemon expecting a reply", BuildMessageBytes(1, Message::kFlagExpectsResponse, stop),
       false, "[VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]"},
      {"StartDaemon without the reply flag", StartRequest(MakeConfig(), 0), false,
       "[VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]"},
      {"ordinal 3", unknown, false, "[VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]"},
      {"reply without the reply flag", BuildMessageBytes(2, 0, crashed), true,
       "[VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]"},
      {"reply to StopDaemon", BuildMessageBytes(1, Message::kFlagIsResponse, stop), true,
       "[VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]"},
      {"StartDaemon reply of 16 bytes", wrong_size, true,
       "[VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER]"},
  };
  for (auto& c : cases) {
    mojo::test::ValidationOutcome outcome =
        c.response ? mojo::test::ValidateResponse<IpfsService>(c.bytes)
                   : mojo::test::ValidateRequest<IpfsService>(c.bytes);
    EXPECT_FALSE(outcome.accepted) << c.name;
    std::string prefix = c.response ? "Validation failed for ipfs.mojom.IpfsService response "
                                    : kPrefix;
    EXPECT_EQ(outcome.report, prefix + c.report) << c.name;
  }
  // Counterpart to the refusals: short_reply is a full 24-byte record, and the sync flag beside
  // the response flag does not invalidate it.
  EXPECT_TRUE(mojo::test::ValidateResponse<IpfsService>(
                  BuildMessageBytes(0, Message::kFlagIsResponse | Message::kFlagIsSync,
                                    short_reply))
                  .accepted);
}

// Stands in for the real service and records what reaches it. The object belongs to the test's
// thread but is called on the utility thread, so a test should read its fields only after a reply
// or a finished task has ordered the two. Once StopDaemon has run, StartDaemon answers false and
// -1 from then on.
class UtilityService : public IpfsService {
 public:
  void StartDaemon(IpfsNodeConfigPtr config, StartDaemonCallback callback) override {
    seen_port = config->api_port;
    on_utility_thread = runner->RunsTasksInCurrentSequence();
    std::move(callback).Run(!stopped, stopped ? -1 : 1234);
  }
  void StopDaemon() override { stopped = true; }
  void NotifyOnDaemonCrash(NotifyOnDaemonCrashCallback callback) override {
    // Keeps the callback without running it, so the caller's reply stays pending.
    crash_callback = std::move(callback);
  }
  scoped_refptr<base::SequencedTaskRunner> runner;
  std::string seen_port;
  bool on_utility_thread = false;
  bool stopped = false;
  NotifyOnDaemonCrashCallback crash_callback;
};

// Puts the remote on the test's thread and the receiver on the utility thread, so that calls cross
// threads as well as a pipe. SetUp returns once the receiver is bound, and TearDown dismantles it
// where it was bound.
class IpfsServiceCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(utility_.Start());
    // Must be set before the first call, because StartDaemon dereferences it.
    service_.runner = utility_.task_runner();
    auto pending = remote_.BindNewPipeAndPassReceiver();
    base::RunLoop bound;
    // The reply half quits the loop on this thread after the receiver has been created over there,
    // so no test starts with an unbound service.
    utility_.task_runner()->PostTaskAndReply(
        FROM_HERE,
        base::BindOnce(
            [](std::unique_ptr<mojo::Receiver<IpfsService>>* out, UtilityService* service,
               mojo::PendingReceiver<IpfsService> p) {
              *out = std::make_unique<mojo::Receiver<IpfsService>>(service, std::move(p));
            },
            &receiver_, &service_, std::move(pending)),
        bound.QuitClosure());
    bound.Run();
  }
  void TearDown() override {
    utility_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](std::unique_ptr<mojo::Receiver<IpfsService>>* r, UtilityService* service) {
              // Callback and receiver are released on the utility thread, since a receiver is tied
              // to the sequence it was bound on.
              service->crash_callback.Reset();
              r->reset();
            },
            &receiver_, &service_));
    // Waits for the thread to end after the task above has run, so the raw pointers bound into
    // that task stay valid.
    utility_.Stop();
  }

  // Declared first so that it is destroyed last: the remote and the run loops depend on the main
  // thread's task runner it provides.
  base::test::TaskEnvironment task_environment_;
  base::Thread utility_{"utility"};
  UtilityService service_;
  std::unique_ptr<mojo::Receiver<IpfsService>> receiver_;
  mojo::Remote<IpfsService> remote_;
};

TEST_F(IpfsServiceCallsTest, StartStopAndRestart) {
  // Makes the asynchronous call look synchronous by spinning a loop until the reply has filled
  // both outputs.
  auto start = [&](bool* result, int64_t* pid) {
    base::RunLoop run_loop;
    remote_->StartDaemon(MakeConfig(), base::BindOnce(
                                           [](bool* r, int64_t* p, base::OnceClosure quit,
                                              bool result, int64_t pid) {
                                             *r = result;
                                             *p = pid;
                                             // Comes after both writes, so the outputs are set
                                             // when Run() returns.
                                             std::move(quit).Run();
                                           },
                                           result, pid, run_loop.QuitClosure()));
    run_loop.Run();
  };
  bool result = false;
  int64_t pid = 0;
  start(&result, &pid);
  EXPECT_TRUE(result);
  EXPECT_EQ(pid, 1234);
  // The reply was sent after the service wrote this field, so reading it from here is ordered.
  EXPECT_EQ(service_.seen_port, "45001");
  EXPECT_TRUE(service_.on_utility_thread);
  // Has no reply to wait for. Messages on one pipe arrive in order, so the next StartDaemon finds
  // `stopped` set.
  remote_->StopDaemon();
  start(&result, &pid);
  EXPECT_FALSE(result);
  EXPECT_EQ(pid, -1);
}

TEST_F(IpfsServiceCallsTest, PathThatDoesNotConvertIsADeserializationFailure) {
  // A path holding NUL passes validation but cannot become a native path.
  std::vector<uint8_t> bytes = StartRequest(MakeConfig(), Message::kFlagExpectsResponse);
  const std::string needle = "/opt/ipfs/go-ipfs";
  auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  ASSERT_NE(at, bytes.end());
  // Overwrites the second slash. The length stays the same, so the sizes and pointers in the
  // message remain valid and validation has nothing to refuse.
  at[4] = '\0';
  // Has to exist before the message is written, or the report would be missed.
  mojo::test::BadMessageObserver observer;
  // A pipe of its own lets the test write edited bytes directly, which the fixture's typed remote
  // would not do.
  mojo::MessagePipe pipe;
  std::unique_ptr<mojo::Receiver<IpfsService>> raw_receiver;
  bool closed = false;
  base::RunLoop bound;
  utility_.task_runner()->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce(
          [](std::unique_ptr<mojo::Receiver<IpfsService>>* out, UtilityService* service,
             mojo::ScopedMessagePipeHandle handle, bool* closed) {
            *out = std::make_unique<mojo::Receiver<IpfsService>>(
                service, mojo::PendingReceiver<IpfsService>(std::move(handle)));
            (*out)->set_disconnect_handler(base::BindOnce([](bool* c) { *c = true; }, closed));
          },
          &raw_receiver, &service_, std::move(pipe.handle1), &closed),
      bound.QuitClosure());
  bound.Run();
  pipe.handle0.WriteMessage(mojo::RawMessage(std::move(bytes), {}));
  pipe.handle0.WaitForSignal([] { return false; });  // wakes when the peer closes
  EXPECT_TRUE(pipe.handle0.IsPeerClosed());
  // Resets the receiver on its own sequence and waits, because the utility thread holds pointers
  // to the locals `raw_receiver` and `closed`.
  base::RunLoop done;
  utility_.task_runner()->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce([](std::unique_ptr<mojo::Receiver<IpfsService>>* r) { r->reset(); },
                     &raw_receiver),
      done.QuitClosure());
  done.Run();
  EXPECT_TRUE(closed);
  // The call was dropped before it reached StartDaemon.
  EXPECT_TRUE(service_.seen_port.empty());
  // The ".0" is StartDaemon's ordinal. This report differs in form from kPrefix because the
  // failure comes from reading the parameters, after validation has passed.
  EXPECT_EQ(observer.last_report(),
            "Validation failed for ipfs.mojom.IpfsService.0  "
            "[VALIDATION_ERROR_DESERIALIZATION_FAILED]");
}

// The fuzzer's seeds are messages the validators accept.
std::vector<uint8_t> Seed(const char* name) {
  std::string bytes;
  // A seed that cannot be read fails the test here under its file name.
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot()).Append("components/services/ipfs/public/mojom/ipfs_service_mojom_fuzzer_corpus").Append(name), &bytes))
      << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(FuzzSeedTest, SeedsAreWellFormed) {
  EXPECT_TRUE(mojo::test::ValidateRequest<IpfsService>(Seed("start_daemon"), 2).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<IpfsService>(Seed("stop_daemon"), 2).accepted);
  // This seed is a reply, so it goes to the response validator; the two above are requests.
  EXPECT_TRUE(mojo::test::ValidateResponse<IpfsService>(Seed("crash_reply"), 2).accepted);
}

}  // namespace
}  // namespace ipfs::mojom
