/*
 * Tests the component's registration, the fan-out of its versions to observers, and the loading
 * and parsing of the exceptions list. FakeDelegate stands in for the component updater and keeps
 * the ready callback; a test writes a version directory with WriteVersion and runs that callback
 * to announce it. Observers hear the version during the call, but the list is read on the thread
 * pool, so tests of the list run the task environment until idle before they check the result.
 */
#include <memory>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/callback_helpers.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "components/crx_file/id_util.h"
#include "components/https_upgrade_exceptions/https_upgrade_exceptions_service.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace https_upgrade_exceptions {
namespace {

using zelko_component_updater::ZelkoComponent;

// Keeps what the component registered, so tests can announce versions.
class FakeDelegate : public ZelkoComponent::Delegate {
 public:
  // Announces nothing by itself: a version is ready only when a test runs the kept callback, which
  // can be done many times. registered_callback is dropped without being run.
  void Register(const std::string& name, const std::string& key,
                base::OnceClosure registered_callback,
                ZelkoComponent::ReadyCallback ready_callback) override {
    names.push_back(name);
    keys.push_back(key);
    ready = std::move(ready_callback);
  }
  bool Unregister(const std::string&) override { return false; }
  void OnDemandUpdate(const std::string&) override {}
  void AddObserver(ZelkoComponent::ComponentObserver*) override {}
  void RemoveObserver(ZelkoComponent::ComponentObserver*) override {}
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() override {
    return base::SequencedTaskRunner::GetCurrentDefault();
  }
  const std::string& locale() const override { return locale_; }
  PrefService* local_state() override { return nullptr; }

  std::vector<std::string> names;
  std::vector<std::string> keys;
  ZelkoComponent::ReadyCallback ready;

 private:
  std::string locale_ = "en-US";
};

// Writes what it hears to a log shared with the other observers, so that one vector shows both the
// events and their order across observers. An entry is the name and the last part of the
// directory, such as "first:1.0.0", or "first:gone" when the service ends.
class RecordingObserver : public LocalDataUpdaterObserver {
 public:
  RecordingObserver(LocalDataUpdaterService* service, std::vector<std::string>* log,
                    std::string name)
      : LocalDataUpdaterObserver(service), log_(log), name_(std::move(name)) {}
  void OnComponentReady(const std::string& id, const base::FilePath& dir,
                        const std::string&) override {
    log_->push_back(name_ + ":" + dir.BaseName().value());
    if (on_ready) {
      // The closure runs once and is left null, so a second version does not run it again.
      std::move(on_ready).Run();
    }
  }
  void OnLocalDataUpdaterServiceDestroyed() override {
    log_->push_back(name_ + ":gone");
    // The base class must still run: it ends the observation and clears the service pointer.
    LocalDataUpdaterObserver::OnLocalDataUpdaterServiceDestroyed();
  }
  LocalDataUpdaterService* service() { return local_data_updater_service(); }
  base::OnceClosure on_ready;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class LocalDataUpdaterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.CreateUniqueTempDir()); }

  // Lays out <temp>/<version>/1/ as the service expects it. With nullopt the directory exists
  // without a list file, while "" writes an empty file; the two are different cases for the
  // reader.
  base::FilePath WriteVersion(const std::string& version, const std::optional<std::string>& list) {
    const base::FilePath dir = temp_.GetPath().AppendASCII(version);
    EXPECT_TRUE(base::CreateDirectory(dir.AppendASCII("1")));
    if (list) {
      EXPECT_TRUE(base::WriteFile(dir.AppendASCII("1").AppendASCII(kHttpsUpgradeExceptionsFile),
                                  *list));
    }
    return dir;
  }

  // Declared first and so destroyed last, after the other members; it supplies the thread pool and
  // the current sequence that the file read and its reply need.
  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir temp_;
  FakeDelegate delegate_;
};

TEST_F(LocalDataUpdaterTest, StartRegistersTheComponentOnce) {
  LocalDataUpdaterService service(&delegate_);
  EXPECT_TRUE(service.Start());
  // The second call succeeds too, but must not register again: names still holds one entry.
  EXPECT_TRUE(service.Start());
  ASSERT_EQ(1u, delegate_.names.size());
  EXPECT_EQ("Talvex Local Data Updater", delegate_.names[0]);
  const std::string& key = LocalDataUpdaterService::ComponentBase64PublicKey();
  EXPECT_EQ(key, delegate_.keys[0]);
  // Base64 turns 3 bytes into 4 characters, so 392 characters without padding are 98 groups, or
  // 294 bytes.
  EXPECT_EQ(392u, key.size());
  std::string der;
  ASSERT_TRUE(base::Base64Decode(key, &der));
  // The id is written out as a constant of its own, so this catches a change to the key or the id
  // that leaves the other behind.
  EXPECT_EQ(crx_file::id_util::GenerateId(der), LocalDataUpdaterService::ComponentId());
}

