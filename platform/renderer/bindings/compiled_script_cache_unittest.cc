#include "renderer/bindings/compiled_script_cache.h"

#include <chrono>
#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/module_map.h"
#include "renderer/bindings/script_context.h"
#include "renderer/bindings/script_isolate.h"

namespace script {
namespace {

// A library-sized script whose result says which copy ran.
std::string Library(const std::string& mark) {
  std::string source = "var padding = '" + std::string(CompiledScriptCache::kMinSourceBytes, 'x') +
                       "';\n";
  return source + "(function () { return '" + mark + "' + padding.length; })()";
}

class CompiledScriptCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    isolate_ = ScriptIsolate::Create(ScriptBudget());
    ASSERT_TRUE(isolate_);
  }

  // Runs `source` as the script file `name` of a new document of `origin`.
  std::string Run(const std::string& origin, const std::string& source,
                  const std::string& name = "https://site.test/lib.js") {
    return RunAs(origin, source, name,
                 {.location = probe::ScriptLocation::kExternalFile, .url = name});
  }
  // Runs `source` as an inline script of the document at `url`.
  std::string RunInline(const std::string& source,
                        const std::string& url = "https://site.test/page") {
    return RunAs("https://site.test", source, url, {.location = probe::ScriptLocation::kInline});
  }
  std::string RunAs(const std::string& origin, const std::string& source,
                    const std::string& name, const ScriptOrigin& script_origin) {
    std::unique_ptr<ScriptContext> context = ScriptContext::Create(isolate_.get(), 0, origin);
    EXPECT_TRUE(context);
    ScriptResult result = context->Execute(source, name, script_origin);
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value.GetString() : "";
  }

  base::test::TaskEnvironment env_;
  std::unique_ptr<ScriptIsolate> isolate_;
};

// A document's libraries compile once per origin and exact source; other
// origins, other names and changed sources compile their own.
TEST_F(CompiledScriptCacheTest, ALibraryCompilesOncePerOriginAndSource) {
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  const std::string suffix = std::to_string(CompiledScriptCache::kMinSourceBytes);
  EXPECT_EQ(Run("https://site.test", Library("a")), "a" + suffix);
  EXPECT_EQ(cache.hits(), 0u);
  EXPECT_EQ(Run("https://site.test", Library("a")), "a" + suffix);
  EXPECT_EQ(cache.hits(), 1u);
  // Another site compiles its own copy: it cannot time this site's.
  EXPECT_EQ(Run("https://other.test", Library("a")), "a" + suffix);
  EXPECT_EQ(cache.hits(), 1u);
  // The same name with other text runs the other text, and replaces it.
  EXPECT_EQ(Run("https://site.test", Library("b")), "b" + suffix);
  EXPECT_EQ(Run("https://site.test", Library("b")), "b" + suffix);
  EXPECT_EQ(cache.hits(), 2u);
  EXPECT_EQ(Run("https://site.test", Library("a")), "a" + suffix);
  EXPECT_EQ(cache.hits(), 2u);
  // Small scripts are not kept.
  const size_t kept = cache.size();
  EXPECT_EQ(Run("https://site.test", "'small'"), "small");
  EXPECT_EQ(cache.size(), kept);
}

// A document's inline scripts share its URL as their name: each text is
// kept (a page's second script does not push out its first), up to a bound
// per name, so a page whose scripts change on every load (a token, a time)
// cannot fill the cache alone.
TEST_F(CompiledScriptCacheTest, ADocumentsInlineScriptsAreKeptSideBySideUpToABound) {
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  const std::string suffix = std::to_string(CompiledScriptCache::kMinSourceBytes);
  EXPECT_EQ(RunInline(Library("first")), "first" + suffix);
  EXPECT_EQ(RunInline(Library("second")), "second" + suffix);
  EXPECT_EQ(cache.hits(), 0u);
  EXPECT_EQ(RunInline(Library("first")), "first" + suffix);
  EXPECT_EQ(RunInline(Library("second")), "second" + suffix);
  EXPECT_EQ(cache.hits(), 2u);
  // The same text inline in another document is that document's own.
  EXPECT_EQ(RunInline(Library("first"), "https://site.test/other"), "first" + suffix);
  EXPECT_EQ(cache.hits(), 2u);
  for (size_t i = 0; i < CompiledScriptCache::kMaxInlineScriptsPerName; ++i) {
    RunInline(Library("changing" + std::to_string(i)));
  }
  EXPECT_EQ(cache.size(), CompiledScriptCache::kMaxInlineScriptsPerName + 1);
  // The oldest texts of the page went; the other page's stayed.
  const size_t hits = cache.hits();
  RunInline(Library("first"));
  EXPECT_EQ(cache.hits(), hits);
  RunInline(Library("first"), "https://site.test/other");
  EXPECT_EQ(cache.hits(), hits + 1);
}

