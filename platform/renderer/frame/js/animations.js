// Script animations of elements: element.animate() and getAnimations(),
// Animation with its play states, promises and events, KeyframeEffect with
// its keyframes and timing, and the document's timeline, behind the glue
// of animations.idl (which has checked `this` and converted the
// arguments); and the animations the style makes of them, CSS transitions
// and CSS animations, with their events. Run on first use
// (LazyPlatformScript), or once the document's style declares a
// transition or an animation: what it takes of the global comes from
// natives.originals, as it was before any page script.
//
// Time: a timeline's time is the window's clock (natives.now(), what
// performance.now() reads), fixed to the frame's time while a frame moves
// the animations. The world's animation frames (natives.requestTick) move
// them only while one runs or waits to start, or an event waits to be
// sent: a page where nothing animates has no frame for them. Each frame
// first starts (or pauses) the animations that wait, brings their finished
// states up to date, removes replaced ones and writes the values the
// animations give each target's properties (natives.setAnimatedStyle,
// which getComputedStyle reads); the promises settle; then the events
// queued since the last frame are sent, by their time and then in the
// animations' order; then the page's own frame callbacks run.
//
// Values: each keyframe's value is resolved as getComputedStyle would give
// it on the target (colours as rgb(), lengths in px) and interpolated
// number by number where both ends have the same shape ("rgba(0, 0, 0,
// 0.5)", "translateX(10px) scale(0.8)"); other values flip at the middle.
// Keyframes of the "add" and "accumulate" composites replace, as "replace"
// does; an effect on a pseudo-element gives no value.
//
// Bounds: a document holds kMaxAnimations animations that are not idle; one
// more stays idle (its play() and pause() do nothing; the style starts
// none). At most kMaxPendingEvents events wait to be sent; more are
// dropped. The style's lists (transition-property, animation-name...) are
// read up to kMaxListItems items. Each told once on the console.
const originals = natives.originals;
const EventOf = originals.Event, EventTargetOf = originals.EventTarget;
const isConnectedOf = uncurry(originals['get Node.prototype.isConnected']);
const ownerDocumentOf = uncurry(originals['get Node.prototype.ownerDocument']);
const containsOf = uncurry(originals['Node.prototype.contains']);
const mathRound = originals['Math.round'], mathFloor = originals['Math.floor'];
const mathAbs = originals['Math.abs'], mathMax = originals['Math.max'], mathMin = originals['Math.min'];
const isFiniteNumber = originals['Number.isFinite'];
const implementationOf = platformShared.implementationOf;
const kMaxAnimations = 10000;
const kMaxPendingEvents = 10000;

const prototypeOf = name => platformShared.interfaceObject(name).prototype;
// `object`, of the interface `name` (or of the prototype `new` was called
// with, a page's subclass).
function made(object, name, newTarget = undefined) {
  const prototype = newTarget !== undefined ? newTarget.prototype : undefined;
  setPrototypeOf(object, prototype !== null && typeof prototype === 'object' ? prototype : prototypeOf(name));
  natives.brand(name, object);
  return object;
}
const typeError = message => new TypeErrorOf(message);
const warned = objectCreate(null);
function warnOnce(key, message) {
  if (!warned[key]) {
    warned[key] = true;
    callFunction(consoleError, null, message);
  }
}
// A promise with its settling functions, and whether it has settled.
function newDeferred() {
  const deferred = {__proto__: null, promise: null, resolve: null, reject: null, settled: false};
  deferred.promise = new PromiseOf((resolve, reject) => {
    deferred.resolve = value => { deferred.settled = true; resolve(value); };
    deferred.reject = reason => { deferred.settled = true; reject(reason); };
  });
  return deferred;
}
const abortError = () => domError('AbortError', 'The animation was aborted.');
// Rejected with the promise marked handled: a page that never listens is
// told nothing. (Never through then(), which would ask the page's
// Promise.prototype for its constructor.)
function rejectHandled(deferred, reason) {
  natives.markHandled(deferred.promise);
  deferred.reject(reason);
}
const queueMicrotaskOf = originals.queueMicrotask;
const microtask = f => { callFunction(queueMicrotaskOf, global, f); };
function formatNumber(value) {
  const rounded = mathRound(value * 1e6) / 1e6;
  return rounded === 0 ? '0' : StringOf(rounded);
}

// --- Easing ------------------------------------------------------------------

