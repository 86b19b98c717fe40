// Compiled page scripts kept between documents of one isolate, so a site's
// scripts are parsed and compiled once, not on every load: the engine's
// stencils (compiled, not yet bound to a realm), instantiated into each
// new document's realm.
//
// An entry is found only by the origin that compiled it, the script's
// resource name, its compile options and its exact source (compared in
// full, never by a hash a page could collide), so one site cannot learn by
// timing whether another site's script was compiled here. Scripts under
// kMinSourceBytes are not kept (a lookup would cost what their compile
// does); small libraries are: a library's body is a function (a module
// wrapper) that a lazy compile parses again on every load. A script file
// has one entry, replaced when its text changes; a document's inline
// scripts share its URL as their name, and keep at most
// kMaxInlineScriptsPerName texts under it. Module scripts are kept as
// classic ones are, under their own parse goal. The cache holds at most
// kMaxEntries scripts and kMaxBytes of source, dropping the least recently
// used; the platform's own scripts, the same for every document, are kept
// whatever their size.
//
// A script first compiles lazily, as the engine does by default: only its
// top level, each function parsed again when it first runs. That is the
// fastest first load, but every later document would parse again each
// function it calls. So once a script is kept, one of the engine's helper
// threads compiles it whole (every function), and the next document that
// finds the entry after that compile has finished instantiates the whole
// stencil instead: nothing is parsed on its thread any more.
//
// A whole compile holds about kWholeCompileBytesPerSourceByte bytes for
// each byte of its source while it runs, on the process's heap that the
// isolate's watchdog measures a page's run by: a whole compile overlaps the
// runs of the page that loaded the script, which would pay for it (a 4 MB
// library's whole compile alone passes the default run budget). So the
// helper threads compile whole at most `whole_compile_bytes` of source at
// one time; a script past that stays lazy until a later document finds it
// with room, and one larger than it stays lazy.
//
// Lives on the isolate's thread; owned by its ScriptIsolate.
#ifndef RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_
#define RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_

#include <jsapi.h>
#include <js/experimental/JSStencil.h>
#include <mozilla/RefPtr.h>

#include <js/SourceText.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace script {

class CompiledScriptCache {
 public:
  static constexpr size_t kMinSourceBytes = 512;
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t kMaxInlineScriptsPerName = 32;
  static constexpr size_t kMaxBytes = 16u << 20;
  static constexpr size_t kWholeCompileBytesPerSourceByte = 32;

  enum class Kind {
    kFile,      // a page's script file: one entry per name
    kInline,    // a page's inline script, named by its document
    kPlatform,  // the platform's own scripts: kept whatever their size
  };
  // What the source parses as.
  enum class Goal { kScript, kModule };
  struct Key {
    std::string origin;
    std::string resource_name;
    bool full_parse = false;
    Kind kind = Kind::kFile;
    Goal goal = Goal::kScript;
  };

  // `cx` is the isolate's engine context; the cache goes before it does.
  // `whole_compile_bytes` is the most source compiled whole at one time.
  CompiledScriptCache(JSContext* cx, size_t whole_compile_bytes);
  CompiledScriptCache(const CompiledScriptCache&) = delete;
  CompiledScriptCache& operator=(const CompiledScriptCache&) = delete;
  ~CompiledScriptCache();

  // Whether a page's script of this size is worth keeping.
  static bool Keeps(std::string_view source) {
    return source.size() >= kMinSourceBytes && source.size() <= kMaxBytes;
  }
  // The stencil compiled for exactly `source` under `key`, or null: the
  // whole one once its compile has finished.
  JS::Stencil* Find(const Key& key, std::string_view source);
  // Keeps `stencil`, compiled from `source` with `options`; when those
  // compiled it lazily, starts compiling it whole on a helper thread (when
  // there is room for it).
  void Put(const Key& key, std::string_view source, RefPtr<JS::Stencil> stencil,
           const JS::ReadOnlyCompileOptions& options);
  // The stencil Find gives (a lazy one found starts its whole compile, when
  // there is room now), else `text` (over `source`) compiled now under the
  // key's goal and Put; null with an exception pending when it does not
  // compile.
  RefPtr<JS::Stencil> FindOrCompile(const Key& key, std::string_view source,
                                    const JS::ReadOnlyCompileOptions& options,
                                    JS::SourceText<mozilla::Utf8Unit>& text);

  size_t size() const { return entries_.size(); }
  size_t hits() const { return hits_; }
  // How many entries hold a whole stencil now.
  size_t whole_entries() const;
  // Waits (up to `timeout`) for the helper threads' compiles to finish, and
  // takes their stencils in; false when some are still running.
  bool FinishWholeCompilesForTesting(std::chrono::milliseconds timeout);

 private:
  // A whole compile of an entry's source on a helper thread. The engine
  // reads `text` (over `source`, a copy of its own) until the compile is
  // finished or cancelled, so an entry can go while its compile runs.
  struct WholeCompile {
    Goal goal = Goal::kScript;
    std::string source;
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::OffThreadToken* token = nullptr;
    std::atomic<bool> finished{false};
  };
  struct Entry {
    Key key;
    std::string source;
    RefPtr<JS::Stencil> stencil;
    bool whole = false;
    std::unique_ptr<WholeCompile> compile;
  };
  using Entries = std::list<Entry>;

  // Starts compiling `entry` whole unless the compiles still running and
  // it would pass whole_compile_bytes_ together.
  void StartWholeCompile(Entry& entry, const JS::ReadOnlyCompileOptions& options);
  // The source of the whole compiles not finished yet (orphans among them).
  size_t WholeCompileBytesRunning() const;
  // Takes a finished compile's stencil into `entry`.
  void TakeWholeCompile(Entry& entry);
  // Makes room under `key` for a new text: drops the entry of a script
  // file's earlier text, or the least recently used of a document's inline
  // scripts past kMaxInlineScriptsPerName.
  void DropEarlierTexts(const Key& key);
  // Drops the entry; a compile of it still running is left to finish
  // (cancelling would wait for it on this thread) and dropped then.
  Entries::iterator Erase(Entries::iterator it);
  // Drops the orphaned compiles that have finished; waits for the oldest
  // ones when there are more than kMaxEntries.
  void ReapOrphans();

  JSContext* const cx_;
  const size_t whole_compile_bytes_;
  // Most recently used first.
  Entries entries_;
  // Compiles of entries that went while they ran, oldest first.
  std::list<std::unique_ptr<WholeCompile>> orphans_;
  size_t bytes_ = 0;
  size_t hits_ = 0;
};

}  // namespace script

#endif  // RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_
