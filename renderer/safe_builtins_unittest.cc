/*
 * Runs small product scripts in a fresh context and compares the result's text or the console's
 * lines with what is expected. SetUp() installs the builtins before a test runs any page script,
 * so a test can spoil the page's own Array and Object afterwards. Load() turns each outcome into
 * one string, while the console sink gathers messages in console_ for the tests to read.
 */
#include "renderer/safe_builtins.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/bind.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_context.h"

namespace {

class SafeBuiltinsTest : public testing::Test {
 protected:
  void SetUp() override {
    isolate_ = script::ScriptIsolate::Create(script::ScriptBudget());
    ASSERT_TRUE(isolate_);
    // The sink is set before the context exists, so messages from making it or from Install() are
    // kept too.
    isolate_->set_console_sink(base::BindLambdaForTesting(
        [this](const script::ConsoleMessage& message) { console_.push_back(message.text); }));
    context_ = script::ScriptContext::Create(isolate_.get(), 0, "https://site.test");
    ASSERT_TRUE(context_);
    ASSERT_TRUE(SafeBuiltins::Install(context_.get()));
  }

  // The product script's result as text, or "<none>".
  std::string Load(const std::string& script) {
    JSContext* cx = isolate_->cx();
    script::ContextScope scope(context_.get());
    JS::RootedValue result(cx);
    if (!LoadScriptWithSafeBuiltins(context_.get(), script, &result)) {
      return "<none>";
    }
    return script::ToBaseValue(cx, result).DebugString();
  }

  std::unique_ptr<script::ScriptIsolate> isolate_;
  std::unique_ptr<script::ScriptContext> context_;
  std::vector<std::string> console_;
};

TEST_F(SafeBuiltinsTest, SavedBuiltinsAreTheEnginesOwnWhateverThePageDid) {
  // With the page's versions the cases would fail: forEach would leave n at 0 instead of 1 + 2 + 3
  // = 6, and calling the null Object.keys would throw.
  ASSERT_TRUE(context_->Execute("Array.prototype.forEach = () => 'page'; Object.keys = null", "p")
                  .ok());
  struct Case {
    const char* script;
    const char* result;
  } cases[] = {
      {"(() => { let n = 0; $Array.forEach([1, 2, 3], x => n += x); return n; })()", "6\n"},
      {"$Array.join('ab', '-')", "\"a-b\"\n"},
      {"$Object.keys({a: 1, b: 2}).length", "2\n"},
      {"$(41) + 1", "42\n"},
      {"$Array.self === Array", "true\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.script), c.result) << c.script;
  }
  // Nothing of it is visible on the page's global.
  script::ScriptResult probe = context_->Execute(
      "Object.getOwnPropertyNames(globalThis).filter(n => n.includes('Safe') || n === 'Apply' "
      "|| n === 'Save').length",
      "probe");
  ASSERT_TRUE(probe.ok());
  EXPECT_EQ(probe.value.GetInt(), 0);
}

TEST_F(SafeBuiltinsTest, MisuseThrowsAndBadSourcesAreReported) {
  struct Case {
    const char* script;
    const char* console;  // the first console line's start
  } cases[] = {
      {"$Array.forEach()", "There must be at least one argument, the receiver"},
      {"$Array.push(5, 1)", "The first argument is the receiver and must be an object"},
      {"$Array()", "Safe objects cannot be called nor constructed."},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so console_[0] below comes from this script.
    console_.clear();
    EXPECT_EQ(Load(c.script), "<none>") << c.script;
    ASSERT_FALSE(console_.empty()) << c.script;
    EXPECT_NE(console_[0].find(c.console), std::string::npos) << console_[0];
  }
  console_.clear();
  EXPECT_EQ(Load("this is not a script"), "<none>");
  ASSERT_EQ(console_.size(), 2u);
  EXPECT_EQ(console_[1], "Bad source");
  // An expression that is undefined still compiles to the wrapper
  // function: it is called and answers undefined, with nothing reported.
  console_.clear();
  EXPECT_EQ(Load("undefined"), "null\n");
  EXPECT_TRUE(console_.empty());
}

}  // namespace
