#include "renderer/bindings/script_context.h"

#include <jsapi.h>
#include <js/Array.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <js/Object.h>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "gtest/gtest.h"

namespace script {
namespace {

class ScriptContextTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(300);
    budget.heap_limit_bytes = 16u << 20;
    isolate_ = ScriptIsolate::Create(budget);
    ASSERT_TRUE(isolate_);
    isolate_->set_console_sink(base::BindLambdaForTesting(
        [this](const ConsoleMessage& message) { console_.push_back(message); }));
    main_ = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(main_);
  }

  std::unique_ptr<ScriptIsolate> isolate_;
  std::unique_ptr<ScriptContext> main_;
  std::vector<ConsoleMessage> console_;
};

TEST_F(ScriptContextTest, CompletionValuesConvertToBaseValues) {
  struct Case {
    const char* script;
    const char* json;  // base::Value written as JSON
  } cases[] = {
      {"1 + 2", "3"},
      {"0.5", "0.5"},
      {"'t' + 'ext'", "\"text\""},
      {"[true, null, 'a']", "[true,null,\"a\"]"},
      {"({b: 1, a: {c: [2]}})", "{\"a\":{\"c\":[2]},\"b\":1}"},
      {"undefined", "null"},
      {"(function() {})", "null"},
      {"NaN", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptResult result = main_->Execute(c.script, "case.js");
    ASSERT_TRUE(result.ok());
    std::string json = result.value.is_none() ? "null" : result.value.DebugString();
    // DebugString pretty-prints; compare without white space.
    std::erase_if(json, [](char ch) { return ch == ' ' || ch == '\n'; });
    EXPECT_EQ(json, c.json);
  }
}

// An object graph that refers to itself along many edges converts within
// a bound on the values visited (else: one walk per path, 20^100 here).
TEST_F(ScriptContextTest, ASelfReferringGraphConvertsWithinABound) {
  ScriptResult result = main_->Execute(
      "const node = {leaf: 1}; for (let i = 0; i < 20; ++i) node['edge' + i] = node; node",
      "graph.js");
  ASSERT_TRUE(result.ok());
  ASSERT_TRUE(result.value.is_dict());
  EXPECT_EQ(result.value.GetDict().FindInt("leaf"), 1);
  ScriptResult next = main_->Execute("[1, 2].length", "next.js");
  ASSERT_TRUE(next.ok());
  EXPECT_EQ(next.value.GetInt(), 2);
}

TEST_F(ScriptContextTest, ThrowingLoopingAndAllocatingScriptsAreStoppedAndTheContextGoesOn) {
  struct Case {
    const char* script;
    Termination termination;
    const char* message_part;
  } cases[] = {
      {"\n\nthrow new Error('boom')", Termination::kNone, "boom"},
      {"null.property", Termination::kNone, "null"},
      {"function f() { return f(); } f()", Termination::kNone, "recursion"},
      {"for (;;) {}", Termination::kTimeBudget, "time budget"},
      {"try { for (;;) {} } catch (e) {} 'caught'", Termination::kTimeBudget, "time budget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    console_.clear();
    const auto start = std::chrono::steady_clock::now();
    ScriptResult result = main_->Execute(c.script, "page.js");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->termination, c.termination);
    EXPECT_NE(result.error->message.find(c.message_part), std::string::npos)
        << result.error->message;
    // Stopped within its budget (with room for a slow machine), and
    // reported to the console.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_EQ(console_[0].level, ConsoleLevel::kError);
    // The page keeps working.
    ScriptResult next = main_->Execute("[1, 2, 3].length", "next.js");
    ASSERT_TRUE(next.ok()) << next.error->message;
    EXPECT_EQ(next.value.GetInt(), 3);
  }
  ScriptResult thrown = main_->Execute("\n\nthrow new Error('boom')", "page.js");
  EXPECT_EQ(thrown.error->source, "page.js");
  EXPECT_EQ(thrown.error->line, 3);
}

TEST(ScriptIsolateTest, ScriptsAllocatingWithoutBoundAreStoppedAtTheMemoryBudget) {
  ScriptBudget budget;
  budget.run_time_limit = std::chrono::seconds(20);
  budget.heap_limit_bytes = 8u << 20;
  std::unique_ptr<ScriptIsolate> isolate = ScriptIsolate::Create(budget);
  ASSERT_TRUE(isolate);
  std::unique_ptr<ScriptContext> context = ScriptContext::Create(isolate.get(), 0, "");
  ASSERT_TRUE(context);
  // What a stopped run built is garbage afterwards, so the page's next
  // script has the heap the page had before. (A page that keeps what it
  // built in its globals keeps its budget used up.)
  const char* scripts[] = {
      // Objects in the engine's own heap.
      "(() => { const objects = []; for (;;) objects.push({index: objects.length}) })()",
      // Array elements and strings allocated outside it.
      "(() => { const arrays = []; for (;;) arrays.push(new Array(1e5).fill(0)) })()",
      "(() => { const texts = []; for (;;) texts.push('x'.repeat(1 << 20) + texts.length) })()",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    ScriptResult result = context->Execute(script, "hog.js");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->termination, Termination::kMemoryBudget);
    EXPECT_EQ(isolate->last_termination(), Termination::kMemoryBudget);
    ScriptResult next = context->Execute("'still' + ' here'", "next.js");
    ASSERT_TRUE(next.ok()) << next.error->message;
    EXPECT_EQ(next.value.GetString(), "still here");
  }
}

