// Real libraries in real pages: the npm builds a site would serve (React
// with ReactDOM, Vue, Preact, lodash) load through the frame's network as
// scripts of a page, run their own kind of example without a script error,
// and react to input the test dispatches afterwards. The packages are
// test-only references, pinned by platform/renderer/test/js's lock file;
// without them installed the tests skip and say so.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/process/process.h"
#include "base/synchronization/waitable_event.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/test/test_data_util.h"
#include "base/test/test_future.h"
#include "content/common/frame_network.mojom.h"
#include "content/public/renderer/content_renderer_client.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/receiver_set.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"
#include "renderer/bindings/script_context.h"
#include "renderer/frame/render_frame.h"
#include "renderer/frame/render_thread.h"
#include "renderer/test/library_site.h"
#include "base/test/required_tool.h"

namespace content {
namespace {

class LibraryPageTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!base::PathExists(ReferencePackages().Append("react"))) {
      SKIP_OR_FAIL_WITHOUT_TOOL(
          "the reference packages are not installed (npm ci in "
          "platform/renderer/test/js; the test command does it)");
    }
    script::ScriptBudget budget;
    budget.run_time_limit = std::chrono::milliseconds(10000);
    budget.heap_limit_bytes = 256u << 20;
    site_ = std::make_unique<SiteRenderer>(budget);
    ASSERT_TRUE(site_->started());
  }

  // Serves the package file at https://site.test/<path>.
  void ServePackageFile(const std::string& path) {
    std::string body;
    ASSERT_TRUE(base::ReadFileToString(ReferencePackages().Append(path), &body)) << path;
    site_->network().Serve("https://site.test/" + path, std::move(body));
  }

  mojom::FrameLoadReportPtr Commit(const std::string& html) { return site_->Commit(html); }

  // Runs `source` in the page's main world as a task of the renderer, after
  // the tasks the page queued so far; its completion value (a string as
  // it is, anything else as JSON), or "error: <message>".
  std::string Evaluate(const std::string& source) {
    std::string out;
    base::WaitableEvent done;
    site_->thread().task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](FrameCatchingClient* client, const std::string& source,
                          std::string* out, base::WaitableEvent* done) {
                         script::ScriptContext* world = client->frame()->MainWorldContext();
                         script::ScriptResult result = world->Execute(source, "test");
                         if (!result.ok()) {
                           *out = "error: " + result.error->message;
                         } else if (result.value.is_string()) {
                           *out = result.value.GetString();
                         } else {
                           if (!base::JSONWriter::Write(result.value, out)) {
                             *out = "error: not JSON";
                           }
                         }
                         done->Signal();
                       },
                       &site_->client(), source, &out, &done));
    done.Wait();
    return out;
  }

  // Evaluates `source` until it gives `expected` (the page's own tasks run
  // between tries), or gives the last value.
  std::string EvaluateUntil(const std::string& source, const std::string& expected) {
    std::string value;
    for (int attempt = 0; attempt < 100; ++attempt) {
      value = Evaluate(source);
      if (value == expected) {
        break;
      }
      base::PlatformThread::Sleep(base::Milliseconds(10));
    }
    return value;
  }

  static std::string Errors(const std::vector<std::string>& errors) {
    std::string joined;
    for (const std::string& error : errors) {
      joined += error + "\n";
    }
    return joined;
  }
  static std::string FirstError(const mojom::FrameLoadReportPtr& report) {
    return Errors(report->console_errors);
  }

  // The console errors since the load's report (script errors of the
  // page's later tasks among them).
  std::vector<std::string> LaterConsoleErrors() {
    std::vector<std::string> errors;
    base::WaitableEvent done;
    site_->thread().task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::vector<std::string>* errors, base::WaitableEvent* done) {
                         *errors = RenderThread::Get()->TakeConsoleErrors();
                         done->Signal();
                       },
                       &errors, &done));
    done.Wait();
    return errors;
  }

  // Writes the canvas `canvas_expression` names as test_output/<name>.png
  // for a person to look at.
  void WriteCanvasPng(const std::string& canvas_expression, const std::string& name) {
    const std::string data_url = Evaluate(canvas_expression + ".toDataURL()");
    const std::string prefix = "data:image/png;base64,";
    ASSERT_TRUE(data_url.starts_with(prefix)) << data_url.substr(0, 80);
    std::string png;
    ASSERT_TRUE(base::Base64Decode(data_url.substr(prefix.size()), &png));
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(base::WriteFile(dir.AppendASCII(name + ".png"), png));
  }

  base::test::TaskEnvironment env_;
  std::unique_ptr<SiteRenderer> site_;
};

