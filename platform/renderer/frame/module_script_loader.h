// Fetches module graphs for one document: a module script's own module
// and, import by import, what it imports, each URL fetched and compiled
// once per document (the module map), whichever script asked first.
// Imports are URLs ("./a.js", "/b.js", "https://...") or what the
// document's import map maps them to; a bare name it does not map fails
// the graph. A module that comes from another origin, or passes through
// one on its redirects, needs its server's consent
// (Access-Control-Allow-Origin); a module must be served as JavaScript,
// and its imports resolve against the URL it was finally served from. A graph has a bounded number of
// modules and depth, each fetch a size limit and a time-out; any failure
// fails the whole graph, reported to the console.
//
// Owned by its DocumentLoader, and lives on the renderer's main thread; a
// worker's lives on the worker's thread and fetches through its delegate.
#ifndef RENDERER_FRAME_MODULE_SCRIPT_LOADER_H_
#define RENDERER_FRAME_MODULE_SCRIPT_LOADER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "renderer/bindings/module_map.h"
#include "renderer/frame/import_map.h"
#include "renderer/frame/resource_fetcher.h"
#include "url/gurl.h"

namespace content {

// Whether `mime_type` (a Content-Type's value) names JavaScript: its
// essence, case-insensitive, one of the HTML standard's JavaScript MIME
// types.
bool IsJavaScriptMimeType(const std::string& mime_type);

class ModuleScriptLoader {
 public:
  static constexpr size_t kMaxModuleBytes = 4u << 20;
  // Real applications import hundreds of modules (a date library's index
  // alone is some 250); the bound that keeps a page's memory in check is
  // the document's total of module source, below.
  static constexpr size_t kMaxGraphModules = 4096;
  static constexpr size_t kMaxDocumentModuleBytes = 64u << 20;
  static constexpr int kMaxImportDepth = 32;
  static constexpr base::TimeDelta kFetchTimeout = base::Seconds(30);

  class Delegate {
   public:
    // The document's module map (its main world's); null when no script
    // can run there.
    virtual script::ModuleMap* ModuleMapOfDocument() = 0;
    virtual void AddConsoleError(const std::string& text) = 0;
    // Asks the document's policy and the frame's content settings (null:
    // an inline script); a refusal is counted blocked. Every module a
    // graph imports is asked for, as its root is.
    virtual bool MayRunScript(const GURL* script_url) = 0;
    // The bytes of the Blob an object URL of the page names (an image's
    // source, a module); none when it names none.
    virtual std::optional<std::string> ObjectUrlBytes(const GURL& url) { return std::nullopt; }
    // Loads a module for a loader made without a fetcher (a worker's,
    // whose loads go out through its document); answers on the loader's
    // thread. None is loaded by default.
    virtual void FetchModule(ResourceFetcher::Request request,
                             base::OnceCallback<void(ResourceFetcher::Response)> done);

   protected:
    virtual ~Delegate() = default;
  };

  // The key of the graph's root module in the map once all of the graph
  // is there; nothing when a part of it failed. Runs from a task of its
  // own, never inside the call that asked.
  using TreeCallback = base::OnceCallback<void(std::optional<std::string> root_key)>;

  // `fetcher` null: the delegate's FetchModule() loads the modules.
  ModuleScriptLoader(const GURL& document_url, ResourceFetcher* fetcher, Delegate* delegate);
  ModuleScriptLoader(const ModuleScriptLoader&) = delete;
  ModuleScriptLoader& operator=(const ModuleScriptLoader&) = delete;
  ~ModuleScriptLoader();

  // An inline module of the element `dom_node_id`; its imports resolve
  // against `base_url`.
  void FetchInlineTree(const std::string& source, int32_t dom_node_id, const GURL& base_url,
                       TreeCallback done);
  // An external module script of the element `dom_node_id` (a script,
  // or a `<link rel=modulepreload>`, whose graph then waits in the map).
  void FetchExternalTree(const GURL& url, int32_t dom_node_id, TreeCallback done);
  // What an import() of the script `referrer_script_id` asked for.
  void FetchDynamicTree(const GURL& url, int32_t referrer_script_id, TreeCallback done);