// Each run stays under the per-run budget, but the page keeps what each
// made: once the process has grown past the isolate's ceiling, runs stop at
// once; once the page lets go of it, its next run goes on.
TEST(ScriptIsolateTest, RunsThatEachKeepAlittleAreStoppedAtTheCeiling) {
  ScriptBudget budget;
  budget.run_time_limit = std::chrono::seconds(20);
  budget.heap_limit_bytes = 32u << 20;
  budget.memory_ceiling_bytes = 96u << 20;
  std::unique_ptr<ScriptIsolate> isolate = ScriptIsolate::Create(budget);
  ASSERT_TRUE(isolate);
  std::unique_ptr<ScriptContext> context = ScriptContext::Create(isolate.get(), 0, "");
  ASSERT_TRUE(context);
  ASSERT_TRUE(context->Execute("globalThis.kept = [];", "page.js").ok());
  int runs = 0;
  bool stopped = false;
  // About 8 MB of array elements a run, outside the engine's own heap.
  for (; runs < 200 && !stopped; ++runs) {
    ScriptResult result = context->Execute("kept.push(new Array(1e6).fill(kept.length))", "tick.js");
    stopped = !result.ok();
    if (stopped) {
      EXPECT_EQ(result.error->termination, Termination::kMemoryBudget);
    }
  }
  ASSERT_TRUE(stopped) << "runs: " << runs;
  // Stopped near the ceiling, not at the first run.
  EXPECT_GT(runs, 4);
  // While the page holds the memory it stays stopped: of the next few runs
  // that would keep more, one is stopped by the ceiling at once (a busy
  // machine's trim between two runs may hand back a few pages the engine
  // let go of, but never what the page holds).
  bool stopped_again = false;
  for (int next = 0; next < 3 && !stopped_again; ++next) {
    ScriptResult result = context->Execute("kept.push(new Array(1e6).fill(0))", "next.js");
    stopped_again = !result.ok() && result.error->termination == Termination::kMemoryBudget;
  }
  EXPECT_TRUE(stopped_again);
  // Let go of (from outside the page, as a reload would), the memory comes
  // back at the next collection and the page runs again.
  {
    ContextScope scope(context.get());
    JS::RootedObject global(isolate->cx(), context->global());
    ASSERT_TRUE(JS_DeleteProperty(isolate->cx(), global, "kept"));
  }
  isolate->CollectGarbage();
  ScriptResult after = context->Execute("typeof kept", "after.js");
  ASSERT_TRUE(after.ok()) << after.error->message;
  EXPECT_EQ(after.value.GetString(), "undefined");
}