// React 18 with ReactDOM's UMD builds: a stateful component renders a list
// through createRoot, and a click the test dispatches afterwards goes
// through React's own event delegation at the root into the component's
// handler, whose state change renders the list again.
TEST_F(LibraryPageTest, ReactRendersAStatefulListAndReactsToAClick) {
  for (const char* build : {"development", "production.min"}) {
    SCOPED_TRACE(build);
    ServePackageFile(std::string("react/umd/react.") + build + ".js");
    ServePackageFile(std::string("react-dom/umd/react-dom.") + build + ".js");
    mojom::FrameLoadReportPtr report = Commit(std::string(R"(<html><head>
        <script src="/react/umd/react.)") + build + R"(.js"></script>
        <script src="/react-dom/umd/react-dom.)" + build + R"(.js"></script>
        </head><body><div id="root"></div><script>
        const e = React.createElement;
        function List() {
          const [items, setItems] = React.useState(['one', 'two']);
          const [clicks, setClicks] = React.useState(0);
          React.useEffect(() => { document.title = 'clicks ' + clicks; }, [clicks]);
          return e('div', {className: 'list'},
                   e('ul', null, items.map((item, i) => e('li', {key: item, 'data-i': i}, item))),
                   e('button', {id: 'add', onClick: () => {
                     setItems(old => old.concat(['item' + old.length]));
                     setClicks(c => c + 1);
                   }}, 'add'));
        }
        ReactDOM.createRoot(document.getElementById('root')).render(e(List));
        </script></body></html>)");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
    const std::string rendered =
        R"(<div class="list"><ul><li data-i="0">one</li><li data-i="1">two</li></ul>)"
        R"(<button id="add">add</button></div>)";
    EXPECT_EQ(EvaluateUntil("document.getElementById('root').innerHTML", rendered), rendered);
    EXPECT_EQ(Evaluate("document.getElementById('add').dispatchEvent("
                       "new Event('click', {bubbles: true, cancelable: true})); 'sent'"),
              "sent");
    EXPECT_EQ(EvaluateUntil("Array.from(document.querySelectorAll('li'), li => li.textContent)"
                            ".join(',') + ' ' + document.title",
                            "one,two,item2 clicks 1"),
              "one,two,item2 clicks 1");
    EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// Vue 3's global build compiles the page's own template at run time: a
// list with bound classes, a click handler that grows it and shows a
// v-if block, and a v-model input the test types into (the value set and
// an input event, as the user's typing gives).
TEST_F(LibraryPageTest, VueCompilesThePagesTemplateAndReactsToClicksAndInput) {
  ServePackageFile("vue/dist/vue.global.prod.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <script src="/vue/dist/vue.global.prod.js"></script></head><body>
      <div id="app"><ul><li v-for="(item, i) in items" :key="item" :class="{odd: i % 2}">{{ item }}</li></ul>
      <button id="add" @click="add">add {{ count }}</button><p v-if="count > 0">clicked</p>
      <input id="name" v-model="name"><span id="echo">{{ name.toUpperCase() }}</span></div>
      <script>
      Vue.createApp({
        data() { return {items: ['one', 'two'], count: 0, name: 'x'}; },
        methods: { add() { this.items.push('item' + this.items.length); this.count++; } },
      }).mount('#app');
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  const std::string mounted =
      R"(<ul><li class="">one</li><li class="odd">two</li></ul><button id="add">add 0</button>)"
      R"(<!----><input id="name"><span id="echo">X</span>)";
  EXPECT_EQ(EvaluateUntil("document.getElementById('app').innerHTML", mounted), mounted);
  // The input shows the model's value (a property, not the attribute).
  EXPECT_EQ(Evaluate("document.getElementById('name').value"), "x");
  Evaluate("document.getElementById('add').dispatchEvent(new Event('click', {bubbles: true}));"
           "const input = document.getElementById('name'); input.value = 'vue';"
           "input.dispatchEvent(new Event('input', {bubbles: true}));");
  const std::string updated =
      R"(<ul><li class="">one</li><li class="odd">two</li><li class="">item2</li></ul>)"
      R"(<button id="add">add 1</button><p>clicked</p><input id="name"><span id="echo">VUE</span>)";
  EXPECT_EQ(EvaluateUntil("document.getElementById('app').innerHTML", updated), updated);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
}

// Preact with its hooks (UMD builds): a counter renders HTML and SVG
// children, and a click the test dispatches renders it again.
TEST_F(LibraryPageTest, PreactRendersWithHooksAndReactsToAClick) {
  ServePackageFile("preact/dist/preact.min.umd.js");
  ServePackageFile("preact/hooks/dist/hooks.umd.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <script src="/preact/dist/preact.min.umd.js"></script>
      <script src="/preact/hooks/dist/hooks.umd.js"></script></head><body><div id="app"></div>
      <script>
      const {h, render} = preact;
      function Counter() {
        const [n, setN] = preactHooks.useState(0);
        return h('div', null, h('span', {class: 'n'}, 'count ' + n),
                 h('button', {id: 'inc', onClick: () => setN(n + 1)}, '+'),
                 h('svg', {width: 10}, h('circle', {r: 2})));
      }
      render(h(Counter), document.getElementById('app'));
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Evaluate("document.getElementById('app').innerHTML"),
            R"(<div><span class="n">count 0</span><button id="inc">+</button>)"
            R"(<svg width="10"><circle r="2"></circle></svg></div>)");
  // SVG children are SVG elements to the page.
  EXPECT_EQ(Evaluate("const c = document.querySelector('circle');"
                     "[c instanceof SVGElement, c.namespaceURI].join(' ')"),
            "true http://www.w3.org/2000/svg");
  Evaluate("document.getElementById('inc').dispatchEvent(new Event('click'))");
  EXPECT_EQ(EvaluateUntil("document.querySelector('.n').textContent", "count 1"), "count 1");
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
}

// Chart.js draws on the 2D context with the stroke state its axes and
// grids need (dashes, caps, joins, clips, the text direction): a bar chart
// and a line chart with dashed grid lines and point styles draw without a
// script error, their bars and lines land in their colours, the dashed
// grid leaves gaps, and both are written to test_output for a person to
// look at.
TEST_F(LibraryPageTest, ChartJsDrawsBarAndLineChartsWithDashedGrids) {
  ServePackageFile("chart.js/dist/chart.umd.min.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <script src="/chart.js/dist/chart.umd.min.js"></script></head><body>
      <canvas id="bar" width="400" height="200"></canvas>
      <canvas id="line" width="400" height="200"></canvas>
      <script>
      const options = {animation: false, responsive: false, devicePixelRatio: 1};
      const dashed = {grid: {color: 'rgb(200, 200, 200)', tickBorderDash: [2, 2]},
                      border: {dash: [6, 6], color: 'rgb(120, 120, 120)'}};
      window.bar = new Chart(document.getElementById('bar'), {
        type: 'bar',
        data: {labels: ['Red', 'Blue', 'Yellow', 'Green', 'Purple', 'Orange'],
               datasets: [{label: '# of Votes', data: [12, 19, 3, 5, 2, 3], borderWidth: 1,
                           backgroundColor: 'rgb(54, 162, 235)', borderColor: 'rgb(54, 162, 235)'}]},
        options: {...options, plugins: {title: {display: true, text: 'Votes'}},
                  scales: {y: {beginAtZero: true, ...dashed}, x: dashed}},
      });
      window.line = new Chart(document.getElementById('line'), {
        type: 'line',
        data: {labels: ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun'],
               datasets: [{label: 'Visits', data: [3, 9, 4, 12, 7, 10], borderDash: [8, 4],
                           borderColor: 'rgb(255, 99, 132)', backgroundColor: 'rgba(255, 99, 132, 0.3)',
                           fill: true, pointStyle: 'rectRot', pointRadius: 5, borderJoinStyle: 'round',
                           borderCapStyle: 'round', tension: 0.3},
                          {label: 'Sales', data: [5, 4, 8, 6, 11, 9], borderColor: 'rgb(75, 192, 192)',
                           pointStyle: 'star', pointRadius: 6, stepped: false}]},
        options: {...options, scales: {y: dashed, x: dashed},
                  plugins: {legend: {rtl: true, labels: {usePointStyle: true}}}},
      });
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  // A pixel's colour as "r,g,b,a".
  Evaluate(
      "window.pixel = (id, x, y) => Array.from(document.getElementById(id).getContext('2d')"
      "  .getImageData(Math.round(x), Math.round(y), 1, 1).data).join(); ''");
  EXPECT_EQ(Evaluate("(() => { const b = bar.getDatasetMeta(0).data[1];"
                     "return pixel('bar', b.x, (b.y + b.base) / 2); })()"),
            "54,162,235,255");
  // The line's dashes: along the first segment of the first data set some
  // pixels are its colour and some are not.
  EXPECT_EQ(Evaluate("(() => { const [p, q] = line.getDatasetMeta(0).data;"
                             "const seen = new Set();"
                             "for (let t = 0.2; t < 0.8; t += 0.01) {"
                             "  const [r, g, bl, a] = pixel('line', p.x + (q.x - p.x) * t,"
                             "                              p.y + (q.y - p.y) * t).split(',');"
                             "  seen.add(r > 200 && g < 150 ? 'line' : 'gap');"
                             "}"
                             "return [...seen].sort().join(); })()"),
            "gap,line");
  // The dashed grid line at 15 votes, across the first bar's column (whose
  // bar stops at 12): grid-coloured dashes and clear gaps.
  EXPECT_EQ(Evaluate("(() => { const area = bar.chartArea;"
                     "const row = Math.floor(bar.scales.y.getPixelForValue(15));"
                     "const kinds = new Set();"
                     "for (let x = area.left + 2; x < area.left + area.width / 6 - 2; ++x) {"
                     "  const [r, g, b, a] = pixel('bar', x, row).split(',').map(Number);"
                     "  kinds.add(a === 0 ? 'gap' : Math.abs(r - 200) < 30 && r === b ? 'dash' : 'other');"
                     "}"
                     "return [...kinds].sort().join(); })()"),
            "dash,gap");
  EXPECT_EQ(Evaluate("[bar.legend.legendItems.map(i => i.text).join(), "
                     " line.legend.legendItems.map(i => i.text).join()].join(' / ')"),
            "# of Votes / Visits,Sales");
  for (const char* id : {"bar", "line"}) {
    WriteCanvasPng(std::string("document.getElementById('") + id + "')",
                   std::string("chartjs_") + id + "_chart");
  }
}

// Leaflet draws its vector layers with SVG where an svg element has
// createSVGRect (no renderer is chosen without it, and adding a layer
// throws): a map with a marker, a circle and a polyline. Nothing is laid
// out here, so the page gives its map container the size a laid-out
// 400x300 div would have. jsdom cannot run it (it has no createSVGRect),
// so the expected values are worked out by hand from the Web Mercator
// projection at zoom 13 (256 * 2^13 pixels round the world; the view's
// origin is the centre's pixel less half the size, rounded): the marker's
// and the polyline's points are their rounded pixels less the origin,
// (1047852, 697229); the circle's centre is the midpoint of the pixels of
// the latitudes 500 m north and south of it, 42.09 pixels each way. The
// paths' boxes are measured by getBBox over their d, and the page draws
// what it read back (the paths as Path2D, the marker's own image) to
// test_output/leaflet_map.png.
TEST_F(LibraryPageTest, LeafletDrawsAMarkerACircleAndAPolylineWithSvg) {
  ServePackageFile("leaflet/dist/leaflet.js");
  ServePackageFile("leaflet/dist/images/marker-icon.png");
  ServePackageFile("leaflet/dist/images/marker-shadow.png");
  mojom::FrameLoadReportPtr report = Commit(R"html(<!DOCTYPE html><html><head>
      <script src="/leaflet/dist/leaflet.js"></script></head><body>
      <div id="map" style="width: 400px; height: 300px"></div>
      <canvas id="drawn" width="400" height="300"></canvas>
      <script>
      const container = document.getElementById('map');
      Object.defineProperty(container, 'clientWidth', {value: 400});
      Object.defineProperty(container, 'clientHeight', {value: 300});
      L.Icon.Default.imagePath = '/leaflet/dist/images/';
      window.map = L.map(container, {zoomAnimation: false, fadeAnimation: false,
                                     markerZoomAnimation: false}).setView([51.505, -0.09], 13);
      window.marker = L.marker([51.5, -0.09]).addTo(map);
      window.circle = L.circle([51.508, -0.11], {color: 'red', fillColor: '#f03', fillOpacity: 0.5,
                                                 radius: 500}).addTo(map);
      window.line = L.polyline([[51.509, -0.08], [51.503, -0.07], [51.51, -0.1]],
                               {color: 'blue'}).addTo(map);
      </script></body></html>)html");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  Evaluate("window.box = r => [r.x, r.y, r.width, r.height].map(v => v.toFixed(1)).join(); ''");
  EXPECT_EQ(Evaluate("[L.Browser.svg, map.getRenderer(line) instanceof L.SVG,"
                     " map.getPanes().overlayPane.querySelectorAll('path').length].join()"),
            "true,true,2");
  // The polyline: its rounded pixels, as Leaflet writes them.
  EXPECT_EQ(Evaluate("line._path.getAttribute('d')"), "M258 113L316 169L141 103");
  EXPECT_EQ(Evaluate("box(line._path.getBBox())"), "141.0,103.0,175.0,66.0");
  // The circle: two half arcs from its left end, the radius rounded to
  // 42; its box is its centre (83.20, 121.95) less the radius.
  EXPECT_EQ(Evaluate("/^M41\\.2\\d*,121\\.9\\d*a42,42 0 1,0 84,0 a42,42 0 1,0 -84,0 $/"
                     ".test(circle._path.getAttribute('d'))"),
            "true");
  EXPECT_EQ(Evaluate("box(circle._path.getBBox())"), "41.2,79.9,84.0,84.0");
  EXPECT_EQ(Evaluate("circle._path.isPointInFill(new DOMPoint(83, 122))"), "true");
  EXPECT_EQ(Evaluate("[circle._path.getAttribute('stroke'), circle._path.getAttribute('fill'),"
                     " line._path.getAttribute('stroke')].join()"),
            "red,#f03,blue");
  // The marker: its pixel (200, 197), its icon's top left 12 and 41
  // above (the icon's anchor).
  EXPECT_EQ(Evaluate("[L.DomUtil.getPosition(marker._icon).x, L.DomUtil.getPosition(marker._icon).y,"
                     " marker._icon.style.marginLeft, marker._icon.style.marginTop,"
                     " marker._icon.getAttribute('src')].join()"),
            "200,197,-12px,-41px,/leaflet/dist/images/marker-icon.png");
  // The picture of what was read back.
  Evaluate(R"js((async () => {
      const ctx = document.getElementById('drawn').getContext('2d');
      ctx.fillStyle = '#eef'; ctx.fillRect(0, 0, 400, 300);
      for (const path of map.getPanes().overlayPane.querySelectorAll('path')) {
        const shape = new Path2D(path.getAttribute('d'));
        const fill = path.getAttribute('fill');
        if (fill && fill !== 'none') {
          ctx.globalAlpha = Number(path.getAttribute('fill-opacity') || 1);
          ctx.fillStyle = fill; ctx.fill(shape, path.getAttribute('fill-rule') || 'nonzero');
        }
        ctx.globalAlpha = Number(path.getAttribute('stroke-opacity') || 1);
        ctx.strokeStyle = path.getAttribute('stroke');
        ctx.lineWidth = Number(path.getAttribute('stroke-width'));
        ctx.lineCap = path.getAttribute('stroke-linecap'); ctx.lineJoin = path.getAttribute('stroke-linejoin');
        ctx.stroke(shape);
      }
      ctx.globalAlpha = 1;
      const icon = marker._icon;
      if (!icon.complete) { await new Promise(done => icon.addEventListener('load', done)); }
      const at = L.DomUtil.getPosition(icon);
      ctx.drawImage(icon, at.x - 12, at.y - 41);
      const pixel = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data).join();
      window.drawn = [pixel(83, 122), pixel(287, 141), pixel(200, 180)].join(' / ');
    })(), '')js");
  // The circle's centre: its half-opaque #f03 over the page's #eef; the
  // polyline's middle: its blue; below the marker's point: its image's own
  // blue.
  EXPECT_EQ(EvaluateUntil("window.drawn || ''", "247,119,152,255 / 0,0,255,255 / 40,128,202,255"),
            "247,119,152,255 / 0,0,255,255 / 40,128,202,255");
  WriteCanvasPng("document.getElementById('drawn')", "leaflet_map");
}

// uPlot draws its series through Path2D (stroke, fill and the clip of its
// plot area): a line chart of five points with its fill below, the axes,
// cursor and legend off and no padding, so the plot is the whole 400x200
// canvas and the scales are the data's own (x from 0 to 4) and the given
// y range (0 to 6). By hand: the value (x, y) is at pixel
// (100 x, 200 - 200 y / 6), so the points (1, 3), (2, 2) and (3, 5) are at
// (100, 100), (200, 133.3) and (300, 33.3), on the red line; below the
// line the fill is a quarter-opaque blue, above it nothing. jsdom cannot
// run it (no 2D context). The chart is written to
// test_output/uplot_line_chart.png.
TEST_F(LibraryPageTest, UPlotDrawsALineChartWithPath2D) {
  ServePackageFile("uplot/dist/uPlot.iife.min.js");
  mojom::FrameLoadReportPtr report = Commit(R"html(<!DOCTYPE html><html><head>
      <script src="/uplot/dist/uPlot.iife.min.js"></script></head><body>
      <div id="chart"></div>
      <script>
      window.chart = new uPlot({
        width: 400, height: 200, padding: [0, 0, 0, 0], pxAlign: 0,
        cursor: {show: false}, select: {show: false}, legend: {show: false},
        scales: {x: {time: false}, y: {auto: false, range: [0, 6]}},
        axes: [{show: false}, {show: false}],
        series: [{}, {stroke: 'rgb(255, 0, 0)', width: 2, fill: 'rgba(0, 0, 255, 0.25)',
                      points: {show: false}}],
      }, [[0, 1, 2, 3, 4], [1, 3, 2, 5, 4]], document.getElementById('chart'));
      </script></body></html>)html");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  // What a pixel shows: the red line, the blue fill, or nothing.
  Evaluate("window.kind = (x, y) => { const [r, g, b, a] = chart.ctx.getImageData(Math.round(x),"
           " Math.round(y), 1, 1).data; return a === 0 ? 'empty' : r > 150 && g < 80 ? 'line'"
           " : b > 200 && r < 60 && a < 100 ? 'fill' : 'other:' + [r, g, b, a]; }; ''");
  EXPECT_EQ(Evaluate("[chart.ctx.canvas.width, chart.ctx.canvas.height,"
                     " chart.valToPos(2, 'x', true), chart.valToPos(3, 'y', true)].join()"),
            "400,200,200,100");
  // uPlot draws in a microtask after it is made.
  EXPECT_EQ(EvaluateUntil("kind(100, 100)", "line"), "line");
  EXPECT_EQ(Evaluate("[kind(200, 133.3), kind(300, 33.3), kind(150, 116.7), kind(50, 133.3)].join()"),
            "line,line,line,line");
  EXPECT_EQ(Evaluate("[kind(200, 180), kind(300, 150), kind(200, 60), kind(300, 10)].join()"),
            "fill,fill,empty,empty");
  WriteCanvasPng("chart.ctx.canvas", "uplot_line_chart");
}

// Snap.svg builds a drawing and keeps its classes through the elements'
// className (an SVGAnimatedString: addClass, removeClass, toggleClass and
// hasClass read and write its baseVal), and reads the transforms it sets
// back through getCTM; the page then reads what Snap wrote through the
// elements' animated values (lengths, the transform list consolidated,
// the viewBox). jsdom cannot run it (no getCTM or animated lengths), so
// the expected values are worked out by hand: Snap's "t10,20r90,60,45"
// moves by (10, 20), then turns a quarter about (60, 45), the matrix
// 0 1 -1 0 115 5; the rectangle (10, 20, 100, 50) through it spans
// x 45..95 and y 15..115. The drawing is drawn on a canvas from the
// animated values to test_output/snap_svg_drawing.png.
TEST_F(LibraryPageTest, SnapSvgKeepsClassesAndTransformsInTheAnimatedValues) {
  ServePackageFile("snapsvg/dist/snap.svg.js");
  mojom::FrameLoadReportPtr report = Commit(R"html(<!DOCTYPE html><html><head>
      <script src="/snapsvg/dist/snap.svg.js"></script></head><body>
      <svg id="paper" width="200" height="150" viewBox="0 0 200 150"></svg>
      <canvas id="drawn" width="200" height="150"></canvas>
      <script>
      const paper = Snap('#paper');
      window.rect = paper.rect(10, 20, 100, 50).attr({fill: '#ff0000'});
      window.dot = paper.circle(150, 100, 20).attr({fill: '#0000ff'});
      rect.addClass('box big wide');
      rect.removeClass('big');
      rect.toggleClass('on', true);
      window.group = paper.group(rect);
      group.transform('t10,20r90,60,45');
      </script></body></html>)html");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  Evaluate("window.m6 = m => [m.a, m.b, m.c, m.d, m.e, m.f].map(v => +v.toFixed(2)).join(); ''");
  // The classes, as Snap and the attribute see them.
  EXPECT_EQ(Evaluate("[rect.node.getAttribute('class'), rect.hasClass('wide'), rect.hasClass('big'),"
                     " rect.node.className.baseVal].join()"),
            "box wide on,true,false,box wide on");
  // The transform: Snap's own matrix, the attribute's list consolidated,
  // and the CTM the renderer works out.
  EXPECT_EQ(Evaluate("m6(group.transform().localMatrix)"), "0,1,-1,0,115,5");
  EXPECT_EQ(Evaluate("m6(group.node.transform.baseVal.consolidate().matrix)"), "0,1,-1,0,115,5");
  EXPECT_EQ(Evaluate("m6(rect.node.getCTM())"), "0,1,-1,0,115,5");
  EXPECT_EQ(Evaluate("[rect.node.x.baseVal.value, rect.node.y.baseVal.value,"
                     " rect.node.width.baseVal.value, rect.node.height.baseVal.value,"
                     " dot.node.r.baseVal.value].join()"),
            "10,20,100,50,20");
  EXPECT_EQ(Evaluate("(b => [b.x, b.y, b.width, b.height].join())(group.getBBox())"), "45,15,50,100");
  EXPECT_EQ(Evaluate("(v => [v.x, v.y, v.width, v.height].join())(paper.node.viewBox.baseVal)"),
            "0,0,200,150");
  // The drawing from the animated values: the rectangle through its
  // group's consolidated transform, and the circle.
  Evaluate(R"js((() => {
      const ctx = document.getElementById('drawn').getContext('2d');
      ctx.fillStyle = '#fff'; ctx.fillRect(0, 0, 200, 150);
      const m = group.node.transform.baseVal.consolidate().matrix;
      const n = rect.node;
      ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
      ctx.fillStyle = n.getAttribute('fill');
      ctx.fillRect(n.x.baseVal.value, n.y.baseVal.value, n.width.baseVal.value, n.height.baseVal.value);
      ctx.resetTransform();
      const c = dot.node;
      ctx.fillStyle = c.getAttribute('fill');
      ctx.beginPath(); ctx.arc(c.cx.baseVal.value, c.cy.baseVal.value, c.r.baseVal.value, 0, 2 * Math.PI);
      ctx.fill();
      const pixel = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data).join();
      return [pixel(70, 60), pixel(30, 60), pixel(150, 100)].join(' / ');
    })())js");
  EXPECT_EQ(Evaluate("(() => { const ctx = document.getElementById('drawn').getContext('2d');"
                     " const pixel = (x, y) => Array.from(ctx.getImageData(x, y, 1, 1).data).join();"
                     " return [pixel(70, 60), pixel(30, 60), pixel(150, 100)].join(' / '); })()"),
            "255,0,0,255 / 255,255,255,255 / 0,0,255,255");
  WriteCanvasPng("document.getElementById('drawn')", "snap_svg_drawing");
}

