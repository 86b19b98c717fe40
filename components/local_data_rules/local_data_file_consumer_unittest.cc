/*
 * Runs the rule-file consumers against a fake component delegate and real files in a temporary
 * directory. The delegate stores the ready callback; a test runs it with a version directory to
 * play the part of a delivery, then drains the task environment so that the reads finish. Results
 * are checked through rules() and through observers that record each notification. In both tests
 * the consumers are attached to the service before Start(), and the callback is run only after it.
 */
#include "components/local_data_rules/local_data_file_consumer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace local_data_rules {
namespace {

using zelko_component_updater::ZelkoComponent;

class FakeDelegate : public ZelkoComponent::Delegate {
 public:
  void Register(const std::string& name, const std::string& key,
                base::OnceClosure registered_callback,
                ZelkoComponent::ReadyCallback ready_callback) override {
    // Stored rather than run, so a test chooses when a version arrives and can deliver several
    // through the same callback.
    ready = std::move(ready_callback);
  }
  bool Unregister(const std::string&) override { return false; }
  void OnDemandUpdate(const std::string&) override {}
  void AddObserver(ZelkoComponent::ComponentObserver*) override {}
  void RemoveObserver(ZelkoComponent::ComponentObserver*) override {}
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() override {
    // Work posted here lands on the test's own sequence, so it does not run before RunUntilIdle()
    // pumps it.
    return base::SequencedTaskRunner::GetCurrentDefault();
  }
  const std::string& locale() const override { return locale_; }
  PrefService* local_state() override { return nullptr; }

  ZelkoComponent::ReadyCallback ready;

 private:
  std::string locale_ = "en-US";
};

class Recorder : public LocalDataFileConsumer::Observer {
 public:
  // Appends instead of overwriting, so a comparison with the vector catches a duplicate or
  // misordered call as well as a missing one.
  void OnRulesReady(const std::string& rules) override { seen.push_back(rules); }
  std::vector<std::string> seen;
};

class LocalDataFileConsumerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }

  // A version directory holding `files` (name, text) in its "1".
  base::FilePath WriteVersion(const std::string& version,
                              std::vector<std::pair<std::string, std::string>> files) {
    const base::FilePath dir = temp_.GetPath().AppendASCII(version);
    // Creates the missing parent too, so the version directory exists even when `files` is empty.
    EXPECT_TRUE(base::CreateDirectory(dir.AppendASCII("1")));
    for (const auto& [name, text] : files) {
      EXPECT_TRUE(base::WriteFile(dir.AppendASCII("1").AppendASCII(name), text));
    }
    return dir;
  }

  // Declared first and so destroyed last: GetCurrentDefault() in the delegate needs a live task
  // environment.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  FakeDelegate delegate_;
};

TEST_F(LocalDataFileConsumerTest, EachConsumerReadsItsOwnFileAndTellsEveryObserver) {
  https_upgrade_exceptions::LocalDataUpdaterService service(&delegate_);
  debounce::DebounceComponent debounce(&service);
  url_sanitizer::URLSanitizerComponent sanitizer(&service);
  request_otr::RequestOTRComponent request_otr(&service);
  localhost_permission::LocalhostPermissionComponent localhost(&service);
  Recorder early;
  sanitizer.AddObserver(&early);
  sanitizer.AddObserver(&early);  // Once only.
  service.Start();

  delegate_.ready.Run(WriteVersion("1.0.0", {{"debounce.json", "[1]"},
                                             {"clean-urls.json", "[2]"},
                                             {"localhost-permission-allow-list.txt", "a"}}),
                      "{}");
  task_environment_.RunUntilIdle();
  EXPECT_EQ("[1]", debounce.rules());
  EXPECT_EQ("[2]", sanitizer.rules());
  EXPECT_EQ("a", localhost.rules());
  // Its file is missing: no rules.
  EXPECT_EQ(std::nullopt, request_otr.rules());
  // One entry although the observer was added twice.
  EXPECT_EQ(std::vector<std::string>{"[2]"}, early.seen);

  // A later observer gets the current list at once: all hold the same.
  Recorder late;
  sanitizer.AddObserver(&late);
  EXPECT_EQ(std::vector<std::string>{"[2]"}, late.seen);

  // A new version replaces the list; one without the file keeps it.
  delegate_.ready.Run(WriteVersion("1.0.1", {{"clean-urls.json", "[3]"}}), "{}");
  // Drained before the next delivery, so the two versions are handled one after the other and the
  // expected order is fixed.
  task_environment_.RunUntilIdle();
  delegate_.ready.Run(WriteVersion("1.0.2", {}), "{}");
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"[2]", "[3]"}), early.seen);
  EXPECT_EQ((std::vector<std::string>{"[2]", "[3]"}), late.seen);
  EXPECT_EQ("[3]", sanitizer.rules());
  EXPECT_EQ("[1]", debounce.rules());
  // The recorders are declared after the consumer and die before it, so they are taken off its
  // list while still alive.
  sanitizer.RemoveObserver(&early);
  sanitizer.RemoveObserver(&late);
}

TEST_F(LocalDataFileConsumerTest, AReadFinishingAfterTheConsumerIsGoneIsDropped) {
  https_upgrade_exceptions::LocalDataUpdaterService service(&delegate_);
  auto debounce = std::make_unique<debounce::DebounceComponent>(&service);
  service.Start();
  delegate_.ready.Run(WriteVersion("1.0.0", {{"debounce.json", "[1]"}}), "{}");
  // Destroyed after the delivery but before the loop is pumped. No expectation follows: the test
  // passes when draining gets by without the consumer.
  debounce.reset();
  task_environment_.RunUntilIdle();
}

}  // namespace
}  // namespace local_data_rules
