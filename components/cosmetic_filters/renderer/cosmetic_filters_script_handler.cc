/*
 * Carries one document from its URL to hidden elements. FetchResourcesForUrl clears the last
 * document's state, settles first-party mode and stores the browser's answer in resources_dict_,
 * which ApplyRules later reads. ApplyRules runs the scriptlets, then the page-side state, then the
 * bundle, and the style rules last, because the hide script uses objects that the state script
 * does not create. From then on the bundle reports classes and ids through `cf_worker`, and each
 * answer takes the same two ways to hide as the first rules: a user style sheet in first-party
 * mode, a script in the isolated world otherwise. InstallWorkerObject must run for every new
 * context, since it also marks the bundle as not yet run there.
 */
#include "components/cosmetic_filters/renderer/cosmetic_filters_script_handler.h"

#include <array>
#include <atomic>
#include <string_view>
#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/strings/string_number_conversions.h"
#include "base/trace_event/trace_event.h"
#include "base/time/time.h"
#include "components/cosmetic_filters/renderer/content_script_bundle.h"
#include "renderer/frame/platform_script.h"
#include "components/cosmetic_filters/renderer/cosmetic_filters_features.h"
#include "components/talvex_shields/renderer/shield_settings_agent.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "renderer/bindings/script_context.h"
#include "renderer/dom/selector.h"
#include "renderer/dom/style_declarations.h"
#include "renderer/frame/render_frame.h"
#include "url/origin.h"

namespace cosmetic_filters {
namespace {

namespace rcd = net::registry_controlled_domains;

// The video site whose pages are always filtered in first-party mode; the
// ad-block request check uses the same site.
constexpr char kVideoSiteHost[] = "www.youtube.com";

// Second-level labels of large web search engines, and the product's own.
constexpr std::array<std::string_view, 8> kSearchEngineLabels = {
    "rozido", "bing", "duckduckgo", "yahoo", "yandex", "baidu", "ecosia", "zelko"};

// Takes three values: the entries of the Map, the de-AMP flag, and the scriptlets as a quoted
// script literal. The first two land inside a single-quoted string, so they must not hold a single
// quote themselves; an empty first value gives `new Map()`. Appending the element runs its text at
// once, so it can be removed and emptied straight afterwards.
constexpr char kScriptletTemplate[] = R"((function() {
          let text = '(function() {\nconst scriptletGlobals = new Map(%s);\nlet deAmpEnabled = %s;\n' + %s + '})()';
          let script;
          try {
            script = document.createElement('script');
            const textNode = document.createTextNode(text);
            script.appendChild(textNode);
            (document.head || document.documentElement).appendChild(script);
          } catch (ex) {
            /* Unused catch */
          }
          if (script) {
            if (script.parentNode) {
              script.parentNode.removeChild(script);
            }
            script.textContent = '';
          }
        })();)";

// The values are pasted as script source, not as strings, so "undefined" leaves a property
// undefined. The checks keep a value that is already set when the block runs again in the same
// context; the two report limits are written each time. The outer braces keep `CC` local to the
// block.
constexpr char kInitBlock[] = R"({
        const CC = window.content_cosmetic
        if (CC.hide1pContent === undefined)
          CC.hide1pContent = %s;
        if (CC.generichide === undefined)
          CC.generichide = %s;
        if (CC.firstSelectorsPollingDelayMs === undefined)
          CC.firstSelectorsPollingDelayMs = %s;
        if (CC.switchToSelectorsPollingThreshold === undefined)
          CC.switchToSelectorsPollingThreshold = %s;
        if (CC.fetchNewClassIdRulesThrottlingMs === undefined)
          CC.fetchNewClassIdRulesThrottlingMs = %s;
        CC.maxClassIdNamesPerReport = %s;
        CC.maxClassIdNameLength = %s;
       })";

// Creates the shared object only when there is none, so a second run in the same context keeps
// what is already stored on it.
constexpr char kPreInitWrapper[] = R"((function() {
          if (window.content_cosmetic == undefined) {
            window.content_cosmetic = {};
          }
          %s
        })();)";

