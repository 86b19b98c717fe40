// The window's screens, its open() and matchMedia(), and Touch (screen.idl:
// the glue has checked `this` and converted the arguments), built when a
// page first uses them (after its scripts: only builtins taken before);
// then HTMLElement.prototype.click() and what a click does.
const setPrototypeOfOf = Object.setPrototypeOf;
const mathTrunc = Math.trunc;
const EventTargetOf = global.EventTarget;
const addListenerOf = uncurry(EventTargetOf.prototype.addEventListener);
const removeListenerOf = uncurry(EventTargetOf.prototype.removeEventListener);
const ScreenDetailsPrototype = global.ScreenDetails.prototype;
const MediaQueryListPrototype = global.MediaQueryList.prototype;
const TouchPrototype = global.Touch.prototype;
const TouchListPrototype = global.TouchList.prototype;
const make = (object, prototype, name) => {
  setPrototypeOfOf(object, prototype);
  natives.brand(name, object);
  return object;
};
// Event handlers kept by their target, by type (the glue hands an object
// or null).
const handlersOf = types => {
  const members = objectCreate(null);
  for (let i = 0; i < types.length; ++i) {
    const type = types[i];
    const held = new WeakMapOf();
    defineProperty(members, 'on' + type, {__proto__: null,
      get() { const handler = weakMapGet(held, this); return handler === undefined ? null : handler; },
      set(handler) { weakMapSet(held, this, handler); },
      configurable: true});
  }
  return members;
};

