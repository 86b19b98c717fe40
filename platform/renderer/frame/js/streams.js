// Streams (idl/streams.idl): readable streams of a default or a byte
// source with their readers and controllers, writable streams, transform
// streams, pipes between them and the queuing strategies, for a window
// (network.js runs after it and fetch.js, in one script) and a worker
// (worker_scope.js). Each stream, reader and controller is a record
// without a prototype that the algorithms below work on, each named as the
// Streams standard names it; the page's object of one (a class instance
// branded as the interface) is made when the page first reaches it.
// A read request is three steps (chunk, close, error), so the platform's
// own reads (fetch's bodies, pipes) never go through a promise a page can
// reach. `streamScope` is the scope's: {prototypeOf(name), brand(name,
// object), isAbortSignal(value), signalAborted(signal), signalReason(signal),
// followAbort(signal, follower) (answering a function that stops the
// following), newAbortController() ({signal, abort(reason)}, or null where
// the scope has no AbortSignal)}.
let streamScope = null;

// --- Promises and queues ------------------------------------------------------
const newDeferred = () => {
  const d = {__proto__: null, promise: null, resolve: null, reject: null, settled: false};
  d.promise = new PromiseOf((resolve, reject) => { d.resolve = resolve; d.reject = reject; });
  return d;
};
const settle = (d, how, value) => { if (!d.settled) { d.settled = true; how === 0 ? d.resolve(value) : d.reject(value); } };
const resolveDeferred = (d, value) => settle(d, 0, value);
const rejectDeferred = (d, reason) => settle(d, 1, reason);
const markPromiseHandled = promise => { uponPromise(promise, undefined, undefined); return promise; };
const resolvedDeferred = value => { const d = newDeferred(); resolveDeferred(d, value); return d; };
const rejectedDeferred = reason => { const d = newDeferred(); rejectDeferred(d, reason); markPromiseHandled(d.promise); return d; };
// `d` settled as `promise` settles. The platform never resolves a promise
// with another (nor returns one from a reaction): that would look up the
// other's `then`, which a page may have replaced.
const forwardTo = (promise, d) => {
  if (!uponPromise(promise, v => resolveDeferred(d, v), e => rejectDeferred(d, e))) { resolveDeferred(d, promise); }
};
// A promise of what `onFulfilled` or `onRejected` (either may be left
// out) answers once `promise` settles; one that answers a promise is
// followed.
function transformPromise(promise, onFulfilled, onRejected) {
  const d = newDeferred();
  const settleWith = (reaction, value, rejected) => {
    if (reaction === undefined) { settle(d, rejected ? 1 : 0, value); return; }
    let result;
    try { result = reaction(value); } catch (e) { rejectDeferred(d, e); return; }
    forwardTo(result, d);
  };
  uponPromise(promise, value => settleWith(onFulfilled, value, false), reason => settleWith(onRejected, reason, true));
  return d.promise;
}
// "Upon fulfillment / rejection": the reaction's own promise is never
// left to be reported.
const upon = (promise, onFulfilled, onRejected) => { uponPromise(promise, onFulfilled, onRejected); };
// A promise of what `f` answers, or rejected with what it throws.
function promiseCall(f, self, ...args) {
  try { return promiseResolve(ReflectApply(f, self, args)); } catch (e) { return promiseReject(e); }
}
const queueMicrotaskOf = task => { uponPromise(promiseResolve(undefined), task, undefined); };
// A list read from its front (shift() without moving every entry).
const newList = () => ({__proto__: null, items: [], head: 0});
const listLength = list => list.items.length - list.head;
const listPeek = list => list.items[list.head];
const listPush = (list, value) => { append(list.items, value); };
function listShift(list) {
  const value = list.items[list.head];
  list.items[list.head++] = undefined;
  if (list.head === list.items.length) { list.items = []; list.head = 0; }
  return value;
}
function listTake(list) {
  const taken = [];
  for (let i = list.head; i < list.items.length; ++i) { append(taken, list.items[i]); }
  list.items = []; list.head = 0;
  return taken;
}
const resetList = list => { list.items = []; list.head = 0; };
// A queue with sizes: `c.queue` of {value, size}, `c.queueTotalSize`.
function resetQueue(c) { c.queue = newList(); c.queueTotalSize = 0; }
function enqueueValueWithSize(c, value, size) {
  size = NumberOf(size);
  if (!(size >= 0) || size === 1 / 0) {
    throw new RangeErrorOf('The size of a chunk must be a finite, non-negative number.');
  }
  listPush(c.queue, {__proto__: null, value, size});
  c.queueTotalSize += size;
}
function dequeueValue(c) {
  const pair = listShift(c.queue);
  c.queueTotalSize -= pair.size;
  if (c.queueTotalSize < 0) { c.queueTotalSize = 0; }
  return pair.value;
}
const streamTypeError = message => new TypeErrorOf(message);

// --- Buffers and views ----------------------------------------------------------
const kElementSizes = {__proto__: null, Int8Array: 1, Uint8Array: 1, Uint8ClampedArray: 1, Int16Array: 2,
                       Uint16Array: 2, Int32Array: 4, Uint32Array: 4, Float32Array: 4, Float64Array: 8,
                       BigInt64Array: 8, BigUint64Array: 8};
const viewBuffer = view => isTypedArray(view) ? typedArrayBuffer(view) : dataViewBuffer(view);
const viewByteOffset = view => isTypedArray(view) ? typedArrayByteOffset(view) : dataViewByteOffset(view);
const viewByteLength = view => isTypedArray(view) ? typedArrayByteLength(view) : dataViewByteLength(view);
function isDetachedBuffer(buffer) {
  try { new Uint8ArrayOf(buffer, 0, 0); return false; } catch (e) { return true; }
}
function copyDataBlockBytes(to, toIndex, from, fromIndex, count) {
  typedArraySet(new Uint8ArrayOf(to, toIndex, count), new Uint8ArrayOf(from, fromIndex, count));
}
function cloneArrayBuffer(buffer, byteOffset, byteLength) {
  const copy = new ArrayBufferOf(byteLength);
  copyDataBlockBytes(copy, 0, buffer, byteOffset, byteLength);
  return copy;
}

// --- Strategies ---------------------------------------------------------------
function extractHighWaterMark(strategy, defaultHWM) {
  const highWaterMark = own(strategy, 'highWaterMark');
  if (highWaterMark === undefined) { return defaultHWM; }
  if (!(highWaterMark >= 0)) { throw new RangeErrorOf('The highWaterMark must be a non-negative number.'); }
  return highWaterMark;
}
function extractSizeAlgorithm(strategy) {
  const size = own(strategy, 'size');
  if (size === undefined) { return () => 1; }
  if (typeof size !== 'function') { throw streamTypeError("The strategy's size is not a function."); }
  return chunk => NumberOf(callFunction(size, undefined, chunk));
}
// A page's dictionary member, read through its prototype chain as Web IDL
// reads a dictionary: a callback must be callable.
function callbackMember(dictionary, name, owner) {
  if (dictionary === undefined || dictionary === null) { return undefined; }
  const value = dictionary[name];
  if (value !== undefined && typeof value !== 'function') {
    throw streamTypeError("The '" + name + "' member of the " + owner + ' is not a function.');
  }
  return value;
}
const memberOf = (dictionary, name) => dictionary === undefined || dictionary === null ? undefined : dictionary[name];

// --- Readable streams -----------------------------------------------------------
const newReadableRecord = () => ({__proto__: null, state: 'readable', reader: null, storedError: undefined,
                                   disturbed: false, controller: null, object: null});
const isReadableLocked = s => s.reader !== null;
function readableCancel(s, reason) {
  s.disturbed = true;
  if (s.state === 'closed') { return promiseResolve(undefined); }
  if (s.state === 'errored') { return promiseReject(s.storedError); }
  readableClose(s);
  const reader = s.reader;
  if (reader !== null && reader.byob) {
    const requests = listTake(reader.requests);
    for (let i = 0; i < requests.length; ++i) { requests[i].close(undefined); }
  }
  const sourceCancelPromise = s.controller.byte ? byteControllerCancelSteps(s.controller, reason)
                                                : defaultControllerCancelSteps(s.controller, reason);
  return transformPromise(sourceCancelPromise, () => undefined);
}
function readableClose(s) {
  s.state = 'closed';
  const reader = s.reader;
  if (reader === null) { return; }
  resolveDeferred(reader.closed, undefined);
  if (!reader.byob) {
    const requests = listTake(reader.requests);
    for (let i = 0; i < requests.length; ++i) { requests[i].close(); }
  }
}
function readableError(s, e) {
  s.state = 'errored';
  s.storedError = e;
  const reader = s.reader;
  if (reader === null) { return; }
  rejectDeferred(reader.closed, e);
  markPromiseHandled(reader.closed.promise);
  errorReadRequests(reader, e);
}
function errorReadRequests(reader, e) {
  const requests = listTake(reader.requests);
  for (let i = 0; i < requests.length; ++i) { requests[i].error(e); }
}
function fulfillReadRequest(s, chunk, done) {
  const request = listShift(s.reader.requests);
  if (done) { request.close(); } else { request.chunk(chunk); }
}
function fulfillReadIntoRequest(s, chunk, done) {
  const request = listShift(s.reader.requests);
  if (done) { request.close(chunk); } else { request.chunk(chunk); }
}
const numReadRequests = s => listLength(s.reader.requests);
const hasDefaultReader = s => s.reader !== null && !s.reader.byob;
const hasBYOBReader = s => s.reader !== null && s.reader.byob;

// Readers.
function newReaderRecord(s, byob) {
  if (isReadableLocked(s)) {
    throw streamTypeError('ReadableStreamReader constructor can only accept readable streams that are not yet locked to a reader');
  }
  if (byob && !s.controller.byte) {
    throw streamTypeError('Cannot construct a ReadableStreamBYOBReader for a stream not constructed with a byte source');
  }
  const reader = {__proto__: null, stream: s, byob, requests: newList(), closed: null, object: null};
  s.reader = reader;
  if (s.state === 'readable') { reader.closed = newDeferred(); }
  else if (s.state === 'closed') { reader.closed = resolvedDeferred(undefined); }
  else { reader.closed = rejectedDeferred(s.storedError); }
  return reader;
}
const acquireDefaultReader = s => newReaderRecord(s, false);
const releasedError = () => streamTypeError('This readable stream reader has been released.');
function readerGenericRelease(reader) {
  const s = reader.stream;
  if (s.state === 'readable') { rejectDeferred(reader.closed, releasedError()); }
  else { reader.closed = rejectedDeferred(releasedError()); }
  markPromiseHandled(reader.closed.promise);
  if (s.controller.byte) { byteControllerReleaseSteps(s.controller); }
  s.reader = null;
  reader.stream = null;
}
function readerRelease(reader) {
  readerGenericRelease(reader);
  errorReadRequests(reader, releasedError());
}
function defaultReaderRead(reader, request) {
  const s = reader.stream;
  s.disturbed = true;
  if (s.state === 'closed') { request.close(); }
  else if (s.state === 'errored') { request.error(s.storedError); }
  else if (s.controller.byte) { byteControllerPullSteps(s.controller, request); }
  else { defaultControllerPullSteps(s.controller, request); }
}
function byobReaderRead(reader, view, min, request) {
  const s = reader.stream;
  s.disturbed = true;
  if (s.state === 'errored') { request.error(s.storedError); }
  else { byteControllerPullInto(s.controller, view, min, request); }
}
// A read request whose steps settle a promise the page gets.
function readPromise(reader) {
  const d = newDeferred();
  defaultReaderRead(reader, {__proto__: null, chunk: chunk => d.resolve({value: chunk, done: false}),
                             close: () => d.resolve({value: undefined, done: true}), error: e => d.reject(e)});
  return d.promise;
}

