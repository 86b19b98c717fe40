/*
 * Tests how keyed-service factories choose a context, order their services and accept
 * replacements. A fake context, a configurable factory and a service that logs its creation,
 * shutdown and destruction stand in for real ones, and the tests compare pointers or the log. The
 * factories are locals but register with the process-wide manager, so each test that builds
 * services also tears down its contexts through that manager.
 */
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "content/public/browser/browser_context.h"
#include "gtest/gtest.h"

namespace {

// A context with an original counts as off the record; one without is regular and is its own
// original.
class FakeContext : public content::BrowserContext {
 public:
  explicit FakeContext(FakeContext* original = nullptr) : original_(original) {}
  base::FilePath GetPath() const override { return base::FilePath("/p"); }
  bool IsOffTheRecord() const override { return original_ != nullptr; }
  FakeContext* original() { return original_ ? original_ : this; }

 private:
  FakeContext* original_;
};

// What an off-the-record context gets: no service, the service of its original, or one of its own.
enum class OffTheRecord { kNone, kRedirect, kOwn };

// Global because services are built inside the factory, out of the fixture's reach. It must be set
// whenever a RecordingService is created, shut down or destroyed, as it is used unchecked.
std::vector<std::string>* g_events = nullptr;

class RecordingService : public KeyedService {
 public:
  explicit RecordingService(std::string name) : name_(std::move(name)) {
    g_events->push_back("create " + name_);
  }
  ~RecordingService() override { g_events->push_back("destroy " + name_); }
  void Shutdown() override { g_events->push_back("shutdown " + name_); }

 private:
  std::string name_;
};

// Its three settings are the name, which also labels the service's events, the off-the-record
// rule, and whether the service is made along with its context.
class TestFactory : public BrowserContextKeyedServiceFactory {
 public:
  TestFactory(const char* name, OffTheRecord rule, bool with_context)
      : BrowserContextKeyedServiceFactory(name),
        rule_(rule),
        with_context_(with_context) {}

  void AddDependency(TestFactory* other) { DependsOn(other); }
  KeyedService* Get(content::BrowserContext* context) {
    return GetServiceForBrowserContext(context, true);
  }

 private:
  std::unique_ptr<KeyedService> BuildServiceInstanceForBrowserContext(
      content::BrowserContext* context) const override {
    // Named after the factory, so the log tells which factory's service an event belongs to.
    return std::make_unique<RecordingService>(name());
  }
  content::BrowserContext* GetBrowserContextToUse(
      content::BrowserContext* context) const override {
    // Holds because the tests pass nothing but FakeContext objects.
    auto* fake = static_cast<FakeContext*>(context);
    if (!fake->IsOffTheRecord()) {
      return fake;
    }
    switch (rule_) {
      case OffTheRecord::kNone:
        return nullptr;
      case OffTheRecord::kRedirect:
        return fake->original();
      case OffTheRecord::kOwn:
        return fake;
    }
    // Not reached for the three named rules; it gives the function a result on every path.
    return nullptr;
  }
  bool ServiceIsCreatedWithBrowserContext() const override {
    return with_context_;
  }

  OffTheRecord rule_;
  bool with_context_;
};

class KeyedServiceFactoryTest : public testing::Test {
 protected:
  void SetUp() override { g_events = &events_; }
  // Runs after the test body's locals are gone, so services destroyed together with their factory
  // can still log.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events_;
};

TEST_F(KeyedServiceFactoryTest, OffTheRecordRulesPickTheRightService) {
  TestFactory none("None", OffTheRecord::kNone, false);
  TestFactory redirect("Redirect", OffTheRecord::kRedirect, false);
  TestFactory own("Own", OffTheRecord::kOwn, false);
  FakeContext regular;
  FakeContext otr(&regular);

  EXPECT_EQ(none.Get(&otr), nullptr);
  EXPECT_NE(none.Get(&regular), nullptr);
  // Both calls end at the regular context's entry, hence the same pointer.
  EXPECT_EQ(redirect.Get(&otr), redirect.Get(&regular));
  EXPECT_NE(own.Get(&otr), own.Get(&regular));

  auto* manager = BrowserContextDependencyManager::GetInstance();
  // The contexts are declared after the factories and so die first; this empties the factories'
  // maps while the keys still point to live objects.
  manager->DestroyBrowserContextServices(&otr);
  manager->DestroyBrowserContextServices(&regular);
}

TEST_F(KeyedServiceFactoryTest, ServicesAreMadeAndShutDownInDependencyOrder) {
  // Registered in the "wrong" order on purpose: Child depends on Parent.
  TestFactory child("Child", OffTheRecord::kNone, true);
  TestFactory lazy("Lazy", OffTheRecord::kNone, false);
  TestFactory parent("Parent", OffTheRecord::kNone, true);
  // This alone puts Parent ahead of Child, which was registered first.
  child.AddDependency(&parent);
  FakeContext context;

  auto* manager = BrowserContextDependencyManager::GetInstance();
  manager->CreateBrowserContextServices(&context);
  // Lazy is missing because it is not made with the context and nobody asked for it.
  EXPECT_EQ(events_, (std::vector<std::string>{"create Parent", "create Child"}));

  // Leaves only the teardown events for the next comparison.
  events_.clear();
  manager->DestroyBrowserContextServices(&context);
  EXPECT_EQ(events_,
            (std::vector<std::string>{"shutdown Child", "shutdown Parent",
                                      "destroy Child", "destroy Parent"}));
}

TEST_F(KeyedServiceFactoryTest, RedirectingContextsDoNotMakeTheirOwnAtCreation) {
  TestFactory redirect("Redirect", OffTheRecord::kRedirect, true);
  FakeContext regular;
  FakeContext otr(&regular);
  auto* manager = BrowserContextDependencyManager::GetInstance();
  manager->CreateBrowserContextServices(&regular);
  manager->CreateBrowserContextServices(&otr);
  // One event for two contexts: the off-the-record one maps to the regular one, so its creation
  // step does nothing.
  EXPECT_EQ(events_, std::vector<std::string>{"create Redirect"});
  // The borrowing context goes first, while the service it shares still belongs to the regular
  // one.
  manager->DestroyBrowserContextServices(&otr);
  manager->DestroyBrowserContextServices(&regular);
}

TEST_F(KeyedServiceFactoryTest, NullTestingFactoryMakesTheServiceAbsent) {
  TestFactory factory("Tested", OffTheRecord::kNone, false);
  FakeContext context;
  // A default-constructed callback is null, which asks for no service instead of the normal
  // RecordingService.
  factory.SetTestingFactory(&context, TestFactory::TestingFactory());
  EXPECT_EQ(factory.Get(&context), nullptr);
  BrowserContextDependencyManager::GetInstance()->DestroyBrowserContextServices(
      &context);
}

TEST_F(KeyedServiceFactoryTest, FactoriesAreFoundByName) {
  TestFactory factory("Named", OffTheRecord::kNone, false);
  auto* manager = BrowserContextDependencyManager::GetInstance();
  // Constructing the factory is enough to register its name; no service has been built.
  EXPECT_TRUE(manager->IsRegistered("Named"));
  EXPECT_FALSE(manager->IsRegistered("Missing"));
}

}  // namespace
