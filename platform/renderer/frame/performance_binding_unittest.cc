// The window's `performance` and its entries (performance_binding.cc,
// js/performance.js, idl/performance.idl) in a page through the frame's
// real objects. The Performance interface's surface runs against the
// reference DOM; jsdom has no user timing (no mark(), measure() or entry
// interfaces), so those rows are written here, as the user-timing and
// Web IDL standards answer them.
#include <string>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kHelpers[] = R"(
function getter(o, name) { return Object.getOwnPropertyDescriptor(o, name).get; }
)";

class PerformanceTest : public JsdomRowsTest<kHelpers> {
 protected:
  // Runs the page's tasks (its loads answered meanwhile) until `condition`
  // holds, a bounded number of rounds.
  bool RunUntil(const std::string& condition) {
    for (int round = 0; round < 200; ++round) {
      if (site_.EvaluateString("String(!!(" + condition + "))") == "true") {
        return true;
      }
    }
    return false;
  }
  // A page with the marks s (at 10) and e (at 25).
  void CommitMarkedPage() {
    ASSERT_TRUE(site_.Commit(
        std::string("<!DOCTYPE html><body><script>") + kHelpers +
        "performance.mark('s', {startTime: 10});"
        "performance.mark('e', {startTime: 25});</script></body>"));
  }
};

TEST_F(PerformanceTest, ThePerformanceInterfaceIsTheReferences) {
  ExpectRowsAsJsdomHasThem({
      "typeof performance.now()",
      "typeof performance.timeOrigin",
      "Object.keys(performance.toJSON()).join()",
      "Object.prototype.toString.call(performance)",
      "performance instanceof EventTarget",
      "performance === window.performance",
      "new Performance()",
      "performance.now.call({})",
      "getter(Performance.prototype, 'timeOrigin').call(new EventTarget())",
      "Performance.prototype.toJSON.call(document)",
      "JSON.stringify(performance) === JSON.stringify({timeOrigin: performance.timeOrigin})",
      // toJSON() reads the attribute itself, not the page's replacement.
      "(Object.defineProperty(Performance.prototype, 'timeOrigin', {get() { return 'page'; }}),"
      " typeof performance.toJSON().timeOrigin)",
  });
}

