// FontFace over local() sources; url() sources are not fetched here and
// fail like an unreachable font.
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
let loadFace, isFontFace, familyOf;
class FontFace {
  #family; #sources; #status = 'unloaded'; #loaded = null;
  constructor(family, source, descriptors) {
    if (source === undefined) {
      throw new TypeErrorOf("Failed to construct 'FontFace': 2 arguments required, but only " +
                          (family === undefined ? 0 : 1) + ' present.');
    }
    this.#family = StringOf(family);
    this.#sources = typeof source === 'string' ? localNames(source) : [];
  }
  get family() { return this.#family; }
  get status() { return this.#status; }
  get loaded() { return this.#loaded || (this.#loaded = new PromiseOf(() => {})); }
  load() {
    if (this.#status === 'loaded' || this.#status === 'error') {
      return this.#status === 'loaded' ? promiseResolve(this)
                                       : promiseReject(domError('NetworkError', 'A network error occurred.'));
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
        face.#loaded = found ? promiseResolve(face)
                             : promiseReject(domError('NetworkError', 'A network error occurred.'));
      }
      return face.#status === 'loaded';
    };
    isFontFace = value => value !== null && typeof value === 'object' && #family in value;
    familyOf = face => face.#family;
  }
}
defineProperty(global, 'FontFace', {value: FontFace, writable: true, configurable: true});
const faces = new SetOf();
const fonts = global.document.fonts;
defineProperty(fonts, 'add', {value(face) {
  if (!isFontFace(face)) {
    throw new TypeErrorOf("Failed to execute 'add' on 'FontFaceSet': parameter 1 is not of type 'FontFace'.");
  }
  setAdd(faces, face);
  return fonts;
}});
defineProperty(fonts, 'delete', {value(face) { return setDelete(faces, face); }});
defineProperty(fonts, 'has', {value(face) { return setHas(faces, face); }});
defineProperty(fonts, 'size', {get() { return setSize(faces); }});
// The faces of the page's @font-face rules, one per rule for the document.
const sheetFaces = new MapOf();
defineProperty(fonts, 'load', {value(font) {
  let families;
  try { families = natives.families(StringOf(font)); } catch (e) { return promiseReject(e); }
  const rules = natives.styleSheetFaces();
  for (let i = 0; i < rules.length; ++i) {
    const rule = rules[i];
    const key = rule.family + '\0' + rule.src;
    if (!mapHas(sheetFaces, key)) { mapSet(sheetFaces, key, new FontFace(rule.family, rule.src)); }
  }
  // By index and through the captured builtins only: the page may have
  // replaced the iterators, the array methods, the faces' members, then()
  // and Promise.all. The faces load at once, so no promise waits on another.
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
  return allLoaded ? promiseResolve(matching)
                   : promiseReject(domError('NetworkError', 'A network error occurred.'));
}});