// The default controller.
function newDefaultController() {
  return {__proto__: null, byte: false, stream: null, queue: newList(), queueTotalSize: 0, started: false,
          closeRequested: false, pullAgain: false, pulling: false, size: undefined, highWaterMark: 0,
          pull: undefined, cancel: undefined, object: null};
}
function setUpDefaultController(s, c, start, pull, cancel, highWaterMark, size) {
  c.stream = s;
  resetQueue(c);
  c.size = size;
  c.highWaterMark = highWaterMark;
  c.pull = pull;
  c.cancel = cancel;
  s.controller = c;
  upon(start(), () => {
    c.started = true;
    defaultControllerCallPullIfNeeded(c);
  }, r => defaultControllerError(c, r));
}
const defaultCanCloseOrEnqueue = c => !c.closeRequested && c.stream.state === 'readable';
function defaultShouldCallPull(c) {
  const s = c.stream;
  if (!defaultCanCloseOrEnqueue(c) || !c.started) { return false; }
  if (isReadableLocked(s) && hasDefaultReader(s) && numReadRequests(s) > 0) { return true; }
  return defaultControllerDesiredSize(c) > 0;
}
function defaultControllerCallPullIfNeeded(c) {
  if (!defaultShouldCallPull(c)) { return; }
  if (c.pulling) { c.pullAgain = true; return; }
  c.pulling = true;
  upon(c.pull(), () => {
    c.pulling = false;
    if (c.pullAgain) { c.pullAgain = false; defaultControllerCallPullIfNeeded(c); }
  }, e => defaultControllerError(c, e));
}
function defaultControllerClearAlgorithms(c) { c.pull = undefined; c.cancel = undefined; c.size = undefined; }
function defaultControllerClose(c) {
  if (!defaultCanCloseOrEnqueue(c)) { return; }
  c.closeRequested = true;
  if (listLength(c.queue) === 0) {
    defaultControllerClearAlgorithms(c);
    readableClose(c.stream);
  }
}
function defaultControllerEnqueue(c, chunk) {
  if (!defaultCanCloseOrEnqueue(c)) { return; }
  const s = c.stream;
  if (isReadableLocked(s) && numReadRequests(s) > 0) {
    fulfillReadRequest(s, chunk, false);
  } else {
    let size;
    try {
      size = c.size(chunk);
      enqueueValueWithSize(c, chunk, size);
    } catch (e) {
      defaultControllerError(c, e);
      throw e;
    }
  }
  defaultControllerCallPullIfNeeded(c);
}
function defaultControllerError(c, e) {
  const s = c.stream;
  if (s.state !== 'readable') { return; }
  resetQueue(c);
  defaultControllerClearAlgorithms(c);
  readableError(s, e);
}
function defaultControllerDesiredSize(c) {
  const state = c.stream.state;
  if (state === 'errored') { return null; }
  if (state === 'closed') { return 0; }
  return c.highWaterMark - c.queueTotalSize;
}
const defaultControllerHasBackpressure = c => !defaultShouldCallPull(c);
function defaultControllerCancelSteps(c, reason) {
  resetQueue(c);
  const result = c.cancel(reason);
  defaultControllerClearAlgorithms(c);
  return result;
}
function defaultControllerPullSteps(c, request) {
  const s = c.stream;
  if (listLength(c.queue) > 0) {
    const chunk = dequeueValue(c);
    if (c.closeRequested && listLength(c.queue) === 0) {
      defaultControllerClearAlgorithms(c);
      readableClose(s);
    } else {
      defaultControllerCallPullIfNeeded(c);
    }
    request.chunk(chunk);
    return;
  }
  listPush(s.reader.requests, request);
  defaultControllerCallPullIfNeeded(c);
}
// A readable stream the platform makes: `start`, `pull` and `cancel` are
// its own (answering promises), as CreateReadableStream has them. (A
// start algorithm answers its promise, throwing only for a page's start
// that threw.)
function createReadableStream(start, pull, cancel, highWaterMark = 1, size = () => 1) {
  const s = newReadableRecord();
  setUpDefaultController(s, newDefaultController(), start, pull, cancel, highWaterMark, size);
  return s;
}
const kNoStart = () => promiseResolve(undefined);
const kResolvedAlgorithm = () => promiseResolve(undefined);