// A kept library compiles whole on a helper thread (a small one too, which
// the engine would keep on this thread); later documents run that stencil,
// whose functions (nested ones too) need no parse of their own. A library
// replaced while its compile runs ends that compile.
TEST_F(CompiledScriptCacheTest, AKeptLibraryIsCompiledWholeAndLaterDocumentsRunThat) {
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  const std::string padding = std::string(CompiledScriptCache::kMinSourceBytes, 'x');
  auto nested = [&](const std::string& mark) {
    return "var padding = '" + padding + "';\n" +
           "function outer(n) { function inner(k) { return k * 2; } return inner(n) + 1; }\n" +
           "'" + mark + "' + outer(padding.length)";
  };
  const std::string expected = std::to_string(CompiledScriptCache::kMinSourceBytes * 2 + 1);
  EXPECT_EQ(Run("https://site.test", nested("a")), "a" + expected);
  // The first compile is lazy; the whole one is taken in on the main thread
  // only, when an entry is next found.
  EXPECT_EQ(cache.whole_entries(), 0u);
  // Replaced (its compile, if still running, is cancelled) by other text.
  EXPECT_EQ(Run("https://site.test", nested("b")), "b" + expected);
  ASSERT_TRUE(cache.FinishWholeCompilesForTesting(std::chrono::seconds(30)));
  EXPECT_EQ(cache.whole_entries(), 1u);
  const size_t hits = cache.hits();
  EXPECT_EQ(Run("https://site.test", nested("b")), "b" + expected);
  EXPECT_EQ(Run("https://site.test", nested("b")), "b" + expected);
  EXPECT_EQ(cache.hits(), hits + 2);
  // Another origin still compiles its own, lazily first.
  EXPECT_EQ(Run("https://other.test", nested("b")), "b" + expected);
  EXPECT_EQ(cache.hits(), hits + 2);
  EXPECT_EQ(cache.whole_entries(), 1u);
}

// A module script is kept as a classic one is, under its own parse goal:
// the same text under the same name as a classic script is another entry.
TEST_F(CompiledScriptCacheTest, AModuleCompilesOncePerOriginAndSourceUnderItsOwnGoal) {
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  const std::string url = "https://site.test/module.js";
  // Valid as a module and as a classic script.
  const std::string source = "globalThis.result = 'ran' + '" +
                             std::string(CompiledScriptCache::kMinSourceBytes, 'x') +
                             "'.length;";
  auto run_module = [&](const std::string& origin) {
    std::unique_ptr<ScriptContext> context = ScriptContext::Create(isolate_.get(), 0, origin);
    EXPECT_TRUE(context);
    EXPECT_TRUE(context->modules()->Compile(url, source, url, "https://site.test/", {}));
    EXPECT_FALSE(context->modules()->Evaluate(url));
    ScriptResult result = context->Execute("String(globalThis.result)", "check");
    return result.ok() ? result.value.GetString() : "";
  };
  const std::string expected = "ran" + std::to_string(CompiledScriptCache::kMinSourceBytes);
  EXPECT_EQ(run_module("https://site.test"), expected);
  EXPECT_EQ(cache.hits(), 0u);
  EXPECT_EQ(run_module("https://site.test"), expected);
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(run_module("https://other.test"), expected);
  EXPECT_EQ(cache.hits(), 1u);
  // The classic script of that name and text compiles its own.
  EXPECT_EQ(Run("https://site.test", source + " globalThis.result", url), expected);
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(Run("https://site.test", source + " globalThis.result", url), expected);
  EXPECT_EQ(cache.hits(), 2u);
  // The module's whole compile (off this thread) is taken in, and runs.
  ASSERT_TRUE(cache.FinishWholeCompilesForTesting(std::chrono::seconds(30)));
  EXPECT_EQ(run_module("https://site.test"), expected);
  EXPECT_EQ(cache.hits(), 3u);
}

