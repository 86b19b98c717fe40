// The network binding's helpers, and the window's sockets, event streams
// and workers as a page meets their interfaces (idl/network.idl): their
// shape, `this` checks, conversions and refusals, and their handlers, each
// row of WebSocket as jsdom answers it; jsdom has no EventSource nor
// workers, whose rows are written here from the standards.
#include "renderer/frame/network_binding.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

TEST(NetworkBindingTest, OnlyWholeUtf8SequencesAreDecodedBeforeTheRestArrives) {
  const struct {
    std::string bytes;
    size_t complete;
  } cases[] = {
      {"", 0},
      {"data: x\n", 8},
      {"\xC3\xA9", 2},             // é whole
      {"a\xC3", 1},                // é's lead byte alone
      {"a\xE2\x82", 1},            // € missing its last byte
      {"a\xE2\x82\xAC", 4},        // € whole
      {"a\xF0\x9F\x98", 1},        // an emoji missing its last byte
      {"a\xF0\x9F\x98\x80", 5},    // the emoji whole
      {"\x80\x80\x80\x80\x80", 5}, // not UTF-8 at all: nothing is held back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompleteUtf8Prefix(c.bytes), c.complete) << c.bytes;
  }
}

// The helpers the rows share, global in both pages. A socket to a port
// nothing listens on stays CONNECTING while the rows run.
constexpr char kNetworkHelpers[] = R"(
const sock = (protocols) => protocols === undefined ? new WebSocket('ws://127.0.0.1:1/')
                                                    : new WebSocket('ws://127.0.0.1:1/', protocols);
function shape(o, name) {
  const d = Object.getOwnPropertyDescriptor(o, name);
  return d ? [typeof d.get, typeof d.set, typeof d.value, d.enumerable, d.configurable,
              d.writable].join() : 'none';
}
const accessor = (I, name, part) => Object.getOwnPropertyDescriptor(I.prototype, name)[part];
// A handler's place among the listeners: where it was first set; a new
// one keeps it, null gives it up.
function handlerOrder(target) {
  const heard = [];
  target.addEventListener('message', () => heard.push('first'));
  target.onmessage = () => heard.push('handler');
  target.addEventListener('message', () => heard.push('last'));
  target.dispatchEvent(new Event('message'));
  target.onmessage = () => heard.push('replaced');
  target.dispatchEvent(new Event('message'));
  target.onmessage = null;
  target.onmessage = () => heard.push('again');
  target.dispatchEvent(new Event('message'));
  return heard.join();
}
// What a handler set to `value` reads back, and whether the event then
// went on to the listener after it.
function handlerValue(target, value) {
  let heard = 0;
  target.onmessage = value;
  target.addEventListener('message', () => ++heard);
  target.dispatchEvent(new Event('message'));
  const read = target.onmessage;
  return [read === value ? 'same' : String(read), heard].join();
}
)";

class NetworkInterfacesTest : public JsdomRowsTest<kNetworkHelpers> {};

