// Wire layout and validation of zelko.mojom.ZelkoRendererConfiguration.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "common/zelko_renderer_configuration.mojom.h"
#include "common/zelko_renderer_configuration.mojom-zelko_renderer_configuration-params.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/test_support/bad_message_observer.h"
#include "mojo/public/cpp/test_support/message_test_util.h"

namespace zelko::mojom {
namespace {

using mojo::test::BuildMessageBytes;
using mojo::test::GetU32;
using mojo::test::GetU64;
using mojo::test::PayloadOf;
using mojo::test::PutU32;
using mojo::test::PutU64;

constexpr char kName[] = "zelko.mojom.ZelkoRendererConfiguration";

// The complete bytes of an UpdateConfiguration request: a 48-byte message header, then a 32-byte
// payload. The tests below patch these bytes by offset.
std::vector<uint8_t> UpdateMessage(RendererConfigurationFlagsPtr flags) {
  internal::ZelkoRendererConfiguration_UpdateConfiguration_Params params(std::move(flags));
  return BuildMessageBytes(ZelkoRendererConfiguration::kUpdateConfiguration_Ordinal, 0, params);
}

// Only the overwrite flags, de_amp_enabled and always_set_flag start as true; everything that
// installs a provider or opts in starts as false.
TEST(ZelkoRendererConfigurationMojomTest, RecordDefaultsAreWhatARendererAssumes) {
  RendererConfigurationFlagsPtr flags = RendererConfigurationFlags::New();
  EXPECT_FALSE(flags->install_wallet_ethereum_provider);
  EXPECT_FALSE(flags->install_window_ethereum);
  EXPECT_TRUE(flags->allow_ethereum_overwrite);
  EXPECT_FALSE(flags->install_wallet_solana_provider);
  EXPECT_TRUE(flags->allow_solana_overwrite);
  EXPECT_TRUE(flags->de_amp_enabled);
  EXPECT_TRUE(flags->always_set_flag);
  EXPECT_FALSE(flags->widevine_opted_in);
}

// Eight bytes of record header (size, then version), one byte whose lowest bit is the flag, and
// seven bytes of zero padding up to the next multiple of eight.
TEST(ZelkoRendererConfigurationMojomTest, ConfigureProcessIsOneBitInASixteenByteRecord) {
  for (bool is_tor : {false, true}) {
    internal::ZelkoRendererConfiguration_ConfigureProcess_Params params(is_tor);
    std::vector<uint8_t> payload = PayloadOf(BuildMessageBytes(0, 0, params));
    ASSERT_EQ(payload.size(), 16u);
    EXPECT_EQ(GetU32(payload, 0), 16u);
    EXPECT_EQ(GetU32(payload, 4), 0u);
    EXPECT_EQ(payload[8], is_tor ? 1 : 0);
    for (size_t i = 9; i < 16; ++i)
      EXPECT_EQ(payload[i], 0) << i;
  }
}

TEST(ZelkoRendererConfigurationMojomTest, FlagsTravelAsBitsInFieldOrder) {
  // Fields 0, 2, 5 and 7 set: bits 0, 2, 5, 7.
  RendererConfigurationFlagsPtr flags =
      RendererConfigurationFlags::New(true, false, true, false, false, true, false, true);
  // Cloned because UpdateMessage takes the record over, while `flags` is needed again for the
  // round trip below.
  std::vector<uint8_t> payload = PayloadOf(UpdateMessage(flags.Clone()));
  ASSERT_EQ(payload.size(), 32u);
  EXPECT_EQ(GetU32(payload, 0), 16u);  // parameter record
  // A Mojo pointer counts from its own position: it sits at offset 8 and holds 8, so the flags
  // record starts at 16.
  EXPECT_EQ(GetU64(payload, 8), 8u);   // pointer to the flags record right after
  EXPECT_EQ(GetU32(payload, 16), 16u);
  EXPECT_EQ(GetU32(payload, 20), 0u);
  // Bits 0, 2, 5 and 7 are 1 + 4 + 32 + 128 = 165, which is 0xA5. All eight flags fit in this one
  // byte; the rest is padding.
  EXPECT_EQ(payload[24], 0xA5);
  for (size_t i = 25; i < 32; ++i)
    EXPECT_EQ(payload[i], 0) << i;

  // The same record on its own, without a message around it, has to survive a round trip.
  std::vector<uint8_t> alone = RendererConfigurationFlags::Serialize(&flags);
  RendererConfigurationFlagsPtr back;
  ASSERT_TRUE(RendererConfigurationFlags::Deserialize(alone.data(), alone.size(), &back));
  EXPECT_TRUE(back.Equals(flags));
}

// Each case starts from a well-formed message and spoils or extends one part of it. Offsets below
// 48 are in the message header; 48 is the parameter record and 48 + 16 = 64 the flags record.
TEST(ZelkoRendererConfigurationMojomTest, MalformedMessagesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* report;  // nullptr: accepted
  };
  std::vector<Case> cases;
  const std::vector<uint8_t> good = UpdateMessage(RendererConfigurationFlags::New());
  cases.push_back({"valid update", good, nullptr});
  {
    std::vector<uint8_t> b = good;
    // The method ordinal is at offset 12 of the message header; 2 belongs to no method of the
    // interface.
    PutU32(b, 12, 2);
    cases.push_back({"unknown ordinal", b, "[VALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD]"});
  }
  {
    internal::ZelkoRendererConfiguration_ConfigureProcess_Params params(true);
    // ConfigureProcess has no reply, so a request that asks for one carries flags that do not fit
    // the method.
    cases.push_back({"configure expecting a reply",
                     BuildMessageBytes(0, mojo::Message::kFlagExpectsResponse, params),
                     "[VALIDATION_ERROR_MESSAGE_HEADER_INVALID_FLAGS]"});
  }
  {
    std::vector<uint8_t> b = good;
    // Zeroes the pointer at offset 8 of the parameter record. Zero is how Mojo encodes null, and
    // this parameter is not nullable.
    PutU64(b, 48 + 8, 0);
    cases.push_back({"null record", b,
                     "[VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]"});
  }
  {
    std::vector<uint8_t> b = good;
    // The size word of the flags record. Version 0 is exactly 16 bytes long, so 24 contradicts the
    // version.
    PutU32(b, 48 + 16, 24);
    cases.push_back({"record of 24 bytes at version 0", b,
                     "[VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER]"});
  }
  {
    std::vector<uint8_t> b = good;
    // The eight extra bytes have to be there, or the enlarged record would run past the end of the
    // message.
    b.resize(b.size() + 8, 0);
    PutU32(b, 48 + 16, 24);
    // With a version newer than the reader knows, a longer record is legal: the reader uses the
    // fields it knows and ignores the rest. This is what lets fields be added later.
    PutU32(b, 48 + 20, 1);
    cases.push_back({"record of 24 bytes at a later version", b, nullptr});
  }
  {
    std::vector<uint8_t> b = good;
    // A later version may only grow. Eight bytes hold just the record header, less than the 16 of
    // version 0.
    PutU32(b, 48 + 16, 8);
    PutU32(b, 48 + 20, 1);
    cases.push_back({"later version smaller than version 0", b,
                     "[VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER]"});
  }
  {
    std::vector<uint8_t> b = good;
    // This time the outer record: at 8 bytes it would have no room for its pointer.
    PutU32(b, 48, 8);
    cases.push_back({"parameter record of 8 bytes", b,
                     "[VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER]"});
  }
  for (auto& c : cases) {
    mojo::test::ValidationOutcome outcome =
        mojo::test::ValidateRequest<ZelkoRendererConfiguration>(c.bytes);
    // A null report marks a case that must pass; otherwise the exact text is compared too, so a
    // message refused for the wrong reason fails the test.
    EXPECT_EQ(outcome.accepted, c.report == nullptr) << c.name;
    if (c.report) {
      EXPECT_EQ(outcome.report, std::string("Validation failed for ") + kName + " " + c.report)
          << c.name;
    }
  }
}

// The receiving end. Its fields are written on the renderer thread and read by the test only after
// a flush or a disconnect, so they need no lock.
class RendererSide : public ZelkoRendererConfiguration {
 public:
  void ConfigureProcess(bool is_tor_process) override {
    log.push_back(is_tor_process ? "tor" : "regular");
    // True only when the call runs on the thread the receiver was bound on.
    on_own_thread = runner->RunsTasksInCurrentSequence();
  }
  void UpdateConfiguration(RendererConfigurationFlagsPtr flags) override {
    log.push_back(flags->widevine_opted_in ? "widevine" : "no widevine");
  }
  scoped_refptr<base::SequencedTaskRunner> runner;
  std::vector<std::string> log;
  bool on_own_thread = false;
};

TEST(ZelkoRendererConfigurationMojomTest, RendererThreadReceivesInOrderAndBadMessagesClose) {
  base::test::TaskEnvironment task_environment;
  base::Thread renderer("renderer");
  ASSERT_TRUE(renderer.Start());
  RendererSide impl;
  impl.runner = renderer.task_runner();
  std::unique_ptr<mojo::Receiver<ZelkoRendererConfiguration>> receiver;
  mojo::Remote<ZelkoRendererConfiguration> remote;
  // Calls may be made on the remote from here on; the pipe holds them until a receiver is bound.
  auto pending = remote.BindNewPipeAndPassReceiver();
  base::RunLoop bound;
  // A mojo::Receiver belongs to the sequence it is bound on, so it has to be created on the
  // renderer thread for calls to arrive there. The reply quits the loop once it exists.
  renderer.task_runner()->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce(
          [](std::unique_ptr<mojo::Receiver<ZelkoRendererConfiguration>>* out, RendererSide* impl,
             mojo::PendingReceiver<ZelkoRendererConfiguration> p) {
            *out = std::make_unique<mojo::Receiver<ZelkoRendererConfiguration>>(impl, std::move(p));
          },
          &receiver, &impl, std::move(pending)),
      bound.QuitClosure());
  bound.Run();

