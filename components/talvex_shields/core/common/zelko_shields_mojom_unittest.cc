// Wire layouts and validation of zelko_shields.mojom.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/files/file_util.h"
#include "base/run_loop.h"
#include "base/test/test_data_util.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom-data_handler-params.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom-panel_handler-params.h"
#include "components/talvex_shields/core/common/zelko_shields.mojom-panel_handler_factory-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/test_support/message_test_util.h"
#include "url/gurl.h"

namespace zelko_shields::mojom {
namespace {

using mojo::Message;
using mojo::test::BuildMessageBytes;
using mojo::test::GetU32;
using mojo::test::GetU64;
using mojo::test::PayloadOf;
using mojo::test::PutU32;
using mojo::test::PutU64;

// Where the parameter record starts in a whole message. PutU32 and PutU64 patch whole messages and
// need this added, while offsets into PayloadOf() count from the record itself.
constexpr size_t kPayload = Message::kHeaderV2Size;

// Returns a fresh record on each call, so a test may move or change one and still compare with
// another. Three of the five URL lists are empty on purpose, to cover empty arrays next to filled
// ones.
SiteShieldsInfoPtr MakeInfo() {
  return SiteShieldsInfo::New("site.test", 12, true, false, GURL("https://site.test/favicon.ico"),
                              std::vector<GURL>{GURL("https://ads.test/a.js")},
                              std::vector<GURL>{}, std::vector<GURL>{}, std::vector<GURL>{},
                              std::vector<GURL>{GURL("https://fp.test/")});
}

// The 72 bytes are 8 of record header, 8 for the host pointer, 4 for the count, 1 for the flags, 3
// of padding and 6 x 8 for the remaining pointers. The strings and arrays themselves lie behind
// the record and are not counted in its size word.
TEST(ZelkoShieldsMojomTest, SiteShieldsInfoPacksIntoSeventyTwoBytes) {
  SiteShieldsInfoPtr info = MakeInfo();
  // MakeInfo() sets only one of the two flags; with this one the packed byte becomes 0x01 | 0x02 =
  // 0x03.
  info->is_shields_managed = true;
  // Cloned before Serialize(), which takes a mutable pointer, so the final comparison does not
  // depend on the state info is left in.
  SiteShieldsInfoPtr copy = info.Clone();
  std::vector<uint8_t> bytes = SiteShieldsInfo::Serialize(&info);
  EXPECT_EQ(GetU32(bytes, 0), 72u);
  EXPECT_NE(GetU64(bytes, 8), 0u);   // host
  EXPECT_EQ(GetU32(bytes, 16), 12u);  // total_blocked_resources
  EXPECT_EQ(bytes[20], 0x03);          // both flags
  // Padding has to be zero, or stale memory would travel to the other process.
  EXPECT_EQ(bytes[21] | bytes[22] | bytes[23], 0);
  // Offsets 24 to 64 hold six pointers: the favicon URL and the five lists. Empty lists have a
  // non-zero pointer too, as zero means null and not empty.
  for (size_t offset = 24; offset <= 64; offset += 8)
    EXPECT_NE(GetU64(bytes, offset), 0u) << offset;
  SiteShieldsInfoPtr back;
  ASSERT_TRUE(SiteShieldsInfo::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back.Equals(copy));
}

// The 32 bytes are 8 of record header, four 32-bit enums from offset 8 to 23, one byte of flags
// and 7 of padding. With nothing stored behind a pointer, the whole serialized size equals the
// record size.
TEST(ZelkoShieldsMojomTest, SiteShieldsSettingsPacksIntoThirtyTwoBytes) {
  SiteShieldsSettingsPtr settings =
      SiteShieldsSettings::New(TrackersAndAdsLevel::ALLOW_ALL, FingerprintingLevel::STRICT,
                               CookiesLevel::BLOCK_ALL, HttpsUpgradeMode::STANDARD, false, true);
  std::vector<uint8_t> bytes = SiteShieldsSettings::Serialize(&settings);
  ASSERT_EQ(bytes.size(), 32u);
  EXPECT_EQ(GetU32(bytes, 8), 2u);
  EXPECT_EQ(GetU32(bytes, 12), 0u);
  EXPECT_EQ(GetU32(bytes, 16), 1u);
  EXPECT_EQ(GetU32(bytes, 20), 1u);
  // The bools share one byte, lowest bit first: false leaves bit 0 clear and true sets bit 1,
  // which gives 0x02.
  EXPECT_EQ(bytes[24], 0x02);
}

TEST(ZelkoShieldsMojomTest, EnumValuesOutsideZeroToTwoAreRefused) {
  // Runs one step past both ends of the valid range, so -1 and 3 must be refused while 0, 1 and 2
  // pass. The cast lets the record carry numbers that the enum does not name.
  for (int32_t level = -1; level <= 3; ++level) {
    internal::DataHandler_SetCookiesLevel_Params params(static_cast<CookiesLevel>(level));
    std::vector<uint8_t> bytes = BuildMessageBytes(DataHandler::kSetCookiesLevel_Ordinal, 0, params);
    // 8 bytes of header and 4 for the enum, rounded up to a multiple of 8.
    EXPECT_EQ(GetU32(PayloadOf(bytes), 0), 16u);
    mojo::test::ValidationOutcome outcome = mojo::test::ValidateRequest<DataHandler>(bytes);
    EXPECT_EQ(outcome.accepted, level >= 0 && level <= 2) << level;
    if (!outcome.accepted) {
      EXPECT_EQ(outcome.report,
                "Validation failed for zelko_shields.mojom.DataHandler "
                "[VALIDATION_ERROR_UNKNOWN_ENUM_VALUE]");
    }
  }
  // The page's validator of replies refuses a settings record with mode 3.
  internal::DataHandler_GetSiteShieldsSettings_ResponseParams reply(SiteShieldsSettings::New());
  std::vector<uint8_t> bytes =
      BuildMessageBytes(DataHandler::kGetSiteShieldsSettings_Ordinal, Message::kFlagIsResponse, reply);
  // The untouched reply has to pass first; that ties the refusal below to the one word changed in
  // between.
  EXPECT_TRUE(mojo::test::ValidateResponse<DataHandler>(bytes).accepted);
  // The reply's own record takes 16 bytes, header and one pointer, so the settings record follows
  // at 16. In it the fourth enum sits at 8 + 3 x 4 = 20, that is at payload byte 36.
  PutU32(bytes, kPayload + 16 + 20, 3);  // https_upgrade_mode of the record at 16
  mojo::test::ValidationOutcome outcome = mojo::test::ValidateResponse<DataHandler>(bytes);
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.report,
            "Validation failed for zelko_shields.mojom.DataHandler response "
            "[VALIDATION_ERROR_UNKNOWN_ENUM_VALUE]");
}

// Fields are numbered from 1 in these reports: the only array of AllowScriptsOnce is field 1, and
// the second receiver of CreatePanelHandler is field 2.
TEST(ZelkoShieldsMojomTest, NullsAndHandlesNameTheirField) {
  internal::DataHandler_AllowScriptsOnce_Params allow;
  std::vector<uint8_t> empty = BuildMessageBytes(DataHandler::kAllowScriptsOnce_Ordinal, 0, allow);
  // A default-built record holds an empty array, which is valid. Only the zeroed pointer in the
  // next step makes it null, and the method does not allow null.
  EXPECT_TRUE(mojo::test::ValidateRequest<DataHandler>(empty).accepted);
  std::vector<uint8_t> null_array = empty;
  PutU64(null_array, kPayload + 8, 0);
  EXPECT_EQ(mojo::test::ValidateRequest<DataHandler>(null_array).report,
            "Validation failed for zelko_shields.mojom.DataHandler "
            "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]");

  internal::PanelHandlerFactory_CreatePanelHandler_Params create;
  mojo::PendingRemote<PanelHandler> panel;
  create.panel_handler = panel.InitWithNewPipeAndPassReceiver();
  mojo::PendingRemote<DataHandler> data;
  create.data_handler = data.InitWithNewPipeAndPassReceiver();
  std::vector<mojo::ScopedMessagePipeHandle> handles;
  // The pipe ends leave the record and are collected in handles; the bytes keep only a 4-byte
  // index for each. Hence 8 + 2 x 4 = 16 bytes, and the validator must be told how many handles
  // came along.
  std::vector<uint8_t> both = BuildMessageBytes(0, 0, create, &handles);
  ASSERT_EQ(handles.size(), 2u);
  EXPECT_EQ(GetU32(PayloadOf(both), 0), 16u);
  EXPECT_TRUE(mojo::test::ValidateRequest<PanelHandlerFactory>(both, 2).accepted);
  std::vector<uint8_t> second_invalid = both;
  // All bits set is Mojo's encoding of an invalid handle. The first index is at payload byte 8, so
  // 12 is the second one and the first stays valid.
  PutU32(second_invalid, kPayload + 12, 0xFFFFFFFF);
  EXPECT_EQ(mojo::test::ValidateRequest<PanelHandlerFactory>(second_invalid, 2).report,
            "Validation failed for zelko_shields.mojom.PanelHandlerFactory "
            "[VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE (invalid field 2)]");

  internal::PanelHandler_GetAdvancedViewEnabled_Params get;
  // The record is well formed, but the method has a reply and the message is sent with flags 0, so
  // the refusal is about the header and not the parameters.
  EXPECT_EQ(mojo::test::ValidateRequest<PanelHandler>(
                BuildMessageBytes(PanelHandler::kGetAdvancedViewEnabled_Ordinal, 0, get))
                .report,
            "Validation failed for zelko_shields.mojom.PanelHandler "
            "[VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]");
  internal::PanelHandler_GetWindowOrigin_ResponseParams point(gfx::mojom::Point::New(3, -4));
  std::vector<uint8_t> point_reply = PayloadOf(BuildMessageBytes(2, Message::kFlagIsResponse, point));
  // The point record follows the 16-byte reply record. Its size word sits at offset 16 and is
  // itself 16: 8 of header and two 32-bit coordinates.
  EXPECT_EQ(GetU32(point_reply, 16), 16u);  // the point record
}

// The browser side of a frame and of the panel, on its own thread.
class Browser : public ZelkoShieldsHost, public DataHandler {
 public:
  void OnScriptBlocked(const std::u16string& details) override { blocked.push_back(details); }
  void OnScriptAllowed(const std::u16string& details) override {}
  void AttachUIHandler(mojo::PendingRemote<UIHandler> ui_handler) override {}
  void GetSiteShieldsInfo(GetSiteShieldsInfoCallback callback) override {
    std::move(callback).Run(MakeInfo());
  }
  void GetSiteShieldsSettings(GetSiteShieldsSettingsCallback callback) override {
    std::move(callback).Run(SiteShieldsSettings::New());
  }
  void SetTrackersAndAdsLevel(TrackersAndAdsLevel level) override {}
  void SetFingerprintingLevel(FingerprintingLevel level) override {}
  void SetCookiesLevel(CookiesLevel level) override { cookies.push_back(level); }
  void SetHttpsUpgradeMode(HttpsUpgradeMode mode) override {}
  void SetScriptsBlockedEnabled(bool enabled) override {}
  void SetShieldsEnabled(bool enabled) override {}
  void SetForgetFirstPartyStorageEnabled(bool enabled) override {}
  void ReportSite() override {}
  void RefreshFavicon() override {}
  void AllowScriptsOnce(const std::vector<std::string>& origins) override {
    allowed_calls.push_back(origins);
  }
  void RevokeAllowedScripts(const std::vector<std::string>& origins) override {}