TEST_F(ScriptContextTest, WorldsHaveTheirOwnGlobalsAndBuiltins) {
  std::unique_ptr<ScriptContext> isolated =
      ScriptContext::Create(isolate_.get(), 4, "redoze://cosmetic_filters");
  ASSERT_TRUE(isolated);
  ASSERT_TRUE(main_->Execute("var pageSecret = 1; Array.prototype.forEach = null;", "a").ok());
  ScriptResult seen = isolated->Execute(
      "[typeof pageSecret, typeof Array.prototype.forEach, window === globalThis]", "b");
  ASSERT_TRUE(seen.ok());
  EXPECT_EQ(seen.value.GetList()[0].GetString(), "undefined");
  EXPECT_EQ(seen.value.GetList()[1].GetString(), "function");
  EXPECT_TRUE(seen.value.GetList()[2].GetBool());
  EXPECT_EQ(isolated->world_id(), 4);
  EXPECT_FALSE(isolated->is_main_world());
}

// Documents of one origin and world share a zone (what the engine compiles
// for its inline caches is kept there), each still in a compartment of its
// own with its own builtins; another origin, another world or an opaque
// origin never shares it.
TEST_F(ScriptContextTest, WorldsOfOneOriginShareAZoneButNeverACompartment) {
  auto zone_of = [](const std::unique_ptr<ScriptContext>& context) {
    return JS::GetObjectZone(context->global());
  };
  std::unique_ptr<ScriptContext> next = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
  std::unique_ptr<ScriptContext> other = ScriptContext::Create(isolate_.get(), 0, "https://other.test");
  std::unique_ptr<ScriptContext> isolated =
      ScriptContext::Create(isolate_.get(), 4, "https://site.test");
  std::unique_ptr<ScriptContext> opaque = ScriptContext::Create(isolate_.get(), 0, "null");
  std::unique_ptr<ScriptContext> opaque_too = ScriptContext::Create(isolate_.get(), 0, "null");
  ASSERT_TRUE(next && other && isolated && opaque && opaque_too);
  EXPECT_EQ(zone_of(next), zone_of(main_));
  EXPECT_NE(JS::GetCompartment(next->global()), JS::GetCompartment(main_->global()));
  for (const auto* apart : {&other, &isolated, &opaque, &opaque_too}) {
    EXPECT_NE(zone_of(*apart), zone_of(main_));
  }
  EXPECT_NE(zone_of(opaque), zone_of(opaque_too));
  // The second document's builtins are its own.
  ASSERT_TRUE(main_->Execute("Array.prototype.includes = () => 'page'; var left = 1;", "a").ok());
  ScriptResult seen = next->Execute("[[1].includes(1), typeof left]", "b");
  ASSERT_TRUE(seen.ok());
  EXPECT_TRUE(seen.value.GetList()[0].GetBool());
  EXPECT_EQ(seen.value.GetList()[1].GetString(), "undefined");
  // The zone outlives the documents: one made after both went still uses it.
  JS::Zone* zone = zone_of(main_);
  main_.reset();
  next.reset();
  isolate_->CollectAndCompactGarbage();
  std::unique_ptr<ScriptContext> later = ScriptContext::Create(isolate_.get(), 0, "https://site.test");
  ASSERT_TRUE(later);
  EXPECT_EQ(zone_of(later), zone);
}

