// Ranges and the selection, for a document that is never laid out: a
// range holds two boundary points in the tree (checked as the DOM checks
// them) and reads its text, clones, deletes and inserts within them; its
// boxes are empty. The selection starts empty and holds at most one range
// a script gave it (no user ever selects anything here).
// The glue (range.idl) has checked `this`, the nodes and ranges handed in
// and converted the numbers; AbstractRange's getters (static_range.cc)
// ask this script of a Range.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const rangeNodeGetter = name => uncurry(originals['get Node.prototype.' + name]);
const rangeNodeType = rangeNodeGetter('nodeType');
const rangeParent = rangeNodeGetter('parentNode');
const rangeFirstChild = rangeNodeGetter('firstChild');
const rangeNextSibling = rangeNodeGetter('nextSibling');
const rangeChildNodes = rangeNodeGetter('childNodes');
const rangeOwnerDocument = rangeNodeGetter('ownerDocument');
const rangeNodeName = rangeNodeGetter('nodeName');
const rangeCloneNode = uncurry(originals['Node.prototype.cloneNode']);
const rangeInsertBefore = uncurry(originals['Node.prototype.insertBefore']);
const rangeReplaceAll = natives.replaceAll;
const rangeAppendChild = uncurry(originals['Node.prototype.appendChild']);
const rangeContains = uncurry(originals['Node.prototype.contains']);
const rangeDataOf = uncurry(originals['get CharacterData.prototype.data']);
const rangeSetData = uncurry(originals['set CharacterData.prototype.data']);
const rangeCreateFragment = uncurry(originals['Document.prototype.createDocumentFragment']);