const buildScreenApis = (() => {
  let built = false;
  return () => {
    if (built) { return; }
    built = true;
    // ScreenDetails: an event target of the DOM's with the window's screens.
    class Details extends EventTargetOf {
      #screens;
      constructor(screens) { super(); this.#screens = screens; }
      get screens() { return this.#screens; }
      get currentScreen() { return this.#screens[0]; }
    }
    const implementationOf = platformShared.implementationOf;
    natives.implement('ScreenDetails', implementationOf(Details,
        handlersOf(['screenschange', 'currentscreenchange'])));
    class MediaList extends EventTargetOf {
      #media;
      constructor(media) { super(); this.#media = media; }
      get media() { return this.#media; }
      get matches() { return natives.matchMedia(this.#media); }
      addListener(callback) { addListenerOf(this, 'change', callback); }
      removeListener(callback) { removeListenerOf(this, 'change', callback); }
    }
    natives.implement('MediaQueryList', implementationOf(MediaList, handlersOf(['change'])));
    natives.implement('Window', implementationOf(null, {
      open(url, target, features) {
        // "" and "_blank" are a new window, as a link's target is.
        // Refused: null; opened without an opener: null as well.
        return natives.open(url, target === '_blank' ? '' : target, features);
      },
      matchMedia(query) { return make(new MediaList(query), MediaQueryListPrototype, 'MediaQueryList'); },
      getScreenDetails() {
        const screens = freeze([natives.screenDetailed()]);
        return promiseResolve(make(new Details(screens), ScreenDetailsPrototype, 'ScreenDetails'));
      },
    }));
    // Touch: the touch's init as the glue converted it (a dictionary of
    // its own members).
    let touchTargetOf, touchInitOf;
    class TouchImpl {
      #init;
      constructor(init) { this.#init = init; }
      static {
        touchTargetOf = touch => touch.#init.target;
        touchInitOf = touch => touch.#init;
      }
      get identifier() { return this.#init.identifier; }
      get target() { return this.#init.target; }
      // Only a touch whose target is the window itself has a window here.
      get screenX() {
        return natives.pointerScreen(this.#init.target === global, false, mathTrunc(this.#init.clientX),
                                     mathTrunc(this.#init.screenX));
      }
      get screenY() {
        return natives.pointerScreen(this.#init.target === global, true, mathTrunc(this.#init.clientY),
                                     mathTrunc(this.#init.screenY));
      }
      get clientX() { return this.#init.clientX; }
      get clientY() { return this.#init.clientY; }
      get pageX() { return this.#init.pageX; }
      get pageY() { return this.#init.pageY; }
      get radiusX() { return this.#init.radiusX; }
      get radiusY() { return this.#init.radiusY; }
      get rotationAngle() { return this.#init.rotationAngle; }
      get force() { return this.#init.force; }
      get altitudeAngle() { return this.#init.altitudeAngle; }
      get azimuthAngle() { return this.#init.azimuthAngle; }
      get touchType() { return this.#init.touchType; }
    }
    // A touch event's TouchLists, made when one is first read: its touches
    // as read-only indexed properties.
    const touchLists = new WeakMapOf();
    const newTouchList = touches => {
      const list = make(objectCreate(null), TouchListPrototype, 'TouchList');
      for (let i = 0; i < touches.length; ++i) {
        defineProperty(list, i, {__proto__: null, value: touches[i], enumerable: true});
      }
      weakMapSet(touchLists, list, touches);
      return list;
    };
    // A touch as seen where its target is `target` (retargeted to a shadow
    // host): a copy of it with that target.
    const touchSeenAs = (touch, target) => {
      const init = touchInitOf(touch);
      const copy = objectCreate(null);
      const keys = objectKeys(init);
      for (let i = 0; i < keys.length; ++i) { copy[keys[i]] = init[keys[i]]; }
      copy.target = target;
      return make(new TouchImpl(copy), getPrototypeOf(touch), 'Touch');
    };
    // An event's lists as each place it is seen from has them: where a
    // touch's target is in a shadow tree the listener's node is out of,
    // the lists hold a copy of the touch whose target is the host, as the
    // event's own target is. One set of lists per set of targets seen.
    const viewsOfEvent = new WeakMapOf();
    const sameTargets = (a, b) => {
      for (let i = 0; i < a.length; ++i) { if (a[i] !== b[i]) { return false; } }
      return true;
    };
    const touchListOf = (event, index) => {
      const kept = natives.touchEventLists(event);
      const seen = [];
      for (let l = 0; l < 3; ++l) {
        for (let i = 0; i < kept[l].length; ++i) {
          append(seen, natives.touchTargetHere(event, touchTargetOf(kept[l][i])));
        }
      }
      let views = weakMapGet(viewsOfEvent, event);
      if (views === undefined) {
        views = [];
        weakMapSet(viewsOfEvent, event, views);
      }
      for (let v = 0; v < views.length; ++v) {
        if (sameTargets(views[v].seen, seen)) { return views[v].lists[index]; }
      }
      const copies = new MapOf();
      const lists = [];
      let at = 0;
      for (let l = 0; l < 3; ++l) {
        const touches = [];
        for (let i = 0; i < kept[l].length; ++i, ++at) {
          const touch = kept[l][i];
          let shown = touch;
          if (seen[at] !== touchTargetOf(touch)) {
            shown = mapGet(copies, touch);
            if (shown === undefined) {
              shown = touchSeenAs(touch, seen[at]);
              mapSet(copies, touch, shown);
            }
          }
          append(touches, shown);
        }
        append(lists, newTouchList(touches));
      }
      append(views, {__proto__: null, seen, lists});
      return lists[index];
    };
    // The glue has checked `this` and converted the index.
    natives.implement('TouchList', {
      get length() { return weakMapGet(touchLists, this).length; },
      item(index) {
        const touches = weakMapGet(touchLists, this);
        return index < touches.length ? touches[index] : null;
      },
    });
    natives.implement('TouchEvent', {
      get touches() { return touchListOf(this, 0); },
      get targetTouches() { return touchListOf(this, 1); },
      get changedTouches() { return touchListOf(this, 2); },
    });
    natives.implement('Touch', implementationOf(TouchImpl, {
      constructor(newTarget, init) {
        if (!natives.isEventTarget(init.target)) {
          throw new TypeErrorOf("Failed to construct 'Touch': Failed to read the 'target' property from 'TouchInit': The provided value is not of type 'EventTarget'.");
        }
        const prototype = newTarget.prototype;
        return make(new TouchImpl(init), prototype !== null && typeof prototype === 'object' ? prototype : TouchPrototype,
                    'Touch');
      },
    }));
  };
})();
natives.implementOnUse(['Window.open', 'Window.matchMedia', 'Window.getScreenDetails', 'ScreenDetails',
                        'MediaQueryList', 'Touch', 'TouchList', 'TouchEvent'], buildScreenApis);
const PointerEventOf = global.PointerEvent;

// HTMLElement.prototype.click(): a synthetic click at the element, as the
// HTML standard has it: a PointerEvent that bubbles, is cancelable and
// composed, dispatched unless the element is a disabled form control or its
// own click is still being dispatched.
if (global.HTMLElement && global.Element && global.EventTarget) {
  const elementPrototype = global.Element.prototype;
  // The natives' getters check their receiver, so no page-made object, nor
  // a page's Symbol.hasInstance, can pass for an element.
  const namespaceOf = uncurry(getOwnPropertyDescriptor(elementPrototype, 'namespaceURI').get);
  const localNameOf = uncurry(getOwnPropertyDescriptor(elementPrototype, 'localName').get);
  const hasAttribute = uncurry(elementPrototype.hasAttribute);
  const nodeDispatch = uncurry(global.EventTarget.prototype.dispatchEvent);
  const weakMapDelete = uncurry(WeakMap.prototype.delete);
  const disableable = ['button', 'input', 'select', 'textarea', 'optgroup', 'option', 'fieldset'];
  const clicking = new WeakMapOf();
  const clickedInputs = ['submit', 'image', 'reset', 'button', 'checkbox', 'radio', 'file', 'color'];
  // A submit button's click, unless cancelled, submits its form owner
  // (dom.js's submission, with the submit event: platformShared.submitForm).
  const defaultPreventedOf = uncurry(getOwnPropertyDescriptor(global.Event.prototype, 'defaultPrevented').get);
  const getAttribute = uncurry(elementPrototype.getAttribute);
  const parentOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'parentElement').get);
  const formOwnerGetters = objectCreate(null);
  for (const [tag, name] of [['button', 'HTMLButtonElement'], ['input', 'HTMLInputElement']]) {
    if (global[name]) {
      formOwnerGetters[tag] = uncurry(getOwnPropertyDescriptor(global[name].prototype, 'form').get);
    }
  }
  function submittedForm(element) {
    const tag = localNameOf(element);
    if (!formOwnerGetters[tag] || !platformShared.submitForm) { return null; }
    const type = stringToLowerCase(getAttribute(element, 'type') || '');
    const submits = tag === 'button' ? type !== 'reset' && type !== 'button'
                                     : type === 'submit' || type === 'image';
    return submits ? formOwnerGetters[tag](element) : null;
  }
  // Behind HTMLElement's glue (dom.idl), which has checked `this`.
  natives.implement('HTMLElement', {click() {
    if (arrayIncludes(disableable, localNameOf(this)) && hasAttribute(this, 'disabled')) { return; }
    if (weakMapHas(clicking, this)) { return; }
    const init = objectCreate(null);
    defineData(init, 'bubbles', true);
    defineData(init, 'cancelable', true);
    defineData(init, 'composed', true);
    defineData(init, 'view', global);
    weakMapSet(clicking, this, true);
    const event = new PointerEventOf('click', init);
    try {
      nodeDispatch(this, event);
    } finally {
      weakMapDelete(clicking, this);
    }
    // The dispatch ran the click's activation behaviour (activate below).
  }});
  // What an uncancelled click does after its dispatch, for every click
  // (made by click() or dispatched by the page): the first of the target
  // and, when the click bubbles, its ancestors that has an activation
  // behaviour acts. A submit button submits its form owner, a link is
  // followed; other buttons and clicking inputs take the click, and a
  // disabled control does nothing.
  const nodeTypeOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'nodeType').get);
  const bubblesOf = uncurry(getOwnPropertyDescriptor(global.Event.prototype, 'bubbles').get);
  const parentNodeOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'parentNode').get);
  const firstChildOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'firstChild').get);
  const nextSiblingOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'nextSibling').get);
  const inputPrototype = global.HTMLInputElement.prototype;
  const checkedOf = uncurry(getOwnPropertyDescriptor(inputPrototype, 'checked').get);
  const setChecked = uncurry(getOwnPropertyDescriptor(inputPrototype, 'checked').set);
  const indeterminateOf = uncurry(getOwnPropertyDescriptor(inputPrototype, 'indeterminate').get);
  const setIndeterminate = uncurry(getOwnPropertyDescriptor(inputPrototype, 'indeterminate').set);
  const labelControlOf = global.HTMLLabelElement &&
                         uncurry(getOwnPropertyDescriptor(global.HTMLLabelElement.prototype, 'control').get);
  const containsOf = uncurry(global.Node.prototype.contains);
  const clickOf = uncurry(global.HTMLElement.prototype.click);
  const weakMapGet = uncurry(WeakMap.prototype.get);
  const htmlNamespace = 'http://www.w3.org/1999/xhtml';
  const typeOf = node => stringToLowerCase(getAttribute(node, 'type') || '');
  // The check box or radio button a click acts on, if it acts on one: the
  // first element of the target (and its ancestors, when the click
  // bubbles) that does anything with a click.
  function checkableTargetOf(target, event) {
    const bubbles = bubblesOf(event);
    for (let node = target; node !== null; node = bubbles ? parentOf(node) : null) {
      if (nodeTypeOf(node) !== 1 || namespaceOf(node) !== htmlNamespace) { continue; }
      const tag = localNameOf(node);
      if (arrayIncludes(disableable, tag) && hasAttribute(node, 'disabled')) { return null; }
      if (tag === 'input' && (typeOf(node) === 'checkbox' || typeOf(node) === 'radio')) { return node; }
      if (tag === 'button' || (tag === 'input' && arrayIncludes(clickedInputs, typeOf(node))) ||
          ((tag === 'a' || tag === 'area') && hasAttribute(node, 'href'))) {
        return null;
      }
    }
    return null;
  }
  // The checked radio button of `input`'s group (its name, form and tree).
  function checkedRadioOf(input) {
    const name = getAttribute(input, 'name');
    if (!name) { return null; }
    const form = formOwnerGetters.input(input);
    let root = input;
    for (let up = parentNodeOf(root); up !== null; up = parentNodeOf(root)) { root = up; }
    let node = root;
    while (node !== null) {
      if (node !== input && nodeTypeOf(node) === 1 && namespaceOf(node) === htmlNamespace &&
          localNameOf(node) === 'input' && typeOf(node) === 'radio' &&
          getAttribute(node, 'name') === name && formOwnerGetters.input(node) === form && checkedOf(node)) {
        return node;
      }
      let next = firstChildOf(node);
      for (let at = node; next === null && at !== null && at !== root; at = parentNodeOf(at)) {
        next = nextSiblingOf(at);
      }
      node = next;
    }
    return null;
  }
  // What each click took from a check box or radio button before its
  // dispatch: given back if the click is cancelled.
  const taken = new WeakMapOf();
  const setAttribute = uncurry(elementPrototype.setAttribute);
  const removeAttribute = uncurry(elementPrototype.removeAttribute);
  function isDetailsSummary(summary) {
    const details = parentOf(summary);
    if (details === null || namespaceOf(details) !== htmlNamespace || localNameOf(details) !== 'details') {
      return false;
    }
    for (let child = firstChildOf(details); child !== null; child = nextSiblingOf(child)) {
      if (nodeTypeOf(child) === 1 && namespaceOf(child) === htmlNamespace && localNameOf(child) === 'summary') {
        return child === summary;
      }
    }
    return false;
  }
  function activate(target, event, step) {
    if (step === 'before') {
      const node = checkableTargetOf(target, event);
      if (node === null) { return null; }
      const checkbox = typeOf(node) === 'checkbox';
      const was = checkedOf(node);
      const wasIndeterminate = checkbox && indeterminateOf(node);
      weakMapSet(taken, event, {node, checkbox, was, wasIndeterminate, previous: checkbox ? null : checkedRadioOf(node)});
      setChecked(node, checkbox ? !was : true);
      if (checkbox) { setIndeterminate(node, false); }
      return null;
    }
    const took = weakMapGet(taken, event);
    if (took !== undefined) {
      weakMapDelete(taken, event);
      if (step === 'canceled') {
        if (took.previous !== null) { setChecked(took.previous, true); } else { setChecked(took.node, took.was); }
        if (took.checkbox) { setIndeterminate(took.node, took.wasIndeterminate); }
        return null;
      }
      // Changed: it tells of it (the caller fires input and change).
      return took.checkbox || took.was !== checkedOf(took.node) ? took.node : null;
    }
    if (step === 'canceled') { return null; }
    const bubbles = bubblesOf(event);
    for (let node = target; node !== null; node = bubbles ? parentOf(node) : null) {
      if (nodeTypeOf(node) !== 1 || namespaceOf(node) !== 'http://www.w3.org/1999/xhtml') { continue; }
      const tag = localNameOf(node);
      if (arrayIncludes(disableable, tag) && hasAttribute(node, 'disabled')) { return; }
      // A file input's click opens its chooser (file_input_binding.cc).
      if (tag === 'input' && natives.activateFileInput && natives.activateFileInput(node)) { return; }
      const form = submittedForm(node);
      if (form) {
        platformShared.submitForm(form, node);
        return;
      }
      if (tag === 'button' || (tag === 'input' && arrayIncludes(clickedInputs,
              stringToLowerCase(getAttribute(node, 'type') || '')))) {
        return;
      }
      if ((tag === 'a' || tag === 'area') && hasAttribute(node, 'href')) {
        followLink(node);
        return;
      }
      // A label clicks its control, unless the click came from it.
      if (tag === 'label' && labelControlOf) {
        const control = labelControlOf(node);
        if (control !== null && !containsOf(control, target)) { clickOf(control); }
        return;
      }
      // A details' summary (its first summary child) opens or closes it.
      if (tag === 'summary' && isDetailsSummary(node)) {
        const details = parentOf(node);
        if (hasAttribute(details, 'open')) { removeAttribute(details, 'open'); } else { setAttribute(details, 'open', ''); }
        return;
      }
    }
  }
  if (natives.setActivationBehavior) { natives.setActivationBehavior(activate); }
  // The document's location as it was before any page script ran: its
  // assign() cannot be replaced, so a page's own cannot stand in for it.
  const pageLocation = global.location;
  const querySelector = global.Document && uncurry(global.Document.prototype.querySelector);
  const pageDocument = global.document;
  // rel's tokens, split at ASCII whitespace, lower-cased.
  const relTokens = node => {
    const rel = stringToLowerCase(getAttribute(node, 'rel') || '');
    const tokens = [];
    let token = '';
    for (let i = 0; i <= rel.length; ++i) {
      const c = i < rel.length ? rel[i] : ' ';
      if (c === ' ' || c === '\t' || c === '\n' || c === '\f' || c === '\r') {
        if (token !== '') { append(tokens, token); }
        token = '';
      } else {
        token += c;
      }
    }
    return tokens;
  };
  // The link's target: its own attribute, else the document's <base target>.
  function targetOf(node) {
    if (hasAttribute(node, 'target')) { return getAttribute(node, 'target'); }
    const base = querySelector && pageDocument ? querySelector(pageDocument, 'base[target]') : null;
    return base ? getAttribute(base, 'target') : '';
  }
  function followLink(node) {
    const href = getAttribute(node, 'href');
    // A download attribute saves the target under the attribute's name.
    if (hasAttribute(node, 'download')) {
      natives.download(href, getAttribute(node, 'download'));
      return;
    }
    const target = targetOf(node);
    const keyword = stringToLowerCase(target);
    // _parent and _top of a sub-frame are its ancestors' (the frame checks
    // it may navigate them); of the top frame, the frame itself.
    if ((keyword === '_parent' || keyword === '_top') && natives.navigateAncestor &&
        natives.navigateAncestor(href, keyword === '_top')) {
      return;
    }
    if (keyword === '' || keyword === '_self' || keyword === '_parent' || keyword === '_top') {
      const assignNavigation = pageLocation && getOwnPropertyDescriptor(pageLocation, 'assign');
      if (assignNavigation && typeof assignNavigation.value === 'function') {
        callFunction(assignNavigation.value, pageLocation, href);
      }
      return;
    }
    // Another context: _blank or a named one opens a new window, without an
    // opener unless the link asks for one.
    const rel = relTokens(node);
    let features = arrayIncludes(rel, 'noreferrer') ? 'noreferrer,' : '';
    if (arrayIncludes(rel, 'noopener') || arrayIncludes(rel, 'noreferrer') ||
        (keyword === '_blank' && !arrayIncludes(rel, 'opener'))) {
      features += 'noopener';
    }
    natives.open(href, keyword === '_blank' ? '' : target, features);
  }
}