// Needs cosmeticStyleSheet, and outside hide1pContent also allSelectorsToRules and firstRunQueue,
// to exist already. The index moves on only when a rule is added: with 3 rules in the sheet and
// [".a", ".b"] where ".a" is already mapped, ".b" becomes rule 3 and is mapped to 3. The map thus
// keeps a selector that comes twice from getting two rules. The sheet is adopted once, ahead of
// the page's own adopted sheets.
constexpr char kHideSelectorsScript[] = R"((function() {
          let nextIndex =
              window.content_cosmetic.cosmeticStyleSheet.rules.length;
          const selectors = %s;
          selectors.forEach(selector => {
            if ((typeof selector === 'string') &&
                (window.content_cosmetic.hide1pContent ||
                !window.content_cosmetic.allSelectorsToRules.has(selector))) {
              let rule = selector + '{display:none !important;}';
              window.content_cosmetic.cosmeticStyleSheet.insertRule(
                `${rule}`, nextIndex);
              if (!window.content_cosmetic.hide1pContent) {
                window.content_cosmetic.allSelectorsToRules.set(
                  selector, nextIndex);
                window.content_cosmetic.firstRunQueue.add(selector);
              }
              nextIndex++;
            }
          });
          if (!document.adoptedStyleSheets.includes(
              window.content_cosmetic.cosmeticStyleSheet)) {
            document.adoptedStyleSheets =
              [window.content_cosmetic.cosmeticStyleSheet,
                ...document.adoptedStyleSheets];
          };
        })();)";

// Fills each "%s" of `format` with the next of `values`, in order.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // Once the values run out, a further "%s" is copied as it stands: "a%sb%s" with the one value
    // "x" gives "axb%s".
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' &&
        value != values.end()) {
      // The inserted value is not scanned again, so a "%s" inside a selector or a scriptlet stays
      // plain text and cannot take the place of the next value.
      out += *value++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// The histogram spans 1 microsecond to 1 second in 50 buckets; longer steps fall into the last
// one.
void RecordMicroseconds(const char* name, base::TimeTicks start) {
  base::UmaHistogramCustomMicrosecondsTimes(name, base::TimeTicks::Now() - start,
                                            base::TimeDelta::FromMicroseconds(1),
                                            base::TimeDelta::FromMicroseconds(1000000), 50);
}

// A null list gives an empty vector, so the result of FindList can be passed in directly. Entries
// that are not strings are dropped without notice.
std::vector<std::string> Strings(const base::Value::List* list) {
  std::vector<std::string> strings;
  if (list) {
    for (const base::Value& item : *list) {
      if (item.is_string()) {
        strings.push_back(item.GetString());
      }
    }
  }
  return strings;
}

// The whole text must parse as one selector list: "a, .b" passes, while "a{} b" does not.
bool IsSelector(const std::string& selector) {
  return dom::SelectorList::Parse(selector).has_value();
}

}  // namespace

// Writes one rule for each entry instead of joining them all: [".ad", "}{", "#x"] gives
// ".ad{display:none !important}#x{display:none !important}".
std::string HideRulesText(const base::Value::List& selectors) {
  std::string css;
  for (const std::string& selector : Strings(&selectors)) {
    if (IsSelector(selector)) {
      css += selector + "{display:none !important}";
    } else {
      VLOG(1) << "CosmeticFiltersScriptHandler: not a selector, left out: " << selector;
    }
  }
  return css;
}

