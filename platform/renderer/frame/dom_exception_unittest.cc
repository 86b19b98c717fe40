// DOMException (bindings/idl/dom_exception.idl, dom_exception.h) in a page,
// through the frame's real objects, against the reference DOM: each row
// runs in jsdom and in our renderer, and its outcome (its value as a
// string, or "throw:" and the error's name) must be jsdom's. What natives
// throw, what the platform's scripts throw and what a page makes are one
// kind of object. Where jsdom cannot answer (it has no structuredClone,
// its classes come from Node's realm) the rows are written by hand.
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// The helpers the rows share, global in both pages.
constexpr char kExceptionHelpers[] = R"(
function getter(name) { return Object.getOwnPropertyDescriptor(DOMException.prototype, name).get; }
function shape(o, name) {
  const d = Object.getOwnPropertyDescriptor(o, name);
  return d ? [typeof d.get, typeof d.set, typeof d.value, d.enumerable, d.configurable,
              d.writable].join() : 'none';
}
function caught(f) { try { f(); return 'none'; } catch (e) { return e; } }
// What a page tests of an exception, its getters called directly too.
function fields(e) {
  return [e instanceof DOMException, e instanceof Error, e.name, e.code,
          Object.prototype.toString.call(e), Object.getOwnPropertyNames(e).join(),
          typeof e.stack, getter('name').call(e), getter('code').call(e)].join();
}
class Mine extends DOMException { constructor() { super('mine', 'AbortError'); } }
)";

class DomExceptionTest : public JsdomRowsTest<kExceptionHelpers> {};

// The interface: its constructor's conversions and refusals, its members
// and constants on the interface object and the prototype, the getters'
// checks of `this`, and a subclass.
TEST_F(DomExceptionTest, TheInterfaceIsTheReferencesAsAPageSeesIt) {
  ExpectRowsAsJsdomHasThem({
      "String(new DOMException())",
      "fields(new DOMException())",
      "fields(new DOMException('m', 'SyntaxError'))",
      "[new DOMException('m', 'SyntaxError').message, String(new DOMException('m', 'SyntaxError'))]"
      ".join('|')",
      "String(new DOMException(undefined, undefined))",
      "String(new DOMException(null, null)) + new DOMException(null, null).code",
      "new DOMException({toString() { return 'x'; }}, {toString() { return 'NotFoundError'; }})"
      ".code",
      "new DOMException(1, 'IndexSizeError', 'extra').message",
      "new DOMException('m', 'indexsizeerror').code",
      "new DOMException(Symbol())",
      "new DOMException('m', Symbol())",
      "new DOMException({toString() { throw new RangeError('page'); }})",
      "DOMException('m')",
      "[DOMException.length, DOMException.name, typeof DOMException].join()",
      "shape(window, 'DOMException')",
      "shape(DOMException, 'prototype')",
      "Object.getPrototypeOf(DOMException.prototype) === Error.prototype",
      "Object.getOwnPropertyNames(DOMException.prototype).sort().join()",
      "Object.getOwnPropertyNames(DOMException).filter(n => /_ERR$/.test(n)).length",
      "['name', 'message', 'code'].map(n => shape(DOMException.prototype, n)).join('|')",
      "shape(DOMException, 'ABORT_ERR') + '|' + shape(DOMException.prototype, 'ABORT_ERR')",
      "[DOMException.INDEX_SIZE_ERR, DOMException.prototype.DATA_CLONE_ERR,"
      " new DOMException().SYNTAX_ERR, DOMException.VALIDATION_ERR].join()",
      "shape(DOMException.prototype, Symbol.toStringTag)",
      "shape(new DOMException('m'), 'stack')",
      "getter('name').call({})",
      "getter('message').call(Object.create(DOMException.prototype))",
      "getter('code').call(new Error('x'))",
      "getter('name').call(undefined)",
      "DOMException.prototype.name",
      "(() => { const e = new DOMException('m', 'AbortError'); e.name = 'X'; e.code = 1;"
      "  return [e.name, e.code].join(); })()",
      "(() => { const e = new Mine(); return [e instanceof Mine, e.name, e.message, e.code,"
      "  Object.prototype.toString.call(e)].join(); })()",
  });
}

// What a native throws and what the platform's scripts throw are the same
// kind of object as a page's own, with the same getters.
TEST_F(DomExceptionTest, EveryThrowerMakesTheSameKindOfException) {
  ExpectRowsAsJsdomHasThem({
      // Natives.
      "fields(caught(() => document.createElement('1')))",
      "fields(caught(() => document.querySelector('!!')))",
      "fields(caught(() => document.body.appendChild(document)))",
      "fields(caught(() => document.createElement('p').setAttribute('a b', '')))",
      // The platform's scripts.
      "fields(caught(() => atob('*')))",
      "fields(AbortSignal.abort().reason)",
      "fields(caught(() => document.createRange().setStart(document.body, 99)))",
      "fields(caught(() => document.createElement('div').classList.add('')))",
      "String(caught(() => atob('*'))).split(':')[0]",
  });
}

