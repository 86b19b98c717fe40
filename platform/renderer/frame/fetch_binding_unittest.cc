// Headers, Request, Response (idl/fetch.idl over network.js) and fetch()
// as a page meets them. jsdom has none of them, so the reference is Node's
// own (run by fetch_reference.mjs over the same rows): each row's outcome
// in a page of our renderer must be Node's, except where Node, which is no
// browser, keeps what a browser's guard drops (the expected value is then
// written here with the reason). The header rows run in a worker too, and
// fetch() itself goes out to a loopback server through the real network,
// from a page and from a worker.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/renderer/content_renderer_client.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "net/test/embedded_test_server/embedded_test_server.h"
#include "net/test/embedded_test_server/http_request.h"
#include "net/test/embedded_test_server/http_response.h"
#include "net/test/hostile_test_server.h"
#include "renderer/bindings/script_isolate.h"
#include "renderer/test/loopback_tab_test.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

constexpr char kHelpers[] = R"(
function list(headers) { return JSON.stringify([...headers]); }
function getter(o, name) { return Object.getOwnPropertyDescriptor(o, name).get; }
)";

// The rows run in a page and in Node (NodeRowsTest).
using FetchBindingTest = NodeRowsTest<kHelpers>;

// A header list: sorted by lower-case name, a name's values combined,
// each Set-Cookie apart; a live iteration; the conversions of HeadersInit
// (pairs or a record, ByteStrings) and their refusals; brand checks.
// The same rows run in a page and in a worker.
std::vector<std::string> HeaderRows() {
  return {
      "list(new Headers([['B', '2'], ['a', ' 1 '], ['b', '3']]))",
      "list(new Headers({'Content-Type': 'text/plain', 'X-A': '\\t v \\t'}))",
      "list(new Headers(new Headers({x: '1', 'set-cookie': 'a=1'})))",
      "(() => { const h = new Headers(); h.append('Set-Cookie', 'a=1'); h.append('set-cookie', 'b=2');"
      " h.append('x', '1'); return [list(h), h.get('set-cookie'), JSON.stringify(h.getSetCookie())]"
      ".join(' '); })()",
      "(() => { const h = new Headers({a: '1', b: '2', 'set-cookie': 'c'}); h.set('A', '9');"
      " h.delete('b'); h.delete('Set-Cookie'); return [list(h), h.has('B'), h.get('zz'),"
      " h.getSetCookie().length].join(' '); })()",
      "(() => { const seen = []; new Headers({y: '2', x: '1'}).forEach(function (v, k, o) {"
      " seen.push(k + v + (o instanceof Headers) + (this === 7)); }, 7); return seen.join(); })()",
      "(() => { const h = new Headers({b: '1', d: '2'}); const it = h.keys(); const first ="
      " it.next().value; h.append('a', '0'); h.append('c', '3'); return [first, ...it].join(); })()",
      "(() => { const h = new Headers({a: '1'}); const it = h.entries(); h.delete('a');"
      " return JSON.stringify(it.next()); })()",
      "(() => { const h = new Headers(); for (let i = 0; i < 300; ++i) h.append('h' + (i % 7), i);"
      " let n = 0; for (const [k, v] of h) n += k.length + v.length; return n; })()",
      "new Headers({a: 'x\\u00ff'}).get('a').length",
      "new Headers({'bad name': 'x'})",
      "new Headers({a: 'x\\ny'})",
      "new Headers({a: '\\u0100'})",
      "new Headers().append('\\u0100', 'x')",
      "new Headers([['a']])",
      "new Headers([['a', 'b', 'c']])",
      "new Headers([5])",
      "new Headers(['ab'])",
      "new Headers(5)",
      "new Headers('ab')",
      "new Headers({[Symbol()]: 'a'})",
      "new Headers({get a() { throw new RangeError('page'); }})",
      "new Headers().append('a')",
      "new Headers().get('a b')",
      "new Headers().forEach(5)",
      "Headers()",
      "Headers.prototype.get.call({}, 'a')",
      "Headers.prototype.append.call(new Response(), 'a', 'b')",
      "Headers.prototype.entries.call({})",
      "Object.prototype.toString.call(new Headers())",
      "Object.prototype.toString.call(new Headers().entries())",
      "(() => { class H extends Headers { x() { return 1; } } const h = new H({a: '1'});"
      " return [h.x(), h.get('a'), h instanceof Headers, Object.getPrototypeOf(h) === H.prototype]"
      ".join(); })()",
      "[Headers.length, Headers.name, typeof Headers.prototype[Symbol.iterator],"
      " Headers.prototype[Symbol.iterator] === Headers.prototype.entries].join()",
  };
}

TEST_F(FetchBindingTest, HeadersAreSortedCombinedAndCheckedAsNodesAre) {
  ExpectRowsAsNodeHasThem(HeaderRows());
}