// uPlot's own first example (a titled time series of two points with a
// dashed, filled "RAM" series, here with a second, solid one), sized as
// responsive pages size it: from its 400px container's clientWidth. The
// container answered 0 while blocks had no size here, and the chart drew
// nothing on a canvas of no width. The positions are uPlot's own
// (valToPos); by hand, the blue series falls from 90 to 15 while the red
// one rises from 35 to 71, so at the middle of the time axis the blue line
// is at 52.5 and the red at 53, and below the red line its fill shows.
// The chart is written to test_output/uplot_sized_by_container.png.
TEST_F(LibraryPageTest, UPlotSizesItsOwnExampleFromItsContainer) {
  ServePackageFile("uplot/dist/uPlot.iife.min.js");
  mojom::FrameLoadReportPtr report = Commit(R"html(<!DOCTYPE html><html><head>
      <script src="/uplot/dist/uPlot.iife.min.js"></script></head><body>
      <div id="chart" style="width: 400px"></div>
      <script>
      const data = [[1546300800, 1546387200], [35, 71], [90, 15]];
      const container = document.getElementById('chart');
      const opts = {
        title: 'My Chart', id: 'chart1', class: 'my-chart',
        width: container.clientWidth, height: 300,
        series: [{}, {show: true, spanGaps: false, label: 'RAM',
                      value: (self, rawValue) => '$' + rawValue.toFixed(2),
                      stroke: 'red', width: 1, fill: 'rgba(255, 0, 0, 0.3)', dash: [10, 5]},
                 {label: 'CPU', stroke: 'blue', width: 2}],
      };
      window.chart = new uPlot(opts, data, container);
      </script></body></html>)html");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
  EXPECT_EQ(Evaluate("[chart.width, chart.ctx.canvas.width, chart.ctx.canvas.height,"
                     " chart.root.parentNode.id].join()"),
            "400,400,300,chart");
  Evaluate("window.rgba = (x, y) => Array.from(chart.ctx.getImageData(Math.round(x), Math.round(y),"
           " 1, 1).data); window.mid = (1546300800 + 1546387200) / 2; ''");
  // uPlot draws in a microtask after it is made: the blue line's middle.
  EXPECT_EQ(EvaluateUntil("(([r, g, b, a]) => b > 200 && r < 80 && a > 200)(rgba(chart.valToPos(mid, 'x', true),"
                          " chart.valToPos(52.5, 'y', true)))",
                          "true"),
            "true");
  // Under the red line (53 at the middle), its fill; far above it, nothing.
  EXPECT_EQ(Evaluate("(([r, g, b, a]) => r > 200 && g < 50 && a > 40 && a < 120)(rgba(chart.valToPos(mid, 'x', true),"
                     " chart.valToPos(30, 'y', true)))"),
            "true");
  EXPECT_EQ(Evaluate("rgba(chart.valToPos(mid, 'x', true), chart.valToPos(85, 'y', true))[0] < 250 ||"
                     " rgba(chart.valToPos(mid, 'x', true), chart.valToPos(85, 'y', true))[3] < 60"),
            "true");
  WriteCanvasPng("chart.ctx.canvas", "uplot_sized_by_container");
}

