/*
 * Loads a document's module graphs and reports each one once: its root key when the whole graph is
 * ready, or nullopt at the first failure. Trees stand for requests and entries for URLs, so trees
 * that share a module share its fetch and its outcome. Walk visits a URL, StartFetch loads it,
 * OnFetched checks and compiles it, Settle wakes the trees that wait, and OnEntrySettled walks its
 * imports one level deeper. A tree is done when its pending count is back at zero. Since a step
 * can end and erase a tree, code looks it up again by id after such a step.
 */
#include "renderer/frame/module_script_loader.h"

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/common/resource_type.h"
#include "net/base/net_errors.h"
#include "url/origin.h"
#include "url/url_constants.h"

namespace content {

// Only the part before ";" counts, trimmed and in lower case: "Text/JavaScript; charset=utf-8"
// matches as "text/javascript". Without a ";" the whole string is compared.
bool IsJavaScriptMimeType(const std::string& mime_type) {
  const std::string essence = base::ToLowerASCII(base::TrimWhitespaceASCII(
      std::string_view(mime_type).substr(0, mime_type.find(';')), base::TRIM_ALL));
  for (std::string_view type :
       {"text/javascript", "application/javascript", "text/ecmascript", "application/ecmascript",
        "application/x-javascript", "text/jscript", "text/x-javascript", "text/x-ecmascript"}) {
    if (essence == type) {
      return true;
    }
  }
  return false;
}

namespace {

// Matches the name in any letter case and takes the first match. A header that is absent and one
// that is empty both give an empty string.
std::string HeaderOf(const std::map<std::string, std::string>& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (base::EqualsCaseInsensitiveASCII(key, name)) {
      return std::string(base::TrimWhitespaceASCII(value, base::TRIM_ALL));
    }
  }
  return std::string();
}

}  // namespace

// The default refuses the request with a network error, in a posted task, so the callback does not
// run inside the caller.
void ModuleScriptLoader::Delegate::FetchModule(
    ResourceFetcher::Request request, base::OnceCallback<void(ResourceFetcher::Response)> done) {
  ResourceFetcher::Response refused;
  refused.net_error = net::ERR_FAILED;
  refused.url = request.url;
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(done), std::move(refused)));
}

// The fetcher may be null, in which case StartFetch asks the delegate. The delegate is called
// without a null check, so it must be there.
ModuleScriptLoader::ModuleScriptLoader(const GURL& document_url, ResourceFetcher* fetcher,
                                       Delegate* delegate)
    : document_url_(document_url), fetcher_(fetcher), delegate_(delegate) {}

ModuleScriptLoader::~ModuleScriptLoader() = default;

GURL ModuleScriptLoader::ResolveSpecifier(const std::string& specifier, const GURL& base) {
  const GURL resolved = import_map_.Resolve(specifier, base);
  if (resolved.is_valid() && !resolved_overflowed_) {
    // Kept so that an import map registered later can be merged with regard to what was already
    // resolved. Once the set passes its limit recording stops, and RegisterImportMap then refuses
    // further maps because the record is no longer complete.
    resolved_.insert(ImportMap::RecordOf(specifier, base));
    resolved_overflowed_ = resolved_.size() > kMaxResolvedModules;
  }
  return resolved;
}

bool ModuleScriptLoader::RegisterImportMap(const std::string& text, const GURL& base_url) {
  if (resolved_overflowed_) {
    delegate_->AddConsoleError(
        "An import map after this many module specifiers were resolved is ignored.");
    return false;
  }
  std::string error;
  std::vector<std::string> warnings;
  std::optional<ImportMap> map = ImportMap::Parse(text, base_url, &error, &warnings);
  // Bounds the merge by rules times recorded specifiers: 100 rules against 2000 records count as
  // 200000 checks. Before anything was resolved the product is zero, and a map of any size passes
  // here.
  if (map && map->RuleCount() * resolved_.size() > kMaxMergeChecks) {
    error = "An import map this large after this many module specifiers were resolved is ignored.";
    map.reset();
  }
  if (map) {
    const std::vector<ImportMap::Resolved> resolved(resolved_.begin(), resolved_.end());
    import_map_.Merge(std::move(*map), resolved, &warnings);
  }
  // Warnings are shown for a refused map too; the error only for a refused one.
  for (const std::string& warning : warnings) {
    delegate_->AddConsoleError(warning);
  }
  if (!map) {
    delegate_->AddConsoleError(error);
    return false;
  }
  return true;
}