  // These lists are filled on the browser thread and read by the test without a lock. That works
  // only because the test flushes the remotes first and sends no more recorded calls while it
  // reads.
  std::vector<std::u16string> blocked;
  std::vector<CookiesLevel> cookies;
  // One entry per call, so a call with an empty list still leaves a trace.
  std::vector<std::vector<std::string>> allowed_calls;
};

// Keeps the remotes on the test's thread and the receivers on browser_thread_, so that calls and
// replies have to cross both a pipe and a thread.
class ZelkoShieldsCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(browser_thread_.Start());
    auto host = host_.BindNewPipeAndPassReceiver();
    auto data = data_.BindNewPipeAndPassReceiver();
    // A receiver belongs to the sequence it is bound on and runs its calls there, so both are
    // created in a task on the browser thread instead of here.
    RunOnBrowser(base::BindOnce(
        [](ZelkoShieldsCallsTest* self, mojo::PendingReceiver<ZelkoShieldsHost> host,
           mojo::PendingReceiver<DataHandler> data) {
          self->host_receiver_ =
              std::make_unique<mojo::Receiver<ZelkoShieldsHost>>(&self->browser_, std::move(host));
          self->data_receiver_ =
              std::make_unique<mojo::Receiver<DataHandler>>(&self->browser_, std::move(data));
        },
        this, std::move(host), std::move(data)));
  }
  void TearDown() override {
    // The receivers must also be destroyed on their own sequence, and while the thread still takes
    // tasks, so this comes before Stop().
    RunOnBrowser(base::BindOnce(
        [](ZelkoShieldsCallsTest* self) {
          self->host_receiver_.reset();
          self->data_receiver_.reset();
        },
        this));
    browser_thread_.Stop();
  }
  // Blocks until the task has run: the reply that quits the loop is posted back to this thread
  // only after the task. Tasks can therefore hold a raw pointer to the fixture.
  void RunOnBrowser(base::OnceClosure task) {
    base::RunLoop run_loop;
    browser_thread_.task_runner()->PostTaskAndReply(FROM_HERE, std::move(task),
                                                    run_loop.QuitClosure());
    run_loop.Run();
  }

  // Declared first and so destroyed last, because the run loops and the remotes need this thread's
  // task runner.
  base::test::TaskEnvironment task_environment_;
  base::Thread browser_thread_{"browser"};
  // Must outlive the receivers below, which point to it.
  Browser browser_;
  std::unique_ptr<mojo::Receiver<ZelkoShieldsHost>> host_receiver_;
  std::unique_ptr<mojo::Receiver<DataHandler>> data_receiver_;
  mojo::Remote<ZelkoShieldsHost> host_;
  mojo::Remote<DataHandler> data_;
};