// An entry is taken whole or not at all: {".ad": ["height: 0", "color: red"]} gives ".ad{height:
// 0;color: red;}", and one declaration that fails the checks drops the rule for ".ad" but leaves
// the other selectors' rules alone.
std::string StyleRulesText(const base::Value::Dict& style_selectors) {
  std::string css;
  for (const auto [selector, declarations] : style_selectors) {
    if (!declarations.is_list() || !IsSelector(selector)) {
      continue;
    }
    std::string block;
    bool safe = true;
    for (const std::string& declaration : Strings(&declarations.GetList())) {
      // Each entry is one "name: value" declaration.
      size_t colon = declaration.find(':');
      // Splits at the first colon, so later colons, as in a URL, belong to the value. The name
      // must not hold characters that could close the block, start another declaration or open a
      // string, because it is copied into the rule unchanged.
      if (colon == std::string::npos ||
          !dom::StyleDeclarations::IsSafeValue(declaration.substr(colon + 1)) ||
          declaration.substr(0, colon).find_first_of("{};\"'\\") != std::string::npos) {
        safe = false;
        break;
      }
      block += declaration + ";";
    }
    if (safe) {
      css += selector + "{" + block + "}";
    }
  }
  return css;
}

CosmeticFiltersScriptHandler::CosmeticFiltersScriptHandler(content::RenderFrame* render_frame,
                                                           int32_t world_id)
    : render_frame_(render_frame), world_id_(world_id) {
  // A null perf_marker_ is what later tells InstallWorkerObject to leave the phase functions out,
  // so the feature is read once per handler.
  if (base::FeatureList::IsEnabled(features::kCosmeticFilteringExtraPerfMetrics)) {
    perf_marker_ = std::make_unique<PerfTraceMarker>();
  }
  EnsureResourcesConnection();
}

namespace {
// Renderers are threads of one process: one counter for all their marks.
std::atomic<int32_t> g_last_perf_mark{0};
constexpr char kAdblockTraceCategory[] = "zelko.adblock";

// One measured step of the handler: its time goes to the histogram, and,
// while the category is traced, a span of `trace_name` with the document's
// URL covers it.
class MeasuredStep {
 public:
  MeasuredStep(const char* histogram, const char* trace_name, const GURL& url, const void* owner)
      : histogram_(histogram), trace_name_(trace_name), id_(owner) {
    // The owner's address is the id that joins this begin event to the end event in the
    // destructor; both must use the same category, name and id.
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(kAdblockTraceCategory, trace_name_, TRACE_ID_LOCAL(id_),
                                      "url", url.possibly_invalid_spec());
  }
  // A copy would record the time and end the span a second time.
  MeasuredStep(const MeasuredStep&) = delete;
  MeasuredStep& operator=(const MeasuredStep&) = delete;
  ~MeasuredStep() {
    RecordMicroseconds(histogram_, start_);
    TRACE_EVENT_NESTABLE_ASYNC_END0(kAdblockTraceCategory, trace_name_, TRACE_ID_LOCAL(id_));
  }

 private:
  const char* const histogram_;
  const char* const trace_name_;
  const void* const id_;
  // Set by its initialiser before the constructor's body runs, so the measured time includes
  // writing the begin event.
  const base::TimeTicks start_ = base::TimeTicks::Now();
};
}  // namespace

bool CosmeticFiltersScriptHandler::PerfTraceMarker::OnBegin(const char* name,
                                                            script::ScriptArguments& args) {
  // fetch_add returns the old value, so the first mark is 1. The number is taken even when nothing
  // is traced, so that the script always has a mark to hand back to OnEnd.
  const int32_t mark = g_last_perf_mark.fetch_add(1) + 1;
  if (base::trace_event::TraceLog::GetInstance()->IsCategoryEnabled(kAdblockTraceCategory)) {
    // Going through uint32_t first stops a negative mark from being sign-extended: -1 becomes
    // 4294967295. OnEnd converts in the same way, or the two ids would not match.
    TRACE_EVENT_NESTABLE_ASYNC_BEGIN0(kAdblockTraceCategory, name,
                                      static_cast<uint64_t>(static_cast<uint32_t>(mark)));
  }
  args.Return(mark);
  return true;
}

