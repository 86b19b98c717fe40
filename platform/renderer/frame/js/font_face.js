// FontFace over local() sources; url() sources and binary data are not
// fetched or read here and fail like an unreachable font. The interfaces
// are declared in idl/fonts.idl: the generated glue checks `this` and
// converts the arguments, then calls the implementations registered below.
// What the page may learn of the installed fonts the natives ask of the
// embedder (natives.check, natives.localFontAvailable).
// Run on first use (LazyPlatformScript): what its top level reads of the
// global comes from natives.originals.
const {FontFace: FontFaceInterface, FontFaceSet: FontFaceSetInterface} = natives.originals;
function localNames(source) {
  const names = [];
  const pattern = /\s*(local|url)\(\s*(?:"([^"]*)"|'([^']*)'|([^)]*?))\s*\)\s*(?:format\([^)]*\)\s*)?(,|$)/gy;
  let match;
  while ((match = regExpExec(pattern, source)) && match[0] !== '') {
    append(names, match[1] === 'local' ? (match[2] ?? match[3] ?? match[4]) : null);
    if (match[5] === '') { break; }
  }
  return names;
}
const networkError = () => domError('NetworkError', 'A network error occurred.');
// A face's descriptors, as the page wrote them (FontFaceDescriptors, read
// in the order Web IDL reads a dictionary's members).
const kDescriptors = ['ascentOverride', 'descentOverride', 'display', 'featureSettings',
                      'lineGapOverride', 'stretch', 'style', 'unicodeRange', 'variationSettings',
                      'weight'];
const kDefaults = {__proto__: null, ascentOverride: 'normal', descentOverride: 'normal',
                   display: 'auto', featureSettings: 'normal', lineGapOverride: 'normal',
                   stretch: 'normal', style: 'normal', unicodeRange: 'U+0-10FFFF',
                   variationSettings: 'normal', weight: 'normal'};
function descriptorsOf(value) {
  if (value !== undefined && value !== null && typeof value !== 'object' &&
      typeof value !== 'function') {
    throw new TypeErrorOf("Failed to construct 'FontFace': parameter 3 is not of type " +
                          "'FontFaceDescriptors'.");
  }
  const descriptors = objectCreate(null);
  for (let i = 0; i < kDescriptors.length; ++i) {
    const key = kDescriptors[i];
    const given = value === undefined || value === null ? undefined : value[key];
    descriptors[key] = given === undefined ? kDefaults[key] : StringOf(given);
  }
  return descriptors;
}

