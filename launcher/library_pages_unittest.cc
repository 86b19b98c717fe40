// Pages built on widely used front-end libraries, loaded by the browser's
// main job through the real launcher: each page and its library come from
// a loopback server (the library from the npm packages that
// platform/renderer/test/js's lock file pins), go through the network
// service, the shields and the frame's loader into the renderer, run as the
// library's own documentation shows, and post what they computed and the
// document they left back to the server. That must equal what jsdom, the
// reference DOM, computes and leaves on the same page; where jsdom cannot
// run a page (no canvas, no module scripts) the values a browser gives are
// written below with the reason.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/strings/string_util.h"
#include "base/test/required_tool.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "renderer/test/jsdom_reference.h"

namespace {

namespace fs = std::filesystem;

base::FilePath LibraryPagesDir() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/library_pages");
}

// Added at the end of each page the browser gets (and taken out of the
// document again as it runs): once the page has loaded and, on a page
// that sets window.__pending, has set window.__done, it posts the
// document and window.__results to the server, as jsdom_reference.mjs
// reads them from jsdom.
constexpr char kReporter[] = R"(<script>(() => {
  const scripts = document.getElementsByTagName('script');
  scripts[scripts.length - 1].remove();
  const send = () => {
    const xhr = new XMLHttpRequest();
    xhr.open('POST', '/report?page=' + encodeURIComponent(location.pathname.split('/').pop()));
    xhr.send(JSON.stringify({dom: document.documentElement.outerHTML,
                             results: (window.__results || []).map(String)}));
  };
  window.addEventListener('load', () => {
    const started = Date.now();
    const poll = () => {
      if (!window.__pending || window.__done || Date.now() - started > 5000) {
        send();
      } else {
        setTimeout(poll, 5);
      }
    };
    setTimeout(poll, 0);
  });
})();</script>)";

// The loopback site: /page/<file> (a library page and the reporter),
// /lib/<path> (the reference packages), POST /report (what a page sent,
// kept by page).
class LibrarySite {
 public:
  LibrarySite() {
    server_.RegisterRequestHandler(
        base::BindRepeating(&LibrarySite::Handle, base::Unretained(this)));
  }
  bool Start() { return server_.Start(); }
  std::string PageURL(const std::string& file) const {
    return "http://site.test:" + std::to_string(server_.port()) + "/page/" + file;
  }
  std::optional<std::string> Report(const std::string& file) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = reports_.find(file);
    return it == reports_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

 private:
  std::unique_ptr<net::test_server::HttpResponse> Handle(
      const net::test_server::HttpRequest& request) {
    auto response = std::make_unique<net::test_server::BasicHttpResponse>();
    const std::string path = request.relative_url.substr(0, request.relative_url.find('?'));
    if (path.find("..") != std::string::npos) {
      response->set_code(net::HTTP_NOT_FOUND);
      return response;
    }
    std::string body;
    if (path == "/report" && request.method == net::test_server::METHOD_POST) {
      const std::string query = request.relative_url.substr(request.relative_url.find('?') + 1);
      std::lock_guard<std::mutex> hold(lock_);
      reports_[query.substr(std::string_view("page=").size())] = request.content;
      response->set_code(net::HTTP_NO_CONTENT);
      return response;
    }
    if (path.starts_with("/page/") &&
        base::ReadFileToString(LibraryPagesDir().Append(path.substr(6)), &body)) {
      response->set_content_type("text/html; charset=utf-8");
      response->set_content(body + kReporter);
      return response;
    }
    if (path.starts_with("/image/") &&
        base::ReadFileToString(LibraryPagesDir().Append("images").Append(path.substr(7)), &body)) {
      response->set_content_type(path.ends_with(".gif") ? "image/gif" : "image/png");
      response->set_content(std::move(body));
      return response;
    }
    if (path.starts_with("/lib/") &&
        base::ReadFileToString(content::ReferencePackages().Append(path.substr(5)), &body)) {
      response->set_content_type(path.ends_with(".css") ? "text/css"
                                                        : "text/javascript; charset=utf-8");
      response->set_content(std::move(body));
      return response;
    }
    response->set_code(net::HTTP_NOT_FOUND);
    return response;
  }

  net::test_server::EmbeddedTestServer server_;
  std::mutex lock_;
  std::map<std::string, std::string> reports_;
};

// A page of the table, with the values a browser gives where jsdom cannot
// run it.
struct LibraryPage {
  const char* file;
  const char* library;
  const char* jsdom_cannot_run = nullptr;  // why, when it cannot
  std::vector<std::string> results = {};
};