bool CosmeticFiltersScriptHandler::PerfTraceMarker::OnEnd(const char* name,
                                                          script::ScriptArguments& args) {
  // Checked before the conversion, so a string such as "5" is refused with a TypeError and not
  // turned into a number.
  if (args.size() < 1 || !args.args()[0].isNumber()) {
    return args.ThrowTypeError(std::string("on") + name + "End: a mark id is needed");
  }
  std::optional<int32_t> mark =
      args.IntegerAt<int32_t>(0, script::idl::IntegerConversion::kWrap, "mark");
  if (!mark) {
    return false;
  }
  if (base::trace_event::TraceLog::GetInstance()->IsCategoryEnabled(kAdblockTraceCategory)) {
    TRACE_EVENT_NESTABLE_ASYNC_END0(kAdblockTraceCategory, name,
                                    static_cast<uint64_t>(static_cast<uint32_t>(*mark)));
  }
  return true;
}

CosmeticFiltersScriptHandler::~CosmeticFiltersScriptHandler() = default;

// Called before each question to the browser; it does nothing while the pipe is bound, and binds a
// new one after a disconnect. The handler for a disconnect is tied to a weak pointer, so a pipe
// that closes late does not reach a destroyed object.
bool CosmeticFiltersScriptHandler::EnsureResourcesConnection() {
  if (resources_.is_bound()) {
    return true;
  }
  render_frame_->GetBrowserInterface(resources_.BindNewPipeAndPassReceiver());
  resources_.set_disconnect_handler(base::BindOnce(
      &CosmeticFiltersScriptHandler::OnResourcesDisconnected, weak_factory_.GetWeakPtr()));
  return resources_.is_bound();
}

// Resetting the remote also drops the replies still waiting, and with them the completion or load
// delay that each one holds.
void CosmeticFiltersScriptHandler::OnResourcesDisconnected() {
  // The next question reconnects. Reconnecting here would spin while the
  // frame's way to the browser is gone (the tab closing): each new pipe
  // would close at once and call back here.
  resources_.reset();
}

bool CosmeticFiltersScriptHandler::FetchResourcesForUrl(const GURL& url,
                                                        base::OnceClosure completion) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared ahead of every early return: when nothing is asked for the new URL, ApplyRules finds
  // no resources and does not apply those of the document before.
  resources_dict_.reset();
  document_url_ = url;
  first_party_mode_ = false;
  scriptlets_injected_ = 0;
  if (!EnsureResourcesConnection() || url.is_empty() || !url.is_valid()) {
    return false;
  }
  talvex_shields::ShieldSettingsAgent* agent = talvex_shields::ShieldSettingsAgent::Get(render_frame_);
  if (!agent || !agent->CosmeticFilteringEnabled(url)) {
    return false;
  }
  const url::Origin origin = url::Origin::Create(url);
  // A subframe of another origin than the top frame is filtered in first-party mode whatever the
  // setting for its URL says.
  if (!render_frame_->IsMainFrame() && !origin.IsSameOriginWith(render_frame_->top_origin())) {
    first_party_mode_ = true;
  } else if (agent->FirstPartyCosmeticFilteringEnabled(url)) {
    first_party_mode_ = true;
  } else {
    const GURL video_site(std::string("https://") + kVideoSiteHost + "/");
    first_party_mode_ = rcd::SameDomainOrHost(url, video_site, rcd::INCLUDE_PRIVATE_REGISTRIES);
  }
  if (completion) {
    // Covers only the sending of the question, since the scope ends before the answer arrives; the
    // synchronous step below includes the wait.
    MeasuredStep step("Zelko.CosmeticFilters.UrlCosmeticResources", "UrlCosmeticResources", url,
                      this);
    resources_->UrlCosmeticResources(
        url.spec(), first_party_mode_,
        base::BindOnce(&CosmeticFiltersScriptHandler::OnUrlResourcesReceived,
                       weak_factory_.GetWeakPtr(), std::move(completion)));
  } else {
    MeasuredStep step("Zelko.CosmeticFilters.UrlCosmeticResourcesSync",
                      "UrlCosmeticResourcesSync", url, this);
    // This overload blocks until the browser has answered, so resources_dict_ is filled by the
    // time the method returns.
    base::Value result;
    // A failed call leaves `result` empty: no resources.
    if (resources_->UrlCosmeticResources(url.spec(), first_party_mode_, &result) &&
        result.is_dict()) {
      resources_dict_ = std::move(result.GetDict());
    }
  }
  return true;
}