// The builtins resolve as a script first names them (a world defines them
// on demand), each the realm's own, and every one is there to enumerate.
TEST_F(ScriptContextTest, EveryBuiltinIsThereOnFirstUse) {
  ScriptResult seen = main_->Execute(R"(
      const names = ['Object', 'Function', 'Array', 'String', 'Number', 'Boolean', 'Symbol',
                     'BigInt', 'Math', 'JSON', 'Reflect', 'Proxy', 'Promise', 'Map', 'Set',
                     'WeakMap', 'WeakSet', 'ArrayBuffer', 'DataView', 'Uint8Array', 'Float64Array',
                     'BigInt64Array',
                     'Date', 'RegExp', 'Error', 'TypeError', 'RangeError', 'SyntaxError',
                     'AggregateError', 'Intl', 'parseInt', 'parseFloat', 'isNaN', 'isFinite',
                     'escape', 'unescape', 'encodeURIComponent', 'decodeURIComponent', 'encodeURI',
                     'decodeURI', 'eval'];
      const missing = names.filter(name => !(name in globalThis) ||
                                           globalThis[name] === undefined);
      const listed = Object.getOwnPropertyNames(globalThis);
      const unlisted = ['Map', 'Intl', 'parseInt', 'Uint8Array'].filter(n => !listed.includes(n));
      [missing.join(','), unlisted.join(','), typeof undefined, NaN !== NaN, Infinity > 0,
       Object.getPrototypeOf([]) === Array.prototype])", "builtins");
  ASSERT_TRUE(seen.ok()) << seen.error->message;
  const base::Value::List& list = seen.value.GetList();
  EXPECT_EQ(list[0].GetString(), "");
  EXPECT_EQ(list[1].GetString(), "");
  EXPECT_EQ(list[2].GetString(), "undefined");
  EXPECT_TRUE(list[3].GetBool());
  EXPECT_TRUE(list[4].GetBool());
  EXPECT_TRUE(list[5].GetBool());
}

TEST_F(ScriptContextTest, PrivateValuesAreOutOfEveryScriptsReach) {
  JSContext* cx = isolate_->cx();
  {
    ContextScope scope(main_.get());
    JS::RootedValue saved(cx, JS::Int32Value(42));
    ASSERT_TRUE(main_->SetPrivate("zelko::SafeBuiltins::Array", saved));
  }
  ScriptResult probe = main_->Execute(
      "Object.getOwnPropertyNames(globalThis).concat("
      "Object.getOwnPropertySymbols(globalThis).map(String))"
      ".filter(n => n.includes('SafeBuiltins')).length",
      "probe.js");
  ASSERT_TRUE(probe.ok());
  EXPECT_EQ(probe.value.GetInt(), 0);
  ContextScope scope(main_.get());
  JS::RootedValue read(cx);
  ASSERT_TRUE(main_->GetPrivate("zelko::SafeBuiltins::Array", &read));
  EXPECT_EQ(read.toInt32(), 42);
  ASSERT_TRUE(main_->GetPrivate("zelko::SafeBuiltins::Object", &read));
  EXPECT_TRUE(read.isUndefined());
}

TEST_F(ScriptContextTest, ExposedFunctionsAndPromisesResolvedFromNativeCode) {
  JSContext* cx = isolate_->cx();
  JS::PersistentRootedObject pending(cx);
  {
    ContextScope scope(main_.get());
    JS::RootedObject global(cx, main_->global());
    ASSERT_TRUE(main_->DefineFunction(
        global, "twice", 1, base::BindRepeating([](ScriptArguments& args) {
          // DOMString: a number is its ToString; a Symbol throws.
          std::optional<std::string> text = args.DomStringAt(0);
          if (!text) {
            return false;
          }
          args.Return(*text + *text);
          return true;
        })));
    ASSERT_TRUE(main_->DefineFunction(
        global, "later", 0, base::BindLambdaForTesting([&](ScriptArguments& args) {
          pending = args.context()->NewPromise();
          args.ReturnObject(pending);
          return true;
        })));
  }
  ScriptResult twice = main_->Execute("twice('ab')", "t.js");
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice.value.GetString(), "abab");
  EXPECT_EQ(main_->Execute("twice(5)", "t.js").value.GetString(), "55");
  ScriptResult refused = main_->Execute("twice(Symbol())", "t.js");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error->description.find("TypeError"), std::string::npos);

  ASSERT_TRUE(main_->Execute("var got; later().then(v => got = v); 0", "p.js").ok());
  EXPECT_TRUE(main_->Execute("got", "p.js").value.is_none());
  {
    // Settled from C++ outside any script: its reactions run as the
    // settling's entry ends, with no checkpoint asked for.
    ContextScope scope(main_.get());
    JS::RootedValue seven(cx, JS::Int32Value(7));
    EXPECT_FALSE(main_->SettlePromise(pending, ScriptContext::Settlement::kResolve, seven));
  }
  EXPECT_EQ(main_->Execute("got", "p.js").value.GetInt(), 7);

  // A thenable the page made, whose "then" loops, is stopped by the run
  // budget as a promise is settled with it; the next script still runs.
  ASSERT_TRUE(main_->Execute("later(); globalThis.looper = {get then() { for (;;) {} }}; 0",
                             "p.js")
                  .ok());
  {
    ContextScope scope(main_.get());
    JS::RootedObject global(cx, main_->global());
    JS::RootedValue looper(cx);
    ASSERT_TRUE(JS_GetProperty(cx, global, "looper", &looper));
    std::optional<ScriptError> stopped =
        main_->SettlePromise(pending, ScriptContext::Settlement::kResolve, looper);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->termination, Termination::kTimeBudget);
  }
  EXPECT_EQ(main_->Execute("6 * 7", "p.js").value.GetInt(), 42);
}