const std::vector<LibraryPage>& Pages() {
  static const auto* const pages = new std::vector<LibraryPage>{
      {"d3.html", "d3 (DOM building: data joins, scales, SVG)"},
      {"handlebars.html", "Handlebars (templating)"},
      {"mustache.html", "Mustache (templating)"},
      {"dompurify.html", "DOMPurify (sanitising)"},
      {"marked.html", "marked (markdown)"},
      {"markdown-it.html", "markdown-it (markdown)"},
      {"dayjs.html", "Day.js (dates)"},
      {"moment.html", "Moment (dates)"},
      {"mithril.html", "Mithril (reactive rendering)"},
      {"alpine.html", "Alpine (x- attributes over a MutationObserver)"},
      {"axios.html", "axios (requests through XMLHttpRequest)"},
      {"inferno.html", "Inferno (virtual DOM: keyed lists, batched state, refs)"},
      {"anime.html", "anime.js (animation: staggered styles, SVG attributes, timelines)"},
      {"validator.html", "validator.js (form validation over a form's controls)"},
      {"luxon.html", "Luxon (dates in named zones, durations, intervals, locales)"},
      {"morphdom.html", "morphdom (DOM morphing: keyed moves, form state, hooks, SVG)"},
      {"turndown.html", "Turndown (HTML to Markdown over the DOM and DOMParser)"},
      {"htm.html", "htm (tagged templates into a hyperscript that builds the DOM)"},
      {"sortable.html", "SortableJS (sortable lists: its API, store and utilities)"},
      {"stimulus.html", "Stimulus (controllers over a MutationObserver: targets, values, actions)"},
      {"knockout.html",
       "Knockout (observables and data-bind: foreach, templates, checked, options)"},
      {"petite-vue.html", "petite-vue (v-scope, v-for, v-model, reactive stores, nextTick)"},
      {"listjs.html", "List.js (search, sort, filter and paging of existing markup)"},
      {"tippy.html", "Tippy.js over Popper (tooltips: triggers, HTML content, lifecycle)"},
      {"focus-trap.html", "focus-trap over tabbable (tab order, trapped focus, Tab keys)"},
      {"highlight.html", "highlight.js (syntax highlighting: auto-detection, highlightAll)"},
      {"i18next.html", "i18next (translation: plurals, context, nesting, Intl formats)"},
      {"showdown.html", "Showdown (Markdown to HTML and back through the DOM)"},
      {"rxjs.html", "RxJS (DOM events as observables: debounce, switchMap, timers)"},
      {"mobx.html", "MobX (observable state and autorun rendering into the DOM)"},
      {"nunjucks.html", "Nunjucks (templating: inheritance, macros, filters, a page loader)"},
      {"xss.html", "js-xss (sanitising by a white list, its hooks and escapes)"},
      {"redom.html", "RE:DOM (DOM building: elements, keyed lists, lifecycle, router)"},
      {"cash.html", "Cash (jQuery-like: selection, traversal, delegated events, forms)"},
      {"umbrella.html", "Umbrella JS (selection, building, events, form serialising)"},
      {"linkify.html", "Linkify with linkify-element (links found in text and made in the DOM)"},
      {"mark.html", "mark.js (highlighting text across elements, ranges, unmarking)"},
      {"prism.html", "Prism (syntax highlighting: tokens, hooks, highlightAll, a language)"},
      {"ejs.html", "EJS (templating: escaping, includes, delimiters, errors)"},
      {"underscore.html", "Underscore (collections, chaining, templates, timed functions)"},
      {"backbone.html", "Backbone over Cash (models, collections, views with events)"},
      {"remarkable.html", "Remarkable (Markdown: extensions, typographer, rules, plugins)"},
      {"date-fns.html", "date-fns (formatting, arithmetic, parsing, intervals)"},
      {"js-cookie.html", "JavaScript Cookie (document.cookie: attributes, paths, converters)"},
      {"flatpickr.html", "flatpickr (date picker: calendar DOM, clicks, ranges, inline)"},
      {"hotkeys.html", "hotkeys-js (keyboard shortcuts: combinations, scopes, filters)"},
      {"katex.html", "KaTeX (maths typeset into HTML and MathML, errors)"},
      {"imask.html", "IMask (input masks: patterns, numbers, dates, typing)"},
      {"choices.html", "Choices.js (select boxes and text inputs built over :scope queries)"},
      {"tom-select.html",
       "Tom Select (searchable selects, option groups, tags: it tells node lists from arrays)"},
      {"papaparse.html", "Papa Parse (CSV: headers, typing, quotes, unparse, a File in chunks)"},
      {"signals.html", "Preact Signals (signals, computed, effects and batches driving the DOM)"},
      {"gridjs.html", "Grid.js (tables over Preact: sorting, paging, search, formatters)"},
      {"pikaday.html", "Pikaday (date picker: calendar DOM, month moves, limits, inline)"},
      {"sweetalert2.html", "SweetAlert2 (dialogs: confirm, validated input, toasts, Escape)"},
      {"quill.html", "Quill (rich text: deltas, formats, a toolbar, typing read by its observer)"},
      {"chartist.html", "Chartist (SVG charts: lines, stacked bars, a pie, an update)"},
      {"clipboard.html", "clipboard.js (copy and cut buttons over a selection, delegated clicks)"},
      {"typed.html", "Typed.js (typing and backspacing strings on timers, HTML strings, a cursor)"},
      {"countup.html",
       "CountUp.js (numbers counted on animation frames: formats, numerals, inputs)"},
      {"micromodal.html", "Micromodal (dialogs: triggers, close triggers, Escape, scroll lock)"},
      {"split.html", "Split.js (split panes: calc() sizes, gutters, collapse, a gutter drag)"},
      {"notyf.html", "Notyf (toasts: types of the page's own, dismissal, click listeners)"},
      {"liquid.html", "LiquidJS (templating: filters, loops, partials, tags, errors, promises)"},
      {"nouislider.html", "noUiSlider (range sliders: handles, ARIA, tooltips, pips, keys, steps)"},
      {"dragula.html", "dragula (drag and drop between lists: moves, drops, reverts, removal)"},
      {"notyf-dismissal.html",
       "Notyf with its style sheet (a dismissed toast leaves at its CSS animation's end)",
       "jsdom runs no CSS animations: it sends no animationend, so Notyf never takes a "
       "dismissed toast out",
       // Animated in by notyf-fadeinup (0.3s, held forwards) by the time the
       // page looks; dismissed, it is animated out by notyf-fadeoutdown
       // (0.3s after a 0.25s delay), whose end takes it out of the page.
       {"CSSAnimation notyf-fadeinup finished", "true", "true",
        "animationstart notyf-fadeinup 0, animationend notyf-fadeinup 0.3, "
        "animationstart notyf-fadeoutdown 0, animationend notyf-fadeoutdown 0.3",
        "0"}},
      {"apexcharts.html",
       "ApexCharts (SVG charts: a bar chart rendered, updated, exported and destroyed)",
       "jsdom has no ResizeObserver, and without one no getBBox, so ApexCharts cannot render",
       // Mounted into a 500x300 svg, one bar per value and a label per
       // category, the title's text; updated to three values, three bars;
       // its PNG export is a data URL (drawn through an image on a canvas);
       // destroyed, the container is empty.
       {"mounted", "true", "500", "300", "9", "1991,1992,1993,1994,1995,1996,1997,1998,1999",
        "Sales", "3", "true", ""}},
      {"frappe-charts.html",
       "Frappe Charts (SVG: a mixed bar and line chart, data points added and removed, a pie)",
       "jsdom has no ResizeObserver and no 2D context, which Frappe measures its legend with",
       // The 600px container gives the chart its width: the x labels are cut
       // to what a sixth of it holds at its 7px a letter (so the eight-letter
       // ones end in " ..."), the y axis runs -20..60 over both data sets;
       // six bars, the title and both legend entries; a point added is a
       // seventh bar, the first removed shifts the labels; the pie has a
       // slice a value; the six bars stay after their settling.
       {"true", "250", "6", "true", "My Awesome Chart", "-20,0,20,40,60",
        "12am ...,3am-6pm,6am-9am,9am- ...,3pm-6pm,6pm-9pm", "Some Data,Another Set", "7",
        "3am-6pm,6am-9am,9am- ...,3pm-6pm,6pm-9pm,9pm- ...", "3", "6"}},
      {"signature-pad.html",
       "Signature Pad (pointer strokes drawn on a canvas, read back as data, PNG and SVG)",
       "jsdom has no canvas: its getContext returns null and Signature Pad cannot start",
       // Empty at first; one stroke of eleven points (the pointer's down and
       // ten moves 22 px apart, the up where the last move was) in the pen's
       // colour; the pixel on the stroke's line is blue and one far from it
       // the white background; the PNG and SVG exports; cleared, white and
       // empty; redrawn from its data, the stroke is back.
       {"true", "false", "1", "1", "1", "11", "rgb(0, 0, 255)", "white", "blue", "true", "true",
        "true", "true", "true", "white", "false", "blue"}},
      {"htmx.html",
       "htmx (hx- attributes: swaps from requests, forms, out-of-band, hx-on, process)",
       "jsdom's document.evaluate refuses htmx's XPath query for hx-on attributes (it asks for "
       "no result type), so htmx stops as it starts",
       // The button's request swaps the list in, its events in the order
       // htmx gives them (settling at once with a delay of 0, before the
       // request's end); outerHTML replaces the span with the <b> (a plain
       // HTMLElement); the form posts its controls; hx-select keeps only
       // #pick while the out-of-band div is swapped by id; markup added
       // later works once processed; hx-on on the list's parent counts the
       // one swap inside it.
       {"true", "<ul><li>one</li><li>two</li></ul>",
        "configRequest:load beforeRequest:load beforeSwap:list afterSwap:list afterSettle:list "
        "afterRequest:load",
        "true", "<b id=\"replaced\">new</b>", "true", "{\"q\":\"kept\",\"c\":\"on\"} post",
        "<p>sent</p>", "true", "<i id=\"pick\">picked</i>", "<div id=\"oob-target\">after</div>",
        "true", "3", "done", "kept", "2.0.11", "1"}},
      {"chartjs.html",
       "Chart.js (charts on canvas)",
       "jsdom has no canvas: its getContext returns null and Chart.js draws nothing",
       // The chart owns the page's 2D context; a 400x200 canvas; the y axis
       // from 0 to 20 in steps of 5 for votes of at most 19: Chart.js allows
       // one tick per 14.4 px line (its 12 px font times 1.2) of the axis,
       // which is 139.6 px (200 less the 32 px legend and the 28.4 px x
       // axis), so ten at most, and steps of 2 would need eleven. Six
       // bars, the second the tallest; the first bar's base sits half a grid
       // line (0.5 px) above the zero line, at 171.1 against 171.6, so the
       // two round apart. Each bar is filled with its colour (the corner
       // pixel outside the chart area is left clear); the legend names the
       // data set; after a vote of 30 the axis reaches 30 and that bar is
       // the tallest; destroyed, the canvas has no chart. (Chart.js's own
       // layout run in jsdom over a context that only measures text gives
       // the same axis and base, for any text width a browser's fonts give.)
       {"true", "true", "400x200", "0", "20", "0,5,10,15,20",
        "Red,Blue,Yellow,Green,Purple,Orange", "6", "true", "true", "false", "bar colour",
        "clear", "# of Votes", "4.6.4", "30", "true", "true"}},
      {"document-kinds.html",
       "the document's own: its doctype, images' natural sizes, document.open and write",
       "jsdom loads no image (without its canvas package) and parses a write after the load "
       "as a fragment of the body",
       // The doctype is the document's first child, before its element; an
       // image is complete once it has read or failed (at once for an img
       // naming none), its natural size the image's own (a PNG of 5x4, a
       // GIF of 3x2), text served as an image is broken (0x0, error); a
       // made image is not complete until its load. open() empties the
       // document, each write is the document's markup (its doctype and
       // title), the written script runs once and its own write lands; an
       // XML document refuses open().
       {"html", "true", "true", "CSS1Compat", "false", "true",
        "png true 5x4 /image/red.png", "gif true 3x2 /image/dot.gif",
        "bad true 0x0 /image/not-an-image.png", "none true 0x0 ", "bad fired error",
        "made true", "made false 0", "made true 5x4 /image/red.png",
        "true", "0", "loading",
        "html", "written", "one",
        "1", "n", "one two",
        "complete", "1", "false", "4",
        "InvalidStateError",
        "late true 3x2 /image/dot.gif"}},
      {"threejs.html",
       "three.js (a WebGLRenderer on WebGL 2: its shaders compiled, a scene drawn)",
       "jsdom has no WebGL (getContext('webgl2') is null) and runs no module scripts",
       // A WebGL 2 context; two draws (the squares), three programs (the
       // two raw materials' and the basic material's, all linked), the
       // basic material's uniforms found and no map's (its #ifdef USE_MAP
       // is off); the clear colour in the corner, the tinted square's
       // (1, 0.5, 0) at (16, 24), the texture's left texel at the
       // textured square's left edge and its right texel at its right.
       {"true", "187", "2", "MeshBasicMaterial,RawShaderMaterial,RawShaderMaterial", "true",
        "true,true,true,true,false", "51,102,153,255", "255,128,0,255", "128,0,0,255",
        "0,255,128,255", "0"}},
      {"lit.html",
       "Lit (web components as ES modules through an import map)",
       "jsdom runs no module scripts",
       // The element renders into its shadow root from its attribute, a
       // click updates the count and the list, the attribute changes the
       // property, and its one style sheet is adopted (or, without
       // adoptedStyleSheets, a <style> of the shadow root) and styles the
       // host, its tree and (inherited from the host) the button.
       {"<p class=\" \">Hello, World!</p> <button>0</button> <ul><li>a</li><li>b</li></ul>",
        "World", "true",
        "<p class=\"many\">Hello, World!</p> <button>2</button> "
        "<ul><li>a</li><li>b</li><li>n1</li><li>n2</li></ul>",
        "World", "Hello, Lit!", "1", "block", "rgb(0, 0, 255)", "rgb(0, 128, 0)"}},
      {"pell.html",
       "pell (a WYSIWYG editor whose buttons run the editing commands on the selection)",
       "jsdom has no execCommand, which every pell button calls",
       // Nine buttons over a contenteditable div, "p" lines. "quiet" made
       // bold (its button then shows the state), "new" italic and
       // underlined, "world" a link; the line made a list and back, then a
       // heading and a quote; bold over the bold word takes it off; typed
       // text and a rule; each command's input gave onChange the markup.
       {"9", "true", "true", "p", "<p>Hello <b>quiet</b> new world</p>", "true", "1",
        "<p>Hello <b>quiet</b> <i><u>new</u></i> world</p>", "true",
        "<p>Hello <b>quiet</b> <i><u>new</u></i> <a href=\"https://example.test/\">world</a></p>",
        "<ul><li>Hello <b>quiet</b> <i><u>new</u></i> <a href=\"https://example.test/\">world</a>"
        "</li></ul>",
        "<p>Hello <b>quiet</b> <i><u>new</u></i> <a href=\"https://example.test/\">world</a></p>",
        "H1", "h1", "BLOCKQUOTE", "0", "false", "Hello quiet new world!", "1", "11", "true"}},
      {"tree-edits.html",
       "the document's own: which tree edits the DOM refuses, and with which exception"},
      {"deep-tree.html",
       "the document's own: a chain 50,000 deep built, watched, serialised, cloned, walked, removed",
       "jsdom's serialiser recurses once per level and overflows its stack on the chain",
       // 50,000 levels below the root; the leaf's parent's parent is a div
       // and the root contains it, before it (8 | 2). The markup is
       // 50,000 "<div>" and "</div>" (11 characters each); the copy is as
       // deep and holds none of the originals. Every div but the first
       // has a div above it inside .chain; the walker passes each element
       // and ends at the leaf; the observer of the body's subtree has one
       // record per append. Removed, the chain leaves the document whole,
       // and the thousand paragraphs added below its leaf are each still
       // told (with the removal), as the subtree observer keeps watching
       // what left it until its next delivery.
       {"50000", "DIV", "true", "10", "550000", "<div><div>", "</div></div>", "50000", "false",
        "49999", "true", "true", "50000", "true", "50000", "0", "false", "false", "true", "1000",
        "1001"}},
      {"zepto.html",
       "Zepto (jQuery-like core: building, walking, classes, css, delegated events, forms)"},
      {"tablesort.html", "tablesort (tables sorted by header clicks: numbers, dates, refresh)"},
      {"cleave.html",
       "Cleave.js (formatting as typed: cards and their type, dates, numerals, blocks)"},
      {"gsap.html",
       "GSAP (tweens and a scrubbed timeline over styles, SVG attributes and objects)"},
      {"tribute.html", "Tribute (@mentions in a textarea: menus, keys, templates, a click)"},
      {"autocomplete.html",
       "autoComplete.js (a search box's list: highlights, keys, a click, promises)"},
      {"glide.html",
       "Glide (a carousel moved by arrows, bullets, its API and keys; updated, destroyed)"},
      {"flickity.html",
       "Flickity (a carousel of cells moved by its buttons, dots and keys; cells added and "
       "removed; a gallery from data-flickity)"},
      {"introjs.html",
       "Intro.js (a tour of floating and attached steps, its buttons, keys and callbacks; a tour "
       "from data-intro; hints)"},
      {"ace.html",
       "Ace (a code editor: a mode's tokens, edits and undo groups, search and replace, folds, "
       "markers, commands)"},
      {"tanstack-table.html",
       "TanStack Table's core (a table the page renders: sorting by header clicks, a filter, "
       "pages, selection, visibility, grouping)"},
      {"gridstack.html",
       "gridstack.js (a dashboard grid: widgets added, loaded, pushed, moved, resized, compacted, "
       "columns changed, saved)"},
      {"codemirror5.html",
       "CodeMirror 5 (an editor from a textarea: a mode's tokens, edits, history, marks, a search "
       "cursor, keys, the textarea given back)",
       "jsdom's Range has no getBoundingClientRect, which CodeMirror measures its first line "
       "with as it starts",
       // The textarea hidden behind the editor; the function's line tokens by the JavaScript
       // mode; a line added above it and "add" replaced by "plus" (the cursor after it); undone
       // and redone as two events, nothing merged (an API edit has no origin to merge by); the
       // mark on "a + b" moved past the "(" typed before it; the search cursor's four matches;
       // indenting "}" and a new line by Enter; XML tokens; a read-only editor still takes an
       // API edit; the value the form posts once the editor is gone.
       {"5.65.21", "3", "  return a + b; // sum", "none", "true", "true", "javascript", "2",
        "keyword:function|-: |def:add|-:(|def:a|-:,|-: |def:b|-:)|-: |-:{", "comment", "+",
        "let total = 0;\nfunction plus(a, b) {\n  return a + b; // sum\n}", "",
        "{\"line\":1,\"ch\":13,\"sticky\":null}", "false", "function add(a, b) {", "1", "1",
        "function plus(a, b) {", "false", "39", "{\"line\":1,\"ch\":5,\"sticky\":null}",
        "{\"from\":{\"line\":2,\"ch\":10,\"sticky\":null},\"to\":{\"line\":2,\"ch\":15,"
        "\"sticky\":null}}",
        "1", "true", "1:14 1:17 2:10 2:14", "\"  }\"", "6",
        "tag bracket:<|tag:a|-: |attribute:href|-:=|string:\"x\"|tag bracket:>|-:text|tag "
        "bracket:</|tag:a|tag bracket:>",
        "xml", "no<a href=\"x\">text</a>", "true", "undefined:let total = 0;\\n", "saved", "", "0",
        "saved"}},
      {"splide.html",
       "Splide (a slider moved by its arrows, pagination, go() and keys; slides added and "
       "removed; options refreshed)",
       "jsdom has no matchMedia, which Splide reads its breakpoints with as it mounts",
       // Two slides a page, so three pages; the next arrow moves a page, the third page is the
       // last index that fills one (3), "<" goes back a page (to 2) and a key to the first; its
       // ids and ARIA roles; after Six is added and One removed, five slides again; three a page
       // makes two pages; destroyed, its arrows and pagination are gone. (The page leaves out
       // which slides are visible and whether the list overflows: those are the layout's.)
       {"0 A---- 100 true false", "5",
        "splide splide--slide splide--ltr splide--draggable is-active is-initialized", "splide01",
        "splide01-slide01", "tabpanel", "1 of 5", "Forward", "splide01-list", "3", "tablist",
        "2 --A-- 010 false false", "3 ---A- 001 false true", "2 --A-- 010 false false",
        "0 A---- 100 true false", "5", "Two,Three,Four,Five,Six", "0 A---- 100 true false",
        "0 A---- 10 true false", "2",
        "mounted,active 0,move 0>2,moved 2,active 2,move 2>3,moved 3,active 3,move 3>2,moved 2,"
        "active 2,move 2>0,moved 0,active 0,active 0,active 0",
        "splide is-initialized", "0", "false"}},
      {"hyperscript.html",
       "_hyperscript (scripts in _ attributes: events, classes, custom events, loops, functions "
       "and behaviours from a script element, waits, its evaluator)",
       "jsdom has no innerText, which _hyperscript reads a text/hyperscript script's source "
       "with: there the script defines nothing, so the list stays empty, the card stays and "
       "double() is null",
       // Two clicks count to 2; the box's class toggles on and off and keeps its attribute; the
       // event's argument greets Ann; the loop puts each doubled number at the end of the list
       // (6, 2, 4) and counts its children; typing echoes BOB; the form's submission is halted
       // and its field put in the page; the behaviour removes the card when its button is
       // clicked; the evaluator's answers (a parse error for "1 +"); markup processed later
       // works; the wait puts "awake" in only after the script has read the div.
       {"2", "plain active", "yes", "plain", "Hello, Ann!", "<li>6</li><li>2</li><li>4</li>", "3",
        "BOB", "query", "sent", "true", "7", "42", "1,2,3", "3", "count", "42",
        "error Unexpected value: <<<EOF>>>", "done", "", "awake"}},
      {"glightbox.html",
       "GLightbox (a gallery of images and inline content: opened by a click, moved by buttons, "
       "keys and its API, slides inserted and removed, closed by Escape)",
       "jsdom loads no image, so GLightbox never finishes the first slide",
       // Three elements (two images, one inline) with their titles and descriptions (one from an
       // element the link names); opened on the first, a dialog; moved to each in turn, the
       // inline one as wide as its data-width; a slide inserted at the start and one removed;
       // Escape closes it; openAt(1) opens it on the second; each open, change and close heard;
       // every slide loaded once; destroyed, nothing of it is left.
       {"3", "image,image,inline", "Dot", "A red square", "true", "true", "dialog", "null",
        "0 C-- true false", "/image/red.png", "", "Red", "A red square", "1 -C- false false",
        "Dot", "From an element", "2 --C false true", "<p>Inline <b>card</b></p>", "300px",
        "300px", "4", "4", "2 ---C false false", "3", "3", "0 C-- true false", "true", "false",
        "1 -C- false false",
        "open,changed 0,changed 1,changed 2,changed 0,close,open,changed 1,close", "0,1,2", "0"}},
      {"unpoly.html",
       "Unpoly (fragments: compilers with data and destructors, render() from content and "
       "documents, up-content links, an overlay accepted, forms read)",
       "jsdom has no matchMedia, which Unpoly reads as it boots",
       // The compiler counts from its up-data; #main's content replaced (its class kept, the new
       // element compiled), #side swapped from a document (the old one destroyed, the new one
       // compiled and marked for clean-up), :after appended inside #main, the link's up-content
       // shown; a modal overlay (its own layer) accepted with a value; the form's params and
       // its element helpers; #side destroyed.
       {"3", "count 3", "page", "true", "1", "<p class=\"greeting greeted\">Hello</p>", "page",
        "<span class=\"counter up-can-clean\" up-data=\"{&quot;start&quot;: 7}\">count 7</span>",
        "true", "side", "Home page", "false", "2", "modal", "true", "true", "null", "42", "1",
        "true", "{\"email\":\"a@b.test\",\"kind\":\"y\"}",
        "<span title=\"t\" class=\"tag\"></span>", "B", "#side", "&lt;a &amp; b&gt;",
        "{\"a\":1,\"c\":3}", "true",
        "compiled 3,inserted ,inserted ,destroyed 3,compiled 7,inserted side,inserted ,inserted ,"
        "inserted ,destroyed 7"}},
      {"shepherd.html",
       "Shepherd (a tour over a modal overlay: steps on elements and one centred, its buttons, "
       "advanceOn, its events, Escape)",
       "Shepherd comes as an ES module only, and jsdom runs no module scripts",
       // The first step centred on the body, labelled by its title, with a close button; Next
       // moves to the brand's step (the target marked, an arrow drawn), Back returns; show()
       // goes to the menu's step, whose text a function gave; the menu's click advances past
       // the last step and completes the tour, its elements removed; a second tour is
       // cancelled by Escape.
       {"true", "intro | intro |  | Welcome | This is the <b>tour</b>. | Next | 1", "true", "true",
        "true", "true", "intro-label", "Close Tour",
        "brand | brand |  | Brand | The brand. | Back/Next | 1", "true", "true",
        "intro | intro |  | Welcome | This is the <b>tour</b>. | Next | 1",
        "menu | menu |  |  | The menu: Menu | Done | 1", "2", "true",
        "start,show intro,show brand,show intro,show menu,complete", "0", "true", "false",
        "cancel second", "0"}},
      {"uikit.html",
       "UIkit (components from attributes: an accordion, tabs over a switcher, a toggle, an "
       "alert, a modal, a notification; their events)",
       "jsdom has no IntersectionObserver, which UIkit's components observe with as they start",
       // The first accordion item open; the first tab and pane active; the second title opens
       // its item and closes the first; the third tab shows the third pane; the toggle shows the
       // hidden paragraph; the alert's close button removes it; the modal, moved to the body,
       // shows (the page marked as a modal page) and its close button hides it; the
       // notification shown and closed; the components' events in order.
       {"3", "10", "true", "100", "100", "tablist", "true", "01", "true", "false", "001", "001",
        "2", "false", "null", "true", "true", "true", "null", "true", "false", "false",
        "uk-notification uk-notification-top-right", "Saved", "true", "true",
        "show li,shown li,beforehide li,hide li,hidden li,beforehide uk-tab-6,hide uk-tab-6,"
        "hidden uk-tab-6,show uk-tab-10,shown uk-tab-10,show hidden,shown hidden,beforehide "
        "alert,hide alert,hidden alert,show modal,shown modal,beforehide modal,hide modal,"
        "hidden modal",
        "function", "true"}},
      {"tinymce.html",
       "TinyMCE (a rich text editor in a frame over a textarea: commands on a selection, a "
       "plugin's list and link, undo, the markup it cleans, the textarea given back)",
       "jsdom has no matchMedia, which TinyMCE reads as it starts",
       // The editor's body is the srcdoc document it gave its frame (body#tinymce), editable;
       // the textarea hidden; once its skin has loaded, its toolbar's five buttons. "two" made
       // bold (and the state read back), then italic and not bold; the line made a list, undone
       // (with a redo left) and redone, then unmade; "one" a link that opens a new tab without
       // its opener; markup given to it loses its script, handlers and javascript: URL (the
       // image's URL made relative to the page); inserted text at the start; saved to the
       // textarea, which is back and posts the content once the editor is gone.
       {"8", "ed", "IFRAME", "true", "tinymce", "<p>Hello <strong>world</strong></p>",
        "Hello world", "none", "1", "Bold,Italic,Bullet list,Numbered list,Insert/edit link",
        "<p>one <strong>two</strong> three</p>", "true", "<strong>two</strong>",
        "<p>one <em>two</em> three</p>", "<ul>\n<li>one <em>two</em> three</li>\n</ul>", "1",
        "<p>one <em>two</em> three</p>", "true",
        "<p><a href=\"https://example.test/\" target=\"_blank\" rel=\"noopener\">one</a> "
        "<em>two</em> three</p>",
        "<p>x<a>y</a><img src=\"../image/red.png\"></p>\n<div><span style=\"color: red;\">z"
        "</span></div>",
        "addedxy  z", "true", "<p>saved</p>",
        "Bold,Italic,Bold,InsertUnorderedList,InsertUnorderedList,mceInsertLink,mceInsertContent",
        "true", "", "0", "<p>saved</p>"}},
      {"hammer.html",
       "Hammer.js (gestures: a tap, a pan, a double tap and a press from a pointer)",
       "jsdom has no PointerEvent and its MouseEvent's which is always 0 (a held button's move is "
       "which 1), so Hammer ends each drag at its first move",
       // Over pointer events: user-select none on the element, the default recognizers; a tap; a
       // pan past its 5 px threshold starts, moves (the deltas from the down point) and ends where
       // the pointer rose; two taps are two taps and a double tap; a press is held past 251 ms and
       // its release is a pressup; destroyed, nothing is heard and the style is back.
       {"none", "true", "rotate,pinch,swipe,pan,tap,doubletap,press", "tap:0,0:mouse:true",
        "panstart:10,2:mouse:false|panright:10,2:mouse:false|panmove:30,5:mouse:false|panmove:70,"
        "10:mouse:false|panmove:70,-30:mouse:false|panend:70,-30:mouse:true",
        "tap:0,0:mouse:true|tap:0,0:mouse:true|doubletap:2",
        "press:0,0:mouse:false|pressup:0,0:mouse:true", "0", ""}},
      {"hyperapp.html",
       "Hyperapp (state, actions, effects, subscriptions and keyed lists as ES modules)",
       "jsdom runs no module scripts (the same script over hyperapp's index.js made classic gives "
       "these values in jsdom)",
       // Mounted on the next frame in #app's place; two increments, a to-do added from the input
       // (which the action then empties), a key heard while the subscription lasts; reversed (the
       // keyed li moved, not made again) and a third increment ends the subscription, so the second
       // key is not heard.
       {"<div class=\"counter\"><h1>Count 0</h1><button id=\"inc\">+</button><input id=\"todo\" "
        "type=\"text\"><button id=\"add\">Add</button><button id=\"rev\">Reverse</button><ul><li>"
        "milk</li></ul><svg viewBox=\"0 0 10 10\"><circle r=\"0\"></circle></svg><p "
        "style=\"color: blue;\">keys </p></div>",
        "<div class=\"counter busy\"><h1>Count 3</h1><button id=\"inc\">+</button><input "
        "id=\"todo\" type=\"text\"><button id=\"add\">Add</button><button id=\"rev\">"
        "Reverse</button><ul><li>bread</li><li>milk</li></ul><svg viewBox=\"0 0 10 10\"><circle "
        "r=\"3\"></circle></svg><p style=\"color: red;\">keys a</p></div>",
        "", "inc1 inc2 inc3 ", "true", "http://www.w3.org/2000/svg"}},
      {"uhtml.html",
       "uhtml (tagged templates: components over signals, aria and data, SVG, updates)",
       "jsdom runs no module scripts (the same script over uhtml's dom.js made classic gives "
       "these values in jsdom)",
       // aria and data objects become attributes, .value a property, ?hidden an attribute while
       // true; the counter's clicks re-render it alone; the view component follows its signals in
       // place (the same section), the computed count's effect ran twice, the new counter starts at
       // 0.
       {"<section data-user=\"World\" aria-label=\"box\" aria-hidden=\"false\" class=\"World\"> "
        "<h1>Hello World</h1> <input> <ul><li>a</li><li>b</li></ul> <svg viewBox=\"0 0 4 4\">"
        "<rect height=\"1\" width=\"2\"></rect></svg> <button id=\"counter\">Clicked 0 "
        "times</button> </section>",
        "WORLD", "http://www.w3.org/2000/svg", "Clicked 2 times",
        "<section data-user=\"Moon\" aria-label=\"box\" aria-hidden=\"false\" class=\"Moon\" "
        "hidden=\"\"> <h1>Hello Moon</h1> <input> <ul><li>a</li><li>b</li><li>c</li></ul> <svg "
        "viewBox=\"0 0 4 4\"><rect height=\"1\" width=\"1\"></rect></svg> <button id=\"counter\">"
        "Clicked 0 times</button> </section>",
        "true", "2,3", "MOON"}},
      {"solid.html",
       "Solid (solid-js/html without a compiler: signals, memos, stores, For, Show, Portal)",
       "jsdom runs no module scripts",
       // Solid's markers (<!--#-->) after each insert; the memo doubles the count, the effect saw
       // each double; classList, style and the store's li classes follow the batch; the input's
       // value is a property; the portal's div is the mount's; disposed, the app and portal are
       // empty and its cleanup ran once.
       {"<div class=\"app\"><button id=\"inc\">1<!--#--> x 2 = 2<!--#--></button><i>odd</i>"
        "<!--#--><ul><li class=\"\">learn</li></ul><input id=\"name\" style=\"color: blue;\">"
        "</div>",
        "<div class=\"app big\"><button id=\"inc\">3<!--#--> x 2 = 6<!--#--></button><i>odd</i>"
        "<!--#--><ul><li class=\"done\">learn</li><li class=\"\">build</li></ul><input "
        "id=\"name\" style=\"color: red;\"></div>",
        "2,4,6", "n3", "<div><p>in portal 3<!--#--></p></div>", "", "1", ""}},
      {"fuse.html",
       "Fuse.js (fuzzy search from a search box: weighted keys, extended search, marks)",
       "jsdom runs no module scripts (the same script over fuse.cjs run classic in jsdom gives "
       "these values)",
       // Misspellings found by title and author, three at most; extended search's include-match and
       // exact-match; nothing for nonsense; an added book and a removed one change the hits; its
       // plain list's indices.
       {"<li data-score=\"0.700\">Right Ho <mark>Jeeves</mark></li><li data-score=\"0.707\">"
        "Thank You <mark>Jeeves</mark></li>",
        "2 of 6",
        "<li data-score=\"0.595\">Right Ho Jeeves</li><li data-score=\"0.595\">The Code of the "
        "Wooster</li><li data-score=\"0.595\">Thank You Jeeves</li>",
        "3 of 6",
        "<li data-score=\"0.000\">The <mark>Lock</mark> Artist</li><li data-score=\"0.000\">"
        "<mark>Thank</mark> You Jeeves</li>",
        "2 of 6", "<li data-score=\"0.000\"><mark>HTML5</mark></li>", "1 of 6", "", "0 of 6",
        "<li data-score=\"0.178\"><mark>Jeeves</mark> in the Offing</li><li data-score=\"0.499\">"
        "Right Ho <mark>Jeeves</mark></li>",
        "2 of 6", "[0,1,2]", "7"}},
      {"catalyst.html",
       "Catalyst (@github/catalyst controllers: targets, attrs, actions, observed attributes)",
       "jsdom runs no module scripts",
       // Upgraded and connected once, data-catalyst set; targets found; the click's action greets
       // and counts (data-count reflected), the mouseover action heard; attrs set and read through
       // data- attributes; an action and a target added later work. The first change is
       // data-count=0, set inside the upgrade's data-name callback (its reaction runs first).
       {"true", "true", "1", "true", "Grace", "2", "Hello, Grace! (Ada, 2 items)", "mouseover",
        "1", "1", "Bob", "7", "data-name,data-count", "Hello, Grace! (Bob, 3 items)", "8",
        "data-count=0,data-name=Ada,data-count=1,data-name=Bob,data-count=7,data-count=8"}},
      {"swiper.html",
       "Swiper (a slider: pagination, navigation, keys, slides added and removed)",
       "jsdom lays nothing out: Swiper measures a 0 px container and makes no bullets",
       // The 600 px container holds two 300 px slides; three bullets (one per position); the next
       // button and a bullet move it 300 px a step, to the end; back one and a key forward; a slide
       // added and the first removed; destroyed, its classes and the wrapper's style are gone.
       {"0 true false AN-- 100 true false", "4", "600", "300",
        "swiper swiper-initialized swiper-horizontal swiper-backface-hidden", "group", "1 / 4",
        "1 false false -AN- 010 false false", "translate3d(-300px, 0px, 0px)",
        "2 false true --AN 001 false true", "translate3d(-600px, 0px, 0px)",
        "2 false true --AN 001 false true", "0 true false AN-- 100 true false",
        "Slide 2,Slide 3,Slide 4,Slide 5",
        "init,change 1,end,change 2,change 1,end,change 2,end,change 1,change 0",
        "swiper swiper-backface-hidden", "null"}},
      {"inputmask.html",
       "Inputmask (masks: static, datetime, currency, email, regex and data attributes)",
       "jsdom has no matchMedia, which Inputmask calls as it loads (given one, jsdom gives these "
       "values)",
       // Typed digits fill the static mask and a letter is refused, the caret after the last;
       // values set through each alias come out masked and unmasked; options read from data
       // attributes; formatting and checks without an element; removed, the input keeps its value;
       // each input's inputmode is the alias's.
       {"", "false", "(555) 123-____", "555123", "10", "(555) 123-4567", "5551234567", "true",
        "31/12/2024", "true", "31/12/2024", "$ 1,234,567.89", "1234567.89", "",
        "john.doe@example.com", "true", "ab123", "true", "12-****", "false", "23/31/973y", "true",
        "true", "5551234567", "1,234.50", "(555) 123-4567", "true",
        "<input id=\"phone\" inputmode=\"text\"><input id=\"date\" inputmode=\"numeric\"><input "
        "id=\"money\" inputmode=\"decimal\"><input id=\"email\" inputmode=\"email\"><input "
        "id=\"regex\" data-inputmask-regex=\"[a-z]{2}[0-9]{3}\" inputmode=\"text\"><input "
        "id=\"opt\" data-inputmask=\"'mask': '99-9999', 'placeholder': '*'\" inputmode=\"text\">"}},
      {"relative-time.html",
       "relative-time (GitHub's custom element: dates past and near as words, formats, zones)",
       "jsdom runs no module scripts (the same script over the element's bundle made classic gives "
       "these values in jsdom)",
       // A date past the 30-day threshold is shown on its day, in its zone;
       // the light DOM keeps its text; a fixed format in UTC; a bad date
       // shows the element's own text. Dates near now in words, a future one
       // told as past is "now", micro and long styles, a duration to the
       // minute with a title, and an element made in German two days back.
       {"true", "on Apr 1, 2014", "April 1, 2014", "2014-04-01T16:30:00.000Z",
        "Tue, 1 Apr 2014, 4:30 pm", "kept", "3 days ago", "true", "in 2 hours", "now", "5m",
        "5 minutes ago", "1 day, 2 hours, 5 minutes", "true", "true", "vorgestern", "true",
        "RelativeTimeElement"}},
      {"input-type.html",
       "the document's own: an input's type from its attribute, and what the type decides"},
      {"html-element-markup.html",
       "the document's own: markup set into an <html> element gets its head and body"},
      {"hogan.html", "Hogan.js (Mustache compiled: partials, lambdas, delimiters, scanning)"},
      {"dot.html", "doT (templates compiled to functions: loops, conditionals, defines, encoding)"},
      {"commonmark.html",
       "commonmark.js (Markdown: its parser's tree walked and edited, safe and XML output)"},
      {"qrcode.html",
       "qrcode-generator (QR codes as SVG, a GIF image and a table; versions, overflow)"},
      {"roughjs.html", "Rough.js (hand-drawn SVG shapes of fixed seeds, fills, its generator)"},
      {"nprogress.html",
       "NProgress (a progress bar: start, set, inc, done, a parent and template of its own)"},
      {"body-scroll-lock.html",
       "body-scroll-lock (the body's overflow held by locks of several elements)"},
      {"mousetrap.html",
       "Mousetrap (shortcuts from key events: combinations, sequences, keyup, fields)"},
      {"validate.html",
       "validate.js (a form's values collected and checked, flat errors, async validators)"},
      {"timeago.html",
       "timeago.js (dates in words, locales, render() over datetime attributes on timers)"},
      {"toastify.html", "Toastify (toasts: classes, a node of the page's, clicks, timers, hiding)"},
      {"autonumeric.html",
       "AutoNumeric (numbers formatted in inputs and text: currencies, limits, typing)"},
      {"zdog.html", "Zdog (a pseudo-3D scene drawn into SVG, turned and drawn again)"},
      {"medium-zoom.html",
       "medium-zoom (images zoomed over an overlay: attach, detach, open, close, events)"},
      {"incremental-dom.html",
       "Incremental DOM (patches in place: keyed moves, reuse, removal, inner patches)"},
      {"snarkdown.html", "Snarkdown (Markdown in a kilobyte: blocks, inline, links, references)"},
      {"jsrender.html",
       "JsRender (templates from script elements: loops, converters, helpers, props)"},
      {"datepicker.html",
       "Vanilla JS Datepicker (a month laid out, a day clicked, inline limits, ranges)"},
      {"ractive.html",
       "Ractive (templates bound both ways: events, computed values, observers, teardown)"},
      {"tinykeys.html",
       "tinykeys (key bindings: modifiers, sequences, timeouts, handlers of an element)"},
      {"riot.html",
       "Riot (a component compiled in the page: each, conditional attributes, events, unmount)",
       "jsdom, loading through a resource loader, runs a script the page inserts later, not as it "
       "is inserted; Riot's inject() reads what its inserted script defined at once",
       // One of two items left; the done one is tea; the button is disabled until the input has
       // text; the submit adds bread and the first box's click marks milk done: one of three left,
       // two done, the input emptied by its binding; unmounted (keeping its element), it is empty.
       {"Shopping (1)", "2", "tea", "true", "false", "Shopping (1)", "3", "2", "", "v10.1.6", "",
        "true"}},
      {"jsbarcode.html",
       "JsBarcode (barcodes drawn into SVG: CODE128, EAN-13 from attributes, several in one)",
       "jsdom has no canvas: JsBarcode measures the text under a code on a 2D context and stops at "
       "jsdom's null",
       // "Hi Talvex!" in CODE128 is 145 modules (start, ten characters, check, stop) of 2 px with
       // a margin of 5: 300x50, one rect a bar and the background's. The EAN-13 from its
       // attributes: its bars, the number in three parts and the guards' blank texts; the
       // several codes are one group each (EAN-13's guards and halves, the blank, CODE39); "123"
       // is no EAN-13, and a selector that finds nothing throws.
       {"300px", "50px", "41", "translate(5, 5)", "0 0 300 50", "31", "6", "5||901234||123457|",
        "7", "false", "NoElementException"}},
      {"eta.html",
       "Eta (templates as ES modules: layouts, partials, escaping, custom tags, async, errors)",
       "jsdom runs no module scripts (the same templates rendered by Eta in node give these values)",
       // The layout's class and the partial's badge for the one user with posts; the title and the
       // second name escaped; whitespace control leaves "b"; an unclosed tag is an EtaParseError
       // at its place; the async template awaits the page's promise.
       {"dark", "Users <& friends>", "2", "1", "<b>Bo</b>", "true", "b", "with!", "42", "true",
        "unclosed tag at line 1 col 1:", "later"}},
      {"clientjs.html",
       "ClientJS (a fingerprinting library: it finishes with a fingerprint, over farbled canvases)",
       "jsdom has no canvas (ClientJS's canvas print stops at its null context), and what the "
       "library reads is this browser's own",
       // A fingerprint, the same when read again; its canvas print a PNG, the same within the page
       // (farbling is per session and site, not per read); the browser named, not mobile, 24-bit
       // colour, storage and cookies there; in well under its time. A solid fill reads back with
       // some of its pixels moved; a frame of another site in the page reads the same canvas and
       // fingerprint (farbling follows the top's site).
       {"true", "true", "true", "true", "true", "true", "false", "true", "24", "true", "true", "true",
        "true", "string", "string", "true", "true", "true", "true", "true"}},
      {"xstate.html", "XState (a statechart: nested states, guards, delays, an invoked promise)"},
      {"numeral.html", "Numeral.js (numbers formatted into a table, read back from text, locales)"},
      {"decimal.html",
       "decimal.js (exact decimals from a form's inputs, precision, rounding, functions)"},
      {"bowser.html",
       "Bowser (user agents parsed into a list, satisfies() checks, this browser's own)"},
      {"dagre.html", "dagre (a directed graph laid out and drawn as SVG boxes and edges)"},
      {"cytoscape.html",
       "Cytoscape.js (a headless graph: selectors, styles, events, algorithms, layouts)"},
      {"squire.html",
       "Squire (rich text over ranges and the selection: formats, lists, quotes, undo, links)"},
      {"bootstrap.html",
       "Bootstrap (modal, collapse, tabs, a Popper dropdown, accordion, toast, tooltip, alert)"},
      {"redux.html",
       "Redux (a store of combined reducers, middleware and bound actions rendering the DOM)",
       "jsdom runs no module scripts (redux's browser build is one)",
       // From 2: + makes 3, + if odd makes 4, + if odd again nothing, - makes 3; two to-dos added
       // through a submit and the first toggled by its click, the input reset; + later changes
       // nothing yet; a function payload passes and a string action is refused (the minified
       // error 7, "actions must be plain objects"); the later + gives 5; the log has each action
       // past the thunk (the refused one's type is undefined); unsubscribed, the view stays at 5.
       {"2", "3", "<li class=\"done\">milk</li><li class=\"\">tea</li>", "", "3",
        "Minified Redux error #7; visit https://r", "5",
        "INCREMENT 3 INCREMENT 4 DECREMENT 3 ADD 3 ADD 3 TOGGLE 3 INCREMENT 4  INCREMENT 5", "5", "6",
        "[{\"text\":\"milk\",\"done\":true},{\"text\":\"tea\",\"done\":false}]"}},
      {"immer.html",
       "Immer (drafts mutated into frozen states: sharing, patches, Maps and Sets, a table)",
       "jsdom runs no module scripts (the same calls on the module in node give these values)",
       // The draft is one, over the base; the base keeps its count; untouched parts are shared and
       // the result is frozen (a write throws); patches and their inverses; undone, the table is
       // back to three rows; Maps and Sets drafted; nothing is undefined, an untouched draft the
       // base; sorted by count, the rows' ids.
       {"true,true,{\"id\":1,\"name\":\"apple\",\"count\":5}", "2", "5", "true", "true", "true",
        "true", "apple5pear0plum1", "6", "true", "5", "10,0,2",
        "[{\"op\":\"replace\",\"path\":[\"owner\",\"name\"],\"value\":\"Grace\"},{\"op\":"
        "\"replace\",\"path\":[\"items\",1],\"value\":{\"id\":3,\"name\":\"plum\",\"count\":1}},"
        "{\"op\":\"remove\",\"path\":[\"items\",2]}]",
        "[{\"op\":\"replace\",\"path\":[\"owner\",\"name\"],\"value\":\"Ada\"},{\"op\":\"replace\","
        "\"path\":[\"items\",1],\"value\":{\"id\":2,\"name\":\"pear\",\"count\":0}},{\"op\":\"add\","
        "\"path\":[\"items\",2],\"value\":{\"id\":3,\"name\":\"plum\",\"count\":1}}]",
        "true", "3", "ab", "xy", "undefined", "true", "[3]", "true", "132"}},
      {"snabbdom.html",
       "snabbdom (its README's patches, a keyed list moved with hooks, SVG, toVNode)",
       "jsdom runs no module scripts",
       // The README's view, then patched in place (the same span; the new listener heard); the
       // keyed list reordered keeps its elements (only 3 destroyed and 5 inserted); SVG in its
       // namespace; a node read back with toVNode and patched.
       {"<div id=\"container\" class=\"two classes\"><span style=\"font-weight: bold;\">This is "
        "bold</span> and this is just normal text<a href=\"/foo\">I'll take you places!</a></div>",
        "<div id=\"container\" class=\"two classes\"><span style=\"font-weight: normal; "
        "font-style: italic;\">This is now italic type</span> and this is just normal text<a "
        "href=\"/bar\">I'll take you places!</a></div>",
        "true", "first,updated", "/bar",
        "<ul id=\"list\" aria-label=\"items\" data-size=\"4\"><li>4</li><li>2</li><li "
        "class=\"odd\">1</li><li class=\"odd\">5</li></ul>",
        "true", "in1,in2,in3,in4,out3,in5",
        "<svg id=\"chart\" viewBox=\"0 0 10 10\"><circle r=\"4\" cx=\"5\" cy=\"5\"></circle><text "
        "x=\"1\">hi</text></svg>",
        "http://www.w3.org/2000/svg", "true",
        "<svg id=\"chart\" viewBox=\"0 0 20 20\"><rect width=\"3\"></rect></svg>", "true"}},
      {"vanjs.html",
       "VanJS (tags as functions, states bound to text, attributes and children, derived states)",
       "jsdom runs no module scripts",
       // Rendered at once; the clicks and the typing change the states at once, the DOM and the
       // derived state on the next batch; the derivation ran for 0 and then once for 2; a new name
       // reaches the bound input and the class.
       {"<p>Hello, <span class=\"short\">World</span>!</p><button id=\"inc\">\U0001F44D 0</button>"
        "<p id=\"twice\">twice 0</p><input id=\"name\"><ul id=\"todos\"><li>milk</li></ul><svg "
        "viewBox=\"0 0 10 10\"><circle r=\"0\" cx=\"5\" cy=\"5\"></circle></svg><a "
        "href=\"https://vanjs.org/\" target=\"_blank\">VanJS</a>",
        "<p>Hello, <span class=\"short\">World</span>!</p><button id=\"inc\">\U0001F44D 0</button>"
        "<p id=\"twice\">twice 0</p><input id=\"name\"><ul id=\"todos\"><li>milk</li></ul><svg "
        "viewBox=\"0 0 10 10\"><circle r=\"0\" cx=\"5\" cy=\"5\"></circle></svg><a "
        "href=\"https://vanjs.org/\" target=\"_blank\">VanJS</a>",
        "2", "0",
        "<p>Hello, <span class=\"long\">Everyone</span>!</p><button id=\"inc\">\U0001F44D 2"
        "</button><p id=\"twice\">twice 4</p><input id=\"name\"><ul id=\"todos\"><li>milk</li><li>"
        "tea</li></ul><svg viewBox=\"0 0 10 10\"><circle r=\"2\" cx=\"5\" cy=\"5\"></circle></svg>"
        "<a href=\"https://vanjs.org/\" target=\"_blank\">VanJS</a>",
        "0,2", "http://www.w3.org/2000/svg", "Everyone", "Everyone", "Ada", "short"}},
      {"konva.html",
       "Konva (a stage of shapes on a layer's canvas: hits, pointer events, a drag, a tween)",
       "jsdom has no canvas: its getContext returns null and Konva cannot draw",
       // The stage's content div holds the layer's 200x120 canvas; the circle's centre is red, the
       // box blue, the corner clear (pixels by colour: the canvas is farbled); shapes found by name,
       // id and point; a move over the box enters and leaves it, a press on the circle is a click;
       // a drag moves it by the pointer's 40,10; the tween moves the box under (40, 40), half
       // opaque; exported; destroyed, the container is empty.
       {"konvajs-content", "1", "200x120", "200px", "red", "blue", "clear", "1", "true", "true",
        "true", "null", "true", "mouseenter box,mouseleave box,mousedown,mouseup,click",
        "mousedown,dragstart,dragend", "90", "70", "10", "0.5", "blue translucent", "true", "3",
        ""}},
      {"paper.html",
       "Paper.js (paths on a canvas: a boolean union, hit tests, frames, a mouse tool, SVG)",
       "jsdom has no canvas: its getContext returns null and Paper.js cannot set up a view",
       // Two 94.3 px strokes; the union of the circles of 30 and 20 spans 120..190 by 20..80; the
       // square blue, the orange circle red and green, the corner clear; the hit is the union's
       // fill; the nearest point is the line's apex; three frames move the square 30 px; the drag's
       // path is simplified from its points, from where it was pressed to where it rose; four
       // paths exported.
       {"{ width: 200, height: 100 }", "3", "189", "{ x: 20, y: 20, width: 40, height: 40 }",
        "3153", "{ x: 120, y: 20, width: 70, height: 60 }", "3", "blue", "redgreen", "clear",
        "true", "fill", "null", "{ x: 60, y: 10 }", "true", "{ x: 70, y: 40 }", "true",
        "{ x: 10, y: 10 }", "{ x: 80, y: 30 }", "true", "4", "true", "0.17.0"}},
      {"botd.html",
       "BotD (a bot detector: it finishes and reports a human, over farbled canvases)",
       "jsdom runs no dynamic import(), and what the detector reads is this browser's own",
       // A verdict, human; its sources read, only rtt (no navigator.connection) and process (no
       // Node) undefined; no detector found a bot; no webdriver, the page's own user agent, an
       // engine it does not name, plugins; well within its time; a solid fill reads back farbled.
       {"boolean", "false", "human", "true", "rtt,process", "", "false", "true", "unknown", "true",
        "true", "true"}},
      {"trix.html",
       "Trix (a rich-text editor element: its toolbar, inserts, attributes, undo, the form's input)",
       "jsdom's ElementInternals has no setValidity, which Trix's editor calls as it connects",
       // Given no ElementInternals, Trix takes its older path, and jsdom and this renderer both
       // give these values there: the editor from the input's value, its toolbar of 14 buttons;
       // the string inserted, the first word italic; a line break and a list inserted (Trix's
       // model puts the string typed after them inside "two", as it does in both); the input and
       // the form carry the document; undone, redo is there; loaded HTML is the new value.
       {"", "TRIX-TOOLBAR", "14", "true", "Hello Trix", "true", "0,5", "Hello, world Trix", "3",
        "<div><!--block--><em>Hello</em>, world <strong>Trix<br></strong><br></div><ul><li>"
        "<!--block-->one</li><li><!--block-->twaftero</li></ul>",
        "<div><em>Hello</em>, world <strong>Trix<br></strong><br></div><ul><li>one</li><li>"
        "twaftero</li></ul>",
        "<div><em>Hello</em>, world <strong>Trix<br></strong><br></div><ul><li>one</li><li>"
        "twaftero</li></ul>",
        "true", "true", "Title", "https://example.com/", "true",
        "<h1>Title</h1><div>plain &amp; <a href=\"https://example.com/\">link</a></div>",
        "initialize,selection-change,change,attributes-change"}},
      {"chrono.html",
       "chrono (dates in words read from a form and a list: ranges, relative days, locales)",
       "jsdom runs no module scripts (the same calls on the module in node give these values)",
       // From Wednesday 1 May 2024 at noon UTC: "next Friday at 1pm until 2:30pm" is a range on
       // the 10th, its weekday certain and its day not; each text of the list as a date (nothing
       // for the last); strict mode refuses "tomorrow", the British reading puts the day first,
       // German's "morgen" is the 2nd, and a range of hours.
       {"next Friday at 1pm until 2:30pm", "15", "2024-05-10T13:00:00.000Z",
        "2024-05-10T14:30:00.000Z", "false", "true",
        "2024-05-02T09:00:00.000Z 2024-04-26T12:00:00.000Z 2024-12-25T10:00:00.000Z "
        "2013-08-17T09:40:39.000Z 2024-05-22T12:00:00.000Z 2024-04-29T12:00:00.000Z "
        "2025-03-03T12:00:00.000Z 2024-05-01T12:00:00.000Z 2024-10-13T12:00:00.000Z null",
        "null", "2024-11-10T08:00:00.000Z", "2024-05-02T10:00:00.000Z", "15-17"}},
      {"prosemirror.html",
       "ProseMirror (a view over its state: commands, keys, history, the DOM selection, typing)",
       "jsdom runs no module scripts",
       // Parsed from the page's markup; "Hello" made strong by the command and back by Ctrl+B;
       // a heading and an inserted "!"; focused, the DOM selection is the state's (from 8, the
       // start of "Hello "), and a DOM selection the page moves is read back (3); two undos by key
       // (the heading and "!" together, then the removed mark) and a redo; text written into the
       // view's DOM reaches the document through its observer; Enter splits the heading; the
       // document serialised; destroyed, the mount is empty.
       {"true", "<h1>Title</h1><p>Hello <em>world</em></p>", "2", "TitleHello world",
        "<strong>Hello</strong> <em>world</em>", "8-13", "Hello <em>world</em>",
        "<h1>Title</h1><h2>Hello <em>world!</em></h2>", "true", "true", "Hello ", "0", "8", "3",
        "<h1>Title</h1><p><strong>Hello</strong> <em>world</em></p>",
        "<h1>Title</h1><p>Hello <em>world</em></p>", "Title typed", "Title typed",
        "<h1>Title</h1><h1> typed</h1><p>Hello <em>world</em></p>", "3", "true", "true", ""}},
      {"shoelace.html",
       "Shoelace (web components from its CDN build: a form of its controls, tabs, numbers, "
       "details, a dialog and a drawer that animate)",
       "jsdom runs no module scripts (nor has it Web Animations)",
       // Each renders into its shadow root (the button's part classes, the input's label); the
       // empty required input keeps the form from submitting and is marked invalid; typed into,
       // it holds and the form's entries carry it and the switch (added by their formdata
       // listeners); the switch turned off leaves them (its click tells sl-change, the input
       // event of the check box inside it sl-input); the second tab shows its panel; a number
       // in euros in German; the components' own events. Then the details open (the body left
       // at its full height, no animation left on it) and close; the dialog opens (taking its
       // animation's 250 ms, its panel's opacity between 0 and 1 on the way) and closes; the
       // drawer opens and closes; each step's events in order.
       {" button button--primary button--medium button--standard button--has-label ", "submit",
        "true", "User", "null", "false", "true", "true", "ada", "true", "user=ada&news=on",
        "false", "user=ada", "a:false,b:true", "true", "1.234,50\u00a0\u20ac",
        "sl-input:sl-input,sl-change:sl-input,sl-change:sl-switch,sl-input:sl-switch,"
        "sl-tab-show:sl-tab-group",
        "true", "auto", "0", "false", "false", "true", "false", "0", "true", "true", "false",
        "true", "true", "0", "false",
        "details show,details after-show,details hide,details after-hide,dialog show,"
        "dialog after-show,dialog hide,dialog after-hide,drawer show,drawer after-show,"
        "drawer hide,drawer after-hide"}},
      {"pristine.html", "Pristine (form validation: attributes, a custom validator, live, reset)"},
      {"just-validate.html",
       "just-validate (form rules, a required group, errors shown, success, destroy)"},
      {"squirrelly.html",
       "Squirrelly (templates from markup: filters, partials, helpers, errors, tags)"},
      {"art-template.html",
       "art-template (templates in script elements: loops, filters, includes, errors)"},
      {"intl-messageformat.html",
       "intl-messageformat (ICU messages as an ES module: plurals, select, numbers, dates, rich "
       "text)",
       "jsdom runs no module scripts (the same script over the module made classic gives these "
       "values in jsdom)",
       // The cart, greeting and date in English and, after the select's change, German; the
       // plural's exact 0 and one; rich text as the page's b and a elements; a message missing its
       // other clause is a syntax error and a missing value a MissingValueError; the locales kept.
       {"You have 3 items costing \u20ac1,234.50. / She liked Ann's post 22nd time. / Sent on "
        "March 5, 2024 at 2:30 PM.",
        "Sie haben 3 Artikel f\u00fcr 1.234,50\u00a0\u20ac. / Sie mochte den Beitrag von Ann. / "
        "Gesendet am 5. M\u00e4rz 2024.",
        "no items", "1 item", "Read <b>the docs</b> or <a href=\"#help\">ask</a>.", "5",
        "SyntaxError", "MISSING_OTHER_CLAUSE", "MissingValueError",
        "The intl string context variable \"a\" was not provided to the", "en", "de-CH"}},
      {"notiflix.html",
       "Notiflix (notifications, a report, confirm and prompt boxes, loading, block)"},
      {"izitoast.html",
       "iziToast (toasts: settings, kinds, targets, a question's buttons, destroy)"},
      {"air-datepicker.html",
       "Air Datepicker (an inline calendar: rendered cells, clicks, views, buttons, an input, a "
       "range)"},
      {"simple-datatables.html",
       "simple-datatables (a table from markup: paging, sorting by a header, search, rows, CSV)",
       "jsdom has no innerText, which simple-datatables reads each cell with (its headings are "
       "\"undefined\" and its numbers NaN there)",
       // Three rows a page of seven, five pager items; page 3 holds the last; the salary header's
       // click sorts as numbers, ascending; the dates (in its YYYY/DD/MM format) descending; the
       // search box finds the two Pughs; a row inserted and the first of the sorted data (the new,
       // latest one) removed, ten a page; the CSV export; each event as it came; destroyed, the
       // plain table again.
       {"datatable-wrapper datatable-loading no-footer sortable searchable fixed-columns",
        "Unity Pugh,Theodore Duran,Kylie Bishop", "Showing 1 to 3 of 7 entries", "5", "3",
        "Castor Pugh", "Showing 7 to 7 of 7 entries", "Castor Pugh,Willow Gilliam,Theodore Duran",
        "datatable-ascending", "Castor Pugh,Willow Gilliam,Blossom Dickerson",
        "Castor Pugh,Unity Pugh", "Showing 1 to 2 of 2 entries",
        "Castor Pugh,Willow Gilliam,Blossom Dickerson,Elliott Snyder,Unity Pugh,Kylie Bishop,"
        "Theodore Duran",
        "7", "Name;City;Started;Salary|Castor Pugh;Neath;2014/23/12;1313|Willow Gilliam;Amqui;",
        "page 3,update,sort 3,update,sort 2,update,search pugh,update,search ,update,update,"
        "update,perpage 10",
        "true", "0", "7"}},
      {"a11y-dialog.html",
       "a11y-dialog (an accessible modal: openers, focus trap, Escape, events)"},
      {"interact.html", "interact.js (a snapped drag onto a drop zone, a resize, taps, unset)",
       "jsdom has no PointerEvent, which interact.js listens for",
       // The pointer snapped to a 10px grid moves the box by 68,52 (its start snapped from 12,8 to
       // 10,10, which the move listener does not add); the zone activates, is entered and takes the
       // drop; dragged out again it is not entered; the corner handle resizes by the pointer's
       // 42,32; two taps and a double tap; unset, the box stays.
       {"translate(68px, 52px)", "start dragstart,activate,enter,drop box,deactivate,end 80,60",
        "dropzone drop-target", "translate(248px, 142px)",
        "start dragstart,activate,deactivate,end 260,150", "142px", "82px",
        "resize 112x57,resize 142x82", "tap mouse,tap mouse,doubletap", "1.10.28",
        "translate(248px, 142px)"}},
      {"lottie.html",
       "lottie-web (an After Effects animation in SVG: frames sought, played, destroyed)",
       "jsdom has no canvas: lottie-web's player sets up a 2D context as it loads and stops at "
       "jsdom's null",
       // The svg's view box and size; sixty frames; the square's fill and path; frame 30 (and
       // 1000 ms at 30 fps) is half way, at 100,50; at frame 55 a third opaque; played from 40 at
       // twice the speed it completes once at frame 59; destroyed, the container is empty.
       {"0 0 200 100", "200", "xMidYMid meet", "60", "rgb(255,0,0)",
        " M10,-10 C10,-10 10,10 10,10 C10,10 -10,10 -10,10 C-10,10 -10,-10 -10,-10 C-10,-10 10,-10 "
        "10,-10z",
        "matrix(1,0,0,1,100,50)", "30", "matrix(1,0,0,1,100,50)", "30", "0.3333333333333334",
        "true", "1", "true", "59", "", "0"}},
      {"fingerprintjs.html",
       "FingerprintJS (a fingerprinting library: it finishes with a visitor id, over farbling)",
       "jsdom has no MessageChannel, which FingerprintJS waits with, and what it reads is this "
       "browser's own",
       // A visitor id, the same when loaded again; no source failed; its canvas print the same
       // within the page (farbling is per session and site); 24-bit colour, UTC, cookies and
       // storage, plugins, an audio figure, WebGL, no touch, a screen size.
       {"true", "true", "5.2.0", "number", "true", "", "true", "true", "true", "true", "24", "UTC",
        "true", "true", "true", "number", "true", "0", "2"}},
      {"thumbmark.html",
       "ThumbmarkJS (a fingerprinting library: it finishes with a thumbmark, over farbling)",
       "jsdom has no canvas, and what the library reads is this browser's own",
       // A thumbmark, the same when read again and another without the canvas, WebGL and audio
       // components; its components; the canvas hash stable within the page; no WebRTC.
       {"true", "true", "true", "string", "true",
        "audio,canvas,hardware,locales,math,plugins,screen,speech,system,webgl,webrtc", "true",
        "true", "number", "UTC", "24", "true", "false", "false"}},
      {"sal.html",
       "sal.js (scroll animations over an IntersectionObserver, styled by CSS variables)",
       "jsdom has no IntersectionObserver, which sal.js watches the elements with",
       // Its sheet's values before each is in view: hidden, moved, the delay and duration from the
       // data attributes or the --sal-* custom properties' fallbacks (a custom property set inline
       // wins), in seconds; all three are in view and animated once; disabled and enabled by the
       // body's class; reset to a later element, it is seen too.
       {"function", "function", "function",
        "0/true/0.3s/0.2s/cubic-bezier 0/false/0s/0.5s/ease 0/true/0s/0.8s/ease", "in a,in b,in c",
        "3", "true", "false", "in a,in b,in c,in d", "true"}},
      {"tingle.html", "tingle.js (a modal: content, footer buttons, closing by button, Escape, its X)"},
      {"lazyload.html",
       "vanilla-lazyload (images and backgrounds loaded as they come into view, a failed one)",
       "jsdom has no IntersectionObserver, which vanilla-lazyload watches the elements with",
       // Four to load; each in view is entered, the three that exist load (the PNG at its own
       // 5 px width, the srcset and the background taken from their data attributes) and the
       // missing one fails; each element's status class and attribute; none left to load.
       {"function", "4", "enter a,enter b,enter c,enter d,error d,loaded a,loaded b,loaded c",
        "/image/red.png", "5", "/image/dot.gif 1x", "url(\"/image/red.png\")",
        "lazy entered loaded:loaded|lazy entered loaded:loaded|lazy entered loaded:loaded|lazy "
        "entered error:error",
        "0"}},
      {"js-datepicker.html",
       "js-datepicker (a picker on an input: a disabler, a click, navigation, a date range)"},
      {"noty.html", "Noty (notifications: defaults, a timed one, a modal with buttons, callbacks)"},
      {"driver.html",
       "Driver.js (a product tour: popovers, progress, buttons, keys, hooks, a highlight)"},
      {"aos.html", "AOS (animate on scroll: settings on the body, a mutation observer, refresh)"},
      {"split-type.html",
       "SplitType (text split into lines, words and chars, split again, reverted)"},
      {"turbo.html",
       "Turbo Streams (stream actions, a custom one, a held render, a source, a morph)"},
      {"tagify.html",
       "Tagify (a tags input: a whitelist, a pattern, its dropdown, Enter, removals, a limit)"},
      {"masonry.html",
       "Masonry (items placed in the column that ends highest: appended, removed, prepended)"},
      {"intl-tel-input.html",
       "intl-tel-input (a telephone field: its country picker, numbers checked and formatted)"},
      {"turbo-drive.html",
       "Turbo Drive and Frames (a frame's link and form load its part, visits, back, its API)",
       "jsdom has no fetch, which Turbo loads every frame and visit with",
       // The frame's link loads only its part of the next page (the address stays), the form
       // aimed at it sends its query; a link outside visits the next page in place (its title,
       // body and body script, one entry more, the same window), back restores this one, and
       // the API's visit after it drops the entry ahead; replacing, the entries stay two.
       {"true", "false", "<p>Panel from the second page</p>", "/page/turbo-drive-second.html",
        "First", "/page/turbo-drive.html", "Panel from the second page",
        "turbo-drive-second.html text/html | turbo-drive-second.html?q=owls text/html",
        "turbo drive two", "Second", "/page/turbo-drive-second.html", "1", "true", "ran null",
        "click@next before-visit before-fetch-request visit before-render render load",
        "turbo drive", "First", "/page/turbo-drive.html", "/page/turbo-drive-second.html", "1",
        "Second", "/page/turbo-drive.html", "1", "First", "1"}},
      {"editorjs.html",
       "Editor.js (blocks from saved data, a tool of the page's, its API, typing, save())",
       "jsdom has no matchMedia, which Editor.js calls as it builds its toolbox (given one, jsdom "
       "gives these values, but leaves no selection where the caret is set)",
       // Three blocks, the script of the third sanitised away on save; two inserted (one first),
       // one moved, changed and removed; a typed word saved and the changes told in one batch;
       // the caret set is the selection; rendered again, read-only and back, cleared, destroyed.
       {"3", "3", "Hello <b>bold</b> world", "true", "Be brief.", "2.31.7",
        "[[\"p1\",\"paragraph\",\"Hello <b>bold</b> world\"],[\"q1\",\"quote\",\"Be brief.\"],[\"p2"
        "\",\"paragraph\",\"Script and <i>italic</i>\"]]", "5", "Added <u>first</u>", "p1",
        "paragraph", "2",
        "[[\"p3\",\"paragraph\",\"Added last\"],[\"p1\",\"paragraph\",\"Hello again\"],[\"q1\",\"qu"
        "ote\",\"Be brief.\"],[\"q0\",\"quote\",\"Added <u>first</u>\"]]", "Added last typed",
        "true", "block-added+block-added+block-moved+block-changed+block-removed", "1", "true",
        "true", "2", "Fresh|Start", "true", "false", "true", "1", "0", ""}},
      {"codemirror.html",
       "CodeMirror (a view over its state: transactions, decorations, keys, typing read back)",
       "jsdom runs no module scripts (its modules run in node over jsdom's window give these "
       "values, but for contentEditable, which jsdom has not)",
       // Three lines with numbers; two changes in one transaction, mapped; a mark decoration
       // moved with the text before it; the page's Mod-u binding on the selection; a compartment
       // reconfigured; text written into its DOM read back by its observer; the active line and
       // the DOM selection follow; emptied, the placeholder; destroyed, nothing left.
       {"cm-editor", "true", "textbox", "function hello() {|  return \"world\";|}", "9,1,2,3", "3",
        "4", "true", "// greet\nfunction hello() {\n  return \"there\";\n}",
        "// greet|function hello() {|  return \"there\";|}", "0", "47", "hello", "1",
        "/**/// GREET", "true", "true", "8", "  return \"there\";", "2", "} // ok", "4",
        "function hello() {", "1", "true", "empty", "0", ""}},
      {"fast-element.html",
       "FAST Element (web components: attributes both ways, repeat, when, ref, slotted, styles)",
       "jsdom runs no module scripts (its module run in node over jsdom's window gives these "
       "values, but jsdom has no adoptedStyleSheets, so FAST puts a style element in each view)",
       // Rendered into the shadow root with the adopted style of the host; clicks set the
       // count and its attribute; the attribute and the property set the greeting (three calls
       // of its changed callback); an unreadable number is null; the list repeats its pushes and
       // splices (its count is not an observed array's); an element made later connects again.
       {"true", "true", "<h3 part=\"title\">HELLO, nobody</h3> <button>+</button>",
        "rgb(0, 0, 255)", "inline-block", "1", "2", "2",
        "<h3 part=\"title\">HELLO, 2</h3> <button>+</button>", "Hi", "Hi", "3",
        "<h3 part=\"title\">HI, 2</h3> <button>+</button>", "null",
        "<h3 part=\"title\">HI, nobody</h3> <button>+</button>",
        "<h4><slot name=\"title\"></slot> (1)</h4> <ul><li class=\"even\">milk</li></ul> <input><bu"
        "tton class=\"add\">Add</button>", "Chores",
        "<h4><slot name=\"title\"></slot> (1)</h4> <ul><li class=\"even\">milk</li><li class=\"odd"
        "\">tea</li><li class=\"even\">bread</li></ul> <input><button class=\"add\">Add</button>",
        "",
        "<h4><slot name=\"title\"></slot> (1)</h4> <ul><li class=\"even\">bread</li></ul> <input><b"
        "utton class=\"add\">Add</button>",
        "<h4><slot name=\"title\"></slot> (0)</h4> <ul></ul> <p class=\"empty\">nothing to do</p> <"
        "input><button class=\"add\">Add</button>",
        "<h3 part=\"title\">LATER, nobody</h3> <button>+</button>", "Later", "true", "false",
        "<h3 part=\"title\">LATER, 7</h3> <button>+</button>", "7"}},
      {"hybrids.html",
       "hybrids (components of plain objects: properties, a store model, children, events)",
       "jsdom runs no module scripts",
       // The counter from its attribute, clicked twice, observed; an attribute set later is not
       // read again; the app's store takes two to-dos from its form, its children are counted,
       // a child's checkbox toggles it (reflected, its event heard), a child removed leaves.
       {"42", "84", "<button>Count: 42</button><span>84</span>", "44",
        "<button>Count: 44</button><span>88</span>", "undefined->42,42->44", "44", "88", "2", "2",
        "<form><input name=\"text\"><button>Add</button></form> <ul></ul> <p>2 left</p> <slot></slo"
        "t>", "bread,jam", "", "true", "true", "done", "1", "tea", "1 left", "rgb(0, 128, 0)", "1",
        "0"}},
      {"cropper.html",
       "Cropper.js (an image cropper of custom elements: its selection moved, dragged, cropped)",
       "jsdom has no canvas, which the page draws its picture on and Cropper.js crops into",
       // The image replaced by its canvas of elements, fitted into the 400x200 canvas (scale 2);
       // the selection changed, moved and dragged by its move handle; cropped whole, the left red
       // and the right blue; a middle strip at its own size half of each; an aspect ratio held;
       // zoomed; destroyed, the image again.
       {"none", "cropper-canvas", "true", "Halves", "true", "true", "9", "400x200",
        "2,0,0,2,100,50", "0.5", "20,30,120,60", "translate(20px, 30px)", "350,10,120,60",
        "140,70,100,50", "120,60|140,70", "400x200", "red", "blue", "40x100", "red", "blue",
        "0,0,200,100", "2", "4,0,0,4,100,50", "null", "", "1"}},
      {"medium-editor.html",
       "MediumEditor (an inline editor: its toolbar, actions, links, selections, pastes)",
       "jsdom has no execCommand nor a range's client rectangles, which MediumEditor places its "
       "toolbar by",
       // Two elements made editable, one showing its placeholder; "quiet" bold by its action and
       // italic by its button; the line a list; a link over "Hello"; a selection exported and
       // imported; pasted markup cleaned of its styles and span; content set, read, reset;
       // destroyed, plain elements again.
       {"true", "textbox", "true", "true", "true", "false", "true",
        "bold,italic,createLink,append-h2,append-blockquote,insertunorderedlist", "2", "5.23.3",
        "<p>Hello <b>quiet</b> world</p>", "true", "B", "<p>Hello <b><i>quiet</i></b> world</p>",
        "UL", "1", "<a href=\"https://example.test/\">Hello</a>", "{\"start\":1,\"end\":3}", "el",
        "<p>pasted <b>bold</b> <font size=\"7\">text</font></p>", "false", "<p>replaced</p>",
        "<p>replaced</p>", "true", "", "false", "false", "0"}},
      {"dropzone.html",
       "Dropzone (files added, checked against its limits, a thumbnail, sent as form data)",
       "jsdom has no canvas, which the page draws its picture with and Dropzone its thumbnail",
       // Its message and hidden file input; of five files, the too big and the refused type are
       // rejected with its messages, three kept; the picture's thumbnail a PNG; the queue sent
       // in three requests of multipart form data with the page's parameter, each refused by
       // the server's 404; removed and destroyed, nothing is left.
       {"true", "Drop files here to upload", "1", "true", "image/*,.txt", "5",
        "note.txt,blue.png,more.txt", "big.txt,tool.exe",
        "big.txt: File is too big (0MiB). Max filesize: 0.001MiB. | tool.exe: You can't upload file"
        "s of this type.", "5", "true", "blue.png data:image/png;base64,",
        "note.txt text/plain trip | blue.png image/png trip | more.txt text/plain trip",
        "blue.png: Server responded with 404 code. | more.txt: Server responded with 404 code. | no"
        "te.txt: Server responded with 404 code.", "5", "5",
        "addedfile note.txt,addedfile blue.png,addedfile big.txt,error big.txt,complete big.txt,add"
        "edfile tool.exe,error tool.exe,complete tool.exe,addedfile more.txt,thumbnail blue.png,sen"
        "ding note.txt,sending blue.png,sending more.txt,complete blue.png,complete more.txt,comple"
        "te note.txt,error blue.png,error more.txt,error note.txt,queuecomplete", "0", "0",
        "false", "0", "false"}},
      {"material-web.html",
       "Material Web (web components as ES modules in a form: a text field, a checkbox, a switch, "
       "a button that submits)",
       "jsdom runs no module scripts",
       // Each renders into its shadow root and belongs to the form; the empty required field
       // keeps its button's submission back (its message set); typed into, checked by a click
       // on the host (which clicks the check box inside) and switched, the form submits the
       // three; reset, only the empty field's entry is left; a disabled checkbox leaves it.
       {"true", "Name", "true", "true", "Send", "true", "true", "true", "false", "0", "false",
        "true", "Ada", "true", "true", "true", "true", "name=Ada&news=yes&dark=on", "", "false",
        "false", "1", "name=Grace", "true"}},
      {"vanilla-tilt.html",
       "vanilla-tilt (a card tilted toward the pointer over its box, with a glare)",
       "jsdom lays nothing out: the card's size is 0 and vanilla-tilt's angles NaN",
       // Level at its start; at three quarters across and a quarter down both angles are -7.5
       // (of 15), the glare turned by atan2(50, 25) and a quarter bright; past the corner, held
       // at 15; left, level again at its own size; destroyed, no transform.
       {"object", "perspective(1000px) rotateX(0.00deg) rotateY(0.00deg) scale3d(1, 1, 1)", "1",
        "200", "100",
        "perspective(1000px) rotateX(-7.50deg) rotateY(-7.50deg) scale3d(1.1, 1.1, 1.1)", "-7.50",
        "-7.50", "75", "25", "63.43", "0.25", "rotate(63.43494882292201deg) translate(-50%, -50%)",
        "perspective(1000px) rotateX(-15.00deg) rotateY(-15.00deg) scale3d(1.1, 1.1, 1.1)",
        "perspective(1000px) rotateX(0.00deg) rotateY(0.00deg) scale3d(1, 1, 1)", "0",
        "-7.50/-7.50,-15.00/-15.00,0.00/0.00", "", "true"}},
      {"chroma.html",
       "chroma.js (colour scales drawn as swatches whose styles are read back, Brewer classes)"},
      {"mathjs.html",
       "math.js (a form's expressions evaluated in a scope into a table, units, trees as HTML)"},
      {"pdf-lib.html",
       "pdf-lib (a PDF made from the page's form: text, fields, an image; saved, loaded, read back)"},
      {"bwip-js.html", "bwip-js (barcodes of five kinds drawn as SVG into a list's items, refusals)"},
      {"vega.html",
       "Vega (a bar chart's spec rendered as SVG: scales, axes, a changeset, a hover signal)"},
      {"jszip.html",
       "JSZip (an archive made, generated as a Blob, read back through a FileReader and opened)",
       "jsdom's message events from postMessage have no source, and the setImmediate JSZip waits "
       "with takes only one from the window itself (given a setImmediate, jsdom gives these values, "
       "up to the Blob's text(), which jsdom's Blob lacks)",
       // The files as added (folders too); a zip Blob read back to the same bytes and opened:
       // texts, a date, JSON, bytes and base64 as they went in; a data: link; a file's Blob; the
       // progress reaching 100; four bytes are no archive.
       {"Hello.txt,images/,images/dot.gif,notes/,notes/\u00fcn\u00efcode.txt,data.json,bytes.bin",
        "true", "true", "true", "true", "application/zip", "true", "true", "true",
        "Hello.txt,images/,images/dot.gif,notes/,notes/\u00fcn\u00efcode.txt,data.json,bytes.bin",
        "2", "Hello World\n", "na\u00efve caf\u00e9 \u2713", "2024-05-01T12:00:00.000Z", "1+2+3",
        "0,1,2,253,254,255",
        "R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==", "2", "UEsD", "true",
        "archive.zip", "Hello World\n", "12", "100", "true",
        "Can't find end of central directory : is this a zip file ? I"}},
      {"fflate.html",
       "fflate (deflate, gzip, zlib and zip in memory; a stream; its calls run in workers)",
       "jsdom has no Worker, which fflate's asynchronous calls run in (its synchronous calls give "
       "these values in jsdom)",
       // The text's 103 bytes each way and back; the sizes listed; a zip of three entries (one
       // stored) opened; Latin-1; bad data refused with its code; a stream's last chunk final; the
       // gzip, gunzip and unzip made by the library's own blob workers.
       {"103", "true", "1f8b", "78", "true", "true", "true", "103,62,88,68",
        "dir/nested.txt,readme.md,empty", "nested", "# Title", "0", "caf\u00e9", "4", "1",
        "invalid block type", "true", "true", "true", "true", "dir/nested.txt,empty,readme.md"}},
      {"comlink.html",
       "Comlink (an object exposed in a worker and called through a proxy: a class, a callback "
       "proxied back through a channel's port, a buffer transferred, an error; a channel's own "
       "ends)",
       "jsdom has no Worker, which the page's object is exposed in",
       // The counter before and after inc(); the worker's call of the page's callback; the sum
       // of the four bytes moved to the worker, and the page's buffer left empty; a Counter made
       // in the worker, added to and read; the worker's RangeError; a greeting over the page's
       // own channel; a released proxy refused.
       {"0", "1", "A string from a worker", "10 of 4", "0", "15", "15",
        "RangeError: out of range in the worker", "hello port",
        "Error: Proxy has been released and is not useable"}},
      {"workerpool.html",
       "workerpool (a pool of the page's own workers and of the library's embedded one: tasks, "
       "buffers transferred both ways, events, a proxy, an error, termination)",
       "jsdom has no Worker, which every task of the pool runs in",
       // fibonacci(10); the sum of the two bytes sent, the page's copy moved away; four bytes
       // made in the worker and sent back; a task's two events; fibonacci(8) through a proxy;
       // add(3, 4) offloaded as a function; the thrown error (workerpool rebuilds it as an Error);
       // the pool idle, then ended.
       {"55", "3 of 2", "0", "Uint8Array 0,1,2,3", "true", "in_progress,complete", "21", "7",
        "Error: bad input", "true,0,0", "0"}},
      {"penpal.html",
       "Penpal (methods called both ways with a frame and a worker, over the MessageChannel "
       "port the library hands across after its handshake)",
       "jsdom has no Worker, and its message events have no source, by which Penpal tells its "
       "frame's messages",
       // The frame's multiply and divide; the worker's multiply and its RangeError; the add each
       // of them called on the page; a call after the connection's end refused.
       {"12", "3", "30", "RangeError: no such page", "worker added 7", "added 8",
        "CONNECTION_DESTROYED"}},
      {"jspdf.html",
       "jsPDF (the page's letter and table laid out as a PDF: fonts, lines, shapes, pages, output)",
       "jsdom has no TextEncoder, which jsPDF's bundle calls as it loads (given one, jsdom gives "
       "these values)",
       // The paragraph wrapped into two lines of 120 mm; the heading's width in 22 pt Helvetica
       // Bold; two pages, the second A5 landscape; the raw document's header, text, title, red
       // stroke and page objects; a data: URI naming the file; the bytes; a bad PNG refused.
       {"2", "Thank you for your order. The items below ship within three working", "17.579",
        "11", "1.15", "2", "210.00", "148.00", "helvetica,Helvetica,courier,Courier", "%PDF-1.3",
        "%%EOF", "true", "true", "true", "2",
        "data:application/pdf;filename=invoice.pdf;base64,JV", "true", "true", "true", "37",
        "wrong PNG signature"}},
      {"svgjs.html",
       "SVG.js (shapes, groups, text and a gradient drawn, the page's SVG adopted, boxes, an "
       "animation)",
       "jsdom has no getBBox, which SVG.js's move() and its boxes read",
       // The pink square; the group moved to 150, the circle centred at 30 by move(), the path
       // moved; the page's circle adopted with a class and data; matrices and path arrays; the
       // square's box and the path's place in the drawing (210 = 150 + 60, 30 wide) from its client
       // rectangle; the animation moves the square to 50 on animation frames.
       {"http://www.w3.org/2000/svg", "300",
        "<rect width=\"100\" height=\"100\" fill=\"#ff0066\"></rect>", "150", "30", "30",
        "M60 10L90 10L75 36Z ", "0,120 50,100 100,120", "Hello SVG.js", "2", "true", "5", "true",
        "40", "{\"c\":40}", "1", "1", "3",
        "matrix(1.2246467991473532e-16,2,-2,1.2246467991473532e-16,-40,20.000000000000004)",
        "-40,22", "M10 10H110V110Z ", "0,0,100,100", "210,30", "50", "0", "true", "true"}},
      {"billboard.html",
       "billboard.js (a line and area chart over D3, a bar series loaded, a tooltip, a pie)",
       "jsdom has no getBBox, which billboard.js lays out its axes with",
       // The chart as wide as its 480 px container and 240 high; two lines (one an area); the
       // categories and a y axis to 400; a point each, the 400 the highest and the 30 the lowest;
       // the bar series loaded; the tooltip shown (its display left to the sheet) at index 3,
       // Thu; data2 hidden; the pie's two slices; destroyed, both containers are empty. (The
       // chart is no wider than the body, which fills the viewport.)
       {"true", "480x240", "2", "1", "Mon,Tue,Wed,Thu,Fri,Sat",
        "0,50,100,150,200,250,300,350,400", "data1,data2", "6", "3", "0", "6",
        "data1,data2,data3", "130,100,140,200,150,50", "", "Thu,data1,data2,data3", "data1,data3",
        "2", "30.0%,70.0%", "", ""}},
      {"html2canvas.html",
       "html2canvas (elements drawn into canvases from a copy of the page in a frame of its own)",
       "jsdom has no canvas, and html2canvas cannot parse the computed style it gives",
       // The 200x120 element drawn at its size: its 6 px red border at the corners, its yellow
       // inside, its text in black; the frame it drew from removed; the rounded badge at twice
       // the scale, its corner left clear.
       {"true", "200x120", "200px", "red", "red", "redgreen", "redgreen", "true", "0", "120x80",
        "clear", "blue", "true"}},
      {"p5.html",
       "p5.js (a sketch in global mode: setup and draw, the mouse, pixels, shapes, colours, maths)",
       "jsdom has no canvas: p5's createCanvas stops at jsdom's null context",
       // A 200x100 canvas in the page's main; its context a CanvasRenderingContext2D; three frames
       // drawn, the circle following the mouse to 150,60 (the first drawn at 0,0); stopped; then
       // orange, a blue rectangle, a violet line, a turned green square and a gradient of named
       // colours; its colour and maths helpers; a seeded random number again.
       {"200x100", "true", "sketch", "true", "true", "function", "3:150,60", "red", "red",
        "redgreenblue", "false", "redgreen", "blue", "redblue", "green", "true,true,false",
        "violet", "rgb(50% 0% 50%)", "255", "50", "100", "5", "5", "true", "true"}},
      {"matter.html",
       "Matter.js (boxes falling onto the ground in its engine, drawn by its canvas renderer, a "
       "mouse constraint)",
       "jsdom has no canvas: Matter.js's renderer draws on a 2D context",
       // Its canvas in the page's element; three bodies collide and come to rest on the ground
       // (the box's centre at 250, 30 above the ground's top); drawn in their colours; found by
       // point and ray; a press picks the box up and a release drops it; a 45 degree box's bounds
       // and a square's area; its version.
       {"world", "400x300", "true", "3", "A-B,A-ground,B-ground", "250", "true", "red", "green",
        "clear", "A", "true", "true", "A", "none", "85", "400", "0.20.0"}},
      {"xlsx.html",
       "SheetJS (the page's table made a workbook: formulas, merges, .xlsx bytes, CSV and HTML)"},
      {"exceljs.html",
       "ExcelJS (a workbook from the page's form: columns, formulas, merges, styles, loaded back)"},
      {"opentype.html",
       "opentype.js (a font made of paths, saved and parsed again, text drawn as SVG paths)"},
      {"localforage.html",
       "localForage (with no IndexedDB, its localStorage driver: values, blobs, instances)"},
      {"dexie.html",
       "Dexie.js (with no IndexedDB, every call rejects with its MissingAPIError, none waits)"},
      {"idb-keyval.html",
       "idb-keyval (with no IndexedDB, each call fails as it is made, none waits)"},
      {"docx.html",
       "docx (a Word document from the page's heading and table, opened again with JSZip)",
       "jsdom has no TextEncoder, which docx packs its parts with (the same document made by docx "
       "in node gives these counts of runs, rows and bold runs)",
       // A zip of its parts; the body's texts in order, one table of three rows, eight runs that
       // say whether they are bold (Foo Bar, the tab run and the two heading cells are; the four
       // data cells say they are not), centred, the heading's style and the link; the core
       // properties; a Blob of Word's type the same size.
       {"true", "PK", "true", "true",
        "Quarterly report|Hello World|Foo Bar|\tGithub is the best|Region|Sales|North|120|South|98"
        "|a link",
        "1", "3", "8", "center", "Heading1", "1", "coreProperties", "Report", "Talvex", "true",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "true", "true",
        "report.docx", "UEsD"}},
      {"zrender.html",
       "ZRender (one scene drawn by its SVG painter and its canvas painter: changes, hits, events)",
       "jsdom has no canvas: ZRender's canvas painter stops at its null context (the SVG half "
       "gives these values in jsdom)",
       // The SVG painter's circle, text, polyline and rounded rectangle; changed and drawn again;
       // the circle found at its centre, nothing at the corner; its box; the page's mouse events
       // reach the circle; the canvas painter's red circle and blue rectangle at their places;
       // a string of SVG; disposed, both containers empty.
       {"svg", "240x120", "path:red,text:#000,path:none,path:blue", "Hello", "4", "orange", "g",
        "true", "true", "{\"x\":39.5,\"y\":39.5,\"width\":41,\"height\":41}", "92.5",
        "over:circle,click:60,60:circle", "canvas", "240x120", "true", "red", "blue", "clear",
        "true", "true", "true", "0", "0"}},
      {"highcharts.html",
       "Highcharts (a column chart sized by its container: updates, a series added and hidden, a "
       "tooltip, a pie)",
       "jsdom lays nothing out: Highcharts reads no size from the container and draws its default "
       "600x400 with no room for ticks",
       // As large as its 500x300 container; the categories, series and legend; updated, a red
       // series added, one hidden, the y axis set to 0..10 (ticks every 5 in the plot's height);
       // the formatter's tooltip; the pie's percentages and labels (each drawn twice, once as the
       // outline); formats; destroyed, both containers are empty.
       {"highcharts-root", "500x300", "500x300", "Fruit Consumption", "Apples,Bananas,Oranges",
        "Jane:3,John:3", "7", "Jane,John", "3", "true,false,true", "2,3,6", "#ff0000", "0,5,10",
        "0,5,10", "Joe: 4", "75,25", "2", "Pears: 75.0%Pears: 75.0%|Other: 25.0%Other: 25.0%",
        "1,1", "true", "1,234.57", "2024-05-01", "0", "0"}},
      {"plotly.html",
       "Plotly (a line and a bar trace: its layout, restyle, relayout, extended and added traces, "
       "an SVG image)",
       "jsdom has no TextDecoder, which Plotly's bundle calls as it loads",
       // The 400x300 plot in SVG; a scatter trace of four points and four red bars; the title,
       // the y ticks and legend; the plot area 350x230 inside the margins (the legend inside it),
       // 2.5 at the middle of x, 10 at the middle of y; restyled blue, a new title and range, a
       // fifth point; the events; a trace added and the first deleted; an SVG data URL; purged.
       {"true", "400x300", "1", "4", "4", "Two traces", "0,5,10,15,20", "line,bars",
        "rgb(255, 0, 0)", "350x230", "230", "175", "115", "rgb(0, 0, 255)", "Changed",
        "0,5,10,15,20,25,30,35,40", "1,2,3,4,5", "5", "restyle,relayout", "bars,added",
        "bars,added", "data:image/svg+xml,%3Csv", "true", "0", "true"}},
      {"web-vitals.html",
       "web-vitals (a page's metrics over the navigation entry and PerformanceObserver)",
       "jsdom has no navigation timing and no PerformanceObserver, which web-vitals measures with",
       // The timeline's types; TTFB reported once the page has loaded, its shape (a number, a
       // rating, its id, the navigation's type and entry), read from a navigation entry of the
       // page's URL with its response and load event; the library's own script as a resource.
       // The metrics of types this browser has no entries of (paint, layout shifts, events)
       // wait and report nothing.
       {"mark,measure,navigation,resource", "TTFB number true true true true navigate 1 navigation",
        "true", "true", "true", "true", "true", "script true true"}},
      {"c3.html",
       "C3.js over D3 5 (a line and bar chart: a series loaded, hidden, focused, a pie, destroyed)",
       "jsdom has no SVGPathElement, whose prototype C3's bundle extends as it loads",
       // 480x240; a line and six bars; the categories and legend; the data; a spline loaded; the
       // bars hidden (hidden in the legend at once, out of the drawing once D3's transition has
       // ended) and the line focused; three arcs as a pie; destroyed, the container is empty.
       {"480x240", "1", "6", "a,b,c,d,e,f", "data1,data2", "30,200,100,400,150,250",
        "data1,data2", "data1,data2,data3", "9", "true", "true", "0", "none", "3", "true", "",
        ""}},
      {"vis-network.html",
       "vis-network (a network of DataSets laid out as a tree on a canvas: changes, selection, "
       "hits, a fit)",
       "jsdom has no canvas, which vis-network draws its network on",
       // Its canvas as large as its 400x300 container (100% of a frame 100% of it); the tree's
       // levels 100 apart and its leaves 100 apart; neighbours and edges; a node added, one
       // changed and one removed through the DataSets; a node's selection takes its edges;
       // drawn, the node found at its place and none in the corner, the red dot's pixel red;
       // fitted; destroyed, the container is empty.
       {"vis-network", "400x300", "true", "1,2,3,4,5", "-100", "0", "100", "true", "100", "1,4,5",
        "2", "5", "4", "Root", "1,2,3,4,6", "2", "2", "3", "true", "red", "true", "true", "0"}},
      {"g2.html",
       "G2 (its getting-started bar chart on its canvas renderer: colours, heights, pixels, new "
       "data)",
       "jsdom has no canvas: G2's renderer stops at its null context",
       // Its 400x240 canvas; five bars in its palette, each as high as its value (against
       // the highest, 350); the Shooter bar's fill at its middle, at G2's default opacity;
       // changed data gives six; destroyed, the container is empty.
       {"400x240", "object", "5", "#1783FF,#00C9C9,#F0884D,#D580FF,#7863FF",
        "0.79,0.33,0.34,1.00,0.43",
        "its fill", "#D580FF", "true", "6", "0"}},
      {"datatables.html",
       "DataTables (a table over its markup: pages, a search box, ordering by the API and by "
       "header clicks, rows added and removed; a table of data with columns and a renderer)"},
      {"select2.html",
       "Select2 over jQuery (searchable selects: option groups, keys, tags typed in, data with "
       "templates, destroyed)"},
      {"ag-grid.html",
       "AG Grid (a data grid from rows and column definitions: sorted, filtered, a cell set, "
       "rows added and removed through its API, read back from its DOM)"},
      {"jquery-ui.html",
       "jQuery UI (tabs, accordion, a modal dialog, sortable, progressbar, slider, spinner, "
       "selectmenu, menu, autocomplete and a widget of the page's own)",
       "jsdom has no CSS namespace (CSS.escape), which jQuery UI's tabs call as they start",
       // Tabs: the first panel shown, a click on the third and the option move the active
       // one; the accordion opens the clicked header; the dialog opens modal (one overlay),
       // its button and then Escape close it; the progressbar at 37% and indeterminate; the
       // slider over 0..50 in steps of 5 at 10 (20%), moved by its keys to the end (50,
       // 100%) and to 25 (50%); the spinner steps 5 to 8 (its step from its minimum, then
       // its maximum); the selectmenu's button shows the selected option; the menu's
       // disabled item; the page's widget counts from 4 to 6 with its change events; the
       // autocomplete lists the fruits holding "ap" and takes the first by keys.
       {"0", "true", "none", "true,false,false", "2", "false", "true", "block", "1",
        "true,false", "false,true", "1", "false", "true", "Hello", "1", "dialog", "OK", "false",
        "open,ok,close", "0", "false", "open,ok,close,open,close", "ui-sortable", "3", "37",
        "37%",
        "ui-progressbar ui-corner-all ui-widget ui-widget-content ui-progressbar-indeterminate",
        "true", "20%", "10", "50", "100%", "50%", "8", "8", "8", "8", "2", "Medium", "false",
        "Fast", "menu", "-,true,-,-", "menu Save", "6", "counterchange:5,counterchange:6",
        "function", "page-counter", "Apple,Apricot,Grape", "true", "Apple", "1.14.2", "", ""}},
      {"handsontable.html",
       "Handsontable (a spreadsheet grid: cells set, selected, undone, a row inserted, sorted, "
       "typed columns, validation, hooks)",
       "jsdom has no ResizeObserver, which Handsontable builds its grid with",
       // Four rows of five columns, every cell drawn; 99 set and undone; a fifth row below
       // the last; sorted down by its second column (the text first, the empty cell last);
       // the numeric columns find "Tesla" invalid, then the text typed in; the hooks in
       // order (each change's row, column and old value); destroyed, the container empty.
       {"18.1.1", "4", "5", "10", "10", "Volvo", "C", "4", "4", "99", "99", "2019,99,11,12,13",
        "[2,2,2,2]", "10", "5", ",2019,2020,2021,2022", "Tesla,30,20,10,", "0", "true",
        "numeric", "false", "true",
        "edit:1/1/10 | select 2,2 | UndoRedo.undo:1/1/99 | select 1,1 | edit:4/0/ | edit:2/1/20",
        "0"}},
      {"ckeditor5.html",
       "CKEditor 5 (its classic editor from the browser build: commands on a selection, a "
       "writer's changes, a toolbar button, lists, undo, data set and read, destroyed)",
       "jsdom has no ResizeObserver, which CKEditor's editing view is built with",
       // The source element hidden and its markup the editor's data; the toolbar's labels
       // (the heading dropdown shows "Paragraph"); "Hello" made italic; a second paragraph
       // made the second heading level (an h3: the first is h2); the toolbar's bold button
       // on it, then pressed; made a list item and both undone; data set with a link and a
       // list; the change listener's first data; destroyed, the element shown and emptied.
       {"<p>Hello from <strong>CKEditor</strong> 5.</p>", "true", "textbox", "none",
        "Paragraph,Bold,Italic,Link,Bulleted List,Numbered List,Undo,Redo",
        "<p>Hello from <strong>CKEditor</strong> 5.</p>",
        "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p>", "true", "false",
        "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p><h3>Second line</h3>",
        "Second line",
        "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p><h3><strong>Second line</strong>"
        "</h3>",
        "true", "true",
        "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p><ul><li "
        "class=\"ck-list-marker-bold\"><h3><strong>Second line</strong></h3></li></ul>",
        "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p><h3>Second line</h3>",
        "<p>A <a href=\"https://example.test/\">link</a> and <i>more</i></p><ul><li>one</li>"
        "<li>two</li></ul>",
        "2", "3", "true", "<p><i>Hello</i> from <strong>CKEditor</strong> 5.</p>", "", "0",
        ""}},
      {"photoswipe.html",
       "PhotoSwipe (a lightbox over a gallery's links: opened by a click, moved by its buttons, "
       "keys and API, closed by Escape; a lightbox of its own slides)",
       "jsdom has no matchMedia, which PhotoSwipe reads as it opens",
       // Opened on the clicked (second) link's image at its data's size; its buttons; next
       // to the last (next disabled without a loop); left twice to the first; goTo the
       // third, an img of its link; Escape closes and destroys it. Its own two slides of
       // markup, both drawn, next wraps round (a loop by default).
       {"true", "1", "dialog", "null", "1 3 Dot 300x200 2 / 3",
        "zoom,close,arrow--prev pswp__button--arrow pswp__hide-on-close,arrow--next "
        "pswp__button--arrow pswp__hide-on-close",
        "2 3 Big 800x600 3 / 3", "true", "0 3 Red 500x400 1 / 3", "true",
        "2 3 Big 800x600 3 / 3", "IMG", "/image/red.png",
        "change 1,change 2,change 1,change 0,change 2,close,destroy", "0", "true", "1", "2",
        "One,Two", "0", "change 1,change 0,destroy", "0"}},
      {"svelte.html",
       "Svelte (its compiler in the page, the compiled component imported from a blob through "
       "an import map: runes, bindings, keyed each, if)",
       "jsdom runs no module scripts",
       // The component mounted with its props; a click counts (and says "time"), the derived
       // value doubles; at three the heading's class and the note; a typed item added by the
       // bound input (cleared); unmounted, the target is empty.
       {"5.63.0", "2", "true",
        "<h1>Hello Svelte!</h1> <button>clicked 0 times</button> <p>doubled: 0</p> <input>"
        "<button class=\"add\">add</button> <ul><li>0: a</li></ul> ",
        "clicked 1 time", "doubled: 2", "big", "three or more", "0: a|1: b", "", ""}},
      {"ionic.html",
       "Ionic (web components whose code its module loads on demand: hydrated into shadow "
       "roots, clicked, read through their methods)",
       "jsdom runs no module scripts",
       // Every tag defined; the button hydrated around a native button in its shadow root,
       // the document in Material mode; the toggle turned off, the checkbox on, each with
       // its ionChange; the input's native element and value; the button disabled.
       {"defined", "true", "true", "native button", "md", "true", "input", "false", "true",
        "toggle false,checkbox true,button", "false", "INPUT", "Ada", "Ada", "true", "true",
        "4"}},
      {"monaco.html",
       "Monaco Editor (its AMD loader and main module: an editor over a JavaScript model, "
       "edits, search, typing, undo, tokens)",
       "jsdom has no CSS namespace (CSS.escape), which Monaco's editor calls as it is made",
       // Three lines; "add" replaced by "plus"; the two matches of "a"; "x" typed at the
       // second line's third column; the text area focused with its selection at the
       // cursor (the model's offset of line 3, column 2), "y" typed into it; the "x" undone;
       // the first line's tokens once the language's tokenizer has loaded, and its
       // colorized spans; disposed, no editor and no model.
       {"3", "javascript", "  return a + b;", "true", "function plus(a, b) {", "39", "2",
        "1:15 2:10", "  xreturn a + b;", "{\"lineNumber\":2,\"column\":4}", "true", "true",
        "39", "39", "}y", "{\"lineNumber\":3,\"column\":3}", "40", "  return a + b;",
        "0:keyword.js 8: 9:identifier.js 13:delimiter.parenthesis.js 14:identifier.js "
        "15:delimiter.js 16: 17:identifier.js 18:delimiter.parenthesis.js 19: "
        "20:delimiter.bracket.js",
        "3", "0", "0"}},
      {"jodit.html",
       "Jodit (a WYSIWYG editor over a textarea: commands on a selection, HTML inserted at "
       "the cursor, a list made and undone, the textarea kept, destroyed)"},
      {"slim-select.html",
       "Slim Select (selects with a group and a search: opened, searched, chosen; a multiple "
       "one's values set and removed by its delete button; data set; destroyed)"},
      {"lightgallery.html",
       "lightGallery (a gallery of links: opened by a click at the second, its caption and "
       "counter, moved and closed through its API, its events, destroyed)"},
      {"easymde.html",
       "EasyMDE (a Markdown editor over CodeMirror 5: toolbar actions on a selection, a "
       "heading made smaller, a list, the preview, the textarea given back)",
       "jsdom's Range has no getBoundingClientRect, which CodeMirror measures its first line "
       "with as it starts",
       // Its six toolbar buttons; "Some" made bold; the heading one level smaller (one
       // more #); the line made a list item with EasyMDE's "*"; the preview marked's HTML
       // (a heading's id from its text); a new value; its markdown() through DOMParser (the
       // parsed document's head and body); given back, the textarea holds the value.
       {"# Title\n\nSome *text*.", "6", "bold,italic,heading,unordered-list,link,preview",
        "# Title\n\n**Some** *text*.", "## Title", "* **Some** *text*.", "true",
        "<h2 id=\"title\">Title</h2>\n<ul>\n<li><strong>Some</strong> <em>text</em>.</li>\n</ul>",
        "plain **new**", "<head></head><body><p>a <em>b</em></p>\n</body>", "plain **new**",
        "0", ""}},
      {"viewerjs.html",
       "Viewer.js (an image viewer over a list: shown by a click, moved, rotated and zoomed "
       "through its API, hidden by Escape, destroyed)",
       "jsdom loads no image, so Viewer.js never learns an image's size",
       // Shown at the clicked first image, its title its alt and natural size (the red
       // PNG is 5x4); next shows the GIF (3x2); rotated a quarter turn and zoomed to twice;
       // Escape hides it; its events in order; destroyed, no viewer is left.
       {"true", "0", "1", "/image/red.png", "Red (5 \u00d7 4)", "2", "1", "/image/dot.gif",
        "Dot (3 \u00d7 2)", "90", "2", "rotate(90deg)", "false",
        "shown,viewed 0,viewed 1,rotated 90,zoomed 2.00,hidden", "0", "undefined"}},
      {"jsplumb.html",
       "jsPlumb's browser UI (elements connected by Bezier and Flowchart connectors with overlays, "
       "endpoints by uuid, selections, classes, deletion)"},
      {"cal-heatmap.html",
       "Cal-Heatmap over D3 (a calendar of days in UTC coloured by their sums, clicked, moved a "
       "month on and back, filled again; a second one destroyed)"},
      {"mermaid.html",
       "Mermaid (a flowchart run in the page, a sequence diagram and a pie rendered to SVG, a "
       "label's markup under its strict security level, parse errors)",
       "jsdom has no getComputedTextLength, which Mermaid sizes every label with",
       // The flowchart's three nodes, three edges and labels; the sequence diagram's two
       // messages, its actors and note; the pie's three slices and legend; the HTML label
       // keeps its <b> and loses its handler; parse() names the diagram, reports the dangling
       // edge and, told to, answers false.
       {"true", "flowchart-v2", "3", "3", "Done,Ok?,Start", "seq", "sequence", "2",
        "Hello Bob|Hi Alice", "true", "done", "3", "Dogs|Cats|Rats", "Pets", "true", "false",
        "true", "{\"diagramType\":\"pie\",\"config\":{}}", "error Parse error on line 3:",
        "false"}},
      {"ol.html",
       "OpenLayers (a map of GeoJSON features on its canvas: coordinates and pixels, what is "
       "drawn where, features at a pixel, a fitted view, features added and removed, a click)",
       "jsdom has no canvas (and no TextEncoder on its window), which OpenLayers draws with",
       // A 400x300 map at zoom 2 (a mercator world 1024 px wide): the box's fill at the centre
       // and its stroke at 10 degrees east, nothing in the corner, the point's circle at
       // Nairobi; found there by pixel; fitted to the box with 10 px of padding, zoom 4.292;
       // Nairobi centred at zoom 1; written back as GeoJSON; the click over the box finds it.
       {"400x300", "400x300", "2", "Zoom in,Zoom out,Reset rotation,Attributions", "3682,-129",
        "200,150", "0,0", "red", "blue", "clear", "green", "Box", "Nairobi", "", "4.292", "0,0",
        "200,150", "78271.52", "LineString:Line,Polygon:Box", "[[0,0],[20,20]]", "148,141 Box",
        "0"}},
      {"wavesurfer.html",
       "wavesurfer.js (a waveform from peaks in a shadow tree: drawn, seeked by its API and a "
       "click, regions, zoom, a timeline, peaks exported and loaded)",
       "jsdom has no canvas and no PointerEvent, which wavesurfer.js draws and seeks with",
       // Its canvases 80 high in a wrapper as wide as the 600 px container; the wave red where
       // the peaks are and clear above them; 0.25 of 20 s is 5 s, 15 s is 75%; a click at a
       // tenth is 2 s; the region at 4-8 s is 20% to 60%, moved to 10-12 s; zoomed to 100 px a
       // second, 2000 px wide, the timeline labels the seconds in view.
       {"true", "20", "true", "80", "600", "red clear", "5.00", "15.00", "75%", "2.00", "1",
        "Chorus", "20%", "60%", "10-12", "50%", "0", "2000px", "true", "0,5",
        "-1.00,1.00,1.00,-1.00", "4", "1", "decode,interaction,ready,redrawcomplete,timeupdate",
        "0"}},
      {"svg-pan-zoom.html",
       "svg-pan-zoom (an SVG fitted, zoomed and panned by its API, its controls, the wheel and a "
       "drag, each applied on the next frame)",
       "jsdom has no createSVGMatrix, which svg-pan-zoom builds its transforms with",
       // The 200x150 viewBox fitted into 400x300 (zoom 2 in pixels); zoom(2) about the centre;
       // panBy; zoomAtPoint(4) about (100, 100); limited to 10; reset, the box at twice its
       // size; the control and the wheel zoom in by its sensitivity; a drag of (40, -10) pans
       // by it.
       {"true", "true", "null", "3", "400,300,2,200,150", "1.00", "0,0", "2,0,0,2,0,0",
        "matrix(2,0,0,2,0,0)", "2.00", "-200,-150", "4,0,0,4,-200,-150", "-170,-170",
        "4,0,0,4,-170,-170", "4.00", "-440,-440", "10.00", "1.00", "100,50,200,200", "1.50",
        "true", "true", "true", "40,-10", "2,0,0,2,40,-10", "0",
        "zoom 2.00|pan -170,-170|zoom 4.00|zoom 10.00|zoom 1.00", "true"}},
      {"markmap.html",
       "markmap over D3 (a mind map of HTML labels in foreignObjects laid out as a tree, a node "
       "folded by a click, new data, a fit)",
       "jsdom has no ResizeObserver, which markmap watches its svg with",
       // Seven nodes and six links by depth; the root left of its children, siblings one above
       // the other, leaves right of their parents, each as wide as its label measures; folded,
       // Apples hides its two; the new tree's two nodes; fitted by a zoom transform.
       {"7", "Gala,Fuji,Apples,Pears,Lemon,Citrus,Fruit", "6", "3322321", "true", "true", "true",
        "true", "true", "true", "true", "true", "true", "true", "5",
        "Apples,Pears,Lemon,Citrus,Fruit", "Only child,Root", "true", "0"}},
      {"chartjs-datalabels.html",
       "chartjs-plugin-datalabels over Chart.js (labels formatted, hidden, drawn above the bars "
       "and clicked, following new data)",
       "jsdom has no canvas: its getContext returns null and Chart.js draws nothing",
       // The formatter sees the two values display() lets through; the label's box drawn in
       // its background above the tallest bar, the bar's own colour below; a click on the label
       // is its listener's, one where the hidden label would be is nobody's.
       {"1:10,2:7", "state", "none|10 pts|7 pts", "true", "true", "label background", "bar",
        "clear", "1", "0:9,2:6", "9 pts|none|6 pts", "datalabels"}},
      {"zod.html",
       "Zod (a form's FormData validated as an ES module: refinements, coercion, flattened "
       "errors, transforms, defaults, async checks, JSON Schema)",
       "jsdom runs no module scripts (the same script over zod's index.js given to jsdom's "
       "window gives these values)",
       {"false", "password: at least 8 characters | confirm: passwords differ",
        "confirm,password", "true",
        "{\"email\":\"ada@example.test\",\"age\":36,\"password\":\"long enough\","
        "\"confirm\":\"long enough\",\"plan\":\"pro\",\"terms\":\"on\"}",
        "email:invalid_format,plan:invalid_value,terms:invalid_value",
        "{\"page\":1,\"tags\":[\"a\",\"b\"],\"sort\":\"asc\"}", "true", "ZodError", "1",
        "\u2716 Too big: expected array to have <=2 items", "name taken", "true",
        "{\"$schema\":\"https://json-schema.org/draft/2020-12/schema\",\"type\":\"object\","
        "\"properties\":{\"id\":{\"type\":\"integer\",\"minimum\":-9007199254740991,"
        "\"maximum\":9007199254740991},\"name\":{\"type\":\"string\"}},\"required\":"
        "[\"id\"],\"additionalProperties\":false}"}},
      {"qr-code-styling.html",
       "QR Code Styling (a QR code as SVG of clipped rectangles and on a canvas through that SVG "
       "as an image; raw SVG and PNG; new data)",
       "jsdom has no canvas and its Blob has no text(), which the page reads the raw SVG with",
       // A version 3 code (29 modules) at level M; its SVG's five clip paths and fills; drawn on
       // a 145 px canvas, 5 px a module, the finder's rings dark, light and dark, and all 841
       // modules read back as the code's own; a PNG; longer data needs 45 modules.
       {"true", "200", "200", "5", "#000000,#000000,#000000,#4267b2,#e9ebee", "true", "29",
        "image/svg+xml", "true", "true", "145x145", "dark", "light", "dark", "841", "0",
        "image/png", "PNG", "45", "1"}},
      {"bpmn-js.html",
       "bpmn-js's viewer (a BPMN diagram imported and drawn as SVG: its elements, labels and "
       "flows, fitted and zoomed, a marker, a click, saved as XML and SVG, broken XML refused)",
       "jsdom has no getBBox, which bpmn-js measures its viewport with",
       // Eight elements (the process, three shapes, two flows, two external labels); the task
       // 100 wide with its name inside (where its line breaks is the fonts'), the start event's
       // label below it; the first flow's waypoints; fit-viewport keeps scale 1 for a diagram
       // that fits; zoom(0.5); the marker's class; the click heard; the XML and SVG written.
       {"0", "8", "2",
        "bpmn:EndEvent,bpmn:Process,bpmn:SequenceFlow,bpmn:SequenceFlow,bpmn:StartEvent,bpmn:Task,"
        "label,label",
        "true", "100", "Pack the goods", "18", "Order received", "true", "136,118 200,118",
        "600x300", "1", "true", "0.50", "true", "true", "click pack", "true", "true", "true",
        "true", "unparsable content <bpmn:definitions det", "0"}},
      {"elkjs.html",
       "elkjs (a layered graph layout computed in a worker from its worker script, drawn as SVG, "
       "its algorithms listed, a bad graph refused)",
       "jsdom has no Worker, which elkjs runs its layout in (its bundled build in Node lays the "
       "graph out at these places)",
       // Three layers left to right, b and c one above the other; every edge orthogonal, from
       // its source's right side to its target's left; the drawing's box is the layout's less
       // its 12 px of padding each side.
       {"true", "true", "true", "true", "true", "true",
        "a:12,15.333333333333334 b:92,52 c:92,12 d:172,15.333333333333334", "224x84", "true",
        "ab:truetrue ac:truetrue bd:truetrue cd:truetrue", "4", "4", "true", "true", "true",
        "refused true"}},
      {"docx-preview.html",
       "docx-preview (a Word document made by docx in the page, rendered into the page: its "
       "sections as pages, styles, runs' formats, a table, a link, page sizes)",
       "jsdom has no TextEncoder, which docx packs its parts with",
       // Two sections, two pages in its wrapper, its style sheet beside them; the paragraphs'
       // text; the heading's style class, a bold, an italic red run, the centred paragraph;
       // the table's cells 3000 twips (150 pt) wide; the link; A4 (11906 by 16838 twips) with
       // margins of 1440 twips, in points.
       {"2", "true", "true", "article",
        "Quarterly report|Hello bold and italic|Region|Sales|North|120|a link", "docx_heading1",
        "bold", "italic", "rgb(255, 0, 0)", "center", "2", "Region,Sales,North,120", "150pt",
        "https://example.test/", "Second page", "595.3pt", "841.9pt", "72pt"}},
      {"jointjs.html",
       "JointJS (two rectangles and a link on a paper: views measured, an element moved, found at "
       "a point, clicked, the graph as JSON and back, a cell removed)",
       "jsdom's SVG lacks what JointJS's vector layer is made of (no getBBox, getCTM or "
       "createSVGMatrix): it fails as it draws its first view",
       // Three cells, three views; the rectangle's box; the link between the two right and
       // left sides, 200 long; moved to (400, 200), the link runs from Hello's bottom edge to
       // World's top edge along the line of their centres; the view at (150, 50) is Hello's;
       // the click is a pointerclick; the copy's places; removed, Hello takes its link along.
       {"true", "3", "3", "100%", "{\"x\":100,\"y\":30,\"width\":100,\"height\":40}",
        "M 200 50 L 400 50", "200", "blue", "World", "M 185.29 70 L 414.71 200", "Hello", "World",
        "1", "click Hello", "standard.Rectangle,standard.Rectangle,standard.Link",
        "100,30 400,200", "1", "1", "removed"}},
  };
  return *pages;
}