void CosmeticFiltersScriptHandler::OnUrlResourcesReceived(base::OnceClosure completion,
                                                          base::Value result) {
  if (!EnsureResourcesConnection()) {
    return;
  }
  // An answer of another type leaves resources_dict_ empty, but the completion still runs, so what
  // waits for the resources goes on and ApplyRules then does nothing.
  if (result.is_dict()) {
    resources_dict_ = std::move(result.GetDict());
  }
  std::move(completion).Run();
}

void CosmeticFiltersScriptHandler::RunInIsolatedWorld(const std::string& source,
                                                      const char* name) {
  render_frame_->ExecuteScriptInIsolatedWorld(world_id_, source, name);
}

void CosmeticFiltersScriptHandler::ApplyRules(bool de_amp_enabled) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!resources_dict_ || render_frame_->IsProvisional()) {
    return;
  }
  const base::Value::Dict& resources = *resources_dict_;
  // Must come before CSSRulesRoutine: it sets up window.content_cosmetic and starts the bundle,
  // and the hide script reads the style sheet from that object.
  ApplyScriptletsAndPageState(resources, de_amp_enabled);
  CSSRulesRoutine(resources);
}

void CosmeticFiltersScriptHandler::ApplyScriptletsAndPageState(
    const base::Value::Dict& resources, bool de_amp_enabled) {
  MeasuredStep step("Zelko.CosmeticFilters.ApplyRules", "ApplyRules", document_url_, this);
  // 2. Scriptlets.
  if (const base::Value* injected = resources.Find("injected_script")) {
    // Writing the value as JSON turns script text into a quoted literal that the template can join
    // with `+`: a("x") becomes "a(\"x\")".
    if (std::optional<std::string> json = base::WriteJson(*injected)) {
      const bool debug = base::FeatureList::IsEnabled(features::kZelkoAdblockScriptletDebugLogs);
      RunInIsolatedWorld(Fill(kScriptletTemplate, {debug ? "[[\"canDebug\", true]]" : "",
                                                   de_amp_enabled ? "true" : "false", *json}),
                         "cosmetic_filters_scriptlets");
      // Blank text still goes through the template but is not counted, so the counters tell of
      // documents that had something to run.
      if (injected->is_string() &&
          injected->GetString().find_first_not_of(" \t\r\n") != std::string::npos) {
        ++scriptlets_injected_;
        render_frame_->AddToLoadCounter("scriptlets_injected", 1);
      }
    }
  }
  std::optional<bool> generic_hide = resources.FindBool("generichide");
  // A missing key counts as false. The value is kept in a member because OnHiddenClassIdSelectors
  // needs it long after this method has returned.
  generic_hide_ = generic_hide.value_or(false);
  // 4. The page-side state.
  const std::string subframe_delay =
      render_frame_->IsMainFrame()
          ? "undefined"
          : features::kSubframesFirstQueryDelayMs.Get();
  // The inner Fill runs first, so the wrapper receives a finished block. The order of the values
  // must follow the order of the "%s" in kInitBlock.
  RunInIsolatedWorld(
      Fill(kPreInitWrapper,
           {Fill(kInitBlock, {first_party_mode_ ? "true" : "false",
                              generic_hide_ ? "true" : "false", subframe_delay,
                              features::kSwitchToPollingThreshold.Get(),
                              features::kFetchThrottlingMs.Get(),
                              base::NumberToString(mojom::kMaxHiddenClassIdNames),
                              // In the script's UTF-16 units: none takes
                              // more than three UTF-8 bytes.
                              base::NumberToString(mojom::kMaxHiddenClassIdNameLength / 3)})}),
      "cosmetic_filters_init");
  // Runs after the state script, so that the bundle finds its settings in place when it starts.
  ExecuteObservingBundleEntryPoint();
}