  remote->ConfigureProcess(true);
  RendererConfigurationFlagsPtr flags = RendererConfigurationFlags::New();
  flags->widevine_opted_in = true;
  remote->UpdateConfiguration(std::move(flags));
  // Returns after the renderer side has handled both calls; without it the log could be read too
  // early.
  remote.FlushForTesting();
  EXPECT_EQ(impl.log, (std::vector<std::string>{"tor", "widevine"}));
  EXPECT_TRUE(impl.on_own_thread);

  // A record left out: refused on the renderer's side, the pipe closes.
  mojo::test::BadMessageObserver observer;
  base::RunLoop closed;
  // Set before the bad call, so that the disconnect cannot be missed.
  remote.set_disconnect_handler(closed.QuitClosure());
  remote->UpdateConfiguration(nullptr);
  closed.Run();
  // Still two entries: the null record was stopped by validation and did not reach
  // UpdateConfiguration, which dereferences its argument.
  EXPECT_EQ(impl.log.size(), 2u);
  EXPECT_EQ(observer.last_report(),
            std::string("Validation failed for ") + kName +
                " [VALIDATION_ERROR_UNEXPECTED_NULL_POINTER (null field 1)]");
  // The receiver has to be destroyed on the sequence it was bound on.
  renderer.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce([](std::unique_ptr<mojo::Receiver<ZelkoRendererConfiguration>>* r) {
        r->reset();
      },
                     &receiver));
  // Runs the reset posted above and joins the thread before `impl` and `receiver` leave scope.
  renderer.Stop();
}

}  // namespace
}  // namespace zelko::mojom