// Where the renderer is known to end otherwise today, and why. A page
// here must still differ: one that comes to agree leaves the list.
const std::map<std::string, std::string>& KnownDifferences() {
  static const auto* const differences = new std::map<std::string, std::string>{
      {"tinykeys.html",
       "the engine (SpiderMonkey 102) has no RegExp v flag, which tinykeys' bundle uses: the "
       "script fails to parse and no key is bound"},
      {"html2canvas.html",
       "nothing is laid out: a range of text has no client rectangles, so html2canvas finds no "
       "place to draw the text at"},
  };
  return *differences;
}

// Where jsdom's serialised document is wrong, what a browser writes
// instead, and why: {page, {jsdom's text, the right text, reason}}.
struct DomCorrection {
  std::string jsdom_text;
  std::string right_text;
  std::string reason;
};
const std::map<std::string, DomCorrection>& DomCorrections() {
  static const auto* const corrections = new std::map<std::string, DomCorrection>{
      {"datatables.html",
       {"data-dt-idx=\"last\">\u00bb</button></nav></div></div></div></div>",
        "data-dt-idx=\"last\">\u00bb</button></nav></div></div></div><div style=\"width: "
        "100%; height: 0px;\" class=\"dt-autosize\"></div></div>",
        "jsdom has no ResizeObserver: a browser's DataTables adds the empty div it watches "
        "its wrapper's width with"}},
      {"anime.html",
       {"stroke-dasharray=\"31.41592653589793\"", "stroke-dasharray=\"31.415925979614258\"",
        "jsdom has no getTotalLength, so anime.js works out the circle's 2\u03c0r itself; "
        "SVG's getTotalLength gives it as a float"}},
      {"autocomplete.html",
       {"<p id=\"picked\">Sauce - Thousand Island #0</p>",
        "<p id=\"picked\">Tea - Earl Grey #1</p>",
        "jsdom's closest(\"LI\") finds no item, so the click selects nothing (see its results)"}},
      {"glide.html",
       {"<ul class=\"glide__slides\" style=\"-webkit-transform: translate3d(NaNpx, 0px, 0px);\">",
        "<ul class=\"glide__slides\" style=\"\">",
        "jsdom lays nothing out: Glide's move over a 0 px track is NaN px, which jsdom keeps "
        "(under the prefixed name, which destroy() does not clear); in a browser destroy() "
        "leaves the style empty"}},
      {"timeago.html",
       {"timeago-id=\"1\"></time><time class=\"ago\" datetime=\"2024-04-28T12:00:00Z\" "
        "timeago-id=\"2\"></time>\n<time class=\"ago\" datetime=\"2024-06-01T12:00:00Z\" "
        "timeago-id=\"3\"></time><span class=\"ago\" datetime=\"1714564800000\" "
        "timeago-id=\"4\"></span>",
        "timeago-id=\"1\">30 seconds ago</time><time class=\"ago\" "
        "datetime=\"2024-04-28T12:00:00Z\" timeago-id=\"2\">3 days ago</time>\n<time "
        "class=\"ago\" datetime=\"2024-06-01T12:00:00Z\" timeago-id=\"3\">in 1 month</time><span "
        "class=\"ago\" datetime=\"1714564800000\" timeago-id=\"4\">just now</span>",
        "jsdom has no innerText, which timeago.js writes each node's words with"}},
      {"micromodal.html",
       {"<body style=\"overflow: hidden;\">",
        "<body style=\"overflow: hidden; touch-action: none;\">",
        "jsdom's style has no touchAction, so Micromodal's scroll lock writes its touch-action "
        "to an expando; a browser's style takes it"}},
      {"notyf.html",
       {"border: 0px; height: 1px;", "border: 0px; clip: rect(0px, 0px, 0px, 0px); height: 1px;",
        "cssstyle reads only the comma form of rect() and drops Notyf's clip: rect(0 0 0 0), "
        "which a browser keeps"}},
      {"noty.html",
       {"<body><div class=\"noty_modal noty_modal_close\"></div>", "<body>",
        "jsdom runs no CSS animations: Noty takes the closed modal's backdrop out at the end of "
        "its closing animation, which jsdom never sends"}},
  };
  return *corrections;
}

