// SVG's value types (svg_types.idl): numbers, lengths, angles, transforms
// and their lists, and the animated values elements hand out over their
// attributes. The glue has checked `this`, the arguments of these
// interfaces and the numbers' conversions (floats, finite) before any of
// this runs.
//
// An element's value reads its attribute at each use and writes it back
// at each change, so the attribute and the value never disagree; a value
// made by a factory keeps its own state until a list takes it.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const getAttributeOf = uncurry(originals['Element.prototype.getAttribute']);
const setAttributeOf = uncurry(originals['Element.prototype.setAttribute']);
const hasAttributeOf = uncurry(originals['Element.prototype.hasAttribute']);
const ownerSvgOf = uncurry(originals['get SVGElement.prototype.ownerSVGElement']);
const mathSqrt = originals['Math.sqrt'], mathPI = originals['Math.PI'], mathTan = originals['Math.tan'];
const mathCos = originals['Math.cos'], mathSin = originals['Math.sin'];
const mathFround = originals['Math.fround'];
const numberToPrecision = uncurry(originals['Number.prototype.toPrecision']);
const parseFloatOf = originals.parseFloat;
const kValueInterfaces = ['SVGNumber', 'SVGLength', 'SVGAngle', 'SVGTransform', 'SVGTransformList',
                          'SVGStringList', 'SVGAnimatedLength', 'SVGAnimatedNumber', 'SVGAnimatedString',
                          'SVGAnimatedEnumeration', 'SVGAnimatedRect', 'SVGPreserveAspectRatio',
                          'SVGAnimatedPreserveAspectRatio', 'SVGAnimatedTransformList'];
const protos = {__proto__: null};
for (let i = 0; i < kValueInterfaces.length; ++i) {
  protos[kValueInterfaces[i]] = originals[kValueInterfaces[i]].prototype;
}
// The canvas module's geometry interfaces, installed before this script.
const DOMMatrixOf = originals.DOMMatrix, DOMPointOf = originals.DOMPoint;
const DOMRectOf = originals.DOMRect;
const matrixFromMatrix = DOMMatrixOf.fromMatrix;
const matrixNames = ['a', 'b', 'c', 'd', 'e', 'f'];
const matrixGet = {__proto__: null}, matrixSet = {__proto__: null};
for (let i = 0; i < matrixNames.length; ++i) {
  const name = matrixNames[i];
  matrixGet[name] = uncurry(ownDescriptor(originals.DOMMatrixReadOnly.prototype, name).get);
  matrixSet[name] = uncurry(ownDescriptor(DOMMatrixOf.prototype, name).set);
}

function stateOf(map, self, interfaceName) {
  const state = self !== null && typeof self === 'object' ? weakMapGet(map, self) : undefined;
  if (state === undefined) { throw new TypeErrorOf('Illegal invocation: not a ' + interfaceName); }
  return state;
}
// A new object of the interface, branded, with its state.
function made(interfaceName, map, state) {
  const object = objectCreate(protos[interfaceName]);
  natives.brand(interfaceName, object);
  weakMapSet(map, object, state);
  return object;
}
const readOnlyError = name => domError('NoModificationAllowedError',
                                       'The ' + name + ' is read only (an animVal).');
const isSpace = c => c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f';
// A float written shortest (the fewest digits that read back as it).
function floatText(value) {
  if (value === 0) { return '0'; }
  for (let digits = 1; digits < 9; ++digits) {
    const text = numberToPrecision(value, digits);
    if (mathFround(parseFloatOf(text)) === value) { return StringOf(parseFloatOf(text)); }
  }
  return StringOf(value);
}
// One object per element and key, made on first use.
const perElement = new WeakMapOf();
function cached(element, key, make) {
  let byKey = weakMapGet(perElement, element);
  if (byKey === undefined) {
    byKey = {__proto__: null};
    weakMapSet(perElement, element, byKey);
  }
  let object = byKey[key];
  if (object === undefined) {
    object = make();
    byKey[key] = object;
  }
  return object;
}

// --- Numbers ------------------------------------------------------------------
// A number: a float at the text's start, trimmed of white space around it,
// and nothing else; null when the text is not one.
const numberPattern = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?/;
function readNumber(text, pos) {
  const match = regExpExec(numberPattern, stringSlice(text, pos));
  if (match === null) { return null; }
  const value = NumberOf(match[0]);
  return value === value && value !== 1 / 0 && value !== -1 / 0
      ? {__proto__: null, value, end: pos + match[0].length} : null;
}
function skipSpaces(text, pos) {
  while (pos < text.length && isSpace(text[pos])) { ++pos; }
  return pos;
}
// White space, and at most one comma among it.
function skipSeparator(text, pos) {
  pos = skipSpaces(text, pos);
  if (text[pos] === ',') { pos = skipSpaces(text, pos + 1); }
  return pos;
}

const numbers = new WeakMapOf();
natives.implement('SVGNumber', {
  get value() { return stateOf(numbers, this, 'SVGNumber').value; },
  set value(value) { stateOf(numbers, this, 'SVGNumber').value = value; },
});