TEST_F(ZelkoShieldsCallsTest, CallsArriveIntactOnTheBrowserThread) {
  // The character lies outside the basic plane and takes two UTF-16 units, so a conversion that
  // handles units one by one would show up here.
  host_->OnScriptBlocked(u"https://x.test/\U0001F600.js");
  data_->SetCookiesLevel(CookiesLevel::ALLOW_ALL);
  data_->AllowScriptsOnce({});
  data_->AllowScriptsOnce({"https://a.test", "https://b.test"});
  // The two remotes use separate pipes with no order between them, so each is flushed by itself. A
  // flush returns after the calls sent earlier on that pipe have been handled.
  host_.FlushForTesting();
  data_.FlushForTesting();
  ASSERT_EQ(browser_.blocked.size(), 1u);
  EXPECT_EQ(browser_.blocked[0], u"https://x.test/\U0001F600.js");
  EXPECT_EQ(browser_.cookies, std::vector<CookiesLevel>{CookiesLevel::ALLOW_ALL});
  ASSERT_EQ(browser_.allowed_calls.size(), 2u);
  EXPECT_TRUE(browser_.allowed_calls[0].empty());
  EXPECT_EQ(browser_.allowed_calls[1][1], "https://b.test");

  base::RunLoop run_loop;
  SiteShieldsInfoPtr info;
  data_->GetSiteShieldsInfo(base::BindOnce(
      [](SiteShieldsInfoPtr* out, base::OnceClosure quit, SiteShieldsInfoPtr value) {
        *out = std::move(value);
        // Quits after the value is stored, as the test reads info as soon as Run() returns.
        std::move(quit).Run();
      },
      &info, run_loop.QuitClosure()));
  run_loop.Run();
  ASSERT_TRUE(info);
  EXPECT_TRUE(info.Equals(MakeInfo()));
}

