// Ranges and the selection, for a document that is never laid out: a
// range holds two boundary points in the tree (checked as the DOM checks
// them) and reads its text, clones, deletes and inserts within them; its
// boxes are empty. The points live in the tree's own list of live ranges
// (natives.liveRange and its kin), which moves them as the tree changes.
// The selection starts empty and holds at most one range a script gave it
// (no user ever selects anything here).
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
const rangeRemoveChild = uncurry(originals['Node.prototype.removeChild']);
const rangeReplaceAll = natives.replaceAll;
const rangeAppendChild = uncurry(originals['Node.prototype.appendChild']);
const rangeContains = uncurry(originals['Node.prototype.contains']);
const rangeDataOf = uncurry(originals['get CharacterData.prototype.data']);
const rangeSetData = uncurry(originals['set CharacterData.prototype.data']);
const rangeReplaceData = uncurry(originals['CharacterData.prototype.replaceData']);
const rangeSplitText = uncurry(originals['Text.prototype.splitText']);
const rangeCreateFragment = uncurry(originals['Document.prototype.createDocumentFragment']);

const isCharacterData = node => { const type = rangeNodeType(node); return type === 3 || type === 4 || type === 8 || type === 7; };
const isText = node => { const type = rangeNodeType(node); return type === 3 || type === 4; };
const childCount = node => ReflectGet(rangeChildNodes(node), 'length');
const nodeLength = node => rangeNodeType(node) === 10 ? 0 : isCharacterData(node) ? rangeDataOf(node).length : childCount(node);
// The child at `index`, or null past the last.
const childAt = (node, index) => { const child = ReflectGet(rangeChildNodes(node), index); return child === undefined ? null : child; };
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
// The node and its ancestors, the root last.
const ancestorsOf = node => { const chain = []; for (; node !== null; node = rangeParent(node)) { append(chain, node); } return chain; };
// The nearest node holding both (inclusive), or null for two trees: one
// walk up from each, however deep the tree.
function commonAncestorOf(a, b) {
  const chainA = ancestorsOf(a), chainB = ancestorsOf(b);
  let i = chainA.length - 1, j = chainB.length - 1;
  if (chainA[i] !== chainB[j]) { return null; }
  while (i > 0 && j > 0 && chainA[i - 1] === chainB[j - 1]) { --i; --j; }
  return chainA[i];
}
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
  const pathA = ancestorsOf(a), pathB = ancestorsOf(b);
  let i = pathA.length - 1, j = pathB.length - 1;
  while (i > 0 && j > 0 && pathA[i - 1] === pathB[j - 1]) { --i; --j; }
  return indexOfChild(pathA[i - 1]) < indexOfChild(pathB[j - 1]) ? -1 : 1;
}
// `node`'s ancestors below `top` and `node` itself, `top`'s child first
// (none when `node` is `top`).
function pathBelow(node, top) {
  const path = [];
  for (; node !== top; node = rangeParent(node)) { append(path, node); }
  const down = [];
  for (let i = path.length - 1; i >= 0; --i) { append(down, path[i]); }
  return down;
}
// What lies between two boundary points, as a fragment: character data cut
// at the boundaries, the children of their common ancestor wholly inside
// cloned (or moved, with `take`), and each node only partly inside cloned
// shallow around its own part, taken the same way. With `take`, `node` and
// `offset` say where the contents were. One pass down each side's chain of
// partly held nodes (no recursion), touching only the nodes in between.
function rangeContents(startNode, startOffset, endNode, endOffset, take) {
  const document = rangeNodeType(startNode) === 9 ? startNode : rangeOwnerDocument(startNode);
  const fragment = rangeCreateFragment(document);
  if (startNode === endNode && startOffset === endOffset) {
    return {fragment, node: startNode, offset: startOffset};
  }
  // A piece of `node`'s data into `into`; taken, the rest stays.
  const cutData = (into, node, from, to) => {
    const piece = rangeCloneNode(node, false);
    rangeSetData(piece, stringSlice(rangeDataOf(node), from, to));
    rangeAppendChild(into, piece);
    if (take) { rangeReplaceData(node, from, to - from, ''); }
  };
  const moveOrClone = (into, child) => { rangeAppendChild(into, take ? child : rangeCloneNode(child, true)); };
  // `node`'s children from `child` on, up to (not with) `stop` (null: to
  // the last), into `into`.
  const moveChildren = (into, child, stop) => {
    while (child !== null && child !== stop) {
      const next = rangeNextSibling(child);
      moveOrClone(into, child);
      child = next;
    }
  };
  if (startNode === endNode && isCharacterData(startNode)) {
    cutData(fragment, startNode, startOffset, endOffset);
    return {fragment, node: startNode, offset: startOffset};
  }
  const common = commonAncestorOf(startNode, endNode);
  const startPath = pathBelow(startNode, common), endPath = pathBelow(endNode, common);
  const firstPartial = startPath.length === 0 ? null : startPath[0];
  const lastPartial = endPath.length === 0 ? null : endPath[0];
  // The children of the common ancestor wholly inside.
  const firstContained = firstPartial !== null ? rangeNextSibling(firstPartial) : childAt(common, startOffset);
  const stop = lastPartial !== null ? lastPartial : childAt(common, endOffset);
  const contained = [];
  for (let child = firstContained; child !== null && child !== stop; child = rangeNextSibling(child)) {
    if (rangeNodeType(child) === 10) {
      throw domError('HierarchyRequestError', 'A document type cannot be taken into a fragment.');
    }
    append(contained, child);
  }
  // Taken, the range ends up after the part of the start's side that stays.
  const node = firstPartial === null ? startNode : common;
  const offset = firstPartial === null ? startOffset : indexOfChild(firstPartial) + 1;
  // The start's side: a shell of each partly held node inside the one
  // above, the start's own part at the bottom, then each shell's later
  // children, the deepest first.
  if (firstPartial !== null) {
    const shells = [];
    let into = fragment;
    for (let i = 0; i < startPath.length; ++i) {
      if (isCharacterData(startPath[i])) {
        cutData(into, startNode, startOffset, rangeDataOf(startNode).length);
        break;
      }
      into = rangeAppendChild(into, rangeCloneNode(startPath[i], false));
      append(shells, into);
    }
    if (!isCharacterData(startNode)) {
      moveChildren(shells[shells.length - 1], childAt(startNode, startOffset), null);
    }
    for (let i = startPath.length - 2; i >= 0; --i) {
      moveChildren(shells[i], rangeNextSibling(startPath[i + 1]), null);
    }
  }
  for (let i = 0; i < contained.length; ++i) { moveOrClone(fragment, contained[i]); }
  // The end's side: each shell's earlier children, then the shell of the
  // next node down, the end's own part at the bottom.
  if (lastPartial !== null) {
    let into = fragment;
    for (let i = 0; i < endPath.length; ++i) {
      const partial = endPath[i];
      if (isCharacterData(partial)) {
        cutData(into, endNode, 0, endOffset);
        break;
      }
      into = rangeAppendChild(into, rangeCloneNode(partial, false));
      const last = i === endPath.length - 1;
      moveChildren(into, rangeFirstChild(partial), last ? childAt(partial, endOffset) : endPath[i + 1]);
    }
  }
  return {fragment, node, offset};
}

