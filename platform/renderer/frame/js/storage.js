// localStorage and sessionStorage. Their interface is declared in
// idl/storage.idl: the generated glue checks `this` and converts the
// arguments, then calls the implementation registered below.
// Run on first use (LazyPlatformScript).
const names = ['localStorage', 'sessionStorage'];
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

// An area's object answers its items by name as a legacy platform object
// with Storage's named getter, setter and deleter (storage.idl) does: the
// natives make it over that glue, which converts the names and values.
function makeStorage(type) {
  const storage = natives.legacyPlatformObject('Storage', () => natives.keys(type));
  weakMapSet(areaOf, storage, type);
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