// lodash: its collection and string functions, templates (compiled with
// Function), and a debounced call that runs once, on the page's timers.
TEST_F(LibraryPageTest, LodashRunsItsFunctionsTemplatesAndTimers) {
  ServePackageFile("lodash/lodash.min.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <script src="/lodash/lodash.min.js"></script></head><body><script>
      window.calls = 0;
      const debounced = _.debounce(() => { window.calls++; }, 5);
      debounced(); debounced(); debounced();
      window.results = [
        _.VERSION,
        JSON.stringify(_.chunk([1, 2, 3, 4, 5], 2)),
        _.template('hi <%= name %>, <%- html %>')({name: 'x', html: '<b>'}),
        JSON.stringify(_.groupBy(['one', 'two', 'three'], 'length')),
        JSON.stringify(_.cloneDeep({a: [1, {b: 2}]})),
        _.kebabCase('Foo Bar'),
        JSON.stringify(_.uniqBy([{id: 1}, {id: 1}, {id: 2}], 'id')),
        String(_.isElement(document.body)),
      ].join(' | ');
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Evaluate("results"),
            R"(4.17.21 | [[1,2],[3,4],[5]] | hi x, &lt;b&gt; | {"3":["one","two"],"5":["three"]} | )"
            R"({"a":[1,{"b":2}]} | foo-bar | [{"id":1},{"id":2}] | true)");
  EXPECT_EQ(EvaluateUntil("String(calls)", "1"), "1");
  EXPECT_EQ(Errors(LaterConsoleErrors()), "");
}

// The platform's APIs written in script read as natives do, to
// Function.prototype.toString and so to lodash's isNative (core-js and
// others test the text alike before they polyfill); the page's own
// functions keep their source, and toString still refuses a non-function.
TEST_F(LibraryPageTest, PlatformFunctionsReadAsNativeCode) {
  ServePackageFile("lodash/lodash.min.js");
  mojom::FrameLoadReportPtr report = Commit(R"(<html><head>
      <script src="/lodash/lodash.min.js"></script></head><body><script>
      const text = f => Function.prototype.toString.call(f);
      const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;
      const natives = {
        fetch, Headers, Blob, AbortController, TextEncoder,
        'Headers.prototype.append': Headers.prototype.append,
        'customElements.define': customElements.define,
        'Element.prototype.attributes': getter(Element.prototype, 'attributes'),
        'Node.prototype.compareDocumentPosition': Node.prototype.compareDocumentPosition,
        'document.createElement': document.createElement,
        'Array.prototype.findLast': Array.prototype.findLast,
        'Function.prototype.toString': Function.prototype.toString,
      };
      window.results = Object.entries(natives).map(([name, f]) =>
          name + ':' + _.isNative(f) + ':' + /^function [\w$ ]*\(\) \{\n    \[native code\]\n\}$/.test(text(f)));
      function pageFunction(a) { return a + 1; }
      class PageClass { m() {} }
      window.results.push(
          'fetch text:' + String(fetch) + '|' + (fetch + ''),
          'page function:' + _.isNative(pageFunction) + ':' + text(pageFunction),
          'page class:' + _.isNative(PageClass) + ':' + text(PageClass),
          'bound:' + text(fetch.bind(null)),
          'arrow:' + text(() => 1));
      try { text({}); window.results.push('object: no error'); }
      catch (e) { window.results.push('object:' + e.constructor.name); }
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  EXPECT_EQ(Evaluate("results.join('\\n')"),
            "fetch:true:true\n"
            "Headers:true:true\n"
            "Blob:true:true\n"
            "AbortController:true:true\n"
            "TextEncoder:true:true\n"
            "Headers.prototype.append:true:true\n"
            "customElements.define:true:true\n"
            "Element.prototype.attributes:true:true\n"
            "Node.prototype.compareDocumentPosition:true:true\n"
            "document.createElement:true:true\n"
            "Array.prototype.findLast:true:true\n"
            "Function.prototype.toString:true:true\n"
            "fetch text:function fetch() {\n    [native code]\n}|"
            "function fetch() {\n    [native code]\n}\n"
            "page function:false:function pageFunction(a) { return a + 1; }\n"
            "page class:false:class PageClass { m() {} }\n"
            // As the engine writes any bound function.
            "bound:function() {\n    [native code]\n}\n"
            "arrow:() => 1\n"
            "object:TypeError");
}

}  // namespace
}  // namespace content

