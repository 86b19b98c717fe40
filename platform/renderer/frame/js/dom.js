// DOM members written in script over the generated interfaces: an
// element's dataset, its data-* attributes by camel-cased name.
const ProxyOf = Proxy, ReflectOf = Reflect;
const elementPrototype = global.Element.prototype;
const getAttribute = uncurry(elementPrototype.getAttribute);
const setAttribute = uncurry(elementPrototype.setAttribute);
const removeAttribute = uncurry(elementPrototype.removeAttribute);
const getAttributeNames = uncurry(elementPrototype.getAttributeNames);
const toLowerCase = uncurry(String.prototype.toLowerCase);
const toUpperCase = uncurry(String.prototype.toUpperCase);
const stringSlice = uncurry(String.prototype.slice);
const startsWith = uncurry(String.prototype.startsWith);

const isAsciiLower = c => c >= 'a' && c <= 'z';
const isAsciiUpper = c => c >= 'A' && c <= 'Z';
// fooBar -> data-foo-bar; a '-' before a lower-case letter has no name.
function attributeOf(name) {
  let out = 'data-';
  for (let i = 0; i < name.length; ++i) {
    const c = name[i];
    if (c === '-' && i + 1 < name.length && isAsciiLower(name[i + 1])) {
      throw domError('SyntaxError', "Failed to set the '" + name + "' property on 'DOMStringMap': " +
                     "'" + name + "' is not a valid property name.");
    }
    out += isAsciiUpper(c) ? '-' + toLowerCase(c) : c;
  }
  return out;
}
// data-foo-bar -> fooBar; null for names that are not a data attribute's.
function propertyOf(attribute) {
  if (!startsWith(attribute, 'data-')) { return null; }
  const rest = stringSlice(attribute, 5);
  let out = '';
  for (let i = 0; i < rest.length; ++i) {
    if (rest[i] === '-' && i + 1 < rest.length && isAsciiLower(rest[i + 1])) {
      out += toUpperCase(rest[i + 1]);
      ++i;
    } else {
      out += rest[i];
    }
  }
  return out;
}
function dataNames(element) {
  const names = [];
  const attributes = getAttributeNames(element);
  for (let i = 0; i < attributes.length; ++i) {
    const name = propertyOf(attributes[i]);
    if (name !== null) { arrayPush(names, name); }
  }
  return names;
}

const datasets = new WeakMapOf();
function makeDataset(element) {
  return new ProxyOf(objectCreate(null), {
    get(target, name) {
      if (typeof name !== 'string') { return undefined; }
      const value = arrayIncludes(dataNames(element), name) ? getAttribute(element, attributeOf(name)) : null;
      return value === null ? undefined : value;
    },
    set(target, name, value) {
      if (typeof name !== 'string') { return false; }
      setAttribute(element, attributeOf(name), StringOf(value));
      return true;
    },
    deleteProperty(target, name) {
      if (typeof name === 'string' && arrayIncludes(dataNames(element), name)) {
        removeAttribute(element, attributeOf(name));
      }
      return true;
    },
    has(target, name) { return typeof name === 'string' && arrayIncludes(dataNames(element), name); },
    ownKeys() { return dataNames(element); },
    getOwnPropertyDescriptor(target, name) {
      if (typeof name !== 'string' || !arrayIncludes(dataNames(element), name)) { return undefined; }
      return {value: getAttribute(element, attributeOf(name)), writable: true, enumerable: true,
              configurable: true};
    },
    defineProperty() { return false; },
  });
}
function dataset() {
  let map = weakMapGet(datasets, this);
  if (!map) {
    // The brand check: a non-element `this` throws here.
    getAttributeNames(this);
    map = makeDataset(this);
    weakMapSet(datasets, this, map);
  }
  return map;
}
for (const name of ['HTMLElement', 'SVGElement']) {
  defineProperty(global[name].prototype, 'dataset', {get: dataset, enumerable: true, configurable: true});
}