// A request made of a URL or another request and a RequestInit: its
// members, method and enum checks, bodies (once, moved to a request made of
// it, never on GET or HEAD), signals and clones.
TEST_F(FetchBindingTest, RequestsAreMadeAndRefusedAsNodesAre) {
  ExpectRowsAsNodeHasThem({
      "(() => { const r = new Request('https://site.test/a', {method: 'post', headers: {'X-A': '1'},"
      " body: 'hi'}); return [r.method, r.url, r.headers.get('x-a'), r.headers.get('content-type'),"
      " r.mode, r.credentials, r.cache, r.redirect, r.bodyUsed].join(); })()",
      "[new Request('https://site.test/', {method: 'patch'}).method,"
      " new Request('https://site.test/', {method: 'delete'}).method].join()",
      "new Request('https://site.test/', {method: 'CONNECT'})",
      "new Request('https://site.test/', {method: 'bad method'})",
      "new Request('https://site.test/', {method: '\\u0100'})",
      "new Request('https://site.test/', {body: 'x'})",
      "new Request('https://site.test/', {method: 'HEAD', body: 'x'})",
      "new Request('https://site.test/', {mode: 'navigate'})",
      "new Request('https://site.test/', {mode: 'bogus'})",
      "new Request('https://site.test/', {cache: 'only-if-cached'})",
      "new Request('https://site.test/', {cache: 'only-if-cached', mode: 'same-origin'}).cache",
      "new Request('https://site.test/', {mode: 'no-cors', method: 'PUT'})",
      "new Request('https://u:p@site.test/')",
      "new Request('http://[')",
      "new Request()",
      "Request('https://site.test/')",
      "(() => { const a = new Request('https://site.test/x', {method: 'POST', body: 'b', headers: {y: '1'}});"
      " const b = new Request(a); return [b.method, b.url, b.headers.get('y'), a.bodyUsed, b.bodyUsed]"
      ".join(); })()",
      "(() => { const a = new Request('https://site.test/x', {method: 'POST', body: 'b'}); a.text();"
      " return new Request(a); })()",
      "new Request(new Request('https://site.test/', {method: 'POST', body: 'x'}), {method: 'GET'})",
      "new Request('https://site.test/', {signal: 5})",
      "new Request('https://site.test/', {window: 5})",
      "new Request('https://site.test/', {window: null}).url",
      "new Request('https://site.test/', {signal: null}).signal.aborted",
      "new Request('https://site.test/', {signal: AbortSignal.abort()}).signal.aborted",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'x'});"
      " const b = a.clone(); return Promise.all([a.text(), b.text()]).then(t => t.join()); })()",
      "(() => { const r = new Request('https://site.test/', {method: 'POST', body: 'x'}); r.text();"
      " return r.text(); })()",
      "(() => { const r = new Request('https://site.test/', {method: 'POST', body: 'x'}); r.text();"
      " return r.clone(); })()",
      "[new Request('https://site.test/', {referrer: ''}).referrer,"
      " new Request('https://site.test/').referrer].join()",
      "new Request('https://site.test/', {referrerPolicy: 'bogus'})",
      "new Request('https://site.test/', {referrer: 'http://['})",
      "new Request('https://site.test/', {method: 'POST', body: '{\"a\":1}'}).json().then(v => v.a)",
      "new Request('https://site.test/', {method: 'POST', body: new URLSearchParams('a=1')})"
      ".headers.get('content-type')",
      "(() => { const r = new Request('https://site.test/', {integrity: 'sha256-x', keepalive: true,"
      " referrerPolicy: 'origin'}); return [r.integrity, r.keepalive, r.referrerPolicy].join(); })()",
      "new Request('https://site.test/', {headers: [['a', 'b', 'c']]})",
      "new Request('https://site.test/', {headers: 'x'})",
      // A dictionary's members are read as Web IDL reads them, up the
      // prototype chain.
      "(() => { Object.prototype.method = 'PUT'; try { return new Request('https://site.test/', {}).method; }"
      " finally { delete Object.prototype.method; } })()",
      "getter(Request.prototype, 'url').call(new Response())",
      "Request.prototype.clone.call({})",
      "Object.prototype.toString.call(new Request('https://site.test/'))",
      // A null body in the init keeps the input's (which it then uses);
      // a used input is refused when its body would move, not when the
      // init brings a body of its own.
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'});"
      " const b = new Request(a, {body: null}); return Promise.all([a.bodyUsed, b.bodyUsed, b.text(),"
      " a.text().catch(e => e.name)]).then(v => v.join()); })()",
      "new Request(new Request('https://site.test/', {method: 'POST', body: 'x'}), {method: 'GET', body: null})",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'}); a.text();"
      " return new Request(a, {body: null}); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'}); a.text();"
      " return new Request(a, {headers: {}}); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'}); a.text();"
      " const b = new Request(a, {body: 'c'}); return b.text().then(t => [a.bodyUsed, b.bodyUsed, t].join()); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'});"
      " const b = new Request(a, {body: 'c'}); return Promise.all([a.bodyUsed, a.text(), b.text()])"
      ".then(v => v.join()); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'b'});"
      " const b = new Request(a, {headers: {x: '1'}}); return b.text().then(t => [a.bodyUsed, t,"
      " b.headers.get('content-type')].join()); })()",
      "(() => { const a = new Request('https://site.test/'); a.text(); return new Request(a).bodyUsed; })()",
      "list(new Request('https://site.test/', {mode: 'no-cors', method: 'POST', body: 'x'}).headers)",
      // One set of body members on each, its own brand.
      "[Request, Response].map(I => Object.getOwnPropertyNames(I.prototype).filter(n =>"
      " ['arrayBuffer', 'blob', 'body', 'bodyUsed', 'bytes', 'formData', 'json', 'text'].includes(n))"
      ".sort().join()).join(' ')",
      "Response.prototype.text.call(new Request('https://site.test/', {method: 'POST', body: 'x'}))",
      "getter(Request.prototype, 'bodyUsed').call(new Response('x'))",
  });
}