namespace content {
namespace {

base::FilePath CorpusDir() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/corpus");
}

// Where the renderer is known to end otherwise than jsdom, and why. A page
// here must still differ: one that comes to agree leaves the list.
const std::map<std::string, std::string>& KnownDifferences() {
  static const auto* const differences = new std::map<std::string, std::string>{
  };
  return *differences;
}

// Where jsdom is wrong: the values it computes in place of the right ones.
struct JsdomFault {
  const char* reason;
  std::vector<std::pair<std::string, std::string>> corrections;  // jsdom's, the right one
  // For a page jsdom cannot run: the values it should have computed.
  std::vector<std::string> results_jsdom_misses = {};
};
const std::map<std::string, JsdomFault>& JsdomFaults() {
  static const auto* const faults = new std::map<std::string, JsdomFault>{
      {"20-selector-attribute-operators.html",
       {"jsdom's selector engine matches ^=, $= and *= with an empty value, which matches "
        "nothing",
        {{"[href^=\"\"] = a2", "[href^=\"\"] = "},
         {"[href$=\"\"] = a2", "[href$=\"\"] = "},
         {"[href*=\"\"] = a2", "[href*=\"\"] = "}}}},
      {"50-linked-style-sheets.html",
       {"jsdom lists a linked sheet after the <style> sheets that were there before it "
        "loaded (document.styleSheets is in tree order), and its computed style does not see "
        "a rule inserted through the CSSOM; a margin nothing sets is \"\" in jsdom and its "
        "initial value, 0px, in a browser",
        {{"link first false", "link first true"},
         {"inserted 4px", "inserted 9px"},
         {"removed ", "removed 0px"}}}},
      {"99-cssom-lists-and-refusals.html",
       {"jsdom's style sheets refuse an index past the rules with a RangeError and a rule "
        "that does not parse with a TypeError (CSSOM: IndexSizeError and SyntaxError), and "
        "neither insertRule with a text of two rules nor deleteRule() without its argument "
        "throws (SyntaxError and TypeError)",
        {{"insert past end RangeError", "insert past end IndexSizeError"},
         {"delete past end RangeError", "delete past end IndexSizeError"},
         {"insert bad TypeError", "insert bad SyntaxError"},
         {"insert two undefined", "insert two SyntaxError"},
         {"delete none undefined", "delete none TypeError"}}}},
      {"104-reactions-slots-and-fragments.html",
       {"jsdom leaves the scripts of a range's contextual fragment marked as already run; "
        "the DOM Parsing standard unmarks them, so that they run once the fragment is inserted",
        {{"contextual script ran 0", "contextual script ran 1"}}}},
      {"114-details-toggle-and-summary.html",
       {"jsdom keeps a details' pending toggle where it was first queued; HTML queues it anew "
        "at each later change (d's click comes after the others' changes), so d's event "
        "comes last (the rows are rotated one by one)",
        {{"late toggle,false,false,true,true,true,2,true", "d toggle,false,false,true,true,true,2,false"},
         {"loose toggle,false,false,true,true,true,2,true", "late toggle,false,false,true,true,true,2,true"},
         {"d toggle,false,false,true,true,true,2,false", "loose toggle,false,false,true,true,true,2,true"}}}},
      {"117-form-associated-custom-elements.html",
       {"jsdom has no form-associated custom elements (its ElementInternals has no form members) "
        "and no CustomStateSet",
        {},
        {"upgraded r form f; inset form f; outside form f",
         "form true,5,r,fs,inset,plain,outside,true", "labels 1,lab,true",
         "entries none [[\"plain\",\"p\"]]",
         "entries [[\"rating\",\"4\"],[\"a\",\"1\"],[\"b\",\"x.txt\"],[\"plain\",\"p\"],"
         "[\"outside\",\"out\"]]",
         "copied 5", "valid true,true,,true,true", "needs message throw:TypeError",
         "invalid false,true,true,false,Pick one,true,true,false,false,false,3",
         // The flags are set before the anchor is refused, as setValidity's steps go.
         "anchor throw:NotFoundError,true,ok", "cleared true,\"\",true",
         "fieldset true,false,inset disabled true", "entries disabled rating,plain,outside",
         "readonly false,true,inset disabled false", "moved true,4,r form g",
         "reset inset reset; r reset; outside reset [[\"rating\",\"0\"]]",
         "states 2,true,checked,big,checked,checked|big,big,true,true,true,"
         "[object CustomStateSet]",
         "state gone false,1,checkedcheckedtruetrue,bigbigtruetrue",
         "states cleared 0,false,throw:SyntaxError",
         "plain throw:NotSupportedError,throw:NotSupportedError,throw:NotSupportedError,"
         "throw:NotSupportedError,throw:NotSupportedError,throw:NotSupportedError,"
         "[object CustomStateSet]",
         "brand throw:TypeError,throw:TypeError,throw:TypeError",
         "made true,false,made disabled true; made form f"}}},
      {"116-details-accordion-and-toggle-event.html",
       {"jsdom has no ToggleEvent and no exclusive accordion of details sharing a name (its "
        "toggle is a plain Event)",
        {},
        {"parsed p1,p3", "a a", "b b", "case differs b,c", "empty names b,c,d,e",
         "renamed b,d,e", "inserted b,d,e false", "detached x true", "reflects g true",
         "made closed,open,true,false,true,[object ToggleEvent],true", "brand TypeError",
         // A change while a toggle is pending moves it behind the tasks queued meanwhile,
         // keeping the state before the first change as its old one.
         "b ToggleEvent closed open false false", "a ToggleEvent closed closed false false",
         "d ToggleEvent closed open false false", "e ToggleEvent closed open false false",
         "c ToggleEvent closed closed false false"}}},
      {"105-inner-text.html",
       {"jsdom has no innerText or outerText",
        {},
        {"spaces \"Hello world !\"", "paragraphs \"one\\n\\ntwo\\n\\nthree\"",
         "hidden \"line\\nnext end\"", "pre \"  keep   spaces\\n  too\"",
         "table \"a\\tb\\nc\\td\"", "undisplayed \"  x  y\"", "list \"one\\ntwo\"",
         "preline \"a b\\nc\"", "detached \"a b\"", "set a<br>b<br>c<br>d 7", "set null 0",
         "outer xYz 1 xYz", "outer without parent NoModificationAllowedError",
         "descriptor function"}}},
      {"75-live-collections.html",
       {"jsdom leaves document.currentScript null after a script that a running script "
        "inserted has run; HTML sets it back to the script that was running",
        {{"after inserted null", "after inserted first-script"}}}},
      {"99-node-lists-are-not-arrays.html",
       {"jsdom enumerates the names of a form's controls collection; the collections' named "
        "properties are unenumerable, and so are those of the interfaces derived from them; "
        "and its getElementsByName makes a new list at each call",
        {{R"(byName | [object NodeList] | false | true | false | undefined | undefined | function | 2 | true | true | {"value":"[object HTMLInputElement]","writable":false,"enumerable":true,"configurable":true} | 0,1 | true | false | false | TypeError | TypeError | TypeError | TypeError | 5 | TypeError | INPUT,INPUT | 2 | false)",
          R"(byName | [object NodeList] | false | true | false | undefined | undefined | function | 2 | true | true | {"value":"[object HTMLInputElement]","writable":false,"enumerable":true,"configurable":true} | 0,1 | true | false | false | TypeError | TypeError | TypeError | TypeError | 5 | TypeError | INPUT,INPUT | 2 | true)"},
         {R"(formElements | [object HTMLFormControlsCollection] | false | false | true | undefined | undefined | undefined | 3 | true | true | {"value":"[object HTMLInputElement]","writable":false,"enumerable":true,"configurable":true} | 0,1,2,color,mail,email | true | false | false | TypeError | TypeError | TypeError | TypeError | 5 | TypeError | INPUT,INPUT,INPUT | 3 | true)",
          R"(formElements | [object HTMLFormControlsCollection] | false | false | true | undefined | undefined | undefined | 3 | true | true | {"value":"[object HTMLInputElement]","writable":false,"enumerable":true,"configurable":true} | 0,1,2 | true | false | false | TypeError | TypeError | TypeError | TypeError | 5 | TypeError | INPUT,INPUT,INPUT | 3 | true)"}}}},
      {"99-window-named-properties.html",
       {"jsdom makes an element's name an own property of the window; HTML keeps the names on "
        "the named properties object between Window.prototype and EventTarget.prototype, "
        "writable, configurable and unenumerable",
        {{"own property of the window: true", "own property of the window: false"},
         {"descriptor: ",
          R"(descriptor: {"value":"[object HTMLDivElement]","writable":true,"enumerable":false,"configurable":true})"}}}},
      {"87-doctype-and-node-kinds.html",
       {"jsdom's HTML serialisation leaves processing instructions out (HTML writes them as "
        "<?target data>), and SVGStringList.initialize returns nothing where SVG returns the "
        "item",
        {{"", "<?xml-stylesheet href=\"a.css\">"},
         {"", "<?xml-stylesheet changed!>"},
         {"undefined", "nl"}}}},
      {"100-default-display.html",
       {"jsdom's default style sheet is older than HTML's: it has no area, noembed, rp and "
        "audio without controls undisplayed, no search block, and no display for an open "
        "dialog or an audio with controls (it answers \"\" for them, as for every inline box)",
        {{"area{} inline", "area{} none"},
         {"noembed{} ", "noembed{} none"},
         {"rp{} ", "rp{} none"},
         {"search{} ", "search{} block"},
         {"dialog{\"open\":\"\"} ", "dialog{\"open\":\"\"} block"},
         {"audio{} ", "audio{} none"},
         {"audio{\"controls\":\"\"} ", "audio{\"controls\":\"\"} inline"},
         {"(open)", "block"}}}},
      {"99-submission-checks-constraints.html",
       {"jsdom checks the controls of a submission whose submitter says formnovalidate; the "
        "submitter's attribute lets the form go unchecked, as the form's novalidate does",
        {{"a formnovalidate button: invalid name true, invalid mail true",
          "a formnovalidate button: submit f by skip"},
         {"requestSubmit with it: invalid name true, invalid mail true",
          "requestSubmit with it: submit f by skip"}}}},
      {"54-geometry.html",
       {"jsdom keeps a scroll offset set on an element that has nothing to scroll; a browser "
        "clamps it to the scrollable range, here 0; and jsdom lays nothing out, so its boxes "
        "are all empty, where a block given a width and height in px answers them as a "
        "browser does (its position stays 0, 0 here, its one client rect is that box, and its "
        "scrolling area is that box too, as nothing overflows it)",
        {},
        {"0,0,50,20,0,50,20,0", "1", "50", "20", "0", "0", "50", "20", "50", "20", "0", "0",
         "true"}}},
      {"58-computed-colors.html",
       {"jsdom's computed style gives the initial colour as the keyword canvastext where a "
        "browser resolves it, leaves the inherit keyword unresolved, and takes an @media block "
        "only when its list names the screen type (so a width feature never matches)",
        {{".keyword.inherits inherit", ".keyword.inherits rgb(255, 0, 0)"},
         {".print canvastext", ".print rgb(0, 0, 0)"},
         {".wide canvastext", ".wide rgb(0, 0, 255)"},
         {".narrow canvastext", ".narrow rgb(0, 0, 0)"},
         {"#plain canvastext", "#plain rgb(0, 0, 0)"}}}},
      {"63-structured-clone.html",
       {"jsdom has no structuredClone",
        {},
        {"true", "true", "3", "86400000", "a+b/gi", "true", "true", "true", "7,8,9", "true",
         "null", "true", "12345678901234567890", "8", "0", "DataCloneError", "DataCloneError",
         "DataCloneError", "TypeError", "DataCloneError", "DataCloneError", "text", "5", "null",
         "undefined"}}},
      {"66-observers-idle-and-channels.html",
       {"jsdom has no IntersectionObserver, ResizeObserver, requestIdleCallback, "
        "MessageChannel or CSS",
        {},
        {"0,0.5", "0px 0px 0px 0px", "RangeError", "TypeError", "TypeError", "number",
         "TypeError", "DataCloneError", "\\31 a\\ b\\#c", "\\-", "a\uFFFD", "true", "true",
         "false", "TypeError", "0", "null", "0", "true", "function",
         "idle:false:true io:shown=true/1,hidden=false/0:true port:5:true ro:1:1200"}}},
      {"69-request-response.html",
       {"jsdom has no Request or Response",
        {},
        {"https://site.test/api?q=1", "POST", "content-type:text/plain;charset=UTF-8,x-one:1",
         "false", "same-origin", "cors", "default", "follow", "false", "[object Request]",
         "patch", "Custom", "TypeError", "TypeError", "TypeError", "TypeError", "TypeError",
         "TypeError", "TypeError", "TypeError", "POST", "x-two:2", "true", "false", "TypeError",
         "false", "true",
         "application/x-www-form-urlencoded;charset=UTF-8|image/png|text/x-mine|", "201", "true",
         "Made", "content-type:text/plain;charset=UTF-8,x-kind:json", "default", "", "false",
         "false", "[object Response]", "200", "true", "TypeError", "RangeError", "RangeError",
         "TypeError", "application/x-mine", "TypeError", "TypeError", "202", "application/json",
         "error", "0", "301", "https://site.test/next", "RangeError", "json:2",
         "text:{\"a\":[1,2]}", "TypeError", "clone:payload", "bytes:104,195,169",
         "from bytes:hi", "blob:1:text/plain", "SyntaxError", "json body:true", "buffer:255,65",
         "TypeError", "request:a=b+c"}}},
      {"73-attributes-positions-and-xpath.html",
       {"jsdom's XPath lacks lang(), refuses name() of an element, and throws its own errors "
        "(plain Errors, XPathExceptions) where the DOM throws a SyntaxError for an expression "
        "that does not parse, a NamespaceError for a prefix the resolver does not know and a "
        "TypeError for a result read as a type it is not",
        {{"//li[lang(\"en\")] -> Error", "//li[lang(\"en\")] -> i:LI"},
         {"name(/*) -> TypeError", "name(/*) -> s:html"},
         {"1 +  -> Error", "1 +  -> SyntaxError"},
         {"//li[ -> Error", "//li[ -> SyntaxError"},
         {"nosuch() -> XPathException", "nosuch() -> SyntaxError"},
         {"number as nodes: XPathException", "number as nodes: TypeError"},
         {"variable: [object Object]", "variable: SyntaxError"},
         {"stringValue of a number: XPathException", "stringValue of a number: TypeError"},
         {"unknown prefix: TypeError", "unknown prefix: NamespaceError"}}}},
      {"78-text-field-selection-and-values.html",
       {"jsdom writes a time's milliseconds when they are none; browsers write the shortest "
        "form",
        {{"01:01:01.000", "01:01:01"}}}},
      {"79-constraint-validation.html",
       {"jsdom's object element reports a custom error no script gave it",
        {{"obj:false:customError:true:false", "obj:false:valid:true:false"}}}},
      {"82-reflected-attributes.html",
       {"jsdom reflects crossorigin, kind and inputmode as plain strings (HTML gives them "
        "keywords, with defaults for a missing or unknown value), writes an unsigned long past "
        "2147483647 (HTML writes the default, 0) and gives a marquee's scrollAmount and "
        "scrollDelay no default (6 and 85)",
        {{"crossOrigin USE-CREDENTIALS,whatever,whatever,,false,",
          "crossOrigin use-credentials,anonymous,whatever,,false,anonymous"},
         {"width 4294967295 4294967295", "width 0 0"},
         {"marquee 0,0,0", "marquee 6,85,0"},
         {"kind nonsense,", "kind metadata,subtitles"},
         {"inputMode NUMERIC,", "inputMode numeric,"}}}},
      {"83-legacy-events-and-small-members.html",
       {"jsdom's which is always 0; it is a key's code (a character's for keypress) and a "
        "mouse button's number plus one",
        {{"which 0,0,0", "which 65,97,0"}, {"mouse which 0,0", "mouse which 3,1"}}}},
      {"86-form-controls-by-name.html",
       {"jsdom's RadioNodeList keeps the length it had when it was made; the list is live, "
        "and its value already sees the control added since",
        {{"after adding 4", "after adding 5"}}}},
      {"88-media-load-algorithm.html",
       {"jsdom's media elements have no load() and their play() returns nothing; the values "
        "are those of the media element load algorithm for a renderer that decodes no media "
        "(every source fails as one that cannot be played)",
        {},
        {"s after load 3 0 true null", "fresh at once 3",
         "s s:abort:2:- s:emptied:2:- s:loadstart:2:- s:error:3:4",
         "s then 3,0,4,true,true,true,true,0,0", "s pending play NotSupportedError",
         "s play again NotSupportedError",
         "c c:abort:2:- c:emptied:2:- c:loadstart:2:- c1:error::- c2:error::-",
         "c then 3,,true", "t t:emptied:2:- t:loadstart:2:- t:error:3:4",
         "e e:loadstart:2:- e:error:3:4", "e then \"\" 4", "fresh |0 null"}}},
      {"84-detached-mutations.html",
       {"jsdom stops watching a node the moment it leaves an observed subtree; the DOM keeps "
        "watching it (a transient registration) until the observer's next delivery",
        {{"detached childList:DIV +SPAN | attributes:SPAN.k | attributes:SPAN.k=1 | "
          "childList:SPAN +#text | characterData:#text=a | characterData:#text=b | "
          "attributes:SPAN.k=2 | childList:DIV -SPAN",
          "detached childList:DIV +SPAN | attributes:SPAN.k | attributes:SPAN.k=1 | "
          "childList:SPAN +#text | characterData:#text=a | characterData:#text=b | "
          "attributes:SPAN.k=2 | childList:DIV -SPAN | attributes:SPAN.late"}}}},
      {"92-mutation-records-per-tree-edit.html",
       {"jsdom queues records for inserting no nodes (an empty fragment, append() with no "
        "arguments), where the DOM's insert returns before queuing anything, and stops watching "
        "a node the moment it leaves an observed subtree, where the DOM keeps watching it until "
        "the observer's next delivery",
        {{"insertBefore(empty fragment): childList frag +[] -[] p=null n=null; childList box +[] "
          "-[] p=a n=b | <i id=\"a\"></i><i id=\"b\"></i><i id=\"c\"></i> | <i "
          "id=\"s1\"></i><i id=\"s2\"></i>",
          "insertBefore(empty fragment):  | <i id=\"a\"></i><i id=\"b\"></i><i id=\"c\"></i> "
          "| <i id=\"s1\"></i><i id=\"s2\"></i>"},
         {"append(): childList box +[] -[] p=c n=null | <i id=\"a\"></i><i id=\"b\"></i><i "
          "id=\"c\"></i> | <i id=\"s1\"></i><i id=\"s2\"></i>",
          "append():  | <i id=\"a\"></i><i id=\"b\"></i><i id=\"c\"></i> | <i "
          "id=\"s1\"></i><i id=\"s2\"></i>"},
         {"changes in b after it left: childList box +[] -[b] p=a n=c | <i id=\"a\"></i><i "
          "id=\"c\"></i> | <i id=\"s1\"></i><i id=\"s2\"></i>",
          "changes in b after it left: childList box +[] -[b] p=a n=c; characterData "
          "\"changed\" +[] -[] p=null n=null old=\"inner\"; childList b +[n] -[] "
          "p=\"changed\" n=null | <i id=\"a\"></i><i id=\"c\"></i> | <i id=\"s1\"></i><i "
          "id=\"s2\"></i>"}}}},
      {"93-checkable-inputs-take-a-click.html",
       {"jsdom leaves a radio group with none checked after a cancelled click on one of its "
        "buttons; HTML checks again the button that was checked before. And jsdom's input "
        "event of a check box is not composed, so a shadow tree's host does not hear it",
        {{"a cancelled click on a radio: 100010 | click r3 true false",
          "a cancelled click on a radio: 101010 | click r3 true false"},
         {"a check box in a shadow tree: 101010 | shadowed input true, shadowed change true",
          "a check box in a shadow tree: 101010 | shadowed input true, host heard input true, "
          "shadowed change true"},
         {"a click dispatched at it: 101010 | shadowed input false, shadowed change false",
          "a click dispatched at it: 101010 | shadowed input false, host heard input true, "
          "shadowed change false"}}}},
      {"97-cssom-rule-tree.html",
       {"jsdom's style sheets (a library of their own) take any selector and a second rule "
        "after the first, read @page as a style rule, refuse @layer, give @container a type "
        "number (the CSSOM gives rules after @supports 0), let an @import follow a style rule "
        "and throw RangeError and plain Errors where the CSSOM throws IndexSizeError and "
        "SyntaxError; a rule taken out of its sheet keeps a parentStyleSheet that is not null",
        {{"@container (min-width:1px){a{}} -> CSSContainerRule 17 @container(min-width:1px){a{}} "
          "[CSSStyleRule 1 a{}] true true",
          "@container (min-width:1px){a{}} -> CSSContainerRule 0 @container(min-width:1px){a{}} "
          "[CSSStyleRule 1 a{}] true true"},
         {"@layer base{a{}} -> Error",
          "@layer base{a{}} -> CSSLayerBlockRule 0 @layerbase{a{}} [CSSStyleRule 1 a{}] true true"},
         {"@page{margin:1cm} -> CSSStyleRule 1 @page{margin:1cm;} true true",
          "@page{margin:1cm} -> CSSPageRule 6 @page{margin:1cm;} [] true true"},
         {"a{} b{} -> CSSStyleRule 1 a{} true true", "a{} b{} -> SyntaxError"},
         {"a:nosuch{} -> CSSStyleRule 1 a:nosuch{} true true", "a:nosuch{} -> SyntaxError"},
         {"@media print{a{}}} -> Error", "@media print{a{}}} -> SyntaxError"},
         {"@import url(x.css); inserted", "@import url(x.css); HierarchyRequestError"},
         {"b{} RangeError", "b{} IndexSizeError"},
         {"delete past end RangeError", "delete past end IndexSizeError"},
         {"taken out false .kept{color:rgb(1,2,3);}", "taken out true .kept{color:rgb(1,2,3);}"}}}},
      {"97-emotion-css-in-js.html",
       {"jsdom's computed style takes an @media block only when its list names the screen type "
        "and gives the initial colour as the keyword canvastext where a browser resolves it",
        {{"", "2px"}, {"canvastext", "rgb(0, 0, 0)"}, {"canvastext", "rgb(0, 0, 0)"}}}},
      {"98-cssom-rule-style.html",
       {"jsdom's rules hold its CSS library's own declaration objects: no CSSStyleDeclaration, "
        "no property attributes (rule.style.paddingLeft is undefined), values taken unchecked "
        "(a value that ends the declaration is kept), and its computed style keeps reading a "
        "block as first parsed once cssText is set (it stops at rule.style's setter); a block's "
        "length counts the longhands it declares (\"padding: 1px 2px\" is four)",
        {},
        {"rgb(1, 2, 3)", "rgb(1, 2, 3)", "5", "true", "true", "through padding 2px 1px",
         "set color rgb(9, 8, 7) .a{color:rgb(9,8,7);padding:1px2px;}",
         "important important .a{color:rgb(9,8,7);padding:1px2px;border-top-style:solid!important;}",
         "removed 1px 2px color:rgb(9,8,7);border-top-style:solid!important; 0px",
         "unsafe value rgb(9, 8, 7) block", "cssText rgb(4, 5, 6) 1 .a{color:rgb(4,5,6);}",
         "style put rgb(7, 7, 7)", "selector #b rgb(7, 7, 7) rgb(0, 0, 0)", "bad selector #b",
         "inner 7px @mediascreen{.b{margin-left:7px;}}", "media screen 1 screen",
         "to print print 0px", "appended print, screen 7px", "deleted screen", "tv NotFoundError",
         "unsafe media screen 5 rgb(0, 0, 0)",
         "inserted 2 3px 3px", "deleted rule 1 0px", "keyframe 0% 0 0%{opacity:0;}",
         "keyframe set 0%{opacity:0.25;} @keyframesk{0%{opacity:0.25;}100%{opacity:1;}}",
         "appended 3 0.5", "after delete 2 true", "key 10% true", "face f 2",
         "page 1cm @page{margin:1cm;}", "page set @page{margin:2cm;}",
         "taken out \"red\" 4 rgb(0, 0, 0)", "late style undefined \"margin-left: 7px;\""}}},
      {"98-css-supports.html",
       {"jsdom has no CSS object, its computed style applies no @supports block, and its "
        "style sheets keep @supports rules whose text is no condition",
        {},
        {"rgb(0, 128, 0)", "0px", "4px", "solid", "0.5", "3",
         "6 (display: grid) | (display: nonsense) | not (display: nonsense) | "
         "selector(:has(img)) | (display: grid) and (not (color: 1px)) | (display: nonsense) "
         "or (gap: 1px 2px)",
         "inserted 2px 0px", "bogus SyntaxError",
         // color-mix() is no colour the cascade resolves.
         "true,false,true,true,false,true,true,false,true,true,false,true,false,false,false",
         "true", "", "no arguments TypeError"}}},
      {"98-computed-shorthands.html",
       {"jsdom's computed style expands only a few shorthands (font, flex) and no comma "
        "list, writes a weight keyword where the computed value is a number, gives em, rem, "
        "percentages of a font size and absolute units as written where computed values are "
        "px, gives no initial value for most longhands, and its inline style does not read "
        "overflow-y through overflow",
        {{"bg rgba(0, 0, 0, 0) |  |  |  | ",
          "bg rgb(1, 2, 3) | linear-gradient(rgb(255, 0, 0), rgb(0, 0, 255)) | no-repeat | 50% "
          "50% | cover"},
         {"layers rgba(0, 0, 0, 0) |  |  |  | ",
          "layers rgb(0, 255, 0) | linear-gradient(rgb(0, 0, 0), rgb(1, 1, 1)), none | "
          "repeat-x, repeat | scroll, fixed | 0% 0%, 0% 0%"},
         {"font italic | bold | 12px | 1.5 | \"Helvetica Neue\", Arial, sans-serif",
          "font italic | 700 | 12px | 1.5 | \"Helvetica Neue\", Arial, sans-serif"},
         {"flow  | ", "flow column | wrap"},
         {"radius  |  | ", "radius 4px 2px | 8px 2px | 4px 2px"},
         {"tr  |  |  | ", "tr opacity, transform | 0.3s, 1s | ease-in, ease | 0s, 0s"},
         {"an  |  |  |  |  | ", "an spin | 2s | linear | infinite | alternate | none"},
         {"ov  | ", "ov hidden | auto"},
         {"gap  | ", "gap 4px | 8px"},
         {"ls disc |  | ", "ls square | inside | none"},
         {"ol  |  | ", "ol 2px | dashed | rgb(255, 0, 0)"},
         {"ol2  | ", "ol2 5px | rgb(0, 0, 255)"},
         {"rel 2em | 0.5rem | 1.5em | 150% | 12pt | 1in", "rel 60px | 5px | 30px | 45px | 16px | 96px"},
         {"rel2 1.5em | 2em | 0.1em", "rel2 19.5px | 39px | 1.95px"},
         {"inline rgb(4, 5, 6) | 3 | ", "inline rgb(4, 5, 6) | 3 | hidden"},
         {"inline rgb(4, 5, 6) | 0% | ", "inline rgb(4, 5, 6) | 0% | scroll"}}}},
      {"98-goober-css-in-js.html",
       {"jsdom's computed style lets the weight a font shorthand leaves out beat a later "
        "rule's font-weight, takes an @media block only when its list names the screen type, "
        "reads no corner through border-radius and no animation longhand through animation, "
        "and gives the initial colour as the keyword canvastext where a browser resolves it",
        {{"rgb(10, 20, 30) 6px italic 14px 2 normal", "rgb(10, 20, 30) 6px italic 14px 2 700"},
         {" rgb(10, 20, 30) ", "2px rgb(1, 1, 1) 14px"},
         {"false", "true"},
         {"canvastext", "rgb(0, 0, 0)"},
         {"canvastext ", "rgb(0, 0, 0) 400"}}}},
      {"98-jss-css-in-js.html",
       {"jsdom's computed style keeps reading a linked rule's block as first parsed (JSS's "
        "updates and deleteRule go through the CSSOM), takes an @media block only when its list "
        "names the screen type (so the button keeps its user-agent border), reads no corner "
        "through border-radius and gives a button's colour as the keyword buttontext where a "
        "browser resolves it",
        {{"rgb(1, 2, 3) 4px 8px 12px 2px outset", "rgb(1, 2, 3) 4px 8px 12px 2px solid"},
         {"", "3px"},
         {"canvastext", "rgb(0, 0, 0)"},
         {"updated 5px rgb(10, 20, 30)", "updated 9px rgb(40, 50, 60)"},
         {"prop rgb(1, 2, 3) rgb(7, 7, 7)", "prop rgb(7, 7, 7) rgb(7, 7, 7)"},
         {"deleted 0.5", "deleted 1"},
         {"detached buttontext 0", "detached rgb(0, 0, 0) 0"}}}},
      {"100-names-pages-give-and-lists-by-name.html",
       {"jsdom checks the names pages give against XML's Name production, where the DOM now "
        "takes any attribute name without white space, NUL, '/', '=' or '>' (a framework's "
        "\"@click\"); and it makes a new list at each getElementsByName, where HTML lets the "
        "same name answer with the same live list, as getElementsByTagName does",
        {{"framework names throw:InvalidCharacterError throw:InvalidCharacterError",
          "framework names go true"},
         {"same list false", "same list true"}}}},
      {"101-attributes-as-nodes.html",
       {"jsdom's compareDocumentPosition answers 0 between an element and its own attribute "
        "and lets an element contain the attributes of its descendants; the DOM places an "
        "attribute at its element, which contains it, and an attribute contains nothing; and "
        "an Attr another document made keeps that document once set on an element",
        {{"position 0,0,36,34,20,10,10,1,1", "position 10,20,36,34,4,2,2,1,1"},
         // "Append an attribute" sets the attribute's node document to its
         // element's.
         {"adopted false,,false,", "adopted false,,true,"}}}},
      {"103-element-internals.html",
       {"jsdom throws on setting an ElementInternals' ARIA attribute (reading 'set' of "
        "undefined), so the page stops there; by hand: ARIA's values are the internals' own, "
        "converted as DOMString? and never the element's attributes, a closed shadow root "
        "is the internals' alone, a second attachInternals() or one on a plain element is a "
        "NotSupportedError, and the members check `this`",
        {},
        {"internals true,[object ElementInternals],true,", "aria button,Go,5,string,,,false",
         "cleared null", "again throw:NotSupportedError", "plain throw:NotSupportedError",
         "brand throw:TypeError,throw:TypeError,throw:TypeError,button"}}},
      {"81-document-and-namespaces.html",
       {"jsdom checks an attribute's name against XML's Name production; the DOM now takes "
        "any name without white space, NUL, '/', '=' or '>', a leading digit among them",
        {{"createAttribute 1bad throw:InvalidCharacterError", "createAttribute 1bad [object Attr]"}}}},
      {"113-shadow-root-and-registry-members.html",
       {"jsdom's window getters take any object as `this` (Web IDL refuses one that is not "
        "the window), and its ShadowRootInit has mode alone (delegatesFocus is the "
        "dictionary's too, read in name order)",
        {{"customElements brand [object CustomElementRegistry]",
          "customElements brand throw:TypeError"},
         {"init getters read mode", "init getters read delegatesFocus,mode"}}}},
      {"29-text-encoder.html",
       {"jsdom has no TextEncoder or TextDecoder",
        {},
        {"10", "104,195,169,226,130,172,240,159,152,128", "h\u00e9\u20ac\U0001F600",
         "a\uFFFDb", "utf-8"}}},
  };
  return *faults;
}

// The corpus: pages of markup and script (DOM building, events, timers,
// observers, selectors, forms, URLs, encodings, the libraries) that leave
// the same document, and compute the same values, in the renderer as in
// jsdom, the reference DOM.
TEST_F(LibraryPageTest, TheCorpusPagesEndAsInJsdom) {
  if (NodeProgram().empty() || !base::PathExists(ReferencePackages().Append("jsdom"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node or jsdom is missing (npm ci in platform/renderer/test/js)");
  }
  std::vector<base::FilePath> pages;
  // A developer's run may take only the pages a pattern names.
  const char* only = getenv("TALVEX_CORPUS_PAGES");
  base::FileEnumerator files(CorpusDir(), /*recursive=*/false, base::FileEnumerator::FILES,
                             only && *only ? only : "*.html");
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    pages.push_back(path);
  }
  ASSERT_GE(pages.size(), only && *only ? 1u : 40u);
  std::optional<base::Value::Dict> expected = RunJsdomReference(pages);
  ASSERT_TRUE(expected) << "jsdom did not run the corpus";
  site_->network().ServeLibraries();
  site_->network().ServeCorpusFiles(CorpusDir());
  for (const base::FilePath& page : pages) {
    const std::string name = page.BaseName().value();
    SCOPED_TRACE(name);
    std::string html;
    ASSERT_TRUE(base::ReadFileToString(page, &html));
    const base::Value::Dict* jsdom = expected->FindDict(name);
    ASSERT_TRUE(jsdom);
    const base::Value::List* jsdom_errors = jsdom->FindList("errors");
    ASSERT_TRUE(jsdom_errors);
    mojom::FrameLoadReportPtr report = Commit(html);
    ASSERT_TRUE(report);
    EXPECT_EQ(EvaluateUntil("String(!window.__pending || !!window.__done)", "true"), "true");
    std::optional<base::Value::Dict> ours = base::JSONReader::ReadDict(Evaluate(
        "JSON.stringify({dom: document.documentElement.outerHTML,"
        " results: (window.__results || []).map(String)})"));
    ASSERT_TRUE(ours);
    base::Value::List expected_results = jsdom->FindList("results")->Clone();
    bool jsdom_cannot_run = false;
    if (auto fault = JsdomFaults().find(name); fault != JsdomFaults().end()) {
      if (!fault->second.results_jsdom_misses.empty()) {
        jsdom_cannot_run = true;
        expected_results.clear();
        for (const std::string& value : fault->second.results_jsdom_misses) {
          expected_results.Append(value);
        }
      }
      for (const auto& [wrong, right] : fault->second.corrections) {
        auto it = std::find(expected_results.begin(), expected_results.end(), base::Value(wrong));
        ASSERT_NE(it, expected_results.end()) << "jsdom no longer says " << wrong;
        *it = base::Value(right);
      }
    }
    const std::vector<std::string> later_errors = LaterConsoleErrors();
    const bool agrees = *ours->FindString("dom") == *jsdom->FindString("dom") &&
                        *ours->FindList("results") == expected_results &&
                        report->scripts_failed == 0 &&
                        (jsdom_errors->empty() || jsdom_cannot_run) &&
                        later_errors.empty();
    if (auto known = KnownDifferences().find(name); known != KnownDifferences().end()) {
      EXPECT_FALSE(agrees) << "agrees now: take it off the known differences";
      continue;
    }
    EXPECT_TRUE(jsdom_errors->empty() || jsdom_cannot_run)
        << "jsdom: " << jsdom_errors->front().GetString();
    EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
    EXPECT_EQ(*ours->FindList("results"), expected_results);
    EXPECT_EQ(*ours->FindString("dom"), *jsdom->FindString("dom"));
    EXPECT_EQ(Errors(later_errors), "");
  }
}

// Form bodies a page sends go out as a server reads them: Node's own form
// parser takes back every multipart/form-data and urlencoded body the
// renderer made (fields, line breaks as CR LF, quotes in names, a file's
// name, type and every byte of it, a NUL and 0xFF among them), a Request's
// body goes as the page made it, and a body's own type yields to one the
// page set.
TEST_F(LibraryPageTest, FormBodiesAreReadBackByNodesFormParser) {
  const std::string node = NodeProgram();
  if (node.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL("node is missing");
  }
  mojom::FrameLoadReportPtr report = Commit(R"(<html><body>
      <form id="f"><input name="who" value="ada"><input type="file" name="none"></form>
      <script>
        const raw = new Blob([new Uint8Array([0xff, 0x00, 0x41, 0x0d, 0x0a])], {type: 'application/x-raw'});
        const fd = new FormData();
        fd.append('text', 'h\u00e9llo\nline\rend');
        fd.append('quote"name', 'v');
        fd.append('raw', raw);
        fd.append('sum', new File(['\u2211'], 'sum.txt', {type: 'text/plain'}));
        fd.append('named', new Blob(['z']), 'z.txt');
        fetch('/multipart', {method: 'POST', body: fd});
        const xhr = new XMLHttpRequest();
        xhr.open('POST', '/xhr-multipart');
        xhr.send(new FormData(document.getElementById('f')));
        fetch('/urlencoded', {method: 'POST', body: new URLSearchParams('a=1&b=x y&c=%E2%82%AC')});
        fetch('/typed', {method: 'POST', body: new URLSearchParams('q=1'),
                         headers: {'content-type': 'application/x-www-form-urlencoded;charset=x'}});
        fetch('/blob', {method: 'POST', body: raw});
        const made = new FormData();
        made.append('r', '1');
        fetch(new Request('/request', {method: 'POST', body: made}));
        fetch('/buffer', {method: 'POST', body: new Uint8Array([0xff, 0x00, 0xc3])});
      </script></body></html>)");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->scripts_failed, 0) << FirstError(report);
  const std::vector<std::string> urls = {"/multipart", "/xhr-multipart", "/urlencoded", "/typed",
                                         "/blob", "/request", "/buffer"};
  std::map<std::string, const mojom::FetchRequest*> sent;
  ASSERT_TRUE(base::test::RunUntil(
      [&] {
        sent.clear();
        for (const mojom::FetchRequestPtr& request : site_->network().requests) {
          sent[request->url.substr(std::string_view("https://site.test").size())] = request.get();
        }
        return std::all_of(urls.begin(), urls.end(),
                           [&](const std::string& url) { return sent.count(url) != 0; });
      },
      base::Seconds(60)));
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string reader = base::FilePath(base::test::SourceRoot())
                                 .Append("platform/renderer/test/js/read_form_body.mjs")
                                 .value();
  auto content_type = [](const mojom::FetchRequest* request) {
    for (const auto& [name, value] : request->headers) {
      if (base::ToLowerASCII(name) == "content-type") {
        return value;
      }
    }
    return std::string();
  };
  const struct {
    const char* url;
    const char* type_prefix;  // the Content-Type, up to the boundary
    const char* entries;      // as read_form_body.mjs prints them
  } kCases[] = {
      {"/multipart", "multipart/form-data; boundary=",
       R"([["text","h\u00e9llo\r\nline\r\nend"],["quote\"name","v"],)"
       R"(["raw",{"name":"blob","type":"application/x-raw","bytes":[255,0,65,13,10]}],)"
       R"(["sum",{"name":"sum.txt","type":"text/plain","bytes":[226,136,145]}],)"
       R"(["named",{"name":"z.txt","type":"application/octet-stream","bytes":[122]}]])"},
      {"/xhr-multipart", "multipart/form-data; boundary=",
       R"([["who","ada"],["none",{"name":"","type":"application/octet-stream","bytes":[]}]])"},
      {"/urlencoded", "application/x-www-form-urlencoded;charset=UTF-8",
       R"([["a","1"],["b","x y"],["c","\u20ac"]])"},
      {"/typed", "application/x-www-form-urlencoded;charset=x", R"([["q","1"]])"},
      {"/request", "multipart/form-data; boundary=", R"([["r","1"]])"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.url);
    const mojom::FetchRequest* request = sent[test.url];
    EXPECT_EQ(request->method, "POST");
    const std::string type = content_type(request);
    EXPECT_TRUE(type.starts_with(test.type_prefix)) << type;
    const base::FilePath body = dir.GetPath().Append("body");
    ASSERT_TRUE(base::WriteFile(body, request->body));
    std::optional<base::AppOutput> read = base::GetAppOutputWithTimeout(
        {node, reader, type, body.value()}, base::LaunchOptions(), base::Seconds(60), 1u << 20);
    ASSERT_TRUE(read && read->exit_code == 0) << (read ? read->output : "node did not run");
    std::optional<base::Value> entries = base::JSONReader::Read(read->output);
    std::optional<base::Value> expected = base::JSONReader::Read(test.entries);
    ASSERT_TRUE(entries && expected);
    EXPECT_EQ(*entries, *expected) << read->output;
  }
  EXPECT_EQ(content_type(sent["/blob"]), "application/x-raw");
  EXPECT_EQ(sent["/blob"]->body, std::string("\xff\0A\r\n", 5));
  // A buffer goes as its bytes, whether or not they are UTF-8.
  EXPECT_EQ(sent["/buffer"]->body, std::string("\xff\0\xc3", 3));
}

}  // namespace
}  // namespace content

