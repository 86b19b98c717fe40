// Walks a list of interface names in the window it runs in and describes
// each as a page sees it: whether the global has it, the name of its
// parent interface (the interface object's prototype), the names of its
// prototype's own members, the prototype's Symbol.toStringTag, and whether
// its prototype chain is the parent's, its constructor's length and
// whether `new` with no arguments makes an object. Run the same way in the renderer
// and in jsdom, so the two descriptions compare field by field.
//
// (names) => {name: {present, parent, members, tag, chained, length, constructs}}
(names) => {
  const out = {};
  for (const name of names) {
    const descriptor = Object.getOwnPropertyDescriptor(globalThis, name);
    const I = descriptor ? descriptor.value : undefined;
    if (typeof I !== 'function') {
      out[name] = {present: false};
      continue;
    }
    if (typeof I.prototype !== 'object' || I.prototype === null) {
      // A callback interface's object (NodeFilter): its constants, no
      // prototype.
      const constants = Object.getOwnPropertyNames(I).filter(m => /^[A-Z_]+$/.test(m)).sort();
      out[name] = {present: true, parent: null, members: constants, tag: null, chained: true,
                   callback: true};
      continue;
    }
    const parent = Object.getPrototypeOf(I);
    // A root interface's parent is Function.prototype (whose name is ""),
    // its prototype's an Object.prototype (of whichever realm made it; in
    // jsdom that may not be the window's), or Error.prototype for
    // DOMException.
    const parentName = (parent && parent.name) || null;
    const proto = I.prototype;
    const protoParent = Object.getPrototypeOf(proto);
    const chained = parentName === null
        ? protoParent !== null && (Object.getPrototypeOf(protoParent) === null ||
                                   (name === 'DOMException' && protoParent.constructor.name === 'Error'))
        : protoParent === parent.prototype;
    const members = Object.getOwnPropertyNames(proto).filter(m => m !== 'constructor').sort();
    // Every member along the chain, for interfaces whose members jsdom
    // keeps on another prototype of the chain than the standards do.
    const chainMembers = new Set();
    for (let p = proto; p && Object.getPrototypeOf(p); p = Object.getPrototypeOf(p)) {
      for (const m of Object.getOwnPropertyNames(p)) { chainMembers.add(m); }
    }
    let constructs = true;
    try { Reflect.construct(I, []); } catch (e) { constructs = false; }
    const tagDescriptor = Object.getOwnPropertyDescriptor(proto, Symbol.toStringTag);
    out[name] = {present: true, parent: parentName, members, chainMembers: [...chainMembers].sort(),
                 tag: tagDescriptor && typeof tagDescriptor.value === 'string' ? tagDescriptor.value : null,
                 chained, length: I.length, constructs};
  }
  return out;
}
