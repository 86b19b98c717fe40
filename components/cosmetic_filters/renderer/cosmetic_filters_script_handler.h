// The per-frame engine of cosmetic filtering in a renderer: for every
// committed document it asks the browser for the document URL's cosmetic
// resources, decides the page's first-party mode, and at document start
// applies them: it runs the page's scriptlets, initialises the page-side
// state of the content-script bundle, starts the bundle, and hides
// elements with style rules. It also offers the bundle its native
// functions (`cf_worker`) and turns the bundle's class and id reports into
// further hide rules.
//
// Every script it runs runs in the frame's isolated world for cosmetic
// filtering; only the scriptlets reach the page's world, because their
// wrapper inserts them into the document as a script element.
//
// Selectors and declarations from filter lists are written into style
// rules only after they parse as selectors and as declaration values, so
// that no list entry can end a rule and begin another.
//
// Owned by the frame's CosmeticFiltersJsRenderFrameObserver; lives on the
// renderer's main thread.
#ifndef COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_SCRIPT_HANDLER_H_
#define COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_SCRIPT_HANDLER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/talvex_shields/core/common/cosmetic_filters.mojom.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "renderer/frame/render_frame.h"
#include "url/gurl.h"


namespace script {
class ScriptArguments;
class ScriptContext;
}

namespace cosmetic_filters {

class CosmeticFiltersScriptHandler {
 public:
  CosmeticFiltersScriptHandler(content::RenderFrame* render_frame, int32_t world_id);
  CosmeticFiltersScriptHandler(const CosmeticFiltersScriptHandler&) = delete;
  CosmeticFiltersScriptHandler& operator=(const CosmeticFiltersScriptHandler&) = delete;
  ~CosmeticFiltersScriptHandler();

  // Starts a document: fetches its resources (synchronously without
  // `completion`). False when nothing was asked (no connection, a bad URL,
  // cosmetic filtering off for it); the completion is then dropped.
  bool FetchResourcesForUrl(const GURL& url, base::OnceClosure completion);
  // Applies the current document's resources (at document start).
  void ApplyRules(bool de_amp_enabled);

  // A new context of the isolated world: the bundle's native functions.
  void InstallWorkerObject(script::ScriptContext* context);

  // Whether `url`'s registrable-domain label is one of the search engines
  // that keep their own ads apart (their pages are never generically hidden).
  static bool IsSkippedSearchEngine(const GURL& url);

  // Scriptlets run for the current document (for the load report).
  int scriptlets_injected() const { return scriptlets_injected_; }

 private:
  bool EnsureResourcesConnection();
  void OnResourcesDisconnected();
  void OnUrlResourcesReceived(base::OnceClosure completion, base::Value result);
  void CSSRulesRoutine(const base::Value::Dict& resources);
  // ApplyRules' first part: the scriptlets and the page-side state.
  void ApplyScriptletsAndPageState(const base::Value::Dict& resources, bool de_amp_enabled);
  void InjectUserStyleSheet(const std::string& css);
  void ExecuteObservingBundleEntryPoint();
  void RunInIsolatedWorld(const std::string& source, const char* name);

  // The bundle's native functions.
  bool RequestHiddenClassIdSelectors(script::ScriptArguments& args);
  bool IsFirstPartyUrl(script::ScriptArguments& args);
  void OnHiddenClassIdSelectors(std::unique_ptr<content::RenderFrame::LoadDelay> load_delay,
                                base::Value result);

  // The bundle's optional phase marks ("HandleMutations", "QuerySelectors"),
  // while the feature CosmeticFilteringExtraPerfMetrics is on: ids from one
  // counter of the process, trace events of category "zelko.adblock".
  class PerfTraceMarker {
   public:
    bool OnBegin(const char* name, script::ScriptArguments& args);
    bool OnEnd(const char* name, script::ScriptArguments& args);
  };

  bool generic_hide_ = false;
  content::RenderFrame* const render_frame_;
  mojo::Remote<cosmetic_filters::mojom::CosmeticFiltersResources> resources_;
  const int32_t world_id_;
  bool first_party_mode_ = false;
  std::vector<std::string> exceptions_;
  GURL document_url_;
  std::optional<base::Value::Dict> resources_dict_;
  bool bundle_injected_ = false;
  std::unique_ptr<PerfTraceMarker> perf_marker_;
  int scriptlets_injected_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<CosmeticFiltersScriptHandler> weak_factory_{this};
};

// "selector{display:none !important}" for each selector that parses as a
// selector list; the others are left out. Exposed for tests.
std::string HideRulesText(const base::Value::List& selectors);
// "selector{declaration;...}" for each style entry whose selector and
// declarations parse; the others are left out. Exposed for tests.
std::string StyleRulesText(const base::Value::Dict& style_selectors);

}  // namespace cosmetic_filters

#endif  // COMPONENTS_COSMETIC_FILTERS_RENDERER_COSMETIC_FILTERS_SCRIPT_HANDLER_H_