// Other schemes, such as blob:, pass only for a document with a non-opaque origin that the URL
// shares. The same test is used for the URL asked for and for the one a redirect ends at.
bool ModuleScriptLoader::IsAllowedModuleUrl(const GURL& url) const {
  return url.is_valid() &&
         (url.SchemeIsHTTPOrHTTPS() || url.SchemeIs(url::kDataScheme) ||
          (!url::Origin::Create(document_url_).opaque() &&
           url::Origin::Create(url).IsSameOriginWith(url::Origin::Create(document_url_))));
}

int ModuleScriptLoader::NewTree(TreeCallback done) {
  // Ids only count up, so a late callback for a tree that has ended finds nothing, and not a newer
  // tree.
  const int id = ++next_tree_id_;
  auto tree = std::make_unique<Tree>();
  tree->done = std::move(done);
  trees_.emplace(id, std::move(tree));
  return id;
}

// The root is compiled at once and has no entry, only a made-up key such as "inline-module:1". Its
// imports are resolved against the document's base and start at depth 1.
void ModuleScriptLoader::FetchInlineTree(const std::string& source, int32_t dom_node_id,
                                         const GURL& base_url, TreeCallback done) {
  const int tree_id = NewTree(std::move(done));
  Tree& tree = *trees_[tree_id];
  tree.root_key = "inline-module:" + std::to_string(++next_inline_id_);
  tree.pending = 1;  // the root itself, until its imports are walked
  std::optional<std::vector<GURL>> imports =
      CompileAndResolve(tree.root_key, source, GURL(), base_url, {.dom_node_id = dom_node_id});
  if (!imports) {
    Fail(tree_id);
    return;
  }
  script::ModuleMap* map = delegate_->ModuleMapOfDocument();
  WalkImports(tree_id, *imports, 1, map ? map->ScriptIdOf(tree.root_key) : 0);
  // Walking the imports may have failed and erased the tree, so the reference taken above must not
  // be used from here on. With no imports, dropping the root's own count finishes the tree now.
  if (trees_.count(tree_id)) {
    --trees_[tree_id]->pending;
    MaybeFinish(tree_id);
  }
}

void ModuleScriptLoader::FetchExternalTree(const GURL& url, int32_t dom_node_id,
                                           TreeCallback done) {
  StartTree(NewTree(std::move(done)), url, {.dom_node_id = dom_node_id});
}

void ModuleScriptLoader::FetchDynamicTree(const GURL& url, int32_t referrer_script_id,
                                          TreeCallback done) {
  StartTree(NewTree(std::move(done)), url, {.parent_script_id = referrer_script_id});
}

// The root key is the URL's spec, the same key OnFetched compiles the module under.
void ModuleScriptLoader::StartTree(int tree_id, const GURL& url,
                                   script::ModuleMap::Referrer referrer) {
  trees_[tree_id]->root_key = url.spec();
  Walk(tree_id, url, 0, referrer);
}