// --- Lengths ------------------------------------------------------------------
// Units by unitType; the user units of one unit (percentages and the font
// units aside).
const lengthUnits = ['', '', '%', 'em', 'ex', 'px', 'cm', 'mm', 'in', 'pt', 'pc'];
const userUnitsPer = [0, 1, 0, 16, 8, 1, 96 / 2.54, 96 / 25.4, 96, 4 / 3, 16];
const kLengthNumber = 1, kLengthPercentage = 2;
// {value, unit} of a number followed by one of `units` (their index; a
// bare number is unit 1), or null.
function parseWithUnit(text, units) {
  const number = readNumber(text, skipSpaces(text, 0));
  if (number === null) { return null; }
  let end = number.end;
  while (end < text.length && !isSpace(text[end])) { ++end; }
  const suffix = stringToLowerCase(stringSlice(text, number.end, end));
  if (skipSpaces(text, end) !== text.length) { return null; }
  const unit = suffix === '' ? 1 : arrayIndexOf(units, suffix);
  return unit < 1 ? null : {__proto__: null, value: mathFround(number.value), unit};
}
const parseLength = text => parseWithUnit(text, lengthUnits);
const lengthText = length => floatText(length.value) + lengthUnits[length.unit];
// The width and height percentages are of: the nearest svg's attributes
// when they are plain lengths, else 300 by 150.
function viewportOf(element) {
  const svg = element === null ? null : ownerSvgOf(element);
  const side = (name, fallback) => {
    const length = svg === null ? null : parseLength(getAttributeOf(svg, name) || '');
    return length !== null && (length.unit === kLengthNumber || length.unit === 5) ? length.value : fallback;
  };
  return {__proto__: null, width: side('width', 300), height: side('height', 150)};
}
function percentBase(state) {
  const viewport = viewportOf(state.element);
  if (state.direction === 'x') { return viewport.width; }
  if (state.direction === 'y') { return viewport.height; }
  return mathSqrt(viewport.width * viewport.width + viewport.height * viewport.height) / mathSqrt(2);
}
const lengths = new WeakMapOf();
// A length's value: its attribute's (the initial value when absent or
// not a length), or its own.
function lengthValue(state) {
  if (state.element === null) { return state.own; }
  const parsed = parseLength(getAttributeOf(state.element, state.attribute) || '');
  return parsed !== null ? parsed : {__proto__: null, value: state.initial.value, unit: state.initial.unit};
}
function setLength(state, length) {
  if (state.readOnly) { throw readOnlyError('SVGLength'); }
  if (state.element === null) {
    state.own = length;
  } else {
    setAttributeOf(state.element, state.attribute, lengthText(length));
  }
}
function toUserUnits(state, length) {
  if (length.unit === kLengthPercentage) { return length.value / 100 * percentBase(state); }
  return length.value * userUnitsPer[length.unit];
}
function checkedLengthUnit(unitType) {
  if (unitType === 0 || unitType >= lengthUnits.length) {
    throw domError('NotSupportedError', 'The unit type ' + unitType + ' is not a length unit.');
  }
  return unitType;
}
const lengthOf = self => stateOf(lengths, self, 'SVGLength');
natives.implement('SVGLength', {
  get unitType() { return lengthValue(lengthOf(this)).unit; },
  get value() { const state = lengthOf(this); return mathFround(toUserUnits(state, lengthValue(state))); },
  set value(value) { setLength(lengthOf(this), {__proto__: null, value, unit: kLengthNumber}); },
  get valueInSpecifiedUnits() { return lengthValue(lengthOf(this)).value; },
  set valueInSpecifiedUnits(value) {
    const state = lengthOf(this);
    setLength(state, {__proto__: null, value, unit: lengthValue(state).unit});
  },
  get valueAsString() { return lengthText(lengthValue(lengthOf(this))); },
  set valueAsString(text) {
    const state = lengthOf(this);
    const parsed = parseLength(text);
    if (parsed === null) { throw domError('SyntaxError', "'" + text + "' is not a length."); }
    setLength(state, parsed);
  },
  newValueSpecifiedUnits(unitType, value) {
    const state = lengthOf(this);
    setLength(state, {__proto__: null, value, unit: checkedLengthUnit(unitType)});
  },
  convertToSpecifiedUnits(unitType) {
    const state = lengthOf(this);
    const unit = checkedLengthUnit(unitType);
    const user = toUserUnits(state, lengthValue(state));
    const per = unit === kLengthPercentage ? percentBase(state) / 100 : userUnitsPer[unit];
    setLength(state, {__proto__: null, value: mathFround(per === 0 ? 0 : user / per), unit});
  },
});
function newLength(element, attribute, direction, initial, readOnly) {
  return made('SVGLength', lengths, {__proto__: null, element, attribute, direction, initial, readOnly,
                                     own: {__proto__: null, value: 0, unit: kLengthNumber}});
}

