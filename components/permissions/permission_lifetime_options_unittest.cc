/*
 * Checks which lifetimes are offered for a permission decision, and that a chosen one reaches the
 * requests of a prompt. The list depends on the process's switches and on a feature, so each test
 * puts a ScopedCommandLine in place before it asks for the options. The tests then compare the
 * lifetimes as a list, look at single entries, or pick one by index and write it through
 * FakePrompt.
 */
#include "components/permissions/permission_lifetime_options.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/command_line.h"
#include "base/test/scoped_feature_list.h"
#include "components/ephemeral_storage/ephemeral_storage_features.h"
#include "components/permissions/permission_request.h"
#include "gtest/gtest.h"

namespace permissions {
namespace {

// Keeps the order and the empty optionals, so one comparison covers the length, the sequence and
// the difference between a zero lifetime and none.
std::vector<std::optional<base::TimeDelta>> Lifetimes(
    const std::vector<PermissionLifetimeOption>& options) {
  std::vector<std::optional<base::TimeDelta>> lifetimes;
  for (const PermissionLifetimeOption& option : options) {
    lifetimes.push_back(option.lifetime);
  }
  return lifetimes;
}

// The process's command line, with the switches given, for one test.
class ScopedCommandLine {
 public:
  // The copy is taken in the initialiser, before the loop changes the live command line; the
  // destructor could not undo the switches otherwise. They are added to those the process already
  // has.
  explicit ScopedCommandLine(const std::vector<std::pair<const char*, const char*>>& switches)
      : saved_(*base::CommandLine::ForCurrentProcess()) {
    for (const auto& [name, value] : switches) {
      base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(name, value);
    }
    // Has to follow the last append, so that what is read next sees all the switches.
    ResetPermissionLifetimeTestSecondsForTesting();
  }
  ~ScopedCommandLine() {
    *base::CommandLine::ForCurrentProcess() = saved_;
    // Same order as in the constructor: first the command line, then the reset, so nothing of this
    // test's switches stays behind for the next.
    ResetPermissionLifetimeTestSecondsForTesting();
  }

 private:
  base::CommandLine saved_;
};

class PermissionLifetimeOptionsTest : public testing::Test {
 protected:
  // Runs before the test body, where ScopedCommandLine dereferences the process's command line and
  // so needs it to exist.
  PermissionLifetimeOptionsTest() {
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      base::CommandLine::Init(0, nullptr);
    }
  }
};

TEST_F(PermissionLifetimeOptionsTest, TheListRunsFromUntilClosedToForever) {
  ScopedCommandLine command_line({});
  const std::vector<PermissionLifetimeOption> options = CreatePermissionLifetimeOptions();
  // A zero lifetime stands for "until closed" and nullopt for "forever"; the two must not be mixed
  // up.
  EXPECT_EQ(Lifetimes(options),
            (std::vector<std::optional<base::TimeDelta>>{base::TimeDelta(), base::Hours(24),
                                                         base::Days(7), std::nullopt}));
  // 24 * 3600 s * 1,000,000 = 86,400,000,000 microseconds; the week below is seven times that.
  EXPECT_EQ(options[1].lifetime->InMicroseconds(), 86'400'000'000);
  EXPECT_EQ(options[2].lifetime->InMicroseconds(), 604'800'000'000);
  for (const PermissionLifetimeOption& option : options) {
    EXPECT_FALSE(option.label.empty());
  }
}

TEST_F(PermissionLifetimeOptionsTest, WithoutEphemeralStorageTheListStartsWith24Hours) {
  ScopedCommandLine command_line({});
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(ephemeral_storage::features::kEphemeralStorage);
  EXPECT_EQ(Lifetimes(CreatePermissionLifetimeOptions()),
            (std::vector<std::optional<base::TimeDelta>>{base::Hours(24), base::Days(7),
                                                         std::nullopt}));
}

TEST_F(PermissionLifetimeOptionsTest, TheTestSwitchAddsAnEntryOnlyInATestProcessAndOnlyWhenPositive) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> switches;
    // The seconds expected in a fifth entry, or nullopt when the list must stay at its four usual
    // ones. The "too large" case, 99999999999, is beyond a 32-bit int, whose maximum is
    // 2147483647.
    std::optional<int> seconds;
  } cases[] = {
      {"thirty in a test process",
       {{"test-type", ""}, {kPermissionLifetimeTestSeconds, "30"}},
       30},
      {"thirty in a shipped browser", {{kPermissionLifetimeTestSeconds, "30"}}, std::nullopt},
      {"negative", {{"test-type", ""}, {kPermissionLifetimeTestSeconds, "-5"}}, std::nullopt},
      {"zero", {{"test-type", ""}, {kPermissionLifetimeTestSeconds, "0"}}, std::nullopt},
      {"letters", {{"test-type", ""}, {kPermissionLifetimeTestSeconds, "ten"}}, std::nullopt},
      {"too large", {{"test-type", ""}, {kPermissionLifetimeTestSeconds, "99999999999"}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one pass of the loop, so the switches of one case are gone before the next adds
    // its own.
    ScopedCommandLine command_line(c.switches);
    const std::vector<PermissionLifetimeOption> options = CreatePermissionLifetimeOptions();
    if (!c.seconds) {
      EXPECT_EQ(options.size(), 4u);
      continue;
    }
    // Asserts rather than expects: with a shorter list, back() would be another entry and the
    // checks below would mislead.
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options.back().label, u"30 seconds");
    EXPECT_EQ(options.back().lifetime, base::Seconds(*c.seconds));
  }
}

// A prompt of the requests given.
class FakePrompt : public PermissionPrompt::Delegate {
 public:
  // Holds the pointers without owning them; the requests must outlive the prompt.
  explicit FakePrompt(std::vector<PermissionRequest*> requests) : requests_(std::move(requests)) {}
  const std::vector<PermissionRequest*>& Requests() override { return requests_; }
  GURL GetRequestingOrigin() const override { return GURL(); }
  content::WebContents* GetAssociatedWebContents() override { return nullptr; }
  void Accept() override {}
  void Deny() override {}
  void Dismiss() override {}
  base::WeakPtr<PermissionPrompt::Delegate> GetWeakPtr() override {
    return weak_factory_.GetWeakPtr();
  }

 private:
  std::vector<PermissionRequest*> requests_;
  // Declared last, so it is destroyed first and weak pointers turn null before the other members
  // go.
  base::WeakPtrFactory<FakePrompt> weak_factory_{this};
};

TEST_F(PermissionLifetimeOptionsTest, AChoiceGoesIntoEveryRequestOfThePrompt) {
  ScopedCommandLine command_line({});
  PermissionRequest camera(RequestType::kCameraStream, GURL("https://a.test/"));
  PermissionRequest microphone(RequestType::kMicStream, GURL("https://a.test/"));
  FakePrompt prompt({&camera, &microphone});
  const std::vector<PermissionLifetimeOption> options = CreatePermissionLifetimeOptions();
  // Index 1 is the 24 hours entry of the four-entry list, and index 3 below is the one without a
  // lifetime.
  SetRequestsLifetime(options, 1, &prompt);
  EXPECT_EQ(camera.lifetime(), base::Hours(24));
  EXPECT_EQ(microphone.lifetime(), base::Hours(24));
  // Forever takes the lifetime away again: the decision is stored for good.
  SetRequestsLifetime(options, 3, &prompt);
  EXPECT_EQ(camera.lifetime(), std::nullopt);
  EXPECT_EQ(microphone.lifetime(), std::nullopt);
}

}  // namespace
}  // namespace permissions
