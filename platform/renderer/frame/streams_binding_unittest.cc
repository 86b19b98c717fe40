// Streams (idl/streams.idl over streams.js) as a page meets them, against
// Node's web streams, which follow the same standard (jsdom has none):
// each row runs in a page of our renderer and in Node, and its outcome
// (values, chunks, errors by name and the order promises settle in, as the
// row logs them) must be Node's.
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "renderer/test/library_site.h"

namespace content {
namespace {

// show(v): a chunk or value as text (a view as its kind and bytes).
// drain(s): every chunk of `s` through a default reader, shown and joined.
// settle(log, name, p): p's outcome pushed to `log` as "name:value" or
// "name!ErrorName" when it settles.
constexpr char kHelpers[] = R"(
function show(v) {
  if (ArrayBuffer.isView(v)) {
    return Object.prototype.toString.call(v).slice(8, -1) + '[' + Array.from(new Uint8Array(v.buffer, v.byteOffset, v.byteLength)).join(' ') + ']';
  }
  if (v instanceof Error) return v.name + '(' + v.message + ')';
  return typeof v === 'string' ? v : JSON.stringify(v);
}
async function drain(s) {
  const r = s.getReader(), out = [];
  for (;;) { const {value, done} = await r.read(); if (done) break; out.push(show(value)); }
  return out.join(',');
}
function settle(log, name, p) {
  return p.then(v => { log.push(name + ':' + (v === undefined ? '' : show(v))); },
                e => { log.push(name + '!' + (e && e.name ? e.name : show(e))); });
}
function sink(log, extra = {}) {
  return Object.assign({
    start() { log.push('start'); },
    write(chunk) { log.push('write ' + show(chunk)); },
    close() { log.push('close'); },
    abort(reason) { log.push('abort ' + show(reason)); },
  }, extra);
}
const tick = () => new Promise(r => setTimeout(r, 0));
)";

using StreamsBindingTest = NodeRowsTest<kHelpers>;

// A writable stream's sink is called one chunk at a time, in order; its
// writer's ready promise follows the queue's backpressure; abort, close
// and errors settle the writer's promises in the standard's order.
TEST_F(StreamsBindingTest, WritableStreamsWriteCloseAbortAndErrorAsNodesDo) {
  // In the second row the mark is 2 and an unfinished write still counts, so desiredSize goes 2,
  // 1, 0, -1 over three writes. It is 0 again after the first done() and 2 at the end, while ready
  // settles only after the second done(), when the size rises above 0. In the abort row the first
  // tick lets start settle, so 'a' is already in the sink. The abort waits for that write, so
  // without finish() the row would hang. With a mark of 3 and sizes by length, 'ab' and 'cd' give
  // 1, then -1.
  ExpectRowsAsNodeHasThem({
      "(async () => { const log = []; const w = new WritableStream(sink(log)).getWriter();"
      " const all = [settle(log, 'w1', w.write('a')), settle(log, 'w2', w.write('b')),"
      " settle(log, 'close', w.close()), settle(log, 'closed', w.closed)];"
      " await Promise.all(all); return log.join('|'); })()",
      "(async () => { const log = []; let done; const w = new WritableStream({write(c) {"
      " log.push('write ' + c); return new Promise(r => { done = r; }); }}, {highWaterMark: 2}).getWriter();"
      " log.push(w.desiredSize); w.write('a'); log.push(w.desiredSize); w.write('b'); log.push(w.desiredSize);"
      " settle(log, 'ready', w.ready); w.write('c'); log.push(w.desiredSize); await tick(); done(); await tick();"
      " log.push(w.desiredSize); done(); await tick(); done(); await tick(); log.push(w.desiredSize);"
      " return log.join('|'); })()",
      "(async () => { const log = []; let finish; const w = new WritableStream(sink(log, {write(c) {"
      " log.push('write ' + c); return new Promise(r => { finish = r; }); }})).getWriter(); await tick();"
      " const all = [settle(log, 'w1', w.write('a')), settle(log, 'w2', w.write('b'))]; await tick();"
      " all.push(settle(log, 'abort', w.abort(new RangeError('stop'))), settle(log, 'closed', w.closed),"
      " settle(log, 'ready', w.ready)); finish(); await Promise.all(all); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log, {write() { throw new"
      " SyntaxError('bad'); }})).getWriter(); await Promise.all([settle(log, 'w1', w.write('a')),"
      " settle(log, 'w2', w.write('b')), settle(log, 'closed', w.closed)]);"
      " await settle(log, 'w3', w.write('c')); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log, {close() { log.push('close');"
      " throw new URIError('c'); }})).getWriter(); await Promise.all([settle(log, 'close', w.close()),"
      " settle(log, 'closed', w.closed)]); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log, {start(c) {"
      " c.error(new EvalError('e')); }})).getWriter(); await Promise.all([settle(log, 'write', w.write(1)),"
      " settle(log, 'closed', w.closed), settle(log, 'ready', w.ready)]); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log, {start() { return"
      " Promise.reject(new TypeError('s')); }})).getWriter(); await settle(log, 'closed', w.closed);"
      " return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log)).getWriter(); w.close();"
      " await settle(log, 'write', w.write('x')); await settle(log, 'close2', w.close()); return log.join('|'); })()",
      "(async () => { const log = []; const s = new WritableStream(sink(log)); const w = s.getWriter();"
      " w.releaseLock(); await Promise.all([settle(log, 'closed', w.closed), settle(log, 'ready', w.ready),"
      " settle(log, 'write', w.write(1))]); log.push(s.locked); try { w.desiredSize; } catch (e) { log.push(e.name); }"
      " return log.join('|'); })()",
      "(async () => { const log = []; let signal; const s = new WritableStream({start(c) { signal = c.signal; },"
      " write() { return new Promise(() => {}); }}); const w = s.getWriter(); await tick(); w.write('x');"
      " await tick(); signal.addEventListener('abort', () => log.push('abort event ' + signal.reason));"
      " w.abort('why'); log.push(signal.aborted); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log), {size() { throw new"
      " RangeError('size'); }}).getWriter(); await Promise.all([settle(log, 'write', w.write('a')),"
      " settle(log, 'closed', w.closed)]); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log), {highWaterMark: 3,"
      " size(c) { return c.length; }}).getWriter(); w.write('ab'); log.push(w.desiredSize); w.write('cd');"
      " log.push(w.desiredSize); await w.ready; log.push(w.desiredSize); return log.join('|'); })()",
      "(async () => { const log = []; const s = new WritableStream(sink(log)); await Promise.all(["
      " settle(log, 'abort', s.abort('r')), settle(log, 'abort2', s.abort('q'))]); const w = s.getWriter();"
      " await settle(log, 'closed', w.closed); return log.join('|'); })()",
      "(() => { const s = new WritableStream(); s.getWriter(); return s.getWriter(); })()",
      "(() => { const s = new WritableStream(); s.getWriter(); return s.abort().then(() => 'aborted'); })()",
      "new WritableStream({type: 'bytes'})",
      "new WritableStream({write: 5})",
      "new WritableStream({}, {highWaterMark: -1})",
      "WritableStream.prototype.getWriter.call({})",
      "new WritableStreamDefaultWriter({})",
      "(() => { const s = new WritableStream(); const w = new WritableStreamDefaultWriter(s);"
      " return [s.locked, w instanceof WritableStreamDefaultWriter].join(); })()",
      "Object.prototype.toString.call(new WritableStream().getWriter())",
      "[typeof WritableStreamDefaultController, WritableStream.length, WritableStream.name].join()",
      "new WritableStreamDefaultController()",
  });
}

// A transform stream's writable side feeds its transformer, whose chunks
// come out of the readable side; flush, terminate and errors reach both
// sides; a write waits while the readable side has backpressure.
TEST_F(StreamsBindingTest, TransformStreamsCarryChunksAndErrorsAsNodesDo) {
  // The first row drains to AB,2,CD,2,end: two chunks per input, then flush's. By default the
  // readable side's mark is 0, so a write waits for a read. That is why the terminate row starts
  // drain before its first write, and why the controller row logs 0, then -1 after one enqueue. A
  // readable mark of 2, given as the third argument, lets both writes settle with no reader, after
  // which the writer's desiredSize is back at 1. terminate() closes the readable side but errors
  // the writable one, so the second write rejects.
  ExpectRowsAsNodeHasThem({
      "drain(new ReadableStream({start(c) { c.enqueue('ab'); c.enqueue('cd'); c.close(); }})"
      ".pipeThrough(new TransformStream({transform(chunk, c) { c.enqueue(chunk.toUpperCase());"
      " c.enqueue(chunk.length); }, flush(c) { c.enqueue('end'); }})))",
      "(async () => { const t = new TransformStream(); const w = t.writable.getWriter(); const log = [];"
      " const p = settle(log, 'write', w.write('x')); log.push('desired ' + w.desiredSize);"
      " const r = t.readable.getReader(); await settle(log, 'read', r.read()); await p;"
      " return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream({transform(c, ctl) {"
      " ctl.enqueue(c); ctl.terminate(); }}); const w = t.writable.getWriter(); const read = drain(t.readable);"
      " await settle(log, 'write', w.write('a')); await settle(log, 'write2', w.write('b'));"
      " log.push(await read); return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream({transform() { throw new"
      " SyntaxError('t'); }}); const w = t.writable.getWriter(); const r = t.readable.getReader();"
      " await Promise.all([settle(log, 'write', w.write('a')), settle(log, 'read', r.read()),"
      " settle(log, 'closed', w.closed)]); return log.join('|'); })()",
      "(async () => { const log = []; let ctl; const t = new TransformStream({start(c) { ctl = c; }});"
      " log.push(ctl.desiredSize); ctl.enqueue('x'); log.push(ctl.desiredSize); ctl.error(new RangeError('e'));"
      " await settle(log, 'closed', t.writable.getWriter().closed); return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream({}, undefined, {highWaterMark: 2});"
      " const w = t.writable.getWriter(); await Promise.all([settle(log, 'a', w.write('a')),"
      " settle(log, 'b', w.write('b'))]); log.push('ready ' + w.desiredSize); return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream({flush() { return Promise.reject(new"
      " URIError('f')); }}); const w = t.writable.getWriter(); await Promise.all([settle(log, 'close', w.close()),"
      " settle(log, 'read', t.readable.getReader().read())]); return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream(); await settle(log, 'cancel',"
      " t.readable.cancel('gone')); await settle(log, 'write', t.writable.getWriter().write('x'));"
      " return log.join('|'); })()",
      "(async () => { const log = []; const t = new TransformStream(); const w = t.writable.getWriter();"
      " await settle(log, 'abort', w.abort(new EvalError('a'))); await settle(log, 'read', t.readable.getReader().read());"
      " return log.join('|'); })()",
      "new TransformStream({readableType: 'bytes'})",
      "new TransformStream({writableType: 'bytes'})",
      "new TransformStream({transform: 1})",
      "(() => { const t = new TransformStream(); return [t.readable instanceof ReadableStream,"
      " t.writable instanceof WritableStream, t.readable === t.readable].join(); })()",
      "Object.getOwnPropertyDescriptor(TransformStream.prototype, 'readable').get.call({})",
      "Object.prototype.toString.call(new TransformStream())",
  });
}

// pipeTo moves every chunk, then closes, aborts or cancels as its options
// say; an AbortSignal stops it; pipeThrough answers the pair's readable.
TEST_F(StreamsBindingTest, PipesPropagateCloseErrorsAndAbortsAsNodesDo) {
  // Each prevent option is checked by what still works afterwards: with preventClose, a new writer
  // can still write 'z' to the sink. With a signal aborted before the pipe starts and preventAbort
  // set, the log is start|cancel early|pipe!early, as the source is cancelled but the sink is left
  // alone. In the counting row pull enqueues 0 to 5 and closes when n reaches 6, so a slow sink
  // must still see all six in order. A locked stream makes pipeTo return a rejected promise,
  // whereas pipeThrough throws at once.
  ExpectRowsAsNodeHasThem({
      "(async () => { const log = []; const r = new ReadableStream({start(c) { c.enqueue('a');"
      " c.enqueue('b'); c.close(); }}); await settle(log, 'pipe', r.pipeTo(new WritableStream(sink(log))));"
      " log.push(r.locked); return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({start(c) { c.enqueue('a'); c.close(); }});"
      " const w = new WritableStream(sink(log)); await settle(log, 'pipe', r.pipeTo(w, {preventClose: true}));"
      " log.push(w.locked); await w.getWriter().write('z'); return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({start(c) { c.enqueue('a');"
      " c.error(new RangeError('src')); }}); await settle(log, 'pipe', r.pipeTo(new WritableStream(sink(log))));"
      " return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({start(c) { c.error(new RangeError('src')); }});"
      " const w = new WritableStream(sink(log)); await settle(log, 'pipe', r.pipeTo(w, {preventAbort: true}));"
      " await settle(log, 'write', w.getWriter().write('after')); return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({pull(c) { c.enqueue('x'); },"
      " cancel(reason) { log.push('cancel ' + show(reason)); }}); await settle(log, 'pipe',"
      " r.pipeTo(new WritableStream({write() { throw new SyntaxError('dest'); }}))); return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({pull(c) { c.enqueue('x'); },"
      " cancel(reason) { log.push('cancel'); }}); await settle(log, 'pipe', r.pipeTo(new WritableStream({"
      " write() { throw new SyntaxError('dest'); }}), {preventCancel: true})); log.push(r.locked);"
      " return log.join('|'); })()",
      "(async () => { const log = []; const controller = new AbortController(); let n = 0;"
      " const r = new ReadableStream({pull(c) { c.enqueue(++n); if (n === 2) controller.abort(); },"
      " cancel(reason) { log.push('cancel ' + reason.name); }}); await settle(log, 'pipe', r.pipeTo("
      "new WritableStream(sink(log, {abort(reason) { log.push('abort ' + reason.name); }})),"
      " {signal: controller.signal})); return log.join('|'); })()",
      "(async () => { const log = []; const r = new ReadableStream({cancel(reason) { log.push('cancel ' + reason); }});"
      " await settle(log, 'pipe', r.pipeTo(new WritableStream(sink(log)), {signal: AbortSignal.abort('early'),"
      " preventAbort: true})); return log.join('|'); })()",
      "(async () => { const log = []; const w = new WritableStream(sink(log)); await w.close();"
      " const r = new ReadableStream({cancel(reason) { log.push('cancel ' + reason.name); }});"
      " await settle(log, 'pipe', r.pipeTo(w)); return log.join('|'); })()",
      "(async () => { const log = []; let n = 0; const r = new ReadableStream({pull(c) { c.enqueue(n++);"
      " if (n === 6) c.close(); }}, {highWaterMark: 0}); const w = new WritableStream({write(c) {"
      " log.push(c); return tick(); }}, {highWaterMark: 1}); await r.pipeTo(w); return log.join(); })()",
      "(() => { const r = new ReadableStream(); r.getReader(); return r.pipeTo(new WritableStream()); })()",
      "(() => { const w = new WritableStream(); w.getWriter(); return new ReadableStream().pipeTo(w); })()",
      "new ReadableStream().pipeTo({})",
      "new ReadableStream().pipeTo(new WritableStream(), {signal: 'no'})",
      "new ReadableStream().pipeThrough({readable: new ReadableStream()})",
      "new ReadableStream().pipeThrough({writable: new WritableStream(), readable: {}})",
      "(() => { const t = new TransformStream(); return new ReadableStream().pipeThrough(t) === t.readable; })()",
      "(() => { const r = new ReadableStream(); r.getReader(); return r.pipeThrough(new TransformStream()); })()",
  });
}

// A stream is async iterable (values() is its @@asyncIterator); leaving a
// loop early cancels it unless preventCancel; ReadableStream.from makes
// one of any async or sync iterable.
TEST_F(StreamsBindingTest, StreamsIterateAndAreMadeFromIterablesAsNodesDo) {
  // Leaving the loop by break logs x|cancel undefined|false: the source is cancelled with no
  // reason and the lock is released. With preventCancel the lock is released too, but 'b' is still
  // there for a new reader. The row that calls next() and return() without awaiting checks that
  // they queue: n1 and n2 give the chunks, n3 finds the end, and ret answers v/true only after
  // them. from() awaits promises in a sync iterable, giving awaited,plain, and passes a cancel
  // reason on to the iterator's return().
  ExpectRowsAsNodeHasThem({
      "(async () => { const out = []; for await (const c of new ReadableStream({start(c) { c.enqueue(1);"
      " c.enqueue('two'); c.close(); }})) out.push(c); return out.join(); })()",
      "(async () => { const log = []; const s = new ReadableStream({pull(c) { c.enqueue('x'); },"
      " cancel(r) { log.push('cancel ' + r); }}); for await (const c of s) { log.push(c); break; }"
      " log.push(s.locked); return log.join('|'); })()",
      "(async () => { const log = []; const s = new ReadableStream({start(c) { c.enqueue('a'); c.enqueue('b'); },"
      " cancel() { log.push('cancel'); }}); for await (const c of s.values({preventCancel: true})) { log.push(c);"
      " break; } log.push(s.locked); log.push((await s.getReader().read()).value); return log.join('|'); })()",
      "(async () => { const log = []; const s = new ReadableStream({start(c) { c.enqueue('a');"
      " c.error(new RangeError('it')); }}); try { for await (const c of s) log.push(c); } catch (e) {"
      " log.push(e.name); } log.push(s.locked); return log.join('|'); })()",
      "(async () => { const it = new ReadableStream({start(c) { c.enqueue(1); c.enqueue(2); c.close(); }})"
      "[Symbol.asyncIterator](); const log = []; const step = p => p.then(x => x.value + '/' + x.done);"
      " const all = [settle(log, 'n1', step(it.next())), settle(log, 'n2', step(it.next())),"
      " settle(log, 'n3', step(it.next())), settle(log, 'ret', step(it.return('v'))),"
      " settle(log, 'n4', step(it.next()))]; await Promise.all(all); return log.join('|'); })()",
      "(async () => { const s = new ReadableStream(); const it = s.values(); await it.return(); return"
      " [s.locked, JSON.stringify(await it.next())].join(); })()",
      "(() => { const s = new ReadableStream(); s.values(); return s.values(); })()",
      "ReadableStream.prototype[Symbol.asyncIterator] === ReadableStream.prototype.values",
      "(() => { const it = new ReadableStream().values(); const AsyncIteratorPrototype ="
      " Object.getPrototypeOf(Object.getPrototypeOf(async function* () {}).prototype);"
      " const proto = Object.getPrototypeOf(it); return [Object.getPrototypeOf(proto) === AsyncIteratorPrototype,"
      " Object.getOwnPropertyNames(proto).sort().join(' '), typeof it[Symbol.asyncIterator]].join(); })()",
      "drain(ReadableStream.from(['a', 'b', 3]))",
      "drain(ReadableStream.from((async function* () { yield 'x'; yield 'y'; })()))",
      "drain(ReadableStream.from([Promise.resolve('awaited'), 'plain']))",
      "(async () => { const log = []; const source = {[Symbol.asyncIterator]() { return {next() {"
      " return Promise.resolve({value: 'v', done: false}); }, return(reason) { log.push('return ' + reason);"
      " return Promise.resolve({done: true}); }}; }}; const s = ReadableStream.from(source);"
      " const r = s.getReader(); log.push((await r.read()).value); await r.cancel('stop');"
      " return log.join('|'); })()",
      "(async () => { const s = ReadableStream.from({[Symbol.asyncIterator]() { return {next() { return 5; }}; }});"
      " return s.getReader().read().then(() => 'read', e => e.name); })()",
      "ReadableStream.from(5)",
      "ReadableStream.from({[Symbol.asyncIterator]: 7})",
      "ReadableStream.from(new ReadableStream()) instanceof ReadableStream",
  });
}

// A byte source: chunks are views whose buffers move into the stream
// (the page's copy left detached), a BYOB read fills the page's view,
// the controller's byobRequest answers it, a tee copies the bytes.
TEST_F(StreamsBindingTest, ByteStreamsAndBYOBReadersMoveBuffersAsNodesDo) {
  // A buffer that moved reads as length 0 on the page's side, so the first row starts with 0
  // although three bytes arrive. Reading six bytes through four-byte views gives 4, then 2, then
  // done with an empty view that still carries its four-byte buffer. Only whole elements are
  // handed out: a Uint16Array(3) answered with respond(2) comes back with length 1, and three
  // queued bytes fill one 16-bit element, after which the left-over byte makes the next read
  // reject. For a two-byte view respond(0) is a TypeError and respond(3) a RangeError.
  ExpectRowsAsNodeHasThem({
      "(async () => { const chunk = new Uint8Array([1, 2, 3]); const s = new ReadableStream({type: 'bytes',"
      " start(c) { c.enqueue(chunk); c.close(); }}); return [chunk.byteLength, await drain(s)].join(' '); })()",
      "(async () => { const s = new ReadableStream({type: 'bytes', start(c) { c.enqueue(new Uint8Array([1, 2,"
      " 3, 4, 5, 6])); c.close(); }}); const r = s.getReader({mode: 'byob'}); const view = new Uint8Array(4);"
      " const first = await r.read(view); const second = await r.read(new Uint8Array(4));"
      " const third = await r.read(new Uint8Array(4)); return [view.byteLength, show(first.value), first.done,"
      " show(second.value), show(third.value), third.done, third.value.buffer.byteLength].join(' '); })()",
      "(async () => { const log = []; const s = new ReadableStream({type: 'bytes', pull(c) {"
      " const q = c.byobRequest; log.push(show(q.view)); q.view[0] = 7; q.view[1] = 8; q.respond(2);"
      " log.push(q.view); }}); const r = s.getReader({mode: 'byob'}); const got = await r.read(new"
      " Uint16Array(3)); log.push(show(got.value), got.value.length); return log.join('|'); })()",
      "(async () => { const s = new ReadableStream({type: 'bytes', pull(c) { const v = c.byobRequest.view;"
      " const w = new Uint8Array(v.buffer, v.byteOffset, 1); w[0] = 9; c.byobRequest.respondWithNewView(w); }});"
      " const got = await s.getReader({mode: 'byob'}).read(new Uint8Array(5)); return show(got.value); })()",
      "(async () => { const log = []; const s = new ReadableStream({type: 'bytes', autoAllocateChunkSize: 4,"
      " pull(c) { const q = c.byobRequest; log.push(q.view.byteLength); q.view.set([5, 6]); q.respond(2); }});"
      " const got = await s.getReader().read(); log.push(show(got.value), got.value.buffer.byteLength);"
      " return log.join('|'); })()",
      "(async () => { const s = new ReadableStream({type: 'bytes', start(c) { c.enqueue(new Uint8Array([1, 2, 3]));"
      " c.close(); }}); const r = s.getReader({mode: 'byob'}); const a = await r.read(new Uint16Array(2));"
      " return [show(a.value), await r.read(new Uint16Array(2)).then(x => show(x.value), e => e.name)].join(' '); })()",
      "(async () => { let c; const s = new ReadableStream({type: 'bytes', start(x) { c = x; }});"
      " const r = s.getReader({mode: 'byob'}); const p = r.read(new Uint16Array(2)); c.byobRequest.view[0] = 1;"
      " c.byobRequest.respond(1); try { c.close(); } catch (e) { return e.name + ' ' + await p.catch(e => e.name); } })()",
      "(async () => { const s = new ReadableStream({type: 'bytes', start(c) { c.close(); }});"
      " const got = await s.getReader({mode: 'byob'}).read(new Int32Array(2)); return [got.done,"
      " show(got.value)].join(' '); })()",
      "(async () => { const [a, b] = new ReadableStream({type: 'bytes', start(c) { c.enqueue(new Uint8Array([4,"
      " 5])); c.enqueue(new Uint8Array([6])); c.close(); }}).tee(); const got = await b.getReader({mode:"
      " 'byob'}).read(new Uint8Array(8)); return [await drain(a), show(got.value)].join(' '); })()",
      "(async () => { const log = []; const s = new ReadableStream({type: 'bytes', start(c) {"
      " c.enqueue(new Uint8Array([1])); }, cancel(r) { log.push('cancel ' + r); }});"
      " const r = s.getReader({mode: 'byob'}); const p = r.read(new Uint8Array(1)); log.push(show((await p).value));"
      " const q = r.read(new Uint8Array(1)); await r.cancel('why'); log.push(JSON.stringify((await q).done));"
      " return log.join('|'); })()",
      "(() => { let c; new ReadableStream({type: 'bytes', start(x) { c = x; }}); return c.enqueue(new Uint8Array(0)); })()",
      "(() => { let c; new ReadableStream({type: 'bytes', start(x) { c = x; }}); c.close(); return c.enqueue(new Uint8Array(1)); })()",
      "(() => { let c; new ReadableStream({type: 'bytes', start(x) { c = x; }}); return c.enqueue('text'); })()",
      "(() => { let c; new ReadableStream({type: 'bytes', start(x) { c = x; }}); return [c.byobRequest, c.desiredSize].join(); })()",
      "(async () => { let c; const s = new ReadableStream({type: 'bytes', start(x) { c = x; }});"
      " s.getReader({mode: 'byob'}).read(new Uint8Array(2)); try { c.byobRequest.respond(0); } catch (e) { return e.name; } })()",
      "(async () => { let c; const s = new ReadableStream({type: 'bytes', start(x) { c = x; }});"
      " s.getReader({mode: 'byob'}).read(new Uint8Array(2)); try { c.byobRequest.respond(3); } catch (e) { return e.name; } })()",
      "(async () => { let c; const s = new ReadableStream({type: 'bytes', start(x) { c = x; }});"
      " s.getReader({mode: 'byob'}).read(new Uint8Array(2)); const q = c.byobRequest; c.enqueue(new Uint8Array([1]));"
      " try { q.respond(1); } catch (e) { return [e.name, q.view].join(); } })()",
      "(async () => { const r = new ReadableStream({type: 'bytes'}).getReader({mode: 'byob'});"
      " return [await r.read(new Uint8Array(0)).catch(e => e.name), await r.read(new DataView(new ArrayBuffer(0)))"
      ".catch(e => e.name), await r.read({}).catch(e => e.name)].join(); })()",
      "(async () => { const r = new ReadableStream({type: 'bytes', start(c) { c.enqueue(new Uint8Array([3, 4])); }})"
      ".getReader({mode: 'byob'}); const got = await r.read(new DataView(new ArrayBuffer(4), 1, 2));"
      " return [show(got.value), got.value.byteOffset, got.value.buffer.byteLength].join(' '); })()",
      "new ReadableStream().getReader({mode: 'byob'})",
      "new ReadableStream({type: 'bytes'}, {size() { return 1; }})",
      "new ReadableStream({type: 'bytes', autoAllocateChunkSize: 0})",
      "new ReadableStreamBYOBReader(new ReadableStream())",
      "new ReadableStreamBYOBReader(new ReadableStream({type: 'bytes'})) instanceof ReadableStreamBYOBReader",
      "(() => { let c; new ReadableStream({type: 'bytes', start(x) { c = x; }}); return"
      " Object.prototype.toString.call(c) + (c instanceof ReadableByteStreamController); })()",
      "new ReadableByteStreamController()",
      "new ReadableStreamBYOBRequest()",
  });
}

// The strategies: their high-water mark and the one size function each
// (a chunk's count, or its byteLength) a stream asks of them.
TEST_F(StreamsBindingTest, QueuingStrategiesAreAsNodesHaveThem) {
  // The first row yields 3,1,true,size,0: every chunk counts 1, and two instances share one size
  // function. The byte strategy only reads byteLength and does not check it, so {byteLength: 'x'}
  // gives 'x' back. Used by a stream, a mark of 8 less a three-byte chunk leaves a desiredSize of
  // 5. The mark is required, so a missing argument and an empty object are both errors, but 'x'
  // converts to NaN and is accepted, because range checks belong to the stream's constructor.
  ExpectRowsAsNodeHasThem({
      "(() => { const s = new CountQueuingStrategy({highWaterMark: 3}); return [s.highWaterMark, s.size(),"
      " s.size === new CountQueuingStrategy({highWaterMark: 1}).size, s.size.name, s.size.length].join(); })()",
      "(() => { const s = new ByteLengthQueuingStrategy({highWaterMark: 16}); return [s.highWaterMark,"
      " s.size(new Uint8Array(5)), s.size({byteLength: 'x'}), s.size.name, s.size.length].join(); })()",
      "(() => { let c; new ReadableStream({start(x) { c = x; }}, new ByteLengthQueuingStrategy({highWaterMark: 8}));"
      " c.enqueue(new Uint8Array(3)); return c.desiredSize; })()",
      "new CountQueuingStrategy()",
      "new CountQueuingStrategy({})",
      "new CountQueuingStrategy({highWaterMark: 'x'}).highWaterMark",
      "Object.getOwnPropertyDescriptor(CountQueuingStrategy.prototype, 'size').get.call({})",
      "Object.prototype.toString.call(new ByteLengthQueuingStrategy({highWaterMark: 1}))",
  });
}

// Text through TextEncoderStream and TextDecoderStream (a character cut
// between chunks, a BOM, fatal decoding, legacy labels) and bytes through
// CompressionStream and DecompressionStream in each format (fixed gzip,
// zlib and raw deflate inputs; corrupt, cut short and trailing bytes).
TEST_F(StreamsBindingTest, TextAndCompressionStreamsAreAsNodesHaveThem) {
  // Backslashes are doubled so that JavaScript, not C++, reads the escapes; a lone surrogate is
  // not valid in a C++ literal. The encoder holds back a high surrogate: joined with the next
  // chunk's low half it gives four bytes, 240 159 152 128, and left alone at the end it becomes
  // 239 191 189. The decoder likewise keeps E2 82 until AC arrives. Packed sizes are compared only
  // against a bound, since exact lengths depend on the compressor. The eight blocks of zeros must
  // come back as 8388608 bytes with no chunk holding a non-zero one.
  ExpectRowsAsNodeHasThem({
      "(() => { const t = new TextEncoderStream(); return [t.encoding, t.readable instanceof ReadableStream,"
      " t.writable instanceof WritableStream].join(); })()",
      "drain(ReadableStream.from(['a', '\\u00e9', '\\ud83d', '\\ude00', 5, '\\ud800']).pipeThrough(new TextEncoderStream()))",
      "drain(ReadableStream.from(['x\\ud83d', 'y']).pipeThrough(new TextEncoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([0xE2, 0x82]), new Uint8Array([0xAC, 0x41])])"
      ".pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([0xEF, 0xBB, 0xBF, 0x68]), new Uint8Array([0x69]).buffer])"
      ".pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([0xEF, 0xBB, 0xBF, 0x68])]).pipeThrough(new TextDecoderStream("
      "'utf-8', {ignoreBOM: true}))).then(t => JSON.stringify(t))",
      "drain(ReadableStream.from([new Uint8Array([0x61, 0xE2, 0x82])]).pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([0x61, 0xFF])]).pipeThrough(new TextDecoderStream('utf-8',"
      " {fatal: true})))",
      "drain(ReadableStream.from([new Uint8Array([0xE9]), new DataView(new Uint8Array([0xA4]).buffer)])"
      ".pipeThrough(new TextDecoderStream('latin1')))",
      "drain(ReadableStream.from([new Uint8Array([0xFF, 0xFE, 0x41]), new Uint8Array([0x00])])"
      ".pipeThrough(new TextDecoderStream('utf-16le')))",
      "(() => { const t = new TextDecoderStream('LATIN1', {fatal: true}); return [t.encoding, t.fatal,"
      " t.ignoreBOM].join(); })()",
      "new TextDecoderStream('bogus')",
      "new TextDecoderStream('replacement')",
      "drain(ReadableStream.from(['text']).pipeThrough(new TextDecoderStream()))",
      // "hi" compressed: gzip, zlib's deflate and raw deflate.
      "drain(ReadableStream.from([new Uint8Array([31, 139, 8, 0, 0, 0, 0, 0, 2, 3, 203, 200, 4, 0, 172, 42, 147,"
      " 216, 2, 0, 0, 0])]).pipeThrough(new DecompressionStream('gzip')).pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([120, 156, 203, 200, 4, 0, 1, 59, 0, 210])])"
      ".pipeThrough(new DecompressionStream('deflate')).pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([203, 200, 4, 0])])"
      ".pipeThrough(new DecompressionStream('deflate-raw')).pipeThrough(new TextDecoderStream()))",
      "drain(ReadableStream.from([new Uint8Array([120, 156]), new Uint8Array([203, 200, 4]), new Uint8Array([0, 1,"
      " 59, 0, 210])]).pipeThrough(new DecompressionStream('deflate')).pipeThrough(new TextDecoderStream()))",
      "(async () => { const out = []; for (const format of ['gzip', 'deflate', 'deflate-raw']) {"
      " const text = 'stream '.repeat(5000) + format; const packed = new Response(ReadableStream.from([text])"
      ".pipeThrough(new TextEncoderStream()).pipeThrough(new CompressionStream(format)));"
      " const bytes = new Uint8Array(await packed.arrayBuffer()); const back = await new Response(new"
      " Response(bytes).body.pipeThrough(new DecompressionStream(format))).text();"
      " out.push(format + ' ' + (bytes.length < 1000) + ' ' + (back === text)); } return out.join('|'); })()",
      "(async () => { const zeros = new Uint8Array(1 << 20); const c = new CompressionStream('gzip');"
      " const w = c.writable.getWriter(); for (let i = 0; i < 8; ++i) w.write(zeros); w.close();"
      " const bomb = new Uint8Array(await new Response(c.readable).arrayBuffer());"
      " const r = new Response(bomb).body.pipeThrough(new DecompressionStream('gzip')).getReader();"
      " let total = 0, nonzero = 0; for (;;) { const {value, done} = await r.read(); if (done) break;"
      " total += value.length; nonzero += value.some(b => b !== 0); } return [bomb.length < 20000, total,"
      " nonzero].join(); })()",
      "new CompressionStream('zip')",
      "new CompressionStream()",
      "new DecompressionStream('br')",
      "Object.prototype.toString.call(new DecompressionStream('gzip'))",
  });
}

// A zip bomb inflates only as far as it is read: each read gets a piece
// of at most 64 KiB, and the write that fed the bomb waits while the
// reader does not read (so the stream never holds the inflated whole);
// cancelling the reader ends it. (Node, which hands zlib's output on in
// its own pieces, is no reference for the sizes.)
TEST_F(StreamsBindingTest, AZipBombInflatesOnlyAsFarAsItIsRead) {
  // The input is 16 MiB of zeros, which packs to under 40000 bytes. After two reads of 65536 bytes
  // each, twenty timer turns give the write every chance to settle, so a state that is still
  // pending shows it is held by backpressure and not merely late. That state is copied to before
  // because cancelling changes it: cancel errors the writable side and the waiting write rejects
  // with a TypeError. The ok at the front of the expected text marks a row that finished with a
  // value.
  EXPECT_EQ(OurOutcomes({
                "(async () => { const zeros = new Uint8Array(1 << 20); const c = new CompressionStream('gzip');"
                " const w = c.writable.getWriter(); for (let i = 0; i < 16; ++i) w.write(zeros); w.close();"
                " const bomb = new Uint8Array(await new Response(c.readable).arrayBuffer());"
                " const d = new DecompressionStream('gzip'); const writer = d.writable.getWriter();"
                " let fed = 'pending'; writer.write(bomb).then(() => { fed = 'fed'; }, e => { fed = e.name; });"
                " const reader = d.readable.getReader(); const first = await reader.read();"
                " const second = await reader.read();"
                " for (let i = 0; i < 20; ++i) await new Promise(r => setTimeout(r, 0)); const before = fed;"
                " await reader.cancel(); await new Promise(r => setTimeout(r, 0));"
                " return [bomb.length < 40000, first.value.length, second.value.length, before, fed].join(); })()",
            }),
            (std::vector<std::string>{"ok true,65536,65536,pending,TypeError"}));
}

// Where Node differs: an async iterator's next() and return() on an
// object that is no stream's iterator answer a rejected promise, as Web
// IDL's async iterator prototype has them; Node throws. Corrupt input, a
// compressed stream cut short and bytes after its end are TypeErrors, as
// the Compression standard says (Node rejects with zlib's plain Error, and
// passes trailing bytes over); a chunk to compress must be bytes (Node
// takes text too).
TEST_F(StreamsBindingTest, WhereNodeDiffers) {
  // The inputs are four bytes with no gzip header, a zlib stream cut off inside its data, a whole
  // zlib stream for "hi" with one byte added, and a string where bytes are needed. The expected
  // texts are bare error names, without ok, because drain itself rejects. In the third row that
  // holds even though the data before the extra byte is complete.
  EXPECT_EQ(OurOutcomes({
                "drain(ReadableStream.from([new Uint8Array([1, 2, 3, 4])]).pipeThrough(new DecompressionStream('gzip')))",
                "drain(ReadableStream.from([new Uint8Array([120, 156, 203, 200])]).pipeThrough(new"
                " DecompressionStream('deflate')))",
                "drain(ReadableStream.from([new Uint8Array([120, 156, 203, 200, 4, 0, 1, 59, 0, 210, 7])])"
                ".pipeThrough(new DecompressionStream('deflate')))",
                "drain(ReadableStream.from(['hi']).pipeThrough(new CompressionStream('gzip')))",
            }),
            (std::vector<std::string>{"TypeError", "TypeError", "TypeError", "TypeError"}));
  // The ok matters here. Each row turns a rejection into its error's name and so finishes with a
  // value, giving ok TypeError, while a synchronous throw would skip the handlers and show up as a
  // bare TypeError. The receivers are a plain object and a number, so both kinds of wrong this
  // value are covered.
  EXPECT_EQ(OurOutcomes({
                "(() => { const it = new ReadableStream().values(); return Object.getPrototypeOf(it)"
                ".next.call({}).then(() => 'ok', e => e.name); })()",
                "(() => { const it = new ReadableStream().values(); return Object.getPrototypeOf(it)"
                ".return.call(5).then(() => 'ok', e => e.name); })()",
            }),
            (std::vector<std::string>{"ok TypeError", "ok TypeError"}));
}

}  // namespace
}  // namespace content