// --- Angles -------------------------------------------------------------------
const angleUnits = ['', '', 'deg', 'rad', 'grad'];
const degreesPer = [0, 1, 1, 180 / mathPI, 0.9];
const angles = new WeakMapOf();
const angleOf = self => stateOf(angles, self, 'SVGAngle');
const parseAngle = text => parseWithUnit(text, angleUnits);
function checkedAngleUnit(unitType) {
  if (unitType === 0 || unitType >= angleUnits.length) {
    throw domError('NotSupportedError', 'The unit type ' + unitType + ' is not an angle unit.');
  }
  return unitType;
}
natives.implement('SVGAngle', {
  get unitType() { return angleOf(this).unit; },
  get value() { const state = angleOf(this); return mathFround(state.value * degreesPer[state.unit]); },
  set value(value) { const state = angleOf(this); state.value = value; state.unit = 1; },
  get valueInSpecifiedUnits() { return angleOf(this).value; },
  set valueInSpecifiedUnits(value) { angleOf(this).value = value; },
  get valueAsString() { const state = angleOf(this); return floatText(state.value) + angleUnits[state.unit]; },
  set valueAsString(text) {
    const state = angleOf(this);
    const parsed = parseAngle(text);
    if (parsed === null) { throw domError('SyntaxError', "'" + text + "' is not an angle."); }
    state.value = parsed.value;
    state.unit = parsed.unit;
  },
  newValueSpecifiedUnits(unitType, value) {
    const state = angleOf(this);
    state.unit = checkedAngleUnit(unitType);
    state.value = value;
  },
  convertToSpecifiedUnits(unitType) {
    const state = angleOf(this);
    const unit = checkedAngleUnit(unitType);
    state.value = mathFround(state.value * degreesPer[state.unit] / degreesPer[unit]);
    state.unit = unit;
  },
});

// --- Transforms ---------------------------------------------------------------
const kMatrix = 1, kTranslate = 2, kScale = 3, kRotate = 4, kSkewX = 5, kSkewY = 6;
const transforms = new WeakMapOf();
const radians = degrees => degrees * mathPI / 180;
// The state of a transform: its type and numbers (rotate's centre kept to
// write it back), the list it is in, the DOMMatrix it handed out and the
// numbers that matrix had then.
function transformState(type, m, angle, cx, cy) {
  return {__proto__: null, type, m, angle, cx, cy, list: null, readOnly: false,
          matrix: null, seen: null};
}
const identity = () => [1, 0, 0, 1, 0, 0];
function multiply(p, q) {
  return [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1],
          p[0] * q[2] + p[2] * q[3], p[1] * q[2] + p[3] * q[3],
          p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]];
}
// Quarter turns are exact (cos 90 is 0, not 6e-17).
function cosSin(angle) {
  const quarters = angle / 90;
  if (quarters === (quarters | 0)) {
    const turn = ((quarters % 4) + 4) % 4;
    return [[1, 0], [0, 1], [-1, 0], [0, -1]][turn];
  }
  const r = radians(angle);
  return [mathCos(r), mathSin(r)];
}
function rotation(angle, cx, cy) {
  const cs = cosSin(angle), cos = cs[0], sin = cs[1];
  return multiply(multiply([1, 0, 0, 1, cx, cy], [cos, sin, -sin, cos, 0, 0]), [1, 0, 0, 1, -cx, -cy]);
}
const transformOf = self => stateOf(transforms, self, 'SVGTransform');
// A change the page made through the handed-out matrix: the transform
// becomes that matrix (written to its list's attribute). True when there
// was one.
function adoptMatrix(state) {
  if (state.matrix === null) { return false; }
  let changed = false;
  const now = [];
  for (let i = 0; i < 6; ++i) {
    append(now, mathFround(matrixGet[matrixNames[i]](state.matrix)));
    if (now[i] !== state.seen[i]) { changed = true; }
  }
  if (!changed) { return false; }
  state.type = kMatrix;
  state.m = now;
  state.seen = now;
  state.angle = 0;
  return true;
}
function showMatrix(state) {
  if (state.matrix === null) { return; }
  state.seen = [];
  for (let i = 0; i < 6; ++i) {
    matrixSet[matrixNames[i]](state.matrix, state.m[i]);
    append(state.seen, mathFround(state.m[i]));
  }
}
// Before a transform is read: its list synchronised with the attribute,
// and the matrix's changes taken up.
function freshTransform(self) {
  const state = transformOf(self);
  if (state.list !== null) { syncList(state.list); }
  if (adoptMatrix(state) && state.list !== null) { writeList(state.list); }
  return state;
}
function changeTransform(self, type, m, angle, cx = 0, cy = 0) {
  const state = freshTransform(self);
  if (state.readOnly) { throw readOnlyError('SVGTransform'); }
  state.type = type;
  state.m = m;
  state.angle = angle;
  state.cx = cx;
  state.cy = cy;
  showMatrix(state);
  if (state.list !== null) { writeList(state.list); }
}
// A DOMMatrix2DInit's six numbers, through DOMMatrix.fromMatrix's
// conversion (a TypeError for inconsistent members).
function matrixNumbers(init) {
  const matrix = callFunction(matrixFromMatrix, DOMMatrixOf, init === undefined ? {} : init);
  const m = [];
  for (let i = 0; i < 6; ++i) { append(m, mathFround(matrixGet[matrixNames[i]](matrix))); }
  return m;
}
natives.implement('SVGTransform', {
  get type() { return freshTransform(this).type; },
  get matrix() {
    const state = freshTransform(this);
    if (state.matrix === null) {
      state.matrix = callFunction(matrixFromMatrix, DOMMatrixOf, {__proto__: null});
      showMatrix(state);
    }
    return state.matrix;
  },
  get angle() { return freshTransform(this).angle; },
  setMatrix(matrix) { changeTransform(this, kMatrix, matrixNumbers(matrix), 0); },
  setTranslate(tx, ty) { changeTransform(this, kTranslate, [1, 0, 0, 1, tx, ty], 0); },
  setScale(sx, sy) { changeTransform(this, kScale, [sx, 0, 0, sy, 0, 0], 0); },
  setRotate(angle, cx, cy) { changeTransform(this, kRotate, rotation(angle, cx, cy), angle, cx, cy); },
  setSkewX(angle) { changeTransform(this, kSkewX, [1, 0, mathTan(radians(angle)), 1, 0, 0], angle); },
  setSkewY(angle) { changeTransform(this, kSkewY, [1, mathTan(radians(angle)), 0, 1, 0, 0], angle); },
});
const newTransform = (type, m, angle, cx = 0, cy = 0) =>
  made('SVGTransform', transforms, transformState(type, m, angle, cx, cy));