// The byte controller.
function newByteController() {
  return {__proto__: null, byte: true, stream: null, queue: newList(), queueTotalSize: 0, started: false,
          closeRequested: false, pullAgain: false, pulling: false, highWaterMark: 0, pull: undefined,
          cancel: undefined, autoAllocateChunkSize: undefined, pendingPullIntos: newList(), byobRequest: null,
          object: null};
}
function setUpByteController(s, c, start, pull, cancel, highWaterMark, autoAllocateChunkSize) {
  c.stream = s;
  resetQueue(c);
  c.highWaterMark = highWaterMark;
  c.pull = pull;
  c.cancel = cancel;
  c.autoAllocateChunkSize = autoAllocateChunkSize;
  s.controller = c;
  upon(start(), () => {
    c.started = true;
    byteControllerCallPullIfNeeded(c);
  }, r => byteControllerError(c, r));
}
// A byte stream the platform makes (CreateReadableByteStream).
function createReadableByteStream(start, pull, cancel) {
  const s = newReadableRecord();
  setUpByteController(s, newByteController(), start, pull, cancel, 0, undefined);
  return s;
}
function byteShouldCallPull(c) {
  const s = c.stream;
  if (s.state !== 'readable' || c.closeRequested || !c.started) { return false; }
  if (hasDefaultReader(s) && numReadRequests(s) > 0) { return true; }
  if (hasBYOBReader(s) && numReadRequests(s) > 0) { return true; }
  return byteControllerDesiredSize(c) > 0;
}
function byteControllerCallPullIfNeeded(c) {
  if (!byteShouldCallPull(c)) { return; }
  if (c.pulling) { c.pullAgain = true; return; }
  c.pulling = true;
  upon(c.pull(), () => {
    c.pulling = false;
    if (c.pullAgain) { c.pullAgain = false; byteControllerCallPullIfNeeded(c); }
  }, e => byteControllerError(c, e));
}
function byteControllerClearPendingPullIntos(c) {
  byteControllerInvalidateBYOBRequest(c);
  c.pendingPullIntos = newList();
}
function byteControllerClearAlgorithms(c) { c.pull = undefined; c.cancel = undefined; }
function byteControllerClose(c) {
  const s = c.stream;
  if (c.closeRequested || s.state !== 'readable') { return; }
  if (c.queueTotalSize > 0) { c.closeRequested = true; return; }
  if (listLength(c.pendingPullIntos) > 0) {
    const first = listPeek(c.pendingPullIntos);
    if (first.bytesFilled % first.elementSize !== 0) {
      const e = streamTypeError('Insufficient bytes to fill elements in the given buffer');
      byteControllerError(c, e);
      throw e;
    }
  }
  byteControllerClearAlgorithms(c);
  readableClose(s);
}
function commitPullIntoDescriptor(s, pullInto) {
  let done = false;
  if (s.state === 'closed') { done = true; }
  const filledView = convertPullIntoDescriptor(pullInto);
  if (pullInto.readerType === 'default') { fulfillReadRequest(s, filledView, done); }
  else { fulfillReadIntoRequest(s, filledView, done); }
}
function convertPullIntoDescriptor(pullInto) {
  const buffer = transferArrayBuffer(pullInto.buffer);
  const View = pullInto.viewConstructor;
  return new View(buffer, pullInto.byteOffset, pullInto.bytesFilled / pullInto.elementSize);
}
function byteControllerEnqueue(c, chunk) {
  const s = c.stream;
  if (c.closeRequested || s.state !== 'readable') { return; }
  const buffer = viewBuffer(chunk), byteOffset = viewByteOffset(chunk), byteLength = viewByteLength(chunk);
  if (isDetachedBuffer(buffer)) { throw streamTypeError("The chunk's buffer is detached."); }
  const transferredBuffer = transferArrayBuffer(buffer);
  if (listLength(c.pendingPullIntos) > 0) {
    const first = listPeek(c.pendingPullIntos);
    if (isDetachedBuffer(first.buffer)) { throw streamTypeError("The BYOB request's buffer has been detached."); }
    byteControllerInvalidateBYOBRequest(c);
    first.buffer = transferArrayBuffer(first.buffer);
    if (first.readerType === 'none') { enqueueDetachedPullIntoToQueue(c, first); }
  }
  if (hasDefaultReader(s)) {
    processReadRequestsUsingQueue(c);
    if (numReadRequests(s) === 0) {
      enqueueChunkToQueue(c, transferredBuffer, byteOffset, byteLength);
    } else {
      if (listLength(c.pendingPullIntos) > 0) { shiftPendingPullInto(c); }
      fulfillReadRequest(s, new Uint8ArrayOf(transferredBuffer, byteOffset, byteLength), false);
    }
  } else if (hasBYOBReader(s)) {
    enqueueChunkToQueue(c, transferredBuffer, byteOffset, byteLength);
    const filled = processPullIntoDescriptorsUsingQueue(c);
    for (let i = 0; i < filled.length; ++i) { commitPullIntoDescriptor(s, filled[i]); }
  } else {
    enqueueChunkToQueue(c, transferredBuffer, byteOffset, byteLength);
  }
  byteControllerCallPullIfNeeded(c);
}
function enqueueChunkToQueue(c, buffer, byteOffset, byteLength) {
  listPush(c.queue, {__proto__: null, buffer, byteOffset, byteLength});
  c.queueTotalSize += byteLength;
}
function enqueueClonedChunkToQueue(c, buffer, byteOffset, byteLength) {
  let clone;
  try { clone = cloneArrayBuffer(buffer, byteOffset, byteLength); } catch (e) { byteControllerError(c, e); throw e; }
  enqueueChunkToQueue(c, clone, 0, byteLength);
}
function enqueueDetachedPullIntoToQueue(c, pullInto) {
  if (pullInto.bytesFilled > 0) {
    enqueueClonedChunkToQueue(c, pullInto.buffer, pullInto.byteOffset, pullInto.bytesFilled);
  }
  shiftPendingPullInto(c);
}
function byteControllerError(c, e) {
  const s = c.stream;
  if (s.state !== 'readable') { return; }
  byteControllerClearPendingPullIntos(c);
  resetQueue(c);
  byteControllerClearAlgorithms(c);
  readableError(s, e);
}
function fillHeadPullIntoDescriptor(c, size, pullInto) { pullInto.bytesFilled += size; }
function fillPullIntoDescriptorFromQueue(c, pullInto) {
  const maxBytesToCopy = c.queueTotalSize < pullInto.byteLength - pullInto.bytesFilled
      ? c.queueTotalSize : pullInto.byteLength - pullInto.bytesFilled;
  const maxBytesFilled = pullInto.bytesFilled + maxBytesToCopy;
  let totalBytesToCopyRemaining = maxBytesToCopy;
  let ready = false;
  const maxAlignedBytes = maxBytesFilled - maxBytesFilled % pullInto.elementSize;
  if (maxAlignedBytes >= pullInto.minimumFill) {
    totalBytesToCopyRemaining = maxAlignedBytes - pullInto.bytesFilled;
    ready = true;
  }
  while (totalBytesToCopyRemaining > 0) {
    const head = listPeek(c.queue);
    const bytesToCopy = totalBytesToCopyRemaining < head.byteLength ? totalBytesToCopyRemaining : head.byteLength;
    copyDataBlockBytes(pullInto.buffer, pullInto.byteOffset + pullInto.bytesFilled, head.buffer, head.byteOffset,
                       bytesToCopy);
    if (head.byteLength === bytesToCopy) { listShift(c.queue); }
    else { head.byteOffset += bytesToCopy; head.byteLength -= bytesToCopy; }
    c.queueTotalSize -= bytesToCopy;
    fillHeadPullIntoDescriptor(c, bytesToCopy, pullInto);
    totalBytesToCopyRemaining -= bytesToCopy;
  }
  return ready;
}
function fillReadRequestFromQueue(c, request) {
  const entry = listShift(c.queue);
  c.queueTotalSize -= entry.byteLength;
  byteControllerHandleQueueDrain(c);
  request.chunk(new Uint8ArrayOf(entry.buffer, entry.byteOffset, entry.byteLength));
}
function byteControllerGetBYOBRequest(c) {
  if (c.byobRequest === null && listLength(c.pendingPullIntos) > 0) {
    const first = listPeek(c.pendingPullIntos);
    const view = new Uint8ArrayOf(first.buffer, first.byteOffset + first.bytesFilled,
                                  first.byteLength - first.bytesFilled);
    c.byobRequest = byobRequestObject({__proto__: null, controller: c, view, object: null});
  }
  return c.byobRequest;
}
function byteControllerDesiredSize(c) {
  const state = c.stream.state;
  if (state === 'errored') { return null; }
  if (state === 'closed') { return 0; }
  return c.highWaterMark - c.queueTotalSize;
}
function byteControllerHandleQueueDrain(c) {
  if (c.queueTotalSize === 0 && c.closeRequested) {
    byteControllerClearAlgorithms(c);
    readableClose(c.stream);
  } else {
    byteControllerCallPullIfNeeded(c);
  }
}
function byteControllerInvalidateBYOBRequest(c) {
  if (c.byobRequest === null) { return; }
  const request = byobRequestRecordOf(c.byobRequest);
  request.controller = undefined;
  request.view = null;
  c.byobRequest = null;
}
function processPullIntoDescriptorsUsingQueue(c) {
  const filled = [];
  while (listLength(c.pendingPullIntos) > 0) {
    if (c.queueTotalSize === 0) { break; }
    const pullInto = listPeek(c.pendingPullIntos);
    if (fillPullIntoDescriptorFromQueue(c, pullInto)) {
      shiftPendingPullInto(c);
      append(filled, pullInto);
    } else {
      break;
    }
  }
  return filled;
}
function processReadRequestsUsingQueue(c) {
  const reader = c.stream.reader;
  while (listLength(reader.requests) > 0) {
    if (c.queueTotalSize === 0) { return; }
    fillReadRequestFromQueue(c, listShift(reader.requests));
  }
}
function byteControllerPullInto(c, view, min, request) {
  const s = c.stream;
  let elementSize = 1, View = DataViewOf;
  if (isTypedArray(view)) {
    const name = typedArrayTagOf(view);
    elementSize = kElementSizes[name];
    View = typedArrayConstructors[name];
  }
  const minimumFill = min * elementSize;
  const byteOffset = viewByteOffset(view), byteLength = viewByteLength(view);
  let buffer;
  try { buffer = transferArrayBuffer(viewBuffer(view)); } catch (e) { request.error(e); return; }
  const pullInto = {__proto__: null, buffer, bufferByteLength: arrayBufferByteLength(buffer), byteOffset,
                    byteLength, bytesFilled: 0, minimumFill, elementSize, viewConstructor: View,
                    readerType: 'byob'};
  if (listLength(c.pendingPullIntos) > 0) {
    listPush(c.pendingPullIntos, pullInto);
    listPush(s.reader.requests, request);
    return;
  }
  if (s.state === 'closed') {
    request.close(new View(pullInto.buffer, pullInto.byteOffset, 0));
    return;
  }
  if (c.queueTotalSize > 0) {
    if (fillPullIntoDescriptorFromQueue(c, pullInto)) {
      const filledView = convertPullIntoDescriptor(pullInto);
      byteControllerHandleQueueDrain(c);
      request.chunk(filledView);
      return;
    }
    if (c.closeRequested) {
      const e = streamTypeError('Insufficient bytes to fill elements in the given buffer');
      byteControllerError(c, e);
      request.error(e);
      return;
    }
  }
  listPush(c.pendingPullIntos, pullInto);
  listPush(s.reader.requests, request);
  byteControllerCallPullIfNeeded(c);
}
function byteControllerRespond(c, bytesWritten) {
  const first = listPeek(c.pendingPullIntos);
  if (c.stream.state === 'closed') {
    if (bytesWritten !== 0) { throw streamTypeError('bytesWritten must be 0 when calling respond() on a closed stream'); }
  } else {
    if (bytesWritten === 0) { throw streamTypeError('bytesWritten must be greater than 0 when calling respond() on a readable stream'); }
    if (first.bytesFilled + bytesWritten > first.byteLength) { throw new RangeErrorOf('bytesWritten out of range'); }
  }
  first.buffer = transferArrayBuffer(first.buffer);
  byteControllerRespondInternal(c, bytesWritten);
}
function byteControllerRespondInClosedState(c, first) {
  if (first.readerType === 'none') { shiftPendingPullInto(c); }
  const s = c.stream;
  if (hasBYOBReader(s)) {
    const filled = [];
    while (filled.length < numReadRequests(s)) { append(filled, shiftPendingPullInto(c)); }
    for (let i = 0; i < filled.length; ++i) { commitPullIntoDescriptor(s, filled[i]); }
  }
}
function byteControllerRespondInReadableState(c, bytesWritten, pullInto) {
  fillHeadPullIntoDescriptor(c, bytesWritten, pullInto);
  if (pullInto.readerType === 'none') {
    enqueueDetachedPullIntoToQueue(c, pullInto);
    const filled = processPullIntoDescriptorsUsingQueue(c);
    for (let i = 0; i < filled.length; ++i) { commitPullIntoDescriptor(c.stream, filled[i]); }
    return;
  }
  if (pullInto.bytesFilled < pullInto.minimumFill) { return; }
  shiftPendingPullInto(c);
  const remainderSize = pullInto.bytesFilled % pullInto.elementSize;
  if (remainderSize > 0) {
    const end = pullInto.byteOffset + pullInto.bytesFilled;
    enqueueClonedChunkToQueue(c, pullInto.buffer, end - remainderSize, remainderSize);
  }
  pullInto.bytesFilled -= remainderSize;
  const filled = processPullIntoDescriptorsUsingQueue(c);
  commitPullIntoDescriptor(c.stream, pullInto);
  for (let i = 0; i < filled.length; ++i) { commitPullIntoDescriptor(c.stream, filled[i]); }
}
function byteControllerRespondInternal(c, bytesWritten) {
  const first = listPeek(c.pendingPullIntos);
  byteControllerInvalidateBYOBRequest(c);
  if (c.stream.state === 'closed') { byteControllerRespondInClosedState(c, first); }
  else { byteControllerRespondInReadableState(c, bytesWritten, first); }
  byteControllerCallPullIfNeeded(c);
}
function byteControllerRespondWithNewView(c, view) {
  const first = listPeek(c.pendingPullIntos);
  const byteLength = viewByteLength(view), buffer = viewBuffer(view);
  if (c.stream.state === 'closed') {
    if (byteLength !== 0) { throw streamTypeError("The view's length must be 0 when calling respondWithNewView() on a closed stream"); }
  } else if (byteLength === 0) {
    throw streamTypeError("The view's length must be greater than 0 when calling respondWithNewView() on a readable stream");
  }
  if (first.byteOffset + first.bytesFilled !== viewByteOffset(view)) {
    throw new RangeErrorOf('The region specified by view does not match byobRequest');
  }
  if (first.bufferByteLength !== arrayBufferByteLength(buffer)) {
    throw new RangeErrorOf('The buffer of view has different capacity than byobRequest');
  }
  if (first.bytesFilled + byteLength > first.byteLength) {
    throw new RangeErrorOf('The region specified by view is larger than byobRequest');
  }
  first.buffer = transferArrayBuffer(buffer);
  byteControllerRespondInternal(c, byteLength);
}
const shiftPendingPullInto = c => listShift(c.pendingPullIntos);
function byteControllerCancelSteps(c, reason) {
  byteControllerClearPendingPullIntos(c);
  resetQueue(c);
  const result = c.cancel(reason);
  byteControllerClearAlgorithms(c);
  return result;
}
function byteControllerPullSteps(c, request) {
  const s = c.stream;
  if (c.queueTotalSize > 0) {
    fillReadRequestFromQueue(c, request);
    return;
  }
  const size = c.autoAllocateChunkSize;
  if (size !== undefined) {
    let buffer;
    try { buffer = new ArrayBufferOf(size); } catch (e) { request.error(e); return; }
    listPush(c.pendingPullIntos, {__proto__: null, buffer, bufferByteLength: size, byteOffset: 0, byteLength: size,
                                  bytesFilled: 0, minimumFill: 1, elementSize: 1, viewConstructor: Uint8ArrayOf,
                                  readerType: 'default'});
  }
  listPush(s.reader.requests, request);
  byteControllerCallPullIfNeeded(c);
}
function byteControllerReleaseSteps(c) {
  if (listLength(c.pendingPullIntos) > 0) {
    const first = listPeek(c.pendingPullIntos);
    first.readerType = 'none';
    c.pendingPullIntos = newList();
    listPush(c.pendingPullIntos, first);
  }
}

// A page's new ReadableStream of its underlying source and strategy (the
// glue converted the strategy; the source's members are read here, in
// the order Web IDL reads a dictionary's).
function readableFromSource(source, strategy) {
  const autoAllocate = memberOf(source, 'autoAllocateChunkSize');
  const cancel = callbackMember(source, 'cancel', 'underlying source');
  const pull = callbackMember(source, 'pull', 'underlying source');
  const start = callbackMember(source, 'start', 'underlying source');
  const typeValue = memberOf(source, 'type');
  const type = typeValue === undefined ? undefined : StringOf(typeValue);
  if (type !== undefined && type !== 'bytes') {
    throw streamTypeError("The provided value '" + type + "' is not a valid enum value of type ReadableStreamType.");
  }
  const s = newReadableRecord();
  const startAlgorithm = () => promiseResolve(start === undefined ? undefined
                                                                  : callFunction(start, source, s.controller.object));
  const pullAlgorithm = () => pull === undefined ? promiseResolve(undefined)
      : promiseCall(pull, source, s.controller.object);
  const cancelAlgorithm = reason => cancel === undefined ? promiseResolve(undefined)
      : promiseCall(cancel, source, reason);
  if (type === 'bytes') {
    if (own(strategy, 'size') !== undefined) {
      throw new RangeErrorOf('The strategy for a byte stream cannot have a size function');
    }
    const highWaterMark = extractHighWaterMark(strategy, 0);
    let chunkSize;
    if (autoAllocate !== undefined) {
      chunkSize = NumberOf(autoAllocate);
      // [EnforceRange] unsigned long long.
      if (!(chunkSize >= 0) || chunkSize === 1 / 0 || chunkSize > 9007199254740991) {
        throw streamTypeError('autoAllocateChunkSize is out of range.');
      }
      chunkSize = chunkSize - chunkSize % 1;
      if (chunkSize === 0) { throw streamTypeError('autoAllocateChunkSize must be greater than 0'); }
    }
    const c = newByteController();
    byteControllerObject(c);
    setUpByteController(s, c, startAlgorithm, pullAlgorithm, cancelAlgorithm, highWaterMark, chunkSize);
    return s;
  }
  const size = extractSizeAlgorithm(strategy);
  const highWaterMark = extractHighWaterMark(strategy, 1);
  const c = newDefaultController();
  defaultControllerObject(c);
  setUpDefaultController(s, c, startAlgorithm, pullAlgorithm, cancelAlgorithm, highWaterMark, size);
  return s;
}