void CosmeticFiltersScriptHandler::CSSRulesRoutine(const base::Value::Dict& resources) {
  MeasuredStep step("Zelko.CosmeticFilters.CSSRulesRoutine", "CSSRulesRoutine", document_url_,
                    this);
  // Handed back with each class and id question, which the browser takes
  // with at most this many.
  for (std::string& exception : Strings(resources.FindList("exceptions"))) {
    // exceptions_ is a member since it goes out with later questions; entries beyond the limit are
    // left out so that the browser accepts them.
    if (exceptions_.size() >= mojom::kMaxHiddenClassIdExceptions) {
      break;
    }
    exceptions_.push_back(std::move(exception));
  }
  std::string style_sheet;
  // 3. Hide selectors.
  const base::Value::List* hide = resources.FindList("hide_selectors");
  // On a search engine's page outside first-party mode only these selectors are skipped; the
  // forced ones and the style rules below still apply.
  if (!(IsSkippedSearchEngine(document_url_) && !first_party_mode_) && hide && !hide->empty()) {
    // First-party mode needs no record of single rules, so a user style sheet is enough. Otherwise
    // the script notes each selector with its rule index and queues it for the bundle.
    if (first_party_mode_) {
      style_sheet += HideRulesText(*hide);
    } else {
      std::optional<std::string> json = base::WriteJson(*hide);
      RunInIsolatedWorld(Fill(kHideSelectorsScript, {json && !json->empty() ? *json : "[]"}),
                         "cosmetic_filters_hide");
    }
  }
  if (const base::Value::List* force = resources.FindList("force_hide_selectors")) {
    style_sheet += HideRulesText(*force);
  }
  if (const base::Value::Dict* styles = resources.FindDict("style_selectors")) {
    style_sheet += StyleRulesText(*styles);
  }
  // All rules gathered above go in as one sheet, and a document with none gets no empty sheet.
  if (!style_sheet.empty()) {
    InjectUserStyleSheet(style_sheet);
  }
  // The bundle was already started by ApplyScriptletsAndPageState, so this call normally only
  // pumps its queue, which now holds the selectors that the hide script added.
  if (!first_party_mode_) {
    ExecuteObservingBundleEntryPoint();
  }
}

void CosmeticFiltersScriptHandler::InjectUserStyleSheet(const std::string& css) {
  render_frame_->InsertUserStyleSheet(css);
}

// static
bool CosmeticFiltersScriptHandler::IsSkippedSearchEngine(const GURL& url) {
  const std::string domain = rcd::GetDomainAndRegistry(url, rcd::INCLUDE_PRIVATE_REGISTRIES);
  const size_t registry_length = rcd::GetRegistryLength(url, rcd::EXCLUDE_UNKNOWN_REGISTRIES,
                                                        rcd::INCLUDE_PRIVATE_REGISTRIES);
  // Also guards the subtraction below, which is unsigned and would wrap. Hosts without a
  // registrable domain, such as IP addresses, give an empty domain and end here.
  if (domain.empty() || domain.size() <= registry_length + 1) {
    return false;
  }
  const std::string_view label =
      std::string_view(domain).substr(0, domain.size() - registry_length - 1);
  for (std::string_view engine : kSearchEngineLabels) {
    // The whole label must be equal, so "mybing.com" does not count as "bing".
    if (label == engine) {
      return true;
    }
  }
  return false;
}