function transformText(state) {
  const m = state.m, n = floatText;
  switch (state.type) {
    case kTranslate: return 'translate(' + n(mathFround(m[4])) + ' ' + n(mathFround(m[5])) + ')';
    case kScale: return 'scale(' + n(mathFround(m[0])) + ' ' + n(mathFround(m[3])) + ')';
    case kRotate:
      return 'rotate(' + n(mathFround(state.angle)) +
             (state.cx || state.cy ? ' ' + n(mathFround(state.cx)) + ' ' + n(mathFround(state.cy)) : '') + ')';
    case kSkewX: return 'skewX(' + n(mathFround(state.angle)) + ')';
    case kSkewY: return 'skewY(' + n(mathFround(state.angle)) + ')';
    default: {
      let text = 'matrix(';
      for (let i = 0; i < 6; ++i) { text += (i ? ' ' : '') + n(mathFround(m[i])); }
      return text + ')';
    }
  }
}
// A transform attribute's items as {type, m, angle, cx, cy}; an empty list
// when the text does not parse (the attribute then transforms nothing).
const transformNames = {__proto__: null, matrix: [kMatrix, 6, 6], translate: [kTranslate, 1, 2],
                        scale: [kScale, 1, 2], rotate: [kRotate, 1, 3], skewX: [kSkewX, 1, 1],
                        skewY: [kSkewY, 1, 1]};
// Past this many items an attribute is taken as not parsing.
const kMaxTransformItems = 10000;
function parseTransformList(text) {
  const items = [];
  let pos = skipSpaces(text, 0);
  while (pos < text.length) {
    let end = pos;
    while (end < text.length && text[end] !== '(' && !isSpace(text[end])) { ++end; }
    const shape = transformNames[stringSlice(text, pos, end)];
    pos = skipSpaces(text, end);
    if (shape === undefined || text[pos] !== '(' || items.length >= kMaxTransformItems) { return []; }
    pos = skipSpaces(text, pos + 1);
    const args = [];
    while (text[pos] !== ')') {
      if (args.length) { pos = skipSeparator(text, pos); }
      const number = readNumber(text, pos);
      if (number === null || args.length === shape[2]) { return []; }
      append(args, number.value);
      pos = skipSpaces(text, number.end);
    }
    if (args.length < shape[1] || (shape[0] === kRotate && args.length === 2) ||
        (shape[0] === kMatrix && args.length !== 6)) {
      return [];
    }
    const a = args;
    const item = {__proto__: null, type: shape[0], angle: 0, cx: 0, cy: 0};
    if (shape[0] === kMatrix) { item.m = [a[0], a[1], a[2], a[3], a[4], a[5]]; }
    else if (shape[0] === kTranslate) { item.m = [1, 0, 0, 1, a[0], a.length > 1 ? a[1] : 0]; }
    else if (shape[0] === kScale) { item.m = [a[0], 0, 0, a.length > 1 ? a[1] : a[0], 0, 0]; }
    else if (shape[0] === kRotate) {
      item.angle = a[0];
      if (a.length === 3) { item.cx = a[1]; item.cy = a[2]; }
      item.m = rotation(a[0], item.cx, item.cy);
    } else if (shape[0] === kSkewX) { item.angle = a[0]; item.m = [1, 0, mathTan(radians(a[0])), 1, 0, 0]; }
    else { item.angle = a[0]; item.m = [1, mathTan(radians(a[0])), 0, 1, 0, 0]; }
    append(items, item);
    pos = skipSeparator(text, pos + 1);
  }
  return items;
}