const isCharacterData = node => { const type = rangeNodeType(node); return type === 3 || type === 4 || type === 8 || type === 7; };
const childCount = node => ReflectGet(rangeChildNodes(node), 'length');
const nodeLength = node => rangeNodeType(node) === 10 ? 0 : isCharacterData(node) ? rangeDataOf(node).length : childCount(node);
const childAt = (node, index) => {
  let child = rangeFirstChild(node);
  for (let i = 0; i < index && child !== null; ++i) { child = rangeNextSibling(child); }
  return child;
};
function indexOfChild(node) {
  let index = 0;
  const parent = rangeParent(node);
  for (let child = rangeFirstChild(parent); child !== node; child = rangeNextSibling(child)) { ++index; }
  return index;
}
// `offset`: an unsigned long the glue converted.
function checkedBoundary(node, at, method) {
  if (rangeNodeType(node) === 10) {
    throw domError('InvalidNodeTypeError', "Failed to execute '" + method + "' on 'Range': The node provided is of type 'DocumentType'.");
  }
  if (at > nodeLength(node)) {
    throw domError('IndexSizeError', "Failed to execute '" + method + "' on 'Range': The offset " + at +
                   ' is larger than the node\'s length (' + nodeLength(node) + ').');
  }
  return at;
}
// The nearest node holding both (inclusive).
const commonAncestorOf = (a, b) => { while (!rangeContains(a, b)) { a = rangeParent(a); } return a; };
const rootOf = node => { while (rangeParent(node) !== null) { node = rangeParent(node); } return node; };
// -1, 0 or 1: where (a, offsetA) stands against (b, offsetB) in tree order.
function comparePoints(a, offsetA, b, offsetB) {
  if (a === b) { return offsetA === offsetB ? 0 : offsetA < offsetB ? -1 : 1; }
  if (rangeContains(a, b)) {
    // b inside a: find a's child holding b.
    let child = b;
    while (rangeParent(child) !== a) { child = rangeParent(child); }
    return indexOfChild(child) < offsetA ? 1 : -1;
  }
  if (rangeContains(b, a)) { return -comparePoints(b, offsetB, a, offsetA); }
  // Neither holds the other: the order of the children of their nearest
  // common ancestor that hold them.
  const pathOf = node => { const path = []; for (; node !== null; node = rangeParent(node)) { append(path, node); } return path; };
  const pathA = pathOf(a), pathB = pathOf(b);
  let i = pathA.length - 1, j = pathB.length - 1;
  while (i > 0 && j > 0 && pathA[i - 1] === pathB[j - 1]) { --i; --j; }
  return indexOfChild(pathA[i - 1]) < indexOfChild(pathB[j - 1]) ? -1 : 1;
}
// What lies between two boundary points, as a fragment: character data cut
// at the boundaries, the children of their common ancestor wholly inside
// cloned (or moved, with `take`), and each child only partly inside cloned
// shallow around its own part, taken the same way. With `take`, `node` and
// `offset` say where the contents were.
function rangeContents(startNode, startOffset, endNode, endOffset, take) {
  const document = rangeNodeType(startNode) === 9 ? startNode : rangeOwnerDocument(startNode);
  const fragment = rangeCreateFragment(document);
  if (startNode === endNode && startOffset === endOffset) {
    return {fragment, node: startNode, offset: startOffset};
  }
  // A piece of `node`'s data in the fragment; taken, it leaves the rest.
  const cutData = (node, from, to) => {
    const data = rangeDataOf(node);
    const piece = rangeCloneNode(node, false);
    rangeSetData(piece, stringSlice(data, from, to));
    rangeAppendChild(fragment, piece);
    if (take) { rangeSetData(node, stringSlice(data, 0, from) + stringSlice(data, to)); }
  };
  if (startNode === endNode && isCharacterData(startNode)) {
    cutData(startNode, startOffset, endOffset);
    return {fragment, node: startNode, offset: startOffset};
  }
  const common = commonAncestorOf(startNode, endNode);
  const childHolding = node => {
    let child = node;
    while (rangeParent(child) !== common) { child = rangeParent(child); }
    return child;
  };
  const firstPartial = rangeContains(startNode, endNode) ? null : childHolding(startNode);
  const lastPartial = rangeContains(endNode, startNode) ? null : childHolding(endNode);
  const contained = [];
  for (let child = rangeFirstChild(common); child !== null; child = rangeNextSibling(child)) {
    if (comparePoints(child, 0, startNode, startOffset) > 0 &&
        comparePoints(child, nodeLength(child), endNode, endOffset) < 0) {
      if (rangeNodeType(child) === 10) {
        throw domError('HierarchyRequestError', 'A document type cannot be taken into a fragment.');
      }
      append(contained, child);
    }
  }
  // Taken, the range ends up after the part of the start's side that stays.
  let node = startNode, offset = startOffset;
  if (take && firstPartial !== null) {
    let reference = startNode;
    while (rangeParent(reference) !== null && !rangeContains(rangeParent(reference), endNode)) {
      reference = rangeParent(reference);
    }
    node = rangeParent(reference);
    offset = indexOfChild(reference) + 1;
  }
  if (firstPartial !== null && isCharacterData(firstPartial)) {
    cutData(startNode, startOffset, rangeDataOf(startNode).length);
  } else if (firstPartial !== null) {
    const shell = rangeAppendChild(fragment, rangeCloneNode(firstPartial, false));
    rangeAppendChild(shell, rangeContents(startNode, startOffset, firstPartial,
                                          nodeLength(firstPartial), take).fragment);
  }
  for (let i = 0; i < contained.length; ++i) {
    rangeAppendChild(fragment, take ? contained[i] : rangeCloneNode(contained[i], true));
  }
  if (lastPartial !== null && isCharacterData(lastPartial)) {
    cutData(endNode, 0, endOffset);
  } else if (lastPartial !== null) {
    const shell = rangeAppendChild(fragment, rangeCloneNode(lastPartial, false));
    rangeAppendChild(shell, rangeContents(lastPartial, 0, endNode, endOffset, take).fragment);
  }
  return {fragment, node, offset};
}

