// A page's parse and script run, to its load report, in a renderer of its
// own: a jQuery page and a React page (200 list items built, selected and
// changed) from bench/renderer/pages, and the renderer's library pages
// (platform/renderer/test/library_pages: d3, Handlebars, Mustache,
// DOMPurify, marked, markdown-it, Day.js, Moment, Mithril, Alpine, axios,
// Inferno, anime.js, validator.js, Luxon, morphdom, Turndown, htm,
// SortableJS, Chart.js, Lit, Stimulus, Knockout, petite-vue, List.js,
// Tippy, focus-trap, highlight.js, i18next, Showdown, RxJS, MobX, Nunjucks,
// js-xss, the document's tree edits, RE:DOM, Cash, Umbrella JS, Linkify,
// mark.js, Prism, EJS, Underscore, Backbone, Remarkable, date-fns,
// JavaScript Cookie, flatpickr, hotkeys-js, KaTeX, IMask, Choices.js, Tom Select,
// Papa Parse, Preact Signals, Grid.js, Pikaday, SweetAlert2, Quill, htmx,
// Chartist, clipboard.js, ApexCharts, Frappe Charts, Signature Pad, XState,
// Numeral, decimal.js, Bowser, dagre, Cytoscape, Squire, Bootstrap, Pristine,
// just-validate, Squirrelly, art-template, Notiflix, iziToast, Air Datepicker,
// a11y-dialog, Driver.js, AOS, SplitType, tingle.js, js-datepicker, Noty),
// their libraries served from the reference packages; and a tree 50,000
// deep (BM_DeepTree); lists of 10,000 nodes read whole (BM_NodeLists); and
// an inline style written 2,000 times (BM_InlineStyleWrites).
// XPath's steps from every element of a page of lists (XPathCount).
// jsdom_page_load.mjs times jsdom on the same pages (all but the canvas and
// module pages, which it cannot run); their ratio is the renderer's figure.
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/test/test_future.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "benchmark/benchmark.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The CPU time the renderer's thread has used, in milliseconds: steadier
// than wall time on a busy machine, where the thread waits its turn.
class RendererClock {
 public:
  explicit RendererClock(InProcessRendererThread& thread) {
    base::test::TestFuture<clockid_t> clock;
    thread.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::RepeatingCallback<void(clockid_t)> done) {
                         clockid_t id;
                         done.Run(pthread_getcpuclockid(pthread_self(), &id) == 0
                                                 ? id
                                                 : CLOCK_THREAD_CPUTIME_ID);
                       },
                       clock.GetSequenceBoundCallback()));
    clock_ = clock.Take();
  }
  double Milliseconds() const {
    timespec now{};
    clock_gettime(clock_, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

 private:
  clockid_t clock_ = CLOCK_THREAD_CPUTIME_ID;
};

void LoadHtml(benchmark::State& state, const std::string& html);

void LoadPageAt(benchmark::State& state, const base::FilePath& path) {
  std::string html;
  if (!base::PathExists(ReferencePackages().Append("react")) ||
      !base::ReadFileToString(path, &html)) {
    state.SkipWithError("the pages or the reference packages are missing");
    return;
  }
  LoadHtml(state, html);
}

void LoadHtml(benchmark::State& state, const std::string& html) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  budget.heap_limit_bytes = 256u << 20;
  SiteRenderer site(budget);
  site.network().ServeLibraries();
  if (!site.started()) {
    state.SkipWithError("no renderer");
    return;
  }
  // One load first, untimed, as jsdom_page_load.mjs does for jsdom: the
  // renderer's first document compiles the platform's scripts and the
  // page's libraries, once per renderer (the benchmark makes a renderer
  // for every run).
  mojom::FrameLoadReportPtr warm_up = site.Commit(html);
  if (!warm_up || warm_up->scripts_failed != 0) {
    state.SkipWithError(warm_up && !warm_up->console_errors.empty()
                            ? warm_up->console_errors.front().c_str()
                            : "the page failed");
    return;
  }
  const RendererClock renderer_clock(site.thread());
  double renderer_ms = 0;
  for (auto _ : state) {
    const double start = renderer_clock.Milliseconds();
    mojom::FrameLoadReportPtr report = site.Commit(html);
    // And the tasks queued by then (the zero-delay timers a page set while
    // it loaded, where a library such as Chartist draws): the renderer may
    // run them before the load event, jsdom runs them after it, and
    // jsdom_page_load.mjs waits for them too.
    site.EvaluateString("''");
    renderer_ms += renderer_clock.Milliseconds() - start;
    if (!report || report->scripts_failed != 0) {
      state.SkipWithError("the page failed");
      return;
    }
    benchmark::DoNotOptimize(report);
  }
  // The renderer thread's CPU milliseconds per load.
  state.counters["renderer_cpu_ms"] = benchmark::Counter(renderer_ms, benchmark::Counter::kAvgIterations);
}