// A transform list: its element's attribute, parsed into items when the
// text changed since the last look; the items are reused by position.
const transformLists = new WeakMapOf();
const listOf = self => stateOf(transformLists, self, 'SVGTransformList');
function detach(item) {
  const state = weakMapGet(transforms, item);
  state.list = null;
  state.readOnly = false;
}
function syncList(list) {
  const text = getAttributeOf(list.element, list.attribute);
  if (text === list.text) { return; }
  list.text = text;
  const parsed = text === null ? [] : parseTransformList(text);
  while (list.items.length > parsed.length) {
    detach(list.items[list.items.length - 1]);
    list.items.length = list.items.length - 1;
  }
  for (let i = 0; i < parsed.length; ++i) {
    const p = parsed[i];
    if (i < list.items.length) {
      const state = weakMapGet(transforms, list.items[i]);
      state.type = p.type; state.m = p.m; state.angle = p.angle; state.cx = p.cx; state.cy = p.cy;
      showMatrix(state);
    } else {
      const item = newTransform(p.type, p.m, p.angle, p.cx, p.cy);
      const state = weakMapGet(transforms, item);
      state.list = list;
      state.readOnly = list.readOnly;
      append(list.items, item);
    }
  }
}
function writeList(list) {
  let text = '';
  for (let i = 0; i < list.items.length; ++i) {
    text += (i ? ' ' : '') + transformText(weakMapGet(transforms, list.items[i]));
  }
  setAttributeOf(list.element, list.attribute, text);
  list.text = getAttributeOf(list.element, list.attribute);
}
// The list synchronised, every item's matrix taken up.
function freshList(self, modifying) {
  const list = listOf(self);
  if (modifying && list.readOnly) { throw readOnlyError('SVGTransformList'); }
  syncList(list);
  let changed = false;
  for (let i = 0; i < list.items.length; ++i) {
    if (adoptMatrix(weakMapGet(transforms, list.items[i]))) { changed = true; }
  }
  if (changed) { writeList(list); }
  return list;
}
function checkedListIndex(list, index, method) {
  if (index >= list.items.length) {
    throw domError('IndexSizeError', "Failed to execute '" + method + "' on 'SVGTransformList': The index " +
                                     "provided (" + index + ") is greater than or equal to the maximum " +
                                     "bound (" + list.items.length + ").");
  }
  return index;
}
// The item a list takes: `item` itself when it is in no list, else a copy.
function taken(list, item) {
  const state = freshTransform(item);
  let result = item;
  if (state.list !== null) {
    result = newTransform(state.type, copyList(state.m), state.angle, state.cx, state.cy);
  }
  const resultState = weakMapGet(transforms, result);
  resultState.list = list;
  return result;
}
function consolidated(list) {
  let m = identity();
  for (let i = 0; i < list.items.length; ++i) { m = multiply(m, weakMapGet(transforms, list.items[i]).m); }
  return m;
}
natives.implement('SVGTransformList', {
  get length() { return freshList(this, false).items.length; },
  get numberOfItems() { return freshList(this, false).items.length; },
  clear() {
    const list = freshList(this, true);
    for (let i = 0; i < list.items.length; ++i) { detach(list.items[i]); }
    list.items = [];
    writeList(list);
  },
  initialize(item) {
    const list = freshList(this, true);
    const result = taken(list, item);
    for (let i = 0; i < list.items.length; ++i) { detach(list.items[i]); }
    list.items = [result];
    writeList(list);
    return result;
  },
  getItem(index) {
    const list = freshList(this, false);
    return list.items[checkedListIndex(list, index, 'getItem')];
  },
  insertItemBefore(item, index) {
    const list = freshList(this, true);
    const result = taken(list, item);
    const items = [];
    const at = index > list.items.length ? list.items.length : index;
    for (let i = 0; i <= list.items.length; ++i) {
      if (i === at) { append(items, result); }
      if (i < list.items.length) { append(items, list.items[i]); }
    }
    list.items = items;
    writeList(list);
    return result;
  },
  replaceItem(item, index) {
    const list = freshList(this, true);
    checkedListIndex(list, index, 'replaceItem');
    const result = taken(list, item);
    detach(list.items[index]);
    list.items[index] = result;
    writeList(list);
    return result;
  },
  removeItem(index) {
    const list = freshList(this, true);
    const removed = list.items[checkedListIndex(list, index, 'removeItem')];
    detach(removed);
    removeAt(list.items, index);
    writeList(list);
    return removed;
  },
  appendItem(item) {
    const list = freshList(this, true);
    const result = taken(list, item);
    append(list.items, result);
    writeList(list);
    return result;
  },
  createSVGTransformFromMatrix(matrix) {
    listOf(this);
    return newTransform(kMatrix, matrixNumbers(matrix), 0);
  },
  consolidate() {
    const list = freshList(this, true);
    if (list.items.length === 0) { return null; }
    const result = newTransform(kMatrix, consolidated(list), 0);
    for (let i = 0; i < list.items.length; ++i) { detach(list.items[i]); }
    weakMapGet(transforms, result).list = list;
    list.items = [result];
    writeList(list);
    return result;
  },
});
function transformList(element, attribute, readOnly) {
  return made('SVGTransformList', transformLists,
              {__proto__: null, element, attribute, readOnly, items: [], text: null});
}