// A response of a body and a ResponseInit, and Response's static error(),
// redirect() and json(): status and status text checks, immutable headers
// where the standard makes them so, a body read once.
TEST_F(FetchBindingTest, ResponsesAreMadeAndReadAsNodesAre) {
  ExpectRowsAsNodeHasThem({
      "(() => { const r = new Response('hi', {status: 201, statusText: 'Made', headers: [['x', '1']]});"
      " return [r.status, r.statusText, r.ok, r.type, r.url, r.redirected, r.headers.get('x'),"
      " r.headers.get('content-type'), r.bodyUsed].join(); })()",
      "new Response(null, {status: 199})",
      "new Response(null, {status: 600})",
      "new Response(null, {status: 65736}).status",
      "new Response(null, {status: '201'}).status",
      "new Response('x', {status: 204})",
      "new Response(null, {statusText: 'a\\nb'})",
      "new Response(null, {statusText: '\\u0100'})",
      "new Response('x', {headers: 5})",
      "new Response('x', 5)",
      "Response()",
      "[Response.error().type, Response.error().status, Response.error().ok].join()",
      "Response.error().headers.append('a', 'b')",
      "(() => { const r = Response.redirect('https://site.test/next', 301);"
      " return [r.status, r.headers.get('location'), r.type].join(); })()",
      "Response.redirect('https://site.test/', 200)",
      "Response.redirect('http://[')",
      "Response.redirect('https://site.test/').headers.set('a', 'b')",
      // UTF-8 as the Encoding standard decodes it: the BOM dropped, each
      // ill-formed sequence's maximal part one U+FFFD.
      "new Response(new Uint8Array([0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0xFF, 0x41, 0xE2, 0x82, 0xF0, 0x9F,"
      " 0x98, 0x80, 0xED, 0xA0, 0x80, 0xC0, 0xAF, 0xF4, 0x90, 0x80, 0x80])).text()"
      ".then(t => JSON.stringify(t))",
      "new Response(new Uint8Array([0xEF, 0xBB, 0xBF, 0x5B, 0x31, 0x5D])).json().then(v => v[0])",
      "(() => { const r = Response.json({a: [1]}, {status: 202});"
      " return [r.status, r.headers.get('content-type')].join(); })()",
      "Response.json({a: 1}).json().then(v => v.a)",
      "Response.json(1n)",
      "Response.json({}, {status: 204})",
      "Response.json()",
      "(() => { const r = new Response('x'); r.text(); return r.text(); })()",
      "(() => { const r = new Response('x'); r.text(); return r.bodyUsed; })()",
      "(() => { const r = new Response('x'); r.text(); return r.clone(); })()",
      "new Response().text()",
      "(() => { const r = new Response(); r.text(); return r.bodyUsed; })()",
      "new Response(new Uint8Array([1, 2, 255])).arrayBuffer().then(b => [...new Uint8Array(b)].join())",
      "new Response('h\\u00e9').bytes().then(b => [b instanceof Uint8Array, b.byteOffset, ...b].join())",
      "(() => { const r = new Request('https://site.test/', {method: 'POST', body: 'x'}); r.bytes();"
      " return r.bytes(); })()",
      "new Response('abc', {headers: {'Content-Type': 'Text/Plain'}}).blob().then(b => b.type + b.size)",
      "new Response('{').json()",
      "new Response('a=1&b=%C3%A9+x&&c&%zz=%41', {headers: {'content-type':"
      " 'application/x-www-form-urlencoded'}}).formData().then(f => JSON.stringify([...f]))",
      "new Response('--X\\r\\nContent-Disposition: form-data; name=\"a\"\\r\\n\\r\\n1\\u00e9\\r\\n--X\\r\\n"
      "Content-Disposition: form-data; name=\"f\"; filename=\"t.txt\"\\r\\nContent-Type: text/plain\\r\\n\\r\\n"
      "hello\\r\\n--X--\\r\\n', {headers: {'content-type': 'multipart/form-data; boundary=X'}}).formData()"
      ".then(f => [f.get('a'), f.get('f').name, f.get('f').type, f.get('f').size].join())",
      "(() => { const f = new FormData(); f.append('a', 'b'); f.append('c', new File(['xyz'], 'n.txt'));"
      " return new Response(f).formData().then(g => [g.get('a'), g.get('c').name, g.get('c').size].join()); })()",
      "new Request('https://site.test/', {method: 'POST', body: new URLSearchParams('q=1&r=2')}).formData()"
      ".then(f => JSON.stringify([...f]))",
      // A quoted parameter keeps its semicolons; a form's %22, %0D and %0A
      // in a name or filename are its quote and line break.
      "new Response('--X\\r\\nContent-Disposition: form-data; name=\"a;b\"; filename=\"c;d.txt\"\\r\\n\\r\\n"
      "v\\r\\n--X--\\r\\n', {headers: {'content-type': 'multipart/form-data; boundary=X'}}).formData()"
      ".then(f => JSON.stringify([...f].map(([k, v]) => [k, typeof v === 'string' ? v : v.name])))",
      "new Response('--X\\r\\nContent-Disposition: form-data; name=\"a%22b%0D%0Ac%41\"\\r\\n\\r\\nv\\r\\n--X--\\r\\n',"
      " {headers: {'content-type': 'multipart/form-data; boundary=X'}}).formData().then(f => JSON.stringify([...f]))",
      "new Response('--X;Y\\r\\nContent-Disposition: form-data; name=\"a\"\\r\\n\\r\\nv\\r\\n--X;Y--\\r\\n',"
      " {headers: {'content-type': 'multipart/form-data; boundary=\"X;Y\"'}}).formData().then(f => JSON.stringify([...f]))",
      "new Response('x').formData()",
      "new Response('--X\\r\\nbroken', {headers: {'content-type': 'multipart/form-data; boundary=X'}}).formData()",
      "(() => { const r = new Response('a=1', {headers: {'content-type':"
      " 'application/x-www-form-urlencoded'}}); r.text(); return r.formData(); })()",
      "(() => { const a = new Response('x'); const b = a.clone(); return a.text().then(t => b.text()"
      ".then(u => t + u)); })()",
      "Response.prototype.text.call(new Headers())",
      "getter(Response.prototype, 'status').call({})",
      "(() => { class R extends Response {} const r = new R('x'); return [r instanceof Response,"
      " Object.getPrototypeOf(r) === R.prototype, r.status].join(); })()",
      "[typeof Response.json, typeof Response.prototype.json, Response.length, Request.length].join()",
  });
}

// Static responses, a clone's signal and fetch's refusal with its
// signal's reason, whatever the reason is.
TEST_F(FetchBindingTest, ErrorsRedirectsAndSignalsAreAsNodesHaveThem) {
  ExpectRowsAsNodeHasThem({
      "fetch('https://site.test/', {signal: AbortSignal.abort(new RangeError('x'))})",
      "fetch('https://site.test/', {signal: AbortSignal.abort('why')}).catch(e => { throw {name: "
      "typeof e + ':' + e}; })",
      "fetch(new Request('https://site.test/', {signal: AbortSignal.abort(5)})).catch(e => { "
      "throw {name: 'v' + e}; })",
      "(() => { const c = new AbortController(); const a = new Request('https://site.test/', "
      "{signal: c.signal}); const b = a.clone(); c.abort('r'); return [b.signal.aborted, "
      "b.signal.reason, a.signal === b.signal, new Request(a).signal.reason].join(); })()",
      "[Response.error().body, Response.error().bodyUsed, Response.error().clone().type, "
      "Response.redirect('https://site.test/a', 307).body, "
      "Response.redirect('https://site.test/a').status].join()",
      "Response.json('x', {headers: {'content-type': 'text/x'}}).headers.get('content-type')",
      "Response.json(undefined)",
      "Response.json({a: 1}).text()",
      "new Response('\\ufeffx').text().then(t => JSON.stringify(t))",
  });
}