void LoadPage(benchmark::State& state, const char* file) {
  LoadPageAt(state,
             base::FilePath(base::test::SourceRoot()).Append("bench/renderer/pages").Append(file));
}

void LoadLibraryPage(benchmark::State& state, const char* file) {
  LoadPageAt(state, base::FilePath(base::test::SourceRoot())
                        .Append("platform/renderer/test/library_pages")
                        .Append(file));
}

// A page with one small script: what every document costs before its own
// work (its worlds, the platform's scripts, the load report).
void BM_MinimalPage(benchmark::State& state) {
  LoadPage(state, "minimal.html");
}
void BM_JQueryPage(benchmark::State& state) {
  LoadPage(state, "jquery.html");
}
void BM_ReactPage(benchmark::State& state) {
  LoadPage(state, "react.html");
}
// The work is on the renderer's thread: wall time is the figure.
BENCHMARK(BM_MinimalPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JQueryPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReactPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, d3, "d3.html")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, handlebars, "handlebars.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, mustache, "mustache.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, dompurify, "dompurify.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, dompurify_dangerous, "dompurify-dangerous.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, marked, "marked.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, markdown_it, "markdown-it.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, dayjs, "dayjs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, moment, "moment.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, mithril, "mithril.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, alpine, "alpine.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, axios, "axios.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, inferno, "inferno.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, anime, "anime.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, validator, "validator.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, luxon, "luxon.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, morphdom, "morphdom.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, turndown, "turndown.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, htm, "htm.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, sortable, "sortable.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, chartjs, "chartjs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, lit, "lit.html")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, stimulus, "stimulus.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, knockout, "knockout.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, petite_vue, "petite-vue.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, listjs, "listjs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, tippy, "tippy.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, focus_trap, "focus-trap.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, highlight, "highlight.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, i18next, "i18next.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, showdown, "showdown.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, rxjs, "rxjs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, mobx, "mobx.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, nunjucks, "nunjucks.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, xss, "xss.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, tree_edits, "tree-edits.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, redom, "redom.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, cash, "cash.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, umbrella, "umbrella.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, linkify, "linkify.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, mark, "mark.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, prism, "prism.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, ejs, "ejs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, underscore, "underscore.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, backbone, "backbone.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, remarkable, "remarkable.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, date_fns, "date-fns.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, js_cookie, "js-cookie.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, flatpickr, "flatpickr.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, hotkeys, "hotkeys.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, katex, "katex.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, imask, "imask.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, choices, "choices.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, papaparse, "papaparse.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, signals, "signals.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, gridjs, "gridjs.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, pikaday, "pikaday.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, sweetalert2, "sweetalert2.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, quill, "quill.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, htmx, "htmx.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, chartist, "chartist.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, clipboard, "clipboard.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, apexcharts, "apexcharts.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, frappe_charts, "frappe-charts.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, signature_pad, "signature-pad.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, tom_select, "tom-select.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, xstate, "xstate.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, numeral, "numeral.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, decimal, "decimal.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, bowser, "bowser.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, dagre, "dagre.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, cytoscape, "cytoscape.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, squire, "squire.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, bootstrap, "bootstrap.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, pristine, "pristine.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, just_validate, "just-validate.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, squirrelly, "squirrelly.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, art_template, "art-template.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, notiflix, "notiflix.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, izitoast, "izitoast.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, air_datepicker, "air-datepicker.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, a11y_dialog, "a11y-dialog.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, driver, "driver.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, aos, "aos.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, split_type, "split-type.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, tingle, "tingle.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, js_datepicker, "js-datepicker.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadLibraryPage, noty, "noty.html")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// Loads the page at `path` (below the source root) with its line
// `constant` (say "const depth = 50000;") set to the benchmark's argument.
void LoadPageWithConstant(benchmark::State& state, const char* path, std::string_view constant) {
  std::string html;
  if (!base::ReadFileToString(base::FilePath(base::test::SourceRoot()).Append(path), &html)) {
    state.SkipWithError("the page is missing");
    return;
  }
  const size_t at = html.find(constant);
  const size_t equals = constant.find("= ");
  if (at == std::string::npos || equals == std::string_view::npos) {
    state.SkipWithError("the page no longer sets its constant");
    return;
  }
  html.replace(at, constant.size(),
               std::string(constant.substr(0, equals + 2)) + std::to_string(state.range(0)) + ";");
  LoadHtml(state, html);
}