void ModuleScriptLoader::Walk(int tree_id, const GURL& url, int depth,
                              script::ModuleMap::Referrer referrer) {
  auto it = trees_.find(tree_id);
  if (it == trees_.end()) {
    return;
  }
  Tree& tree = *it->second;
  // Marked before its imports are walked: when A imports B and B imports A, the second visit to A
  // returns here and adds nothing to the pending count.
  if (!tree.visited.insert(url).second) {
    return;  // a cycle, or a module two others import
  }
  if (tree.visited.size() > kMaxGraphModules || depth > kMaxImportDepth) {
    delegate_->AddConsoleError("Module graph too large; not run: " + url.spec());
    Fail(tree_id);
    return;
  }
  if (!IsAllowedModuleUrl(url)) {
    delegate_->AddConsoleError("Failed to load module script: " + url.spec() +
                               " is not a URL modules load from.");
    Fail(tree_id);
    return;
  }
  auto entry = entries_.find(url);
  // The document's policy and the page's settings hold for what a module
  // imports as for the module itself.
  if (entry == entries_.end() && !delegate_->MayRunScript(&url)) {
    delegate_->AddConsoleError("Refused to load module script: " + url.spec());
    Fail(tree_id);
    return;
  }
  // Raised before the module can settle, as OnEntrySettled takes this count off again.
  ++tree.pending;
  if (entry == entries_.end()) {
    StartFetch(url, referrer);
    // Looked up again because StartFetch has just created the entry.
    entry = entries_.find(url);
  }
  if (entry->second.state == Entry::State::kFetching) {
    entry->second.waiters.push_back(base::BindOnce(&ModuleScriptLoader::OnEntrySettled,
                                                   weak_factory_.GetWeakPtr(), tree_id, url,
                                                   depth));
    return;
  }
  // The entry settled earlier, perhaps for another tree. A failed one stays failed and is not
  // fetched again, so it fails this tree too.
  OnEntrySettled(tree_id, url, depth);
}

// Also runs for a tree that has meanwhile failed through another branch, and then does nothing.
void ModuleScriptLoader::OnEntrySettled(int tree_id, GURL url, int depth) {
  auto it = trees_.find(tree_id);
  if (it == trees_.end()) {
    return;
  }
  const Entry& entry = entries_[url];
  if (entry.state != Entry::State::kReady) {
    Fail(tree_id);
    return;
  }
  script::ModuleMap* map = delegate_->ModuleMapOfDocument();
  // Copied: walking may settle (and grow) the entries.
  const std::vector<GURL> imports = entry.imports;
  // This module's own count is held while its imports are walked, so the tree can't finish
  // halfway. If A imports B and C, both still loading, pending goes from 1 to 3, falls to 2 when
  // A's count is dropped, and reaches zero after B and C.
  WalkImports(tree_id, imports, depth + 1, map ? map->ScriptIdOf(url.spec()) : 0);
  if (auto again = trees_.find(tree_id); again != trees_.end()) {
    --again->second->pending;
    MaybeFinish(tree_id);
  }
}

void ModuleScriptLoader::WalkImports(int tree_id, const std::vector<GURL>& imports, int depth,
                                     int32_t importer_script_id) {
  for (const GURL& import : imports) {
    Walk(tree_id, import, depth, {.parent_script_id = importer_script_id});
    // A failed import erases the tree, and the remaining imports are then not fetched on its
    // behalf.
    if (!trees_.count(tree_id)) {
      return;
    }
  }
}

void ModuleScriptLoader::MaybeFinish(int tree_id) {
  auto it = trees_.find(tree_id);
  if (it == trees_.end() || it->second->pending > 0) {
    return;
  }
  // Taken out of the map first, so the callback can be used only once. It is posted, so even a
  // graph that was ready at once does not report from inside the fetch call.
  std::unique_ptr<Tree> tree = std::move(it->second);
  trees_.erase(it);
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(tree->done), tree->root_key));
}

// The first failure decides, and later calls find no tree. Fetches already under way are not
// cancelled: they still settle their entries for other trees.
void ModuleScriptLoader::Fail(int tree_id) {
  auto it = trees_.find(tree_id);
  if (it == trees_.end()) {
    return;
  }
  std::unique_ptr<Tree> tree = std::move(it->second);
  trees_.erase(it);
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(tree->done), std::nullopt));
}