let loadFace, familyOf;
class FontFaceImpl {
  #family; #sources; #descriptors; #status = 'unloaded'; #loaded = null;
  constructor(family, source, descriptors) {
    this.#family = family;
    // (DOMString or BufferSource): data is not read; anything else is text.
    this.#sources = isBufferSource(source) ? [] : localNames(StringOf(source));
    this.#descriptors = descriptorsOf(descriptors);
  }
  get family() { return this.#family; }
  set family(value) { this.#family = value; }
  get status() { return this.#status; }
  get loaded() { return this.#loaded || (this.#loaded = new PromiseOf(() => {})); }
  load() {
    if (this.#status === 'loaded' || this.#status === 'error') {
      return this.#status === 'loaded' ? promiseResolve(this) : promiseReject(networkError());
    }
    loadFace(this);
    return this.#loaded;
  }
  static {
    // Loads at once (local fonts only): true when the face has its font.
    loadFace = face => {
      if (face.#status === 'unloaded' || face.#status === 'loading') {
        const found = arraySome(face.#sources, name => name !== null && natives.localFontAvailable(name));
        face.#status = found ? 'loaded' : 'error';
        face.#loaded = found ? promiseResolve(face) : promiseReject(networkError());
      }
      return face.#status === 'loaded';
    };
    familyOf = face => face.#family;
    for (let i = 0; i < kDescriptors.length; ++i) {
      const key = kDescriptors[i];
      defineProperty(FontFaceImpl.prototype, key, {
        __proto__: null,
        get() { return this.#descriptors[key]; },
        set(value) { this.#descriptors[key] = value; },
        configurable: true});
    }
  }
}
// The interfaces' objects are the classes', branded and given the
// interface's prototype.
const make = (name, object, proto) => {
  setPrototypeOf(object, proto);
  natives.brand(name, object);
  return object;
};
const newFontFace = (family, source, descriptors, proto) =>
    make('FontFace', new FontFaceImpl(family, source, descriptors), proto || FontFaceInterface.prototype);
const fontFaceTable = membersOf(FontFaceImpl.prototype);
fontFaceTable.constructor = (newTarget, family, source, descriptors) => {
  const proto = newTarget.prototype;
  return newFontFace(family, source, descriptors,
                     proto !== null && typeof proto === 'object' ? proto : FontFaceInterface.prototype);
};
natives.implement('FontFace', fontFaceTable);

// The document's set: the faces the page added, and (for load()) one face
// per @font-face rule of the document's sheets.
const faces = new SetOf();
const sheetFaces = new MapOf();
const handlers = objectCreate(null);
let fonts = null;
const isFontFace = value => {
  try { familyOf(value); return true; } catch (e) { return false; }
};
const refuseNonFace = member => {
  throw new TypeErrorOf("Failed to execute '" + member + "' on 'FontFaceSet': parameter 1 is " +
                        "not of type 'FontFace'.");
};
const snapshot = () => {
  const all = [];
  setForEach(faces, face => append(all, face));
  return all;
};
class FontFaceSetImpl extends PlatformEventTarget {
  get size() { return setSize(faces); }
  add(face) {
    if (!isFontFace(face)) { refuseNonFace('add'); }
    setAdd(faces, face);
    return this;
  }
  delete(face) {
    if (!isFontFace(face)) { refuseNonFace('delete'); }
    return setDelete(faces, face);
  }
  has(face) {
    if (!isFontFace(face)) { refuseNonFace('has'); }
    return setHas(faces, face);
  }
  clear() {
    const all = [];
    setForEach(faces, face => append(all, face));
    for (let i = 0; i < all.length; ++i) { setDelete(faces, all[i]); }
  }
  forEach(callback, thisArg) {
    // A copy: the callback may change the set.
    const all = [];
    setForEach(faces, face => append(all, face));
    for (let i = 0; i < all.length; ++i) { callFunction(callback, thisArg, all[i], all[i], this); }
  }
  values() { return arrayValues(snapshot()); }
  keys() { return arrayValues(snapshot()); }
  entries() {
    const all = snapshot(), pairs = [];
    for (let i = 0; i < all.length; ++i) { append(pairs, [all[i], all[i]]); }
    return arrayValues(pairs);
  }
  get onloading() { return handlers.loading ?? null; }
  set onloading(value) { handlers.loading = value; }
  get onloadingdone() { return handlers.loadingdone ?? null; }
  set onloadingdone(value) { handlers.loadingdone = value; }
  get onloadingerror() { return handlers.loadingerror ?? null; }
  set onloadingerror(value) { handlers.loadingerror = value; }
  load(font, text) {
    const families = natives.families(font);
    const rules = natives.styleSheetFaces();
    for (let i = 0; i < rules.length; ++i) {
      const rule = rules[i];
      const key = rule.family + '\0' + rule.src;
      if (!mapHas(sheetFaces, key)) {
        mapSet(sheetFaces, key, newFontFace(rule.family, rule.src, undefined));
      }
    }
    // By index and through the captured builtins only: the page may have
    // replaced the iterators, the array methods, the faces' members, then()
    // and Promise.all. The faces load at once, so no promise waits on
    // another.
    const wanted = new SetOf();
    for (let i = 0; i < families.length; ++i) { setAdd(wanted, stringToLowerCase(families[i])); }
    const matching = [];
    const take = face => {
      if (setHas(wanted, stringToLowerCase(familyOf(face)))) { append(matching, face); }
    };
    setForEach(faces, take);
    mapForEach(sheetFaces, take);
    let allLoaded = true;
    for (let i = 0; i < matching.length; ++i) { allLoaded = loadFace(matching[i]) && allLoaded; }
    return allLoaded ? promiseResolve(matching) : promiseReject(networkError());
  }
  check(font, text) { return natives.check(font); }
  // Nothing is ever being fetched: the set is always loaded.
  get ready() { return readyPromise; }
  get status() { return 'loaded'; }
}
natives.implement('FontFaceSet', membersOf(FontFaceSetImpl.prototype));
fonts = make('FontFaceSet', new FontFaceSetImpl(), FontFaceSetInterface.prototype);
const readyPromise = promiseResolve(fonts);
natives.implement('Document', {get fonts() { return fonts; }});
