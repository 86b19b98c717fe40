// Compiled page scripts kept between documents of one isolate, so a site's
// libraries are parsed and compiled once, not on every load: the engine's
// stencils (compiled, not yet bound to a realm), instantiated into each
// new document's realm.
//
// An entry is found only by the origin that compiled it, the script's
// resource name, its compile options and its exact source (compared in
// full, never by a hash a page could collide), so one site cannot learn by
// timing whether another site's script was compiled here. Small scripts
// are not kept (compiling them costs less than keeping them), but the
// platform's own scripts, the same for every document, are; the cache
// holds at most kMaxEntries scripts and kMaxBytes of source, dropping the
// least recently used.
//
// Lives on the isolate's thread; owned by its ScriptIsolate.
#ifndef RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_
#define RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_

#include <jsapi.h>
#include <js/experimental/JSStencil.h>
#include <mozilla/RefPtr.h>

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

namespace script {

class CompiledScriptCache {
 public:
  static constexpr size_t kMinSourceBytes = 16 * 1024;
  static constexpr size_t kMaxEntries = 64;
  static constexpr size_t kMaxBytes = 16u << 20;

  struct Key {
    std::string origin;
    std::string resource_name;
    bool full_parse = false;
    // The platform's own scripts: kept whatever their size.
    bool internal = false;
  };

  CompiledScriptCache();
  CompiledScriptCache(const CompiledScriptCache&) = delete;
  CompiledScriptCache& operator=(const CompiledScriptCache&) = delete;
  ~CompiledScriptCache();

  // Whether a script of this size is worth keeping.
  static bool Keeps(std::string_view source) {
    return source.size() >= kMinSourceBytes && source.size() <= kMaxBytes;
  }
  // The stencil compiled for exactly `source` under `key`, or null.
  JS::Stencil* Find(const Key& key, std::string_view source);
  void Put(const Key& key, std::string_view source, RefPtr<JS::Stencil> stencil);

  size_t size() const { return entries_.size(); }
  size_t hits() const { return hits_; }

 private:
  struct Entry {
    Key key;
    std::string source;
    RefPtr<JS::Stencil> stencil;
  };
  // Most recently used first.
  std::list<Entry> entries_;
  size_t bytes_ = 0;
  size_t hits_ = 0;
};

}  // namespace script

#endif  // RENDERER_BINDINGS_COMPILED_SCRIPT_CACHE_H_