TEST_F(NetworkInterfacesTest, AWebSocketIsMadeAndRefusedAsJsdomHasIt) {
  const std::vector<std::string> rows = {
      // The interface and its place.
      "[WebSocket.length, WebSocket.name, Object.getPrototypeOf(WebSocket) === EventTarget,"
      " Object.getPrototypeOf(WebSocket.prototype) === EventTarget.prototype].join()",
      "Object.getOwnPropertyNames(WebSocket.prototype).sort().join()",
      "Object.getOwnPropertyNames(WebSocket).sort().join()",
      "[WebSocket.CONNECTING, WebSocket.OPEN, WebSocket.CLOSING, WebSocket.CLOSED,"
      " WebSocket.prototype.CLOSED, sock().CLOSING].join()",
      "[shape(WebSocket.prototype, 'onmessage'), shape(WebSocket.prototype, 'url'),"
      " shape(WebSocket.prototype, 'binaryType'), shape(WebSocket.prototype, 'send'),"
      " shape(WebSocket, 'OPEN'), shape(WebSocket.prototype, 'OPEN')].join('|')",
      "[Object.prototype.toString.call(WebSocket.prototype), Object.prototype.toString.call(sock()),"
      " sock() instanceof EventTarget].join()",
      "[WebSocket.prototype.send.length, WebSocket.prototype.close.length].join()",
      // `this` is checked by every member.
      "WebSocket.prototype.send.call({}, 'x')",
      "WebSocket.prototype.close.call(new EventTarget())",
      "accessor(WebSocket, 'url', 'get').call({})",
      "accessor(WebSocket, 'readyState', 'get').call(new EventTarget())",
      "accessor(WebSocket, 'onopen', 'get').call(new EventTarget())",
      "accessor(WebSocket, 'onmessage', 'set').call({}, () => {})",
      "accessor(WebSocket, 'binaryType', 'set').call(document.body, 'blob')",
      // The constructor's conversions and refusals.
      "new WebSocket()",
      "WebSocket('ws://127.0.0.1:1/')",
      "new WebSocket(Symbol())",
      "new WebSocket('http://[bad')",
      "new WebSocket('ftp://127.0.0.1:1/')",
      "new WebSocket('ws://127.0.0.1:1/#fragment')",
      "new WebSocket('ws://127.0.0.1:1/' + String.fromCharCode(0xD800)).url",
      "sock([]).url",
      "sock('chat').readyState",
      "sock(['chat', 'superchat']).readyState",
      "sock(['chat', 'chat'])",
      "sock('a b')",
      "sock('')",
      "sock(['ok', 'b\u00e9d'])",
      "sock({[Symbol.iterator]: function* () { yield 'x'; yield 'y'; }}).readyState",
      "sock({[Symbol.iterator]: function* () { yield 'x'; yield 'x'; }})",
      "sock(Symbol())",
      "sock([Symbol()])",
      "sock({get [Symbol.iterator]() { throw new RangeError(); }})",
      // What a new socket tells.
      "(() => { const s = sock(); return [s.url, s.readyState, s.protocol, s.extensions,"
      " s.bufferedAmount, s.binaryType].join('|'); })()",
      "(() => { const s = sock(); const before = s.binaryType; s.binaryType = 'arraybuffer';"
      " const set = s.binaryType; s.binaryType = 'nope'; return [before, set, s.binaryType].join(); })()",
      // send() before the socket opens, and its count.
      "sock().send('x')",
      "sock().send()",
      // close(): its code clamped, then 1000 or 3000-4999; its reason at
      // most 123 bytes of UTF-8.
      "sock().close(1001)",
      "sock().close(70000)",
      "sock().close(-5)",
      "sock().close(NaN)",
      "sock().close(2999.4)",
      "(() => { const s = sock(); s.close(2999.5); return s.readyState; })()",
      "(() => { const s = sock(); s.close(4999, 'bye'); return s.readyState; })()",
      "(() => { const s = sock(); s.close(); s.close(); return s.readyState; })()",
      "(() => { const s = sock(); s.close(undefined, undefined); return s.readyState; })()",
      "sock().close(1000, 'x'.repeat(124))",
      "(() => { const s = sock(); s.close(1000, 'x'.repeat(123)); return s.readyState; })()",
      "sock().close(1000, '\u00e9'.repeat(62))",
      "(() => { const s = sock(); s.close(1000, '\u00e9'.repeat(61)); return s.readyState; })()",
      "sock().close(1000, Symbol())",
      "sock().close(1001, 'x'.repeat(200))",
      // Handlers: an object or null, each in its place among the
      // listeners, a `false` return cancelling.
      "handlerValue(sock(), 5)",
      "handlerValue(sock(), 'text')",
      "handlerValue(sock(), () => {})",
      "(() => { const s = sock(); s.onmessage = () => false;"
      " const e = new Event('message', {cancelable: true});"
      " return [s.dispatchEvent(e), e.defaultPrevented].join(); })()",
      "(() => { const s = sock(); s.onopen = () => {}; return [s.onclose, s.onerror,"
      " typeof s.onopen].join(); })()",
      // A page's subclass.
      "(() => { class Mine extends WebSocket {} const m = new Mine('ws://127.0.0.1:1/m');"
      " m.close(); return [m instanceof Mine, m instanceof WebSocket, m.url, m.readyState,"
      " Object.prototype.toString.call(m)].join(); })()",
  };
  ExpectRowsAsJsdomHasThem(rows);
}