namespace content {
namespace {

// Under the browser's own budget (the main job's), a library of several
// megabytes loads and runs: what the engine's helper threads build
// meanwhile (the cache's whole compile of the same script) is not the
// page's to pay for.
TEST(LibraryPageBudgetTest, AMultiMegabyteLibraryRunsUnderTheDefaultBudget) {
  if (!base::PathExists(ReferencePackages().Append("plotly.js-dist-min"))) {
    SKIP_OR_FAIL_WITHOUT_TOOL("the reference packages are not installed");
  }
  base::test::TaskEnvironment env;
  const script::ScriptBudget budget;
  SiteRenderer site{budget};
  ASSERT_TRUE(site.started());
  std::string body;
  ASSERT_TRUE(base::ReadFileToString(
      ReferencePackages().Append("plotly.js-dist-min/plotly.min.js"), &body));
  ASSERT_GT(body.size(), 3u << 20);
  site.network().Serve("https://site.test/plotly.min.js", std::move(body));
  mojom::FrameLoadReportPtr report = site.Commit(R"(<html><head>
      <script src="/plotly.min.js"></script></head><body><script>
      document.title = typeof Plotly + ' ' + typeof Plotly.newPlot;
      </script></body></html>)");
  ASSERT_TRUE(report);
  std::string errors;
  for (const std::string& error : report->console_errors) {
    errors += error + "\n";
  }
  EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace content