// ReadableStream, its reader and controller, and a body's stream: chunks
// in order, a stream read through one reader at a time, a body read once
// (through its stream or whole), tee, cancel and errors.
TEST_F(FetchBindingTest, StreamsAreReadAsNodesAre) {
  ExpectRowsAsNodeHasThem({
      "(() => { const r = new Response('abc'); const rd = r.body.getReader(); return "
      "rd.read().then(c => [c.done, c.value instanceof Uint8Array, c.value.length, r.bodyUsed, "
      "r.body.locked].join()); })()",
      "(() => { const r = new Response('abc'); r.body.getReader(); return r.text(); })()",
      "(() => { const r = new Response('abc'); r.body.getReader(); return r.bodyUsed; })()",
      "(() => { const r = new Response('abc'); r.text(); return [r.body.locked, "
      "r.bodyUsed].join(); })()",
      "(() => { const r = new Response('abc'); r.body; return r.clone().text().then(t => "
      "r.text().then(u => t + u)); })()",
      "(() => { const r = new Response('abc'); const c = r.clone(); return [r.body === c.body, "
      "r.body.locked].join(); })()",
      "[new Response().body, new Response('').body === null, new "
      "Request('https://site.test/').body].join()",
      "(() => { const r = new Response('abc'); return r.body === r.body; })()",
      "(async () => { const r = new Response('abc'); const rd = r.body.getReader(); await "
      "rd.read(); const e = await rd.read(); return [e.done, e.value].join(); })()",
      "(async () => { const r = new Response('abc'); const rd = r.body.getReader(); "
      "rd.releaseLock(); return [r.body.locked, r.bodyUsed, await r.text()].join(); })()",
      "(async () => { const r = new Response('abc'); await r.body.cancel(); return [r.bodyUsed, "
      "await r.text().catch(e => e.name)].join(); })()",
      "(async () => { const r = new Response('abc'); await r.body.cancel(); return await "
      "r.clone(); })()",
      "(async () => { const r = new Response('abc'); r.body.getReader(); return r.clone(); })()",
      "(async () => { const s = new ReadableStream({start(c) { c.enqueue(1); c.enqueue('x'); "
      "c.close(); }}); const r = s.getReader(); const out = []; for (;;) { const {value, done} = "
      "await r.read(); if (done) break; out.push(value); } return out.join(); })()",
      "(() => { const s = new ReadableStream(); s.getReader(); return s.getReader(); })()",
      "new ReadableStream().getReader({mode: 'byob'})",
      "new ReadableStream().getReader({mode: 'bogus'})",
      "new ReadableStream({type: 'other'})",
      "new ReadableStream({start() { throw new RangeError('s'); }})",
      "(() => { let c; const s = new ReadableStream({start(x) { c = x; }}, {highWaterMark: 3}); "
      "const d = [c.desiredSize]; c.enqueue('a'); d.push(c.desiredSize); c.close(); "
      "d.push(c.desiredSize); return d.join(); })()",
      "(() => { let c; new ReadableStream({start(x) { c = x; }}); c.close(); return "
      "c.enqueue('a'); })()",
      "(() => { let c; new ReadableStream({start(x) { c = x; }}); c.close(); return c.close(); "
      "})()",
      "(async () => { let c; const s = new ReadableStream({start(x) { c = x; }}); const r = "
      "s.getReader(); const p = r.read(); c.error(new RangeError('e')); return [await p.catch(e "
      "=> e.name), await r.closed.catch(e => e.name), c.desiredSize].join(); })()",
      "(async () => { let n = 0; const s = new ReadableStream({pull(c) { c.enqueue(++n); if (n "
      "=== 3) c.close(); }}); const r = s.getReader(); const out = []; for (;;) { const x = await "
      "r.read(); if (x.done) break; out.push(x.value); } return out.join() + ':' + n; })()",
      "(async () => { let why; const s = new ReadableStream({cancel(r) { why = r; }}); await "
      "s.cancel('because'); return why; })()",
      "(async () => { const s = new ReadableStream(); const r = s.getReader(); return "
      "s.cancel().catch(e => e.name); })()",
      "(async () => { const s = new ReadableStream({start(c) { c.enqueue('a'); }}); const r = "
      "s.getReader(); const p = r.read(); r.releaseLock(); return [await p.then(x => x.value), "
      "await r.closed.catch(e => e.name), await r.read().catch(e => e.name)].join(); })()",
      "(async () => { const s = new ReadableStream(); const r = s.getReader(); const p = "
      "r.read(); r.releaseLock(); return await p.catch(e => e.name); })()",
      "Object.prototype.toString.call(new ReadableStream()) + Object.prototype.toString.call(new "
      "ReadableStream().getReader())",
      "new ReadableStreamDefaultReader(new ReadableStream()) instanceof "
      "ReadableStreamDefaultReader",
      "new ReadableStreamDefaultReader({})",
      "ReadableStream.prototype.getReader.call({})",
      "new ReadableStreamDefaultController()",
      "(async () => { let c; const s = new ReadableStream({start(x) { c = x; }, pull() {}}, "
      "{highWaterMark: 0, size() { return 2; }}); return [c.desiredSize, (c.enqueue('a'), "
      "c.desiredSize)].join(); })()",
      "(async () => { let c; new ReadableStream({start(x) { c = x; }}, {size() { throw new "
      "RangeError('z'); }}); try { c.enqueue('a'); } catch (e) { return e.name + c.desiredSize; } "
      "})()",
      "new ReadableStream({}, {highWaterMark: -1})",
      "new ReadableStream({}, {highWaterMark: NaN})",
      "new ReadableStream({start: 5})",
      "(async () => { const [a, b] = new ReadableStream({start(c) { c.enqueue('x'); c.close(); "
      "}}).tee(); a.cancel(); const r = b.getReader(); return [(await r.read()).value, (await "
      "r.read()).done].join(); })()",
      "(async () => { let why; const [a, b] = new ReadableStream({cancel(r) { why = r; }}).tee(); "
      "a.cancel(1); await b.cancel(2); return JSON.stringify(why); })()",
      "(async () => { const s = new ReadableStream(); s.tee(); return s.locked; })()",
      "[new Request('https://site.test/', {method: 'POST', body: 'x'}).body, new "
      "Response('x').body].join()",
      // A page's stream as a body: its Uint8Array chunks, read when the
      // body is; a request of one says it is half duplex.
      "new Response(new ReadableStream({start(c) { c.enqueue(new Uint8Array([104, 105])); "
      "c.enqueue(new Uint8Array([33]));"
      " c.close(); }})).text()",
      "new Response(new ReadableStream({start(c) { c.enqueue('hi'); c.close(); }})).text()",
      "(() => { const s = new ReadableStream(); const r = new Response(s); return [r.body === s, "
      "s.locked, r.bodyUsed].join(); })()",
      "(() => { const s = new ReadableStream(); s.getReader(); return new Response(s); })()",
      "(() => { const s = new ReadableStream({pull(c) { c.enqueue(new Uint8Array([65])); "
      "c.close(); }});"
      " const r = new Response(s); return r.text().then(t => [t, s.locked, r.bodyUsed, r.body === "
      "s].join()); })()",
      "new Request('https://site.test/', {method: 'POST', body: new ReadableStream()})",
      "new Request('https://site.test/', {method: 'POST', duplex: 'half',"
      " body: new ReadableStream({start(c) { c.enqueue(new Uint8Array([120])); c.close(); "
      "}})}).text()",
      "(() => { const r = new Response(new ReadableStream({start(c) { c.enqueue(new "
      "Uint8Array([97]));"
      " c.close(); }})); const c = r.clone(); return Promise.all([r.text(), c.text()]).then(t => "
      "t.join()); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', duplex: 'half',"
      " body: new ReadableStream({start(c) { c.enqueue(new Uint8Array([98])); c.close(); }})});"
      " const b = new Request(a); return b.text().then(t => [t, a.bodyUsed].join()); })()",
      "(async () => { const r = new Response('x'.repeat(150000)); const reader = "
      "r.body.getReader(); const sizes = [];"
      " for (;;) { const {value, done} = await reader.read(); if (done) break; "
      "sizes.push(value.length); }"
      " return [sizes.length > 1, sizes.reduce((a, b) => a + b, 0)].join(); })()",
  });
}

