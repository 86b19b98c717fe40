// MutationObserver lifetimes: an observer belongs to the nodes it observes
// (and to script references), not to its world, so one nobody can reach
// any more is collected, and one a node still holds delivers though no
// script keeps it. Collections here compact, moving what they keep; under
// the address sanitizer a stale pointer is a use after free.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/dom_world.h"
#include "renderer/bindings/mutation_observers.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/html_parser.h"

namespace script {
namespace {

// Scripts in these tests call this as gc(), so a collection can strike in the middle of a script
// or of a mutation callback, with records and observers still in use.
bool CollectForObserverTest(ScriptArguments& args) {
  args.context()->isolate()->CollectAndCompactGarbage();
  return true;
}

// The members' order matters at teardown: they are destroyed from the last up, so the world goes
// before the document, the isolate after both, and the task environment outlives them all.
class MutationObserverLifetimeTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptBudget budget;
    budget.run_time_limit = std::chrono::seconds(30);
    isolate_ = ScriptIsolate::Create(budget);
    ASSERT_TRUE(isolate_);
    document_ = dom::ParseHtmlDocument("<html><body><p id=p>text</p></body></html>",
                                       "https://site.test/");
    world_ = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(world_);
    // The world gets the task runner of env_, so a delivery posted as a task waits until a test
    // runs its RunLoop.
    ASSERT_TRUE(DomWorld::Install(world_.get(), document_.get(),
                                  base::SingleThreadTaskRunner::GetCurrentDefault()));
    ContextScope scope(world_.get());
    JS::RootedObject global(isolate_->cx(), world_->global());
    ASSERT_TRUE(
        world_->DefineFunction(global, "gc", 0, base::BindRepeating(&CollectForObserverTest)));
  }

  // A script that throws gives "error: " and its message, so a failed comparison prints what went
  // wrong. The scripts end in a string expression for the caller to compare.
  std::string Run(const char* script) {
    ScriptResult result = world_->Execute(script, "test.js");
    if (!result.ok()) {
      return "error: " + result.error->message;
    }
    return result.value.is_string() ? result.value.GetString() : result.value.DebugString();
  }

  size_t LiveObservers() {
    return DomWorld::FromContext(world_.get())->mutation_observers()->size();
  }

  base::test::TaskEnvironment env_;
  std::unique_ptr<ScriptIsolate> isolate_;
  scoped_refptr<dom::Document> document_;
  std::unique_ptr<ScriptContext> world_;
};

TEST_F(MutationObserverLifetimeTest, AnObserverNoOneCanReachIsCollected) {
  ASSERT_EQ(Run(R"(
      (() => {
        // Observing nothing, disconnected, or observing only a node that
        // nothing else holds: each can be collected.
        for (let i = 0; i < 100; ++i) { new MutationObserver(() => {}); }
        for (let i = 0; i < 100; ++i) {
          const o = new MutationObserver(() => {});
          o.observe(document.body, {childList: true});
          o.disconnect();
        }
        for (let i = 0; i < 100; ++i) {
          new MutationObserver(() => {}).observe(document.createElement('div'), {attributes: true});
        }
      })();
      var kept = new MutationObserver(() => {});
      'made')"),
            "made");
  // Three loops of 100 and `kept` make 301: the count falls when a collection frees an observer,
  // not at disconnect() or when a script lets go.
  EXPECT_EQ(LiveObservers(), 301u);
  ASSERT_EQ(Run("gc(); 'collected'"), "collected");
  // The one left is held by the global variable `kept`, though it observes nothing.
  EXPECT_EQ(LiveObservers(), 1u) << "observers nobody can reach outlived a collection";
  ASSERT_EQ(Run("kept = null; gc(); 'dropped'"), "dropped");
  EXPECT_EQ(LiveObservers(), 0u);
}

// The observer has no script reference after its function returns, so its survival through two
// collections before delivery, and one inside its own callback, rests on the body alone.
TEST_F(MutationObserverLifetimeTest, AnObservedNodeKeepsItsObserverAndItsRecordsArrive) {
  ASSERT_EQ(Run(R"(
      var seen = [];
      (() => {
        // Only the body (in the document) keeps this one.
        new MutationObserver(records => {
          gc();
          for (const r of records) seen.push(r.type + ':' + (r.attributeName || r.addedNodes[0].nodeName));
        }).observe(document.body, {childList: true, attributes: true, subtree: true});
      })();
      gc();
      document.body.appendChild(document.createElement('em'));
      gc();
      document.getElementById('p').setAttribute('title', 't');
      'changed')"),
            "changed");
  base::RunLoop().RunUntilIdle();
  // The child list record has no attributeName, so the callback falls back to the added node's
  // name, EM. The change of title is on the paragraph, heard from the body through subtree.
  EXPECT_EQ(Run("gc(); seen.join(' ')"), "childList:EM attributes:title");
  // Delivery does not end the observation: the body still holds its observer after the last
  // collection.
  EXPECT_EQ(LiveObservers(), 1u);
}

// Two appends queue two records, the second for a text node. The first takeRecords() empties the
// queue, so the second returns 0 records.
TEST_F(MutationObserverLifetimeTest, TakeRecordsHandsOverWhatWasQueued) {
  ASSERT_EQ(Run(R"(
      var delivered = 0;
      var observer = new MutationObserver(records => { delivered += records.length; });
      observer.observe(document.body, {childList: true});
      document.body.appendChild(document.createElement('b'));
      document.body.appendChild(document.createTextNode('x'));
      gc();
      const taken = observer.takeRecords();
      taken.length + ' ' + taken[0].type + ' ' + taken[1].addedNodes[0].nodeName + ' ' +
          observer.takeRecords().length)"),
            "2 childList #text 0");
  base::RunLoop().RunUntilIdle();
  // With the records already taken, the callback has nothing to add and the count stays 0.
  EXPECT_EQ(Run("String(delivered)"), "0");
}

// One append queues a record for both observers, and the one made first hears it first. Its
// callback disconnects the other, which drops that one's waiting record, then collects while the
// delivery is still under way. The log must hold "first" alone.
TEST_F(MutationObserverLifetimeTest, ACallbackThatDropsAnotherObserverMidDeliveryIsSafe) {
  ASSERT_EQ(Run(R"(
      var log = [];
      var second;
      new MutationObserver(() => {
        log.push('first');
        second.disconnect();
        second = null;
        gc();
      }).observe(document.body, {childList: true});
      second = new MutationObserver(() => log.push('second'));
      second.observe(document.body, {childList: true});
      document.body.appendChild(document.createElement('i'));
      'queued')"),
            "queued");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(Run("gc(); log.join(' ')"), "first");
}

// The frame goes while observers hold records and a delivery is posted:
// nothing runs after, and freeing the observers later is safe.
TEST_F(MutationObserverLifetimeTest, AWorldThatGoesFirstLeavesItsObserversToBeFreed) {
  ASSERT_EQ(Run(R"(
      var observer = new MutationObserver(() => { throw new Error('must not run'); });
      observer.observe(document.body, {childList: true, subtree: true});
      document.body.appendChild(document.createElement('u'));
      'queued')"),
            "queued");
  // The world goes with a record still waiting; the observer's object stays behind in the
  // isolate's heap.
  world_.reset();
  document_.reset();
  isolate_->CollectAndCompactGarbage();
  // Runs whatever was posted before the world went; such a task must find its world gone and do
  // nothing.
  base::RunLoop().RunUntilIdle();
  // The isolate goes last, since its heap holds what remains of the script objects.
  isolate_.reset();
}

}  // namespace
}  // namespace script
