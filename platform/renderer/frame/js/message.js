// Cross-document messaging: the windows of the page's other frames
// (parent, top, an <iframe>'s contentWindow), their postMessage(), and the
// message events this window receives (see message_binding.h).
const EventOf = global.Event;
const dispatchEventOf = global.EventTarget.prototype.dispatchEvent;
const ObjectPrototype = Object.prototype;
const kMaxDepth = 32;
const kSelf = 0, kParent = 1, kTop = 2, kChild = 3, kContentWindow = 4;
// A page's own global of the same name takes the place of these (a
// script's `var top = ...` keeps working).
const getter = (target, name, get) =>
    defineProperty(target, name, {get, set(value) { define(target, name, value); },
                                  configurable: true, enumerable: true});

const cloneError = what => domError('DataCloneError',
    "Failed to execute 'postMessage' on 'Window': " + what + ' could not be cloned.');
// Only JSON-like data crosses: primitives, arrays and plain objects, not
// too deep, without cycles.
function checkCloneable(value, depth, seen) {
  const type = typeof value;
  if (value === null || type === 'undefined' || type === 'boolean' || type === 'number' ||
      type === 'string') {
    return;
  }
  if (type !== 'object') { throw cloneError(type === 'function' ? 'A function' : 'A ' + type); }
  if (depth >= kMaxDepth) { throw cloneError('A value nested ' + kMaxDepth + ' deep'); }
  if (setHas(seen, value)) { throw cloneError('A value that holds itself'); }
  const prototype = getPrototypeOf(value);
  if (!isArray(value) && prototype !== ObjectPrototype && prototype !== null) {
    throw cloneError('An object that is not plain data');
  }
  setAdd(seen, value);
  const keys = objectKeys(value);
  for (let i = 0; i < keys.length; ++i) { checkCloneable(value[keys[i]], depth + 1, seen); }
  setDelete(seen, value);
}

function post(id, args) {
  if (args.length < 1) {
    throw new TypeErrorOf("Failed to execute 'postMessage' on 'Window': 1 argument required, but only 0 present.");
  }
  const message = args[0], options = args[1];
  let targetOrigin = '/';
  if (options !== null && typeof options === 'object') {
    if (options.targetOrigin !== undefined) { targetOrigin = StringOf(options.targetOrigin); }
  } else if (options !== undefined) {
    targetOrigin = StringOf(options);
  }
  checkCloneable(message, 0, new SetOf());
  const error = natives.post(id, message, targetOrigin);
  if (error === 'SyntaxError') {
    throw domError('SyntaxError', "Failed to execute 'postMessage' on 'Window': Invalid target origin '" +
                   targetOrigin + "' in a call to 'postMessage'.");
  }
}

// Another frame's window: only what crosses frames here.
const remoteWindows = new MapOf();
class RemoteWindow {
  #id;
  constructor(id) { this.#id = id; }
  postMessage(...args) { post(this.#id, args); }
  get window() { return this; }
  get self() { return this; }
  get closed() { return natives.windowId(kSelf) < 0; }
}
const selfId = natives.windowId(kSelf);
function windowFor(id) {
  if (id < 0) { return null; }
  if (id === selfId) { return global; }
  let remote = mapGet(remoteWindows, id);
  if (!remote) {
    remote = new RemoteWindow(id);
    mapSet(remoteWindows, id, remote);
  }
  return remote;
}

const messageEventPhase = uncurry(getOwnPropertyDescriptor(EventOf.prototype, 'eventPhase').get);
class MessageEvent extends EventOf {
  #data; #origin; #lastEventId; #source; #ports;
  constructor(type, init = undefined) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to construct 'MessageEvent': 1 argument required, but only 0 present.");
    }
    super(type, init);
    const record = ownRecord(init);
    this.#data = record.data === undefined ? null : record.data;
    this.#origin = record.origin === undefined ? '' : StringOf(record.origin);
    this.#lastEventId = record.lastEventId === undefined ? '' : StringOf(record.lastEventId);
    this.#source = record.source === undefined ? null : record.source;
    this.#ports = freeze([]);
  }
  get data() { return this.#data; }
  get origin() { return this.#origin; }
  get lastEventId() { return this.#lastEventId; }
  get source() { return this.#source; }
  get ports() { return this.#ports; }
  initMessageEvent(type, bubbles = false, cancelable = false, data = null, origin = '', lastEventId = '',
                   source = null, ports = []) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to execute 'initMessageEvent' on 'MessageEvent': 1 argument required, but only 0 present.");
    }
    const portList = freeze(arrayFrom(ports));
    // initEvent leaves an event being dispatched as it is; so do its
    // own fields.
    this.#data;
    if (messageEventPhase(this) !== 0) { return; }
    callFunction(EventOf.prototype.initEvent, this, type, bubbles, cancelable);
    this.#data = data;
    this.#origin = StringOf(origin);
    this.#lastEventId = StringOf(lastEventId);
    this.#source = source;
    this.#ports = portList;
  }
}
define(global, 'MessageEvent', MessageEvent);
define(global, 'postMessage', function postMessage(...args) { post(selfId, args); });
getter(global, 'parent', () => windowFor(natives.windowId(kParent)));
getter(global, 'top', () => windowFor(natives.windowId(kTop)));
getter(global, 'frames', () => global);
getter(global, 'length', () => natives.frameCount());
// An iframe's or a frame's window and document (their glue is dom.idl's).
// A frame the page made itself (about:blank, srcdoc) is reached whole, its
// document too; any other only for messages.
{
  const madeWindow = frame => {
    const id = natives.windowId(kContentWindow, frame);
    return id < 0 || id === selfId ? null : natives.madeFrameWindow(id);
  };
  const frameMembers = {
    get contentWindow() { return madeWindow(this) || windowFor(natives.windowId(kContentWindow, this)); },
    get contentDocument() {
      const window = madeWindow(this);
      return window ? window.document : null;
    },
  };
  natives.implement('HTMLIFrameElement', frameMembers);
  natives.implement('HTMLFrameElement', frameMembers);
}
natives.keep((data, origin, sourceId) => {
  callFunction(dispatchEventOf, global,
               new MessageEvent('message', {data, origin, source: windowFor(sourceId)}));
});