// Where jsdom keeps an older rule than the standards', the rows are written
// here: a WebSocket takes an http(s) URL as ws(s) (jsdom refuses it); an
// object with no iterator is a protocol's string by Web IDL's union rules,
// "[object Object]", no token (jsdom throws a TypeError); a handler set to
// null gives up its place among the listeners and a later one goes last
// (jsdom keeps the first place).
TEST_F(NetworkInterfacesTest, ASocketFollowsTheStandardsWhereJsdomDoesNot) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const char* const kPrelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };";
  const ExpressionCase kCases[] = {
      {"new WebSocket('http://127.0.0.1:1/p?q').url", "ws://127.0.0.1:1/p?q"},
      {"new WebSocket('https://127.0.0.1:1/').url", "wss://127.0.0.1:1/"},
      {"new WebSocket('/relative').url", "wss://site.test/relative"},
      {"run(() => sock({}))", "throw:SyntaxError"},
      {"run(() => sock({toString() { return 'chat'; }}).protocol)", ""},
      {"handlerOrder(sock())", "first,handler,last,first,replaced,last,first,last,again"},
  };
  ExpectEachExpression(site_, std::string(kNetworkHelpers) + kPrelude, kCases);
}

// jsdom has no EventSource, Worker nor SharedWorker: their rows, as the
// standards give them.
TEST_F(NetworkInterfacesTest, EventStreamsAndWorkersAreTheirInterfaces) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const char* const kPrelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const stream = () => new EventSource('/stream');"
      "const worker = () => new Worker(URL.createObjectURL(new Blob([''])));"
      "const shared = () => new SharedWorker('/shared.js');";
  const ExpressionCase kCases[] = {
      {"[EventSource, Worker, SharedWorker].map(I => [I.length,"
       " Object.getPrototypeOf(I) === EventTarget,"
       " Object.getPrototypeOf(I.prototype) === EventTarget.prototype].join()).join('|')",
       "1,true,true|1,true,true|1,true,true"},
      {"[EventSource, Worker, SharedWorker].map(I =>"
       " Object.getOwnPropertyNames(I.prototype).sort().join()).join('|')",
       "CLOSED,CONNECTING,OPEN,close,constructor,onerror,onmessage,onopen,readyState,url,"
       "withCredentials|constructor,onerror,onmessage,onmessageerror,postMessage,terminate|"
       "constructor,onerror,port"},
      {"[EventSource.CONNECTING, EventSource.OPEN, EventSource.CLOSED, stream().CLOSED].join()",
       "0,1,2,2"},
      {"[stream(), worker(), shared()].map(t => Object.prototype.toString.call(t)).join()",
       "[object EventSource],[object Worker],[object SharedWorker]"},
      // `this`.
      {"run(() => EventSource.prototype.close.call({}))", "throw:TypeError"},
      {"run(() => Worker.prototype.terminate.call(new EventTarget()))", "throw:TypeError"},
      {"run(() => Worker.prototype.postMessage.call(stream(), 1))", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(EventSource.prototype, 'url').get.call(worker()))",
       "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(SharedWorker.prototype, 'port').get.call({}))",
       "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(Worker.prototype, 'onerror').set.call("
       "new EventTarget(), null))",
       "throw:TypeError"},
      // Constructors: counted, converted, refused.
      {"run(() => new EventSource())", "throw:TypeError"},
      {"run(() => EventSource('/stream'))", "throw:TypeError"},
      {"run(() => new EventSource('/stream', 5))", "throw:TypeError"},
      {"run(() => new EventSource('ftp://site.test/stream'))", "throw:SyntaxError"},
      {"run(() => new EventSource('http://[bad'))", "throw:SyntaxError"},
      {"(() => { const s = new EventSource('/stream', {withCredentials: 1});"
       " s.close(); return [s.url, s.withCredentials, s.readyState].join(); })()",
       "https://site.test/stream,true,2"},
      {"(() => { const s = new EventSource('/stream', null);"
       " s.close(); return s.withCredentials; })()",
       "false"},
      {"run(() => new Worker())", "throw:TypeError"},
      {"run(() => Worker('/w.js'))", "throw:TypeError"},
      {"run(() => new Worker('/w.js', 5))", "throw:TypeError"},
      {"run(() => new Worker('/w.js', {type: 'nope'}))", "throw:TypeError"},
      {"run(() => new Worker('/w.js', {credentials: 'all'}))", "throw:TypeError"},
      {"run(() => new Worker('https://other.test/w.js'))", "throw:SecurityError"},
      {"run(() => new Worker('http://[bad'))", "throw:SyntaxError"},
      {"run(() => { const w = new Worker('/w.js', {name: 'n', type: 'classic'}); w.terminate();"
       " return w instanceof Worker; })",
       "true"},
      {"run(() => new SharedWorker())", "throw:TypeError"},
      {"run(() => new SharedWorker('https://other.test/s.js'))", "throw:SecurityError"},
      {"run(() => new SharedWorker('/s.js', {type: 'nope'}))", "throw:TypeError"},
      {"run(() => new SharedWorker('/s.js', {name: {toString() { throw new RangeError(); }}}))",
       "throw:RangeError"},
      {"[new SharedWorker('/s.js', 5), new SharedWorker('/s.js', {name: 'n'}), shared()]"
       ".every(w => w instanceof SharedWorker && typeof w.port.postMessage === 'function')",
       "true"},
      // Its port is a MessagePort, the same one each time, which stays with
      // its document.
      {"(() => { const w = shared(), p = w.port; return [p instanceof MessagePort,"
       " Object.getPrototypeOf(p) === MessagePort.prototype, Object.prototype.toString.call(p),"
       " p === w.port, p !== shared().port, typeof p.onmessage, p.onmessageerror,"
       " Object.getOwnPropertyNames(p).length].join(); })()",
       "true,true,[object MessagePort],true,true,object,,0"},
      {"(() => { const p = shared().port; MessagePort.prototype.start.call(p);"
       " p.onmessage = () => {}; const f = p.onmessage; p.close(); p.postMessage('after');"
       " p.close(); return typeof f; })()",
       "function"},
      {"run(() => new MessageChannel().port1.postMessage(0, [shared().port]))",
       "throw:DataCloneError"},
      {"run(() => shared().port.postMessage(() => 0))", "throw:DataCloneError"},
      {"run(() => shared().port.postMessage(0, 5))", "throw:TypeError"},
      // Nothing crosses to the worker by transfer: refused, the port and
      // the buffer still this side's.
      {"(() => { const c = new MessageChannel(), buffer = new ArrayBuffer(8);"
       " const outcome = run(() => shared().port.postMessage(0, [c.port2, buffer]));"
       " c.port2.postMessage('kept'); return [outcome, buffer.byteLength].join(); })()",
       "throw:DataCloneError,8"},
      {"(() => { class Mine extends Worker {} const m = new Mine('/w.js'); m.terminate();"
       " return [m instanceof Mine, m instanceof Worker].join(); })()",
       "true,true"},
      // Handlers: an object or null, each in its place among the listeners.
      {"[stream(), worker()].map(t => handlerValue(t, 5)).join('|')", "null,1|null,1"},
      {"(() => { const s = shared(); s.onerror = 5; const five = s.onerror; const f = () => {};"
       " s.onerror = f; return [five, s.onerror === f, 'onmessage' in s].join(); })()",
       ",true,false"},
      {"[stream(), worker()].map(t => handlerValue(t, {})).join('|')", "same,1|same,1"},
      {"[stream(), worker()].map(handlerOrder).join('|')",
       "first,handler,last,first,replaced,last,first,last,again|"
       "first,handler,last,first,replaced,last,first,last,again"},
      {"(() => { const s = shared(); const heard = [];"
       " s.addEventListener('error', () => heard.push('first')); s.onerror = () => heard.push('handler');"
       " s.dispatchEvent(new Event('error')); return heard.join(); })()",
       "first,handler"},
  };
  ExpectEachExpression(site_, std::string(kNetworkHelpers) + kPrelude, kCases);
}