const kNumberPattern = /^[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?$/;
const numberOfText = text => regExpTest(kNumberPattern, text) ? NumberOf(text) : null;
function cubicBezier(x1, y1, x2, y2) {
  const cx = 3 * x1, bx = 3 * (x2 - x1) - cx, ax = 1 - cx - bx;
  const cy = 3 * y1, by = 3 * (y2 - y1) - cy, ay = 1 - cy - by;
  const sampleX = t => ((ax * t + bx) * t + cx) * t;
  const sampleY = t => ((ay * t + by) * t + cy) * t;
  const slopeX = t => (3 * ax * t + 2 * bx) * t + cx;
  const solve = x => {
    let t = x;
    for (let i = 0; i < 8; ++i) {
      const error = sampleX(t) - x;
      if (mathAbs(error) < 1e-7) { return t; }
      const slope = slopeX(t);
      if (mathAbs(slope) < 1e-6) { break; }
      t -= error / slope;
    }
    let low = 0, high = 1;
    t = x;
    for (let i = 0; i < 40 && low < high; ++i) {
      const value = sampleX(t);
      if (mathAbs(value - x) < 1e-7) { return t; }
      if (x > value) { low = t; } else { high = t; }
      t = (low + high) / 2;
    }
    return t;
  };
  return x => {
    // Outside 0..1 (a keyframe easing given an overshooting progress):
    // along the tangent at the end.
    if (x < 0) {
      if (x1 > 0) { return y1 / x1 * x; }
      if (y1 === 0 && x2 > 0) { return y2 / x2 * x; }
      return 0;
    }
    if (x > 1) {
      if (x2 < 1) { return 1 + (y2 - 1) / (x2 - 1) * (x - 1); }
      if (y2 === 1 && x1 < 1) { return 1 + (y1 - 1) / (x1 - 1) * (x - 1); }
      return 1;
    }
    return sampleY(solve(x));
  };
}
function stepsFunction(count, position) {
  const jumps = position === 'jump-both' ? count + 1 : position === 'jump-none' ? count - 1 : count;
  const jumpsAtStart = position === 'start' || position === 'jump-start' || position === 'jump-both';
  return (x, before) => {
    let step = mathFloor(x * count);
    if (jumpsAtStart) { ++step; }
    if (before && (x * count) % 1 === 0) { --step; }
    if (x >= 0 && step < 0) { step = 0; }
    if (x <= 1 && step > jumps) { step = jumps; }
    return step / jumps;
  };
}
const kKeywordEasings = {
  __proto__: null,
  'linear': () => x => x,
  'ease': () => cubicBezier(0.25, 0.1, 0.25, 1),
  'ease-in': () => cubicBezier(0.42, 0, 1, 1),
  'ease-out': () => cubicBezier(0, 0, 0.58, 1),
  'ease-in-out': () => cubicBezier(0.42, 0, 0.58, 1),
};
const kStepPositions = ['start', 'end', 'jump-start', 'jump-end', 'jump-none', 'jump-both'];
// A CSS easing function of `text`: {text, at(x, before)} with its text as
// getTiming() gives it back, or null for text that is none.
function parseEasing(text) {
  const source = stringToLowerCase(stringTrim(text));
  const keyword = kKeywordEasings[source];
  if (keyword) { return {__proto__: null, text: source, at: keyword()}; }
  if (source === 'step-start') { return {__proto__: null, text: 'steps(1, start)', at: stepsFunction(1, 'start')}; }
  if (source === 'step-end') { return {__proto__: null, text: 'steps(1)', at: stepsFunction(1, 'end')}; }
  const open = stringIndexOf(source, '(');
  if (open < 0 || !stringEndsWith(source, ')')) { return null; }
  const name = stringTrim(stringSlice(source, 0, open));
  const parts = splitOn(stringSlice(source, open + 1, -1), ',');
  for (let i = 0; i < parts.length; ++i) { parts[i] = stringTrim(parts[i]); }
  if (name === 'cubic-bezier') {
    if (parts.length !== 4) { return null; }
    const n = [];
    for (let i = 0; i < 4; ++i) {
      const value = numberOfText(parts[i]);
      if (value === null || !isFiniteNumber(value)) { return null; }
      append(n, value);
    }
    if (n[0] < 0 || n[0] > 1 || n[2] < 0 || n[2] > 1) { return null; }
    return {__proto__: null, text: 'cubic-bezier(' + formatNumber(n[0]) + ', ' + formatNumber(n[1]) + ', ' +
                                    formatNumber(n[2]) + ', ' + formatNumber(n[3]) + ')',
            at: cubicBezier(n[0], n[1], n[2], n[3])};
  }
  if (name === 'steps') {
    if (parts.length < 1 || parts.length > 2) { return null; }
    const count = numberOfText(parts[0]);
    const position = parts.length === 2 ? parts[1] : 'end';
    if (count === null || count % 1 !== 0 || count < 1 || !arrayIncludes(kStepPositions, position) ||
        (position === 'jump-none' && count < 2)) {
      return null;
    }
    const shown = position === 'end' || position === 'jump-end' ? '' : ', ' + position;
    return {__proto__: null, text: 'steps(' + formatNumber(count) + shown + ')', at: stepsFunction(count, position)};
  }
  return null;
}
function easingOrThrow(text) {
  const easing = parseEasing(StringOf(text));
  if (easing === null) { throw typeError("'" + StringOf(text) + "' is not a valid value for easing"); }
  return easing;
}

// --- Timing ------------------------------------------------------------------

const kFillModes = ['none', 'forwards', 'backwards', 'both', 'auto'];
const kDirections = ['normal', 'reverse', 'alternate', 'alternate-reverse'];
const kComposites = ['replace', 'add', 'accumulate'];
// Checks the members given in `timing` (a converted dictionary: what it
// has), as updateTiming and the constructors do, and copies them into
// `into`. A TypeError for a duration that is negative, NaN or a string other
// than "auto", iterations negative or NaN, a negative iterationStart, or an
// easing that is none; nothing changes then.
function applyTiming(into, timing) {
  const checked = {__proto__: null};
  if (timing.duration !== undefined) {
    const duration = typeof timing.duration === 'number' ? timing.duration : StringOf(timing.duration);
    if (typeof duration === 'string') {
      if (duration !== 'auto') { throw typeError("Failed to set the duration: '" + duration + "' is not 'auto'"); }
    } else if (duration !== duration || duration < 0) {
      throw typeError('Failed to set the duration: ' + StringOf(duration) + ' is negative or NaN');
    }
    checked.duration = duration;
  }
  if (timing.iterations !== undefined) {
    if (timing.iterations !== timing.iterations || timing.iterations < 0) {
      throw typeError('Failed to set the iterations: ' + StringOf(timing.iterations) + ' is negative or NaN');
    }
    checked.iterations = timing.iterations;
  }
  if (timing.iterationStart !== undefined) {
    if (timing.iterationStart < 0) { throw typeError('Failed to set the iterationStart: it is negative'); }
    checked.iterationStart = timing.iterationStart;
  }
  if (timing.easing !== undefined) { checked.easing = easingOrThrow(timing.easing); }
  const names = ['delay', 'endDelay', 'fill', 'direction'];
  for (let i = 0; i < names.length; ++i) {
    if (timing[names[i]] !== undefined) { checked[names[i]] = timing[names[i]]; }
  }
  const keys = objectKeys(checked);
  for (let i = 0; i < keys.length; ++i) { into[keys[i]] = checked[keys[i]]; }
}
function defaultTiming() {
  return {__proto__: null, delay: 0, endDelay: 0, fill: 'auto', iterationStart: 0, iterations: 1,
          duration: 'auto', direction: 'normal', easing: parseEasing('linear')};
}
// The timing of the constructors' `options`: a number is the duration.
function timingOfOptions(options) {
  const timing = defaultTiming();
  if (typeof options === 'number') {
    applyTiming(timing, {__proto__: null, duration: options});
  } else if (options !== null && options !== undefined) {
    applyTiming(timing, options);
  }
  return timing;
}
const durationOf = timing => timing.duration === 'auto' ? 0 : timing.duration;
const activeDurationOf = timing => {
  const duration = durationOf(timing);
  return duration === 0 || timing.iterations === 0 ? 0 : duration * timing.iterations;
};
const endTimeOf = timing => mathMax(timing.delay + activeDurationOf(timing) + timing.endDelay, 0);

// What an effect's timing makes of `localTime` (null: none) for an
// animation running backwards or not: its phase, active time, overall and
// iteration progress, current iteration and (eased) progress, as
// getComputedTiming gives them.
function timingAt(timing, localTime, backwards) {
  const activeDuration = activeDurationOf(timing), endTime = endTimeOf(timing);
  const result = {__proto__: null, phase: 'none', activeTime: null, progress: null, currentIteration: null,
                  activeDuration, endTime, localTime};
  if (localTime === null) { return result; }
  const beforeActive = mathMax(mathMin(timing.delay, endTime), 0);
  const activeAfter = mathMax(mathMin(timing.delay + activeDuration, endTime), 0);
  let phase = 'active';
  if (localTime < beforeActive || (backwards && localTime === beforeActive)) {
    phase = 'before';
  } else if (localTime > activeAfter || (!backwards && localTime === activeAfter)) {
    phase = 'after';
  }
  result.phase = phase;
  const fill = timing.fill === 'auto' ? 'none' : timing.fill;
  let activeTime = null;
  if (phase === 'before') {
    if (fill === 'backwards' || fill === 'both') { activeTime = mathMax(localTime - timing.delay, 0); }
  } else if (phase === 'active') {
    activeTime = localTime - timing.delay;
  } else if (fill === 'forwards' || fill === 'both') {
    activeTime = mathMax(mathMin(localTime - timing.delay, activeDuration), 0);
  }
  result.activeTime = activeTime;
  if (activeTime === null) { return result; }
  const duration = durationOf(timing);
  let overall;
  if (duration === 0) {
    overall = phase === 'before' ? timing.iterationStart : timing.iterations + timing.iterationStart;
  } else {
    overall = activeTime / duration + timing.iterationStart;
  }
  let simple = overall === Infinity ? timing.iterationStart % 1 : overall % 1;
  if (simple === 0 && (phase === 'active' || phase === 'after') && activeTime === activeDuration &&
      timing.iterations !== 0) {
    simple = 1;
  }
  let iteration;
  if (phase === 'after' && timing.iterations === Infinity) {
    iteration = Infinity;
  } else if (simple === 1) {
    iteration = mathFloor(overall) - 1;
  } else {
    iteration = mathFloor(overall);
  }
  let forwards = true;
  if (timing.direction === 'reverse') {
    forwards = false;
  } else if (timing.direction === 'alternate' || timing.direction === 'alternate-reverse') {
    const odd = iteration !== Infinity && iteration % 2 === 1;
    forwards = timing.direction === 'alternate' ? !odd : odd;
  }
  const directed = forwards ? simple : 1 - simple;
  result.currentIteration = iteration;
  result.progress = timing.easing.at(directed, phase === 'before');
  return result;
}

// --- Keyframes ---------------------------------------------------------------

const isLowerLetter = c => c >= 'a' && c <= 'z';
const isUpperLetter = c => c >= 'A' && c <= 'Z';
// The CSS property a keyframe's member names ("backgroundColor",
// "cssFloat", "webkitTransform", "--custom"), or null for a member that
// names none (offset, easing, composite, a name with a dash).
function cssPropertyOf(name) {
  if (name === 'cssFloat') { return 'float'; }
  if (name === 'cssOffset') { return 'offset'; }
  if (stringStartsWith(name, '--')) { return name.length > 2 ? name : null; }
  if (name === 'offset' || name === 'easing' || name === 'composite' || name === 'float' ||
      name.length === 0 || !isLowerLetter(name[0])) {
    return null;
  }
  let css = '';
  for (let i = 0; i < name.length; ++i) {
    const c = name[i];
    if (isUpperLetter(c)) {
      css += '-' + stringToLowerCase(c);
    } else if (isLowerLetter(c) || (c >= '0' && c <= '9')) {
      css += c;
    } else {
      return null;
    }
  }
  return stringStartsWith(css, 'webkit-') ? '-' + css : css;
}
// The member name getKeyframes gives a CSS property.
function memberNameOf(css) {
  if (css === 'float') { return 'cssFloat'; }
  if (css === 'offset') { return 'cssOffset'; }
  if (stringStartsWith(css, '--')) { return css; }
  let name = '';
  let upper = false;
  for (let i = stringStartsWith(css, '-webkit-') ? 1 : 0; i < css.length; ++i) {
    if (css[i] === '-') { upper = true; continue; }
    name += upper ? stringToUpperCase(css[i]) : css[i];
    upper = false;
  }
  return name;
}
// The CSS properties an object's own enumerable members name, with the
// member names, in the order of the member names.
function propertiesOf(object) {
  const keys = objectKeys(object);
  const found = [];
  for (let i = 0; i < keys.length; ++i) {
    const css = cssPropertyOf(keys[i]);
    if (css !== null) { append(found, {__proto__: null, member: keys[i], css}); }
  }
  arraySort(found, (a, b) => a.member < b.member ? -1 : a.member > b.member ? 1 : 0);
  return found;
}
const compositeOrAuto = value => {
  if (value === undefined) { return 'auto'; }
  const text = StringOf(value);
  if (text !== 'auto' && !arrayIncludes(kComposites, text)) {
    throw typeError("The provided value '" + text + "' is not a valid composite operation");
  }
  return text;
};
// A keyframe's offset: null for none, else a number from 0 to 1.
function offsetOf(value) {
  if (value === undefined || value === null) { return null; }
  const offset = NumberOf(value);
  if (!isFiniteNumber(offset)) { throw typeError('The offset ' + StringOf(value) + ' is not a finite number'); }
  if (offset < 0 || offset > 1) { throw typeError('Offsets must be null or in the range [0,1].'); }
  return offset;
}
const newKeyframe = () => ({__proto__: null, offset: null, computedOffset: null, easingText: 'linear',
                            easing: null, composite: 'auto', values: objectCreate(null), properties: []});
function setKeyframeValue(keyframe, css, value) {
  if (keyframe.values[css] === undefined) { append(keyframe.properties, css); }
  keyframe.values[css] = value;
}
// A page's sequence (through its iterator, as Web IDL takes one) as a list.
function listOf(iterable) {
  const list = [];
  for (const item of iterable) { append(list, item); }
  return list;
}
const isIterableObject = value => value !== null && typeof value === 'object' &&
                                  typeof value[iteratorSymbol] === 'function';

// The keyframes of an array of keyframe objects.
function keyframesOfList(items) {
  const keyframes = [];
  for (let i = 0; i < items.length; ++i) {
    const item = items[i];
    if (item !== undefined && item !== null && typeof item !== 'object') {
      throw typeError('Failed to read the keyframes: a keyframe is not an object');
    }
    const keyframe = newKeyframe();
    if (item !== undefined && item !== null) {
      // The dictionary's members in their order, then the properties.
      keyframe.composite = compositeOrAuto(item.composite);
      keyframe.easingText = item.easing === undefined ? 'linear' : StringOf(item.easing);
      keyframe.offset = offsetOf(item.offset);
      const properties = propertiesOf(item);
      for (let p = 0; p < properties.length; ++p) {
        setKeyframeValue(keyframe, properties[p].css, StringOf(item[properties[p].member]));
      }
    }
    append(keyframes, keyframe);
  }
  return keyframes;
}
// One value or a sequence of them, as a list of converted values.
function valueOrList(value, convert) {
  if (value === undefined) { return []; }
  if (isIterableObject(value)) {
    const list = listOf(value);
    for (let i = 0; i < list.length; ++i) { list[i] = convert(list[i]); }
    return list;
  }
  return [convert(value)];
}
// The keyframes of an object of property value lists.
function keyframesOfObject(object) {
  const composites = valueOrList(object.composite, compositeOrAuto);
  const easings = valueOrList(object.easing, StringOf);
  const offsets = valueOrList(object.offset, offsetOf);
  const properties = propertiesOf(object);
  // Each property's values spread evenly from 0 to 1 (one value is at 1),
  // merged by offset.
  const byOffset = [];
  for (let p = 0; p < properties.length; ++p) {
    const values = valueOrList(object[properties[p].member], StringOf);
    for (let i = 0; i < values.length; ++i) {
      const at = values.length === 1 ? 1 : i / (values.length - 1);
      let keyframe = arrayFind(byOffset, k => k.computedOffset === at);
      if (keyframe === undefined) {
        keyframe = newKeyframe();
        keyframe.computedOffset = at;
        append(byOffset, keyframe);
      }
      setKeyframeValue(keyframe, properties[p].css, values[i]);
    }
  }
  arraySort(byOffset, (a, b) => a.computedOffset - b.computedOffset);
  for (let i = 0; i < byOffset.length; ++i) {
    const keyframe = byOffset[i];
    keyframe.computedOffset = null;
    if (i < offsets.length) { keyframe.offset = offsets[i]; }
    if (easings.length) { keyframe.easingText = easings[i % easings.length]; }
    if (composites.length) { keyframe.composite = composites[i % composites.length]; }
  }
  // Easings past the keyframes are checked too.
  for (let i = byOffset.length; i < easings.length; ++i) { easingOrThrow(easings[i]); }
  return byOffset;
}
// The keyframes of a keyframes argument (null: none), checked and with
// their computed offsets: a TypeError for a keyframe that is not an
// object, offsets out of 0..1 or out of order, an easing that is none, a
// composite that is none.
function processKeyframes(object) {
  if (object === null || object === undefined) { return []; }
  if (typeof object !== 'object' && typeof object !== 'function') {
    throw typeError('Failed to read the keyframes: not an object');
  }
  const method = object[iteratorSymbol];
  if (method !== undefined && method !== null && typeof method !== 'function') {
    throw typeError('Failed to read the keyframes: its @@iterator is not a function');
  }
  const keyframes = typeof method === 'function' ? keyframesOfList(listOf(object)) : keyframesOfObject(object);
  let previous = -Infinity;
  for (let i = 0; i < keyframes.length; ++i) {
    const offset = keyframes[i].offset;
    if (offset !== null) {
      if (offset < previous) { throw typeError('Offsets must be monotonically non-decreasing.'); }
      previous = offset;
    }
  }
  for (let i = 0; i < keyframes.length; ++i) { keyframes[i].easing = easingOrThrow(keyframes[i].easingText); }
  // The offsets left out: 0 and 1 at the ends (a lone keyframe is at 1),
  // spread evenly between those given.
  const count = keyframes.length;
  for (let i = 0; i < count; ++i) { keyframes[i].computedOffset = keyframes[i].offset; }
  if (count > 1 && keyframes[0].computedOffset === null) { keyframes[0].computedOffset = 0; }
  if (count > 0 && keyframes[count - 1].computedOffset === null) { keyframes[count - 1].computedOffset = 1; }
  let last = 0;
  for (let i = 1; i < count; ++i) {
    if (keyframes[i].computedOffset === null) { continue; }
    const from = keyframes[last].computedOffset, to = keyframes[i].computedOffset;
    for (let j = last + 1; j < i; ++j) { keyframes[j].computedOffset = from + (to - from) * (j - last) / (i - last); }
    last = i;
  }
  return keyframes;
}

// --- Values ------------------------------------------------------------------

const kNumberInText = /[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?/g;
// rgb(r, g, b) written as rgba(r, g, b, 1), so that colours of both
// forms interpolate.
function withAlpha(text) {
  let out = '', from = 0;
  for (;;) {
    const at = stringIndexOf(text, 'rgb(', from);
    if (at < 0 || (at > 0 && isLowerLetter(text[at - 1]))) { break; }
    const close = stringIndexOf(text, ')', at);
    if (close < 0) { break; }
    out += stringSlice(text, from, at) + 'rgba(' + stringSlice(text, at + 4, close) + ', 1)';
    from = close + 1;
  }
  return out + stringSlice(text, from);
}
function withoutFullAlpha(text) {
  let out = '', from = 0;
  for (;;) {
    const at = stringIndexOf(text, 'rgba(', from);
    if (at < 0) { break; }
    const close = stringIndexOf(text, ')', at);
    if (close < 0) { break; }
    const inner = stringSlice(text, at + 5, close);
    out += stringSlice(text, from, at) +
           (stringEndsWith(inner, ', 1') ? 'rgb(' + stringSlice(inner, 0, -3) + ')' : 'rgba(' + inner + ')');
    from = close + 1;
  }
  return out + stringSlice(text, from);
}
// The text between the numbers of `text`, and the numbers.
function shapeOf(text) {
  const parts = [], numbers = [];
  kNumberInText.lastIndex = 0;
  let from = 0;
  for (;;) {
    const match = regExpExec(kNumberInText, text);
    if (match === null) { break; }
    append(parts, stringSlice(text, from, match.index));
    append(numbers, NumberOf(match[0]));
    from = match.index + match[0].length;
    if (match[0].length === 0) { ++kNumberInText.lastIndex; }
  }
  append(parts, stringSlice(text, from));
  return {__proto__: null, parts, numbers};
}
// The transform functions of `list` ("translateY(20px) scale(0.8)") as
// the identity transform: "none" interpolates with a list as this does.
function identityOf(list) {
  let out = '', from = 0;
  for (;;) {
    const open = stringIndexOf(list, '(', from);
    const close = open < 0 ? -1 : stringIndexOf(list, ')', open);
    if (close < 0) { return stringTrim(stringSlice(list, from)) === '' ? out : null; }
    const name = stringTrim(stringSlice(list, from, open));
    const args = splitOn(stringSlice(list, open + 1, close), ',');
    let identity;
    if (stringStartsWith(name, 'scale')) {
      identity = '1';
      for (let i = 1; i < args.length; ++i) { identity += ', 1'; }
    } else if (name === 'matrix') {
      identity = '1, 0, 0, 1, 0, 0';
    } else if (name === 'matrix3d') {
      identity = '1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1';
    } else if (stringStartsWith(name, 'translate') || stringStartsWith(name, 'rotate') ||
               stringStartsWith(name, 'skew')) {
      // Each length or angle at zero, in its own unit.
      identity = '';
      for (let i = 0; i < args.length; ++i) {
        const shape = shapeOf(stringTrim(args[i]));
        if (shape.numbers.length !== 1) { return null; }
        identity += (i ? ', ' : '') + shape.parts[0] + '0' + shape.parts[1];
      }
    } else {
      return null;
    }
    out += (out ? ' ' : '') + name + '(' + identity + ')';
    from = close + 1;
  }
}
// `from` and `to` (computed values of `css`) at `t` between them.
function interpolate(from, to, t, css = '') {
  if (from === to) { return from; }
  // Visible all the way between visible and hidden.
  if (css === 'visibility' && (from === 'visible' || to === 'visible')) {
    return t <= 0 ? from : t >= 1 ? to : 'visible';
  }
  if (css === 'transform' && (from === 'none') !== (to === 'none')) {
    const identity = identityOf(from === 'none' ? to : from);
    if (identity !== null) {
      return interpolate(from === 'none' ? identity : from, to === 'none' ? identity : to, t);
    }
  }
  const a = shapeOf(withAlpha(from)), b = shapeOf(withAlpha(to));
  let same = a.numbers.length === b.numbers.length && a.numbers.length > 0;
  for (let i = 0; same && i < a.parts.length; ++i) { same = a.parts[i] === b.parts[i]; }
  if (!same) { return t < 0.5 ? from : to; }
  let out = '';
  let colourChannel = -1;
  for (let i = 0; i < a.numbers.length; ++i) {
    const part = a.parts[i];
    // Numbers of an rgba() are channels (whole, 0 to 255) and an alpha (0
    // to 1).
    for (let c = 0; c < part.length; ++c) {
      if (stringStartsWith(stringSlice(part, c), 'rgba(')) { colourChannel = 0; }
      if (part[c] === ')') { colourChannel = -1; }
    }
    let value = a.numbers[i] + (b.numbers[i] - a.numbers[i]) * t;
    if (colourChannel >= 0 && colourChannel < 3) {
      value = mathMin(255, mathMax(0, mathRound(value)));
    } else if (colourChannel === 3) {
      value = mathMin(1, mathMax(0, value));
    }
    if (colourChannel >= 0) { ++colourChannel; }
    out += part + formatNumber(value);
  }
  return withoutFullAlpha(out + a.parts[a.parts.length - 1]);
}
// The value of `css` an effect gives its target at `progress`, from its
// keyframes that have the property (an end without one is the value
// beneath the animations); `resolve(value or null)` gives a computed value.
function propertyValueAt(keyframes, css, progress, before, resolve) {
  const frames = [];
  for (let i = 0; i < keyframes.length; ++i) {
    if (keyframes[i].values[css] !== undefined) { append(frames, keyframes[i]); }
  }
  if (!frames.length) { return null; }
  const valueOf = frame => frame === null ? resolve(null) : resolve(frame.values[css]);
  const first = frames[0], last = frames[frames.length - 1];
  if (progress < 0 && frames.length > 1 && frames[1].computedOffset === 0 && first.computedOffset === 0) {
    return valueOf(first);
  }
  if (progress >= 1 && frames.length > 1 && frames[frames.length - 2].computedOffset === 1 &&
      last.computedOffset === 1) {
    return valueOf(last);
  }
  // With the ends the keyframes leave out (their value the underlying one).
  const points = [];
  if (first.computedOffset !== 0) { append(points, {__proto__: null, offset: 0, frame: null, easing: null}); }
  for (let i = 0; i < frames.length; ++i) {
    append(points, {__proto__: null, offset: frames[i].computedOffset, frame: frames[i], easing: frames[i].easing});
  }
  if (last.computedOffset !== 1) { append(points, {__proto__: null, offset: 1, frame: null, easing: null}); }
  let start = 0;
  for (let i = 0; i < points.length - 1; ++i) {
    if (points[i].offset <= progress && points[i].offset < 1) { start = i; }
  }
  const end = mathMin(start + 1, points.length - 1);
  const span = points[end].offset - points[start].offset;
  let local = span === 0 ? 0 : (progress - points[start].offset) / span;
  if (points[start].easing !== null) { local = points[start].easing.at(local, before); }
  return interpolate(valueOf(points[start].frame), valueOf(points[end].frame), local, css);
}

// --- Timelines ---------------------------------------------------------------

// A timeline's time: while animations move, that of the last frame that
// moved them (what their values on the page are of), else the clock's.
let frameTime = null, moving = false;
const clockNow = () => moving && frameTime !== null ? frameTime : natives.now();
let isTimeline = value => false;
class TimelineImpl {
  #originTime;
  constructor(originTime) { this.#originTime = originTime; }
  get currentTime() { return clockNow() - this.#originTime; }
  static {
    isTimeline = value => value !== null && typeof value === 'object' && #originTime in value;
  }
}
let documentTimeline = null;
const theDocumentTimeline = () =>
    documentTimeline || (documentTimeline = made(new TimelineImpl(0), 'DocumentTimeline'));
const timelineTime = timeline => timeline === null ? null : timeline.currentTime;
// A page's timeline argument: undefined is the document's.
function timelineArgument(value) {
  if (value === undefined) { return theDocumentTimeline(); }
  if (value === null) { return null; }
  if (!isTimeline(value)) { throw typeError("Failed to set the timeline: not an AnimationTimeline"); }
  return value;
}

// --- Effects -----------------------------------------------------------------

let effectAnimation, setEffectAnimation, effectKeyframes, effectTiming, effectTarget, effectPseudo;
let effectComposite;
let onEffectChange = effect => {};
class EffectImpl {
  #timing;
  #keyframes = [];
  #target = null;
  #pseudoElement = null;
  #composite = 'replace';
  #animation = null;
  constructor(target, keyframes, timing, composite, pseudoElement) {
    this.#target = target;
    this.#keyframes = keyframes;
    this.#timing = timing;
    this.#composite = composite;
    this.#pseudoElement = pseudoElement;
  }
  getTiming() {
    const t = this.#timing;
    return {delay: t.delay, direction: t.direction, duration: t.duration, easing: t.easing.text,
            endDelay: t.endDelay, fill: t.fill, iterationStart: t.iterationStart, iterations: t.iterations};
  }
  getComputedTiming() {
    const t = this.#timing;
    const animation = this.#animation;
    const computed = timingAt(t, animation === null ? null : animationCurrentTime(animation),
                              animation !== null && animationRate(animation) < 0);
    return {delay: t.delay, direction: t.direction, duration: durationOf(t), easing: t.easing.text,
            endDelay: t.endDelay, fill: t.fill === 'auto' ? 'none' : t.fill, iterationStart: t.iterationStart,
            iterations: t.iterations, activeDuration: computed.activeDuration,
            currentIteration: computed.currentIteration, endTime: computed.endTime,
            localTime: computed.localTime, progress: computed.progress};
  }
  updateTiming(timing) {
    applyTiming(this.#timing, timing);
    onEffectChange(this);
  }
  get target() { return this.#target; }
  set target(target) {
    const old = this.#target;
    this.#target = target;
    onEffectChange(this, old);
  }
  get pseudoElement() { return this.#pseudoElement; }
  set pseudoElement(value) {
    this.#pseudoElement = pseudoElementOf(value);
    onEffectChange(this);
  }
  get composite() { return this.#composite; }
  set composite(value) { this.#composite = value; }
  getKeyframes() {
    const list = [];
    const frames = this.#keyframes;
    for (let i = 0; i < frames.length; ++i) {
      const frame = frames[i];
      const out = {offset: frame.offset, computedOffset: frame.computedOffset, easing: frame.easing.text,
                   composite: frame.composite};
      for (let p = 0; p < frame.properties.length; ++p) {
        const css = frame.properties[p];
        defineData(out, memberNameOf(css), frame.values[css]);
      }
      append(list, out);
    }
    return list;
  }
  setKeyframes(keyframes) {
    this.#keyframes = processKeyframes(keyframes);
    onEffectChange(this);
  }
  static {
    effectAnimation = effect => effect.#animation;
    setEffectAnimation = (effect, animation) => { effect.#animation = animation; };
    effectKeyframes = effect => effect.#keyframes;
    effectTiming = effect => effect.#timing;
    effectTarget = effect => effect.#target;
    effectPseudo = effect => effect.#pseudoElement;
    effectComposite = effect => effect.#composite;
  }
}
const kPseudoElements = ['::before', '::after', '::marker', ':before', ':after'];
function pseudoElementOf(value) {
  if (value === null || value === undefined) { return null; }
  if (!arrayIncludes(kPseudoElements, value)) {
    throw domError('SyntaxError', "'" + value + "' is not a valid pseudo-element.");
  }
  return value[1] === ':' ? value : ':' + value;
}
function newEffect(target, keyframes, options) {
  const timing = timingOfOptions(options);
  const dictionary = options !== null && typeof options === 'object';
  const pseudo = pseudoElementOf(dictionary ? options.pseudoElement : null);
  const composite = dictionary && options.composite !== undefined ? options.composite : 'replace';
  return new EffectImpl(target, processKeyframes(keyframes), timing, composite, pseudo);
}
const isEffect = value => {
  try { effectTiming(value); return true; } catch (e) { return false; }
};
function copyEffect(source) {
  const timing = objectCreate(null);
  const from = effectTiming(source);
  const keys = objectKeys(from);
  for (let i = 0; i < keys.length; ++i) { timing[keys[i]] = from[keys[i]]; }
  const frames = effectKeyframes(source), copies = [];
  for (let i = 0; i < frames.length; ++i) {
    const copy = newKeyframe();
    const names = objectKeys(frames[i]);
    for (let n = 0; n < names.length; ++n) { copy[names[n]] = frames[i][names[n]]; }
    copy.values = objectCreate(null);
    copy.properties = copyList(frames[i].properties);
    for (let p = 0; p < copy.properties.length; ++p) {
      copy.values[copy.properties[p]] = frames[i].values[copy.properties[p]];
    }
    append(copies, copy);
  }
  return new EffectImpl(effectTarget(source), copies, timing, effectComposite(source), effectPseudo(source));
}

// --- The document's animations ------------------------------------------------

// The animations that are not idle, and those of each target in the
// order made (their composite order): a list of links {animation, token},
// a link standing while its animation's link token is its own (one that
// leaves its target is dropped once half its target's list has gone).
// A target's values come from the latest kMaxSampledPerTarget animations
// on it, the later over the earlier.
const kMaxSampledPerTarget = 64;
const live = new SetOf();
const byTarget = new MapOf();
const pendingEvents = [];
let tickAsked = false, inFrame = false;
function wake() {
  if (!tickAsked) {
    tickAsked = true;
    natives.requestTick();
  }
}
// `scheduled`: when it is due (null: now).
function queueEvent(animation, type, currentTime, timelineTimeValue, scheduled = null) {
  if (pendingEvents.length >= kMaxPendingEvents) {
    warnOnce('events', 'Animation events dropped: more than ' + kMaxPendingEvents + ' wait to be sent.');
    return;
  }
  const init = objectCreate(null);
  init.currentTime = currentTime;
  init.timelineTime = timelineTimeValue;
  append(pendingEvents, {__proto__: null, animation, type, init, time: scheduled === null ? clockNow() : scheduled,
                         order: animationOrder(animation), sequence: pendingEvents.length,
                         target: animation, interfaceName: 'AnimationPlaybackEvent'});
  // A frame moving the animations sends them itself.
  if (!inFrame) { wake(); }
}

let animationCurrentTime, animationRate, animationOrder, animationNeedsFrame, animationOnFrame;
let animationInEffect, animationTarget, animationUpdate, animationRemoved, animationReplaceable;
let animationMarkRemoved, animationStart, linkStands, animationRetire;
let animationSetOrder, animationPlayState, animationStartTime, animationPauseByStyle, animationPlayByStyle;
let nextOrder = 0;
class AnimationImpl extends EventTargetOf {
  #order = nextOrder++;
  #id = '';
  #effect = null;
  #timeline = null;
  #startTime = null;
  #holdTime = null;
  #playbackRate = 1;
  #pendingRate = null;
  // 'play', 'pause' or null.
  #pendingTask = null;
  #ready = null;
  #finished = newDeferred();
  #finishQueued = false;
  #previousCurrentTime = null;
  #replaceState = 'active';
  #linkedTarget = null;
  #linkToken = null;

  constructor(effect, timeline) {
    super();
    this.#ready = newDeferred();
    this.#ready.resolve(this);
    this.#timeline = timeline;
    if (effect !== null) { this.#setEffect(effect); }
  }

  // -- The times.
  #timelineTime() { return timelineTime(this.#timeline); }
  #currentTimeFrom(holdTime) {
    if (holdTime !== null) { return holdTime; }
    const time = this.#timelineTime();
    if (time === null || this.#startTime === null) { return null; }
    return (time - this.#startTime) * this.#playbackRate;
  }
  #currentTime() { return this.#currentTimeFrom(this.#holdTime); }
  #endTime() { return this.#effect === null ? 0 : endTimeOf(effectTiming(this.#effect)); }
  #effectiveRate() { return this.#pendingRate !== null ? this.#pendingRate : this.#playbackRate; }
  #applyPendingRate() {
    if (this.#pendingRate !== null) {
      this.#playbackRate = this.#pendingRate;
      this.#pendingRate = null;
    }
  }
  #playState() {
    const current = this.#currentTime();
    if (current === null && this.#startTime === null && this.#pendingTask === null) { return 'idle'; }
    if (this.#pendingTask === 'pause' || (this.#startTime === null && this.#pendingTask !== 'play')) {
      return 'paused';
    }
    const rate = this.#effectiveRate();
    if (current !== null && ((rate > 0 && current >= this.#endTime()) || (rate < 0 && current <= 0))) {
      return 'finished';
    }
    return 'running';
  }

  // -- Its place among the document's animations.
  // Whether it may leave idle (the document holds one more).
  #admit() {
    if (setHas(live, this)) { return true; }
    if (setSize(live) >= kMaxAnimations) {
      warnOnce('animations', 'Animation not started: the document already holds ' + kMaxAnimations + ' animations.');
      return false;
    }
    setAdd(live, this);
    this.#relink();
    return true;
  }
  #retire() {
    setDelete(live, this);
    this.#relink();
  }
  // In the list of its effect's target while it is live.
  #relink() {
    const target = setHas(live, this) && this.#effect !== null ? effectTarget(this.#effect) : null;
    const old = this.#linkedTarget;
    if (old === target) { return; }
    if (old !== null) {
      const links = mapGet(byTarget, old);
      this.#linkToken = null;
      if (++links.dropped * 2 > links.list.length) { compactLinks(old, links); }
    }
    this.#linkedTarget = target;
    if (target !== null) {
      let links = mapGet(byTarget, target);
      if (links === undefined) { mapSet(byTarget, target, links = {__proto__: null, list: [], dropped: 0}); }
      const link = {__proto__: null, animation: this, token: {}};
      this.#linkToken = link.token;
      const list = links.list;
      let at = list.length;
      while (at > 0 && list[at - 1].animation.#order > this.#order) { --at; }
      append(list, link);
      for (let i = list.length - 1; i > at; --i) { list[i] = list[i - 1]; }
      list[at] = link;
    }
    if (old !== null) { sampleTarget(old); }
  }
  #changed() {
    this.#relink();
    if (this.#linkedTarget !== null) { sampleTarget(this.#linkedTarget); }
    if (this.#needsFrame()) { wake(); }
  }
  #needsFrame() {
    return this.#pendingTask !== null ||
           (this.#playState() === 'running' && this.#timeline !== null && this.#playbackRate !== 0);
  }

  // -- The procedures of its state.
  #setEffect(effect) {
    const previous = effect === null ? null : effectAnimation(effect);
    if (previous !== null && previous !== this) { previous.#assignEffect(null); }
    if (this.#effect !== null) { setEffectAnimation(this.#effect, null); }
    this.#effect = effect;
    if (effect !== null) { setEffectAnimation(effect, this); }
  }
  #assignEffect(effect) {
    if (effect === this.#effect) { return; }
    this.#setEffect(effect);
    this.#updateFinishedState(false, false);
    this.#changed();
  }
  #resolveReady() {
    if (!this.#ready.settled) { this.#ready.resolve(this); }
  }
  #newReady() {
    this.#ready = newDeferred();
  }
  #updateFinishedState(didSeek, synchronously) {
    const unconstrained = didSeek ? this.#currentTime() : this.#currentTimeFrom(null);
    if (unconstrained !== null && this.#startTime !== null && this.#pendingTask === null) {
      const end = this.#endTime();
      if (this.#playbackRate > 0 && unconstrained >= end) {
        this.#holdTime = didSeek ? unconstrained
            : (this.#previousCurrentTime === null ? end : mathMax(this.#previousCurrentTime, end));
      } else if (this.#playbackRate < 0 && unconstrained <= 0) {
        this.#holdTime = didSeek ? unconstrained
            : (this.#previousCurrentTime === null ? 0 : mathMin(this.#previousCurrentTime, 0));
      } else if (this.#playbackRate !== 0 && this.#timeline !== null) {
        if (didSeek && this.#holdTime !== null) {
          this.#startTime = this.#timelineTime() - this.#holdTime / this.#playbackRate;
        }
        this.#holdTime = null;
      }
    }
    this.#previousCurrentTime = this.#currentTime();
    const finished = this.#playState() === 'finished';
    if (finished && !this.#finished.settled) {
      if (synchronously) {
        this.#finishNotification();
      } else if (!this.#finishQueued) {
        this.#finishQueued = true;
        microtask(() => {
          this.#finishQueued = false;
          this.#finishNotification();
        });
      }
    }
    if (!finished && this.#finished.settled) {
      this.#finished = newDeferred();
    }
  }
  #finishNotification() {
    if (this.#playState() !== 'finished' || this.#finished.settled) { return; }
    this.#finished.resolve(this);
    // Sent at the time it reached its end (or its start, backwards), as
    // the timeline has it.
    const rate = this.#playbackRate;
    const at = this.#startTime === null || rate === 0 ? null
        : rate > 0 ? this.#startTime + this.#endTime() / rate : this.#startTime;
    queueEvent(this, 'finish', this.#currentTime(), this.#timelineTime(), at);
  }
  // The silent part of setting the current time.
  #seek(seekTime) {
    if (seekTime === null) {
      if (this.#currentTime() !== null) { throw typeError('The current time cannot be made unresolved.'); }
      return;
    }
    if (this.#holdTime !== null || this.#startTime === null || this.#timeline === null ||
        this.#playbackRate === 0) {
      this.#holdTime = seekTime;
    } else {
      this.#startTime = this.#timelineTime() - seekTime / this.#playbackRate;
    }
    if (this.#timeline === null) { this.#startTime = null; }
    this.#previousCurrentTime = null;
  }
  #play(autoRewind) {
    const abortedPause = this.#pendingTask === 'pause';
    let hasPendingReady = false;
    let seekTime = null;
    const rate = this.#effectiveRate();
    const current = this.#currentTime(), end = this.#endTime();
    if (autoRewind && rate >= 0 && (current === null || current < 0 || current >= end)) {
      seekTime = 0;
    } else if (autoRewind && rate < 0 && (current === null || current <= 0 || current > end)) {
      if (end === Infinity) {
        throw domError('InvalidStateError', 'Cannot play reversed Animation with infinite target effect end.');
      }
      seekTime = end;
    }
    if (seekTime === null && this.#startTime === null && current === null) { seekTime = 0; }
    if (!this.#admit()) { return; }
    if (seekTime !== null) { this.#holdTime = seekTime; }
    if (this.#holdTime !== null) { this.#startTime = null; }
    if (this.#pendingTask !== null) {
      this.#pendingTask = null;
      hasPendingReady = true;
    }
    if (this.#holdTime === null && seekTime === null && !abortedPause && this.#pendingRate === null) {
      return;
    }
    if (!hasPendingReady) { this.#newReady(); }
    this.#pendingTask = 'play';
    this.#updateFinishedState(false, false);
  }
  #pause() {
    if (this.#pendingTask === 'pause' || this.#playState() === 'paused') { return; }
    let seekTime = null;
    if (this.#currentTime() === null) {
      if (this.#playbackRate >= 0) {
        seekTime = 0;
      } else {
        if (this.#endTime() === Infinity) {
          throw domError('InvalidStateError', 'Cannot pause, Animation has infinite target effect end.');
        }
        seekTime = this.#endTime();
      }
    }
    if (!this.#admit()) { return; }
    if (seekTime !== null) { this.#holdTime = seekTime; }
    let hasPendingReady = false;
    if (this.#pendingTask === 'play') {
      this.#pendingTask = null;
      hasPendingReady = true;
    }
    if (!hasPendingReady) { this.#newReady(); }
    this.#pendingTask = 'pause';
    this.#updateFinishedState(false, false);
  }
  // A pending task, run as the animation is ready at `readyTime`.
  #runPendingTask(readyTime) {
    if (this.#pendingTask === 'play') {
      if (this.#holdTime !== null) {
        this.#applyPendingRate();
        this.#startTime = this.#playbackRate === 0 ? readyTime : readyTime - this.#holdTime / this.#playbackRate;
        if (this.#playbackRate !== 0) { this.#holdTime = null; }
      } else if (this.#startTime !== null && this.#pendingRate !== null) {
        const currentAtReady = (readyTime - this.#startTime) * this.#playbackRate;
        this.#applyPendingRate();
        if (this.#playbackRate === 0) {
          this.#holdTime = currentAtReady;
          this.#startTime = readyTime;
        } else {
          this.#startTime = readyTime - currentAtReady / this.#playbackRate;
        }
      }
    } else if (this.#pendingTask === 'pause') {
      if (this.#startTime !== null && this.#holdTime === null) {
        this.#holdTime = (readyTime - this.#startTime) * this.#playbackRate;
      }
      this.#applyPendingRate();
      this.#startTime = null;
    }
    this.#pendingTask = null;
    this.#resolveReady();
    this.#updateFinishedState(false, false);
  }
  #resetPendingTasks() {
    if (this.#pendingTask === null) { return; }
    this.#pendingTask = null;
    this.#applyPendingRate();
    rejectHandled(this.#ready, abortError());
    this.#ready = newDeferred();
    this.#ready.resolve(this);
  }
  #inEffect() {
    if (this.#effect === null || this.#replaceState === 'removed') { return false; }
    return timingAt(effectTiming(this.#effect), this.#currentTime(), this.#playbackRate < 0).activeTime !== null;
  }
  #relevant() {
    if (this.#effect === null || this.#replaceState === 'removed') { return false; }
    const computed = timingAt(effectTiming(this.#effect), this.#currentTime(), this.#playbackRate < 0);
    if (computed.activeTime !== null) { return true; }
    // Current: it has yet to play (before its start going forwards, after
    // its end going backwards).
    return (this.#playbackRate > 0 && computed.phase === 'before') ||
           (this.#playbackRate < 0 && computed.phase === 'after') ||
           (computed.phase === 'active' && this.#playState() !== 'finished');
  }
  #replaceable() {
    return this.#replaceState === 'active' && this.#timeline === documentTimeline && documentTimeline !== null &&
           this.#playState() === 'finished' && this.#inEffect() && this.#effect !== null &&
           effectTarget(this.#effect) !== null && effectPseudo(this.#effect) === null;
  }

  // -- The members.
  get id() { return this.#id; }
  set id(id) { this.#id = id; }
  get effect() { return this.#effect; }
  set effect(effect) { this.#assignEffect(effect); }
  get timeline() { return this.#timeline; }
  set timeline(value) {
    const timeline = timelineArgument(value === undefined ? null : value);
    if (timeline === this.#timeline) { return; }
    const previousTime = this.#currentTime();
    this.#timeline = timeline;
    if (this.#startTime !== null) {
      // Its current time goes on from where it was.
      this.#holdTime = previousTime;
      this.#startTime = null;
      if (timeline !== null && previousTime !== null && this.#playbackRate !== 0) {
        this.#startTime = timelineTime(timeline) - previousTime / this.#playbackRate;
        this.#holdTime = null;
      }
    }
    this.#updateFinishedState(false, false);
    this.#changed();
  }
  get startTime() { return this.#startTime; }
  set startTime(newStartTime) {
    const time = this.#timelineTime();
    if (newStartTime !== null && !this.#admit()) { return; }
    if (time === null && newStartTime !== null) { this.#holdTime = null; }
    const previous = this.#currentTime();
    this.#applyPendingRate();
    this.#startTime = newStartTime;
    if (newStartTime !== null) {
      if (this.#playbackRate !== 0) { this.#holdTime = null; }
    } else {
      this.#holdTime = previous;
    }
    if (this.#pendingTask !== null) {
      this.#pendingTask = null;
      this.#resolveReady();
    }
    this.#updateFinishedState(true, false);
    this.#changed();
  }
  get currentTime() { return this.#currentTime(); }
  set currentTime(seekTime) { this.#setCurrentTime(seekTime); }
  #setCurrentTime(seekTime) {
    if (seekTime !== null && !this.#admit()) { return; }
    this.#seek(seekTime);
    if (this.#pendingTask === 'pause') {
      this.#holdTime = seekTime;
      this.#applyPendingRate();
      this.#startTime = null;
      this.#pendingTask = null;
      this.#resolveReady();
    }
    this.#updateFinishedState(true, false);
    this.#changed();
  }
  get playbackRate() { return this.#playbackRate; }
  set playbackRate(rate) {
    this.#pendingRate = null;
    const previous = this.#currentTime();
    this.#playbackRate = rate;
    if (previous !== null) { this.#setCurrentTime(previous); } else { this.#changed(); }
  }
  get playState() { return this.#playState(); }
  get replaceState() { return this.#replaceState; }
  get pending() { return this.#pendingTask !== null; }
  get ready() { return this.#ready.promise; }
  get finished() { return this.#finished.promise; }
  cancel() {
    cssWillCancel(this);
    if (this.#playState() !== 'idle') {
      this.#resetPendingTasks();
      rejectHandled(this.#finished, abortError());
      this.#finished = newDeferred();
      this.#finishQueued = false;
      queueEvent(this, 'cancel', null, this.#timelineTime());
    }
    this.#holdTime = null;
    this.#startTime = null;
    this.#retire();
    if (this.#effect !== null) { sampleTarget(effectTarget(this.#effect)); }
  }
  finish() {
    const rate = this.#effectiveRate(), end = this.#endTime();
    if (rate === 0 || (rate > 0 && end === Infinity)) {
      throw domError('InvalidStateError', rate === 0 ? 'Cannot finish Animation with a playbackRate of 0.'
                                                     : 'Cannot finish Animation with an infinite target effect end.');
    }
    if (!this.#admit()) { return; }
    this.#applyPendingRate();
    const limit = this.#playbackRate > 0 ? end : 0;
    this.#seek(limit);
    if (this.#startTime === null && this.#timeline !== null) {
      this.#startTime = this.#timelineTime() - limit / this.#playbackRate;
    }
    if (this.#pendingTask === 'pause' && this.#startTime !== null) {
      this.#holdTime = null;
      this.#pendingTask = null;
      this.#resolveReady();
    }
    if (this.#pendingTask === 'play' && this.#startTime !== null) {
      this.#pendingTask = null;
      this.#resolveReady();
    }
    this.#updateFinishedState(true, true);
    this.#changed();
  }
  play() {
    this.#play(true);
    this.#changed();
  }
  pause() {
    this.#pause();
    this.#changed();
  }
  updatePlaybackRate(rate) {
    const previousState = this.#playState();
    this.#pendingRate = rate;
    if (this.#pendingTask !== null) { return; }
    if (previousState === 'idle' || previousState === 'paused') {
      this.#applyPendingRate();
    } else if (previousState === 'finished') {
      const unconstrained = this.#currentTimeFrom(null);
      const time = this.#timelineTime();
      if (time !== null && unconstrained !== null) {
        this.#startTime = rate === 0 ? time : time - unconstrained / rate;
      }
      this.#applyPendingRate();
      this.#updateFinishedState(false, false);
    } else {
      this.#play(false);
    }
    this.#changed();
  }
  reverse() {
    if (this.#timeline === null) {
      throw domError('InvalidStateError', 'Cannot reverse an animation with no active timeline');
    }
    const original = this.#pendingRate;
    this.#pendingRate = -this.#effectiveRate();
    try {
      this.#play(true);
    } catch (e) {
      this.#pendingRate = original;
      throw e;
    }
    this.#changed();
  }
  persist() {
    if (this.#replaceState === 'removed' && !this.#admit()) { return; }
    this.#replaceState = 'persisted';
    this.#changed();
  }
  commitStyles() {
    const effect = this.#effect;
    const target = effect === null ? null : effectTarget(effect);
    if (target === null || effectPseudo(effect) !== null) {
      throw domError('NoModificationAllowedError', 'The animation has no element target to commit styles to.');
    }
    if (!natives.isRendered(target)) {
      throw domError('InvalidStateError', 'The target element is not rendered.');
    }
    // The values of the animations on the target up to this one.
    const values = valuesOfTarget(target, this);
    const frames = effectKeyframes(effect);
    for (let i = 0; i < frames.length; ++i) {
      for (let p = 0; p < frames[i].properties.length; ++p) {
        const css = frames[i].properties[p];
        const value = values[css] !== undefined ? values[css] : natives.resolvedValue(target, css, null);
        if (value !== '') { natives.commitStyle(target, css, value); }
      }
    }
    sampleTarget(target);
  }

  static {
    animationCurrentTime = a => a.#currentTime();
    linkStands = link => link.animation.#linkToken === link.token;
    animationRetire = a => a.#retire();
    // What element.animate() does of the new animation (not through its
    // members, which are the page's to replace).
    animationStart = (a, id) => {
      a.#id = id;
      a.#play(true);
      a.#changed();
    };
    animationRate = a => a.#playbackRate;
    animationSetOrder = (a, order) => { a.#order = order; };
    animationPlayState = a => a.#playState();
    animationStartTime = a => a.#startTime;
    // What the style's animation-play-state does (not through the
    // members, which are the page's to replace).
    animationPauseByStyle = a => {
      a.#pause();
      a.#changed();
    };
    animationPlayByStyle = a => {
      a.#play(false);
      a.#changed();
    };
    animationOrder = a => a.#order;
    animationNeedsFrame = a => a.#needsFrame();
    animationInEffect = a => a.#inEffect();
    animationTarget = a => a.#effect === null ? null : effectTarget(a.#effect);
    animationRemoved = a => a.#replaceState === 'removed';
    animationReplaceable = a => a.#replaceable();
    animationMarkRemoved = a => {
      a.#replaceState = 'removed';
      queueEvent(a, 'remove', a.#currentTime(), a.#timelineTime());
    };
    // A frame at `time`: the animation starts or pauses when it waits to,
    // and its finished state follows the time.
    animationOnFrame = (a, time) => {
      // (One of no timeline waits until it has one.)
      if (a.#pendingTask !== null && a.#timeline !== null) { a.#runPendingTask(a.#timelineTime()); }
      a.#updateFinishedState(false, false);
    };
    animationUpdate = a => {
      a.#updateFinishedState(false, false);
      a.#changed();
    };
    platformShared.isAnimationRelevant = a => a.#relevant();
    platformShared.animationEffectOf = a => a.#effect;
  }
}
// The style's animations (see "Transitions and CSS animations" below).
class CssTransitionImpl extends AnimationImpl {
  #property;
  constructor(effect, property) {
    super(effect, theDocumentTimeline());
    this.#property = property;
  }
  get transitionProperty() { return this.#property; }
}
class CssAnimationImpl extends AnimationImpl {
  #name;
  constructor(effect, name) {
    super(effect, theDocumentTimeline());
    this.#name = name;
  }
  get animationName() { return this.#name; }
}
const isRelevant = a => platformShared.isAnimationRelevant(a);
onEffectChange = (effect, oldTarget = null) => {
  const animation = effectAnimation(effect);
  if (animation !== null) { animationUpdate(animation); }
  if (oldTarget !== null) { sampleTarget(oldTarget); }
};

// The values `animation`'s effect gives `target` now, into `values`, for
// the properties it has no value of yet.
function addValues(animation, target, values) {
  if (animationRemoved(animation)) { return; }
  const effect = platformShared.animationEffectOf(animation);
  if (effect === null || effectPseudo(effect) !== null) { return; }
  const frames = effectKeyframes(effect);
  let uncovered = false;
  for (let i = 0; i < frames.length && !uncovered; ++i) {
    for (let p = 0; p < frames[i].properties.length && !uncovered; ++p) {
      uncovered = values[frames[i].properties[p]] === undefined;
    }
  }
  if (!uncovered) { return; }
  const timing = effectTiming(effect);
  const computed = timingAt(timing, animationCurrentTime(animation), animationRate(animation) < 0);
  if (computed.progress === null) { return; }
  const done = objectCreate(null);
  for (let i = 0; i < frames.length; ++i) {
    for (let p = 0; p < frames[i].properties.length; ++p) {
      const css = frames[i].properties[p];
      if (done[css] || values[css] !== undefined) { continue; }
      done[css] = true;
      const resolve = value => natives.resolvedValue(target, css, value);
      const value = propertyValueAt(frames, css, computed.progress, computed.phase === 'before', resolve);
      if (value !== null && value !== '') { values[css] = value; }
    }
  }
}
function compactLinks(target, links) {
  const kept = [];
  for (let i = 0; i < links.list.length; ++i) {
    if (linkStands(links.list[i])) { append(kept, links.list[i]); }
  }
  if (!kept.length) {
    mapDelete(byTarget, target);
    return;
  }
  links.list = kept;
  links.dropped = 0;
}
// The values the live animations on `target` give its properties now
// (those up to `last` alone when it is given), the latest first.
function valuesOfTarget(target, last = null) {
  const values = objectCreate(null);
  const links = mapGet(byTarget, target);
  if (links === undefined) { return values; }
  const list = links.list;
  let from = list.length - 1;
  if (last !== null) {
    while (from >= 0 && !(list[from].animation === last && linkStands(list[from]))) { --from; }
  }
  for (let i = from, sampled = 0; i >= 0 && sampled < kMaxSampledPerTarget; --i) {
    if (!linkStands(list[i])) { continue; }
    ++sampled;
    addValues(list[i].animation, target, values);
  }
  return values;
}
// Writes what the live animations on `target` give its properties now.
function sampleTarget(target) {
  if (target === null) { return; }
  const values = valuesOfTarget(target);
  const names = objectKeys(values), texts = [];
  for (let i = 0; i < names.length; ++i) { append(texts, values[names[i]]); }
  natives.setAnimatedStyle(target, names, texts);
}

// The automatic removal of animations that fill forwards under later ones
// that animate all of the same properties of the same target.
function removeReplaced() {
  mapForEach(byTarget, (links, target) => {
    const covered = objectCreate(null);
    const list = links.list;
    for (let i = list.length - 1; i >= 0; --i) {
      if (!linkStands(list[i])) { continue; }
      const animation = list[i].animation;
      if (!animationReplaceable(animation)) { continue; }
      const frames = effectKeyframes(platformShared.animationEffectOf(animation));
      let replaced = true;
      for (let f = 0; f < frames.length; ++f) {
        for (let p = 0; p < frames[f].properties.length; ++p) {
          if (!covered[frames[f].properties[p]]) { replaced = false; }
        }
      }
      if (replaced && frames.length) {
        animationMarkRemoved(animation);
      } else {
        for (let f = 0; f < frames.length; ++f) {
          for (let p = 0; p < frames[f].properties.length; ++p) { covered[frames[f].properties[p]] = true; }
        }
      }
    }
  });
}

// --- Transitions and CSS animations ------------------------------------------

// The style's animations: a CSSTransition of one property of an element,
// started when a style change event finds that property's computed value
// changed where the element's transition-* properties ask for it, and a
// CSSAnimation of each name the element's animation-name gives that a
// @keyframes rule has. Both run on the document's timeline as script
// animations do, beneath them (their order puts transitions first, then
// CSS animations, then script animations), and send their events to the
// element at the frames, as the phases of their effects change.
//
// Style change events: at each animation frame and before a read of
// computed style or of a box (DomWorld::FlushStyleChanges), for the
// elements whose style may have changed (natives.takeStyleChanges). An
// element's values before the change are those the last event found, kept
// for the properties its transitions name: a transition needs an element
// that had its transition-* before the change (a change in the same task
// as the element's first transition, or its insertion, starts none).
const kTransitionable = [
  'background-color', 'border-bottom-color', 'border-bottom-left-radius', 'border-bottom-right-radius',
  'border-bottom-width', 'border-left-color', 'border-left-width', 'border-right-color',
  'border-right-width', 'border-top-color', 'border-top-left-radius', 'border-top-right-radius',
  'border-top-width', 'bottom', 'box-shadow', 'color', 'column-gap', 'filter', 'flex-basis', 'flex-grow',
  'flex-shrink', 'font-size', 'font-weight', 'height', 'left', 'letter-spacing', 'line-height',
  'margin-bottom', 'margin-left', 'margin-right', 'margin-top', 'max-height', 'max-width', 'min-height',
  'min-width', 'opacity', 'outline-color', 'outline-offset', 'outline-width', 'padding-bottom',
  'padding-left', 'padding-right', 'padding-top', 'right', 'row-gap', 'text-indent', 'top', 'transform',
  'transform-origin', 'visibility', 'width', 'word-spacing', 'z-index'];
// transition-property names that stand for longhands.
const kTransitionShorthands = {
  __proto__: null,
  'margin': ['margin-top', 'margin-right', 'margin-bottom', 'margin-left'],
  'padding': ['padding-top', 'padding-right', 'padding-bottom', 'padding-left'],
  'inset': ['top', 'right', 'bottom', 'left'],
  'border-radius': ['border-top-left-radius', 'border-top-right-radius', 'border-bottom-right-radius',
                    'border-bottom-left-radius'],
  'border-color': ['border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color'],
  'border-width': ['border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width'],
  'background': ['background-color'],
  'outline': ['outline-color', 'outline-width', 'outline-offset'],
};
const kStyleOfAnimations = ['transition-property', 'transition-duration', 'transition-delay',
                            'transition-timing-function', 'animation-name', 'animation-duration',
                            'animation-delay', 'animation-iteration-count', 'animation-direction',
                            'animation-fill-mode', 'animation-play-state', 'animation-timing-function'];
// What each style's animation is: {kind ('transition' or 'animation'),
// element, animation, name (its property or animation name), phase and
// iteration as its events last saw them}; a transition also keeps its
// start and end values and what reversing it needs.
const cssRecords = new WeakMapOf();
// The records whose events are followed at the frames.
const followedRecords = new SetOf();
// element -> {property: record} of its running transitions.
const runningTransitions = new MapOf();
// element -> [record] of its CSS animations, in animation-name's order.
const cssAnimationsOf = new MapOf();
// element -> {property: value} as the last style change event found them.
const beforeChange = new WeakMapOf();
const kTransitionOrderBase = -2e15, kCssAnimationOrderBase = -1e15;
let updatingStyle = false;

// The items of a list value at its top level ("a, cubic-bezier(0, 0, 1, 1)").
function listItems(text) {
  const items = [];
  let depth = 0, from = 0;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '(') { ++depth; } else if (c === ')') { --depth; } else if (c === ',' && depth === 0) {
      append(items, stringTrim(stringSlice(text, from, i)));
      from = i + 1;
    }
  }
  append(items, stringTrim(stringSlice(text, from)));
  return items;
}
// A computed time ("0.3s", "150ms") in milliseconds; 0 for what is none.
function millisecondsOf(text) {
  const lower = stringToLowerCase(stringTrim(text));
  const unit = stringEndsWith(lower, 'ms') ? 'ms' : stringEndsWith(lower, 's') ? 's' : '';
  const value = unit === '' ? null : numberOfText(stringSlice(lower, 0, lower.length - unit.length));
  if (value === null || !isFiniteNumber(value)) { return 0; }
  return unit === 'ms' ? value : value * 1000;
}
const itemAt = (items, i) => items[i % items.length];
const easingOrLinear = text => parseEasing(text) || parseEasing('linear');

// The transitions `style` (kStyleOfAnimations' values) asks for, by
// property: {duration, delay, easing}; a later item for a property wins.
function declaredTransitions(style) {
  const out = objectCreate(null);
  const names = boundedItems(style[0]);
  const durations = boundedItems(style[1]), delays = boundedItems(style[2]);
  const easings = boundedItems(style[3]);
  for (let i = 0; i < names.length; ++i) {
    const name = stringToLowerCase(names[i]);
    if (name === 'none') { return objectCreate(null); }
    const entry = {__proto__: null, duration: mathMax(millisecondsOf(itemAt(durations, i)), 0),
                   delay: millisecondsOf(itemAt(delays, i)), easing: easingOrLinear(itemAt(easings, i))};
    const longhands = name === 'all' ? kTransitionable : kTransitionShorthands[name] ||
                      (arrayIncludes(kTransitionable, name) ? [name] : []);
    for (let p = 0; p < longhands.length; ++p) { out[longhands[p]] = entry; }
  }
  return out;
}
// Whether a transition from `from` to `to` can run: both ends of one
// shape (the engine interpolates them), or visibility.
function transitionable(from, to, css) {
  if (from === '' || to === '') { return false; }
  if (css === 'visibility') { return from === 'visible' || to === 'visible'; }
  if (css === 'transform' && (from === 'none') !== (to === 'none')) {
    return identityOf(from === 'none' ? to : from) !== null;
  }
  const a = shapeOf(withAlpha(from)), b = shapeOf(withAlpha(to));
  if (a.numbers.length !== b.numbers.length || a.numbers.length === 0) { return false; }
  for (let i = 0; i < a.parts.length; ++i) {
    if (a.parts[i] !== b.parts[i]) { return false; }
  }
  return true;
}
// A two-keyframe effect of `css` from `from` to `to`.
function keyframesFromTo(css, from, to) {
  const start = newKeyframe(), end = newKeyframe();
  start.offset = start.computedOffset = 0;
  end.offset = end.computedOffset = 1;
  start.easing = end.easing = parseEasing('linear');
  setKeyframeValue(start, css, from);
  setKeyframeValue(end, css, to);
  return [start, end];
}
function isLive(record) {
  const state = animationPlayState(record.animation);
  return state !== 'idle' && state !== 'finished';
}

// Starts the transition of `css` on `element` from `from` to `to` with the
// declared `entry`, shortened by `factor` (a reversed one).
function startTransition(element, css, from, to, entry, reversingStart, factor) {
  const timing = defaultTiming();
  timing.duration = entry.duration * factor;
  timing.delay = entry.delay < 0 ? entry.delay * factor : entry.delay;
  timing.fill = 'backwards';
  timing.easing = entry.easing;
  const effect = made(new EffectImpl(element, keyframesFromTo(css, from, to), timing, 'replace', null),
                      'KeyframeEffect');
  const animation = made(new CssTransitionImpl(effect, css), 'CSSTransition');
  animationSetOrder(animation, kTransitionOrderBase + nextOrder++);
  const record = {__proto__: null, kind: 'transition', element, animation, name: css, phase: 'idle',
                  iteration: null, from, to, reversingStart, factor};
  weakMapSet(cssRecords, animation, record);
  animationStart(animation, '');
  // A document holding its most animations starts none.
  if (animationPlayState(animation) === 'idle') { return; }
  setAdd(followedRecords, record);
  let running = mapGet(runningTransitions, element);
  if (running === undefined) { mapSet(runningTransitions, element, running = objectCreate(null)); }
  running[css] = record;
}
function forgetTransition(record) {
  const running = mapGet(runningTransitions, record.element);
  if (running !== undefined && running[record.name] === record) {
    delete running[record.name];
    if (objectKeys(running).length === 0) { mapDelete(runningTransitions, record.element); }
  }
}
// (Not through its members, which are the page's to replace.)
const cancelAnimation = animation => callFunction(AnimationImpl.prototype.cancel, animation);
function cancelRecord(record) {
  if (animationPlayState(record.animation) !== 'idle') { cancelAnimation(record.animation); }
  if (record.kind === 'transition') { forgetTransition(record); }
}
// The value a transition gives its property now (its start before it has
// any).
function transitionValueNow(record) {
  const values = objectCreate(null);
  addValues(record.animation, record.element, values);
  return values[record.name] !== undefined ? values[record.name] : record.from;
}
function outputProgress(animation) {
  const effect = platformShared.animationEffectOf(animation);
  const progress = timingAt(effectTiming(effect), animationCurrentTime(animation), false).progress;
  return progress === null ? 0 : progress;
}

// What a style change does to `element`'s transitions: `style` its
// kStyleOfAnimations values, `rendered` whether it has a box.
function updateTransitions(element, style, rendered) {
  const declared = declaredTransitions(style);
  const running = mapGet(runningTransitions, element);
  const names = objectKeys(declared);
  if (running !== undefined) {
    const keys = objectKeys(running);
    for (let i = 0; i < keys.length; ++i) {
      if (!isLive(running[keys[i]])) {
        forgetTransition(running[keys[i]]);
      } else if (declared[keys[i]] === undefined) {
        append(names, keys[i]);
      }
    }
  }
  const before = weakMapGet(beforeChange, element);
  if (!rendered || names.length === 0) {
    if (running !== undefined) {
      const keys = objectKeys(running);
      for (let i = 0; i < keys.length; ++i) { cancelRecord(running[keys[i]]); }
    }
    if (before !== undefined) { weakMapSet(beforeChange, element, undefined); }
    return;
  }
  const after = natives.baseValues(element, names);
  const kept = objectCreate(null);
  for (let i = 0; i < names.length; ++i) {
    const css = names[i], to = after[i], entry = declared[css];
    const current = running !== undefined ? running[css] : undefined;
    if (entry !== undefined) { kept[css] = to; }
    const combined = entry === undefined ? 0 : entry.duration + entry.delay;
    if (current === undefined) {
      // 1. A change where nothing runs starts a transition.
      const from = before !== undefined && before !== null ? before[css] : undefined;
      if (entry !== undefined && from !== undefined && from !== to && combined > 0 &&
          entry.duration >= 0 && transitionable(from, to, css)) {
        startTransition(element, css, from, to, entry, from, 1);
      }
      continue;
    }
    if (entry === undefined) {
      // 2. No longer transitioned: it stops.
      cancelRecord(current);
      continue;
    }
    if (current.to === to) { continue; }
    // 3. A running transition meets a new end: it goes, and a new one runs
    // from where it was, shorter when it goes back to where it came from.
    const now = transitionValueNow(current);
    if (combined <= 0 || now === to || !transitionable(now, to, css)) {
      cancelRecord(current);
      continue;
    }
    if (current.reversingStart === to) {
      const factor = mathMin(1, mathMax(0, mathAbs(outputProgress(current.animation) * current.factor + 1 -
                                                   current.factor)));
      cancelRecord(current);
      startTransition(element, css, now, to, entry, current.to, factor);
    } else {
      cancelRecord(current);
      startTransition(element, css, now, to, entry, now, 1);
    }
  }
  weakMapSet(beforeChange, element, kept);
}

// The keyframes of @keyframes `name` for `element` (null: no such rule),
// each keyframe's easing its own or `easing`.
function cssKeyframesOf(element, name, easing) {
  const rule = natives.keyframesOf(element, name);
  if (rule === null) { return null; }
  const byOffset = [];
  for (let i = 0; i < rule.length; ++i) {
    const keys = listItems(rule[i][0]);
    const ownEasing = rule[i][1] !== '' ? parseEasing(rule[i][1]) : null;
    for (let k = 0; k < keys.length; ++k) {
      const key = stringToLowerCase(keys[k]);
      const percent = key === 'from' ? 0 : key === 'to' ? 100 :
                      stringEndsWith(key, '%') ? numberOfText(stringSlice(key, 0, -1)) : null;
      if (percent === null || percent < 0 || percent > 100) { continue; }
      const frameEasing = ownEasing || easing;
      let keyframe = arrayFind(byOffset, f => f.offset === percent / 100 && f.easing === frameEasing);
      if (keyframe === undefined) {
        keyframe = newKeyframe();
        keyframe.offset = keyframe.computedOffset = percent / 100;
        keyframe.easing = frameEasing;
        keyframe.easingText = frameEasing.text;
        append(byOffset, keyframe);
      }
      for (let p = 0; p < rule[i][2].length; ++p) { setKeyframeValue(keyframe, rule[i][2][p], rule[i][3][p]); }
    }
  }
  // In offset order, those of one offset as the rule had them.
  const sorted = [];
  for (let i = 0; i < byOffset.length; ++i) {
    let at = sorted.length;
    while (at > 0 && sorted[at - 1].offset > byOffset[i].offset) { --at; }
    append(sorted, byOffset[i]);
    for (let j = sorted.length - 1; j > at; --j) { sorted[j] = sorted[j - 1]; }
    sorted[at] = byOffset[i];
  }
  return sorted;
}
// The timing animation-* gives item `i` of animation-name (`lists`: the
// items of kStyleOfAnimations' values).
function cssAnimationTiming(lists, i) {
  const timing = defaultTiming();
  timing.duration = mathMax(millisecondsOf(itemAt(lists[5], i)), 0);
  timing.delay = millisecondsOf(itemAt(lists[6], i));
  const count = stringToLowerCase(itemAt(lists[7], i));
  const iterations = count === 'infinite' ? Infinity : numberOfText(count);
  timing.iterations = iterations === null || iterations < 0 ? 1 : iterations;
  const direction = stringToLowerCase(itemAt(lists[8], i));
  timing.direction = arrayIncludes(kDirections, direction) ? direction : 'normal';
  const fill = stringToLowerCase(itemAt(lists[9], i));
  timing.fill = fill === 'forwards' || fill === 'backwards' || fill === 'both' ? fill : 'none';
  return timing;
}
// The items of a list property the style's animations read: at most
// kMaxListItems (a page writes the lists; the rest are not read).
const kMaxListItems = 1000;
function boundedItems(text) {
  const items = listItems(text);
  if (items.length > kMaxListItems) {
    warnOnce('list-items', 'Transition and animation lists are read up to ' + kMaxListItems + ' items.');
    items.length = kMaxListItems;
  }
  return items;
}
function setTimingOf(animation, timing) {
  const into = effectTiming(platformShared.animationEffectOf(animation));
  const names = ['duration', 'delay', 'iterations', 'direction', 'fill'];
  let changed = false;
  for (let i = 0; i < names.length; ++i) {
    if (into[names[i]] !== timing[names[i]]) {
      into[names[i]] = timing[names[i]];
      changed = true;
    }
  }
  if (changed) { animationUpdate(animation); }
}

// What a style change does to `element`'s CSS animations.
function updateCssAnimations(element, style, rendered) {
  const existing = mapGet(cssAnimationsOf, element) || [];
  const lists = [];
  for (let i = 0; i < style.length; ++i) { append(lists, i >= 4 ? boundedItems(style[i]) : []); }
  const names = rendered ? lists[4] : [];
  const next = [];
  const used = new SetOf();
  for (let i = 0; i < names.length; ++i) {
    const name = names[i];
    if (name === '' || stringToLowerCase(name) === 'none') { continue; }
    const easing = easingOrLinear(itemAt(lists[11], i));
    const keyframes = cssKeyframesOf(element, name, easing);
    const paused = stringToLowerCase(itemAt(lists[10], i)) === 'paused';
    const timing = cssAnimationTiming(lists, i);
    let record = arrayFind(existing, r => r.name === name && !setHas(used, r));
    if (keyframes === null) { continue; }
    if (record !== undefined) {
      setAdd(used, record);
      effectKeyframes(platformShared.animationEffectOf(record.animation)).length = 0;
      const frames = effectKeyframes(platformShared.animationEffectOf(record.animation));
      for (let k = 0; k < keyframes.length; ++k) { append(frames, keyframes[k]); }
      setTimingOf(record.animation, timing);
      const state = animationPlayState(record.animation);
      if (paused && state !== 'paused' && state !== 'idle') {
        animationPauseByStyle(record.animation);
      } else if (!paused && state === 'paused') {
        animationPlayByStyle(record.animation);
      }
      append(next, record);
      continue;
    }
    const effect = made(new EffectImpl(element, keyframes, timing, 'replace', null), 'KeyframeEffect');
    const animation = made(new CssAnimationImpl(effect, name), 'CSSAnimation');
    animationSetOrder(animation, kCssAnimationOrderBase + nextOrder++);
    record = {__proto__: null, kind: 'animation', element, animation, name, phase: 'idle', iteration: null};
    weakMapSet(cssRecords, animation, record);
    animationStart(animation, '');
    if (animationPlayState(animation) === 'idle') { continue; }
    if (paused) { animationPauseByStyle(animation); }
    setAdd(used, record);
    setAdd(followedRecords, record);
    append(next, record);
  }
  for (let i = 0; i < existing.length; ++i) {
    if (!setHas(used, existing[i])) {
      cancelRecord(existing[i]);
      setDelete(followedRecords, existing[i]);
    }
  }
  if (next.length) { mapSet(cssAnimationsOf, element, next); } else { mapDelete(cssAnimationsOf, element); }
}

// What an element's style asks first: an element with no transition and
// no animation costs these three values.
const kStyleOfAnyAnimation = ['transition-duration', 'transition-delay', 'animation-name'];
function examineElement(element) {
  const first = natives.baseValues(element, kStyleOfAnyAnimation);
  const wantsTransitions = mapHas(runningTransitions, element) || weakMapGet(beforeChange, element) ||
      arraySome(listItems(first[0]), t => millisecondsOf(t) > 0) ||
      arraySome(listItems(first[1]), t => millisecondsOf(t) > 0);
  const wantsAnimations = mapHas(cssAnimationsOf, element) || stringToLowerCase(first[2]) !== 'none';
  if (!wantsTransitions && !wantsAnimations) { return; }
  const style = natives.baseValues(element, kStyleOfAnimations);
  const rendered = natives.isRendered(element);
  if (wantsTransitions) { updateTransitions(element, style, rendered); }
  if (wantsAnimations) { updateCssAnimations(element, style, rendered); }
}

// A style change event: the elements whose style changed, then those that
// left the document (their animations cancelled).
function updateDeclarative() {
  if (updatingStyle) { return; }
  updatingStyle = true;
  try {
    const elements = natives.takeStyleChanges();
    if (elements !== null) {
      for (let i = 0; i < elements.length; ++i) { examineElement(elements[i]); }
    }
    const gone = [];
    mapForEach(runningTransitions, (running, element) => { if (!isConnectedOf(element)) { append(gone, element); } });
    mapForEach(cssAnimationsOf, (list, element) => { if (!isConnectedOf(element)) { append(gone, element); } });
    for (let i = 0; i < gone.length; ++i) {
      const running = mapGet(runningTransitions, gone[i]);
      if (running !== undefined) {
        const keys = objectKeys(running);
        for (let k = 0; k < keys.length; ++k) { cancelRecord(running[keys[k]]); }
      }
      const list = mapGet(cssAnimationsOf, gone[i]);
      if (list !== undefined) {
        for (let k = 0; k < list.length; ++k) { cancelRecord(list[k]); }
        mapDelete(cssAnimationsOf, gone[i]);
      }
      weakMapSet(beforeChange, gone[i], undefined);
    }
  } finally {
    updatingStyle = false;
  }
}

// The phase of a style's animation as its events see it.
function cssPhaseOf(animation) {
  if (animationPlayState(animation) === 'idle') { return 'idle'; }
  const effect = platformShared.animationEffectOf(animation);
  const phase = timingAt(effectTiming(effect), animationCurrentTime(animation), animationRate(animation) < 0).phase;
  return phase === 'none' ? 'before' : phase;
}
function queueCssEvent(record, type, elapsedMs, scheduled) {
  if (pendingEvents.length >= kMaxPendingEvents) {
    warnOnce('events', 'Animation events dropped: more than ' + kMaxPendingEvents + ' wait to be sent.');
    return;
  }
  const transition = record.kind === 'transition';
  const init = objectCreate(null);
  init.bubbles = true;
  init[transition ? 'propertyName' : 'animationName'] = record.name;
  init.elapsedTime = elapsedMs / 1000;
  init.pseudoElement = '';
  append(pendingEvents, {__proto__: null, animation: record.animation, type, init, time: scheduled,
                         order: animationOrder(record.animation), sequence: pendingEvents.length,
                         target: record.element, interfaceName: transition ? 'TransitionEvent' : 'AnimationEvent'});
  if (!inFrame) { wake(); }
}
// The events of the changes of each followed record's phase since the
// last frame (and of its iteration, for a CSS animation).
function queueCssEvents() {
  const records = [];
  setForEach(followedRecords, r => append(records, r));
  for (let i = 0; i < records.length; ++i) {
    const record = records[i];
    const animation = record.animation;
    const phase = cssPhaseOf(animation);
    const timing = effectTiming(platformShared.animationEffectOf(animation));
    const activeDuration = activeDurationOf(timing);
    const intervalStart = mathMax(mathMin(-timing.delay, activeDuration), 0);
    const intervalEnd = mathMax(mathMin(endTimeOf(timing) - timing.delay, activeDuration), 0);
    const startTime = animationStartTime(animation);
    const at = elapsed => startTime === null ? clockNow() : startTime + timing.delay + elapsed;
    const was = record.phase;
    const transition = record.kind === 'transition';
    const prefix = transition ? 'transition' : 'animation';
    const send = (type, elapsed) => queueCssEvent(record, prefix + type, elapsed, at(elapsed));
    const computed = timingAt(timing, animationCurrentTime(animation), animationRate(animation) < 0);
    if (phase !== was && phase !== 'idle') {
      if (transition && was === 'idle') { send('run', intervalStart); }
      if (phase === 'active') {
        send('start', was === 'after' ? intervalEnd : intervalStart);
      } else if (phase === 'after') {
        if (was !== 'active') { send('start', intervalStart); }
        send('end', intervalEnd);
      } else if (phase === 'before' && was === 'active') {
        send('end', intervalStart);
      } else if (phase === 'before' && was === 'after') {
        send('start', intervalEnd);
        send('end', intervalStart);
      }
    } else if (!transition && phase === 'active' && was === 'active' && computed.currentIteration !== record.iteration &&
               record.iteration !== null && computed.currentIteration !== null) {
      const duration = durationOf(timing);
      send('iteration', (computed.currentIteration - timing.iterationStart) * duration);
    }
    record.phase = phase;
    record.iteration = computed.currentIteration;
    if (phase === 'idle' || (transition && phase === 'after')) {
      setDelete(followedRecords, record);
      if (transition) { forgetTransition(record); }
    }
  }
}
// A style's animation cancelled (by the style or by the page): its cancel
// event, when it had started and not ended.
function cssWillCancel(animation) {
  const record = weakMapGet(cssRecords, animation);
  if (record === undefined || animationPlayState(animation) === 'idle') { return; }
  if (record.phase !== 'idle' && record.phase !== 'after') {
    const computed = timingAt(effectTiming(platformShared.animationEffectOf(animation)),
                              animationCurrentTime(animation), animationRate(animation) < 0);
    queueCssEvent(record, record.kind === 'transition' ? 'transitioncancel' : 'animationcancel',
                  computed.activeTime === null ? 0 : computed.activeTime, clockNow());
  }
  record.phase = 'idle';
  setDelete(followedRecords, record);
  if (record.kind === 'transition') { forgetTransition(record); }
}

// A frame of the window: step 0 moves the animations, step 1 sends the
// events queued (each step its own entry into script: the promises the
// first settled have their reactions run before the second).
natives.setTick((time, step) => {
  if (step === 2) {
    updateDeclarative();
    return;
  }
  if (step === 0) {
    tickAsked = false;
    frameTime = time;
    moving = true;
    inFrame = true;
    updateDeclarative();
    const list = [];
    setForEach(live, a => append(list, a));
    arraySort(list, (a, b) => animationOrder(a) - animationOrder(b));
    for (let i = 0; i < list.length; ++i) { animationOnFrame(list[i], time); }
    queueCssEvents();
    removeReplaced();
    const targets = [];
    mapForEach(byTarget, (links, target) => append(targets, target));
    for (let i = 0; i < targets.length; ++i) { sampleTarget(targets[i]); }
    // Those that neither move nor give a value leave the document's list.
    let stillMoving = false;
    for (let i = 0; i < list.length; ++i) {
      if (animationNeedsFrame(list[i])) {
        stillMoving = true;
      } else if (!animationInEffect(list[i]) && !isRelevant(list[i]) && !animationRemoved(list[i])) {
        animationRetire(list[i]);
      }
    }
    if (stillMoving) { wake(); }
    return;
  }
  const events = copyList(pendingEvents);
  pendingEvents.length = 0;
  arraySort(events, (a, b) => a.time !== b.time ? a.time - b.time
                              : a.order !== b.order ? a.order - b.order : a.sequence - b.sequence);
  for (let i = 0; i < events.length; ++i) {
    const event = platformShared.trustedEvent(events[i].interfaceName, events[i].type, events[i].init);
    platformShared.dispatchTrusted(events[i].target, event);
  }
  inFrame = false;
  // Those its listeners queued go at the next frame.
  if (pendingEvents.length) { wake(); }
  moving = tickAsked;
});

// --- The interfaces ----------------------------------------------------------

// A double? member: null, or a finite number (else a TypeError).
function nullableDouble(value) {
  if (value === null || value === undefined) { return null; }
  const number = NumberOf(value);
  if (!isFiniteNumber(number)) { throw typeError('The provided double value is non-finite.'); }
  return number;
}
class Carrier { constructor(object) { return object; } }
class PlaybackEventImpl extends Carrier {
  #currentTime;
  #timelineTime;
  constructor(event, currentTime, timelineTimeValue) {
    super(event);
    this.#currentTime = currentTime;
    this.#timelineTime = timelineTimeValue;
  }
  get currentTime() { return this.#currentTime; }
  get timelineTime() { return this.#timelineTime; }
}
natives.implement('AnimationPlaybackEvent', implementationOf(PlaybackEventImpl, {
  constructor(newTarget, type, init) {
    const eventInit = objectCreate(null);
    eventInit.bubbles = init.bubbles;
    eventInit.cancelable = init.cancelable;
    eventInit.composed = init.composed;
    const event = ReflectConstruct(EventOf, [type, eventInit], newTarget);
    new PlaybackEventImpl(event, nullableDouble(init.currentTime), nullableDouble(init.timelineTime));
    natives.brand('AnimationPlaybackEvent', event);
    return event;
  },
}));
// TransitionEvent and AnimationEvent: a name, an elapsed time in seconds
// and a pseudo-element.
class TransitionEventImpl extends Carrier {
  #propertyName;
  #elapsedTime;
  #pseudoElement;
  constructor(event, init) {
    super(event);
    this.#propertyName = init.propertyName;
    this.#elapsedTime = init.elapsedTime;
    this.#pseudoElement = init.pseudoElement;
  }
  get propertyName() { return this.#propertyName; }
  get elapsedTime() { return this.#elapsedTime; }
  get pseudoElement() { return this.#pseudoElement; }
}
class AnimationEventImpl extends Carrier {
  #animationName;
  #elapsedTime;
  #pseudoElement;
  constructor(event, init) {
    super(event);
    this.#animationName = init.animationName;
    this.#elapsedTime = init.elapsedTime;
    this.#pseudoElement = init.pseudoElement;
  }
  get animationName() { return this.#animationName; }
  get elapsedTime() { return this.#elapsedTime; }
  get pseudoElement() { return this.#pseudoElement; }
}
// An event of `name` whose fields the glue converted (`init`).
function cssEvent(name, Impl, newTarget, type, init) {
  const eventInit = objectCreate(null);
  eventInit.bubbles = init.bubbles;
  eventInit.cancelable = init.cancelable;
  eventInit.composed = init.composed;
  const event = ReflectConstruct(EventOf, [type, eventInit], newTarget);
  new Impl(event, init);
  natives.brand(name, event);
  return event;
}
natives.implement('TransitionEvent', implementationOf(TransitionEventImpl, {
  constructor(newTarget, type, init) { return cssEvent('TransitionEvent', TransitionEventImpl, newTarget, type, init); },
}));
natives.implement('AnimationEvent', implementationOf(AnimationEventImpl, {
  constructor(newTarget, type, init) { return cssEvent('AnimationEvent', AnimationEventImpl, newTarget, type, init); },
}));
natives.implement('CSSTransition', implementationOf(CssTransitionImpl, {}));
natives.implement('CSSAnimation', implementationOf(CssAnimationImpl, {}));
natives.implement('AnimationTimeline', implementationOf(TimelineImpl, {}));
natives.implement('DocumentTimeline', implementationOf(null, {
  constructor(newTarget, options) {
    return made(new TimelineImpl(options.originTime), 'DocumentTimeline', newTarget);
  },
}));
natives.implement('AnimationEffect', implementationOf(EffectImpl, {}));
natives.implement('KeyframeEffect', implementationOf(EffectImpl, {
  // (target, keyframes, options), or (source): a copy of another effect.
  constructor(newTarget, targetOrSource, keyframes, options) {
    let effect;
    if (isEffect(targetOrSource) && keyframes === undefined) {
      effect = copyEffect(targetOrSource);
    } else {
      if (targetOrSource !== null && !natives.isElementNode(targetOrSource)) {
        throw typeError("Failed to construct 'KeyframeEffect': parameter 1 is not of type 'Element'.");
      }
      if (keyframes === undefined && !isEffect(targetOrSource)) {
        throw typeError("Failed to construct 'KeyframeEffect': 2 arguments required, but only 1 present.");
      }
      if (keyframes !== null && keyframes !== undefined && typeof keyframes !== 'object' &&
          typeof keyframes !== 'function') {
        throw typeError("Failed to construct 'KeyframeEffect': parameter 2 is not of type 'object'.");
      }
      effect = newEffect(targetOrSource, keyframes, options);
    }
    return made(effect, 'KeyframeEffect', newTarget);
  },
}));
natives.implement('Animation', implementationOf(AnimationImpl, {
  constructor(newTarget, effect, timeline) {
    return made(new AnimationImpl(effect, timelineArgument(timeline)), 'Animation', newTarget);
  },
}));
// The live animations that are relevant and of a target `accept` takes, in
// composite order.
function animationsWhere(accept) {
  const list = [];
  setForEach(live, a => {
    const target = animationTarget(a);
    if (target !== null && isRelevant(a) && accept(target)) { append(list, a); }
  });
  arraySort(list, (a, b) => animationOrder(a) - animationOrder(b));
  return list;
}
natives.implement('Element', {
  animate(keyframes, options) {
    const effect = made(newEffect(this, keyframes, options), 'KeyframeEffect');
    const dictionary = options !== null && typeof options === 'object';
    const timeline = timelineArgument(dictionary ? options.timeline : undefined);
    const animation = made(new AnimationImpl(effect, timeline), 'Animation');
    animationStart(animation, dictionary ? options.id : '');
    return animation;
  },
  getAnimations(options) {
    updateDeclarative();
    const element = this;
    return animationsWhere(target => target === element || (options.subtree && containsOf(element, target)));
  },
});
// The document's: those of its targets in its trees, its shadow trees'
// too.
natives.implement('Document', {
  get timeline() { return theDocumentTimeline(); },
  getAnimations() {
    updateDeclarative();
    const document = this;
    return animationsWhere(target => isConnectedOf(target) && ownerDocumentOf(target) === document);
  },
});
