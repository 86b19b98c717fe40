const consoleError = global.console.error;
function domError(name, message) {
  const error = new Error(message);
  error.name = name;
  return error;
}
// The bytes of an ArrayBuffer or a view, as a string of byte-valued
// characters.
function bufferToBytes(data) {
  const view = data instanceof ArrayBuffer ? new Uint8Array(data)
               : new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  let bytes = '';
  for (let i = 0; i < view.length; i += 4096) {
    bytes += String.fromCharCode.apply(null, view.subarray(i, i + 4096));
  }
  return bytes;
}
function makeEvent(type, target, fields) {
  const event = {type, target, currentTarget: target, bubbles: false, cancelable: false,
                 defaultPrevented: false, timeStamp: 0};
  if (fields) {
    for (const key of Object.keys(fields)) { event[key] = fields[key]; }
  }
  return event;
}
class PlatformEventTarget {
  #listeners = new Map();
  addEventListener(type, callback) {
    if (typeof callback !== 'function' &&
        !(callback && typeof callback.handleEvent === 'function')) {
      return;
    }
    type = String(type);
    let list = this.#listeners.get(type);
    if (!list) { list = []; this.#listeners.set(type, list); }
    if (!list.includes(callback)) { list.push(callback); }
  }
  removeEventListener(type, callback) {
    const list = this.#listeners.get(String(type));
    if (!list) { return; }
    const index = list.indexOf(callback);
    if (index >= 0) { list.splice(index, 1); }
  }
  dispatchEvent(event) {
    const handler = this['on' + event.type];
    const listeners = [];
    if (typeof handler === 'function') { listeners.push(handler); }
    for (const listener of (this.#listeners.get(event.type) || [])) { listeners.push(listener); }
    for (const listener of listeners) {
      try {
        if (typeof listener === 'function') { listener.call(this, event); }
        else { listener.handleEvent(event); }
      } catch (e) {
        consoleError('Uncaught ' + String(e));
      }
    }
    return true;
  }
}