void ModuleScriptLoader::StartFetch(const GURL& url, const script::ModuleMap::Referrer& referrer) {
  // Creates the entry before the load starts, because OnFetched ignores an answer for a URL that
  // is not in the fetching state.
  entries_[url].state = Entry::State::kFetching;
  // A Blob's object URL is the page's own: its bytes are here, not behind
  // the network (they are the document's origin's, of no type known).
  if (url.SchemeIsBlob()) {
    ResourceFetcher::Response response;
    if (std::optional<std::string> bytes = delegate_->ObjectUrlBytes(url)) {
      response.status = 200;
      response.body = std::move(*bytes);
    } else {
      response.net_error = net::ERR_FILE_NOT_FOUND;
    }
    response.url = url;
    response.url_list = {url};
    // Goes through OnFetched like a network answer, so the same checks and compile step apply. No
    // timeout is set on this path.
    base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&ModuleScriptLoader::OnFetched, weak_factory_.GetWeakPtr(), url,
                                  referrer, std::move(response)));
    return;
  }
  ResourceFetcher::Request request{.url = url,
                                   .type = ResourceType::kScript,
                                   .initiator_node_id = referrer.dom_node_id,
                                   .initiator_script_id = referrer.parent_script_id};
  const url::Origin document_origin = url::Origin::Create(document_url_);
  if (!url::Origin::Create(url).IsSameOriginWith(document_origin)) {
    // Sent for another origin only; OnFetched compares the server's answer with this same
    // serialized origin.
    request.headers["Origin"] = document_origin.Serialize();
  }
  auto fetched =
      base::BindOnce(&ModuleScriptLoader::OnFetched, weak_factory_.GetWeakPtr(), url, referrer);
  if (fetcher_) {
    fetcher_->Load(std::move(request), std::move(fetched));
  } else {
    delegate_->FetchModule(std::move(request), std::move(fetched));
  }
  // The timer is not cancelled when the answer comes. Whichever of the two is first settles the
  // entry, and the other sees that it is no longer fetching and returns.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE, base::BindOnce(&ModuleScriptLoader::OnTimeout, weak_factory_.GetWeakPtr(), url),
      kFetchTimeout);
}

void ModuleScriptLoader::OnTimeout(GURL url) {
  auto it = entries_.find(url);
  if (it != entries_.end() && it->second.state == Entry::State::kFetching) {
    Settle(url, Entry::State::kFailed, "Module script timed out: " + url.spec());
  }
}

// The checks run from cheap to costly and the first that fails settles the entry. The entry stays
// under the URL that was asked for, even after a redirect.
void ModuleScriptLoader::OnFetched(GURL url, script::ModuleMap::Referrer referrer,
                                   ResourceFetcher::Response response) {
  auto it = entries_.find(url);
  if (it == entries_.end() || it->second.state != Entry::State::kFetching) {
    return;  // timed out already
  }
  if (!response.ok()) {
    Settle(url, Entry::State::kFailed, "Failed to load module script: " + url.spec());
    return;
  }
  // Where the module was served from in the end: what the checks below
  // and its own imports go by.
  const GURL final_url = response.url.is_valid() ? response.url : url;
  if (!IsAllowedModuleUrl(final_url)) {
    Settle(url, Entry::State::kFailed,
           "Failed to load module script: " + url.spec() + " was redirected to " +
               final_url.spec() + ", not a URL modules load from.");
    return;
  }
  const url::Origin document_origin = url::Origin::Create(document_url_);
  // Any hop through another origin makes the load a cross-origin one. A
  // data: URL's response is no other origin's (its text is in the URL).
  const auto own = [&document_origin](const GURL& at) {
    return at.SchemeIs(url::kDataScheme) || url::Origin::Create(at).IsSameOriginWith(document_origin);
  };
  bool same_origin = own(final_url);
  // A load that goes from the document's origin to another and back ends at an own URL, yet still
  // counts as cross-origin through its middle hop.
  for (const GURL& hop : response.url_list) {
    same_origin = same_origin && own(hop);
  }
  if (!same_origin) {
    const std::string allowed = HeaderOf(response.headers, "access-control-allow-origin");
    if (allowed != "*" && allowed != document_origin.Serialize()) {
      Settle(url, Entry::State::kFailed,
             "Module script from '" + final_url.spec() +
                 "' blocked: its server allows no cross-origin use by " +
                 document_origin.Serialize());
      return;
    }
  }
  // Strict for modules: served as JavaScript (an untyped one only from the
  // document's own origin, as for style sheets).
  if (!IsJavaScriptMimeType(response.mime_type) && !(response.mime_type.empty() && same_origin)) {
    Settle(url, Entry::State::kFailed,
           "Failed to load module script: '" + url.spec() + "' has MIME type '" +
               response.mime_type + "', not JavaScript.");
    return;
  }
  if (response.body.size() > kMaxModuleBytes) {
    Settle(url, Entry::State::kFailed,
           "Failed to load module script: '" + url.spec() + "' is larger than modules may be.");
    return;
  }
  // Subtracting avoids an overflow in the sum, and the difference can't go below zero, since the
  // total grows only after this check. With a limit of 100 and 70 used, a body of 30 passes and
  // one of 31 is refused. Inline modules are not counted.
  if (response.body.size() > kMaxDocumentModuleBytes - document_module_bytes_) {
    Settle(url, Entry::State::kFailed,
           "Failed to load module script: '" + url.spec() +
               "' would take the page's modules past what a page may load.");
    return;
  }
  // Counted before compiling, so a module that fails to compile uses up its share as well.
  document_module_bytes_ += response.body.size();
  // Imports resolve against where the module was served from: if /a.js is redirected to /lib/a.js,
  // its "./b.js" means /lib/b.js.
  std::optional<std::vector<GURL>> imports =
      CompileAndResolve(url.spec(), response.body, final_url, final_url, referrer);
  if (!imports) {
    // The empty text keeps Settle from logging; CompileAndResolve has already reported a specifier
    // it could not resolve.
    Settle(url, Entry::State::kFailed, std::string());
    return;
  }
  // Stored before Settle, whose waiters read the list at once.
  entries_[url].imports = std::move(*imports);
  Settle(url, Entry::State::kReady, std::string());
}

