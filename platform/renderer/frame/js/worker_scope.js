// The scope's message listeners, over the natives below.
const listeners = [];
defineProperty(global, 'self', {value: global, enumerable: true});
defineProperty(global, 'addEventListener', {value(type, callback) {
  if (type === 'message' && typeof callback === 'function' && !listeners.includes(callback)) {
    listeners.push(callback);
  }
}, writable: true, configurable: true});
defineProperty(global, 'removeEventListener', {value(type, callback) {
  const index = listeners.indexOf(callback);
  if (index >= 0) { listeners.splice(index, 1); }
}, writable: true, configurable: true});
natives.keep(data => {
  const event = makeEvent('message', global, {data});
  const all = typeof global.onmessage === 'function' ? [global.onmessage, ...listeners] : listeners;
  for (const listener of all) {
    try { listener.call(global, event); } catch (e) { natives.reportError(String(e)); }
  }
});