// Tee: two branches that each read what `s` gives.
function readableTee(s) {
  return s.controller.byte ? byteStreamTee(s) : defaultStreamTee(s);
}
// Whether each branch of a tee has been canceled, and with what reason.
const newTeeRecord = () => ({__proto__: null, canceled1: false, canceled2: false, reason1: undefined,
                             reason2: undefined});
// The cancel algorithms of a tee's two branches: once both are canceled,
// the source is, with both reasons.
function teeCancelAlgorithms(s, tee, cancelPromise) {
  const cancelBranch = second => reason => {
    if (second) { tee.canceled2 = true; tee.reason2 = reason; } else { tee.canceled1 = true; tee.reason1 = reason; }
    if (tee.canceled1 && tee.canceled2) { forwardTo(readableCancel(s, [tee.reason1, tee.reason2]), cancelPromise); }
    return cancelPromise.promise;
  };
  return [cancelBranch(false), cancelBranch(true)];
}
function defaultStreamTee(s) {
  const reader = acquireDefaultReader(s);
  let reading = false, readAgain = false, branch1 = null, branch2 = null;
  const tee = newTeeRecord();
  const cancelPromise = newDeferred();
  const pull = () => {
    if (reading) { readAgain = true; return promiseResolve(undefined); }
    reading = true;
    defaultReaderRead(reader, {__proto__: null,
      chunk(chunk) {
        queueMicrotaskOf(() => {
          readAgain = false;
          if (!tee.canceled1) { defaultControllerEnqueue(branch1.controller, chunk); }
          if (!tee.canceled2) { defaultControllerEnqueue(branch2.controller, chunk); }
          reading = false;
          if (readAgain) { pull(); }
        });
      },
      close() {
        reading = false;
        if (!tee.canceled1) { defaultControllerClose(branch1.controller); }
        if (!tee.canceled2) { defaultControllerClose(branch2.controller); }
        if (!tee.canceled1 || !tee.canceled2) { resolveDeferred(cancelPromise, undefined); }
      },
      error() { reading = false; },
    });
    return promiseResolve(undefined);
  };
  const cancels = teeCancelAlgorithms(s, tee, cancelPromise);
  branch1 = createReadableStream(kNoStart, pull, cancels[0]);
  branch2 = createReadableStream(kNoStart, pull, cancels[1]);
  upon(reader.closed.promise, undefined, r => {
    defaultControllerError(branch1.controller, r);
    defaultControllerError(branch2.controller, r);
    if (!tee.canceled1 || !tee.canceled2) { resolveDeferred(cancelPromise, undefined); }
  });
  return [branch1, branch2];
}
function byteStreamTee(s) {
  let reader = acquireDefaultReader(s);
  let reading = false, readAgainForBranch1 = false, readAgainForBranch2 = false;
  let branch1 = null, branch2 = null;
  const tee = newTeeRecord();
  const cancelPromise = newDeferred();
  const forwardReaderError = thisReader => {
    upon(thisReader.closed.promise, undefined, r => {
      if (thisReader !== reader) { return; }
      byteControllerError(branch1.controller, r);
      byteControllerError(branch2.controller, r);
      if (!tee.canceled1 || !tee.canceled2) { resolveDeferred(cancelPromise, undefined); }
    });
  };
  const pullWithDefaultReader = () => {
    if (reader.byob) {
      readerRelease(reader);
      reader = acquireDefaultReader(s);
      forwardReaderError(reader);
    }
    defaultReaderRead(reader, {__proto__: null,
      chunk(chunk) {
        queueMicrotaskOf(() => {
          readAgainForBranch1 = false;
          readAgainForBranch2 = false;
          const chunk1 = chunk;
          let chunk2 = chunk;
          if (!tee.canceled1 && !tee.canceled2) {
            try {
              chunk2 = new Uint8ArrayOf(cloneArrayBuffer(viewBuffer(chunk), viewByteOffset(chunk), viewByteLength(chunk)));
            } catch (e) {
              byteControllerError(branch1.controller, e);
              byteControllerError(branch2.controller, e);
              forwardTo(readableCancel(s, e), cancelPromise);
              return;
            }
          }
          if (!tee.canceled1) { byteControllerEnqueue(branch1.controller, chunk1); }
          if (!tee.canceled2) { byteControllerEnqueue(branch2.controller, chunk2); }
          reading = false;
          if (readAgainForBranch1) { pull1(); } else if (readAgainForBranch2) { pull2(); }
        });
      },
      close() {
        reading = false;
        if (!tee.canceled1) { byteControllerClose(branch1.controller); }
        if (!tee.canceled2) { byteControllerClose(branch2.controller); }
        if (listLength(branch1.controller.pendingPullIntos) > 0) { byteControllerRespond(branch1.controller, 0); }
        if (listLength(branch2.controller.pendingPullIntos) > 0) { byteControllerRespond(branch2.controller, 0); }
        if (!tee.canceled1 || !tee.canceled2) { resolveDeferred(cancelPromise, undefined); }
      },
      error() { reading = false; },
    });
  };
  const pullWithBYOBReader = (view, forBranch2) => {
    if (!reader.byob) {
      readerRelease(reader);
      reader = newReaderRecord(s, true);
      forwardReaderError(reader);
    }
    const byobBranch = forBranch2 ? branch2 : branch1, otherBranch = forBranch2 ? branch1 : branch2;
    byobReaderRead(reader, view, 1, {__proto__: null,
      chunk(chunk) {
        queueMicrotaskOf(() => {
          readAgainForBranch1 = false;
          readAgainForBranch2 = false;
          const byobCanceled = forBranch2 ? tee.canceled2 : tee.canceled1;
          const otherCanceled = forBranch2 ? tee.canceled1 : tee.canceled2;
          if (!otherCanceled) {
            let clonedChunk;
            try {
              clonedChunk = new Uint8ArrayOf(cloneArrayBuffer(viewBuffer(chunk), viewByteOffset(chunk), viewByteLength(chunk)));
            } catch (e) {
              byteControllerError(byobBranch.controller, e);
              byteControllerError(otherBranch.controller, e);
              forwardTo(readableCancel(s, e), cancelPromise);
              return;
            }
            if (!byobCanceled) { byteControllerRespondWithNewView(byobBranch.controller, chunk); }
            byteControllerEnqueue(otherBranch.controller, clonedChunk);
          } else if (!byobCanceled) {
            byteControllerRespondWithNewView(byobBranch.controller, chunk);
          }
          reading = false;
          if (readAgainForBranch1) { pull1(); } else if (readAgainForBranch2) { pull2(); }
        });
      },
      close(chunk) {
        reading = false;
        const byobCanceled = forBranch2 ? tee.canceled2 : tee.canceled1;
        const otherCanceled = forBranch2 ? tee.canceled1 : tee.canceled2;
        if (!byobCanceled) { byteControllerClose(byobBranch.controller); }
        if (!otherCanceled) { byteControllerClose(otherBranch.controller); }
        if (chunk !== undefined) {
          if (!byobCanceled) { byteControllerRespondWithNewView(byobBranch.controller, chunk); }
          if (!otherCanceled && listLength(otherBranch.controller.pendingPullIntos) > 0) {
            byteControllerRespond(otherBranch.controller, 0);
          }
        }
        if (!byobCanceled || !otherCanceled) { resolveDeferred(cancelPromise, undefined); }
      },
      error() { reading = false; },
    });
  };
  const pullFor = forBranch2 => () => {
    if (reading) {
      if (forBranch2) { readAgainForBranch2 = true; } else { readAgainForBranch1 = true; }
      return promiseResolve(undefined);
    }
    reading = true;
    const branch = forBranch2 ? branch2 : branch1;
    const byobRequest = byteControllerGetBYOBRequest(branch.controller);
    if (byobRequest === null) { pullWithDefaultReader(); }
    else { pullWithBYOBReader(byobRequestRecordOf(byobRequest).view, forBranch2); }
    return promiseResolve(undefined);
  };
  const pull1 = pullFor(false), pull2 = pullFor(true);
  const cancels = teeCancelAlgorithms(s, tee, cancelPromise);
  branch1 = createReadableByteStream(kNoStart, pull1, cancels[0]);
  branch2 = createReadableByteStream(kNoStart, pull2, cancels[1]);
  forwardReaderError(reader);
  return [branch1, branch2];
}

// ReadableStream.from: a stream of what an async (or sync) iterable gives.
function getAsyncIterator(iterable) {
  const method = iterable === undefined || iterable === null ? undefined : iterable[asyncIteratorSymbol];
  if (method !== undefined && method !== null) {
    if (typeof method !== 'function') { throw streamTypeError('Symbol.asyncIterator is not a function.'); }
    const iterator = callFunction(method, iterable);
    if (iterator === null || (typeof iterator !== 'object' && typeof iterator !== 'function')) {
      throw streamTypeError('The async iterator is not an object.');
    }
    return {__proto__: null, iterator, next: iterator.next, sync: false};
  }
  const syncMethod = iterable === undefined || iterable === null ? undefined : iterable[iteratorSymbol];
  if (typeof syncMethod !== 'function') { throw streamTypeError('The value is not async iterable.'); }
  const iterator = callFunction(syncMethod, iterable);
  if (iterator === null || (typeof iterator !== 'object' && typeof iterator !== 'function')) {
    throw streamTypeError('The iterator is not an object.');
  }
  return {__proto__: null, iterator, next: iterator.next, sync: true};
}
const isObjectValue = value => value !== null && (typeof value === 'object' || typeof value === 'function');
function readableFromIterable(iterable) {
  const record = getAsyncIterator(iterable);
  let s = null;
  const pull = () => {
    let nextResult;
    try {
      nextResult = callFunction(record.next, record.iterator);
      if (record.sync) {
        // As an async-from-sync iterator: the value is awaited.
        if (!isObjectValue(nextResult)) { throw streamTypeError('The iterator result is not an object.'); }
        const done = !!nextResult.done;
        nextResult = transformPromise(promiseResolve(nextResult.value), value => ({value, done}));
      }
    } catch (e) {
      return promiseReject(e);
    }
    return transformPromise(promiseResolve(nextResult), result => {
      if (!isObjectValue(result)) { throw streamTypeError('The iterator result is not an object.'); }
      if (result.done) { defaultControllerClose(s.controller); }
      else { defaultControllerEnqueue(s.controller, result.value); }
    });
  };
  const cancel = reason => {
    let returnResult;
    try {
      const returnMethod = record.iterator.return;
      if (returnMethod === undefined || returnMethod === null) { return promiseResolve(undefined); }
      if (typeof returnMethod !== 'function') { throw streamTypeError('The iterator return is not a function.'); }
      returnResult = callFunction(returnMethod, record.iterator, reason);
    } catch (e) {
      return promiseReject(e);
    }
    return transformPromise(promiseResolve(returnResult), result => {
      if (!isObjectValue(result)) { throw streamTypeError('The iterator return result is not an object.'); }
      return undefined;
    });
  };
  s = createReadableStream(kNoStart, pull, cancel, 0);
  return s;
}

// --- Writable streams ---------------------------------------------------------
const kCloseSentinel = {__proto__: null};
const newWritableRecord = () => ({__proto__: null, state: 'writable', storedError: undefined, writer: null,
                                   controller: null, inFlightWriteRequest: null, closeRequest: null,
                                   inFlightCloseRequest: null, pendingAbortRequest: null, writeRequests: newList(),
                                   backpressure: false, object: null});