// --- String lists -------------------------------------------------------------
// A conditional attribute's items (white-space separated, or comma
// separated, each trimmed, empty ones dropped), read and written each time.
const stringLists = new WeakMapOf();
const stringListOf = self => stateOf(stringLists, self, 'SVGStringList');
function itemsOf(state) {
  const text = getAttributeOf(state.element, state.attribute);
  const items = [];
  if (text === null) { return items; }
  let item = '';
  const flush = () => {
    const trimmed = stringTrim(item);
    if (trimmed !== '') { append(items, trimmed); }
    item = '';
  };
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (state.commas ? c === ',' : isSpace(c)) { flush(); } else { item += c; }
  }
  flush();
  return items;
}
function writeItems(state, items) {
  let text = '';
  for (let i = 0; i < items.length; ++i) { text += (i ? (state.commas ? ', ' : ' ') : '') + items[i]; }
  setAttributeOf(state.element, state.attribute, text);
}
function checkedIndex(items, index, method) {
  if (index >= items.length) {
    throw domError('IndexSizeError', "Failed to execute '" + method + "' on 'SVGStringList': " +
                                     "The index provided (" + index + ") is greater than the " +
                                     "maximum bound (" + items.length + ").");
  }
  return index;
}
natives.implement('SVGStringList', {
  get length() { return itemsOf(stringListOf(this)).length; },
  get numberOfItems() { return itemsOf(stringListOf(this)).length; },
  clear() { writeItems(stringListOf(this), []); },
  initialize(item) { writeItems(stringListOf(this), [item]); return item; },
  getItem(index) { const items = itemsOf(stringListOf(this)); return items[checkedIndex(items, index, 'getItem')]; },
  insertItemBefore(item, index) {
    const state = stringListOf(this), items = itemsOf(state), out = [];
    for (let i = 0; i < items.length; ++i) {
      if (i === index) { append(out, item); }
      append(out, items[i]);
    }
    if (index >= items.length) { append(out, item); }
    writeItems(state, out);
    return item;
  },
  replaceItem(item, index) {
    const state = stringListOf(this), items = itemsOf(state);
    items[checkedIndex(items, index, 'replaceItem')] = item;
    writeItems(state, items);
    return item;
  },
  removeItem(index) {
    const state = stringListOf(this), items = itemsOf(state);
    const removed = items[checkedIndex(items, index, 'removeItem')];
    removeAt(items, index);
    writeItems(state, items);
    return removed;
  },
  appendItem(item) {
    const state = stringListOf(this), items = itemsOf(state);
    append(items, item);
    writeItems(state, items);
    return item;
  },
});
const stringList = (element, attribute, commas) => cached(element, 'list:' + attribute, () =>
  made('SVGStringList', stringLists, {__proto__: null, element, attribute, commas}));

// --- Animated values ----------------------------------------------------------
const animated = new WeakMapOf();
const animatedOf = (self, name) => stateOf(animated, self, name);
natives.implement('SVGAnimatedLength', {
  get baseVal() { return animatedOf(this, 'SVGAnimatedLength').base; },
  get animVal() { return animatedOf(this, 'SVGAnimatedLength').anim; },
});
// rect's x is an x length, its height a y one; r and the like are of the
// diagonal.
function animatedLength(element, attribute, direction, initial = '0') {
  return cached(element, 'length:' + attribute, () => {
    const start = parseLength(initial);
    return made('SVGAnimatedLength', animated, {
      __proto__: null,
      base: newLength(element, attribute, direction, start, false),
      anim: newLength(element, attribute, direction, start, true),
    });
  });
}
// A number attribute: its float at the start, 0 when it has none.
function numberAttribute(element, attribute) {
  const text = getAttributeOf(element, attribute);
  if (text === null) { return 0; }
  const number = readNumber(text, skipSpaces(text, 0));
  return number === null || skipSpaces(text, number.end) !== text.length ? 0 : mathFround(number.value);
}
natives.implement('SVGAnimatedNumber', {
  get baseVal() { const state = animatedOf(this, 'SVGAnimatedNumber'); return numberAttribute(state.element, state.attribute); },
  set baseVal(value) { const state = animatedOf(this, 'SVGAnimatedNumber'); setAttributeOf(state.element, state.attribute, floatText(value)); },
  get animVal() { const state = animatedOf(this, 'SVGAnimatedNumber'); return numberAttribute(state.element, state.attribute); },
});
// A string attribute; href's falls back to xlink:href, which it writes
// while the element has no href.
function stringAttributeName(state) {
  if (state.fallback && !hasAttributeOf(state.element, state.attribute) &&
      hasAttributeOf(state.element, state.fallback)) {
    return state.fallback;
  }
  return state.attribute;
}
natives.implement('SVGAnimatedString', {
  get baseVal() { const state = animatedOf(this, 'SVGAnimatedString'); return getAttributeOf(state.element, stringAttributeName(state)) || ''; },
  set baseVal(value) { const state = animatedOf(this, 'SVGAnimatedString'); setAttributeOf(state.element, stringAttributeName(state), value); },
  get animVal() { const state = animatedOf(this, 'SVGAnimatedString'); return getAttributeOf(state.element, stringAttributeName(state)) || ''; },
});
const animatedString = (element, attribute, fallback = null) => cached(element, 'string:' + attribute, () =>
  made('SVGAnimatedString', animated, {__proto__: null, element, attribute, fallback}));