// jsdom has no structuredClone, no ports that copy an exception and no
// history state of one, and makes its classes in Node's realm: these are
// the standards' answers, written by hand.
TEST_F(DomExceptionTest, ClonesStacksAndTheInterfaceObjectsPrototype) {
  ASSERT_TRUE(site_.Commit(std::string("<!DOCTYPE html><body><script>") + kExceptionHelpers +
                           "</script></body>"));
  const ExpressionCase kCases[] = {
      {"Object.getPrototypeOf(DOMException) === Function.prototype", "true"},
      // [Serializable]: a copy of the name and message, a new object.
      {"(() => { const e = new DOMException('m', 'DataCloneError'), c = structuredClone(e);"
       "  return [c !== e, fields(c), c.message].join('|'); })()",
       "true|true,true,DataCloneError,25,[object DOMException],stack,string,DataCloneError,25|m"},
      {"(() => { const c = structuredClone({e: caught(() => document.createElement('1'))}).e;"
       "  return [c instanceof DOMException, c.name, c.code].join(); })()",
       "true,InvalidCharacterError,5"},
      // A subclass's object is copied as the DOMException it is.
      {"(() => { const c = structuredClone(new Mine());"
       "  return [c instanceof Mine, c instanceof DOMException, c.name, c.message].join(); })()",
       "false,true,AbortError,mine"},
      // Its prototype alone makes no DOMException: an ordinary object.
      {"structuredClone(Object.create(DOMException.prototype)) instanceof DOMException", "false"},
      // Other platform objects are still refused.
      {"(() => { try { structuredClone(document.body); } catch (e) {"
       "  return [e instanceof DOMException, e.name].join(); } })()",
       "true,DataCloneError"},
      {"(history.replaceState({e: new DOMException('s', 'NotFoundError')}, ''),"
       " [history.state.e instanceof DOMException, history.state.e.name,"
       "  history.state.e.message].join())",
       "true,NotFoundError,s"},
      // Its stack names the page's frames, the innermost first; the
      // platform's script that threw is passed over.
      {"(() => { function make() { return new DOMException('m'); }"
       "  return /^make@/.test(make().stack); })()",
       "true"},
      {"(() => { function decode() { return atob('*'); }"
       "  const stack = caught(decode).stack; return /^decode@/.test(stack); })()",
       "true"},
      {"(() => { const deep = n => n ? deep(n - 1) : new DOMException('d');"
       "  return deep(200).stack.split('\\n').filter(Boolean).length; })()",
       "64"},
      // Long frames end it within its bound.
      {"(() => { const name = 'f'.repeat(1000);"
       "  const o = {[name]: n => n ? o[name](n - 1) : new DOMException('m')};"
       "  const stack = o[name](40).stack; return [stack.length <= 16384, stack.length > 15000].join(); })()",
       "true,true"},
      {"(() => { const e = new DOMException('m'); e.stack = 'mine'; return e.stack; })()", "mine"},
  };
  ExpectEachExpression(site_, "", kCases);
  // A port copies one too, delivered later.
  EXPECT_EQ(SettledOutcomes(site_,
                            "[() => new Promise(resolve => { const c = new MessageChannel();"
                            "  c.port2.onmessage = e => resolve([e.data instanceof DOMException,"
                            "    e.data.name, e.data.message].join());"
                            "  c.port1.postMessage(new DOMException('m', 'AbortError')); })]",
                            "x"),
            "ok true,AbortError,m");
}

// An Error is copied as its kind (a standard error's name, else Error) and
// its own data-property message, nothing else of it: the rows' values are
// Node's structuredClone's (jsdom has none). A history state keeps one too.
TEST_F(DomExceptionTest, ErrorsAreCopiedAsTheirKindAndMessage) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const ExpressionCase kCases[] = {
      {"(c => [c instanceof RangeError, c.name, c.message, c.hasOwnProperty('message'), "
       "Object.getOwnPropertyDescriptor(c, 'message').enumerable].join())(structuredClone("
       "new RangeError('boom')))",
       "true,RangeError,boom,true,false"},
      {"(c => [c instanceof TypeError, c.message].join())(structuredClone(Object.assign(new "
       "TypeError('t'), {extra: 1})))",
       "true,t"},
      {"(c => [c.constructor.name, c.message, 'extra' in c].join())(structuredClone("
       "Object.assign(new TypeError('t'), {extra: 1})))",
       "TypeError,t,false"},
      {"(c => [c.constructor.name, c.name, c.hasOwnProperty('message')].join())("
       "structuredClone(new Error()))",
       "Error,Error,false"},
      {"(c => [c.constructor.name, c.name].join())(structuredClone(new AggregateError([], "
       "'a')))",
       "Error,Error"},
      {"(c => [c.constructor.name, c.message].join())(structuredClone((() => { const e = "
       "new Error('x'); e.name = 'SyntaxError'; return e; })()))",
       "SyntaxError,x"},
      {"(c => [c.constructor.name, c.message].join())(structuredClone((() => { const e = "
       "new Error('x'); e.name = 'Custom'; return e; })()))",
       "Error,x"},
      {"(c => [c.constructor.name, c.message].join())(structuredClone((() => { const e = "
       "new Error('x'); Object.defineProperty(e, 'message', {get() { return 'g'; }}); "
       "return e; })()))",
       "Error,"},
      {"(c => [c.constructor.name, c.message].join())(structuredClone((() => { const e = "
       "new Error(); e.message = 42; return e; })()))",
       "Error,42"},
      {"(c => [c.e.constructor.name, c.e === c.f].join())(structuredClone((e => ({e, f: "
       "e}))(new EvalError('v'))))",
       "EvalError,true"},
      {"(c => [c.constructor.name, c.message].join())(structuredClone(new (class Mine "
       "extends URIError {})('u')))",
       "URIError,u"},
      {"(history.replaceState({e: new ReferenceError('r')}, ''),"
       " [history.state.e instanceof ReferenceError, history.state.e.message].join())",
       "true,r"},
  };
  ExpectEachExpression(site_, kSurfacePrelude, kCases);
}

}  // namespace
}  // namespace content
