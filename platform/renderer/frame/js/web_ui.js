// An internal page's plain messages to its browser side, on the main world
// of a top-level "redoze://" document:
//   redoze.send(message, args)            sends `message` (a name) with the
//                                         array `args` (JSON-like values)
//   cr.sendWithPromise(message, ...args)  sends [callbackId, ...args]; the
//                                         browser settles the promise with
//                                         cr.webUIResponse
//   cr.addWebUIListener(event, callback)  runs callback(...values) on each
//                                         cr.webUIListenerCallback(event,
//                                         ...values); answers a handle for
//   cr.removeWebUIListener(handle)        (true when it was listening)
// The browser calls cr.webUIResponse and cr.webUIListenerCallback by name.
const sendNative = natives.send;
const send = (message, args) => callFunction(sendNative, natives, message, args);

// Promises waiting for their answer, by callback id.
const pending = new MapOf();
let nextCallbackId = 0;
// Listeners by event name: maps of handle id to callback.
const listeners = new MapOf();
let nextListenerId = 0;

function sendWithPromise(message, ...args) {
  if (typeof message !== 'string') {
    return promiseReject(new TypeErrorOf('The message name must be a string'));
  }
  const callbackId = message + '_' + StringOf(++nextCallbackId);
  const list = [callbackId];
  for (let i = 0; i < args.length; ++i) list[i + 1] = args[i];
  return new PromiseOf((resolve, reject) => {
    mapSet(pending, callbackId, {resolve, reject});
    try {
      send(message, list);
    } catch (error) {
      mapDelete(pending, callbackId);
      reject(error);
    }
  });
}

function webUIResponse(callbackId, isSuccess, response) {
  const waiting = mapGet(pending, callbackId);
  if (!waiting) return;
  mapDelete(pending, callbackId);
  if (isSuccess) {
    waiting.resolve(response);
  } else {
    waiting.reject(response);
  }
}

function addWebUIListener(eventName, callback) {
  if (typeof eventName !== 'string' || typeof callback !== 'function') {
    throw new TypeErrorOf('addWebUIListener takes an event name and a function');
  }
  let forEvent = mapGet(listeners, eventName);
  if (!forEvent) {
    forEvent = new MapOf();
    mapSet(listeners, eventName, forEvent);
  }
  const uid = ++nextListenerId;
  mapSet(forEvent, uid, callback);
  return freeze({eventName, uid});
}

function removeWebUIListener(handle) {
  const forEvent = handle && mapGet(listeners, handle.eventName);
  return !!forEvent && mapDelete(forEvent, handle.uid);
}

function webUIListenerCallback(eventName, ...values) {
  const forEvent = mapGet(listeners, eventName);
  if (!forEvent) return;
  // A listener that adds or removes listeners changes only later events.
  const callbacks = [];
  mapForEach(forEvent, callback => { callbacks[callbacks.length] = callback; });
  for (let i = 0; i < callbacks.length; ++i) {
    ReflectApply(callbacks[i], undefined, values);
  }
}

const define = (target, name, value) =>
    defineProperty(target, name, {value, writable: true, configurable: true});
const redoze = {};
define(redoze, 'send', (message, args) => send(message, args));
define(global, 'redoze', redoze);
const cr = {};
define(cr, 'sendWithPromise', sendWithPromise);
define(cr, 'webUIResponse', webUIResponse);
define(cr, 'addWebUIListener', addWebUIListener);
define(cr, 'removeWebUIListener', removeWebUIListener);
define(cr, 'webUIListenerCallback', webUIListenerCallback);
define(global, 'cr', cr);