// Where jsdom's results are wrong, what a browser gives instead, and why:
// {page, {reason, {position in the results, jsdom's value, the right one}...}}.
struct ResultCorrection {
  std::string reason;
  std::vector<std::tuple<size_t, std::string, std::string>> values;
};
const std::map<std::string, ResultCorrection>& ResultCorrections() {
  static const auto* const corrections = new std::map<std::string, ResultCorrection>{
      {"slim-select.html",
       {"jsdom has no innerText, which Slim Select writes the chosen option's text with",
        {{3, "", "Banana"}, {11, "", "Date"}}}},
      {"select2.html",
       {"jsdom lays nothing out: its root is 0 high and scrolls 0, so Select2 finds no "
        "scrolling ancestor to watch as its dropdown opens; a browser's root, as high as its "
        "content, scrolls the viewport's height, and Select2 keeps its scroll position (one "
        "element more numbered, the root among them)",
        {{32, "17", "18"}, {33, "false", "true"}}}},
      {"ag-grid.html",
       {"jsdom has no document.fonts, so AG Grid takes it for a server and themes nothing: "
        "its six legacy style sheets stay in the head; in a browser it themes the grid itself "
        "and takes them out",
        {{19, "6", "0"}, {20, "6", "0"}}}},
      {"zepto.html",
       {"jsdom drops the first declaration after a ';' that starts a style's text or follows "
        "another (Zepto's css() appends \";color:red;...\" to cssText); CSS skips the empty one",
        {{18, "canvastext", "red"},
         {19, "margin-left: 4px; display: none;", "color: red; margin-left: 4px; display: none;"},
         {22, "margin-left: 4px;", "color: red; margin-left: 4px;"}}}},
      {"sweetalert2.html",
       {"jsdom lays nothing out: the popup, var(--swal2-width) (32em) wide, has no width there, "
        "so SweetAlert2 finds it hidden; a browser's popup is 512px wide and shown, before its "
        "validation message and after",
        {{0, "false", "true"}, {13, "false", "true"}}}},
      {"tagify.html",
       {"jsdom has no isContentEditable, which the page reads off Tagify's editable field",
        {{6, "undefined", "true"}}}},
      {"masonry.html",
       {"jsdom's computed style keeps a height in em as written (\"4em\"), which Masonry reads "
        "as 4 px; a browser computes 40px (at the item's 10px font), so the column under it "
        "ends 36 px lower and the items placed after it move with it",
        {{6, "a:0px,0px b:100px,0px c:200px,0px d:200px,30px e:0px,50px w:0px,80px",
          "a:0px,0px b:100px,0px c:200px,0px d:200px,30px e:0px,50px w:0px,90px"},
         {7, "110px", "120px"},
         {8, "a:0px,0px c:100px,0px d:200px,0px e:100px,30px w:0px,50px",
          "a:0px,0px c:100px,0px d:200px,0px e:100px,30px w:0px,70px"},
         {9, "80px", "100px"},
         {12, "p:0px,0px a:100px,0px c:200px,0px d:0px,30px e:200px,30px w:100px,50px",
          "p:0px,0px a:100px,0px c:200px,0px d:0px,30px e:200px,30px w:100px,70px"},
         {13, "90px", "100px"}}}},
      {"body-scroll-lock.html",
       {"jsdom lays nothing out: its root's clientWidth is 0, so body-scroll-lock takes the whole "
        "innerWidth (1024) for the scroll bar's width and pads the body by it; a browser's root "
        "is the viewport, and with no bar drawn there is no gap",
        {{7, "1024px", ""}}}},
      {"nprogress.html",
       {"jsdom's style has WebkitTransform but no WebkitPerspective, so NProgress takes it for a "
        "browser without 3D transforms and moves its bar by translate(); a browser has both",
        {{6, "translate(-39.99999999999999%,0)", "translate3d(-39.99999999999999%,0,0)"}}}},
      {"timeago.html",
       {"jsdom has no innerText, which timeago.js writes each node's words with (and reads back)",
        {{10, "|||", "30 seconds ago|3 days ago|in 1 month|just now"},
         {12, "|||", "30 seconds ago|3 days ago|in 1 month|just now"}}}},
      {"dompurify.html",
       {"jsdom's forms have no named properties, so DOMPurify's clobbering check passes a form "
        "whose inputs are named \"attributes\" and \"nodeName\"; in HTML they clobber the "
        "form's members and the sanitiser removes it",
        {{11, "<form><input><input></form>", ""}}}},
      {"clipboard.html",
       {"jsdom has no queryCommandSupported, so clipboard.js finds no copy or cut; a browser "
        "supports both (the page's clicks are no act of the user's, so nothing is copied)",
        {{0, "false", "true"}, {1, "false", "true"}}}},
      {"squire.html",
       {"once Squire focuses the editor, jsdom's selection is left collapsed at the editor's "
        "start instead of around the word Squire made bold, so hasFormat reads no bold; a "
        "browser keeps the word selected",
        {{4, "false", "true"}}}},
      {"bootstrap.html",
       {"jsdom lays nothing out, so Bootstrap takes every element for hidden: it gives the "
        "focus back to no trigger once the modal closes, and moves it to no dropdown item",
        {{10, "dialog", "open"}, {20, "null", "#a"}}}},
      {"a11y-dialog.html",
       {"jsdom lays nothing out: no element has a client rectangle, so a11y-dialog finds nothing "
        "focusable in the dialog and a Tab from its last field only stays there; a browser wraps "
        "to the first (the close button)",
        {{8, "accept", "close"}}}},
      {"tingle.html",
       {"jsdom's KeyboardEvent takes no keyCode from its init dictionary and its which stays 0, "
        "so tingle.js (which closes on which 27) does not hear Escape; a browser's which is 27",
        {{10, "true", "false"},
         {11, "open,button,before,close,open", "open,button,before,close,open,before,close"},
         {13, "open,button,before,close,open,open,before,close",
          "open,button,before,close,open,before,close,open,before,close"}}}},
      {"autocomplete.html",
       {"jsdom's closest() matches no element for an upper-case type selector (\"LI\"), which "
        "autoComplete.js finds the clicked item with; in HTML it matches the li",
        {{16, "Sauce - Thousand Island #0", "Tea - Earl Grey #1"}}}},
  };
  return *corrections;
}