void ModuleScriptLoader::Settle(const GURL& url, Entry::State state, const std::string& error) {
  if (!error.empty()) {
    delegate_->AddConsoleError(error);
  }
  Entry& entry = entries_[url];
  entry.state = state;
  // The list is moved out before it is run, as a waiter can walk on into new fetches and change
  // the entries. The state is already set, so a tree arriving meanwhile does not queue here.
  std::vector<base::OnceClosure> waiters = std::move(entry.waiters);
  entry.waiters.clear();
  auto weak = weak_factory_.GetWeakPtr();
  for (base::OnceClosure& waiter : waiters) {
    std::move(waiter).Run();
    // A waiter may bring down the loader itself. The loop uses only locals until this test, and
    // returns without touching a member.
    if (!weak) {
      return;
    }
  }
}

// Compiles the source under the key, then ties each specifier it names to a target URL. One
// specifier that does not resolve fails the whole module. The list may name a URL twice, which the
// visited set in Walk takes care of.
std::optional<std::vector<GURL>> ModuleScriptLoader::CompileAndResolve(
    const std::string& key, const std::string& source, const GURL& url, const GURL& base,
    const script::ModuleMap::Referrer& referrer) {
  script::ModuleMap* map = delegate_->ModuleMapOfDocument();
  if (!map) {
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> specifiers =
      map->Compile(key, source, url.is_empty() ? std::string() : url.spec(), document_url_.spec(),
                   referrer);
  if (!specifiers) {
    return std::nullopt;
  }
  std::vector<GURL> imports;
  for (const std::string& specifier : *specifiers) {
    const GURL target = ResolveSpecifier(specifier, base);
    if (!target.is_valid()) {
      delegate_->AddConsoleError("Failed to resolve module specifier \"" + specifier +
                                 "\": a module is imported by URL (\"./" + specifier +
                                 "\", \"/" + specifier +
                                 "\") or by a name the document's import map maps.");
      return std::nullopt;
    }
    // The target is named by its URL as requested, the key OnFetched compiles it under, so the
    // link holds even if that module is redirected or has not been loaded yet.
    map->SetImport(key, specifier, target.spec());
    imports.push_back(target);
  }
  return imports;
}

}  // namespace content