// A blob's text is UTF-8 as the Encoding standard decodes it (one BOM
// dropped, no other encoding sniffed), as Node's Blob has it.
TEST_F(FetchBindingTest, BlobsDecodeTheirTextAsNodesDo) {
  ExpectRowsAsNodeHasThem({
      "new Blob(['\\ufeffx']).text().then(t => JSON.stringify(t))",
      "new Blob([new Uint8Array([0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 0x41])]).text().then(t => JSON.stringify(t))",
      "new Blob([new Uint8Array([0xFF, 0xFE, 0x41, 0x00])]).text().then(t => JSON.stringify(t))",
      "new Blob([new Uint8Array([0xEF, 0xBB]), 'x']).text().then(t => JSON.stringify(t))",
      "new Blob([new Uint8Array([0xE2, 0x82, 0x41, 0xED, 0xA0, 0x80, 0xF0, 0x9F, 0x98, 0x80])]).text()"
      ".then(t => JSON.stringify(t))",
      "new Response(new Blob(['\\ufeff{\"a\":1}'])).json().then(v => v.a)",
      // Its bytes and its stream (of Uint8Array chunks, cut where the
      // implementation likes: here one), made through the platform's own
      // controller members.
      "new Blob(['ab', new Uint8Array([255])]).bytes().then(b => [b instanceof Uint8Array, ...b].join())",
      "(async () => { const r = new Blob(['ab', new Uint8Array([255])]).stream().getReader(); const all = [];"
      " let chunks = true; for (;;) { const {value, done} = await r.read(); if (done) break;"
      " chunks = chunks && value instanceof Uint8Array; all.push(...value); } return chunks + ' ' + all.join(' '); })()",
      "new Blob([]).stream().getReader().read().then(x => x.done)",
      "new Response(new Blob(['xyz']).stream()).text()",
      "(() => { const proto = ReadableStreamDefaultController.prototype, saved = proto.enqueue;"
      " proto.enqueue = () => { throw new RangeError('page'); }; const s = new Blob(['x']).stream();"
      " return s.getReader().read().then(r => r.value.length).finally(() => { proto.enqueue = saved; }); })()",
      "Object.prototype.toString.call(new Blob().stream())",
      "Blob.prototype.stream.call({})",
  });
}

// A reader's text without a label the page named takes its blob type's
// charset (quoted or not); jsdom, the reference elsewhere for FileReader
// (corpus page 110), passes the type over and reads UTF-8.
TEST_F(FetchBindingTest, AReadersTextTakesItsBlobTypesCharset) {
  const std::string read =
      "(type, label) => new Promise(resolve => { const r = new FileReader();"
      " r.onload = () => resolve(JSON.stringify(r.result));"
      " r.readAsText(new Blob([new Uint8Array([0xE9, 0xA4])], {type}), label); })";
  // (E9 A4 is the start of a three-byte sequence as UTF-8: one U+FFFD.)
  EXPECT_EQ(OurOutcomes({
                "(" + read + ")('text/plain;charset=windows-1252')",
                "(" + read + ")('text/plain; charset=\"iso-8859-15\"; x=1')",
                "(" + read + ")('text/plain; charset=bogus')",
                "(" + read + ")('text/plain;charset=latin1', 'utf-8')",
            }),
            (std::vector<std::string>{"ok \"\u00e9\u00a4\"", "ok \"\u00e9\u20ac\"",
                                      "ok \"\ufffd\"", "ok \"\ufffd\""}));
}

// A source whose queue never fills (an endless high-water mark) is pulled
// without end, one promise job after another: the page's run budget stops
// it, and the page goes on.
TEST_F(FetchBindingTest, AStreamPulledWithoutEndIsStoppedByTheRunBudget) {
  EXPECT_EQ(OurOutcomes({"(() => { new ReadableStream({pull(c) { c.enqueue(new Uint8Array(64)); }},"
                         " {highWaterMark: Infinity}); return 'made'; })()",
                         "1 + 1"}),
            (std::vector<std::string>{"made", "2"}));
}