// Where jsdom says it lacks a call a library makes in passing (which the
// page's results do not depend on): {page, {the notice, reason}}, a row
// per notice.
struct JsdomNotice {
  std::string notice;
  std::string reason;
};
const std::multimap<std::string, JsdomNotice>& JsdomNotices() {
  static const auto* const notices = new std::multimap<std::string, JsdomNotice>{
      {"jodit.html",
       {"Not implemented: window.focus",
        "Jodit focuses the window before it puts a selection back; jsdom's does nothing"}},
      {"jodit.html",
       {"Not implemented: window.scrollTo",
        "Jodit scrolls its editor's selection into view; jsdom scrolls nothing"}},
      {"tingle.html",
       {"Not implemented: window.scrollTo",
        "tingle.js puts the scroll position back as its modal closes; jsdom scrolls nothing"}},
      {"split-type.html",
       {"Not implemented: window.scrollTo",
        "SplitType puts the scroll position back after each split; jsdom scrolls nothing"}},
      {"vega.html",
       {"Not implemented: HTMLCanvasElement.prototype.getContext (without installing the canvas "
        "npm package)",
        "Vega measures its labels on a 2D context and estimates them where there is none; the page "
        "reads no width"}},
  };
  return *notices;
}

class LibraryPagesMainJobTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(content::ReferencePackages().Append("dompurify"))) {
      GTEST_SKIP() << "the reference packages are not installed (npm ci in "
                      "platform/renderer/test/js; the test command does it)";
    }
    launcher_ = fs::canonical(base::test::BuildRoot()) /
                "Talvex Browser.app/Contents/MacOS/Talvex Browser";
    ASSERT_TRUE(fs::exists(launcher_)) << launcher_;
    char pattern[] = "/tmp/talvex_library_pages_test_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    scratch_ = fs::canonical(pattern);
    ASSERT_TRUE(base::WriteFile(base::FilePath((scratch_ / "list.txt").string()),
                                "||ad-network.test^\n"));
    ASSERT_TRUE(site_.Start());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // Loads each page in a main job of its own, a few at a time; the main
  // jobs' standard output by page.
  std::map<std::string, std::string> RunMainJobs(const std::vector<std::string>& files) {
    std::map<std::string, std::string> outputs;
    std::mutex lock;
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i = next++; i < files.size(); i = next++) {
        const std::string& file = files[i];
        const fs::path run = scratch_ / file;
        fs::create_directories(run / "home");
        base::LaunchOptions options;
        // The browser keeps per-user state in the user's Library folder:
        // a home of its own keeps the machine's user untouched.
        options.environment["HOME"] = (run / "home").string();
        std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
            {launcher_.string(), "--user-data-dir=" + (run / "ud").string(), "--headless",
             "--filter-list=" + (scratch_ / "list.txt").string(),
             "--host-resolver-rules=MAP site.test 127.0.0.1", "--page-settle-ms=2000",
             site_.PageURL(file)},
            options, base::Seconds(120), 4u << 20);
        std::lock_guard<std::mutex> hold(lock);
        outputs[file] = !output                    ? "the main job did not finish"
                        : output->exit_code != 0 ? "exit " + std::to_string(output->exit_code) +
                                                       "\n" + output->output
                                                 : output->output;
      }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
      workers.emplace_back(work);
    }
    for (std::thread& worker : workers) {
      worker.join();
    }
    return outputs;
  }

  // The document line of the main job's report for `file`, and no console
  // error after it.
  static void ExpectNoScriptFailed(const std::string& output, const std::string& file) {
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("/page/" + file + "\tscripts run "), std::string::npos);
    EXPECT_NE(output.find(", scripts failed 0,"), std::string::npos);
    EXPECT_EQ(output.find("console error:"), std::string::npos);
  }

  fs::path launcher_;
  fs::path scratch_;
  LibrarySite site_;
};