TEST_F(ZelkoShieldsCallsTest, ReplyThatCannotBeReadClosesTheConnection) {
  // A page-side pipe whose browser end answers with a favicon URL that does
  // not parse: validation passes, reading the reply fails.
  mojo::MessagePipe pipe;
  // Only this end becomes a remote. The test keeps handle1 raw and plays the browser by hand,
  // which lets it send bytes that a real receiver would not produce.
  mojo::Remote<DataHandler> page(mojo::PendingRemote<DataHandler>(std::move(pipe.handle0), 0));
  // Has to exist before the bad reply is read in order to catch its report.
  mojo::test::BadMessageObserver observer;
  bool replied = false;
  base::RunLoop closed;
  page.set_disconnect_handler(closed.QuitClosure());
  page->GetSiteShieldsInfo(
      base::BindOnce([](bool* flag, SiteShieldsInfoPtr) { *flag = true; }, &replied));
  // Lets pending work finish so that the request is in the pipe before ReadMessage(), which does
  // not wait.
  task_environment_.RunUntilIdle();
  std::optional<mojo::RawMessage> request = pipe.handle1.ReadMessage();
  ASSERT_TRUE(request);
  mojo::Message call = mojo::Message::FromRaw(std::move(*request));
  ASSERT_TRUE(call.ValidateHeader());
  internal::DataHandler_GetSiteShieldsInfo_ResponseParams reply(MakeInfo());
  mojo::Message answer(DataHandler::kGetSiteShieldsInfo_Ordinal, Message::kFlagIsResponse);
  // The remote finds the waiting callback by this id, so the answer must repeat the one from the
  // call.
  answer.set_request_id(call.request_id());
  mojo::internal::StructCodec<internal::DataHandler_GetSiteShieldsInfo_ResponseParams>::Write(
      reply, answer.encoder());
  mojo::RawMessage raw = answer.TakeRaw();
  const std::string needle = "https://site.test/favicon.ico";
  auto at = std::search(raw.bytes.begin(), raw.bytes.end(), needle.begin(), needle.end());
  // Stops here if the text is missing, as the write below would otherwise go past the end of the
  // buffer.
  ASSERT_NE(at, raw.bytes.end());
  at[8] = ' ';  // "https://" followed by a space: not a URL
  pipe.handle1.WriteMessage(std::move(raw));
  // Returns only through the disconnect handler, so getting past this line already shows that the
  // connection was closed.
  closed.Run();
  EXPECT_FALSE(replied);
  EXPECT_EQ(observer.last_report(),
            "Validation failed for zelko_shields.mojom.DataHandler.1  response "
            "[VALIDATION_ERROR_DESERIALIZATION_FAILED]");
}

// The fuzzer's seeds are messages the validators accept.
std::vector<uint8_t> Seed(const char* name) {
  std::string bytes;
  EXPECT_TRUE(base::ReadFileToString(
      base::FilePath(base::test::SourceRoot()).Append("components/talvex_shields/core/common/zelko_shields_mojom_fuzzer_corpus").Append(name), &bytes))
      << name;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST(FuzzSeedTest, SeedsAreWellFormed) {
  // Seeds are checked for acceptance only, not against built messages, so their contents may
  // differ from the tests above. The 2 is the number of handles the validator is to assume.
  EXPECT_TRUE(mojo::test::ValidateRequest<DataHandler>(Seed("set_cookies_level"), 2).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<DataHandler>(Seed("allow_scripts_once"), 2).accepted);
  EXPECT_TRUE(mojo::test::ValidateRequest<ZelkoShieldsHost>(Seed("script_blocked"), 2).accepted);
  EXPECT_TRUE(
      mojo::test::ValidateResponse<DataHandler>(Seed("site_shields_info_reply"), 2).accepted);
}

}  // namespace
}  // namespace zelko_shields::mojom