// Where Node differs. A request's headers guard drops the forbidden
// request headers (the browser's own, and any Proxy- or Sec- name), a
// response's drops Set-Cookie; Node, no browser, sends and keeps them all.
// A header list from a page is bounded (its pairs and its record's keys),
// where Node takes any length. A body's form data is made with the
// builtins, where Node calls what the page put on FormData.prototype.
TEST_F(FetchBindingTest, WhereNodeDiffers) {
  const std::vector<std::string> rows = {
      "list(new Request('https://site.test/', {headers: {'Cookie2': 'x', 'Sec-X': '1', "
      "'Proxy-Y': '2', Host: 'h', 'Content-Length': '1', ok: '3'}}).headers)",
      "(() => { const h = new Request('https://site.test/').headers; h.append('Referer', 'r');"
      " h.set('DNT', '1'); h.append('X-HTTP-Method-Override', 'get, trace'); h.append('x-method-override',"
      " 'PUT'); return list(h); })()",
      "new Response(null, {headers: {'set-cookie': 'a', x: '1'}}).headers.get('set-cookie')",
      "list(new Request('https://site.test/', {mode: 'no-cors', headers: {Accept: 'x', 'X-A': '1',"
      " 'Content-Type': 'application/json'}}).headers)",
      // The no-cors guard holds whatever puts a header there: the input's
      // headers under a new mode, and the type a body brings.
      "list(new Request(new Request('https://site.test/', {headers: {'X-A': '1', Accept: 'y'}}),"
      " {mode: 'no-cors'}).headers)",
      "list(new Request(new Request('https://site.test/', {mode: 'no-cors', headers: {accept: 'x'}}),"
      " {headers: {'X-B': '1', accept: 'y'}}).headers)",
      "list(new Request('https://site.test/', {mode: 'no-cors', method: 'POST',"
      " body: new Blob(['x'], {type: 'application/json'})}).headers)",
      "list(new Request('https://site.test/', {mode: 'no-cors', method: 'POST',"
      " body: new Blob(['x'], {type: 'text/plain'})}).headers)",
      // The input's stream moves to the new request: what the input shows
      // of its body is locked (Node leaves it unlocked).
      "(() => { const a = new Request('https://site.test/', {method: 'POST', duplex: 'half',"
      " body: new ReadableStream()}); new Request(a); return [a.bodyUsed, a.body.locked].join(); })()",
      "(() => { const a = new Request('https://site.test/', {method: 'POST', body: 'x'}); a.body;"
      " new Request(a); return [a.bodyUsed, a.body.locked].join(); })()",
      "new Headers(Array.from({length: 70000}, () => ['a', 'b']))",
      "new Headers([Array.from({length: 70000}, () => 'a')])",
      "(() => { const record = {}; for (let i = 0; i < 70000; ++i) record['h' + i] = 'v';"
      " return new Headers(record); })()",
      "new Headers(Array.from({length: 30000}, (_, i) => ['h' + (i % 9), 'v'])).get('h0').length",
      // fetch() reads its signal through the platform's own members.
      "(async () => { const saved = EventTarget.prototype.addEventListener;"
      " const aborted = Object.getOwnPropertyDescriptor(AbortSignal.prototype, 'aborted');"
      " Object.defineProperty(AbortSignal.prototype, 'aborted', {get() { return false; }, configurable: true});"
      " EventTarget.prototype.addEventListener = () => {};"
      " try { await fetch('https://site.test/', {signal: AbortSignal.abort()}); return 'fetched'; }"
      " catch (e) { return e.name; }"
      " finally { EventTarget.prototype.addEventListener = saved;"
      " Object.defineProperty(AbortSignal.prototype, 'aborted', aborted); } })()",
      // Node refuses a part whose disposition has a parameter it does not
      // know (or names its filename first); a browser reads the name, and
      // a quoted ";name=" inside another parameter is not it.
      "new Response('--X\\r\\nContent-Disposition: form-data; filename=\"f\"; x=\"y;name=z\"; name=\"n\"\\r\\n\\r\\n"
      "v\\r\\n--X--\\r\\n', {headers: {'content-type': 'multipart/form-data; boundary=X'}}).formData()"
      ".then(f => JSON.stringify([...f].map(([k, v]) => [k, typeof v === 'string' ? v : v.name])))",
      "(async () => { const saved = FormData.prototype.append;"
      " FormData.prototype.append = () => { throw new Error('page'); };"
      " try { const f = await new Response('a=1', {headers: {'content-type':"
      " 'application/x-www-form-urlencoded'}}).formData();"
      " return saved.length + ':' + FormData.prototype.get.call(f, 'a'); }"
      " finally { FormData.prototype.append = saved; } })()",
  };
  const std::vector<std::string> expected = {
      R"([["ok","3"]])",
      R"([["x-method-override","PUT"]])",
      "null",
      R"([["accept","x"]])",
      R"([["accept","y"]])",
      R"([["accept","y"]])",
      "[]",
      R"([["content-type","text/plain"]])",
      "true,true",
      "true,true",
      "throw:RangeError",
      "throw:RangeError",
      "throw:RangeError",
      "10000",
      "ok AbortError",
      R"(ok [["n","f"]])",
      "ok 2:1",
  };
  EXPECT_EQ(OurOutcomes(rows), expected);
}

// fetch() through the real network to a loopback server, from a page: what
// reached the server (method, headers past the guard, body), the answer's
// status and headers (immutable), a body read once, and the refusals.
constexpr char kFetchScript[] = R"js(
const results = {};
const step = async (name, f) => {
  try { results[name] = String(await f()); } catch (e) { results[name] = 'throw:' + e.name; }
};
const run = async () => {
  await step('echo', async () => {
    const r = await fetch('/echo', {method: 'POST', body: 'hello',
        headers: {'X-Ok': '1', 'Cookie2': 'no', 'Sec-Foo': 'no', 'Proxy-X': 'no'}});
    const echo = await r.json();
    return [r.status, r.ok, r.type, echo.method, echo.body, echo.ok, echo.cookie2, echo.sec,
            echo.proxy, echo.type].join();
  });
  await step('answer', async () => {
    const r = await fetch('/answer');
    const immutable = (() => { try { r.headers.append('a', 'b'); return 'mutable'; }
                               catch (e) { return e.name; } })();
    const text = await r.text();
    const twice = await r.text().then(() => 'again', e => e.name);
    return [r.status, r.statusText, r.headers.get('x-multi'), immutable, text, twice, r.bodyUsed].join();
  });
  await step('request', async () => {
    const request = new Request('/echo', {method: 'PUT', body: 'b', headers: [['X-Ok', '2']]});
    const echo = await (await fetch(request)).json();
    return [echo.method, echo.body, echo.ok, request.bodyUsed].join();
  });
  await step('buffer body', () => fetch('/echo', {method: 'POST', body: new Uint8Array([104, 105])})
      .then(r => r.json()).then(echo => echo.body + ',' + echo.type, e => e.name));
  await step('used request', () => fetch(new Request('/echo', {method: 'POST', body: 'b'}))
      .then(r => r.text()).then(() => 'ok'));
  await step('get with body', () => fetch('/echo', {body: 'x'}).then(() => 'sent', e => e.name));
  await step('bad init', () => fetch('/echo', {method: 'CONNECT'}).then(() => 'sent', e => e.name));
  await step('bad header', () => fetch('/echo', {headers: {'a b': '1'}}).then(() => 'sent', e => e.name));
  await step('aborted', () => typeof AbortSignal !== 'function' ? 'no signals'
      : fetch('/echo', {signal: AbortSignal.abort()}).then(() => 'sent', e => e.name));
  await step('brand', () => fetch.call({}, '/echo').then(() => 'sent', e => e.name));
  await step('streamed', async () => {
    const r = await fetch('/large');
    const reader = r.body.getReader();
    let chunks = 0, bytes = 0, sum = 0;
    for (;;) {
      const {value, done} = await reader.read();
      if (done) { break; }
      ++chunks;
      bytes += value.length;
      for (const b of value) { sum = (sum + b) % 65521; }
    }
    const again = await r.text().then(() => 'read', e => e.name);
    return [chunks > 1, bytes, sum, r.bodyUsed, r.body.locked, again].join();
  });
  await step('streamed clone', async () => {
    const r = await fetch('/large');
    const c = r.clone();
    const first = await r.body.getReader().read();
    return [first.value.length > 0, (await c.arrayBuffer()).byteLength].join();
  });
  await step('binary', async () => {
    const r = await fetch('/binary');
    const c = r.clone();
    return [...new Uint8Array(await r.arrayBuffer())].join(' ') + ',' + JSON.stringify(await c.text());
  });
  await step('xhr binary', () => typeof XMLHttpRequest !== 'function' ? 'no xhr' : new Promise(resolve => {
    const x = new XMLHttpRequest();
    x.open('GET', '/binary');
    x.responseType = 'arraybuffer';
    x.onload = () => resolve([...new Uint8Array(x.response)].join(' '));
    x.onerror = () => resolve('error');
    x.send();
  }));
  await step('bom', async () => JSON.stringify(await (await fetch('/bom')).text()));
  // An answer through a redirect tells where it came from.
  await step('redirected', async () => {
    const [moved, direct] = [await fetch('/moved'), await fetch('/answer')];
    const path = r => new URL(r.url).pathname;
    const copy = moved.clone();
    return [moved.redirected, path(moved), moved.status, await moved.text(), direct.redirected,
            path(direct), copy.redirected].join();
  });
  // A redirect the request does not follow: "manual" gives an opaque
  // answer, "error" a TypeError, and neither goes on to where it points.
  await step('redirect modes', async () => {
    const manual = await fetch('/moved-away', {redirect: 'manual'});
    const error = await fetch('/moved-away', {redirect: 'error'}).then(() => 'answered', e => e.name);
    const plain = await fetch('/answer', {redirect: 'error'});
    const hits = await (await fetch('/hits')).text();
    return [manual.type, manual.status, manual.ok, manual.statusText === '', manual.body === null,
            [...manual.headers].length, new URL(manual.url).pathname, manual.redirected, error,
            plain.status, hits].join();
  });
  await step('xhr redirected', () => typeof XMLHttpRequest !== 'function' ? 'no xhr' : new Promise(resolve => {
    const x = new XMLHttpRequest();
    x.open('GET', '/moved');
    x.onload = () => resolve(new URL(x.responseURL).pathname + ',' + x.responseText);
    x.onerror = () => resolve('error');
    x.send();
  }));
  await step('network error', () => fetch('http://127.0.0.1:1/').then(() => 'sent', e => e.name));
  await step('abort reason', () => typeof AbortController !== 'function' ? 'no signals' : (() => {
    const c = new AbortController();
    const p = fetch('/answer', {signal: c.signal});
    c.abort(new RangeError('mine'));
    return p.then(() => 'sent', e => e.name + ':' + e.message);
  })());
  await step('no input', () => fetch().then(() => 'sent', e => e.name));
  return results;
};
)js";