std::vector<base::FilePath> PagePaths(const std::vector<std::string>& files) {
  std::vector<base::FilePath> paths;
  for (const std::string& file : files) {
    paths.push_back(LibraryPagesDir().Append(file));
  }
  return paths;
}

TEST_F(LibraryPagesMainJobTest, EachLibraryPageEndsAsInJsdom) {
  std::vector<std::string> files;
  std::vector<std::string> jsdom_files;
  for (const LibraryPage& page : Pages()) {
    files.push_back(page.file);
    if (!page.jsdom_cannot_run) {
      jsdom_files.push_back(page.file);
    }
  }
  std::optional<base::Value::Dict> jsdom = content::RunJsdomReference(PagePaths(jsdom_files));
  if (!jsdom) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  const std::map<std::string, std::string> outputs = RunMainJobs(files);
  for (const LibraryPage& page : Pages()) {
    SCOPED_TRACE(std::string(page.file) + ": " + page.library);
    const base::Value::Dict* reference = jsdom->FindDict(page.file);
    ASSERT_TRUE(reference || page.jsdom_cannot_run);
    const std::string& output = outputs.at(page.file);
    const std::optional<std::string> report = site_.Report(page.file);
    std::optional<base::Value::Dict> ours =
        report ? base::JSONReader::ReadDict(*report) : std::nullopt;
    std::string expected_dom = reference ? *reference->FindString("dom") : std::string();
    if (auto correction = DomCorrections().find(page.file); correction != DomCorrections().end()) {
      SCOPED_TRACE(correction->second.reason);
      const size_t at = expected_dom.find(correction->second.jsdom_text);
      ASSERT_NE(at, std::string::npos) << "jsdom no longer writes " << correction->second.jsdom_text;
      expected_dom.replace(at, correction->second.jsdom_text.size(), correction->second.right_text);
    }
    base::Value::List expected;
    if (page.jsdom_cannot_run) {
      for (const std::string& value : page.results) {
        expected.Append(value);
      }
    } else {
      base::Value::List errors = reference->FindList("errors")->Clone();
      const auto [first_notice, end_notice] = JsdomNotices().equal_range(page.file);
      for (auto notice = first_notice; notice != end_notice; ++notice) {
        SCOPED_TRACE(notice->second.reason);
        const std::string& text = notice->second.notice;
        const size_t before = errors.size();
        errors.EraseIf([&text](const base::Value& error) { return error.GetString() == text; });
        EXPECT_LT(errors.size(), before) << "jsdom no longer says " << text;
      }
      EXPECT_TRUE(errors.empty()) << "jsdom: " << errors.front().GetString();
      expected = reference->FindList("results")->Clone();
      if (auto correction = ResultCorrections().find(page.file);
          correction != ResultCorrections().end()) {
        SCOPED_TRACE(correction->second.reason);
        for (const auto& [at, jsdoms, right] : correction->second.values) {
          ASSERT_LT(at, expected.size());
          ASSERT_EQ(expected[at], base::Value(jsdoms)) << "jsdom no longer gives this at " << at;
          expected[at] = base::Value(right);
        }
      }
    }
    const bool agrees =
        output.find(", scripts failed 0,") != std::string::npos &&
        output.find("console error:") == std::string::npos && ours &&
        *ours->FindList("results") == expected &&
        (page.jsdom_cannot_run || *ours->FindString("dom") == expected_dom);
    if (auto known = KnownDifferences().find(page.file); known != KnownDifferences().end()) {
      EXPECT_FALSE(agrees) << "agrees now: take it off the known differences";
      continue;
    }
    ExpectNoScriptFailed(output, page.file);
    ASSERT_TRUE(ours) << "the page sent no report\n" << output;
    if (page.jsdom_cannot_run) {
      SCOPED_TRACE(page.jsdom_cannot_run);
      EXPECT_EQ(*ours->FindList("results"), expected);
      continue;
    }
    EXPECT_EQ(*ours->FindList("results"), expected);
    EXPECT_EQ(*ours->FindString("dom"), expected_dom);
  }
}