const isWritableLocked = w => w.writer !== null;
function writableAbort(w, reason) {
  if (w.state === 'closed' || w.state === 'errored') { return promiseResolve(undefined); }
  writableControllerSignalAbort(w.controller, reason);
  const state = w.state;
  if (state === 'closed' || state === 'errored') { return promiseResolve(undefined); }
  if (w.pendingAbortRequest !== null) { return w.pendingAbortRequest.deferred.promise; }
  let wasAlreadyErroring = false;
  if (state === 'erroring') { wasAlreadyErroring = true; reason = undefined; }
  const deferred = newDeferred();
  w.pendingAbortRequest = {__proto__: null, deferred, reason, wasAlreadyErroring};
  if (!wasAlreadyErroring) { writableStartErroring(w, reason); }
  return deferred.promise;
}
function writableClose(w) {
  const state = w.state;
  if (state === 'closed' || state === 'errored') {
    return promiseReject(streamTypeError('The stream is closed or errored.'));
  }
  const deferred = newDeferred();
  w.closeRequest = deferred;
  const writer = w.writer;
  if (writer !== null && w.backpressure && state === 'writable') { resolveDeferred(writer.ready, undefined); }
  writableControllerClose(w.controller);
  return deferred.promise;
}
function writableAddWriteRequest(w) {
  const deferred = newDeferred();
  listPush(w.writeRequests, deferred);
  return deferred.promise;
}
const writableCloseQueuedOrInFlight = w => w.closeRequest !== null || w.inFlightCloseRequest !== null;
function writableDealWithRejection(w, error) {
  if (w.state === 'writable') { writableStartErroring(w, error); return; }
  writableFinishErroring(w);
}
function writableFinishErroring(w) {
  w.state = 'errored';
  resetQueue(w.controller);
  const storedError = w.storedError;
  const requests = listTake(w.writeRequests);
  for (let i = 0; i < requests.length; ++i) { rejectDeferred(requests[i], storedError); }
  if (w.pendingAbortRequest === null) { writableRejectCloseAndClosedPromiseIfNeeded(w); return; }
  const abortRequest = w.pendingAbortRequest;
  w.pendingAbortRequest = null;
  if (abortRequest.wasAlreadyErroring) {
    rejectDeferred(abortRequest.deferred, storedError);
    writableRejectCloseAndClosedPromiseIfNeeded(w);
    return;
  }
  const promise = writableControllerAbortSteps(w.controller, abortRequest.reason);
  upon(promise, () => {
    resolveDeferred(abortRequest.deferred, undefined);
    writableRejectCloseAndClosedPromiseIfNeeded(w);
  }, reason => {
    rejectDeferred(abortRequest.deferred, reason);
    writableRejectCloseAndClosedPromiseIfNeeded(w);
  });
}
function writableFinishInFlightClose(w) {
  resolveDeferred(w.inFlightCloseRequest, undefined);
  w.inFlightCloseRequest = null;
  if (w.state === 'erroring') {
    w.storedError = undefined;
    if (w.pendingAbortRequest !== null) {
      resolveDeferred(w.pendingAbortRequest.deferred, undefined);
      w.pendingAbortRequest = null;
    }
  }
  w.state = 'closed';
  if (w.writer !== null) { resolveDeferred(w.writer.closed, undefined); }
}
function writableFinishInFlightCloseWithError(w, error) {
  rejectDeferred(w.inFlightCloseRequest, error);
  w.inFlightCloseRequest = null;
  if (w.pendingAbortRequest !== null) {
    rejectDeferred(w.pendingAbortRequest.deferred, error);
    w.pendingAbortRequest = null;
  }
  writableDealWithRejection(w, error);
}
function writableFinishInFlightWrite(w) {
  resolveDeferred(w.inFlightWriteRequest, undefined);
  w.inFlightWriteRequest = null;
}
function writableFinishInFlightWriteWithError(w, error) {
  rejectDeferred(w.inFlightWriteRequest, error);
  w.inFlightWriteRequest = null;
  writableDealWithRejection(w, error);
}
const writableHasOperationMarkedInFlight = w => w.inFlightWriteRequest !== null || w.inFlightCloseRequest !== null;
function writableRejectCloseAndClosedPromiseIfNeeded(w) {
  if (w.closeRequest !== null) {
    rejectDeferred(w.closeRequest, w.storedError);
    w.closeRequest = null;
  }
  const writer = w.writer;
  if (writer !== null) {
    rejectDeferred(writer.closed, w.storedError);
    markPromiseHandled(writer.closed.promise);
  }
}
function writableStartErroring(w, reason) {
  const controller = w.controller;
  w.state = 'erroring';
  w.storedError = reason;
  if (w.writer !== null) { writerEnsureReadyPromiseRejected(w.writer, reason); }
  if (!writableHasOperationMarkedInFlight(w) && controller.started) { writableFinishErroring(w); }
}
function writableUpdateBackpressure(w, backpressure) {
  const writer = w.writer;
  if (writer !== null && backpressure !== w.backpressure) {
    if (backpressure) { writer.ready = newDeferred(); } else { resolveDeferred(writer.ready, undefined); }
  }
  w.backpressure = backpressure;
}

// Writers.
function acquireWriter(w) {
  if (isWritableLocked(w)) { throw streamTypeError('This stream is already locked to a writer.'); }
  const writer = {__proto__: null, stream: w, ready: null, closed: null, object: null};
  w.writer = writer;
  const state = w.state;
  if (state === 'writable') {
    writer.ready = !writableCloseQueuedOrInFlight(w) && w.backpressure ? newDeferred() : resolvedDeferred(undefined);
    writer.closed = newDeferred();
  } else if (state === 'erroring') {
    writer.ready = rejectedDeferred(w.storedError);
    writer.closed = newDeferred();
  } else if (state === 'closed') {
    writer.ready = resolvedDeferred(undefined);
    writer.closed = resolvedDeferred(undefined);
  } else {
    writer.ready = rejectedDeferred(w.storedError);
    writer.closed = rejectedDeferred(w.storedError);
  }
  return writer;
}
function writerCloseWithErrorPropagation(writer) {
  const w = writer.stream;
  const state = w.state;
  if (writableCloseQueuedOrInFlight(w) || state === 'closed') { return promiseResolve(undefined); }
  if (state === 'errored') { return promiseReject(w.storedError); }
  return writableClose(w);
}
function writerEnsureClosedPromiseRejected(writer, error) {
  if (!writer.closed.settled) { rejectDeferred(writer.closed, error); } else { writer.closed = rejectedDeferred(error); }
  markPromiseHandled(writer.closed.promise);
}
function writerEnsureReadyPromiseRejected(writer, error) {
  if (!writer.ready.settled) { rejectDeferred(writer.ready, error); } else { writer.ready = rejectedDeferred(error); }
  markPromiseHandled(writer.ready.promise);
}
function writerDesiredSize(writer) {
  const w = writer.stream, state = w.state;
  if (state === 'errored' || state === 'erroring') { return null; }
  if (state === 'closed') { return 0; }
  return writableControllerDesiredSize(w.controller);
}
function writerRelease(writer) {
  const w = writer.stream;
  const error = streamTypeError('Writer was released and can no longer be used to monitor the stream\'s closedness');
  writerEnsureReadyPromiseRejected(writer, error);
  writerEnsureClosedPromiseRejected(writer, error);
  w.writer = null;
  writer.stream = null;
}
function writerWrite(writer, chunk) {
  const w = writer.stream;
  const controller = w.controller;
  const chunkSize = writableControllerGetChunkSize(controller, chunk);
  if (w !== writer.stream) { return promiseReject(streamTypeError('The writer was released.')); }
  const state = w.state;
  if (state === 'errored') { return promiseReject(w.storedError); }
  if (writableCloseQueuedOrInFlight(w) || state === 'closed') {
    return promiseReject(streamTypeError('The stream is closing or closed and cannot be written to'));
  }
  if (state === 'erroring') { return promiseReject(w.storedError); }
  const promise = writableAddWriteRequest(w);
  writableControllerWrite(controller, chunk, chunkSize);
  return promise;
}

// The writable controller.
function setUpWritableController(w, start, write, close, abort, highWaterMark, size) {
  const c = {__proto__: null, stream: w, queue: newList(), queueTotalSize: 0, started: false, size, highWaterMark,
             write, close, abort, abortController: null, aborted: false, abortReason: undefined, object: null};
  w.controller = c;
  writableUpdateBackpressure(w, writableControllerGetBackpressure(c));
  return c;
}
function startWritableController(c, start) {
  const w = c.stream;
  upon(start(), () => {
    c.started = true;
    writableControllerAdvanceQueueIfNeeded(c);
  }, r => {
    c.started = true;
    writableDealWithRejection(w, r);
  });
}
// The controller's signal is made when the page first asks for it (aborted
// then if the stream has been): no listener can have heard it before.
function writableControllerSignalAbort(c, reason) {
  if (c.aborted) { return; }
  c.aborted = true;
  c.abortReason = reason;
  if (c.abortController !== null) { c.abortController.abort(reason); }
}
function writableControllerSignal(c) {
  if (c.abortController === null) {
    c.abortController = streamScope.newAbortController();
    if (c.abortController === null) { return null; }
    if (c.aborted) { c.abortController.abort(c.abortReason); }
  }
  return c.abortController.signal;
}
function writableControllerClearAlgorithms(c) {
  c.write = undefined; c.close = undefined; c.abort = undefined; c.size = undefined;
}
function writableControllerClose(c) {
  enqueueValueWithSize(c, kCloseSentinel, 0);
  writableControllerAdvanceQueueIfNeeded(c);
}
function writableControllerError(c, error) {
  writableControllerClearAlgorithms(c);
  writableStartErroring(c.stream, error);
}
function writableControllerErrorIfNeeded(c, error) {
  if (c.stream.state === 'writable') { writableControllerError(c, error); }
}
const writableControllerGetBackpressure = c => writableControllerDesiredSize(c) <= 0;
function writableControllerGetChunkSize(c, chunk) {
  if (c.size === undefined) { return 1; }
  try { return c.size(chunk); } catch (e) { writableControllerErrorIfNeeded(c, e); return 1; }
}
const writableControllerDesiredSize = c => c.highWaterMark - c.queueTotalSize;
function writableControllerProcessClose(c) {
  const w = c.stream;
  w.inFlightCloseRequest = w.closeRequest;
  w.closeRequest = null;
  dequeueValue(c);
  const sinkClosePromise = c.close();
  writableControllerClearAlgorithms(c);
  upon(sinkClosePromise, () => writableFinishInFlightClose(w), r => writableFinishInFlightCloseWithError(w, r));
}
function writableControllerProcessWrite(c, chunk) {
  const w = c.stream;
  w.inFlightWriteRequest = listShift(w.writeRequests);
  upon(c.write(chunk), () => {
    writableFinishInFlightWrite(w);
    const state = w.state;
    dequeueValue(c);
    if (!writableCloseQueuedOrInFlight(w) && state === 'writable') {
      writableUpdateBackpressure(w, writableControllerGetBackpressure(c));
    }
    writableControllerAdvanceQueueIfNeeded(c);
  }, reason => {
    if (w.state === 'writable') { writableControllerClearAlgorithms(c); }
    writableFinishInFlightWriteWithError(w, reason);
  });
}
function writableControllerWrite(c, chunk, chunkSize) {
  try {
    enqueueValueWithSize(c, chunk, chunkSize);
  } catch (e) {
    writableControllerErrorIfNeeded(c, e);
    return;
  }
  const w = c.stream;
  if (!writableCloseQueuedOrInFlight(w) && w.state === 'writable') {
    writableUpdateBackpressure(w, writableControllerGetBackpressure(c));
  }
  writableControllerAdvanceQueueIfNeeded(c);
}
function writableControllerAdvanceQueueIfNeeded(c) {
  const w = c.stream;
  if (!c.started || w.inFlightWriteRequest !== null) { return; }
  if (w.state === 'erroring') { writableFinishErroring(w); return; }
  if (listLength(c.queue) === 0) { return; }
  const value = listPeek(c.queue).value;
  if (value === kCloseSentinel) { writableControllerProcessClose(c); }
  else { writableControllerProcessWrite(c, value); }
}
function writableControllerAbortSteps(c, reason) {
  const result = c.abort(reason);
  writableControllerClearAlgorithms(c);
  return result;
}
// A writable stream the platform makes (CreateWritableStream).
function createWritableStream(start, write, close, abort, highWaterMark = 1, size = () => 1) {
  const w = newWritableRecord();
  const c = setUpWritableController(w, start, write, close, abort, highWaterMark, size);
  startWritableController(c, start);
  return w;
}
function writableFromSink(sink, strategy) {
  const abort = callbackMember(sink, 'abort', 'underlying sink');
  const close = callbackMember(sink, 'close', 'underlying sink');
  const start = callbackMember(sink, 'start', 'underlying sink');
  const type = memberOf(sink, 'type');
  const write = callbackMember(sink, 'write', 'underlying sink');
  if (type !== undefined) { throw new RangeErrorOf('Invalid type is specified'); }
  const size = extractSizeAlgorithm(strategy);
  const highWaterMark = extractHighWaterMark(strategy, 1);
  const w = newWritableRecord();
  const c = setUpWritableController(w, undefined,
      chunk => write === undefined ? promiseResolve(undefined) : promiseCall(write, sink, chunk, c.object),
      () => close === undefined ? promiseResolve(undefined) : promiseCall(close, sink),
      reason => abort === undefined ? promiseResolve(undefined) : promiseCall(abort, sink, reason),
      highWaterMark, size);
  writableControllerObject(c);
  startWritableController(c, () => promiseResolve(start === undefined ? undefined : callFunction(start, sink, c.object)));
  return w;
}

