/*
 * Keeps compiled scripts in a list with the most recently used first, and upgrades lazily compiled
 * ones in the background. A lookup moves its entry to the front; a miss compiles on the calling
 * thread and stores the result. Storing evicts from the back and may start a whole compile on a
 * helper thread. That thread only sets a flag, and the isolate's thread later collects the
 * stencil. Compiles whose entry was dropped move to an orphan list, which holds their source until
 * the engine is done with it.
 */
#include "renderer/bindings/compiled_script_cache.h"

#include <js/CompileOptions.h>
#include <js/OffThreadScriptCompilation.h>

#include <thread>
#include <utility>

namespace script {
namespace {

// Leaves out the source text: Find compares that itself, while DropEarlierTexts needs to match
// entries whose text differs.
bool SameKey(const CompiledScriptCache::Key& a, const CompiledScriptCache::Key& b) {
  return a.origin == b.origin && a.resource_name == b.resource_name &&
         a.full_parse == b.full_parse && a.kind == b.kind && a.goal == b.goal;
}

// A token must go back to the engine through the call that matches how its compile was started,
// which is why each compile records its goal.
void Cancel(JSContext* cx, CompiledScriptCache::Goal goal, JS::OffThreadToken* token) {
  if (goal == CompiledScriptCache::Goal::kModule) {
    JS::CancelCompileModuleToStencilOffThread(cx, token);
  } else {
    JS::CancelCompileToStencilOffThread(cx, token);
  }
}

already_AddRefed<JS::Stencil> Finish(JSContext* cx, CompiledScriptCache::Goal goal,
                                     JS::OffThreadToken* token) {
  return goal == CompiledScriptCache::Goal::kModule
             ? JS::FinishCompileModuleToStencilOffThread(cx, token)
             : JS::FinishCompileToStencilOffThread(cx, token);
}

}  // namespace

CompiledScriptCache::CompiledScriptCache(JSContext* cx, size_t whole_compile_bytes)
    : cx_(cx), whole_compile_bytes_(whole_compile_bytes) {}

CompiledScriptCache::~CompiledScriptCache() {
  // The helper threads may still read the sources: every compile ends here.
  for (Entry& entry : entries_) {
    // Moving the running compiles in with the orphans lets one loop cancel both; the engine
    // context must still be alive here.
    if (entry.compile) {
      orphans_.push_back(std::move(entry.compile));
    }
  }
  for (std::unique_ptr<WholeCompile>& compile : orphans_) {
    Cancel(cx_, compile->goal, compile->token);
  }
}

JS::Stencil* CompiledScriptCache::Find(const Key& key, std::string_view source) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (SameKey(it->key, key) && it->source == source) {
      // Splicing moves the entry without copying it. FindOrCompile counts on the hit being at the
      // front.
      entries_.splice(entries_.begin(), entries_, it);
      ++hits_;
      Entry& entry = entries_.front();
      // The acquire pairs with the release in the helper's callback, so the finished result is
      // visible to this thread before it is taken.
      if (entry.compile && entry.compile->finished.load(std::memory_order_acquire)) {
        TakeWholeCompile(entry);
      }
      return entry.stencil.get();
    }
  }
  return nullptr;
}

void CompiledScriptCache::Put(const Key& key, std::string_view source,
                              RefPtr<JS::Stencil> stencil,
                              const JS::ReadOnlyCompileOptions& options) {
  // The platform's scripts skip only the minimum size; the upper limit holds for them too.
  if ((key.kind != Kind::kPlatform && !Keeps(source)) || source.size() > kMaxBytes ||
      !stencil) {
    return;
  }
  DropEarlierTexts(key);
  ReapOrphans();
  entries_.push_front({key, std::string(source), std::move(stencil)});
  bytes_ += source.size();
  // The new entry is at the front and by itself within both limits, so eviction from the back
  // stops before it gets there.
  while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) {
    Erase(std::prev(entries_.end()));
  }
  if (!entries_.empty() && SameKey(entries_.front().key, key)) {
    Entry& entry = entries_.front();
    entry.whole = options.forceFullParse();
    if (!entry.whole) {
      StartWholeCompile(entry, options);
    }
  }
}

RefPtr<JS::Stencil> CompiledScriptCache::FindOrCompile(const Key& key, std::string_view source,
                                                       const JS::ReadOnlyCompileOptions& options,
                                                       JS::SourceText<mozilla::Utf8Unit>& text) {
  RefPtr<JS::Stencil> stencil = Find(key, source);
  if (stencil) {
    // Find moved the entry to the front.
    Entry& entry = entries_.front();
    // An entry can still be lazy without a running compile because there was no room earlier or
    // because its whole compile failed; each later hit tries again.
    if (!entry.whole && !entry.compile && !options.forceFullParse()) {
      StartWholeCompile(entry, options);
    }
    return stencil;
  }
  stencil = key.goal == Goal::kModule ? JS::CompileModuleScriptToStencil(cx_, options, text)
                                      : JS::CompileGlobalScriptToStencil(cx_, options, text);
  if (stencil) {
    Put(key, source, stencil, options);
  }
  return stencil;
}

size_t CompiledScriptCache::whole_entries() const {
  size_t whole = 0;
  for (const Entry& entry : entries_) {
    whole += entry.whole ? 1 : 0;
  }
  return whole;
}