// An isolate its owner ends (a worker terminated) runs nothing more: not
// the promise jobs queued after the one it stopped.
TEST_F(ScriptContextTest, AnEndedIsolateRunsNoJobAfterTheOneItStopped) {
  JSContext* cx = isolate_->cx();
  {
    ContextScope scope(main_.get());
    JS::RootedObject global(cx, main_->global());
    ASSERT_TRUE(main_->DefineFunction(global, "end", 0,
                                      base::BindLambdaForTesting([this](ScriptArguments& args) {
                                        isolate_->RequestTermination();
                                        args.Return(true);
                                        return true;
                                      })));
  }
  // The script itself ends before its jobs run at its checkpoint.
  static_cast<void>(main_->Execute(
      "globalThis.ran = [];"
      "Promise.resolve().then(() => { ran.push('first'); end(); for (;;) {} });"
      "Promise.resolve().then(() => ran.push('second'));"
      "0",
      "jobs.js"));
  ContextScope scope(main_.get());
  JS::RootedObject global(cx, main_->global());
  JS::RootedValue ran(cx);
  ASSERT_TRUE(JS_GetProperty(cx, global, "ran", &ran) && ran.isObject());
  JS::RootedObject list(cx, &ran.toObject());
  uint32_t length = 0;
  ASSERT_TRUE(JS::GetArrayLength(cx, list, &length));
  EXPECT_EQ(length, 1u);
}

TEST_F(ScriptContextTest, ConsoleMethodsReachTheSinkWithTheirLevel) {
  ASSERT_TRUE(main_->Execute("console.log('a', 1); console.warn('w'); console.error({})", "c").ok());
  ASSERT_EQ(console_.size(), 3u);
  EXPECT_EQ(console_[0].text, "a 1");
  EXPECT_EQ(console_[0].level, ConsoleLevel::kLog);
  EXPECT_EQ(console_[1].level, ConsoleLevel::kWarning);
  // Objects by what the engine knows of them, not their toString.
  EXPECT_EQ(console_[2].text, "Object");
  EXPECT_EQ(console_[2].level, ConsoleLevel::kError);
}