// --- Transform streams --------------------------------------------------------
function initializeTransformStream(t, startPromise, writableHighWaterMark, writableSize, readableHighWaterMark,
                                   readableSize) {
  const start = () => startPromise;
  t.writable = createWritableStream(start, chunk => transformSinkWrite(t, chunk), () => transformSinkClose(t),
                                    reason => transformSinkAbort(t, reason), writableHighWaterMark, writableSize);
  t.readable = createReadableStream(start, () => transformSourcePull(t), reason => transformSourceCancel(t, reason),
                                    readableHighWaterMark, readableSize);
  t.backpressure = undefined;
  t.backpressureChange = null;
  transformSetBackpressure(t, true);
}
function transformError(t, e) {
  defaultControllerError(t.readable.controller, e);
  transformErrorWritableAndUnblockWrite(t, e);
}
function transformErrorWritableAndUnblockWrite(t, e) {
  transformControllerClearAlgorithms(t.controller);
  writableControllerErrorIfNeeded(t.writable.controller, e);
  if (t.backpressure) { transformSetBackpressure(t, false); }
}
function transformSetBackpressure(t, backpressure) {
  if (t.backpressureChange !== null) { resolveDeferred(t.backpressureChange, undefined); }
  t.backpressureChange = newDeferred();
  t.backpressure = backpressure;
}
function setUpTransformController(t, transform, flush, cancel) {
  const c = {__proto__: null, stream: t, transform, flush, cancel, finish: null, object: null};
  t.controller = c;
  return c;
}
function transformControllerClearAlgorithms(c) { c.transform = undefined; c.flush = undefined; c.cancel = undefined; }
function transformControllerEnqueue(c, chunk) {
  const t = c.stream;
  const readableController = t.readable.controller;
  if (!defaultCanCloseOrEnqueue(readableController)) {
    throw streamTypeError('Readable side is not in a state that permits enqueue');
  }
  try {
    defaultControllerEnqueue(readableController, chunk);
  } catch (e) {
    transformErrorWritableAndUnblockWrite(t, e);
    throw t.readable.storedError;
  }
  const backpressure = defaultControllerHasBackpressure(readableController);
  if (backpressure !== t.backpressure) { transformSetBackpressure(t, true); }
}
function transformControllerPerformTransform(c, chunk) {
  return transformPromise(c.transform(chunk), undefined, r => {
    transformError(c.stream, r);
    throw r;
  });
}
function transformControllerTerminate(c) {
  const t = c.stream;
  defaultControllerClose(t.readable.controller);
  transformErrorWritableAndUnblockWrite(t, streamTypeError('TransformStream terminated'));
}
function transformSinkWrite(t, chunk) {
  const c = t.controller;
  if (t.backpressure) {
    const d = newDeferred();
    upon(t.backpressureChange.promise, () => {
      const writable = t.writable;
      if (writable.state === 'erroring') { rejectDeferred(d, writable.storedError); return; }
      forwardTo(transformControllerPerformTransform(c, chunk), d);
    });
    return d.promise;
  }
  return transformControllerPerformTransform(c, chunk);
}
function transformSinkAbort(t, reason) {
  const c = t.controller;
  if (c.finish !== null) { return c.finish.promise; }
  const readable = t.readable;
  c.finish = newDeferred();
  const cancelPromise = c.cancel(reason);
  transformControllerClearAlgorithms(c);
  upon(cancelPromise, () => {
    if (readable.state === 'errored') { rejectDeferred(c.finish, readable.storedError); }
    else { defaultControllerError(readable.controller, reason); resolveDeferred(c.finish, undefined); }
  }, r => {
    defaultControllerError(readable.controller, r);
    rejectDeferred(c.finish, r);
  });
  return c.finish.promise;
}
function transformSinkClose(t) {
  const c = t.controller;
  if (c.finish !== null) { return c.finish.promise; }
  const readable = t.readable;
  c.finish = newDeferred();
  const flushPromise = c.flush();
  transformControllerClearAlgorithms(c);
  upon(flushPromise, () => {
    if (readable.state === 'errored') { rejectDeferred(c.finish, readable.storedError); }
    else { defaultControllerClose(readable.controller); resolveDeferred(c.finish, undefined); }
  }, r => {
    defaultControllerError(readable.controller, r);
    rejectDeferred(c.finish, r);
  });
  return c.finish.promise;
}
function transformSourceCancel(t, reason) {
  const c = t.controller;
  if (c.finish !== null) { return c.finish.promise; }
  const writable = t.writable;
  c.finish = newDeferred();
  const cancelPromise = c.cancel(reason);
  transformControllerClearAlgorithms(c);
  upon(cancelPromise, () => {
    if (writable.state === 'errored') { rejectDeferred(c.finish, writable.storedError); }
    else {
      writableControllerErrorIfNeeded(writable.controller, reason);
      if (t.backpressure) { transformSetBackpressure(t, false); }
      resolveDeferred(c.finish, undefined);
    }
  }, r => {
    writableControllerErrorIfNeeded(writable.controller, r);
    if (t.backpressure) { transformSetBackpressure(t, false); }
    rejectDeferred(c.finish, r);
  });
  return c.finish.promise;
}
function transformSourcePull(t) {
  transformSetBackpressure(t, false);
  return t.backpressureChange.promise;
}
// A transform stream the platform makes: `transform(chunk, enqueue, ready)`
// and `flush(enqueue, ready)` are its own, each answering a promise (or
// throwing); ready() is null while the readable side wants more, else a
// promise of when it does.
function createTransformStream(transform, flush, cancel = kResolvedAlgorithm) {
  const t = {__proto__: null, readable: null, writable: null, controller: null, backpressure: undefined,
             backpressureChange: null, object: null};
  const startPromise = newDeferred();
  initializeTransformStream(t, startPromise.promise, 1, () => 1, 0, () => 1);
  const c = setUpTransformController(t, null, null, cancel);
  const enqueue = chunk => transformControllerEnqueue(c, chunk);
  // (Called directly: they answer the platform's own promises.)
  const ready = () => t.backpressure ? t.backpressureChange.promise : null;
  c.transform = chunk => { try { return transform(chunk, enqueue, ready); } catch (e) { return promiseReject(e); } };
  c.flush = () => { try { return flush(enqueue, ready); } catch (e) { return promiseReject(e); } };
  resolveDeferred(startPromise, undefined);
  return t;
}
function transformFromTransformer(transformer, writableStrategy, readableStrategy) {
  const cancel = callbackMember(transformer, 'cancel', 'transformer');
  const flush = callbackMember(transformer, 'flush', 'transformer');
  const readableType = memberOf(transformer, 'readableType');
  const start = callbackMember(transformer, 'start', 'transformer');
  const transform = callbackMember(transformer, 'transform', 'transformer');
  const writableType = memberOf(transformer, 'writableType');
  if (readableType !== undefined) { throw new RangeErrorOf('Invalid readableType specified'); }
  if (writableType !== undefined) { throw new RangeErrorOf('Invalid writableType specified'); }
  const readableHighWaterMark = extractHighWaterMark(readableStrategy, 0);
  const readableSize = extractSizeAlgorithm(readableStrategy);
  const writableHighWaterMark = extractHighWaterMark(writableStrategy, 1);
  const writableSize = extractSizeAlgorithm(writableStrategy);
  const t = {__proto__: null, readable: null, writable: null, controller: null, backpressure: undefined,
             backpressureChange: null, object: null};
  const startPromise = newDeferred();
  initializeTransformStream(t, startPromise.promise, writableHighWaterMark, writableSize, readableHighWaterMark,
                            readableSize);
  const c = setUpTransformController(t, null, null, null);
  transformControllerObject(c);
  c.transform = transform === undefined
      ? chunk => { try { transformControllerEnqueue(c, chunk); return promiseResolve(undefined); } catch (e) { return promiseReject(e); } }
      : chunk => promiseCall(transform, transformer, chunk, c.object);
  c.flush = flush === undefined ? kResolvedAlgorithm : () => promiseCall(flush, transformer, c.object);
  c.cancel = cancel === undefined ? kResolvedAlgorithm : reason => promiseCall(cancel, transformer, reason);
  if (start !== undefined) { resolveDeferred(startPromise, callFunction(start, transformer, c.object)); }
  else { resolveDeferred(startPromise, undefined); }
  return t;
}