// An enumeration: keywords numbered from 1; absent is `initial`, a text
// no keyword matches is 0 (unknown).
function enumerationValue(state) {
  const text = getAttributeOf(state.element, state.attribute);
  if (text === null) { return state.initial; }
  return arrayIndexOf(state.keywords, stringTrim(text)) + 1;
}
natives.implement('SVGAnimatedEnumeration', {
  get baseVal() { return enumerationValue(animatedOf(this, 'SVGAnimatedEnumeration')); },
  set baseVal(value) {
    const state = animatedOf(this, 'SVGAnimatedEnumeration');
    if (value === 0 || value > state.keywords.length) {
      throw new TypeErrorOf('The value ' + value + ' names no keyword of ' + state.attribute + '.');
    }
    setAttributeOf(state.element, state.attribute, state.keywords[value - 1]);
  },
  get animVal() { return enumerationValue(animatedOf(this, 'SVGAnimatedEnumeration')); },
});
const animatedEnumeration = (element, attribute, keywords, initial) =>
  cached(element, 'enum:' + attribute, () =>
    made('SVGAnimatedEnumeration', animated, {__proto__: null, element, attribute, keywords, initial}));

natives.implement('SVGAnimatedRect', {
  get baseVal() { return animatedOf(this, 'SVGAnimatedRect').base; },
  get animVal() { return animatedOf(this, 'SVGAnimatedRect').anim; },
});
// The viewBox's rectangles read the attribute and (the base one) write it.
const viewBoxRect = natives.viewBoxRect;
function animatedViewBox(element) {
  return cached(element, 'viewBox', () => made('SVGAnimatedRect', animated, {
    __proto__: null,
    base: viewBoxRect(element, true),
    anim: viewBoxRect(element, false),
  }));
}

// preserveAspectRatio: "[align] [meet|slice]", xMidYMid meet when absent
// or when it does not parse.
const alignKeywords = ['none', 'xMinYMin', 'xMidYMin', 'xMaxYMin', 'xMinYMid', 'xMidYMid', 'xMaxYMid',
                       'xMinYMax', 'xMidYMax', 'xMaxYMax'];
function aspectRatioOf(element) {
  const text = getAttributeOf(element, 'preserveAspectRatio');
  const fallback = {__proto__: null, align: 6, meetOrSlice: 1};
  if (text === null) { return fallback; }
  const words = [];
  let word = '';
  for (let i = 0; i <= text.length; ++i) {
    if (i === text.length || isSpace(text[i])) {
      if (word !== '') { append(words, word); }
      word = '';
    } else {
      word += text[i];
    }
  }
  let at = words[0] === 'defer' ? 1 : 0;
  const align = arrayIndexOf(alignKeywords, words[at]) + 1;
  if (align === 0) { return fallback; }
  ++at;
  let meetOrSlice = 1;
  if (at < words.length) {
    meetOrSlice = words[at] === 'meet' ? 1 : words[at] === 'slice' ? 2 : 0;
    if (meetOrSlice === 0 || at + 1 < words.length) { return fallback; }
  }
  return {__proto__: null, align, meetOrSlice};
}
const aspectRatios = new WeakMapOf();
const aspectRatioState = self => stateOf(aspectRatios, self, 'SVGPreserveAspectRatio');
function setAspectRatio(self, name, value, last) {
  const state = aspectRatioState(self);
  if (state.readOnly) { throw readOnlyError('SVGPreserveAspectRatio'); }
  if (value === 0 || value > last) {
    throw new TypeErrorOf('The value ' + value + ' is not a ' + name + ' of preserveAspectRatio.');
  }
  const now = aspectRatioOf(state.element);
  now[name] = value;
  setAttributeOf(state.element, 'preserveAspectRatio',
                 alignKeywords[now.align - 1] + (now.meetOrSlice === 2 ? ' slice' : ' meet'));
}
natives.implement('SVGPreserveAspectRatio', {
  get align() { return aspectRatioOf(aspectRatioState(this).element).align; },
  set align(value) { setAspectRatio(this, 'align', value, alignKeywords.length); },
  get meetOrSlice() { return aspectRatioOf(aspectRatioState(this).element).meetOrSlice; },
  set meetOrSlice(value) { setAspectRatio(this, 'meetOrSlice', value, 2); },
});
natives.implement('SVGAnimatedPreserveAspectRatio', {
  get baseVal() { return animatedOf(this, 'SVGAnimatedPreserveAspectRatio').base; },
  get animVal() { return animatedOf(this, 'SVGAnimatedPreserveAspectRatio').anim; },
});
const animatedAspectRatio = element => cached(element, 'preserveAspectRatio', () =>
  made('SVGAnimatedPreserveAspectRatio', animated, {
    __proto__: null,
    base: made('SVGPreserveAspectRatio', aspectRatios, {__proto__: null, element, readOnly: false}),
    anim: made('SVGPreserveAspectRatio', aspectRatios, {__proto__: null, element, readOnly: true}),
  }));