// The whole console of the Console standard: each method writes what the
// standard's Formatter and its own steps say, at its level, and no
// argument's own toString, valueOf or getter runs.
TEST_F(ScriptContextTest, TheConsoleFormatsCountsTimesAndGroupsWithoutRunningThePagesCode) {
  ASSERT_TRUE(main_->Execute(R"(
    var touched = 0;
    var hostile = { toString() { touched++; return 'x'; }, valueOf() { touched++; return 1; },
                    get name() { touched++; return 'n'; } };
    var methods = ['log', 'debug', 'info', 'warn', 'error', 'trace', 'dir', 'dirxml', 'table',
                   'group', 'groupCollapsed', 'groupEnd', 'count', 'countReset', 'time',
                   'timeLog', 'timeEnd', 'timeStamp', 'assert', 'clear', 'profile',
                   'profileEnd', 'context'];
    var missing = methods.filter(m => typeof console[m] !== 'function');
    0)", "setup.js").ok());
  EXPECT_EQ(main_->Execute("missing.join()", "m.js").value.GetString(), "");
  EXPECT_EQ(main_->Execute("Object.prototype.toString.call(console)", "m.js").value.GetString(),
            "[object console]");
  struct Case {
    const char* script;
    ConsoleLevel level;
    const char* text;  // nullptr: nothing is written
  } cases[] = {
      {"console.log('%s is %d years, %i, %f%%', 'Bob', 42.9, '7px', '2.5')", ConsoleLevel::kLog,
       "Bob is 42 years, 7, 2.5%"},
      {"console.log('%c styled', 'color: red', 'after')", ConsoleLevel::kLog, " styled after"},
      {"console.log('100%')", ConsoleLevel::kLog, "100%"},
      {"console.log('lone %s')", ConsoleLevel::kLog, "lone %s"},
      {"console.log('%s and %s', 'one')", ConsoleLevel::kLog, "one and %s"},
      {"console.log(hostile, [1, 2, 3], function named() {}, /a.b/gi, Symbol('s'), 12n, null)",
       ConsoleLevel::kLog, "Object Array(3) function named() /a.b/gi Symbol(s) 12n null"},
      {"console.log('%s %o %d', hostile, hostile, hostile)", ConsoleLevel::kLog, "Object Object NaN"},
      {"console.info(new Error('boom'))", ConsoleLevel::kInfo, "Error: boom"},
      {"console.debug('d')", ConsoleLevel::kLog, "d"},
      {"console.trace()", ConsoleLevel::kLog, "console.trace"},
      {"console.count()", ConsoleLevel::kInfo, "default: 1"},
      {"console.count('a'); console.count('a')", ConsoleLevel::kInfo, "a: 2"},
      {"console.countReset('a'); console.count('a')", ConsoleLevel::kInfo, "a: 1"},
      {"console.countReset('never')", ConsoleLevel::kWarning, "Count for 'never' does not exist"},
      {"console.time('t'); console.time('t')", ConsoleLevel::kWarning, "Timer 't' already exists"},
      {"console.timeEnd('none')", ConsoleLevel::kWarning, "Timer 'none' does not exist"},
      {"console.assert(true, 'no')", ConsoleLevel::kLog, nullptr},
      {"console.assert(false)", ConsoleLevel::kError, "Assertion failed"},
      {"console.assert(0, 'x=%d', 5)", ConsoleLevel::kError, "Assertion failed: x=5"},
      {"console.group('g'); console.log('inside')", ConsoleLevel::kLog, "  inside"},
      {"console.groupEnd(); console.log('outside')", ConsoleLevel::kLog, "outside"},
      {"console.group(); console.clear(); console.log('cleared')", ConsoleLevel::kLog, "cleared"},
      {"console.timeStamp('s'); console.profile(); console.profileEnd()", ConsoleLevel::kLog,
       nullptr},
      {"var other = console.context('c'); other.count()", ConsoleLevel::kInfo, "default: 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    console_.clear();
    ASSERT_TRUE(main_->Execute(c.script, "case.js").ok());
    if (!c.text) {
      EXPECT_TRUE(console_.empty());
      continue;
    }
    ASSERT_FALSE(console_.empty());
    EXPECT_EQ(console_.back().text, c.text);
    EXPECT_EQ(console_.back().level, c.level);
  }
  EXPECT_EQ(main_->Execute("touched", "t.js").value.GetInt(), 0);
  // A timer's line reads its time.
  console_.clear();
  ASSERT_TRUE(main_->Execute("console.time('w'); console.timeLog('w', 'step'); console.timeEnd('w')",
                             "t.js").ok());
  ASSERT_EQ(console_.size(), 2u);
  EXPECT_EQ(console_[0].text.rfind("w: ", 0), 0u) << console_[0].text;
  EXPECT_NE(console_[0].text.find(" ms step"), std::string::npos) << console_[0].text;
  // A label is a DOMString: a symbol is a TypeError.
  EXPECT_FALSE(main_->Execute("console.count(Symbol())", "s.js").ok());
  // Labels are bounded: a page cannot grow the counters without end.
  console_.clear();
  ASSERT_TRUE(main_->Execute("for (let i = 0; i < 10001; i++) console.count('c' + i)", "b.js").ok());
  EXPECT_EQ(console_.back().text, "Too many counters: 'c10000' is not counted");
}

}  // namespace
}  // namespace script