void CosmeticFiltersScriptHandler::InstallWorkerObject(script::ScriptContext* context) {
  JSContext* cx = context->cx();
  script::ContextScope scope(context);
  JS::RootedObject global(cx, context->global());
  JS::RootedValue existing(cx);
  // An object already there is kept, so a repeated call in the same context does not replace the
  // functions that scripts may hold.
  if (JS_GetProperty(cx, global, "cf_worker", &existing) && !existing.isObject()) {
    JS::RootedObject worker(cx, JS_NewPlainObject(cx));
    JS::RootedValue worker_value(cx, JS::ObjectValue(*worker));
    // The chain stops at the first step that fails. The functions keep unowned pointers to this
    // handler and, below, to perf_marker_, so both have to outlive any script that can call them.
    if (!worker || !JS_DefineProperty(cx, global, "cf_worker", worker_value, 0) ||
        !context->DefineFunction(
            worker, "hiddenClassIdSelectors", 1,
            base::BindRepeating(&CosmeticFiltersScriptHandler::RequestHiddenClassIdSelectors,
                                base::Unretained(this))) ||
        !context->DefineFunction(worker, "isFirstPartyUrl", 1,
                                 base::BindRepeating(&CosmeticFiltersScriptHandler::IsFirstPartyUrl,
                                                     base::Unretained(this)))) {
      LOG(ERROR) << "CosmeticFiltersScriptHandler::InstallWorkerObject out of memory";
    }
    if (perf_marker_) {
      // Gives names such as "onHandleMutationsBegin" and "onHandleMutationsEnd". The callbacks
      // keep the bare `phase` pointer, which stays valid because it points to a string literal;
      // `name` lives only for one turn of the loop.
      for (const char* phase : {"HandleMutations", "QuerySelectors"}) {
        const std::string name(phase);
        if (!context->DefineFunction(worker, ("on" + name + "Begin").c_str(), 0,
                                     base::BindRepeating(&PerfTraceMarker::OnBegin,
                                                         base::Unretained(perf_marker_.get()),
                                                         phase)) ||
            !context->DefineFunction(worker, ("on" + name + "End").c_str(), 1,
                                     base::BindRepeating(&PerfTraceMarker::OnEnd,
                                                         base::Unretained(perf_marker_.get()),
                                                         phase))) {
          LOG(ERROR) << "CosmeticFiltersScriptHandler::InstallWorkerObject out of memory";
        }
      }
    }
  }
  // A failed property read or definition may leave an exception pending, which would otherwise
  // surface in whatever script runs next in this context.
  JS_ClearPendingException(cx);
  // A new context has not run the bundle. With the flag still set,
  // ExecuteObservingBundleEntryPoint would only pump a queue that does not exist there.
  bundle_injected_ = false;
}