// --- Pipes ----------------------------------------------------------------------
// `source` piped into `dest` (both unlocked), as ReadableStreamPipeTo:
// chunks are read while the writer's ready promise says the sink wants
// more, so a pipe holds no more than the destination's high-water mark.
function readablePipeTo(source, dest, preventClose, preventAbort, preventCancel, signal) {
  const reader = acquireDefaultReader(source);
  const writer = acquireWriter(dest);
  source.disturbed = true;
  let shuttingDown = false, currentWrite = promiseResolve(undefined), unfollow = null;
  const done = newDeferred();
  const finalize = (isError, error) => {
    writerRelease(writer);
    readerRelease(reader);
    if (unfollow !== null) { unfollow(); unfollow = null; }
    if (isError) { rejectDeferred(done, error); } else { resolveDeferred(done, undefined); }
  };
  // `then` once every chunk read has been written.
  const afterWritesFinish = then => {
    const oldCurrentWrite = currentWrite;
    upon(currentWrite, () => { if (oldCurrentWrite !== currentWrite) { afterWritesFinish(then); } else { then(); } });
  };
  const shutdownWithAction = (action, isError, originalError) => {
    if (shuttingDown) { return; }
    shuttingDown = true;
    const doTheRest = () => {
      upon(action(), () => finalize(isError, originalError), newError => finalize(true, newError));
    };
    if (dest.state === 'writable' && !writableCloseQueuedOrInFlight(dest)) {
      afterWritesFinish(doTheRest);
    } else {
      doTheRest();
    }
  };
  const shutdown = (isError, error) => {
    if (shuttingDown) { return; }
    shuttingDown = true;
    if (dest.state === 'writable' && !writableCloseQueuedOrInFlight(dest)) {
      afterWritesFinish(() => finalize(isError, error));
    } else {
      finalize(isError, error);
    }
  };
  if (signal !== undefined) {
    const abortAlgorithm = () => {
      const error = streamScope.signalReason(signal);
      const actions = [];
      if (!preventAbort) {
        append(actions, () => dest.state === 'writable' ? writableAbort(dest, error) : promiseResolve(undefined));
      }
      if (!preventCancel) {
        append(actions, () => source.state === 'readable' ? readableCancel(source, error) : promiseResolve(undefined));
      }
      shutdownWithAction(() => {
        const promises = [];
        for (let i = 0; i < actions.length; ++i) { append(promises, actions[i]()); }
        return waitForAll(promises);
      }, true, error);
    };
    if (streamScope.signalAborted(signal)) {
      abortAlgorithm();
      return done.promise;
    }
    unfollow = streamScope.followAbort(signal, abortAlgorithm);
  }
  // Errors must be propagated forward.
  const sourceErrored = storedError => {
    if (!preventAbort) { shutdownWithAction(() => writableAbort(dest, storedError), true, storedError); }
    else { shutdown(true, storedError); }
  };
  // Errors must be propagated backward.
  const destErrored = storedError => {
    if (!preventCancel) { shutdownWithAction(() => readableCancel(source, storedError), true, storedError); }
    else { shutdown(true, storedError); }
  };
  // Closing must be propagated forward.
  const sourceClosed = () => {
    if (!preventClose) { shutdownWithAction(() => writerCloseWithErrorPropagation(writer), false, undefined); }
    else { shutdown(false, undefined); }
  };
  if (source.state === 'errored') { sourceErrored(source.storedError); }
  else { upon(reader.closed.promise, undefined, sourceErrored); }
  if (dest.state === 'errored') { destErrored(dest.storedError); }
  else { upon(writer.closed.promise, undefined, destErrored); }
  if (source.state === 'closed') { sourceClosed(); }
  else { upon(reader.closed.promise, sourceClosed); }
  // Closing must be propagated backward.
  if (writableCloseQueuedOrInFlight(dest) || dest.state === 'closed') {
    const destClosed = streamTypeError('the destination writable stream closed before all data could be piped to it');
    if (!preventCancel) { shutdownWithAction(() => readableCancel(source, destClosed), true, destClosed); }
    else { shutdown(true, destClosed); }
  }
  // Each step waits for the writer to be ready, then reads a chunk and
  // writes it, until the pipe shuts down or a read fails.
  const pipeLoop = () => {
    if (shuttingDown) { return; }
    upon(writer.ready.promise, () => {
      if (shuttingDown) { return; }
      defaultReaderRead(reader, {__proto__: null,
        chunk(chunk) {
          currentWrite = transformPromise(writerWrite(writer, chunk), undefined, () => {});
          queueMicrotaskOf(pipeLoop);
        },
        close() {},
        error() {},
      });
    });
  };
  pipeLoop();
  return done.promise;
}
// A promise fulfilled once all of `promises` are, or rejected with the
// first rejection.
function waitForAll(promises) {
  if (promises.length === 0) { return promiseResolve(undefined); }
  const d = newDeferred();
  let left = promises.length;
  for (let i = 0; i < promises.length; ++i) {
    upon(promises[i], () => { if (--left === 0) { resolveDeferred(d, undefined); } }, e => rejectDeferred(d, e));
  }
  return d.promise;
}
function pipeOptions(options, method) {
  const preventAbort = !!own(options, 'preventAbort'), preventCancel = !!own(options, 'preventCancel');
  const preventClose = !!own(options, 'preventClose');
  const signal = own(options, 'signal');
  if (signal !== undefined && !streamScope.isAbortSignal(signal)) {
    throw streamTypeError("Failed to execute '" + method + "' on 'ReadableStream': Failed to read the 'signal' property from 'StreamPipeOptions': Failed to convert value to 'AbortSignal'.");
  }
  return {__proto__: null, preventAbort, preventCancel, preventClose, signal};
}