constexpr char kWindowPage[] = R"(<!DOCTYPE html><html><body><script>%s
run().then(r => fetch('/report?' + encodeURIComponent(JSON.stringify(r))));
</script></body></html>)";

// The worker runs the script and the header rows (ROWS), and posts both.
constexpr char kWorkerScript[] = R"(%s
const rows = ROWS.map(source => { try { return String((0, eval)(source)); }
                                  catch (e) { return 'throw:' + e.name; } });
run().then(r => { r.rows = rows; postMessage(r); });
)";
constexpr char kWorkerPage[] = R"(<!DOCTYPE html><html><body><script>
const report = r => fetch('/report?' + encodeURIComponent(JSON.stringify(r)));
const worker = new Worker('/worker.js');
worker.onmessage = e => report(e.data);
worker.onerror = e => report({error: e.message});
</script></body></html>)";

class FetchLoopbackTest : public LoopbackTabTest {
 protected:

  // Serves `page` at / (and `worker` at /worker.js), /echo (what the
  // request brought, as JSON) and /answer; opens the page and waits for its
  // report (empty when none came in two minutes).
  std::string LoadAndWaitForReport(std::string page, std::string worker = "") {
    server_.RegisterRequestHandler(base::BindRepeating(
        [](FetchLoopbackTest* test, const std::string& page, const std::string& worker,
           const net::test_server::HttpRequest& request)
            -> std::unique_ptr<net::test_server::HttpResponse> {
          auto response = std::make_unique<net::test_server::BasicHttpResponse>();
          const auto header = [&request](const char* name) {
            auto found = request.headers.find(name);
            return base::Value(found == request.headers.end() ? "-" : found->second);
          };
          if (request.relative_url.starts_with("/report?")) {
            test->report_.Take(request);
          } else if (request.relative_url == "/echo") {
            base::Value::Dict echo;
            echo.Set("method", request.method_string);
            echo.Set("body", request.content);
            echo.Set("ok", header("X-Ok"));
            echo.Set("cookie2", header("Cookie2"));
            echo.Set("sec", header("Sec-Foo"));
            echo.Set("proxy", header("Proxy-X"));
            echo.Set("type", header("Content-Type"));
            response->set_content_type("application/json");
            response->set_content(base::WriteJson(base::Value(std::move(echo))).value_or("{}"));
          } else if (request.relative_url == "/answer") {
            response->set_code(202);
            response->AddCustomHeader("X-Multi", "a");
            response->set_content_type("text/plain");
            response->set_content("answered");
          } else if (request.relative_url == "/large") {
            // 200,000 bytes of a pattern (i % 251), more than one chunk.
            std::string large(200000, '\0');
            for (size_t i = 0; i < large.size(); ++i) {
              large[i] = static_cast<char>(i % 251);
            }
            response->set_content_type("application/octet-stream");
            response->set_content(large);
          } else if (request.relative_url == "/binary") {
            response->set_content_type("application/octet-stream");
            response->set_content(std::string("\xFF\x00\x80" "A", 4));
          } else if (request.relative_url == "/moved") {
            response->set_code(302);
            response->AddCustomHeader("Location", "/answer");
          } else if (request.relative_url == "/moved-away") {
            response->set_code(302);
            response->AddCustomHeader("Location", "/unfollowed");
            response->set_content("moved");
          } else if (request.relative_url == "/unfollowed") {
            ++test->unfollowed_hits_;
            response->set_content("followed");
          } else if (request.relative_url == "/hits") {
            response->set_content_type("text/plain");
            response->set_content(base::NumberToString(test->unfollowed_hits_.load()));
          } else if (request.relative_url == "/bom") {
            response->set_content_type("text/plain");
            response->set_content("\xEF\xBB\xBFhi");
          } else if (request.relative_url == "/worker.js") {
            response->set_content_type("text/javascript");
            response->set_content(worker);
          } else {
            response->set_content_type("text/html");
            response->set_content(page);
          }
          return response;
        },
        this, std::move(page), std::move(worker)));
    return OpenAndWaitForReport();
  }