void CosmeticFiltersScriptHandler::ExecuteObservingBundleEntryPoint() {
  // The first call in a context runs the bundle; later ones just let it work through what has been
  // queued since. Only the first is timed and traced.
  if (bundle_injected_) {
    RunInIsolatedWorld("window.content_cosmetic.tryScheduleQueuePump()",
                       "cosmetic_filters_pump");
    return;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(kAdblockTraceCategory, "ExecuteObservingBundleEntryPoint",
                                    TRACE_ID_LOCAL(this), "url", document_url_.spec());
  // Set before the run, so the bundle is tried once per context even when it fails, and a call
  // made while it runs takes the pump branch.
  bundle_injected_ = true;
  if (script::ScriptContext* context = render_frame_->IsolatedWorldContext(world_id_)) {
    JSContext* cx = context->cx();
    script::ContextScope scope(context);
    // The bundle gets an empty object here, as its native functions are offered on `cf_worker`
    // instead.
    JS::RootedObject natives(cx, JS_NewPlainObject(cx));
    JS::RootedValue ignored(cx);
    if (!natives || !content::RunPlatformScript(context, kContentScriptBundle,
                                                "content_cosmetic_bundle.js", natives, &ignored)) {
      LOG(ERROR) << "CosmeticFiltersScriptHandler::ExecuteObservingBundleEntryPoint the bundle "
                    "did not run";
    }
  }
  RecordMicroseconds("Zelko.CosmeticFilters.ExecuteObservingBundleEntryPoint", start);
  TRACE_EVENT_NESTABLE_ASYNC_END0(kAdblockTraceCategory, "ExecuteObservingBundleEntryPoint",
                                  TRACE_ID_LOCAL(this));
}

// The script gets no result from this call: the answer arrives later in OnHiddenClassIdSelectors
// and is applied there. Returning false passes on a failed conversion of the argument.
bool CosmeticFiltersScriptHandler::RequestHiddenClassIdSelectors(script::ScriptArguments& args) {
  std::optional<std::string> input = args.DomStringAt(0);
  if (!input) {
    return false;
  }
  // Without a connection the report is dropped and the script sees an ordinary return, not an
  // exception.
  if (!EnsureResourcesConnection()) {
    return true;
  }
  // The answer hides what the document holds now: its load waits for it.
  resources_->HiddenClassIdSelectors(
      *input, exceptions_,
      base::BindOnce(&CosmeticFiltersScriptHandler::OnHiddenClassIdSelectors,
                     weak_factory_.GetWeakPtr(), render_frame_->DelayLoad()));
  return true;
}

// `load_delay` is never read: it is held so that the document's load waits until this method
// returns, by whichever path, and the rules are in.
void CosmeticFiltersScriptHandler::OnHiddenClassIdSelectors(
    std::unique_ptr<content::RenderFrame::LoadDelay> load_delay, base::Value result) {
  // With generic hiding turned off by "generichide", the whole answer is dropped, the forced
  // selectors included.
  if (generic_hide_ || !result.is_dict() || render_frame_->IsProvisional()) {
    return;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  // The trace's span ends wherever the answer's application does.
  TRACE_EVENT_NESTABLE_ASYNC_BEGIN1(kAdblockTraceCategory, "OnHiddenClassIdSelectors",
                                    TRACE_ID_LOCAL(this), "url", document_url_.spec());
  // Ends the span on the early return for search engines too, where the histogram below is not
  // reached. The handler's address serves only as the event's id.
  base::ScopedClosureRunner end_trace(base::BindOnce(
      [](const void* id) {
        TRACE_EVENT_NESTABLE_ASYNC_END0(kAdblockTraceCategory, "OnHiddenClassIdSelectors",
                                        TRACE_ID_LOCAL(id));
      },
      static_cast<const void*>(this)));
  const base::Value::Dict& answer = result.GetDict();
  // Applied ahead of the search engine check, so forced selectors take effect on those pages as
  // well.
  if (const base::Value::List* force = answer.FindList("force_hide_selectors");
      force && !force->empty()) {
    InjectUserStyleSheet(HideRulesText(*force));
  }
  if (!first_party_mode_ && IsSkippedSearchEngine(document_url_)) {
    return;
  }
  const base::Value::List* hide = answer.FindList("hide_selectors");
  if (first_party_mode_) {
    if (hide && !hide->empty()) {
      InjectUserStyleSheet(HideRulesText(*hide));
    }
  } else {
    std::optional<std::string> json = hide ? base::WriteJson(*hide) : std::nullopt;
    if (hide && !hide->empty()) {
      RunInIsolatedWorld(Fill(kHideSelectorsScript, {json && !json->empty() ? *json : "[]"}),
                         "cosmetic_filters_hide");
    }
    // Runs even when the answer has no new selectors, so each answer outside first-party mode
    // pumps the bundle's queue.
    ExecuteObservingBundleEntryPoint();
  }
  RecordMicroseconds("Zelko.CosmeticFilters.OnHiddenClassIdSelectors", start);
}

bool CosmeticFiltersScriptHandler::IsFirstPartyUrl(script::ScriptArguments& args) {
  std::optional<std::string> text = args.UsvStringAt(0);
  if (!text) {
    return false;
  }
  // Relative text is resolved against the document: "/img/a.png" takes the document's own host and
  // so counts as first-party.
  const GURL url = document_url_.Resolve(*text);
  // Text that makes no valid URL is answered with false, not with an exception.
  if (!url.is_valid()) {
    args.Return(false);
    return true;
  }
  // Equal hosts settle it before any domain lookup. This is needed for IP addresses and names such
  // as "localhost", which have no registrable domain.
  if (!url.host().empty() && url.host() == document_url_.host()) {
    args.Return(true);
    return true;
  }
  const std::string a = rcd::GetDomainAndRegistry(url, rcd::INCLUDE_PRIVATE_REGISTRIES);
  const std::string b =
      rcd::GetDomainAndRegistry(document_url_, rcd::INCLUDE_PRIVATE_REGISTRIES);
  // Without the check for empty, two different IP addresses would match, since both give an empty
  // domain.
  args.Return(!a.empty() && a == b);
  return true;
}

}  // namespace cosmetic_filters