// A secure page's service worker interfaces (jsdom has none): made by the
// platform alone, `this` checked, register()'s conversions refused as its
// promise's rejection, and the container's handlers in their places.
TEST_F(NetworkInterfacesTest, ASecurePagesServiceWorkerInterfacesAreTheirOwn) {
  ASSERT_TRUE(site_.Commit("<!DOCTYPE html><body></body>"));
  const char* const kPrelude =
      "const run = f => { try { return String(f()); } catch (e) { return 'throw:' + e.name; } };"
      "const container = navigator.serviceWorker;";
  const ExpressionCase kCases[] = {
      {"[ServiceWorker, ServiceWorkerRegistration, ServiceWorkerContainer].map(I =>"
       " [Object.getPrototypeOf(I.prototype) === EventTarget.prototype,"
       " Object.getOwnPropertyNames(I.prototype).sort().join()].join()).join('|')",
       "true,constructor,onerror,onstatechange,postMessage,scriptURL,state|"
       "true,active,constructor,installing,onupdatefound,scope,waiting|"
       "true,constructor,controller,oncontrollerchange,onmessage,onmessageerror,ready,register"},
      {"[container instanceof ServiceWorkerContainer, container === navigator.serviceWorker,"
       " Object.prototype.toString.call(container), container.controller,"
       " container.ready instanceof Promise].join()",
       "true,true,[object ServiceWorkerContainer],,true"},
      {"run(() => new ServiceWorker())", "throw:TypeError"},
      {"run(() => new ServiceWorkerContainer())", "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(ServiceWorker.prototype, 'scriptURL').get"
       ".call(container))",
       "throw:TypeError"},
      {"run(() => ServiceWorker.prototype.postMessage.call(new EventTarget(), 1))",
       "throw:TypeError"},
      {"run(() => Object.getOwnPropertyDescriptor(ServiceWorkerContainer.prototype, 'ready').get"
       ".call({}))",
       "throw:TypeError"},
      {"handlerValue(container, 5)", "null,1"},
      {"handlerOrder(container)", "first,handler,last,first,replaced,last,first,last,again"},
  };
  ExpectEachExpression(site_, std::string(kNetworkHelpers) + kPrelude, kCases);
  // A refusal of `this` or of an argument is the promise's rejection.
  EXPECT_EQ(SettledOutcomes(
                site_,
                "[() => ServiceWorkerContainer.prototype.register.call({}, '/s.js'),"
                " () => navigator.serviceWorker.register(),"
                " () => navigator.serviceWorker.register(Symbol()),"
                " () => navigator.serviceWorker.register('/s.js', 5),"
                " () => navigator.serviceWorker.register('/s.js', {updateViaCache: 'never'}),"
                " () => navigator.serviceWorker.register('/s.js', {type: 'nope'}),"
                " () => navigator.serviceWorker.register('ftp://site.test/s.js')]",
                "(?!)"),
            "TypeError|TypeError|TypeError|TypeError|TypeError|TypeError|TypeError");
}

}  // namespace
}  // namespace content