// --- The page's objects -------------------------------------------------------
function streamObjectOf(record, Class, name, newTarget = undefined) {
  if (record.object === null) {
    const object = new Class(record);
    const proto = newTarget === undefined ? undefined : newTarget.prototype;
    setPrototypeOf(object, proto !== null && typeof proto === 'object' ? proto : streamScope.prototypeOf(name));
    streamScope.brand(name, object);
    record.object = object;
  }
  return record.object;
}
let readableStreamObject, readableRecordOf = value => null;
class ReadableStreamImpl {
  #s;
  constructor(s) { this.#s = s; }
  static {
    readableStreamObject = (s, newTarget) => streamObjectOf(s, ReadableStreamImpl, 'ReadableStream', newTarget);
    readableRecordOf = value => isObjectValue(value) && #s in value ? value.#s : null;
  }
  get locked() { return isReadableLocked(this.#s); }
  cancel(reason) {
    if (isReadableLocked(this.#s)) { return promiseReject(streamTypeError('Cannot cancel a stream that already has a reader')); }
    return readableCancel(this.#s, reason);
  }
  getReader(options) {
    const mode = own(options, 'mode');
    return readerObject(newReaderRecord(this.#s, mode === 'byob'));
  }
  pipeThrough(transform, options) {
    const readable = own(transform, 'readable'), writable = own(transform, 'writable');
    const r = readableRecordOf(readable), w = writableRecordOf(writable);
    const refuse = (name, type) => streamTypeError("Failed to execute 'pipeThrough' on 'ReadableStream': Failed to read the '" +
        name + "' property from 'ReadableWritablePair': Failed to convert value to '" + type + "'.");
    if (r === null) { throw refuse('readable', 'ReadableStream'); }
    if (w === null) { throw refuse('writable', 'WritableStream'); }
    const settings = pipeOptions(options, 'pipeThrough');
    if (isReadableLocked(this.#s)) { throw streamTypeError('Cannot pipe a locked stream'); }
    if (isWritableLocked(w)) { throw streamTypeError('Cannot pipe to a locked stream'); }
    markPromiseHandled(readablePipeTo(this.#s, w, settings.preventClose, settings.preventAbort,
                                      settings.preventCancel, settings.signal));
    return readableStreamObject(r);
  }
  pipeTo(destination, options) {
    const w = writableRecordOf(destination);
    let settings;
    try { settings = pipeOptions(options, 'pipeTo'); } catch (e) { return promiseReject(e); }
    if (isReadableLocked(this.#s)) { return promiseReject(streamTypeError('Cannot pipe a locked stream')); }
    if (isWritableLocked(w)) { return promiseReject(streamTypeError('Cannot pipe to a locked stream')); }
    return readablePipeTo(this.#s, w, settings.preventClose, settings.preventAbort, settings.preventCancel,
                          settings.signal);
  }
  tee() {
    const branches = readableTee(this.#s);
    return [readableStreamObject(branches[0]), readableStreamObject(branches[1])];
  }
  values(options) {
    const reader = acquireDefaultReader(this.#s);
    return asyncIteratorObject(reader, !!own(options, 'preventCancel'));
  }
}
// A stream's async iterator, as Web IDL's async iterators go: each next()
// waits for the one before it.
// The promise of `steps()` (which answers one), run once `ongoing` (if
// any) has settled.
function chainAfter(ongoing, steps) {
  if (ongoing === null) { return steps(); }
  const d = newDeferred();
  const run = () => { forwardTo(steps(), d); };
  upon(ongoing, run, run);
  return d.promise;
}
let asyncIteratorPrototype = null, asyncIteratorObject;
class StreamAsyncIterator {
  #reader;
  #preventCancel;
  #finished = false;
  #ongoing = null;
  constructor(reader, preventCancel) { this.#reader = reader; this.#preventCancel = preventCancel; }
  static {
    asyncIteratorObject = (reader, preventCancel) => {
      if (asyncIteratorPrototype === null) {
        // %AsyncIteratorPrototype%, reached through an async generator's chain.
        const base = getPrototypeOf(getPrototypeOf(getPrototypeOf((async function* () {})())));
        asyncIteratorPrototype = objectCreate(base);
        const members = StreamAsyncIterator.prototype;
        defineData(asyncIteratorPrototype, 'next', getOwnPropertyDescriptor(members, 'next').value);
        defineData(asyncIteratorPrototype, 'return', getOwnPropertyDescriptor(members, 'return').value);
        defineProperty(asyncIteratorPrototype, toStringTagSymbol,
                       {__proto__: null, value: 'ReadableStream AsyncIterator', configurable: true});
      }
      const iterator = new StreamAsyncIterator(reader, preventCancel);
      setPrototypeOf(iterator, asyncIteratorPrototype);
      return iterator;
    };
  }
  next() {
    if (!isObjectValue(this) || !(#reader in this)) {
      return promiseReject(streamTypeError("next() called on an object that is not a ReadableStream's async iterator"));
    }
    const nextSteps = () => {
      if (this.#finished) { return promiseResolve({value: undefined, done: true}); }
      const reader = this.#reader;
      const d = newDeferred();
      defaultReaderRead(reader, {__proto__: null,
        chunk: chunk => resolveDeferred(d, {value: chunk, done: false}),
        close: () => { readerRelease(reader); resolveDeferred(d, null); },
        error: e => { readerRelease(reader); rejectDeferred(d, e); },
      });
      return transformPromise(d.promise, result => {
        this.#ongoing = null;
        if (result === null) { this.#finished = true; return {value: undefined, done: true}; }
        return result;
      }, reason => {
        this.#ongoing = null;
        this.#finished = true;
        throw reason;
      });
    };
    this.#ongoing = chainAfter(this.#ongoing, nextSteps);
    return this.#ongoing;
  }
  return(value) {
    if (!isObjectValue(this) || !(#reader in this)) {
      return promiseReject(streamTypeError("return() called on an object that is not a ReadableStream's async iterator"));
    }
    const returnSteps = () => {
      if (this.#finished) { return promiseResolve({value, done: true}); }
      this.#finished = true;
      const reader = this.#reader;
      if (reader.stream === null) { return promiseResolve(undefined); }
      if (!this.#preventCancel) {
        const result = readableCancel(reader.stream, value);
        readerRelease(reader);
        return result;
      }
      readerRelease(reader);
      return promiseResolve(undefined);
    };
    this.#ongoing = chainAfter(this.#ongoing, returnSteps);
    return transformPromise(this.#ongoing, () => ({value, done: true}));
  }
}
let readerObject;
class ReaderImpl {
  #r;
  constructor(r) { this.#r = r; }
  static {
    readerObject = (r, newTarget) => streamObjectOf(r, ReaderImpl,
        r.byob ? 'ReadableStreamBYOBReader' : 'ReadableStreamDefaultReader', newTarget);
  }
  get closed() { return this.#r.closed.promise; }
  cancel(reason) {
    if (this.#r.stream === null) { return promiseReject(releasedError()); }
    return readableCancel(this.#r.stream, reason);
  }
  releaseLock() {
    if (this.#r.stream !== null) { readerRelease(this.#r); }
  }
  // read() of a default reader, read(view, options) of a BYOB one.
  read(view, options) {
    const r = this.#r;
    if (!r.byob) {
      if (r.stream === null) { return promiseReject(releasedError()); }
      return readPromise(r);
    }
    if (viewByteLength(view) === 0) { return promiseReject(streamTypeError('The view must have a non-zero byteLength')); }
    const buffer = viewBuffer(view);
    if (arrayBufferByteLength(buffer) === 0) {
      return promiseReject(streamTypeError("The view's buffer must have a non-zero byteLength"));
    }
    if (isDetachedBuffer(buffer)) { return promiseReject(streamTypeError("The view's buffer has been detached")); }
    const min = own(options, 'min');
    if (min === 0) { return promiseReject(streamTypeError('options.min must be greater than 0')); }
    const length = isTypedArray(view) ? typedArrayLength(view) : viewByteLength(view);
    if (min > length) { return promiseReject(new RangeErrorOf('options.min must be at most the view\'s length')); }
    if (r.stream === null) { return promiseReject(releasedError()); }
    const d = newDeferred();
    byobReaderRead(r, view, min, {__proto__: null,
      chunk: chunk => d.resolve({value: chunk, done: false}),
      close: chunk => d.resolve({value: chunk, done: true}),
      error: e => d.reject(e),
    });
    return d.promise;
  }
}
let defaultControllerObject;
class DefaultControllerImpl {
  #c;
  constructor(c) { this.#c = c; }
  static {
    defaultControllerObject = c => streamObjectOf(c, DefaultControllerImpl, 'ReadableStreamDefaultController');
  }
  get desiredSize() { return defaultControllerDesiredSize(this.#c); }
  close() {
    if (!defaultCanCloseOrEnqueue(this.#c)) { throw streamTypeError('The stream is not in a state that permits close'); }
    defaultControllerClose(this.#c);
  }
  enqueue(chunk) {
    if (!defaultCanCloseOrEnqueue(this.#c)) { throw streamTypeError('The stream is not in a state that permits enqueue'); }
    defaultControllerEnqueue(this.#c, chunk);
  }
  error(e) { defaultControllerError(this.#c, e); }
}
let byteControllerObject;
class ByteControllerImpl {
  #c;
  constructor(c) { this.#c = c; }
  static {
    byteControllerObject = c => streamObjectOf(c, ByteControllerImpl, 'ReadableByteStreamController');
  }
  get byobRequest() { return byteControllerGetBYOBRequest(this.#c); }
  get desiredSize() { return byteControllerDesiredSize(this.#c); }
  close() {
    if (this.#c.closeRequested) { throw streamTypeError('The stream has already been closed'); }
    if (this.#c.stream.state !== 'readable') { throw streamTypeError('The stream is not in the readable state and cannot be closed'); }
    byteControllerClose(this.#c);
  }
  enqueue(chunk) {
    if (viewByteLength(chunk) === 0) { throw streamTypeError('chunk must have non-zero byteLength'); }
    if (arrayBufferByteLength(viewBuffer(chunk)) === 0) { throw streamTypeError("chunk's buffer must have non-zero byteLength"); }
    if (this.#c.closeRequested) { throw streamTypeError('stream is closed or draining'); }
    if (this.#c.stream.state !== 'readable') { throw streamTypeError('The stream is not in the readable state and cannot be enqueued to'); }
    byteControllerEnqueue(this.#c, chunk);
  }
  error(e) { byteControllerError(this.#c, e); }
}
let byobRequestObject, byobRequestRecordOf;
class BYOBRequestImpl {
  #q;
  constructor(q) { this.#q = q; }
  static {
    byobRequestObject = q => streamObjectOf(q, BYOBRequestImpl, 'ReadableStreamBYOBRequest');
    byobRequestRecordOf = object => object.#q;
  }
  get view() { return this.#q.view; }
  respond(bytesWritten) {
    const q = this.#q;
    if (q.controller === undefined) { throw streamTypeError('This BYOB request has been invalidated'); }
    if (isDetachedBuffer(viewBuffer(q.view))) { throw streamTypeError("The BYOB request's buffer has been detached"); }
    byteControllerRespond(q.controller, bytesWritten);
  }
  respondWithNewView(view) {
    const q = this.#q;
    if (q.controller === undefined) { throw streamTypeError('This BYOB request has been invalidated'); }
    if (isDetachedBuffer(viewBuffer(view))) { throw streamTypeError("The given view's buffer has been detached"); }
    byteControllerRespondWithNewView(q.controller, view);
  }
}
let writableStreamObject, writableRecordOf = value => null;
class WritableStreamImpl {
  #w;
  constructor(w) { this.#w = w; }
  static {
    writableStreamObject = (w, newTarget) => streamObjectOf(w, WritableStreamImpl, 'WritableStream', newTarget);
    writableRecordOf = value => isObjectValue(value) && #w in value ? value.#w : null;
  }
  get locked() { return isWritableLocked(this.#w); }
  abort(reason) {
    if (isWritableLocked(this.#w)) { return promiseReject(streamTypeError('Cannot abort a stream that already has a writer')); }
    return writableAbort(this.#w, reason);
  }
  close() {
    const w = this.#w;
    if (isWritableLocked(w)) { return promiseReject(streamTypeError('Cannot close a stream that already has a writer')); }
    if (writableCloseQueuedOrInFlight(w)) { return promiseReject(streamTypeError('Cannot close an already-closing stream')); }
    return writableClose(w);
  }
  getWriter() { return writerObject(acquireWriter(this.#w)); }
}
let writerObject;
class WriterImpl {
  #r;
  constructor(r) { this.#r = r; }
  static {
    writerObject = (r, newTarget) => streamObjectOf(r, WriterImpl, 'WritableStreamDefaultWriter', newTarget);
  }
  get closed() { return this.#r.closed.promise; }
  get desiredSize() {
    if (this.#r.stream === null) { throw streamTypeError('This writable stream writer has been released'); }
    return writerDesiredSize(this.#r);
  }
  get ready() { return this.#r.ready.promise; }
  abort(reason) {
    if (this.#r.stream === null) { return promiseReject(streamTypeError('This writable stream writer has been released')); }
    return writableAbort(this.#r.stream, reason);
  }
  close() {
    const w = this.#r.stream;
    if (w === null) { return promiseReject(streamTypeError('This writable stream writer has been released')); }
    if (writableCloseQueuedOrInFlight(w)) { return promiseReject(streamTypeError('Cannot close an already-closing stream')); }
    return writableClose(w);
  }
  releaseLock() { if (this.#r.stream !== null) { writerRelease(this.#r); } }
  write(chunk) {
    if (this.#r.stream === null) { return promiseReject(streamTypeError('This writable stream writer has been released')); }
    return writerWrite(this.#r, chunk);
  }
}
let writableControllerObject;
class WritableControllerImpl {
  #c;
  constructor(c) { this.#c = c; }
  static {
    writableControllerObject = c => streamObjectOf(c, WritableControllerImpl, 'WritableStreamDefaultController');
  }
  get signal() { return writableControllerSignal(this.#c); }
  error(e) {
    if (this.#c.stream.state !== 'writable') { return; }
    writableControllerError(this.#c, e);
  }
}
let transformStreamObject, transformRecordOf = value => null;
class TransformStreamImpl {
  #t;
  constructor(t) { this.#t = t; }
  static {
    transformStreamObject = (t, newTarget) => streamObjectOf(t, TransformStreamImpl, 'TransformStream', newTarget);
    transformRecordOf = value => isObjectValue(value) && #t in value ? value.#t : null;
  }
  get readable() { return readableStreamObject(this.#t.readable); }
  get writable() { return writableStreamObject(this.#t.writable); }
}
let transformControllerObject;
class TransformControllerImpl {
  #c;
  constructor(c) { this.#c = c; }
  static {
    transformControllerObject = c => streamObjectOf(c, TransformControllerImpl, 'TransformStreamDefaultController');
  }
  get desiredSize() { return defaultControllerDesiredSize(this.#c.stream.readable.controller); }
  enqueue(chunk) { transformControllerEnqueue(this.#c, chunk); }
  error(reason) { transformError(this.#c.stream, reason); }
  terminate() { transformControllerTerminate(this.#c); }
}
// The strategies' size functions, one of each per world.
const kCountSize = {size() { return 1; }}.size;
const kByteLengthSize = {size(chunk) { return chunk.byteLength; }}.size;
class CountStrategyImpl {
  #highWaterMark;
  constructor(highWaterMark) { this.#highWaterMark = highWaterMark; }
  get highWaterMark() { return this.#highWaterMark; }
  get size() { this.#highWaterMark; return kCountSize; }
}
class ByteLengthStrategyImpl {
  #highWaterMark;
  constructor(highWaterMark) { this.#highWaterMark = highWaterMark; }
  get highWaterMark() { return this.#highWaterMark; }
  get size() { this.#highWaterMark; return kByteLengthSize; }
}
function strategyObject(Class, name, init, newTarget) {
  const object = new Class(own(init, 'highWaterMark'));
  const proto = newTarget === undefined ? undefined : newTarget.prototype;
  setPrototypeOf(object, proto !== null && typeof proto === 'object' ? proto : streamScope.prototypeOf(name));
  streamScope.brand(name, object);
  return object;
}

// The interfaces' tables for natives.implement, by name.
const kStreamInterfaces = ['ReadableStream', 'ReadableStreamDefaultReader', 'ReadableStreamBYOBReader',
                           'ReadableStreamDefaultController', 'ReadableByteStreamController',
                           'ReadableStreamBYOBRequest', 'WritableStream', 'WritableStreamDefaultWriter',
                           'WritableStreamDefaultController', 'TransformStream',
                           'TransformStreamDefaultController', 'CountQueuingStrategy',
                           'ByteLengthQueuingStrategy'];
function streamImplementations(scope) {
  streamScope = scope;
  const tables = objectCreate(null);
  const table = (Class, extra) => {
    const members = membersOf(Class.prototype);
    const names = getOwnPropertyNames(extra);
    for (let i = 0; i < names.length; ++i) { defineProperty(members, names[i], ownDescriptor(extra, names[i])); }
    return members;
  };
  tables.ReadableStream = table(ReadableStreamImpl, {
    constructor(newTarget, source, strategy) { return readableStreamObject(readableFromSource(source, strategy), newTarget); },
    'static from'(asyncIterable) { return readableStreamObject(readableFromIterable(asyncIterable)); },
  });
  // (The glue has checked each constructor's stream is one.)
  const defaultReaderMembers = table(ReaderImpl, {
    constructor(newTarget, stream) { return readerObject(newReaderRecord(readableRecordOf(stream), false), newTarget); },
  });
  tables.ReadableStreamDefaultReader = defaultReaderMembers;
  tables.ReadableStreamBYOBReader = table(ReaderImpl, {
    constructor(newTarget, stream) { return readerObject(newReaderRecord(readableRecordOf(stream), true), newTarget); },
  });
  tables.ReadableStreamDefaultController = table(DefaultControllerImpl, {});
  tables.ReadableByteStreamController = table(ByteControllerImpl, {});
  tables.ReadableStreamBYOBRequest = table(BYOBRequestImpl, {});
  tables.WritableStream = table(WritableStreamImpl, {
    constructor(newTarget, sink, strategy) { return writableStreamObject(writableFromSink(sink, strategy), newTarget); },
  });
  tables.WritableStreamDefaultWriter = table(WriterImpl, {
    constructor(newTarget, stream) { return writerObject(acquireWriter(writableRecordOf(stream)), newTarget); },
  });
  tables.WritableStreamDefaultController = table(WritableControllerImpl, {});
  tables.TransformStream = table(TransformStreamImpl, {
    constructor(newTarget, transformer, writableStrategy, readableStrategy) {
      return transformStreamObject(transformFromTransformer(transformer, writableStrategy, readableStrategy), newTarget);
    },
  });
  tables.TransformStreamDefaultController = table(TransformControllerImpl, {});
  tables.CountQueuingStrategy = table(CountStrategyImpl, {
    constructor(newTarget, init) { return strategyObject(CountStrategyImpl, 'CountQueuingStrategy', init, newTarget); },
  });
  tables.ByteLengthQueuingStrategy = table(ByteLengthStrategyImpl, {
    constructor(newTarget, init) {
      return strategyObject(ByteLengthStrategyImpl, 'ByteLengthQueuingStrategy', init, newTarget);
    },
  });
  return tables;
}
