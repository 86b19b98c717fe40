// localStorage and sessionStorage. Their interface is declared in
// idl/storage.idl: the generated glue checks `this` and converts the
// arguments, then calls the implementation registered below. Each area's
// object is a proxy answering its items by name as a legacy platform
// object with a named getter, setter and deleter does; it reaches the
// items through the glue, so a name and a value are converted as getItem's
// and setItem's arguments are.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const ReflectSet = originals['Reflect.set'], ReflectHas = originals['Reflect.has'];
const ReflectDeleteProperty = originals['Reflect.deleteProperty'];
const ReflectOwnKeys = originals['Reflect.ownKeys'];
const ReflectGetOwnPropertyDescriptor = originals['Reflect.getOwnPropertyDescriptor'];
const objectHasOwn = originals['Object.hasOwn'];
const names = ['localStorage', 'sessionStorage'];
const storagePrototype = originals.Storage.prototype;
const glueGetItem = originals['Storage.prototype.getItem'];
const glueSetItem = originals['Storage.prototype.setItem'];
const glueRemoveItem = originals['Storage.prototype.removeItem'];
// The area (0 local, 1 session) of each storage object.
const areaOf = new WeakMapOf();
const area = storage => weakMapGet(areaOf, storage);

// The key and value come converted (DOMStrings), the index as an unsigned
// long.
natives.implement('Storage', {
  get length() { return natives.keys(area(this)).length; },
  key(index) {
    const keys = natives.keys(area(this));
    return index < keys.length ? keys[index] : null;
  },
  getItem(key) { return natives.getItem(area(this), key); },
  setItem(key, value) {
    if (!natives.setItem(area(this), key, value)) {
      throw domError('QuotaExceededError', "Failed to execute 'setItem' on 'Storage': Setting " +
                     "the value of '" + key + "' exceeded the quota.");
    }
  },
  removeItem(key) { natives.removeItem(area(this), key); },
  clear() { natives.clear(area(this)); },
});

function makeStorage(type) {
  // The object's own properties (a page's expandos) live on the target;
  // its items are the area's.
  const target = objectCreate(storagePrototype);
  let storage = null;
  // An item shows as a property unless the object or its prototype chain
  // has a property of that name.
  const visible = name => {
    if (typeof name !== 'string' || objectHasOwn(target, name)) { return false; }
    const prototype = getPrototypeOf(target);
    return prototype === null || !ReflectHas(prototype, name);
  };
  // The item's value where it shows as a property, else null.
  const named = name => visible(name) ? callFunction(glueGetItem, storage, name) : null;
  const ownDescriptor = (shadow, name) => {
    const value = named(name);
    return value !== null ? dataDescriptor(value) : ReflectGetOwnPropertyDescriptor(shadow, name);
  };
  storage = new ProxyOf(target, {__proto__: null,
    getOwnPropertyDescriptor: ownDescriptor,
    get(shadow, name, receiver) {
      const value = named(name);
      return value !== null ? value : ReflectGet(shadow, name, receiver);
    },
    has(shadow, name) { return named(name) !== null || ReflectHas(shadow, name); },
    // Any string set on the object itself is an item, even one its
    // prototype has (localStorage.key = 'x' stores the item "key").
    set(shadow, name, value, receiver) {
      if (receiver === storage && typeof name === 'string') {
        callFunction(glueSetItem, storage, name, value);
        return true;
      }
      return ReflectSet(shadow, name, value, receiver);
    },
    defineProperty(shadow, name, descriptor) {
      if (typeof name === 'string' && !objectHasOwn(shadow, name)) {
        if (!objectHasOwn(descriptor, 'value')) { return false; }
        callFunction(glueSetItem, storage, name, descriptor.value);
        return true;
      }
      return ReflectDefineProperty(shadow, name, descriptor);
    },
    deleteProperty(shadow, name) {
      if (named(name) !== null) {
        callFunction(glueRemoveItem, storage, name);
        return true;
      }
      return ReflectDeleteProperty(shadow, name);
    },
    // The items' names, then the object's own keys.
    ownKeys(shadow) {
      const keys = natives.keys(type);
      const result = [];
      for (let i = 0; i < keys.length; ++i) {
        if (visible(keys[i])) { append(result, keys[i]); }
      }
      const own = ReflectOwnKeys(shadow);
      for (let i = 0; i < own.length; ++i) { append(result, own[i]); }
      return result;
    },
    preventExtensions() { return false; },
  });
  weakMapSet(areaOf, storage, type);
  natives.brand('Storage', storage);
  return storage;
}
// The window's members are there from the start (InstallStorage) and read
// these.
const areas = [null, null];
const storageOf = type => {
  if (!natives.open(type)) {
    throw domError('SecurityError', "Failed to read the '" + names[type] + "' property " +
                   "from 'Window': Access is denied for this document.");
  }
  if (!areas[type]) { areas[type] = makeStorage(type); }
  return areas[type];
};
natives.implement('WindowLocalStorage', {get localStorage() { return storageOf(0); }});
natives.implement('WindowSessionStorage', {get sessionStorage() { return storageOf(1); }});