const implementationOf = platformShared.implementationOf;
const RangePrototype = natives.interfacePrototype('Range');
const SelectionPrototype = natives.interfacePrototype('Selection');
// A new Range of `document`, collapsed at its start, with the prototype
// of `newTarget` (a page's subclass) or Range's.
let rangeIn;
class RangeImpl {
  #startNode; #startOffset = 0; #endNode; #endOffset = 0;
  static {
    rangeIn = (document, newTarget = undefined) => {
      const range = new RangeImpl();
      range.#startNode = document;
      range.#endNode = document;
      const prototype = newTarget === undefined ? RangePrototype : newTarget.prototype;
      setPrototypeOf(range, prototype !== null && typeof prototype === 'object' ? prototype : RangePrototype);
      natives.brand('Range', range);
      return range;
    };
  }
  get startContainer() { return this.#startNode; }
  get startOffset() { return this.#startOffset; }
  get endContainer() { return this.#endNode; }
  get endOffset() { return this.#endOffset; }
  get collapsed() { return this.#startNode === this.#endNode && this.#startOffset === this.#endOffset; }
  get commonAncestorContainer() { return commonAncestorOf(this.#startNode, this.#endNode); }
  #set(start, node, offset, method) {
    const at = checkedBoundary(node, offset, method);
    if (start) {
      this.#startNode = node; this.#startOffset = at;
      if (rootOf(node) !== rootOf(this.#endNode) ||
          comparePoints(node, at, this.#endNode, this.#endOffset) > 0) {
        this.#endNode = node; this.#endOffset = at;
      }
    } else {
      this.#endNode = node; this.#endOffset = at;
      if (rootOf(node) !== rootOf(this.#startNode) ||
          comparePoints(this.#startNode, this.#startOffset, node, at) > 0) {
        this.#startNode = node; this.#startOffset = at;
      }
    }
  }
  setStart(node, offset) { this.#set(true, node, offset, 'setStart'); }
  setEnd(node, offset) { this.#set(false, node, offset, 'setEnd'); }
  #parentOf(node, method) {
    const parent = rangeParent(node);
    if (parent === null) {
      throw domError('InvalidNodeTypeError', "Failed to execute '" + method + "' on 'Range': the given Node has no parent.");
    }
    return parent;
  }
  setStartBefore(node) { this.#set(true, this.#parentOf(node, 'setStartBefore'), indexOfChild(node), 'setStartBefore'); }
  setStartAfter(node) { this.#set(true, this.#parentOf(node, 'setStartAfter'), indexOfChild(node) + 1, 'setStartAfter'); }
  setEndBefore(node) { this.#set(false, this.#parentOf(node, 'setEndBefore'), indexOfChild(node), 'setEndBefore'); }
  setEndAfter(node) { this.#set(false, this.#parentOf(node, 'setEndAfter'), indexOfChild(node) + 1, 'setEndAfter'); }
  collapse(toStart) {
    if (toStart) { this.#endNode = this.#startNode; this.#endOffset = this.#startOffset; }
    else { this.#startNode = this.#endNode; this.#startOffset = this.#endOffset; }
  }
  selectNode(node) {
    const parent = this.#parentOf(node, 'selectNode');
    const index = indexOfChild(node);
    this.#startNode = parent; this.#startOffset = index;
    this.#endNode = parent; this.#endOffset = index + 1;
  }
  selectNodeContents(node) {
    if (rangeNodeType(node) === 10) {
      throw domError('InvalidNodeTypeError', "Failed to execute 'selectNodeContents' on 'Range': The node provided is of type 'DocumentType'.");
    }
    this.#startNode = node; this.#startOffset = 0;
    this.#endNode = node; this.#endOffset = nodeLength(node);
  }
  cloneRange() {
    const copy = rangeIn(this.#startNode);
    copy.#startOffset = this.#startOffset;
    copy.#endNode = this.#endNode; copy.#endOffset = this.#endOffset;
    return copy;
  }
  detach() {}
  // `how`: an unsigned short the glue converted; `other` a Range.
  compareBoundaryPoints(how, other) {
    if (how > 3) {
      throw domError('NotSupportedError', "Failed to execute 'compareBoundaryPoints' on 'Range': The comparison method provided must be one of 'START_TO_START', 'START_TO_END', 'END_TO_END', or 'END_TO_START'.");
    }
    if (rootOf(this.#startNode) !== rootOf(other.#startNode)) {
      throw domError('WrongDocumentError', "Failed to execute 'compareBoundaryPoints' on 'Range': The source range is in a different document than this range.");
    }
    const mine = how === 0 || how === 3 ? [this.#startNode, this.#startOffset] : [this.#endNode, this.#endOffset];
    const theirs = how === 0 || how === 1 ? [other.#startNode, other.#startOffset] : [other.#endNode, other.#endOffset];
    return comparePoints(mine[0], mine[1], theirs[0], theirs[1]);
  }
  isPointInRange(node, offset) {
    if (rootOf(node) !== rootOf(this.#startNode)) { return false; }
    const at = checkedBoundary(node, offset, 'isPointInRange');
    return comparePoints(node, at, this.#startNode, this.#startOffset) >= 0 &&
           comparePoints(node, at, this.#endNode, this.#endOffset) <= 0;
  }
  // -1, 0 or 1: the point before, in or after the range.
  comparePoint(node, offset) {
    if (rootOf(node) !== rootOf(this.#startNode)) {
      throw domError('WrongDocumentError', "Failed to execute 'comparePoint' on 'Range': The node provided and the Range are not in the same tree.");
    }
    const at = checkedBoundary(node, offset, 'comparePoint');
    if (comparePoints(node, at, this.#startNode, this.#startOffset) < 0) { return -1; }
    if (comparePoints(node, at, this.#endNode, this.#endOffset) > 0) { return 1; }
    return 0;
  }
  // Whether any of `node` lies within the range.
  intersectsNode(node) {
    if (rootOf(node) !== rootOf(this.#startNode)) { return false; }
    const parent = rangeParent(node);
    if (parent === null) { return true; }
    const index = indexOfChild(node);
    return comparePoints(parent, index, this.#endNode, this.#endOffset) < 0 &&
           comparePoints(parent, index + 1, this.#startNode, this.#startOffset) > 0;
  }
  // The text of the text nodes in the range, in tree order.
  toString() {
    const startNode = this.#startNode, endNode = this.#endNode;
    if (startNode === endNode && rangeNodeType(startNode) === 3) {
      return stringSlice(rangeDataOf(startNode), this.#startOffset, this.#endOffset);
    }
    let out = '';
    if (rangeNodeType(startNode) === 3) { out += stringSlice(rangeDataOf(startNode), this.#startOffset); }
    // Every text node wholly inside.
    const walk = node => {
      for (let child = rangeFirstChild(node); child !== null; child = rangeNextSibling(child)) {
        if (rangeNodeType(child) === 3 && child !== startNode && child !== endNode &&
            comparePoints(child, 0, this.#startNode, this.#startOffset) >= 0 &&
            comparePoints(child, rangeDataOf(child).length, this.#endNode, this.#endOffset) <= 0) {
          out += rangeDataOf(child);
        }
        walk(child);
      }
    };
    walk(commonAncestorOf(startNode, endNode));
    if (rangeNodeType(endNode) === 3) { out += stringSlice(rangeDataOf(endNode), 0, this.#endOffset); }
    return out;
  }
  // Cloned into a fragment, or taken out of the tree into one (`take`);
  // taking collapses the range where the contents were.
  #contents(take) {
    const taken = rangeContents(this.#startNode, this.#startOffset, this.#endNode, this.#endOffset, take);
    if (take) {
      this.#startNode = this.#endNode = taken.node;
      this.#startOffset = this.#endOffset = taken.offset;
    }
    return taken.fragment;
  }
  cloneContents() { return this.#contents(false); }
  extractContents() { return this.#contents(true); }
  deleteContents() { this.#contents(true); }
  insertNode(node) {
    let parent = this.#startNode, before;
    if (rangeNodeType(parent) === 3) {
      // Inserted where the text is cut in two.
      const data = rangeDataOf(parent);
      const rest = rangeCloneNode(parent, false);
      // As splitText: the new text goes in, then the old one is cut.
      rangeSetData(rest, stringSlice(data, this.#startOffset));
      rangeInsertBefore(rangeParent(parent), rest, rangeNextSibling(parent));
      rangeSetData(parent, stringSlice(data, 0, this.#startOffset));
      before = rest;
      parent = rangeParent(parent);
      if (this.#endNode === this.#startNode) { this.#endNode = rest; this.#endOffset -= this.#startOffset; }
    } else {
      before = childAt(parent, this.#startOffset);
    }
    const wasCollapsed = this.collapsed;
    rangeInsertBefore(parent, node, before);
    if (wasCollapsed) { this.#endNode = parent; this.#endOffset = indexOfChild(node) + 1; }
  }
  surroundContents(parent) {
    // Only text may be cut: an element the range holds part of cannot be.
    const common = commonAncestorOf(this.#startNode, this.#endNode);
    const checkCut = boundary => {
      for (let node = boundary; node !== common; node = rangeParent(node)) {
        if (rangeNodeType(node) !== 3) {
          throw domError('InvalidStateError', "Failed to execute 'surroundContents' on 'Range': The Range has partially selected a non-Text node.");
        }
      }
    };
    checkCut(this.#startNode);
    checkCut(this.#endNode);
    const type = rangeNodeType(parent);
    if (type === 9 || type === 10 || type === 11) {
      throw domError('InvalidNodeTypeError', "Failed to execute 'surroundContents' on 'Range': The node provided is of type '" + rangeNodeName(parent) + "'.");
    }
    const contents = this.extractContents();
    // The new parent holds only what the range held.
    if (rangeFirstChild(parent) !== null) { rangeReplaceAll(parent, null); }
    this.insertNode(parent);
    rangeAppendChild(parent, contents);
    this.selectNode(parent);
  }
  // Markup parsed as a template's contents (its scripts do not run).
  createContextualFragment(markup) { return natives.contextualFragment(this.#startNode, markup); }
  // The world's DOMRect (the geometry interfaces come after this script
  // is registered).
  getBoundingClientRect() { const DOMRectOf = natives.interfaceObject('DOMRect'); return new DOMRectOf(0, 0, 0, 0); }
  // A list as an element's is (cssom_view.idl).
  getClientRects() { return []; }
}
natives.implement('Range', implementationOf(RangeImpl, {
  constructor(newTarget) { return rangeIn(global.document, newTarget); },
}));
// AbstractRange's getters of a Range.
{
  const table = objectCreate(null);
  const kFields = ['startContainer', 'startOffset', 'endContainer', 'endOffset', 'collapsed'];
  for (let i = 0; i < kFields.length; ++i) {
    defineProperty(table, kFields[i], {__proto__: null, get: ownDescriptor(RangeImpl.prototype, kFields[i]).get});
  }
  natives.implement('AbstractRange', table);
}

// A held range's members, as RangeImpl has them: a page that replaces
// Range's or AbstractRange's (or subclasses Range) changes nothing here.
const ofRange = objectCreate(null);
{
  const getters = ['collapsed', 'startContainer', 'startOffset', 'endContainer', 'endOffset'];
  for (let i = 0; i < getters.length; ++i) {
    ofRange[getters[i]] = uncurry(ownDescriptor(RangeImpl.prototype, getters[i]).get);
  }
  const methods = ['cloneRange', 'collapse', 'setStart', 'setEnd', 'selectNodeContents', 'deleteContents', 'toString'];
  for (let i = 0; i < methods.length; ++i) {
    ofRange[methods[i]] = uncurry(ownDescriptor(RangeImpl.prototype, methods[i]).value);
  }
}
class SelectionImpl {
  #range = null;
  get rangeCount() { return this.#range === null ? 0 : 1; }
  get isCollapsed() { return this.#range === null || ofRange.collapsed(this.#range); }
  get type() { return this.#range === null ? 'None' : ofRange.collapsed(this.#range) ? 'Caret' : 'Range'; }
  get anchorNode() { return this.#range === null ? null : ofRange.startContainer(this.#range); }
  get anchorOffset() { return this.#range === null ? 0 : ofRange.startOffset(this.#range); }
  get focusNode() { return this.#range === null ? null : ofRange.endContainer(this.#range); }
  get focusOffset() { return this.#range === null ? 0 : ofRange.endOffset(this.#range); }
  get direction() { return this.#range === null || ofRange.collapsed(this.#range) ? 'none' : 'forward'; }
  getRangeAt(index) {
    if (this.#range === null || index !== 0) {
      throw domError('IndexSizeError', "Failed to execute 'getRangeAt' on 'Selection': " + index + ' is not a valid index.');
    }
    return this.#range;
  }
  addRange(range) { if (this.#range === null) { this.#range = range; } }
  removeRange(range) {
    if (range !== this.#range) {
      throw domError('NotFoundError', "Failed to execute 'removeRange' on 'Selection': The given range isn't in document.");
    }
    this.#range = null;
  }
  removeAllRanges() { this.#range = null; }
  empty() { this.#range = null; }
  collapse(node, offset) {
    if (node === null) { this.#range = null; return; }
    const range = rangeIn(global.document);
    ofRange.setStart(range, node, offset);
    this.#range = range;
  }
  setPosition(node, offset) { this.collapse(node, offset); }
  collapseToStart() { if (this.#range !== null) { const r = ofRange.cloneRange(this.#range); ofRange.collapse(r, true); this.#range = r; } }
  collapseToEnd() { if (this.#range !== null) { const r = ofRange.cloneRange(this.#range); ofRange.collapse(r, false); this.#range = r; } }
  selectAllChildren(node) {
    const range = rangeIn(global.document);
    ofRange.selectNodeContents(range, node);
    this.#range = range;
  }
  setBaseAndExtent(anchorNode, anchorOffset, focusNode, focusOffset) {
    const range = rangeIn(global.document);
    ofRange.setStart(range, anchorNode, anchorOffset);
    ofRange.setEnd(range, focusNode, focusOffset);
    this.#range = range;
  }
  extend(node, offset) {
    if (this.#range === null) {
      throw domError('InvalidStateError', "Failed to execute 'extend' on 'Selection': This Selection object doesn't have any Ranges.");
    }
    const range = ofRange.cloneRange(this.#range);
    ofRange.setEnd(range, node, offset);
    this.#range = range;
  }
  containsNode(node, allowPartial) {
    if (this.#range === null || rangeParent(node) === null) { return false; }
    const parent = rangeParent(node), index = indexOfChild(node);
    const range = this.#range;
    if (allowPartial) {
      return comparePoints(parent, index, ofRange.endContainer(range), ofRange.endOffset(range)) < 0 &&
             comparePoints(parent, index + 1, ofRange.startContainer(range), ofRange.startOffset(range)) > 0;
    }
    return comparePoints(parent, index, ofRange.startContainer(range), ofRange.startOffset(range)) >= 0 &&
           comparePoints(parent, index + 1, ofRange.endContainer(range), ofRange.endOffset(range)) <= 0;
  }
  deleteFromDocument() { if (this.#range !== null) { ofRange.deleteContents(this.#range); } }
  toString() { return this.#range === null ? '' : ofRange.toString(this.#range); }
}
natives.implement('Selection', implementationOf(SelectionImpl, {}));
let selection = null;
function getSelection() {
  if (selection === null) {
    selection = new SelectionImpl();
    setPrototypeOf(selection, SelectionPrototype);
    natives.brand('Selection', selection);
  }
  return selection;
}
// The document's and the window's members are the module's (range.idl),
// there from the start, and call these.
natives.implement('Document', {
  createRange() { return rangeIn(this); },
  // A document of no window (made apart, or parsed) has no selection.
  getSelection() { return this === global.document ? getSelection() : null; },
});
natives.implement('Window', {getSelection() { return getSelection(); }});