bool CompiledScriptCache::FinishWholeCompilesForTesting(std::chrono::milliseconds timeout) {
  // One deadline covers all the entries together, not one each. Orphaned compiles are not waited
  // for.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool all = true;
  for (Entry& entry : entries_) {
    while (entry.compile && !entry.compile->finished.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (entry.compile && entry.compile->finished.load(std::memory_order_acquire)) {
      TakeWholeCompile(entry);
    }
    all = all && !entry.compile;
  }
  return all;
}

// Finished compiles do not count even if their stencil has not been collected yet, so they do not
// hold back new ones.
size_t CompiledScriptCache::WholeCompileBytesRunning() const {
  size_t running = 0;
  for (const Entry& entry : entries_) {
    if (entry.compile && !entry.compile->finished.load(std::memory_order_acquire)) {
      running += entry.compile->source.size();
    }
  }
  for (const std::unique_ptr<WholeCompile>& compile : orphans_) {
    if (!compile->finished.load(std::memory_order_acquire)) {
      running += compile->source.size();
    }
  }
  return running;
}

void CompiledScriptCache::StartWholeCompile(Entry& entry,
                                            const JS::ReadOnlyCompileOptions& options) {
  // With a limit of 4 MB and 3 MB running, a script of 2 MB is turned away and one of 1 MB is
  // started.
  if (entry.source.size() > whole_compile_bytes_ ||
      WholeCompileBytesRunning() + entry.source.size() > whole_compile_bytes_) {
    return;
  }
  JS::CompileOptions whole(cx_, options);
  whole.setForceFullParse();
  // The engine would not move a small script's compile off this thread
  // (its heuristic for first compiles); this one is never waited for.
  whole.forceAsync = true;
  if (!JS::CanCompileOffThread(cx_, whole, entry.source.size())) {
    return;
  }
  auto compile = std::make_unique<WholeCompile>();
  compile->goal = entry.key.goal;
  // The text below borrows this copy, so it has to be in its final place before init. The compile
  // stays at one heap address while its owning pointer moves, which also keeps the callback's data
  // valid.
  compile->source = entry.source;
  if (!compile->text.init(cx_, compile->source.data(), compile->source.size(),
                          JS::SourceOwnership::Borrowed)) {
    // The whole compile is an extra: its failure must not surface as an exception of the script
    // being loaded, and the entry stays lazy.
    JS_ClearPendingException(cx_);
    return;
  }
  // The callback runs on the helper thread: it only says the compile is done.
  const JS::OffThreadCompileCallback done = [](JS::OffThreadToken*, void* data) {
    static_cast<WholeCompile*>(data)->finished.store(true, std::memory_order_release);
  };
  compile->token =
      compile->goal == Goal::kModule
          ? JS::CompileModuleToStencilOffThread(cx_, whole, compile->text, done, compile.get())
          : JS::CompileToStencilOffThread(cx_, whole, compile->text, done, compile.get());
  if (!compile->token) {
    JS_ClearPendingException(cx_);
    return;
  }
  // Stored only once there is a token, so an entry that has a compile can always be finished or
  // cancelled.
  entry.compile = std::move(compile);
}

// Call only when the compile has finished. The token is used up here, so the compile is released
// whether or not it gave a stencil.
void CompiledScriptCache::TakeWholeCompile(Entry& entry) {
  RefPtr<JS::Stencil> stencil = Finish(cx_, entry.compile->goal, entry.compile->token);
  entry.compile.reset();
  if (stencil) {
    entry.stencil = std::move(stencil);
    entry.whole = true;
  } else {
    // The whole compile failed (out of memory): the lazy stencil stays.
    JS_ClearPendingException(cx_);
  }
}

void CompiledScriptCache::DropEarlierTexts(const Key& key) {
  // Leaves space for the entry Put is about to add: 31 of an inline script's 32 texts stay, and
  // none of the other kinds. Since the list runs from newest use to oldest, those past the count
  // are the least recently used.
  const size_t kept = key.kind == Kind::kInline ? kMaxInlineScriptsPerName - 1 : 0;
  size_t seen = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (SameKey(it->key, key) && ++seen > kept) {
      it = Erase(it);
    } else {
      ++it;
    }
  }
}

CompiledScriptCache::Entries::iterator CompiledScriptCache::Erase(Entries::iterator it) {
  bytes_ -= it->source.size();
  if (it->compile) {
    // The helper thread may still be reading the source, so the compile outlives its entry here.
    orphans_.push_back(std::move(it->compile));
  }
  return entries_.erase(it);
}

void CompiledScriptCache::ReapOrphans() {
  for (auto it = orphans_.begin(); it != orphans_.end();) {
    if ((*it)->finished.load(std::memory_order_acquire)) {
      // The stencil is not wanted, but finishing is what gives the token back to the engine; an
      // error from it is dropped as well.
      RefPtr<JS::Stencil> unused = Finish(cx_, (*it)->goal, (*it)->token);
      JS_ClearPendingException(cx_);
      it = orphans_.erase(it);
    } else {
      ++it;
    }
  }
  // Bounds the memory of abandoned compiles. The front is the oldest, and so the likeliest to be
  // nearly done when cancelling has to wait for it.
  while (orphans_.size() > kMaxEntries) {
    Cancel(cx_, orphans_.front()->goal, orphans_.front()->token);
    orphans_.pop_front();
  }
}

}  // namespace script