  // A `<script type="importmap">`'s text (relative addresses against
  // `base_url`), merged into the document's import map (ImportMap::Merge)
  // whenever it comes, so that what was resolved before it stays as it
  // was. False for a map that does not parse, once the document has
  // resolved more than kMaxResolvedModules distinct specifiers, and for a
  // map past kMaxMergeChecks (told to the console).
  bool RegisterImportMap(const std::string& text, const GURL& base_url);

  // What an import specifier names, from a module at `base`; invalid for a
  // bare name the import map does not map. A resolution is kept (a later
  // import map may not change it).
  GURL ResolveSpecifier(const std::string& specifier, const GURL& base);

  // The integrity metadata the import maps give the module at `url`.
  std::string IntegrityOf(const GURL& url) const { return import_map_.IntegrityOf(url); }

  // The distinct resolutions a document keeps for its later import maps;
  // past them a later map is refused, as it could change one not kept.
  static constexpr size_t kMaxResolvedModules = 1u << 16;
  // A later map's rules are each checked against every resolution kept: a
  // map whose rules times them pass this is refused rather than merged.
  static constexpr size_t kMaxMergeChecks = 1u << 25;

 private:
  struct Entry {
    enum class State { kFetching, kReady, kFailed } state = State::kFetching;
    std::vector<GURL> imports;
    std::vector<base::OnceClosure> waiters;
  };
  struct Tree {
    TreeCallback done;
    std::string root_key;
    std::set<GURL> visited;
    size_t pending = 0;
  };

  int NewTree(TreeCallback done);
  // Adds `url` (at `depth` below the root) to tree `tree_id`.
  void Walk(int tree_id, const GURL& url, int depth, script::ModuleMap::Referrer referrer);
  void OnEntrySettled(int tree_id, GURL url, int depth);
  void WalkImports(int tree_id, const std::vector<GURL>& imports, int depth,
                   int32_t importer_script_id);
  void MaybeFinish(int tree_id);
  void Fail(int tree_id);
  void StartTree(int tree_id, const GURL& url, script::ModuleMap::Referrer referrer);
  void StartFetch(const GURL& url, const script::ModuleMap::Referrer& referrer);
  void OnFetched(GURL url, script::ModuleMap::Referrer referrer, ResourceFetcher::Response response);
  void OnTimeout(GURL url);
  // Settles the entry of `url` and wakes the trees waiting on it.
  void Settle(const GURL& url, Entry::State state, const std::string& error);
  // Compiles a module and maps its imports; nothing after an error (told
  // to the console).
  std::optional<std::vector<GURL>> CompileAndResolve(const std::string& key,
                                                     const std::string& source, const GURL& url,
                                                     const GURL& base,
                                                     const script::ModuleMap::Referrer& referrer);
  bool IsAllowedModuleUrl(const GURL& url) const;

  const GURL document_url_;
  ResourceFetcher* const fetcher_;
  // The source of every module compiled for the document so far.
  size_t document_module_bytes_ = 0;
  Delegate* const delegate_;
  ImportMap import_map_;
  // The resolutions made so far (HTML's resolved module set), each once.
  std::set<ImportMap::Resolved> resolved_;
  bool resolved_overflowed_ = false;
  std::map<GURL, Entry> entries_;
  std::map<int, std::unique_ptr<Tree>> trees_;
  int next_tree_id_ = 0;
  int next_inline_id_ = 0;
  base::WeakPtrFactory<ModuleScriptLoader> weak_factory_{this};
};

}  // namespace content

#endif  // RENDERER_FRAME_MODULE_SCRIPT_LOADER_H_
