const ReflectSet = Reflect.set;
const names = ['localStorage', 'sessionStorage'];
function setItem(type, key, value) {
  if (!natives.setItem(type, StringOf(key), StringOf(value))) {
    throw domError('QuotaExceededError', "Failed to execute 'setItem' on 'Storage': Setting " +
                   "the value of '" + StringOf(key) + "' exceeded the quota.");
  }
}
class Storage {
  #type;
  constructor(type) { this.#type = type; }
  get length() { return natives.keys(this.#type).length; }
  key(index) {
    const keys = natives.keys(this.#type);
    index = index >>> 0;
    return index < keys.length ? keys[index] : null;
  }
  getItem(key) { return natives.getItem(this.#type, StringOf(key)); }
  setItem(key, value) { setItem(this.#type, key, value); }
  removeItem(key) { natives.removeItem(this.#type, StringOf(key)); }
  clear() { natives.clear(this.#type); }
}
const own = name => typeof name === 'string' && !(name in Storage.prototype);
function makeStorage(type) {
  const storage = new Storage(type);
  return new ProxyOf(storage, {
    get(target, name) {
      if (own(name)) {
        const value = natives.getItem(type, name);
        if (value !== null) { return value; }
      }
      const value = ReflectGet(target, name, target);
      return typeof value === 'function' ? functionBind(value, target) : value;
    },
    set(target, name, value) {
      if (!own(name)) { return ReflectSet(target, name, value, target); }
      setItem(type, name, value);
      return true;
    },
    has(target, name) { return (own(name) && natives.getItem(type, name) !== null) || name in target; },
    deleteProperty(target, name) {
      if (own(name)) { natives.removeItem(type, name); }
      return true;
    },
    ownKeys() { return natives.keys(type); },
    getOwnPropertyDescriptor(target, name) {
      if (!own(name)) { return undefined; }
      const value = natives.getItem(type, name);
      return value === null ? undefined : dataDescriptor(value);
    },
  });
}
for (let type = 0; type < 2; ++type) {
  let storage = null;
  defineProperty(global, names[type], {
    get() {
      if (!natives.open(type)) {
        throw domError('SecurityError', "Failed to read the '" + names[type] + "' property " +
                       "from 'Window': Access is denied for this document.");
      }
      if (!storage) { storage = makeStorage(type); }
      return storage;
    },
    enumerable: true, configurable: true});
}
global.Storage = Storage;