  // Requests that reached /unfollowed (the server's thread counts them).
  std::atomic<int> unfollowed_hits_{0};
};

std::string Formatted(const char* page) {
  std::string text = page;
  text.replace(text.find("%s"), 2, kFetchScript);
  return text;
}

// The worker's script: the helpers, kFetchScript and the header rows.
std::string WorkerScript() {
  base::Value::List sources;
  for (const std::string& row : HeaderRows()) {
    sources.Append(row);
  }
  std::string text = Formatted(kWorkerScript);
  text.replace(text.find("ROWS"), 4, base::WriteJson(base::Value(std::move(sources))).value_or("[]"));
  return kHelpers + text;
}

// What each step of kFetchScript gives, in a page and in a worker.
struct FetchStep {
  const char* name;
  const char* outcome;
  const char* in_worker = nullptr;  // when it differs
};
constexpr FetchStep kFetchSteps[] = {
    // The forbidden headers never reached the server; the text body
    // brought its type.
    {"echo", "200,true,basic,POST,hello,1,-,-,-,text/plain;charset=UTF-8"},
    {"answer", "202,Accepted,a,TypeError,answered,TypeError,true"},
    {"request", "PUT,b,2,true"},
    // A worker sends text bodies only.
    {"buffer body", "hi,-", "TypeError"},
    {"used request", "ok"},
    {"get with body", "TypeError"},
    {"bad init", "TypeError"},
    {"bad header", "TypeError"},
    {"aborted", "AbortError"},
    {"brand", "TypeError"},
    // A network answer's body read through its stream, in chunks: every
    // byte (their sum mod 65521), the body used and locked after.
    {"streamed", "true,200000,31705,true,true,TypeError"},
    {"streamed clone", "true,200000"},
    // Bytes that are not UTF-8 come as they are (a window's fetch of them
    // never settled), their text with U+FFFD; text drops its BOM.
    {"binary", "255 0 128 65,\"\xEF\xBF\xBD\\u0000\xEF\xBF\xBD" "A\""},
    {"xhr binary", "255 0 128 65", "no xhr"},
    {"bom", "\"hi\""},
    {"redirected", "true,/answer,202,answered,false,/answer,true"},
    {"redirect modes", "opaqueredirect,0,false,true,true,0,/moved-away,false,TypeError,202,0"},
    {"xhr redirected", "/answer,answered", "no xhr"},
    {"network error", "TypeError"},
    {"abort reason", "RangeError:mine"},
    {"no input", "TypeError"},
};

enum class Scope { kWindow, kWorker };

std::optional<base::Value::Dict> ExpectSteps(const std::string& reported, Scope scope) {
  EXPECT_FALSE(reported.empty()) << "the page never reported";
  std::optional<base::Value::Dict> results = base::JSONReader::ReadDict(reported);
  EXPECT_TRUE(results) << reported;
  if (!results) {
    return std::nullopt;
  }
  for (const FetchStep& step : kFetchSteps) {
    SCOPED_TRACE(step.name);
    const std::string* outcome = results->FindString(step.name);
    EXPECT_EQ(outcome ? *outcome : "(none)",
              scope == Scope::kWorker && step.in_worker ? step.in_worker : step.outcome);
  }
  return results;
}

TEST_F(FetchLoopbackTest, APagesFetchSendsWhatItsRequestHoldsAndReadsTheAnswerOnce) {
  ExpectSteps(LoadAndWaitForReport(Formatted(kWindowPage)), Scope::kWindow);
}

// The worker's fetch and classes are the window's: the same steps, and the
// header rows as Node has them.
TEST_F(FetchLoopbackTest, AWorkersFetchAndHeadersAreTheWindows) {
  std::optional<base::Value::Dict> results =
      ExpectSteps(LoadAndWaitForReport(kWorkerPage, WorkerScript()), Scope::kWorker);
  ASSERT_TRUE(results);
  const base::Value::List* rows = results->FindList("rows");
  ASSERT_TRUE(rows) << *base::WriteJson(base::Value(results->Clone()));
  const std::vector<std::string> sources = HeaderRows();
  std::optional<base::Value::List> expected = NodeRowOutcomes(kHelpers, sources);
  ASSERT_TRUE(expected) << "Node did not run";
  ASSERT_EQ(rows->size(), sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    EXPECT_EQ((*rows)[i].GetString(), (*expected)[i].GetString());
  }
}

// A network answer's body is a stream that fills as the bytes arrive: a
// page reading an answer that sends a byte, waits, then sends another,
// reads them apart and tells the server of the first while the answer is
// still being sent (two requests in hand at once); and a page's stream
// given as a request's body (half duplex) reaches the server whole.
TEST_F(FetchLoopbackTest, AnAnswersBodyIsReadAsItsBytesArrive) {
  net::test_server::HostileTestServer server;
  server.ServeBody("/", "text/html", R"(<!DOCTYPE html><body><script>
(async () => {
  const reader = (await fetch('/dribble?bytes=2&interval_ms=1500')).body.getReader();
  const chunks = [];
  for (;;) {
    const {value, done} = await reader.read();
    if (done) break;
    chunks.push(new TextDecoder().decode(value));
    if (chunks.length === 1) await fetch('/seen-first');
  }
  await fetch('/sent', {method: 'POST', duplex: 'half', body: new ReadableStream({start(c) {
    c.enqueue(new TextEncoder().encode('streamed ')); c.enqueue(new Uint8Array([98, 111, 100, 121])); c.close();
  }})});
  return chunks.join('|');
})().catch(e => String(e)).then(r => fetch('/report?' + encodeURIComponent(r)));
</script></body>)");
  ASSERT_TRUE(server.Start());
  Open(server.GetURL("/"));
  std::string reported, sent;
  ASSERT_TRUE(base::test::RunUntil([&] {
    for (const net::test_server::HostileTestServer::Request& request : server.requests()) {
      if (request.target == "/sent") {
        sent = request.body;
      }
      if (request.target.starts_with("/report?")) {
        reported = base::UnescapeURLComponent(request.target.substr(8),
                                              base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
        return true;
      }
    }
    return false;
  }));
  EXPECT_EQ(reported, "x|x");
  EXPECT_EQ(sent, "streamed body");
  // The page's word of the first byte came while the second was unsent.
  EXPECT_EQ(server.RequestCount("/seen-first"), 1);
  EXPECT_GE(server.max_concurrent_requests(), 2);
}

}  // namespace
}  // namespace content
