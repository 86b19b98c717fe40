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
            "early@1,s@3,m@5,s@10,tie@10,e@25,late@50|early@1,s@3,s@10,tie@10,e@25,late@50|"
            "s@3,s@10|s@3,s@10|3");
}

// The timeline holds a bounded number of entries: a page that marks
// without clearing loses its oldest.
TEST_F(PerformanceTest, TheTimelineKeepsItsLatestEntries) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  EXPECT_EQ(site_.EvaluateString(
                "(() => { for (let i = 0; i < 10001; ++i) performance.mark('m' + i);"
                " const all = performance.getEntries();"
                " return [all.length, all[0].name, all[all.length - 1].name,"
                "  performance.measure('since', 'm2500', 'm10000').name].join(); })()"),
            "7501,m2500,m10000,since");
  EXPECT_EQ(site_.EvaluateString(
                "(() => { performance.clearMarks(); performance.clearMeasures('since');"
                " performance.mark('after'); return String(performance.getEntries().length); })()"),
            "1");
}

}  // namespace
}  // namespace content