// A whole compile's memory counts in the runs it overlaps, so the helper
// threads compile at most a quarter of a run's heap budget's worth at one
// time: a library past that stays lazy (it still runs and is still kept),
// and one that found no room when it was kept compiles whole when a later
// document finds it.
TEST(CompiledScriptCacheBudgetTest, WholeCompilesTakeNoMoreThanTheirShareOfTheRunBudget) {
  base::test::TaskEnvironment env;
  ScriptBudget budget;
  budget.heap_limit_bytes = 8u << 20;
  std::unique_ptr<ScriptIsolate> isolate = ScriptIsolate::Create(budget);
  ASSERT_TRUE(isolate);
  const size_t room =
      budget.heap_limit_bytes / 4 / CompiledScriptCache::kWholeCompileBytesPerSourceByte;
  auto library = [](const std::string& mark, size_t size) {
    return "var padding = '" + std::string(size, 'x') + "';\n" +
           "(function () { return '" + mark + "' + padding.length; })()";
  };
  auto run = [&](const std::string& source, const std::string& name) {
    std::unique_ptr<ScriptContext> context =
        ScriptContext::Create(isolate.get(), 0, "https://site.test");
    EXPECT_TRUE(context);
    ScriptResult result = context->Execute(
        source, name, {.location = probe::ScriptLocation::kExternalFile, .url = name});
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value.GetString() : "";
  };
  CompiledScriptCache& cache = isolate->compiled_scripts();
  const std::string big = library("big", room + 1);
  EXPECT_EQ(run(big, "https://site.test/big.js"), "big" + std::to_string(room + 1));
  EXPECT_EQ(run(big, "https://site.test/big.js"), "big" + std::to_string(room + 1));
  ASSERT_TRUE(cache.FinishWholeCompilesForTesting(std::chrono::seconds(30)));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.whole_entries(), 0u);
  // Two that fit alone but not together: the second finds room at the
  // latest when a later document finds it.
  const std::string a = library("a", room * 2 / 3), b = library("b", room * 2 / 3);
  run(a, "https://site.test/a.js");
  run(b, "https://site.test/b.js");
  ASSERT_TRUE(cache.FinishWholeCompilesForTesting(std::chrono::seconds(30)));
  EXPECT_GE(cache.whole_entries(), 1u);
  run(a, "https://site.test/a.js");
  run(b, "https://site.test/b.js");
  ASSERT_TRUE(cache.FinishWholeCompilesForTesting(std::chrono::seconds(30)));
  EXPECT_EQ(cache.whole_entries(), 2u);
}

TEST_F(CompiledScriptCacheTest, TheCacheHoldsABoundedNumberOfScriptsAndBytes) {
  CompiledScriptCache& cache = isolate_->compiled_scripts();
  for (size_t i = 0; i < CompiledScriptCache::kMaxEntries + 8; ++i) {
    Run("https://site.test", Library("n"), "https://site.test/lib" + std::to_string(i) + ".js");
  }
  EXPECT_LE(cache.size(), CompiledScriptCache::kMaxEntries);
  // The most recent ones stay, the oldest went.
  const size_t hits = cache.hits();
  Run("https://site.test", Library("n"),
      "https://site.test/lib" + std::to_string(CompiledScriptCache::kMaxEntries + 7) + ".js");
  EXPECT_EQ(cache.hits(), hits + 1);
  Run("https://site.test", Library("n"), "https://site.test/lib0.js");
  EXPECT_EQ(cache.hits(), hits + 1);
  // A script past the byte bound is never kept.
  EXPECT_FALSE(CompiledScriptCache::Keeps(std::string(CompiledScriptCache::kMaxBytes + 1, ' ')));
}

}  // namespace
}  // namespace script
