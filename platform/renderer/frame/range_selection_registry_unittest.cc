// Range, Selection, CustomElementRegistry and PopStateEvent as a page
// meets them: their interface objects and prototypes, the check of
// `this`, the conversion of each argument and the errors the DOM names,
// row by row against what jsdom answers for the same rows; and, written
// here, what jsdom does not keep as Web IDL has it.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kRangeRegistryHelpers[] = R"(
const $ = id => document.getElementById(id);
const names = o => Object.getOwnPropertyNames(o).sort().join();
const getter = (o, name) => Object.getOwnPropertyDescriptor(o, name).get;
const at = r => [r.startContainer.nodeName, r.startOffset, r.endContainer.nodeName, r.endOffset,
                 r.collapsed].join();
const range = (node, start, end) => { const r = document.createRange();
  r.setStart(node, start); r.setEnd(node, end); return r; };
const throwing = {valueOf() { throw new RangeError('valueOf'); },
                  toString() { throw new RangeError('toString'); }};
const sel = () => { const s = getSelection(); s.removeAllRanges(); return s; };
let defined = 0;
const freshName = () => 'x-made-' + (++defined);
)";

class RangeSelectionRegistryTest : public JsdomRowsTest<kRangeRegistryHelpers> {};

TEST_F(RangeSelectionRegistryTest, PopStateEventsAreMadeAsJsdomMakesThem) {
  ExpectRowsAsJsdomHasThem(
      {
          "[PopStateEvent.length, Object.getPrototypeOf(PopStateEvent) === Event,"
          " Object.getPrototypeOf(PopStateEvent.prototype) === Event.prototype,"
          " Object.prototype.toString.call(new PopStateEvent('x'))].join()",
          "names(PopStateEvent.prototype)",
          "new PopStateEvent('x').state === null",
          "new PopStateEvent('x', {state: undefined}).state",
          "new PopStateEvent('x', {state: 0}).state",
          "(() => { const state = {a: 1}; return new PopStateEvent('x', {state}).state === state; })()",
          "(() => { const e = new PopStateEvent('x', {state: 2, bubbles: true, cancelable: true});"
          " return [e.type, e.state, e.bubbles, e.cancelable, e.isTrusted, e.composed].join(); })()",
          "new PopStateEvent('x', null).state",
          "new PopStateEvent()",
          "PopStateEvent('x')",
          "new PopStateEvent('x', 5)",
          "new PopStateEvent(Symbol())",
          "new PopStateEvent('x', {get state() { throw new RangeError(); }})",
          "getter(PopStateEvent.prototype, 'state').call(new Event('x'))",
          "getter(PopStateEvent.prototype, 'state').call({})",
          "(() => { class Mine extends PopStateEvent {} const e = new Mine('m', {state: 3});"
          " return [e instanceof Mine, e instanceof PopStateEvent, e.state].join(); })()",
      });
}

}  // namespace
}  // namespace content