TEST_F(LocalDataUpdaterTest, EveryObserverHearsEveryVersionInOrder) {
  std::vector<std::string> log;
  // On the heap, so that the test can destroy the service while observers are still alive.
  auto service = std::make_unique<LocalDataUpdaterService>(&delegate_);
  RecordingObserver first(service.get(), &log, "first");
  auto second = std::make_unique<RecordingObserver>(service.get(), &log, "second");
  std::unique_ptr<RecordingObserver> late;
  // One added while a version is announced hears it too.
  first.on_ready = base::BindLambdaForTesting(
      [&] { late = std::make_unique<RecordingObserver>(service.get(), &log, "late"); });
  service->Start();
  delegate_.ready.Run(WriteVersion("1.0.0", std::nullopt), "{}");
  EXPECT_EQ((std::vector<std::string>{"first:1.0.0", "second:1.0.0", "late:1.0.0"}), log);

  log.clear();
  // Destroying an observer is enough to take it out of the service's list.
  second.reset();
  delegate_.ready.Run(WriteVersion("1.0.1", std::nullopt), "{}");
  EXPECT_EQ((std::vector<std::string>{"first:1.0.1", "late:1.0.1"}), log);

  log.clear();
  // Each observer removes itself from the list while the service's destructor is still walking it.
  service.reset();
  EXPECT_EQ((std::vector<std::string>{"first:gone", "late:gone"}), log);
  EXPECT_EQ(nullptr, first.service());
  // The ready callback of a destroyed component does nothing.
  delegate_.ready.Run(WriteVersion("1.0.2", std::nullopt), "{}");
}

TEST_F(LocalDataUpdaterTest, ExceptionsListIsReadAndReplacedByNewVersions) {
  LocalDataUpdaterService service(&delegate_);
  HttpsUpgradeExceptionsService exceptions(&service);
  service.Start();
  // No list has been loaded, so even a host that no list names is refused.
  EXPECT_FALSE(exceptions.CanUpgradeToHTTPS(GURL("http://example.test/")));

  // An empty file leaves it not ready.
  delegate_.ready.Run(WriteVersion("1.0.0", ""), "{}");
  // Runs both the read on the thread pool and the reply on this sequence; without it the check
  // would see the state from before the load.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(exceptions.CanUpgradeToHTTPS(GURL("http://example.test/")));

  // Trimming leaves three hosts: "legacy.test", "Old.Example" and "plain.test". The lines "\r" and
  // "\v\f" become empty and are skipped, and the last line needs no newline.
  delegate_.ready.Run(WriteVersion("1.0.1", "  legacy.test\r\n\r\n\tOld.Example\t\n\v\f\nplain.test"),
                      "{}");
  task_environment_.RunUntilIdle();
  struct Case {
    const char* url;
    bool upgrade;
  } cases[] = {
      {"http://legacy.test/", false},     {"http://legacy.test:8080/a", false},
      {"http://LEGACY.test/", false},     {"http://www.legacy.test/", true},
      {"http://plain.test/", false},      {"http://other.test/", true},
      // Hosts are compared byte for byte with the canonical (lower-case) host.
      {"http://old.example/", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.upgrade, exceptions.CanUpgradeToHTTPS(GURL(c.url))) << c.url;
  }

  // A new version replaces the list; a missing file keeps the last one.
  delegate_.ready.Run(WriteVersion("1.0.2", "other.test\n"), "{}");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(exceptions.CanUpgradeToHTTPS(GURL("http://legacy.test/")));
  EXPECT_FALSE(exceptions.CanUpgradeToHTTPS(GURL("http://other.test/")));
  // The missing file comes back as empty contents, which return before the set is touched, so
  // other.test stays listed.
  delegate_.ready.Run(WriteVersion("1.0.3", std::nullopt), "{}");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(exceptions.CanUpgradeToHTTPS(GURL("http://other.test/")));
}

TEST_F(LocalDataUpdaterTest, ReplyAfterTheServiceIsGoneIsDropped) {
  LocalDataUpdaterService service(&delegate_);
  service.Start();
  {
    HttpsUpgradeExceptionsService exceptions(&service);
    // The read is posted here and its reply can't run before the inner scope ends and destroys the
    // service that asked for it.
    delegate_.ready.Run(WriteVersion("1.0.0", "a.test\n"), "{}");
  }
  // There is nothing to compare: the test passes if the late reply runs into no destroyed object.
  task_environment_.RunUntilIdle();
}

TEST(HttpsUpgradeExceptionsParseTest, Lines) {
  // Splitting gives five pieces: "a.test", " ", "\tb.test \r" and two empty ones; two are left
  // after trimming.
  EXPECT_EQ((std::set<std::string>{"a.test", "b.test"}),
            HttpsUpgradeExceptionsService::ParseExceptions("a.test\n \n\tb.test \r\n\n"));
  // A file of blanks yields an empty set, which the loader treats like an empty file.
  EXPECT_TRUE(HttpsUpgradeExceptionsService::ParseExceptions(" \r\n\t\n").empty());
  // No comment syntax: a line is a host, whatever it holds.
  EXPECT_EQ((std::set<std::string>{"# note"}),
            HttpsUpgradeExceptionsService::ParseExceptions("# note\n"));
}

}  // namespace
}  // namespace https_upgrade_exceptions