// The library pages' deep tree (deep-tree.html) at the depth given: built
// a child at a time under a subtree observer, serialised, cloned, queried,
// walked and removed. Linear in the depth: 50,000 levels cost five times
// 10,000, not twenty-five.
void BM_DeepTree(benchmark::State& state) {
  LoadPageWithConstant(state, "platform/renderer/test/library_pages/deep-tree.html",
                       "const depth = 50000;");
}
BENCHMARK(BM_DeepTree)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// node-lists.html: 10,000 list items, then four lists of them
// (querySelectorAll, childNodes, children, getElementsByTagName) each read
// by index and by for-of, as many rounds as given. Rounds 0 is the page's
// building alone; the rest is the lists' reading.
void BM_NodeLists(benchmark::State& state) {
  LoadPageWithConstant(state, "bench/renderer/pages/node-lists.html", "const rounds = 10;");
}
BENCHMARK(BM_NodeLists)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// inline-style.html: an element's inline style written through the CSSOM
// as many rounds as given (a longhand, a transform, a border, an opacity,
// now and then cssText), each write serialising the style attribute.
void BM_InlineStyleWrites(benchmark::State& state) {
  LoadPageWithConstant(state, "bench/renderer/pages/inline-style.html", "const writes = 2000;");
}
BENCHMARK(BM_InlineStyleWrites)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// XPath over a page of lists (fifty items each, every item with a text
// and the given number of attributes): the expression counted once per
// iteration, the renderer thread's CPU time its figure. Arguments: the
// items, the attributes of each.
void XPathCount(benchmark::State& state, const char* expression) {
  base::test::TaskEnvironment env;
  script::ScriptBudget budget;
  budget.run_time_limit = std::chrono::seconds(120);
  SiteRenderer site(budget);
  std::string html = "<!DOCTYPE html><html><body>";
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i % 50 == 0) {
      html += i ? "</ul><ul>" : "<ul>";
    }
    html += "<li";
    for (int64_t a = 0; a < state.range(1); ++a) {
      html += " data-a" + std::to_string(a) + "=\"" + std::to_string(i) + "\"";
    }
    html += ">item</li>";
  }
  html += "</ul></body></html>";
  if (!site.started() || !site.Commit(html)) {
    state.SkipWithError("no renderer");
    return;
  }
  const std::string source = std::string("String(document.evaluate('") + expression +
                             "', document, null, XPathResult.NUMBER_TYPE, null).numberValue)";
  // The first evaluation makes XPath's script.
  const std::string count = site.EvaluateString(source);
  if (count.starts_with("error")) {
    state.SkipWithError(count.c_str());
    return;
  }
  const RendererClock renderer_clock(site.thread());
  double renderer_ms = 0;
  for (auto _ : state) {
    const double start = renderer_clock.Milliseconds();
    const std::string again = site.EvaluateString(source);
    renderer_ms += renderer_clock.Milliseconds() - start;
    if (again != count) {
      state.SkipWithError(again.c_str());
      return;
    }
  }
  state.counters["renderer_cpu_ms"] = benchmark::Counter(renderer_ms, benchmark::Counter::kAvgIterations);
  state.SetLabel(count + " nodes");
}
// Steps from every element: each item's following (or preceding) nodes
// are most of the page, so a step that gathers them per item is quadratic.
BENCHMARK_CAPTURE(XPathCount, following, "count(//*/following::*)")
    ->Args({500, 1})->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(XPathCount, preceding, "count(//*/preceding::*)")
    ->Args({500, 1})->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(XPathCount, following_sibling, "count(//li/following-sibling::li)")
    ->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
// The first following item of each: positional, so per item.
BENCHMARK_CAPTURE(XPathCount, first_following, "count(//li/following::li[1])")
    ->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
// Attributes put in document order: many of one element.
BENCHMARK_CAPTURE(XPathCount, attributes, "count(//@* | //li/@*)")
    ->Args({100, 100})->Unit(benchmark::kMillisecond)->UseRealTime();
// The common path, for what the rest costs it.
BENCHMARK_CAPTURE(XPathCount, descendants, "count(//li[@data-a0])")
    ->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace content

BENCHMARK_MAIN();
