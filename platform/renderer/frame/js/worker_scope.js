// The scope's message listeners, over the natives below.
const listeners = [];
defineProperty(global, 'self', {value: global, enumerable: true});
defineProperty(global, 'addEventListener', {value(type, callback) {
  if (type === 'message' && typeof callback === 'function' && !arrayIncludes(listeners, callback)) {
    append(listeners, callback);
  }
}, writable: true, configurable: true});
defineProperty(global, 'removeEventListener', {value(type, callback) {
  const index = arrayIndexOf(listeners, callback);
  if (index >= 0) { removeAt(listeners, index); }
}, writable: true, configurable: true});
natives.keep(data => {
  const event = makeEvent('message', global, {data});
  // A copy, by index: a listener may remove itself or others.
  const all = typeof global.onmessage === 'function' ? [global.onmessage] : [];
  for (let i = 0; i < listeners.length; ++i) { append(all, listeners[i]); }
  for (let i = 0; i < all.length; ++i) {
    try { callFunction(all[i], global, event); } catch (e) { natives.reportError(StringOf(e)); }
  }
});