const implementationOf = platformShared.implementationOf;
const RangePrototype = natives.interfacePrototype('Range');
const SelectionPrototype = natives.interfacePrototype('Selection');
// A new Range collapsed at (node, 0) (a document's start), with the
// prototype of `newTarget` (a page's subclass) or Range's.
let rangeIn;
class RangeImpl {
  // The points, in the tree's list of live ranges.
  #live;
  static {
    rangeIn = (node, newTarget = undefined) => {
      const range = new RangeImpl();
      range.#live = natives.liveRange(node);
      const prototype = newTarget === undefined ? RangePrototype : newTarget.prototype;
      setPrototypeOf(range, prototype !== null && typeof prototype === 'object' ? prototype : RangePrototype);
      natives.brand('Range', range);
      return range;
    };
  }
  // The points, read through the list (a page's getters of Range's
  // prototype are never asked).
  #node(end) { return natives.rangeContainer(this.#live, end); }
  #offset(end) { return natives.rangeOffset(this.#live, end); }
  #isCollapsed() { return this.#node(false) === this.#node(true) && this.#offset(false) === this.#offset(true); }
  get startContainer() { return this.#node(false); }
  get startOffset() { return this.#offset(false); }
  get endContainer() { return this.#node(true); }
  get endOffset() { return this.#offset(true); }
  get collapsed() { return this.#isCollapsed(); }
  get commonAncestorContainer() { return commonAncestorOf(this.#node(false), this.#node(true)); }
  #setPoints(startNode, startOffset, endNode, endOffset) {
    natives.setRange(this.#live, startNode, startOffset, endNode, endOffset);
  }
  #set(start, node, offset, method) {
    const at = checkedBoundary(node, offset, method);
    const startNode = this.#node(false), startOffset = this.#offset(false);
    const endNode = this.#node(true), endOffset = this.#offset(true);
    if (start) {
      const after = rootOf(node) !== rootOf(endNode) || comparePoints(node, at, endNode, endOffset) > 0;
      this.#setPoints(node, at, after ? node : endNode, after ? at : endOffset);
    } else {
      const before = rootOf(node) !== rootOf(startNode) || comparePoints(startNode, startOffset, node, at) > 0;
      this.#setPoints(before ? node : startNode, before ? at : startOffset, node, at);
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
    const node = toStart ? this.#node(false) : this.#node(true);
    const offset = toStart ? this.#offset(false) : this.#offset(true);
    this.#setPoints(node, offset, node, offset);
  }
  selectNode(node) { this.#selectNode(node); }
  #selectNode(node) {
    const parent = this.#parentOf(node, 'selectNode');
    const index = indexOfChild(node);
    this.#setPoints(parent, index, parent, index + 1);
  }
  selectNodeContents(node) {
    if (rangeNodeType(node) === 10) {
      throw domError('InvalidNodeTypeError', "Failed to execute 'selectNodeContents' on 'Range': The node provided is of type 'DocumentType'.");
    }
    this.#setPoints(node, 0, node, nodeLength(node));
  }
  cloneRange() {
    const copy = rangeIn(this.#node(false));
    copy.#setPoints(this.#node(false), this.#offset(false), this.#node(true), this.#offset(true));
    return copy;
  }
  detach() {}
  // `how`: an unsigned short the glue converted; `other` a Range.
  compareBoundaryPoints(how, other) {
    if (how > 3) {
      throw domError('NotSupportedError', "Failed to execute 'compareBoundaryPoints' on 'Range': The comparison method provided must be one of 'START_TO_START', 'START_TO_END', 'END_TO_END', or 'END_TO_START'.");
    }
    const mineAtStart = how === 0 || how === 3, theirsAtStart = how === 0 || how === 1;
    const mine = natives.rangeContainer(this.#live, !mineAtStart);
    const theirs = natives.rangeContainer(other.#live, !theirsAtStart);
    if (rootOf(mine) !== rootOf(theirs)) {
      throw domError('WrongDocumentError', "Failed to execute 'compareBoundaryPoints' on 'Range': The source range is in a different document than this range.");
    }
    return comparePoints(mine, natives.rangeOffset(this.#live, !mineAtStart),
                         theirs, natives.rangeOffset(other.#live, !theirsAtStart));
  }
  isPointInRange(node, offset) {
    if (rootOf(node) !== rootOf(this.#node(false))) { return false; }
    const at = checkedBoundary(node, offset, 'isPointInRange');
    return comparePoints(node, at, this.#node(false), this.#offset(false)) >= 0 &&
           comparePoints(node, at, this.#node(true), this.#offset(true)) <= 0;
  }
  // -1, 0 or 1: the point before, in or after the range.
  comparePoint(node, offset) {
    if (rootOf(node) !== rootOf(this.#node(false))) {
      throw domError('WrongDocumentError', "Failed to execute 'comparePoint' on 'Range': The node provided and the Range are not in the same tree.");
    }
    const at = checkedBoundary(node, offset, 'comparePoint');
    if (comparePoints(node, at, this.#node(false), this.#offset(false)) < 0) { return -1; }
    if (comparePoints(node, at, this.#node(true), this.#offset(true)) > 0) { return 1; }
    return 0;
  }
  // Whether any of `node` lies within the range.
  intersectsNode(node) {
    if (rootOf(node) !== rootOf(this.#node(false))) { return false; }
    const parent = rangeParent(node);
    if (parent === null) { return true; }
    const index = indexOfChild(node);
    return comparePoints(parent, index, this.#node(true), this.#offset(true)) < 0 &&
           comparePoints(parent, index + 1, this.#node(false), this.#offset(false)) > 0;
  }
  // The text of the text nodes in the range, in tree order.
  toString() { return natives.rangeText(this.#live); }
  // Cloned into a fragment, or taken out of the tree into one (`take`);
  // taking collapses the range where the contents were.
  #contents(take) {
    const taken = rangeContents(this.#node(false), this.#offset(false), this.#node(true), this.#offset(true), take);
    if (take) { this.#setPoints(taken.node, taken.offset, taken.node, taken.offset); }
    return taken.fragment;
  }
  cloneContents() { return this.#contents(false); }
  extractContents() { return this.#contents(true); }
  deleteContents() { this.#contents(true); }
  insertNode(node) { this.#insert(node); }
  #insert(node) {
    const start = this.#node(false), startOffset = this.#offset(false);
    const type = rangeNodeType(start);
    const text = type === 3 || type === 4;
    if (type === 7 || type === 8 || (text && rangeParent(start) === null) || start === node) {
      throw domError('HierarchyRequestError', "Failed to execute 'insertNode' on 'Range': The node cannot be inserted here.");
    }
    let before = text ? start : childAt(start, startOffset);
    const parent = before === null ? start : rangeParent(before);
    const refused = natives.insertionError(parent, node, before);
    if (refused !== '') {
      throw domError(refused, "Failed to execute 'insertNode' on 'Range': The node cannot be inserted here.");
    }
    // Text is cut in two where the node goes (the points past the cut
    // follow the second half).
    if (text) { before = rangeSplitText(start, startOffset); }
    if (node === before) { before = rangeNextSibling(before); }
    if (rangeParent(node) !== null) { rangeRemoveChild(rangeParent(node), node); }
    const end = (before === null ? childCount(parent) : indexOfChild(before)) +
                (rangeNodeType(node) === 11 ? childCount(node) : 1);
    rangeInsertBefore(parent, node, before);
    if (this.#isCollapsed()) { this.#setPoints(this.#node(false), this.#offset(false), parent, end); }
  }
  surroundContents(parent) {
    // Only text may be cut: an element the range holds part of cannot be.
    const startNode = this.#node(false), endNode = this.#node(true);
    const common = commonAncestorOf(startNode, endNode);
    const checkCut = boundary => {
      for (let node = boundary; node !== common; node = rangeParent(node)) {
        if (rangeNodeType(node) !== 3) {
          throw domError('InvalidStateError', "Failed to execute 'surroundContents' on 'Range': The Range has partially selected a non-Text node.");
        }
      }
    };
    checkCut(startNode);
    checkCut(endNode);
    const type = rangeNodeType(parent);
    if (type === 9 || type === 10 || type === 11) {
      throw domError('InvalidNodeTypeError', "Failed to execute 'surroundContents' on 'Range': The node provided is of type '" + rangeNodeName(parent) + "'.");
    }
    const contents = this.#contents(true);
    // The new parent holds only what the range held.
    if (rangeFirstChild(parent) !== null) { rangeReplaceAll(parent, null); }
    this.#insert(parent);
    rangeAppendChild(parent, contents);
    this.#selectNode(parent);
  }
  // Markup parsed as a template's contents (its scripts do not run).
  createContextualFragment(markup) { return natives.contextualFragment(this.#node(false), markup); }
  // The union of the client rectangles that are not empty (all at the
  // origin, as nothing is laid out); the first of them when all are, an
  // empty one when there is none.
  getBoundingClientRect() { return natives.rangeRects(this.#live, true); }
  // The boxes of the elements it holds whole and of the text it selects,
  // in a list as an element's is (cssom_view.idl).
  getClientRects() { return natives.rangeRects(this.#live, false); }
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
  const methods = ['cloneRange', 'collapse', 'setStart', 'setEnd', 'selectNodeContents', 'deleteContents',
                   'toString', 'extractContents', 'cloneContents', 'insertNode'];
  for (let i = 0; i < methods.length; ++i) {
    ofRange[methods[i]] = uncurry(ownDescriptor(RangeImpl.prototype, methods[i]).value);
  }
}
// Whether `node` is in the tree of this window's document (a shadow tree's
// nodes through their host): the only nodes its selection holds.
const rangeIsConnected = rangeNodeGetter('isConnected');
const inThisDocument = node => rangeIsConnected(node) &&
  (rangeNodeType(node) === 9 ? node : rangeOwnerDocument(node)) === global.document;
// The selection's range, and a new one for it, for the editing commands
// (editing.js), which run after this script.
let selectionRangeOf, setSelectionRange;
class SelectionImpl {
  #range = null;
  static {
    selectionRangeOf = selection => selection.#range;
    setSelectionRange = (selection, range) => { selection.#set(range); };
  }
  // Whether the focus is before the anchor (the range's start is then its
  // focus): set by extend() and setBaseAndExtent() alone.
  #backward = false;
  #set(range, backward = false) { this.#range = range; this.#backward = backward; }
  get rangeCount() { return this.#range === null ? 0 : 1; }
  get isCollapsed() { return this.#range === null || ofRange.collapsed(this.#range); }
  get type() { return this.#range === null ? 'None' : ofRange.collapsed(this.#range) ? 'Caret' : 'Range'; }
  get anchorNode() { return this.#range === null ? null : this.#backward ? ofRange.endContainer(this.#range) : ofRange.startContainer(this.#range); }
  get anchorOffset() { return this.#range === null ? 0 : this.#backward ? ofRange.endOffset(this.#range) : ofRange.startOffset(this.#range); }
  get focusNode() { return this.#range === null ? null : this.#backward ? ofRange.startContainer(this.#range) : ofRange.endContainer(this.#range); }
  get focusOffset() { return this.#range === null ? 0 : this.#backward ? ofRange.startOffset(this.#range) : ofRange.endOffset(this.#range); }
  get direction() { return this.#range === null || ofRange.collapsed(this.#range) ? 'none' : this.#backward ? 'backward' : 'forward'; }
  getRangeAt(index) {
    if (this.#range === null || index !== 0) {
      throw domError('IndexSizeError', "Failed to execute 'getRangeAt' on 'Selection': " + index + ' is not a valid index.');
    }
    return this.#range;
  }
  addRange(range) {
    if (this.#range === null && inThisDocument(ofRange.startContainer(range))) { this.#set(range); }
  }
  removeRange(range) {
    if (range !== this.#range) {
      throw domError('NotFoundError', "Failed to execute 'removeRange' on 'Selection': The given range isn't in document.");
    }
    this.#set(null);
  }
  removeAllRanges() { this.#set(null); }
  empty() { this.#set(null); }
  collapse(node, offset) { this.#collapse(node, offset); }
  #collapse(node, offset) {
    if (node === null) { this.#set(null); return; }
    const range = rangeIn(global.document);
    ofRange.setStart(range, node, offset);
    if (inThisDocument(node)) { this.#set(range); }
  }
  setPosition(node, offset) { this.#collapse(node, offset); }
  collapseToStart() { if (this.#range !== null) { const r = ofRange.cloneRange(this.#range); ofRange.collapse(r, true); this.#set(r); } }
  collapseToEnd() { if (this.#range !== null) { const r = ofRange.cloneRange(this.#range); ofRange.collapse(r, false); this.#set(r); } }
  selectAllChildren(node) {
    const range = rangeIn(global.document);
    ofRange.selectNodeContents(range, node);
    if (inThisDocument(node)) { this.#set(range); }
  }
  // The range from whichever of the two points comes first to the other;
  // backward when the focus comes first. Held only when both are in this
  // document's tree.
  #between(anchorNode, anchorOffset, focusNode, focusOffset) {
    const range = rangeIn(global.document);
    // Each point is checked (its node, its offset) as setStart checks it.
    ofRange.setStart(range, anchorNode, anchorOffset);
    ofRange.setStart(range, focusNode, focusOffset);
    const backward = rootOf(anchorNode) === rootOf(focusNode) &&
                     comparePoints(focusNode, focusOffset, anchorNode, anchorOffset) < 0;
    if (backward) {
      ofRange.setEnd(range, anchorNode, anchorOffset);
    } else {
      ofRange.setStart(range, anchorNode, anchorOffset);
      ofRange.setEnd(range, focusNode, focusOffset);
    }
    if (inThisDocument(anchorNode) && inThisDocument(focusNode)) { this.#set(range, backward); }
  }
  setBaseAndExtent(anchorNode, anchorOffset, focusNode, focusOffset) {
    this.#between(anchorNode, anchorOffset, focusNode, focusOffset);
  }
  extend(node, offset) {
    if (!inThisDocument(node)) { return; }
    if (this.#range === null) {
      throw domError('InvalidStateError', "Failed to execute 'extend' on 'Selection': This Selection object doesn't have any Ranges.");
    }
    this.#between(this.anchorNode, this.anchorOffset, node, offset);
  }
  containsNode(node, allowPartial) {
    if (this.#range === null || rangeParent(node) === null || !inThisDocument(node)) { return false; }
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
// What the editing commands (editing.js) read and set: the window's
// selection's one range (null for none), a new range, a held range's
// members, and the order of two points.
platformShared.editingRanges = {
  __proto__: null,
  current() { return selectionRangeOf(getSelection()); },
  select(range) { setSelectionRange(getSelection(), range); },
  rangeIn: node => rangeIn(node),
  of: ofRange,
  comparePoints,
  commonAncestorOf,
};