// The sanitiser's own list of dangerous inputs (its README's, each with
// what the README says it becomes) and the markup pages most often get
// wrong: in the browser every output equals jsdom's, none keeps a script,
// a handler or a javascript: URL, and the README's six are as published.
TEST_F(LibraryPagesMainJobTest, TheSanitizerDisarmsItsOwnListOfDangerousInputsAsInJsdom) {
  const std::string file = "dompurify-dangerous.html";
  std::optional<base::Value::Dict> jsdom = content::RunJsdomReference(PagePaths({file}));
  if (!jsdom) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  const base::Value::Dict* reference = jsdom->FindDict(file);
  ASSERT_TRUE(reference);
  const std::map<std::string, std::string> outputs = RunMainJobs({file});
  ExpectNoScriptFailed(outputs.at(file), file);
  const std::optional<std::string> report = site_.Report(file);
  ASSERT_TRUE(report) << "the page sent no report\n" << outputs.at(file);
  std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(*report);
  ASSERT_TRUE(ours) << *report;
  const base::Value::List& results = *ours->FindList("results");
  // Where the renderer's parser departs from the HTML standard's: it keeps
  // foreign content open at a </p> (the standard now closes it), so the
  // markup the sanitiser sees is another tree; what it gives is still inert.
  const std::pair<const char*, const char*> kParserDepartures[] = {
      {"<svg></svg><p></p><img src=\"1\">\"&gt;", "<svg><style><a></a></style></svg>"},
  };
  // Where jsdom lacks what the sanitiser's clobbering check reads: its
  // forms have no named properties, so a form whose inputs are named
  // "attributes" and "removeChild" passes; in HTML they clobber the form's
  // members and the sanitiser removes it.
  const std::pair<const char*, const char*> kJsdomFormsUnnamed[] = {
      {"<form><input><input></form><img src=\"x\">", "<img src=\"x\">"},
  };
  base::Value::List expected = reference->FindList("results")->Clone();
  for (const auto& [jsdoms, right] : kJsdomFormsUnnamed) {
    auto it = std::find(expected.begin(), expected.end(), base::Value(jsdoms));
    ASSERT_NE(it, expected.end()) << "jsdom no longer gives " << jsdoms;
    *it = base::Value(right);
  }
  for (const auto& [jsdoms, ours_value] : kParserDepartures) {
    auto it = std::find(expected.begin(), expected.end(), base::Value(jsdoms));
    ASSERT_NE(it, expected.end()) << "jsdom no longer gives " << jsdoms;
    *it = base::Value(ours_value);
  }
  EXPECT_EQ(results, expected);
  ASSERT_GE(results.size(), 6u);
  const char* const kPublished[] = {
      "<img src=\"x\">",
      "<svg><g></g></svg>",
      "<p>abc</p>",
      "<math><mi></mi></math>",
      "<table><tbody><tr><td>HELLO</td></tr></tbody></table>",
      "<ul><li><a href=\"//google.com\">click</a></li></ul>",
  };
  for (size_t i = 0; i < std::size(kPublished); ++i) {
    EXPECT_EQ(results[i].GetString(), kPublished[i]);
  }
  for (const base::Value& output : results) {
    SCOPED_TRACE(output.GetString());
    const std::string lower = base::ToLowerASCII(output.GetString());
    EXPECT_EQ(lower.find("<script"), std::string::npos);
    EXPECT_EQ(lower.find("javascript:"), std::string::npos);
    for (const char* handler : {" onerror", " onload", " onclick", " onmouseover", " ontoggle",
                                " onfocus", "/onload"}) {
      EXPECT_EQ(lower.find(handler), std::string::npos) << handler;
    }
  }
  EXPECT_EQ(results.back().GetString(), "supported true");
}

}  // namespace