natives.implement('SVGAnimatedTransformList', {
  get baseVal() { return animatedOf(this, 'SVGAnimatedTransformList').base; },
  get animVal() { return animatedOf(this, 'SVGAnimatedTransformList').anim; },
});
const animatedTransformList = (element, attribute) => cached(element, 'transform:' + attribute, () =>
  made('SVGAnimatedTransformList', animated, {
    __proto__: null,
    base: transformList(element, attribute, false),
    anim: transformList(element, attribute, true),
  }));

// --- The elements' members ------------------------------------------------------
natives.implement('SVGElement', {
  get className() { return animatedString(this, 'class'); },
});
natives.implement('SVGGraphicsElement', {
  get requiredExtensions() { return stringList(this, 'requiredExtensions', false); },
  get systemLanguage() { return stringList(this, 'systemLanguage', true); },
  get transform() { return animatedTransformList(this, 'transform'); },
});
natives.implement('SVGGeometryElement', {
  get pathLength() {
    return cached(this, 'pathLength', () =>
      made('SVGAnimatedNumber', animated, {__proto__: null, element: this, attribute: 'pathLength'}));
  },
});
// An svg's size is 100% when not given.
natives.implement('SVGSVGElement', {
  get x() { return animatedLength(this, 'x', 'x'); },
  get y() { return animatedLength(this, 'y', 'y'); },
  get width() { return animatedLength(this, 'width', 'x', '100%'); },
  get height() { return animatedLength(this, 'height', 'y', '100%'); },
  get viewBox() { return animatedViewBox(this); },
  get preserveAspectRatio() { return animatedAspectRatio(this); },
  createSVGNumber() { return made('SVGNumber', numbers, {__proto__: null, value: 0}); },
  createSVGLength() { return newLength(null, null, 'other', null, false); },
  createSVGAngle() { return made('SVGAngle', angles, {__proto__: null, value: 0, unit: 1}); },
  createSVGTransform() { return newTransform(kMatrix, identity(), 0); },
  createSVGTransformFromMatrix(matrix) { return newTransform(kMatrix, matrixNumbers(matrix), 0); },
  // The geometry members' results are made here too (svg_bindings.cc
  // passes the numbers; a page's call passes none).
  createSVGRect(x = 0, y = 0, width = 0, height = 0) { return new DOMRectOf(x, y, width, height); },
  createSVGPoint(x = 0, y = 0) { return new DOMPointOf(x, y); },
  createSVGMatrix(a = 1, b = 0, c = 0, d = 1, e = 0, f = 0) {
    return callFunction(matrixFromMatrix, DOMMatrixOf, {__proto__: null, a, b, c, d, e, f});
  },
});
natives.implement('SVGUseElement', {
  get x() { return animatedLength(this, 'x', 'x'); },
  get y() { return animatedLength(this, 'y', 'y'); },
  get width() { return animatedLength(this, 'width', 'x'); },
  get height() { return animatedLength(this, 'height', 'y'); },
  get href() { return animatedString(this, 'href', 'xlink:href'); },
});
function lengthMembers(table) {
  const members = objectCreate(null);
  const names = objectKeys(table);
  for (let i = 0; i < names.length; ++i) {
    const name = names[i], direction = table[name];
    defineProperty(members, name, {__proto__: null, get() { return animatedLength(this, name, direction); },
                                   enumerable: true, configurable: true});
  }
  return members;
}
natives.implement('SVGRectElement', lengthMembers({x: 'x', y: 'y', width: 'x', height: 'y', rx: 'x', ry: 'y'}));
natives.implement('SVGCircleElement', lengthMembers({cx: 'x', cy: 'y', r: 'other'}));
natives.implement('SVGEllipseElement', lengthMembers({cx: 'x', cy: 'y', rx: 'x', ry: 'y'}));
natives.implement('SVGLineElement', lengthMembers({x1: 'x', y1: 'y', x2: 'x', y2: 'y'}));
natives.implement('SVGForeignObjectElement', lengthMembers({x: 'x', y: 'y', width: 'x', height: 'y'}));
const imageMembers = lengthMembers({x: 'x', y: 'y', width: 'x', height: 'y'});
defineProperty(imageMembers, 'href', {__proto__: null, get() { return animatedString(this, 'href', 'xlink:href'); },
                                      enumerable: true, configurable: true});
natives.implement('SVGImageElement', imageMembers);
natives.implement('SVGClipPathElement', {
  get clipPathUnits() { return animatedEnumeration(this, 'clipPathUnits', ['userSpaceOnUse', 'objectBoundingBox'], 1); },
});
natives.implement('SVGTextContentElement', {
  get textLength() { return animatedLength(this, 'textLength', 'x'); },
  get lengthAdjust() { return animatedEnumeration(this, 'lengthAdjust', ['spacing', 'spacingAndGlyphs'], 1); },
});

// SVG's old names of the geometry interfaces.
define(global, 'SVGPoint', DOMPointOf);
define(global, 'SVGMatrix', DOMMatrixOf);
define(global, 'SVGRect', DOMRectOf);