// A mark: its members, its detail copied when made, and the names and
// start times mark() and the constructor refuse.
TEST_F(PerformanceTest, MarksKeepACopyOfTheirDetailAndRefuseTimingNames) {
  CommitMarkedPage();
  const ExpressionCase kCases[] = {
      {"(() => { const m = performance.mark('a', {startTime: 5, detail: {x: 1}});"
       " return [m instanceof PerformanceMark, m instanceof PerformanceEntry, m.name, m.entryType,"
       "  m.startTime, m.duration, m.detail.x, Object.prototype.toString.call(m)].join(); })()",
       "true,true,a,mark,5,0,1,[object PerformanceMark]"},
      {"(() => { const d = {x: 1}, m = performance.mark('a', {detail: d}); d.x = 2;"
       " return [m.detail.x, m.detail === m.detail, m.detail !== d].join(); })()",
       "1,true,true"},
      {"performance.mark('n').detail", "null"},
      {"performance.mark('a', {startTime: '7'}).startTime", "7"},
      {"run(() => performance.mark('a', {detail: () => 1}))", "throw:DataCloneError"},
      {"run(() => performance.mark('navigationStart'))", "throw:SyntaxError"},
      {"run(() => performance.mark('domComplete'))", "throw:SyntaxError"},
      {"run(() => new PerformanceMark('loadEventEnd'))", "throw:SyntaxError"},
      {"run(() => performance.mark('a', {startTime: -1}))", "throw:TypeError"},
      {"run(() => new PerformanceMark('a', {startTime: -0.5}))", "throw:TypeError"},
      {"run(() => performance.mark('a', {startTime: NaN}))", "throw:TypeError"},
      {"run(() => performance.mark('a', 5))", "throw:TypeError"},
      {"run(() => performance.mark())", "throw:TypeError"},
      {"performance.mark({toString: () => 'm1'}).name", "m1"},
      // Made by the constructor: the same kind of entry, not recorded.
      {"(() => { const m = new PerformanceMark('made', {startTime: 3, detail: [1]});"
       " return [m.entryType, m.startTime, m.detail[0], Object.getPrototypeOf(m) ==="
       "  PerformanceMark.prototype, performance.getEntriesByName('made').length].join(); })()",
       "mark,3,1,true,0"},
      {"(() => { class Mine extends PerformanceMark {} const m = new Mine('x');"
       " return [m instanceof Mine, m.name].join(); })()",
       "true,x"},
      {"run(() => PerformanceMark('x'))", "throw:TypeError"},
      {"run(() => new PerformanceEntry())", "throw:TypeError:Illegal constructor"},
      {"run(() => new PerformanceMeasure())", "throw:TypeError:Illegal constructor"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// measure()'s ends: marks' names, time stamps, options with a duration;
// the combinations it refuses and the marks it does not know.
TEST_F(PerformanceTest, MeasuresSpanTheirEnds) {
  CommitMarkedPage();
  const ExpressionCase kCases[] = {
      {"(m => [m.entryType, m.name, m.startTime, m.duration, m instanceof PerformanceMeasure,"
       "  m.detail].join())(performance.measure('m', 's', 'e'))",
       "measure,m,10,15,true,"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', {start: 's', duration: 5}))",
       "10,5"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', {start: 2, end: 'e'}))",
       "2,23"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', {duration: 4, end: 25}))",
       "21,4"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', undefined, 'e'))", "0,25"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', null, 'e'))", "0,25"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m', 'navigationStart', 'e'))",
       "0,25"},
      {"(m => m.startTime + ',' + m.duration)(performance.measure('m',"
       " {start: {toString: () => 's'}, end: 'e'}))",
       "10,15"},
      {"performance.measure('m', {detail: {d: 5}}).detail.d", "5"},
      {"performance.measure('m', {detail: 5}).startTime", "0"},
      {"run(() => performance.measure('m', 'no-such-mark'))", "throw:SyntaxError"},
      {"run(() => performance.measure('m', 's', 'no-such-mark'))", "throw:SyntaxError"},
      {"run(() => performance.measure('m', {start: 'no-such-mark'}))", "throw:SyntaxError"},
      // A number is no mark's name here: the union takes it as a string.
      {"run(() => performance.measure('m', 5))", "throw:SyntaxError"},
      {"run(() => performance.measure('m', {start: true}))", "throw:SyntaxError"},
      {"run(() => performance.measure('m', {start: -1}))", "throw:TypeError"},
      {"run(() => performance.measure('m', {end: -1}))", "throw:TypeError"},
      {"run(() => performance.measure('m', {start: 1}, 'e'))", "throw:TypeError"},
      {"run(() => performance.measure('m', {duration: 1}))", "throw:TypeError"},
      {"run(() => performance.measure('m', {start: 1, duration: 1, end: 3}))",
       "throw:TypeError"},
      {"run(() => performance.measure('m', {start: 1, duration: 'x'}))", "throw:TypeError"},
      {"run(() => performance.measure('m', 'domComplete'))", "throw:InvalidAccessError"},
      {"run(() => performance.measure('m', {detail: () => 1}))", "throw:DataCloneError"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
  EXPECT_EQ(site_.EvaluateString("String(performance.getEntriesByType('measure').length)"), "10");
}

// The entries' members check their object; toJSON() is the entry's own
// fields, whatever the page made of the prototype's getters, and so is
// what the timeline's queries read.
TEST_F(PerformanceTest, EntriesAreBrandedAndReadAsTheyAre) {
  CommitMarkedPage();
  const ExpressionCase kCases[] = {
      {"JSON.stringify(performance.mark('j', {startTime: 2, detail: 9}))",
       "{\"name\":\"j\",\"entryType\":\"mark\",\"startTime\":2,\"duration\":0}"},
      {"JSON.stringify(performance.measure('jm', 's', 'e'))",
       "{\"name\":\"jm\",\"entryType\":\"measure\",\"startTime\":10,\"duration\":15}"},
      {"run(() => getter(PerformanceEntry.prototype, 'name').call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(PerformanceEntry.prototype, 'startTime')"
       ".call(Object.create(PerformanceMark.prototype)))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => PerformanceEntry.prototype.toJSON.call(performance))",
       "throw:TypeError:Illegal invocation"},
      // A measure is no mark, nor a mark a measure.
      {"run(() => getter(PerformanceMark.prototype, 'detail')"
       ".call(performance.measure('x', 's')))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(PerformanceMeasure.prototype, 'detail').call(performance.mark('x')))",
       "throw:TypeError:Illegal invocation"},
      {"getter(PerformanceEntry.prototype, 'duration').call(performance.measure('x', 's', 'e'))",
       "15"},
      {"(() => { for (const name of ['name', 'entryType', 'startTime', 'duration'])"
       "  Object.defineProperty(PerformanceEntry.prototype, name, {get() { return 'page'; }});"
       " return [JSON.stringify(performance.getEntriesByName('s', 'mark')[0]),"
       "  performance.getEntriesByType('mark').length > 1, performance.measure('p', 's', 'e')"
       "  .toJSON().duration].join('|'); })()",
       "{\"name\":\"s\",\"entryType\":\"mark\",\"startTime\":10,\"duration\":0}|true|15"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// The timeline's queries answer in the order of the entries' start times
// (equal ones as recorded), whatever order they were recorded in; a
// measure's end named by a mark is the mark of that name recorded last.
TEST_F(PerformanceTest, EntriesComeInTheOrderOfTheirStartTimes) {
  CommitMarkedPage();
  EXPECT_EQ(site_.EvaluateString(
                "(() => { performance.mark('late', {startTime: 50});"
                " performance.mark('early', {startTime: 1});"
                " performance.measure('m', {start: 5, end: 30});"
                " performance.mark('tie', {startTime: 10}); performance.mark('s', {startTime: 3});"
                " const names = l => l.map(e => e.name + '@' + e.startTime).join();"
                " return [names(performance.getEntries()), names(performance.getEntriesByType('mark')),"
                "  names(performance.getEntriesByName('s')), names(performance.getEntriesByName('s', 'mark')),"
                "  performance.measure('from-s', 's', 'e').startTime].join('|'); })()"),
            "https://site.test/page@0,early@1,s@3,m@5,s@10,tie@10,e@25,late@50|"
            "early@1,s@3,s@10,tie@10,e@25,late@50|s@3,s@10|s@3,s@10|3");
}

// The timeline holds a bounded number of entries: a page that marks
// without clearing loses its oldest (the document's navigation entry,
// first, stays).
TEST_F(PerformanceTest, TheTimelineKeepsItsLatestEntries) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  EXPECT_EQ(site_.EvaluateString(
                "(() => { for (let i = 0; i < 10001; ++i) performance.mark('m' + i);"
                " const all = performance.getEntries();"
                " return [all.length, all[0].entryType, all[1].name, all[all.length - 1].name,"
                "  performance.measure('since', 'm2500', 'm10000').name].join(); })()"),
            "7502,navigation,m2500,m10000,since");
  EXPECT_EQ(site_.EvaluateString(
                "(() => { performance.clearMarks(); performance.clearMeasures('since');"
                " performance.mark('after'); return String(performance.getEntries().length); })()"),
            "2");
}

// The document's own load: its navigation entry, performance.timing and
// performance.navigation, read while it parses (its later moments not
// reached) and once it has loaded. jsdom has none of them: the rows are
// written here. Its response came whole with the commit, before the
// world's clock began, so the fetch's moments are all the time origin.
TEST_F(PerformanceTest, TheDocumentsLoadIsItsNavigationEntryAndTheOlderTimingObjects) {
  ASSERT_TRUE(site_.Commit(
      std::string("<!DOCTYPE html><body><script>") + kHelpers +
      "const t = performance.timing, n = performance.getEntriesByType('navigation')[0];"
      "window.whileParsing = [t.domInteractive, t.domComplete, t.loadEventEnd,"
      " t.domLoading >= t.navigationStart, n.domInteractive, n.loadEventStart, n.duration,"
      " document.readyState].join();</script></body>"));
  const ExpressionCase kCases[] = {
      {"whileParsing", "0,0,0,true,0,0,0,loading"},
      {"[performance.timing === performance.timing, performance.navigation ==="
       " performance.navigation, performance.timing instanceof PerformanceTiming,"
       " performance.navigation instanceof PerformanceNavigation,"
       " Object.prototype.toString.call(performance.timing),"
       " Object.prototype.toString.call(performance.navigation)].join()",
       "true,true,true,true,[object PerformanceTiming],[object PerformanceNavigation]"},
      {"performance.timing.navigationStart === Math.floor(performance.timeOrigin)", "true"},
      // Each moment at or after the one before it, the last reached.
      {"(t => { const order = ['navigationStart', 'fetchStart', 'domainLookupStart',"
       "  'domainLookupEnd', 'connectStart', 'connectEnd', 'requestStart', 'responseStart',"
       "  'responseEnd', 'domLoading', 'domInteractive', 'domContentLoadedEventStart',"
       "  'domContentLoadedEventEnd', 'domComplete', 'loadEventStart', 'loadEventEnd'];"
       " return order.every((name, i) => i === 0 || t[name] >= t[order[i - 1]]) &&"
       "  t.loadEventEnd > 0 && order.every(name => Number.isInteger(t[name])); })"
       "(performance.timing)",
       "true"},
      {"[performance.timing.unloadEventStart, performance.timing.unloadEventEnd,"
       " performance.timing.redirectStart, performance.timing.redirectEnd].join()",
       "0,0,0,0"},
      // An https document: the handshake is the fetch's start.
      {"performance.timing.secureConnectionStart === performance.timing.fetchStart", "true"},
      {"Object.keys(performance.timing.toJSON()).length", "21"},
      {"JSON.stringify(performance.navigation)", "{\"type\":0,\"redirectCount\":0}"},
      {"[PerformanceNavigation.TYPE_NAVIGATE, PerformanceNavigation.TYPE_RELOAD,"
       " PerformanceNavigation.TYPE_BACK_FORWARD, PerformanceNavigation.TYPE_RESERVED,"
       " performance.navigation.TYPE_RELOAD].join()",
       "0,1,2,255,1"},
      {"(e => [e.entryType, e.name, e.startTime, e.initiatorType, e.type, e.redirectCount,"
       "  e instanceof PerformanceNavigationTiming, e instanceof PerformanceResourceTiming,"
       "  e.duration === e.loadEventEnd, e.loadEventEnd >= e.loadEventStart,"
       "  e.loadEventStart >= e.domComplete, e.domComplete >= e.domContentLoadedEventEnd,"
       "  e.domContentLoadedEventEnd >= e.domContentLoadedEventStart,"
       "  e.domContentLoadedEventStart >= e.domInteractive, e.fetchStart, e.responseEnd,"
       "  e.unloadEventStart].join())(performance.getEntriesByType('navigation')[0])",
       "navigation,https://site.test/page,0,navigation,navigate,0,true,true,true,true,true,"
       "true,true,true,0,0,0"},
      {"performance.getEntriesByType('navigation')[0] ==="
       " performance.getEntriesByName('https://site.test/page')[0]",
       "true"},
      // The body's size is what the document's response held.
      {"(e => e.encodedBodySize === e.decodedBodySize && e.encodedBodySize > 100)"
       "(performance.getEntriesByType('navigation')[0])",
       "true"},
      {"Object.keys(performance.getEntriesByType('navigation')[0].toJSON()).join()",
       "name,entryType,startTime,duration,initiatorType,nextHopProtocol,workerStart,"
       "redirectStart,redirectEnd,fetchStart,domainLookupStart,domainLookupEnd,connectStart,"
       "connectEnd,secureConnectionStart,requestStart,responseStart,responseEnd,transferSize,"
       "encodedBodySize,decodedBodySize,responseStatus,unloadEventStart,unloadEventEnd,"
       "domInteractive,domContentLoadedEventStart,domContentLoadedEventEnd,domComplete,"
       "loadEventStart,loadEventEnd,type,redirectCount"},
      // toJSON reads the entry's own values, not the page's getters.
      {"(() => { Object.defineProperty(PerformanceNavigationTiming.prototype, 'type',"
       " {get() { return 'page'; }}); return performance.getEntriesByType('navigation')[0]"
       " .toJSON().type; })()",
       "navigate"},
      {"run(() => new PerformanceTiming())", "throw:TypeError:Illegal constructor"},
      {"run(() => new PerformanceNavigationTiming())", "throw:TypeError:Illegal constructor"},
      {"run(() => getter(PerformanceTiming.prototype, 'domComplete').call({}))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(PerformanceNavigation.prototype, 'type').call(performance.timing))",
       "throw:TypeError:Illegal invocation"},
      {"run(() => getter(PerformanceResourceTiming.prototype, 'fetchStart')"
       ".call(performance.mark('x')))",
       "throw:TypeError:Illegal invocation"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// Each load of the document that ended is a resource entry: its initiator,
// its moments in order (coarsened as now() is), its sizes; a same-origin
// redirect shows as one, another origin's response shows only its start
// and end unless its Timing-Allow-Origin names the document's origin.
// data: URLs and failed loads are none.
TEST_F(PerformanceTest, EachEndedLoadOfTheDocumentIsAResourceEntry) {
  SiteNetwork& network = site_.network();
  network.Serve("https://site.test/app.js", "window.ran = 1;");
  network.Serve("https://site.test/logo.png", "png-bytes");
  network.Serve("https://site.test/new.json", "{\"a\": 1}", "application/json", {});
  network.Redirect("https://site.test/old.json", "https://site.test/new.json");
  network.Serve("https://other.test/hidden.png", "0123456789", "image/png", {});
  network.Serve("https://other.test/shown.png", "0123456789", "image/png",
                {{"timing-allow-origin", "https://elsewhere.test, https://site.test"}});
  network.Serve("https://site.test/data.txt", "twelve bytes", "text/plain", {});
  ASSERT_TRUE(site_.Commit(
      std::string("<!DOCTYPE html><head><script src=/app.js></script></head><body>"
                  "<img src=/logo.png><img src='https://other.test/hidden.png'>"
                  "<img src='https://other.test/shown.png'><img src='data:image/png,x'>"
                  "<script>") + kHelpers +
      "window.loaded = Promise.all([fetch('/old.json').then(r => r.text()),"
      " new Promise(done => { const x = new XMLHttpRequest(); x.open('GET', '/data.txt');"
      "  x.onload = done; x.send(); })]);</script></body>"));
  const ExpressionCase kCases[] = {
      {"performance.getEntriesByType('resource').map(e => e.initiatorType + ' ' +"
       " e.name.replace(/^https:\\/\\//, '')).sort().join()",
       "fetch site.test/old.json,img other.test/hidden.png,img other.test/shown.png,"
       "img site.test/logo.png,script site.test/app.js,xmlhttprequest site.test/data.txt"},
      {"performance.getEntriesByType('resource').every(e => e instanceof PerformanceResourceTiming"
       " && e.entryType === 'resource' && Object.getPrototypeOf(e) ==="
       " PerformanceResourceTiming.prototype)",
       "true"},
      // Moments in order and coarsened; those the renderer cannot see are
      // the fetch's start.
      {"performance.getEntriesByType('resource').filter(e => !e.name.includes('other.test'))"
       ".every(e => { const order = [e.startTime, e.fetchStart, e.domainLookupStart,"
       "  e.domainLookupEnd, e.connectStart, e.connectEnd, e.requestStart, e.responseStart,"
       "  e.responseEnd];"
       " return order.every((t, i) => i === 0 || t >= order[i - 1]) &&"
       "  order.every(t => Math.abs(t * 10 - Math.round(t * 10)) < 1e-6) &&"
       "  e.domainLookupStart === e.fetchStart && e.requestStart === e.fetchStart &&"
       "  Math.abs(e.duration - (e.responseEnd - e.startTime)) < 1e-9 && e.startTime > 0; })",
       "true"},
      {"(e => [e.encodedBodySize, e.decodedBodySize, e.transferSize >= e.encodedBodySize,"
       "  e.responseStatus, e.nextHopProtocol, e.workerStart, e.redirectStart, e.redirectEnd,"
       "  e.secureConnectionStart === e.fetchStart].join())"
       "(performance.getEntriesByName('https://site.test/data.txt')[0])",
       "12,12,true,200,,0,0,0,true"},
      // The redirect: named by the URL asked for, from its start to the
      // last hop, then the fetch of where it led.
      {"(e => [e.redirectStart === e.startTime, e.redirectEnd >= e.redirectStart,"
       "  e.fetchStart === e.redirectEnd, e.encodedBodySize].join())"
       "(performance.getEntriesByName('https://site.test/old.json')[0])",
       "true,true,true,8"},
      {"(e => [e.startTime > 0, e.fetchStart === e.startTime, e.responseEnd >= e.fetchStart,"
       "  e.responseStart, e.requestStart, e.connectStart, e.secureConnectionStart,"
       "  e.transferSize, e.encodedBodySize, e.decodedBodySize, e.responseStatus].join())"
       "(performance.getEntriesByName('https://other.test/hidden.png')[0])",
       "true,true,true,0,0,0,0,0,0,0,0"},
      {"(e => [e.responseStart >= e.fetchStart && e.responseStart > 0, e.encodedBodySize,"
       "  e.responseStatus].join())"
       "(performance.getEntriesByName('https://other.test/shown.png')[0])",
       "true,10,200"},
      {"JSON.stringify(Object.keys(performance.getEntriesByType('resource')[0].toJSON()))",
       "[\"name\",\"entryType\",\"startTime\",\"duration\",\"initiatorType\",\"nextHopProtocol\","
       "\"workerStart\",\"redirectStart\",\"redirectEnd\",\"fetchStart\",\"domainLookupStart\","
       "\"domainLookupEnd\",\"connectStart\",\"connectEnd\",\"secureConnectionStart\","
       "\"requestStart\",\"responseStart\",\"responseEnd\",\"transferSize\",\"encodedBodySize\","
       "\"decodedBodySize\",\"responseStatus\"]"},
      // getEntries() has them all, navigation first.
      {"(all => [all[0].entryType, all.filter(e => e.entryType === 'resource').length].join())"
       "(performance.getEntries())",
       "navigation,6"},
      {"(performance.clearResourceTimings(), performance.getEntriesByType('resource').length)",
       "0"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

// Observers: what they are given to watch, the refusals, and the entries
// they get from a task after they are recorded (with `buffered`, those
// recorded before too); one whose callback throws does not keep the next
// from its entries.
TEST_F(PerformanceTest, ObserversGetTheEntriesOfTheirTypesFromATask) {
  site_.network().Serve("https://site.test/a.png", "a");
  site_.network().Serve("https://site.test/b.txt", "b", "text/plain", {});
  ASSERT_TRUE(site_.Commit(
      std::string("<!DOCTYPE html><body><script>") + kHelpers +
      "window.early = [];"
      "new PerformanceObserver(list => early.push(list.getEntries().map(e => e.entryType + ' ' +"
      " e.name.replace('https://site.test/', '')).join())).observe({entryTypes: ['resource',"
      " 'navigation']});</script><img src=/a.png></body>"));
  const ExpressionCase kRefusals[] = {
      {"run(() => new PerformanceObserver(() => {}).observe())", "throw:TypeError"},
      {"run(() => new PerformanceObserver(() => {}).observe({}))", "throw:TypeError"},
      {"run(() => new PerformanceObserver(() => {}).observe({entryTypes: ['mark'], type: 'mark'}))",
       "throw:TypeError"},
      {"run(() => new PerformanceObserver(() => {}).observe({entryTypes: ['mark'],"
       " buffered: true}))",
       "throw:TypeError"},
      {"run(() => { const o = new PerformanceObserver(() => {}); o.observe({type: 'mark'});"
       " o.observe({entryTypes: ['mark']}); })",
       "throw:InvalidModificationError"},
      {"run(() => { const o = new PerformanceObserver(() => {}); o.observe({entryTypes:"
       " ['mark']}); o.observe({type: 'mark'}); })",
       "throw:InvalidModificationError"},
      {"run(() => new PerformanceObserver(5))", "throw:TypeError"},
      {"run(() => PerformanceObserver(() => {}))", "throw:TypeError"},
      // Types it does not know are passed over.
      {"run(() => new PerformanceObserver(() => {}).observe({type: 'paint'}))", "undefined"},
      {"run(() => new PerformanceObserver(() => {}).observe({entryTypes: ['longtask']}))",
       "undefined"},
      {"PerformanceObserver.supportedEntryTypes.join()", "mark,measure,navigation,resource"},
      {"[Object.isFrozen(PerformanceObserver.supportedEntryTypes),"
       " Object.prototype.toString.call(new PerformanceObserver(() => {})),"
       " 'observe' in PerformanceObserver.prototype].join()",
       "true,[object PerformanceObserver],true"},
      // takeRecords() empties what waits; disconnect() ends the watch.
      {"(() => { const o = new PerformanceObserver(() => {}); o.observe({type: 'mark'});"
       " performance.mark('t1'); performance.mark('t2');"
       " const first = o.takeRecords().map(e => e.name).join('+');"
       " o.disconnect(); performance.mark('t3');"
       " return first + '|' + o.takeRecords().length; })()",
       "t1+t2|0"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kRefusals);
  // The image and the navigation came to the observer made as the page
  // parsed, each from a task after it was recorded.
  EXPECT_EQ(site_.EvaluateString("early.join('|')"), "resource a.png|navigation page");
  // Marks and measures in one callback; a buffered observer gets what was
  // there; a callback that throws is reported and the next still runs.
  EXPECT_EQ(site_.EvaluateString(
                "(() => { window.seen = []; window.order = [];"
                " new PerformanceObserver(() => { order.push('thrower'); throw new Error('thrown by an observer'); })"
                "  .observe({type: 'mark'});"
                " const o = new PerformanceObserver((list, observer) => seen.push("
                "  [list instanceof PerformanceObserverEntryList, observer === o,"
                "   list.getEntries().map(e => e.entryType + ' ' + e.name).join(),"
                "   list.getEntriesByType('measure').length, list.getEntriesByName('p').length]"
                "  .join(';'))); o.observe({entryTypes: ['mark', 'measure']});"
                " new PerformanceObserver(list => seen.push('buffered ' + list.getEntries()"
                "  .map(e => e.name.replace('https://site.test/', '')).join()))"
                "  .observe({type: 'resource', buffered: true});"
                " performance.mark('p'); performance.measure('q', 'p');"
                " fetch('/b.txt').then(r => r.text()).then(() => { window.fetched = true; });"
                " return String(seen.length); })()"),
            "0");
  EXPECT_EQ(site_.EvaluateString("seen.join('|')"),
            "true;true;mark p,measure q;1;1|buffered a.png");
  ASSERT_TRUE(RunUntil("window.fetched && seen.length > 2"));
  EXPECT_EQ(site_.EvaluateString("seen.slice(2).join('|') + ' ' + order.join()"),
            "buffered b.txt thrower");
  bool reported = false;
  for (const std::string& error : site_.TakeConsoleErrors()) {
    reported = reported || error.find("thrown by an observer") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

// The resource buffer holds what its size allows: past it, the page hears
// resourcetimingbufferfull and may make room (clear it, enlarge it); what
// finds none is dropped. Observers get every entry either way.
TEST_F(PerformanceTest, AFullResourceBufferAsksThePageForRoom) {
  for (const char* name : {"1", "2", "3", "4", "5", "6"}) {
    site_.network().Serve(std::string("https://site.test/r") + name, name, "text/plain", {});
  }
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const std::string load_all =
      "var names = () => performance.getEntriesByType('resource').map(e => e.name.slice(-2))"
      " .join();"
      "var loadAll = list => list.reduce((p, n) => p.then(() => fetch('/r' + n)"
      " .then(r => r.text())), Promise.resolve());";
  // Nobody makes room: the first two stay.
  EXPECT_EQ(site_.EvaluateString(
                load_all +
                "window.fired = 0; window.observed = 0;"
                "new PerformanceObserver(l => { observed += l.getEntries().length; })"
                " .observe({type: 'resource'});"
                "performance.addEventListener('resourcetimingbufferfull', () => ++fired);"
                "performance.setResourceTimingBufferSize(2);"
                "loadAll(['1', '2', '3', '4']).then(() => { window.done = true; }); 'started'"),
            "started");
  ASSERT_TRUE(RunUntil("window.done && observed === 4"));
  EXPECT_EQ(site_.EvaluateString("[window.done, names(), fired > 0, observed].join(' ')"),
            "true r1,r2 true 4");
  // A handler that clears the buffer: the entries that waited come in.
  EXPECT_EQ(site_.EvaluateString(
                load_all +
                "performance.clearResourceTimings(); window.done = false;"
                "performance.onresourcetimingbufferfull = () => performance.clearResourceTimings();"
                "loadAll(['5', '6', '1']).then(() => { window.done = true; }); 'started'"),
            "started");
  ASSERT_TRUE(RunUntil("window.done && observed === 7"));
  EXPECT_EQ(site_.EvaluateString(
                "[window.done, names(), typeof performance.onresourcetimingbufferfull].join(' ')"),
            "true r1 function");
  // No size makes the buffer unbounded; a size it cannot convert is refused.
  const ExpressionCase kCases[] = {
      {"run(() => performance.setResourceTimingBufferSize())", "throw:TypeError"},
      {"run(() => performance.setResourceTimingBufferSize(1e12))", "undefined"},
      {"run(() => performance.setResourceTimingBufferSize.call({}, 3))",
       "throw:TypeError:Illegal invocation"},
      {"(performance.onresourcetimingbufferfull = 5, performance.onresourcetimingbufferfull)",
       "null"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

}  // namespace
}  // namespace content
