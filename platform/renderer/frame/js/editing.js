// The editing commands of the window's document: execCommand and the
// queries over the editing host the selection lies in (an element whose
// contenteditable makes it editable, or the body in design mode), or the
// focused text field. Each command that changes the tree fires beforeinput
// (cancelable: a page that cancels it keeps its markup) and input at the
// host, with the input type of the change, and is kept in the document's
// own undo history.
// Nothing is laid out: a "line" is the run of inline content between
// blocks, and the commands act on the text nodes the selection holds.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const getterOf = path => uncurry(originals['get ' + path]);
const setterOf = path => uncurry(originals['set ' + path]);
const methodOf = path => uncurry(originals[path]);
const nodeType = getterOf('Node.prototype.nodeType');
const parentOf = getterOf('Node.prototype.parentNode');
const firstChildOf = getterOf('Node.prototype.firstChild');
const lastChildOf = getterOf('Node.prototype.lastChild');
const nextOf = getterOf('Node.prototype.nextSibling');
const previousOf = getterOf('Node.prototype.previousSibling');
const ownerDocumentOf = getterOf('Node.prototype.ownerDocument');
const isConnectedOf = getterOf('Node.prototype.isConnected');
const insertBefore = methodOf('Node.prototype.insertBefore');
const appendChild = methodOf('Node.prototype.appendChild');
const removeChild = methodOf('Node.prototype.removeChild');
const containsOf = methodOf('Node.prototype.contains');
const cloneNode = methodOf('Node.prototype.cloneNode');
const localNameOf = getterOf('Element.prototype.localName');
const namespaceOf = getterOf('Element.prototype.namespaceURI');
const getAttribute = methodOf('Element.prototype.getAttribute');
const setAttribute = methodOf('Element.prototype.setAttribute');
const removeAttribute = methodOf('Element.prototype.removeAttribute');
const hasAttributes = methodOf('Element.prototype.hasAttributes');
const innerHTMLOf = getterOf('Element.prototype.innerHTML');
const setInnerHTML = setterOf('Element.prototype.innerHTML');
const dataOf = getterOf('CharacterData.prototype.data');
const insertData = methodOf('CharacterData.prototype.insertData');
const deleteData = methodOf('CharacterData.prototype.deleteData');
const splitText = methodOf('Text.prototype.splitText');
const createElementOf = methodOf('Document.prototype.createElement');
const createTextNode = methodOf('Document.prototype.createTextNode');
const createFragment = methodOf('Document.prototype.createDocumentFragment');
const documentGetSelection = methodOf('Document.prototype.getSelection');
const activeElementOf = getterOf('Document.prototype.activeElement');
const bodyOf = getterOf('Document.prototype.body');
const styleOf = getterOf('HTMLElement.prototype.style');
const getPropertyValue = methodOf('CSSStyleDeclaration.prototype.getPropertyValue');
const setProperty = methodOf('CSSStyleDeclaration.prototype.setProperty');
const removeProperty = methodOf('CSSStyleDeclaration.prototype.removeProperty');
const cssTextOf = getterOf('CSSStyleDeclaration.prototype.cssText');
const fieldGetters = name => [getterOf('HTMLInputElement.prototype.' + name),
                              getterOf('HTMLTextAreaElement.prototype.' + name)];
const fieldSetRangeText = [methodOf('HTMLInputElement.prototype.setRangeText'),
                           methodOf('HTMLTextAreaElement.prototype.setRangeText')];
const fieldSelectionStart = fieldGetters('selectionStart');
const fieldSelectionEnd = fieldGetters('selectionEnd');
const fieldValue = fieldGetters('value');
const fieldType = getterOf('HTMLInputElement.prototype.type');
const fieldReadOnly = fieldGetters('readOnly');
const fieldDisabled = fieldGetters('disabled');
const trustedEvent = platformShared.trustedEvent;
const dispatchTrusted = platformShared.dispatchTrusted;
const kHtml = 'http://www.w3.org/1999/xhtml';

const isElement = node => nodeType(node) === 1;
const isText = node => nodeType(node) === 3;
const isHtmlElement = node => isElement(node) && namespaceOf(node) === kHtml;
const nameOf = node => isElement(node) ? localNameOf(node) : '';
const nodeLength = node => isText(node) || nodeType(node) === 8 ? dataOf(node).length : childCount(node);
function childCount(node) {
  let count = 0;
  for (let child = firstChildOf(node); child !== null; child = nextOf(child)) { ++count; }
  return count;
}
function indexOf(node) {
  let index = 0;
  for (let child = previousOf(node); child !== null; child = previousOf(child)) { ++index; }
  return index;
}
const childAt = (node, index) => {
  let child = firstChildOf(node);
  for (let i = 0; child !== null && i < index; ++i) { child = nextOf(child); }
  return child;
};
const documentOf = node => nodeType(node) === 9 ? node : ownerDocumentOf(node);
const createElement = (node, name) => createElementOf(documentOf(node), name);
const remove = node => { const parent = parentOf(node); if (parent !== null) { removeChild(parent, node); } };
// `node`'s children in its place.
function unwrap(node) {
  const parent = parentOf(node);
  for (let child = firstChildOf(node); child !== null; child = firstChildOf(node)) {
    insertBefore(parent, child, node);
  }
  removeChild(parent, node);
}
// A new `name` element in `node`'s place, holding `node`.
function wrap(node, name) {
  const wrapper = createElement(node, name);
  insertBefore(parentOf(node), wrapper, node);
  appendChild(wrapper, node);
  return wrapper;
}

// The elements that start a line of their own.
const kBlocks = ['address', 'article', 'aside', 'blockquote', 'body', 'center', 'dd', 'details',
                 'dialog', 'dir', 'div', 'dl', 'dt', 'fieldset', 'figcaption', 'figure', 'footer',
                 'form', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'hgroup', 'hr', 'html', 'li',
                 'listing', 'main', 'menu', 'nav', 'ol', 'p', 'pre', 'section', 'summary', 'table',
                 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'ul', 'xmp'];
const isBlock = node => isHtmlElement(node) && arrayIncludes(kBlocks, localNameOf(node));
// What formatBlock may make.
const kFormatBlocks = ['address', 'blockquote', 'dd', 'div', 'dt', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6',
                       'p', 'pre'];

// --- Editing hosts ----------------------------------------------------------
// Whether design mode makes a document all editable.
const designModes = new WeakMapOf();
const inDesignMode = document => weakMapGet(designModes, document) === true;
// An element's own word: 'true', 'false', 'plaintext-only' or 'inherit'.
function editableState(element) {
  if (!isHtmlElement(element)) { return 'inherit'; }
  const value = getAttribute(element, 'contenteditable');
  if (value === null) { return 'inherit'; }
  const lower = stringToLowerCase(value);
  return lower === '' || lower === 'true' ? 'true' : lower === 'false' ? 'false' :
         lower === 'plaintext-only' ? 'plaintext-only' : 'inherit';
}
// The editing host `node` is in (the outermost editable element of its run
// of editable ancestors), or null when it is not editable.
function hostOf(node) {
  let host = null;
  for (let at = node; at !== null; at = parentOf(at)) {
    if (!isElement(at)) { continue; }
    const state = editableState(at);
    if (state === 'false') { return host; }
    if (state !== 'inherit') { host = at; }
  }
  if (host !== null) { return host; }
  const document = documentOf(node);
  return document !== null && inDesignMode(document) && containsOf(document, node) ? bodyOf(document) : null;
}
const isEditable = node => { const host = hostOf(node); return host !== null && host !== node; };

// --- The selection ----------------------------------------------------------
let ranges = null;
// The window's selection's range, or null (range.js made on first use).
function currentRange(document) {
  if (ranges === null) {
    documentGetSelection(document);
    ranges = platformShared.editingRanges;
  }
  return ranges.current();
}
const R = () => ranges.of;
function select(startNode, startOffset, endNode, endOffset) {
  const range = ranges.rangeIn(startNode);
  R().setStart(range, startNode, startOffset);
  R().setEnd(range, endNode, endOffset);
  ranges.select(range);
  return range;
}
const collapseAt = (node, offset) => select(node, offset, node, offset);
// The host both ends of the selection are in, with its range.
function editingContext(document) {
  const range = currentRange(document);
  if (range === null) { return null; }
  const host = hostOf(R().startContainer(range));
  if (host === null || !containsOf(host, R().endContainer(range))) { return null; }
  return {host, range};
}

// The focused text field, when it takes text.
const kTextTypes = ['text', 'search', 'url', 'tel', 'email', 'password', 'number'];
function focusedField(document) {
  const element = activeElementOf(document);
  if (element === null || !isHtmlElement(element)) { return null; }
  const name = localNameOf(element);
  const which = name === 'textarea' ? 1 : name === 'input' && arrayIncludes(kTextTypes, fieldType(element)) ? 0 : -1;
  if (which < 0 || fieldReadOnly[which](element) || fieldDisabled[which](element)) { return null; }
  return {element, which};
}

// --- Walking the selection --------------------------------------------------
// The node after `node` in tree order within `root`, skipping `node`'s
// children when `skipChildren`.
function nextInTree(node, root, skipChildren = false) {
  if (!skipChildren && firstChildOf(node) !== null) { return firstChildOf(node); }
  for (let at = node; at !== null && at !== root; at = parentOf(at)) {
    if (nextOf(at) !== null) { return nextOf(at); }
  }
  return null;
}
// The range's text cut at its ends, so that it starts and ends on whole text
// nodes; the text nodes it holds, in tree order (none empty).
function splitAtEnds(range) {
  let startNode = R().startContainer(range), startOffset = R().startOffset(range);
  let endNode = R().endContainer(range), endOffset = R().endOffset(range);
  if (isText(endNode) && endOffset > 0 && endOffset < dataOf(endNode).length) {
    splitText(endNode, endOffset);
  }
  if (isText(startNode) && startOffset > 0 && startOffset < dataOf(startNode).length) {
    const rest = splitText(startNode, startOffset);
    if (endNode === startNode) { endNode = rest; endOffset -= startOffset; }
    startNode = rest;
    startOffset = 0;
  }
  return textsBetween(startNode, startOffset, endNode, endOffset);
}
// The text nodes (none empty, none between blocks) from the first node
// inside the points to the last, in tree order.
function textsBetween(startNode, startOffset, endNode, endOffset) {
  const texts = [];
  let node = isText(startNode) ? (startOffset < dataOf(startNode).length ? startNode : nextInTree(startNode, null, true))
                               : (childAt(startNode, startOffset) || nextInTree(startNode, null, true));
  const stop = isText(endNode) ? (endOffset > 0 ? nextInTree(endNode, null, true) : endNode)
                               : (childAt(endNode, endOffset) || nextInTree(endNode, null, true));
  for (; node !== null && node !== stop; node = nextInTree(node, null)) {
    if (isText(node) && dataOf(node).length > 0 && !isBetweenBlocks(node)) { append(texts, node); }
  }
  return texts;
}
// Whitespace between blocks is not content a format reaches.
function isBetweenBlocks(text) {
  if (!regExpTest(/^[ \t\n\r\f]*$/, dataOf(text))) { return false; }
  const previous = previousOf(text), next = nextOf(text);
  return (previous === null || isBlock(previous)) && (next === null || isBlock(next)) &&
         (previous !== null || next !== null || isBlock(parentOf(text)));
}
// The text nodes the selection holds without cutting anything (for the
// queries), or, collapsed, the one it stands in or next to.
function selectedTexts(context) {
  const range = context.range;
  const startNode = R().startContainer(range), startOffset = R().startOffset(range);
  if (R().collapsed(range)) {
    if (isText(startNode)) { return [startNode]; }
    const before = startOffset > 0 ? childAt(startNode, startOffset - 1) : null;
    return before !== null && isText(before) ? [before] : [];
  }
  return textsBetween(startNode, startOffset, R().endContainer(range), R().endOffset(range));
}
// The selection again over `texts` (the first's start to the last's end).
function selectTexts(texts) {
  if (texts.length === 0) { return; }
  const last = texts[texts.length - 1];
  select(texts[0], 0, last, dataOf(last).length);
}

// --- Inline formats -------------------------------------------------------
// Each: the elements that give it, the style that gives it (a property and
// a test of its value), the element or declaration that makes it, and the
// formats it excludes.
const kInline = objectCreate(null);
const declare = (command, spec) => { setPrototypeOf(spec, null); kInline[command] = spec; };
const weightIsBold = value => value === 'bold' || value === 'bolder' || (NumberOf(value) >= 600);
declare('bold', {tags: ['b', 'strong'], property: 'font-weight', holds: weightIsBold,
                 unset: value => value === 'normal' || value === 'lighter' || (NumberOf(value) > 0 && NumberOf(value) < 600),
                 tag: 'b', css: 'bold', inputType: 'formatBold'});
declare('italic', {tags: ['i', 'em', 'cite', 'var', 'dfn', 'address'], property: 'font-style',
                   holds: value => value === 'italic' || value === 'oblique', unset: value => value === 'normal',
                   tag: 'i', css: 'italic', inputType: 'formatItalic'});
declare('underline', {tags: ['u', 'ins'], property: 'text-decoration-line',
                      holds: value => stringIncludes(value, 'underline'), unset: () => false,
                      tag: 'u', css: 'underline', inputType: 'formatUnderline', decoration: true});
declare('strikethrough', {tags: ['s', 'strike', 'del'], property: 'text-decoration-line',
                          holds: value => stringIncludes(value, 'line-through'), unset: () => false,
                          tag: 'strike', css: 'line-through', inputType: 'formatStrikeThrough', decoration: true});
declare('subscript', {tags: ['sub'], property: 'vertical-align', holds: value => value === 'sub',
                      unset: () => false, tag: 'sub', css: null, inputType: 'formatSubscript', excludes: 'superscript'});
declare('superscript', {tags: ['sup'], property: 'vertical-align', holds: value => value === 'super',
                        unset: () => false, tag: 'sup', css: null, inputType: 'formatSuperscript', excludes: 'subscript'});

const inlineStyle = (element, property) => isHtmlElement(element) ? getPropertyValue(styleOf(element), property) : '';
const decorationOf = element => {
  const line = inlineStyle(element, 'text-decoration-line');
  return line !== '' ? line : inlineStyle(element, 'text-decoration');
};
// The element between `node` and `host` that gives `format` (the nearest),
// or null; a nearer element that undoes it stops the search.
function formattingAncestor(node, host, format) {
  for (let at = parentOf(node); at !== null && at !== parentOf(host); at = parentOf(at)) {
    if (!isHtmlElement(at)) { continue; }
    // An element's own style outweighs what its tag gives.
    const value = format.decoration ? decorationOf(at) : inlineStyle(at, format.property);
    if (value !== '') {
      if (format.holds(value)) { return at; }
      if (format.unset(value)) { return null; }
    }
    if (arrayIncludes(format.tags, localNameOf(at))) { return at; }
    if (at === host) { break; }
  }
  return null;
}
const hasFormat = (text, host, format) => formattingAncestor(text, host, format) !== null;

// Makes `node` the first (`before`) or last of `top`'s descendants on its
// path: at each level below `top`, and at `top`'s own, the siblings on the
// other side go into a shallow copy of their parent beside it.
function splitAround(node, top, before) {
  const stopAt = parentOf(top);
  for (let at = node; at !== top; ) {
    const parent = parentOf(at);
    if (parent === null || parent === stopAt) { break; }
    const side = before ? previousOf(at) : nextOf(at);
    if (side !== null) {
      const copy = cloneNode(parent, false);
      if (before) {
        insertBefore(parentOf(parent), copy, parent);
        for (let child = firstChildOf(parent); child !== at; child = firstChildOf(parent)) { appendChild(copy, child); }
      } else {
        insertBefore(parentOf(parent), copy, nextOf(parent));
        for (let child = nextOf(at); child !== null; child = nextOf(at)) { appendChild(copy, child); }
      }
    }
    at = parent;
  }
}
// Takes `format` off `texts` (all in `host`): each element giving it is cut
// so that it holds only the texts, then taken out (an element that gives
// it by its style loses the declaration, and goes when nothing is left).
function removeFormat(texts, host, format) {
  for (let i = 0; i < texts.length; ++i) {
    for (let element = formattingAncestor(texts[i], host, format); element !== null;
         element = formattingAncestor(texts[i], host, format)) {
      if (element === host) {
        if (arrayIncludes(format.tags, localNameOf(host))) { return; }
        removeProperty(styleOf(host), format.property);
        if (format.decoration) { removeProperty(styleOf(host), 'text-decoration'); }
        continue;
      }
      // The run of this element's texts from texts[i].
      let last = i;
      while (last + 1 < texts.length && containsOf(element, texts[last + 1])) { ++last; }
      splitAround(texts[i], element, true);
      splitAround(texts[last], element, false);
      dropFormatOf(element, format);
    }
  }
}
function dropFormatOf(element, format) {
  if (arrayIncludes(format.tags, localNameOf(element))) {
    const style = getAttribute(element, 'style');
    if (style === null || style === '') { unwrap(element); return; }
    // Its other styles stay, on a span.
    const span = createElement(element, 'span');
    setAttribute(span, 'style', style);
    insertBefore(parentOf(element), span, element);
    for (let child = firstChildOf(element); child !== null; child = firstChildOf(element)) { appendChild(span, child); }
    removeChild(parentOf(element), element);
    return;
  }
  removeProperty(styleOf(element), format.property);
  if (format.decoration) { removeProperty(styleOf(element), 'text-decoration'); }
  if (cssTextOf(styleOf(element)) === '') { removeAttribute(element, 'style'); }
  if (localNameOf(element) === 'span' && !hasAttributes(element)) { unwrap(element); }
}
// Whether `element` is a bare wrapper of `name` (a tag and perhaps one
// style declaration), which a neighbouring one may join.
function sameWrapper(a, b) {
  if (a === null || b === null || !isHtmlElement(a) || !isHtmlElement(b) ||
      localNameOf(a) !== localNameOf(b)) { return false; }
  const names = ['style', 'color', 'face', 'size', 'href'];
  let count = 0;
  for (let i = 0; i < names.length; ++i) {
    if (getAttribute(a, names[i]) !== getAttribute(b, names[i])) { return false; }
    if (getAttribute(a, names[i]) !== null) { ++count; }
  }
  return hasAttributes(a) === (count > 0) && hasAttributes(b) === (count > 0);
}
// Puts each of `texts` in a new element `make(text)` gives, joining a new
// element to a like one just before it.
function wrapEach(texts, make) {
  for (let i = 0; i < texts.length; ++i) {
    const wrapper = make(texts[i]);
    const next = nextOf(wrapper);
    if (sameWrapper(wrapper, next)) {
      for (let child = firstChildOf(next); child !== null; child = firstChildOf(next)) { appendChild(wrapper, child); }
      removeChild(parentOf(next), next);
    }
    const previous = previousOf(wrapper);
    if (sameWrapper(previous, wrapper)) {
      for (let child = firstChildOf(wrapper); child !== null; child = firstChildOf(wrapper)) { appendChild(previous, child); }
      removeChild(parentOf(wrapper), wrapper);
    }
  }
}
function applyFormat(texts, host, format) {
  const needing = [];
  for (let i = 0; i < texts.length; ++i) {
    if (!hasFormat(texts[i], host, format)) { append(needing, texts[i]); }
  }
  wrapEach(needing, text => {
    if (styleWithCSS && format.css !== null) {
      const span = wrap(text, 'span');
      setProperty(styleOf(span), format.property, format.css);
      return span;
    }
    return wrap(text, format.tag);
  });
}

// --- Values over the selection (colours, fonts, links) ---------------------
// A CSS colour as rgb()/rgba(), or null when it is none.
const cssColor = natives.cssColor;
const hexDigits = '0123456789abcdef';
function hexColor(rgb) {
  const parts = regExpExec(/^rgb\((\d+), (\d+), (\d+)\)$/, rgb);
  if (parts === null) { return rgb; }
  let out = '#';
  for (let i = 1; i <= 3; ++i) {
    const value = NumberOf(parts[i]);
    out += hexDigits[value >> 4] + hexDigits[value & 15];
  }
  return out;
}
// The element between `text` and the host that sets `read(element)`.
function nearestValue(node, host, read) {
  for (let at = isElement(node) ? node : parentOf(node); at !== null; at = parentOf(at)) {
    if (isHtmlElement(at)) {
      const value = read(at);
      if (value !== null && value !== '') { return value; }
    }
    if (at === host) { break; }
  }
  return null;
}
const kFontSizes = ['x-small', 'small', 'medium', 'large', 'x-large', 'xx-large', 'xxx-large'];
// The legacy font size (1 to 7) a fontSize value names, or null.
function legacyFontSize(value) {
  const match = regExpExec(/^\s*([+-]?)(\d+)/, value);
  if (match === null) { return null; }
  let size = NumberOf(match[2]);
  if (match[1] === '+') { size = 3 + size; } else if (match[1] === '-') { size = 3 - size; }
  return size < 1 ? 1 : size > 7 ? 7 : size;
}
// The commands that set a value on the selected text: the element (or
// style) that carries it, how it is read back, and the input type.
const kValued = objectCreate(null);
kValued.foreColor = {__proto__: null, inputType: 'formatFontColor', property: 'color',
  check: value => cssColor(value),
  tag: value => ['font', 'color', hexColor(value)],
  read: element => {
    const color = localNameOf(element) === 'font' ? getAttribute(element, 'color') : null;
    return color !== null ? cssColor(color) : cssColor(inlineStyle(element, 'color'));
  },
  fallback: 'rgb(0, 0, 0)'};
kValued.backColor = {__proto__: null, inputType: 'formatBackColor', property: 'background-color',
  check: value => cssColor(value), tag: null,
  read: element => cssColor(inlineStyle(element, 'background-color')),
  fallback: 'rgba(0, 0, 0, 0)'};
kValued.hiliteColor = kValued.backColor;
kValued.fontName = {__proto__: null, inputType: 'formatFontName', property: 'font-family',
  check: value => value === '' ? null : value,
  tag: value => ['font', 'face', value],
  read: element => localNameOf(element) === 'font' && getAttribute(element, 'face') !== null
                       ? getAttribute(element, 'face') : inlineStyle(element, 'font-family'),
  fallback: ''};
kValued.fontSize = {__proto__: null, inputType: '', property: 'font-size',
  check: value => { const size = legacyFontSize(value); return size === null ? null : size; },
  tag: size => ['font', 'size', StringOf(size)], css: size => kFontSizes[size - 1],
  read: element => {
    if (localNameOf(element) === 'font' && getAttribute(element, 'size') !== null) {
      const size = legacyFontSize(getAttribute(element, 'size'));
      return size === null ? null : StringOf(size);
    }
    const index = arrayIndexOf(kFontSizes, inlineStyle(element, 'font-size'));
    return index < 0 ? null : StringOf(index + 1);
  },
  fallback: '3'};
// Sets `command`'s `value` on `texts`: an element nearer than any that set
// another value.
function applyValue(texts, host, spec, value) {
  // Nearer elements that set it are cut to the texts and lose it first.
  const holder = {tags: [], property: spec.property,
                  holds: () => true, unset: () => false, decoration: false};
  for (let i = 0; i < texts.length; ++i) {
    for (let at = parentOf(texts[i]); at !== null && at !== host && containsOf(host, at); at = parentOf(at)) {
      if (!isHtmlElement(at) || spec.read(at) === null || spec.read(at) === '') { continue; }
      let last = i;
      while (last + 1 < texts.length && containsOf(at, texts[last + 1])) { ++last; }
      splitAround(texts[i], at, true);
      splitAround(texts[last], at, false);
      if (localNameOf(at) === 'font') {
        removeAttribute(at, spec.tag === null ? 'style' : spec.tag(value)[1]);
        if (!hasAttributes(at)) { unwrap(at); }
      } else {
        dropFormatOf(at, holder);
      }
      break;
    }
  }
  wrapEach(texts, text => {
    if (spec.tag === null || styleWithCSS) {
      const span = wrap(text, 'span');
      setProperty(styleOf(span), spec.property, spec.css ? spec.css(value) : value);
      return span;
    }
    const made = spec.tag(value);
    const element = wrap(text, made[0]);
    setAttribute(element, made[1], made[2]);
    return element;
  });
}

// --- Blocks -----------------------------------------------------------------
// The nearest block holding `node` inside `host` (not the host), or null
// when its line is directly in the host.
function blockOf(node, host) {
  for (let at = isText(node) ? parentOf(node) : node; at !== null && at !== host; at = parentOf(at)) {
    if (isBlock(at)) { return at; }
  }
  return null;
}
// The run of inline siblings around `node` (a child of `parent`), between
// blocks and line breaks ending it, put into a new `name` element.
function wrapLine(node, name) {
  let first = node, last = node;
  while (previousOf(first) !== null && !isBlock(previousOf(first)) && nameOf(previousOf(first)) !== 'br') {
    first = previousOf(first);
  }
  while (!isBlock(last) && nameOf(last) !== 'br' && nextOf(last) !== null && !isBlock(nextOf(last))) {
    last = nextOf(last);
  }
  const block = createElement(node, name);
  insertBefore(parentOf(first), block, first);
  for (let child = first; ; ) {
    const next = nextOf(child);
    appendChild(block, child);
    if (child === last) { break; }
    child = next;
  }
  // The line's break goes with it.
  if (nextOf(block) !== null && nameOf(nextOf(block)) === 'br') { remove(nextOf(block)); }
  return block;
}
// The blocks the selection's lines are in (each line directly in the host
// wrapped in a new separator first), in order.
function selectedBlocks(context, texts) {
  const blocks = [];
  const nodes = texts.length > 0 ? texts : [R().startContainer(context.range)];
  for (let i = 0; i < nodes.length; ++i) {
    let node = nodes[i];
    if (node === context.host) {
      const at = childAt(node, R().startOffset(context.range));
      node = at !== null ? at : lastChildOf(node);
      if (node === null) { node = appendChild(context.host, createElement(context.host, 'br')); }
    }
    let block = blockOf(node, context.host);
    if (block === null) {
      let top = node;
      while (parentOf(top) !== context.host) { top = parentOf(top); }
      block = wrapLine(top, defaultSeparator);
    }
    if (!arrayIncludes(blocks, block)) { append(blocks, block); }
  }
  return blocks;
}
// `block` made a `name` element, its children and style kept.
function renameBlock(block, name) {
  if (localNameOf(block) === name) { return block; }
  const made = createElement(block, name);
  const style = getAttribute(block, 'style');
  if (style !== null) { setAttribute(made, 'style', style); }
  insertBefore(parentOf(block), made, block);
  for (let child = firstChildOf(block); child !== null; child = firstChildOf(block)) { appendChild(made, child); }
  removeChild(parentOf(block), block);
  return made;
}
// The nearest list item and list around `node` within `host`.
function listItemOf(node, host) {
  for (let at = node; at !== null && at !== host; at = parentOf(at)) {
    if (nameOf(at) === 'li') { return at; }
  }
  return null;
}
function toggleList(context, texts, name) {
  // The list items the selection is in, when all of it is in some.
  const items = [];
  const nodes = texts.length > 0 ? texts : [R().startContainer(context.range)];
  let allInItems = true;
  for (let i = 0; i < nodes.length; ++i) {
    const item = listItemOf(nodes[i], context.host);
    if (item === null) {
      allInItems = false;
    } else if (!arrayIncludes(items, item)) {
      append(items, item);
    }
  }
  if (allInItems && items.length > 0) {
    const list = parentOf(items[0]);
    if (nameOf(list) === name) {
      // Out of the list: each item a line of its own.
      for (let i = 0; i < items.length; ++i) {
        const item = items[i];
        const parent = parentOf(item);
        splitAround(item, parent, true);
        splitAround(item, parent, false);
        const line = renameBlock(item, defaultSeparator);
        unwrap(parentOf(line));
      }
      return;
    }
    // The other kind of list.
    renameBlock(list, name);
    return;
  }
  const lines = selectedBlocks(context, texts);
  let list = null;
  for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    const item = nameOf(line) === 'li' ? line : renameBlock(line, 'li');
    if (list === null) {
      const previous = previousOf(item);
      list = previous !== null && nameOf(previous) === name ? previous : createElement(item, name);
      if (list !== previous) { insertBefore(parentOf(item), list, item); }
    }
    appendChild(list, item);
  }
}

// --- Inserting --------------------------------------------------------------
// The selection's contents gone, its range collapsed where they were.
function deleteSelection(context) {
  if (!R().collapsed(context.range)) {
    R().deleteContents(context.range);
  }
  return {node: R().startContainer(context.range), offset: R().startOffset(context.range)};
}
// `node` at the caret; the caret after it.
function insertAtCaret(context, node) {
  const caret = deleteSelection(context);
  let parent = caret.node, before;
  if (isText(parent)) {
    before = caret.offset === 0 ? parent : caret.offset >= dataOf(parent).length ? nextOf(parent) : splitText(parent, caret.offset);
    parent = parentOf(parent);
  } else {
    before = childAt(parent, caret.offset);
  }
  const last = nodeType(node) === 11 ? lastChildOf(node) : node;
  insertBefore(parent, node, before);
  if (last !== null && parentOf(last) === parent) { collapseAt(parent, indexOf(last) + 1); }
  return last;
}
function insertText(context, text) {
  const caret = deleteSelection(context);
  let node;
  if (isText(caret.node)) {
    insertData(caret.node, caret.offset, text);
    node = caret.node;
    collapseAt(node, caret.offset + text.length);
  } else {
    node = createTextNode(documentOf(caret.node), text);
    insertBefore(caret.node, node, childAt(caret.node, caret.offset));
    collapseAt(node, text.length);
  }
  // A format set at the caret takes the new text.
  if (typing !== null && typing.node === caret.node && typing.offset === caret.offset) {
    let texts = [node];
    if (node === caret.node && text.length > 0) {
      collapseAt(node, caret.offset);
      const range = select(node, caret.offset, node, caret.offset + text.length);
      texts = splitAtEnds(range);
    }
    const formats = objectKeys(typing.formats);
    for (let i = 0; i < formats.length; ++i) {
      const format = kInline[formats[i]];
      if (typing.formats[formats[i]]) { applyFormat(texts, context.host, format); } else { removeFormat(texts, context.host, format); }
    }
    const last = texts[texts.length - 1];
    collapseAt(last, dataOf(last).length);
  }
  typing = null;
}
// The markup parsed as a <body>'s, into a fragment: its scripts never run.
function parseInert(context, markup) {
  const holder = createElement(context.host, 'body');
  setInnerHTML(holder, markup);
  const fragment = createFragment(documentOf(context.host));
  for (let child = firstChildOf(holder); child !== null; child = firstChildOf(holder)) { appendChild(fragment, child); }
  return fragment;
}
// Splits the caret's block in two (the host's line first made a block).
function insertParagraph(context) {
  const caret = deleteSelection(context);
  let at = caret.node, offset = caret.offset;
  let block = blockOf(isText(at) || at !== context.host ? at : (childAt(at, offset) || at), context.host);
  if (block === null || block === context.host) {
    let top = isText(at) ? at : childAt(at, offset);
    if (top === null) {
      // At the host's end: a new empty line.
      const line = appendChild(context.host, createElement(context.host, defaultSeparator));
      const previousLine = previousOf(line);
      if (previousLine !== null && !isBlock(previousLine)) {
        const before = wrapLine(previousLine, defaultSeparator);
        if (firstChildOf(before) === null) { appendChild(before, createElement(before, 'br')); }
      }
      appendChild(line, createElement(line, 'br'));
      collapseAt(line, 0);
      return;
    }
    while (parentOf(top) !== context.host) { top = parentOf(top); }
    block = wrapLine(top, defaultSeparator);
  }
  // The caret's point as a child boundary: text is cut there.
  if (isText(at)) {
    if (offset > 0 && offset < dataOf(at).length) {
      const rest = splitText(at, offset);
      at = rest;
    } else if (offset >= dataOf(at).length) {
      const next = nextOf(at);
      const parent = parentOf(at);
      at = next;
      if (at === null) { at = appendChild(parent, createTextNode(documentOf(parent), '')); }
    }
  } else {
    const child = childAt(at, offset);
    at = child !== null ? child : appendChild(at, createTextNode(documentOf(at), ''));
  }
  // A heading's next line is a plain one, as is a list item's in an empty item.
  splitAround(at, block, true);
  const first = previousOf(block);
  const second = block;
  const empty = element => element === null || childCount(element) === 0 || textOf(element) === '';
  const fill = element => {
    for (let child = firstChildOf(element); child !== null; ) {
      const next = nextOf(child);
      if (isText(child) && dataOf(child) === '') { removeChild(element, child); }
      child = next;
    }
    if (element !== null && empty(element) && !hasChild(element, 'br')) { appendChild(element, createElement(element, 'br')); }
  };
  let line = second;
  if (first === null || first === undefined || !isBlock(first)) {
    // The caret was at the block's start: an empty line before it.
    const made = cloneNode(block, false);
    insertBefore(parentOf(block), made, block);
    fill(made);
  } else {
    fill(first);
  }
  if (regExpTest(/^h[1-6]$/, localNameOf(second)) && empty(second)) { line = renameBlock(second, defaultSeparator); }
  fill(line);
  // The caret at the new line's start, in its first text when it has one.
  let caretNode = line;
  while (firstChildOf(caretNode) !== null && nameOf(firstChildOf(caretNode)) !== 'br') {
    caretNode = firstChildOf(caretNode);
  }
  collapseAt(caretNode, 0);
}
function hasChild(element, name) {
  for (let child = firstChildOf(element); child !== null; child = nextOf(child)) {
    if (nameOf(child) === name) { return true; }
  }
  return false;
}
function textOf(node) {
  let out = '';
  for (let at = firstChildOf(node); at !== null; at = nextInTree(at, node)) {
    if (isText(at)) { out += dataOf(at); }
  }
  return out;
}
function insertLineBreak(context) {
  const br = insertAtCaret(context, createElement(context.host, 'br'));
  // A break that ends its line needs another for the new line to show.
  let next = nextOf(br);
  while (next !== null && isText(next) && dataOf(next) === '') { next = nextOf(next); }
  if (next === null || isBlock(next)) {
    insertBefore(parentOf(br), createElement(br, 'br'), nextOf(br));
  }
  collapseAt(parentOf(br), indexOf(br) + 1);
}

// --- Deleting ---------------------------------------------------------------
// The text node and offset before (or after, `forward`) the caret within
// the host, stepping over empty text; or the element (a break, an image, a
// rule) in the way; or the block boundary.
function deleteAtCaret(context, forward) {
  if (!R().collapsed(context.range)) {
    deleteSelection(context);
    return true;
  }
  const host = context.host;
  let node = R().startContainer(context.range), offset = R().startOffset(context.range);
  if (isText(node)) {
    const data = dataOf(node);
    if (forward ? offset < data.length : offset > 0) {
      // A character: a surrogate pair is one.
      let count = 1;
      const at = forward ? offset : offset - 1;
      const code = stringCharCodeAt(data, at);
      if (!forward && code >= 0xdc00 && code <= 0xdfff && at > 0) { count = 2; }
      if (forward && code >= 0xd800 && code <= 0xdbff && at + 1 < data.length) { count = 2; }
      const from = forward ? offset : offset - count;
      deleteData(node, from, count);
      collapseAt(node, from);
      return true;
    }
  }
  // The leaf beside the caret, in tree order within the host.
  let leaf = null;
  let crossed = null;  // the block the step leaves, when it leaves one
  if (forward) {
    let at = isText(node) ? nextInTree(node, host, true) : (childAt(node, offset) || nextInTree(node, host, true));
    for (; at !== null && containsOf(host, at); at = nextInTree(at, host)) {
      if (isBlock(at) && crossed === null) { crossed = at; }
      if ((isText(at) && dataOf(at).length > 0) || (isElement(at) && firstChildOf(at) === null && !isBlock(at))) { leaf = at; break; }
    }
  } else {
    let at = isText(node) ? node : (offset > 0 ? childAt(node, offset - 1) : node);
    const previousLeaf = n => {
      if (n !== node || !isText(n)) {
        if (n !== node && firstChildOf(n) !== null) { let l = n; while (lastChildOf(l) !== null) { l = lastChildOf(l); } return l; }
      }
      for (let up = n; up !== null && up !== host; up = parentOf(up)) {
        if (previousOf(up) !== null) {
          let l = previousOf(up);
          while (lastChildOf(l) !== null) { l = lastChildOf(l); }
          return l;
        }
        if (isBlock(up) && crossed === null) { crossed = up; }
      }
      return null;
    };
    if (!(isText(node) || (offset > 0))) { at = previousLeaf(node); } else if (!isText(node)) {
      while (lastChildOf(at) !== null) { at = lastChildOf(at); }
    } else { at = previousLeaf(node); }
    for (; at !== null; at = previousLeaf(at)) {
      if ((isText(at) && dataOf(at).length > 0) || (isElement(at) && firstChildOf(at) === null && !isBlock(at))) { leaf = at; break; }
    }
  }
  if (leaf === null) { return false; }
  const fromBlock = blockOf(isText(node) ? node : (node === host ? leaf : node), host);
  const toBlock = blockOf(leaf, host);
  if (fromBlock !== toBlock && fromBlock !== null && toBlock !== null && !containsOf(fromBlock, toBlock) && !containsOf(toBlock, fromBlock)) {
    // Two lines join: the later block's contents go to the end of the earlier.
    const earlier = forward ? fromBlock : toBlock, later = forward ? toBlock : fromBlock;
    let caretNode = earlier, caretOffset = childCount(earlier);
    if (lastChildOf(earlier) !== null && nameOf(lastChildOf(earlier)) === 'br') {
      removeChild(earlier, lastChildOf(earlier));
      caretOffset = childCount(earlier);
    }
    const lastBefore = lastChildOf(earlier);
    for (let child = firstChildOf(later); child !== null; child = firstChildOf(later)) { appendChild(earlier, child); }
    removeChild(parentOf(later), later);
    if (lastBefore !== null && isText(lastBefore)) { caretNode = lastBefore; caretOffset = dataOf(lastBefore).length; }
    collapseAt(caretNode, caretOffset);
    return true;
  }
  if (isText(leaf)) {
    const data = dataOf(leaf);
    const at = forward ? 0 : data.length - 1;
    deleteData(leaf, at, 1);
    collapseAt(leaf, at);
    return true;
  }
  // A break, an image or a rule goes whole.
  const parent = parentOf(leaf), index = indexOf(leaf);
  removeChild(parent, leaf);
  collapseAt(parent, index);
  return true;
}

// --- The commands -----------------------------------------------------------
// The document-wide switches.
let styleWithCSS = false;
let defaultSeparator = 'div';
// Formats set at a collapsed selection, for the text typed there next.
let typing = null;
// The undo history: each entry the host's markup before and after a
// command. At most kHistoryLength entries of at most kHistoryMarkup units
// of markup in all are kept (the oldest go first).
const kHistoryLength = 100;
const kHistoryMarkup = 4 << 20;
const undoStack = [], redoStack = [];
let historyMarkup = 0;
function remember(entry) {
  append(undoStack, entry);
  historyMarkup += entry.before.length + entry.after.length;
  while (undoStack.length > kHistoryLength || (historyMarkup > kHistoryMarkup && undoStack.length > 0)) {
    const dropped = undoStack[0];
    removeAt(undoStack, 0);
    historyMarkup -= dropped.before.length + dropped.after.length;
  }
  while (redoStack.length > 0) {
    const dropped = redoStack[redoStack.length - 1];
    removeAt(redoStack, redoStack.length - 1);
    historyMarkup -= dropped.before.length + dropped.after.length;
  }
}

// Fires `type` (an InputEvent) at `target`, with the data it carries as a
// DataTransfer (or null) and the ranges the edit will change (null: none);
// false when a listener canceled it.
function fireInput(target, type, inputType, data, cancelable, transfer = null, ranges = null) {
  const init = objectCreate(null);
  init.bubbles = true;
  init.cancelable = cancelable;
  init.composed = true;
  init.inputType = inputType;
  init.data = data;
  const event = trustedEvent('InputEvent', type, init);
  // Given to the event directly: the dictionary's list would be read
  // through an iterator the page can replace.
  if (transfer !== null || ranges !== null) {
    natives.setInputEventExtras(event, transfer, ranges === null ? [] : ranges);
  }
  return dispatchTrusted(target, event);
}
// What an edit of the selection will change, as StaticRanges: the
// selection, or the character a deletion at a caret in a text takes. Undo
// and redo name none (the history holds what they change).
const StaticRangeOf = originals.StaticRange;
function staticRange(startContainer, startOffset, endContainer, endOffset) {
  const init = objectCreate(null);
  init.startContainer = startContainer;
  init.startOffset = startOffset;
  init.endContainer = endContainer;
  init.endOffset = endOffset;
  return new StaticRangeOf(init);
}
function targetRangesOf(context, inputType) {
  if (inputType === 'historyUndo' || inputType === 'historyRedo') { return []; }
  const range = context.range;
  const startNode = R().startContainer(range), endNode = R().endContainer(range);
  let startOffset = R().startOffset(range), endOffset = R().endOffset(range);
  if (R().collapsed(range) && isText(startNode)) {
    const data = dataOf(startNode);
    // A surrogate pair is one character.
    const isLow = at => at >= 0 && at < data.length && stringCharCodeAt(data, at) >= 0xdc00 &&
                        stringCharCodeAt(data, at) <= 0xdfff;
    if (inputType === 'deleteContentBackward' && startOffset > 0) {
      startOffset -= startOffset > 1 && isLow(startOffset - 1) ? 2 : 1;
    } else if (inputType === 'deleteContentForward' && endOffset < data.length) {
      endOffset += endOffset + 1 < data.length && isLow(endOffset + 1) ? 2 : 1;
    }
  }
  return [staticRange(startNode, startOffset, endNode, endOffset)];
}
// Runs `change` on the host as one editing step: beforeinput first (a
// cancel stops it), then the change, the history entry and input. An edit
// that inserts data of a DataTransfer (a paste) gives it as `transfer`.
function editStep(context, inputType, data, change, transfer = null) {
  if (!fireInput(context.host, 'beforeinput', inputType, data, true, transfer,
                 targetRangesOf(context, inputType))) { return false; }
  // A listener may have moved the selection or the host.
  const now = editingContext(documentOf(context.host));
  if (now === null || now.host !== context.host) { return false; }
  const before = innerHTMLOf(context.host);
  const changed = change(now);
  if (changed === false) { return false; }
  const after = innerHTMLOf(context.host);
  if (after !== before) { remember({host: context.host, before, after}); }
  fireInput(context.host, 'input', inputType, data, false, transfer);
  return true;
}
// The focused field's selected text replaced by `text`, as typing does.
function editField(field, inputType, data, replacement) {
  const element = field.element, which = field.which;
  if (!fireInput(element, 'beforeinput', inputType, data, true)) { return false; }
  let start = fieldSelectionStart[which](element), end = fieldSelectionEnd[which](element);
  if (replacement === null) {
    // A deletion: of the selection, or of one unit beside the caret.
    if (start === end) {
      if (inputType === 'deleteContentBackward') { if (start === 0) { return false; } --start; }
      else { if (end >= fieldValue[which](element).length) { return false; } ++end; }
    }
    replacement = '';
  }
  fieldSetRangeText[which](element, replacement, start, end, 'end');
  fireInput(element, 'input', inputType, data, false);
  return true;
}

const kInlineInputTypes = objectKeys(kInline);
const commands = objectCreate(null);
const command = (name, spec) => { setPrototypeOf(spec, null); commands[stringToLowerCase(name)] = spec; };
for (let i = 0; i < kInlineInputTypes.length; ++i) {
  const name = kInlineInputTypes[i];
  const format = kInline[name];
  command(name, {
    run(context) {
      const range = context.range;
      if (R().collapsed(range)) {
        // At a caret the format waits for the next typed text.
        const state = this.state(context);
        const node = R().startContainer(range), offset = R().startOffset(range);
        if (typing === null || typing.node !== node || typing.offset !== offset) {
          typing = {node, offset, formats: objectCreate(null)};
        }
        typing.formats[name] = !state;
        if (!state && format.excludes) { typing.formats[format.excludes] = false; }
        return true;
      }
      return editStep(context, format.inputType, null, now => {
        const texts = splitAtEnds(now.range);
        if (texts.length === 0) { return; }
        const state = everyHas(texts, now.host, format);
        if (state) {
          removeFormat(texts, now.host, format);
        } else {
          if (format.excludes) { removeFormat(texts, now.host, kInline[format.excludes]); }
          applyFormat(texts, now.host, format);
        }
        selectTexts(texts);
      });
    },
    state(context) {
      const range = context.range;
      if (R().collapsed(range) && typing !== null && typing.node === R().startContainer(range) &&
          typing.offset === R().startOffset(range) && typing.formats[name] !== undefined) {
        return typing.formats[name];
      }
      const texts = selectedTexts(context);
      if (texts.length === 0) {
        return formattingAncestor(R().startContainer(range), context.host, format) !== null ||
               (isElement(R().startContainer(range)) && arrayIncludes(format.tags, nameOf(R().startContainer(range))));
      }
      return everyHas(texts, context.host, format);
    },
    indeterm(context) {
      const texts = selectedTexts(context);
      let some = false, all = true;
      for (let i = 0; i < texts.length; ++i) {
        if (hasFormat(texts[i], context.host, format)) { some = true; } else { all = false; }
      }
      return some && !all;
    },
  });
}
function everyHas(texts, host, format) {
  for (let i = 0; i < texts.length; ++i) {
    if (!hasFormat(texts[i], host, format)) { return false; }
  }
  return texts.length > 0;
}
const valuedNames = objectKeys(kValued);
for (let i = 0; i < valuedNames.length; ++i) {
  const spec = kValued[valuedNames[i]];
  command(valuedNames[i], {
    run(context, value) {
      const checked = spec.check(value);
      if (checked === null) { return false; }
      if (R().collapsed(context.range)) { return true; }
      return editStep(context, spec.inputType, spec.inputType === '' ? null : value, now => {
        const texts = splitAtEnds(now.range);
        applyValue(texts, now.host, spec, checked);
        selectTexts(texts);
      });
    },
    value(context) {
      const texts = selectedTexts(context);
      const node = texts.length > 0 ? texts[0] : R().startContainer(context.range);
      const found = nearestValue(node, context.host, spec.read);
      return found === null ? spec.fallback : found;
    },
  });
}
command('insertText', {
  run(context, value) { return editStep(context, 'insertText', value, now => { insertText(now, value); }); },
  field(field, value) { return editField(field, 'insertText', value, value); },
});
command('insertHTML', {
  run(context, value) {
    return editStep(context, 'insertHTML', value, now => {
      const fragment = parseInert(now, value);
      if (firstChildOf(fragment) === null) { deleteSelection(now); return; }
      insertAtCaret(now, fragment);
    });
  },
});
command('insertParagraph', {
  run(context) { return editStep(context, 'insertParagraph', null, now => { insertParagraph(now); }); },
  field(field) { return field.which === 1 ? editField(field, 'insertLineBreak', null, '\n') : false; },
});
command('insertLineBreak', {
  run(context) { return editStep(context, 'insertLineBreak', null, now => { insertLineBreak(now); }); },
  field(field) { return field.which === 1 ? editField(field, 'insertLineBreak', null, '\n') : false; },
});
command('delete', {
  run(context) { return editStep(context, 'deleteContentBackward', null, now => deleteAtCaret(now, false)); },
  field(field) { return editField(field, 'deleteContentBackward', null, null); },
});
command('forwardDelete', {
  run(context) { return editStep(context, 'deleteContentForward', null, now => deleteAtCaret(now, true)); },
  field(field) { return editField(field, 'deleteContentForward', null, null); },
});
command('insertImage', {
  run(context, value) {
    if (value === '') { return false; }
    return editStep(context, 'insertImage', null, now => {
      const image = createElement(now.host, 'img');
      setAttribute(image, 'src', value);
      insertAtCaret(now, image);
    });
  },
});
command('insertHorizontalRule', {
  run(context) {
    return editStep(context, 'insertHorizontalRule', null, now => { insertAtCaret(now, createElement(now.host, 'hr')); });
  },
});
command('createLink', {
  run(context, value) {
    if (value === '') { return false; }
    return editStep(context, 'insertLink', value, now => {
      if (R().collapsed(now.range)) {
        // At a caret, the address itself is the link's text.
        const link = createElement(now.host, 'a');
        setAttribute(link, 'href', value);
        appendChild(link, createTextNode(documentOf(now.host), value));
        insertAtCaret(now, link);
        return;
      }
      const texts = splitAtEnds(now.range);
      // Links already there take the new address; the rest is wrapped.
      const bare = [];
      for (let i = 0; i < texts.length; ++i) {
        const link = linkOf(texts[i], now.host);
        if (link !== null) { setAttribute(link, 'href', value); } else { append(bare, texts[i]); }
      }
      wrapEach(bare, text => { const link = wrap(text, 'a'); setAttribute(link, 'href', value); return link; });
      selectTexts(texts);
    });
  },
});
function linkOf(node, host) {
  for (let at = parentOf(node); at !== null && at !== host; at = parentOf(at)) {
    if (nameOf(at) === 'a' && getAttribute(at, 'href') !== null) { return at; }
  }
  return null;
}
command('unlink', {
  run(context) {
    return editStep(context, '', null, now => {
      const texts = splitAtEnds(now.range);
      const links = [];
      for (let i = 0; i < texts.length; ++i) {
        const link = linkOf(texts[i], now.host);
        if (link !== null && !arrayIncludes(links, link)) { append(links, link); }
      }
      if (R().collapsed(now.range)) {
        const link = linkOf(R().startContainer(now.range), now.host);
        if (link !== null) { append(links, link); }
      }
      for (let i = 0; i < links.length; ++i) { unwrap(links[i]); }
      selectTexts(texts);
    });
  },
});
const kRemovedFormats = ['abbr', 'acronym', 'b', 'bdi', 'bdo', 'big', 'cite', 'code', 'dfn', 'em',
                         'font', 'i', 'ins', 'kbd', 'mark', 'nobr', 'q', 's', 'samp', 'small', 'span', 'strike',
                         'strong', 'sub', 'sup', 'tt', 'u', 'var'];
command('removeFormat', {
  run(context) {
    return editStep(context, 'formatRemove', null, now => {
      const texts = splitAtEnds(now.range);
      const formatting = text => {
        for (let at = parentOf(text); at !== null && at !== now.host; at = parentOf(at)) {
          if (isHtmlElement(at) && arrayIncludes(kRemovedFormats, localNameOf(at))) { return at; }
        }
        return null;
      };
      for (let i = 0; i < texts.length; ++i) {
        for (let element = formatting(texts[i]); element !== null; element = formatting(texts[i])) {
          let last = i;
          while (last + 1 < texts.length && containsOf(element, texts[last + 1])) { ++last; }
          splitAround(texts[i], element, true);
          splitAround(texts[last], element, false);
          unwrap(element);
        }
      }
      selectTexts(texts);
    });
  },
});
command('formatBlock', {
  run(context, value) {
    let name = stringToLowerCase(value);
    if (stringStartsWith(name, '<') && stringEndsWith(name, '>')) { name = stringSlice(name, 1, -1); }
    if (!arrayIncludes(kFormatBlocks, name)) { return false; }
    return editStep(context, '', null, now => {
      const texts = selectedTexts(now);
      const blocks = selectedBlocks(now, texts);
      for (let i = 0; i < blocks.length; ++i) {
        if (nameOf(blocks[i]) === 'li') { wrapChildren(blocks[i], name); } else { renameBlock(blocks[i], name); }
      }
      if (texts.length > 0) { selectTexts(texts); }
    });
  },
  value(context) {
    const texts = selectedTexts(context);
    const node = texts.length > 0 ? texts[0] : R().startContainer(context.range);
    for (let at = isText(node) ? parentOf(node) : node; at !== null && at !== context.host; at = parentOf(at)) {
      if (arrayIncludes(kFormatBlocks, nameOf(at))) { return nameOf(at); }
    }
    return '';
  },
});
function wrapChildren(element, name) {
  const made = createElement(element, name);
  for (let child = firstChildOf(element); child !== null; child = firstChildOf(element)) { appendChild(made, child); }
  appendChild(element, made);
}
command('insertOrderedList', {
  run(context) { return editStep(context, 'insertOrderedList', null, now => { const t = selectedTexts(now); toggleList(now, t, 'ol'); selectTexts(t); }); },
  state(context) { return listState(context, 'ol'); },
});
command('insertUnorderedList', {
  run(context) { return editStep(context, 'insertUnorderedList', null, now => { const t = selectedTexts(now); toggleList(now, t, 'ul'); selectTexts(t); }); },
  state(context) { return listState(context, 'ul'); },
});
function listState(context, name) {
  const texts = selectedTexts(context);
  const nodes = texts.length > 0 ? texts : [R().startContainer(context.range)];
  for (let i = 0; i < nodes.length; ++i) {
    const item = listItemOf(nodes[i], context.host);
    if (item === null || nameOf(parentOf(item)) !== name) { return false; }
  }
  return true;
}
const kIndentStyle = 'margin: 0 0 0 40px; border: none; padding: 0px;';
command('indent', {
  run(context) {
    return editStep(context, 'formatIndent', null, now => {
      const texts = selectedTexts(now);
      const blocks = selectedBlocks(now, texts);
      for (let i = 0; i < blocks.length; ++i) {
        const block = blocks[i];
        if (nameOf(block) === 'li') {
          // A list item goes one list deeper.
          const list = createElement(block, nameOf(parentOf(block)));
          insertBefore(parentOf(block), list, block);
          appendChild(list, block);
          continue;
        }
        const previous = previousOf(block);
        if (previous !== null && nameOf(previous) === 'blockquote' && getAttribute(previous, 'style') === kIndentStyle) {
          appendChild(previous, block);
        } else {
          const quote = wrap(block, 'blockquote');
          setAttribute(quote, 'style', kIndentStyle);
        }
      }
      if (texts.length > 0) { selectTexts(texts); }
    });
  },
});
command('outdent', {
  run(context) {
    return editStep(context, 'formatOutdent', null, now => {
      const texts = selectedTexts(now);
      const nodes = texts.length > 0 ? texts : [R().startContainer(now.range)];
      let changed = false;
      for (let i = 0; i < nodes.length; ++i) {
        for (let at = parentOf(nodes[i]); at !== null && at !== now.host; at = parentOf(at)) {
          const name = nameOf(at);
          if (name === 'blockquote' || ((name === 'ol' || name === 'ul') && nameOf(parentOf(at)) !== 'li' &&
                                        (nameOf(parentOf(at)) === 'ol' || nameOf(parentOf(at)) === 'ul'))) {
            let child = nodes[i];
            while (parentOf(child) !== at) { child = parentOf(child); }
            splitAround(child, at, true);
            splitAround(child, at, false);
            unwrap(at);
            changed = true;
            break;
          }
        }
      }
      if (texts.length > 0) { selectTexts(texts); }
      return changed ? undefined : false;
    });
  },
});
const kJustify = {__proto__: null, justifyLeft: 'left', justifyCenter: 'center', justifyRight: 'right', justifyFull: 'justify'};
const justifyNames = objectKeys(kJustify);
for (let i = 0; i < justifyNames.length; ++i) {
  const align = kJustify[justifyNames[i]];
  const inputType = 'formatJustify' + stringSlice(justifyNames[i], 7);
  command(justifyNames[i], {
    run(context) {
      return editStep(context, inputType, null, now => {
        const texts = selectedTexts(now);
        const blocks = selectedBlocks(now, texts);
        for (let b = 0; b < blocks.length; ++b) { setProperty(styleOf(blocks[b]), 'text-align', align); }
        if (texts.length > 0) { selectTexts(texts); }
      });
    },
    state(context) {
      const texts = selectedTexts(context);
      const node = texts.length > 0 ? texts[0] : R().startContainer(context.range);
      const found = nearestValue(node, context.host, element => {
        const value = inlineStyle(element, 'text-align');
        return value !== '' ? value : getAttribute(element, 'align');
      });
      return (found === null ? 'left' : found === 'start' ? 'left' : found) === align;
    },
  });
}
command('selectAll', {
  anywhere: true,
  run(context, value, document) {
    const range = currentRange(document);
    const host = range === null ? null : hostOf(R().startContainer(range));
    const root = host !== null ? host : bodyOf(document);
    if (root === null) { return false; }
    select(root, 0, root, childCount(root));
    return true;
  },
});
command('styleWithCSS', {
  anywhere: true,
  run(context, value) { styleWithCSS = stringToLowerCase(value) !== 'false'; return true; },
  state() { return styleWithCSS; },
});
command('useCSS', {
  anywhere: true,
  run(context, value) { styleWithCSS = stringToLowerCase(value) === 'false'; return true; },
});
command('defaultParagraphSeparator', {
  anywhere: true,
  run(context, value) {
    const name = stringToLowerCase(value);
    if (name !== 'div' && name !== 'p') { return false; }
    defaultSeparator = name;
    return true;
  },
  value() { return defaultSeparator; },
});
// Undo and redo over the commands' own history: the host's markup as it
// was (the page's own changes since are undone with it).
function history(from, to, inputType, markupOf) {
  if (from.length === 0) { return false; }
  const entry = from[from.length - 1];
  if (!isConnectedOf(entry.host) || !fireInput(entry.host, 'beforeinput', inputType, null, true)) { return false; }
  removeAt(from, from.length - 1);
  append(to, entry);
  setInnerHTML(entry.host, markupOf(entry));
  select(entry.host, childCount(entry.host), entry.host, childCount(entry.host));
  fireInput(entry.host, 'input', inputType, null, false);
  return true;
}
command('undo', {
  anywhere: true,
  run() { return history(undoStack, redoStack, 'historyUndo', entry => entry.before); },
  enabled() { return undoStack.length > 0; },
});
command('redo', {
  anywhere: true,
  run() { return history(redoStack, undoStack, 'historyRedo', entry => entry.after); },
  enabled() { return redoStack.length > 0; },
});
// The clipboard: copy and cut only in the user's act (the browser checks
// it again); paste is never the page's.
command('copy', {anywhere: true, run(context, value, document) { return clipboardCommand(document, 'copy'); }});
command('cut', {anywhere: true, run(context, value, document) { return clipboardCommand(document, 'cut'); }});
command('paste', {anywhere: true, run() { return false; }, enabled() { return false; }});

// --- The clipboard's data -----------------------------------------------------
// An interface object's prototype cannot be replaced.
const DataTransferPrototype = platformShared.interfaceObject('DataTransfer').prototype;
const kDropEffects = ['none', 'copy', 'link', 'move'];
const kEffectsAllowed = ['none', 'copy', 'copyLink', 'copyMove', 'link', 'linkMove', 'move', 'all', 'uninitialized'];
// A format as the data store keys it.
function formatKey(format) {
  const lower = stringToLowerCase(format);
  return lower === 'text' ? 'text/plain' : lower === 'url' ? 'text/uri-list' : lower;
}
// The modes of a transfer's data: a copy's listener writes it, a paste's
// reads it, and once its event is over nobody reads it.
const kReadWrite = 0, kReadOnly = 1, kProtected = 2;
let formatDataOf, newDataTransfer, transferWith, protectTransfer;
class DataTransferImpl {
  // The formats in the order set, and their data.
  #formats = [];
  #data = new MapOf();
  #mode = kReadWrite;
  #dropEffect = 'none';
  #effectAllowed = 'uninitialized';
  static {
    // The data of a format the transfer holds, or null.
    formatDataOf = (transfer, key) => mapHas(transfer.#data, key) ? mapGet(transfer.#data, key) : null;
    newDataTransfer = (prototype = DataTransferPrototype) => {
      const transfer = new DataTransferImpl();
      setPrototypeOf(transfer, prototype !== null && typeof prototype === 'object' ? prototype : DataTransferPrototype);
      natives.brand('DataTransfer', transfer);
      return transfer;
    };
    // A read-only transfer of `entries` ([format, data] pairs, in order).
    transferWith = entries => {
      const transfer = newDataTransfer();
      for (let i = 0; i < entries.length; ++i) {
        append(transfer.#formats, entries[i][0]);
        mapSet(transfer.#data, entries[i][0], entries[i][1]);
      }
      transfer.#mode = kReadOnly;
      return transfer;
    };
    protectTransfer = transfer => { transfer.#mode = kProtected; };
  }
  get dropEffect() { return this.#dropEffect; }
  set dropEffect(value) { if (arrayIncludes(kDropEffects, value)) { this.#dropEffect = value; } }
  get effectAllowed() { return this.#effectAllowed; }
  set effectAllowed(value) { if (arrayIncludes(kEffectsAllowed, value)) { this.#effectAllowed = value; } }
  get types() { return freeze(copyList(this.#formats)); }
  getData(format) {
    if (this.#mode === kProtected) { return ''; }
    const key = formatKey(format);
    return mapHas(this.#data, key) ? mapGet(this.#data, key) : '';
  }
  setData(format, data) {
    if (this.#mode !== kReadWrite) { return; }
    const key = formatKey(format);
    if (!mapHas(this.#data, key)) { append(this.#formats, key); }
    mapSet(this.#data, key, data);
  }
  clearData(format) {
    if (this.#mode !== kReadWrite) { return; }
    if (format === undefined) {
      this.#formats = [];
      this.#data = new MapOf();
      return;
    }
    const key = formatKey(format);
    const at = arrayIndexOf(this.#formats, key);
    if (at >= 0) { removeAt(this.#formats, at); }
    mapDelete(this.#data, key);
  }
}
natives.implement('DataTransfer', platformShared.implementationOf(DataTransferImpl, {
  constructor(newTarget) { return newDataTransfer(newTarget.prototype); },
}));

// The markup of what `range` holds (the elements it is partly in too).
function markupOf(range) {
  const holder = createElement(R().startContainer(range), 'div');
  appendChild(holder, R().cloneContents(range));
  return innerHTMLOf(holder);
}
// Where the user's copy, cut or paste happens: the focused field, else the
// selection's element, else the body (null without one).
function clipboardTarget(document, field, range) {
  if (field !== null) { return field.element; }
  if (range !== null) {
    const start = R().startContainer(range);
    return isElement(start) ? start : parentOf(start);
  }
  return bodyOf(document);
}
function clipboardInit(clipboardData) {
  const init = objectCreate(null);
  init.bubbles = true;
  init.cancelable = true;
  init.composed = true;
  init.clipboardData = clipboardData;
  return init;
}
// Copy and cut: a ClipboardEvent at the selection's element (or the
// focused field) first, whose listener may give the data itself by
// canceling it; then the text and its markup go to the browser, and a cut
// takes them out of an editable selection.
function clipboardCommand(document, type) {
  if (!natives.hasUserActivation()) { return false; }
  const range = currentRange(document);
  const field = focusedField(document);
  let text = '', html = '';
  if (field !== null) {
    const value = fieldValue[field.which](field.element);
    text = stringSlice(value, fieldSelectionStart[field.which](field.element), fieldSelectionEnd[field.which](field.element));
  } else if (range !== null) {
    text = R().toString(range);
    if (!R().collapsed(range)) { html = markupOf(range); }
  }
  const target = clipboardTarget(document, field, range);
  if (target === null) { return false; }
  const clipboardData = newDataTransfer();
  const proceed = dispatchTrusted(target, trustedEvent('ClipboardEvent', type, clipboardInit(clipboardData)));
  const givenText = formatDataOf(clipboardData, 'text/plain');
  const givenHtml = formatDataOf(clipboardData, 'text/html');
  protectTransfer(clipboardData);
  if (!proceed) {
    // The listener's data, or nothing it did not give.
    if (givenText === null && givenHtml === null) { return true; }
    return natives.writeClipboard(givenText === null ? '' : givenText, givenHtml === null ? '' : givenHtml);
  }
  if (!natives.writeClipboard(text, html)) { return false; }
  if (type === 'cut' && text !== '') {
    if (field !== null) {
      editField(field, 'deleteByCut', null, '');
    } else {
      const context = editingContext(document);
      if (context !== null) { editStep(context, 'deleteByCut', null, now => { deleteSelection(now); }); }
    }
  }
  return true;
}

// --- The user's paste ------------------------------------------------------
// Pasted markup is another site's (or anyone's): only these elements are
// kept, each with only the attributes below; an element of neither list
// gives way to its children, and these go with all they hold.
const kPastedElements = ['a', 'abbr', 'address', 'b', 'bdi', 'bdo', 'blockquote', 'br', 'caption', 'cite',
                         'code', 'col', 'colgroup', 'dd', 'del', 'dfn', 'div', 'dl', 'dt', 'em', 'figcaption',
                         'figure', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr', 'i', 'img', 'ins', 'kbd', 'li',
                         'mark', 'ol', 'p', 'pre', 'q', 's', 'samp', 'small', 'span', 'strike', 'strong',
                         'sub', 'sup', 'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'u', 'ul', 'var'];
const kPastedDropped = ['script', 'style', 'template', 'iframe', 'frame', 'frameset', 'object', 'embed',
                        'applet', 'noscript', 'noembed', 'noframes', 'title', 'head', 'meta', 'link', 'base',
                        'form', 'input', 'textarea', 'select', 'option', 'optgroup', 'button', 'datalist',
                        'audio', 'video', 'source', 'track', 'picture', 'canvas', 'map', 'area', 'dialog',
                        'slot', 'param', 'xmp', 'plaintext', 'listing'];
// No id, name, class or style (which clobber the page's names, take its
// styles or load from anywhere) and no handlers.
const kPastedAttributes = {__proto__: null,
  a: ['href'], img: ['src', 'alt', 'width', 'height'], td: ['colspan', 'rowspan'],
  th: ['colspan', 'rowspan', 'scope'], ol: ['start', 'reversed', 'type'], li: ['value'],
  col: ['span'], colgroup: ['span'], q: ['cite'], blockquote: ['cite']};
const kGlobalPastedAttributes = ['title', 'lang', 'dir'];
const kLinkSchemes = ['http', 'https', 'mailto'];
const kImageSchemes = ['http', 'https'];
// Whether a pasted URL may stay: relative, or of one of `schemes` (an
// image's data: URL only for a raster type). Tabs, newlines and the
// controls around it do not hide a scheme, as the URL parser drops them.
function isPastableUrl(value, schemes) {
  let url = '';
  for (let i = 0; i < value.length; ++i) {
    const code = stringCharCodeAt(value, i);
    if (code > 0x20) { url += value[i]; }
  }
  url = stringToLowerCase(url);
  const scheme = regExpExec(/^([a-z][a-z0-9+.-]*):/, url);
  if (scheme === null) { return true; }
  if (arrayIncludes(schemes, scheme[1])) { return true; }
  return schemes === kImageSchemes && regExpTest(/^data:image\/(png|jpeg|gif|webp)[;,]/, url);
}
function copyPastedAttributes(from, to, names) {
  for (let i = 0; i < names.length; ++i) {
    const value = getAttribute(from, names[i]);
    if (value === null) { continue; }
    const schemes = names[i] === 'src' ? kImageSchemes : names[i] === 'href' || names[i] === 'cite' ? kLinkSchemes : null;
    if (schemes !== null && !isPastableUrl(value, schemes)) { continue; }
    setAttribute(to, names[i], value);
  }
}
// The markup as a fragment of `document`, rebuilt of what the lists keep.
// It is parsed in a document of its own, which runs nothing and loads
// nothing; the work stack is explicit, as the markup sets the depth.
const createHTMLDocument = methodOf('DOMImplementation.prototype.createHTMLDocument');
const implementationOf = getterOf('Document.prototype.implementation');
function sanitizedFragment(document, markup) {
  const inert = createHTMLDocument(implementationOf(document), '');
  const source = bodyOf(inert);
  setInnerHTML(source, markup);
  const fragment = createFragment(document);
  const work = [];
  const pushChildren = (node, into) => {
    for (let child = lastChildOf(node); child !== null; child = previousOf(child)) { append(work, [child, into]); }
  };
  pushChildren(source, fragment);
  while (work.length > 0) {
    const item = work[work.length - 1];
    removeAt(work, work.length - 1);
    const node = item[0], into = item[1];
    if (isText(node)) { appendChild(into, createTextNode(document, dataOf(node))); continue; }
    // Comments, and SVG's and MathML's elements, go.
    if (!isHtmlElement(node)) { continue; }
    const name = localNameOf(node);
    if (arrayIncludes(kPastedDropped, name)) { continue; }
    if (!arrayIncludes(kPastedElements, name)) { pushChildren(node, into); continue; }
    const copy = createElementOf(document, name);
    copyPastedAttributes(node, copy, kGlobalPastedAttributes);
    if (kPastedAttributes[name] !== undefined) { copyPastedAttributes(node, copy, kPastedAttributes[name]); }
    appendChild(into, copy);
    pushChildren(node, copy);
  }
  return fragment;
}
// The user pastes the clipboard's text and markup: a paste event at where
// the user edits, whose listener may read the data (read-only) and cancel
// it; otherwise a field takes the text, and an editing host the sanitised
// markup (or the text, when there is no markup or it takes plain text
// only) as one editing step whose input events carry the data.
function userPaste(document, text, html) {
  if (!isWindowDocument(document)) { return false; }
  const entries = [['text/plain', text]];
  if (html !== '') { append(entries, ['text/html', html]); }
  const target = clipboardTarget(document, focusedField(document), currentRange(document));
  if (target === null) { return false; }
  const clipboardData = transferWith(entries);
  const proceed = dispatchTrusted(target, trustedEvent('ClipboardEvent', 'paste', clipboardInit(clipboardData)));
  protectTransfer(clipboardData);
  if (!proceed) { return false; }
  // The listeners may have moved the focus or the selection.
  const field = focusedField(document);
  if (field !== null) { return editField(field, 'insertFromPaste', text, text); }
  const context = editingContext(document);
  if (context === null) { return false; }
  const plainOnly = html === '' || editableState(context.host) === 'plaintext-only';
  const transfer = transferWith(entries);
  const done = editStep(context, 'insertFromPaste', null, now => {
    if (plainOnly) { insertText(now, text); return; }
    const fragment = sanitizedFragment(documentOf(now.host), html);
    if (firstChildOf(fragment) === null) { deleteSelection(now); return; }
    insertAtCaret(now, fragment);
  }, transfer);
  protectTransfer(transfer);
  return done;
}
natives.implement('Editing', {
  userPaste(text, html) { return userPaste(this, StringOf(text), StringOf(html)); },
});

// --- navigator.clipboard ----------------------------------------------------
// The formats the browser's clipboard holds.
const kClipboardTypes = ['text/plain', 'text/html'];
const kPresentationStyles = ['unspecified', 'inline', 'attachment'];
const ClipboardItemPrototype = platformShared.interfaceObject('ClipboardItem').prototype;
const ClipboardPrototype = platformShared.interfaceObject('Clipboard').prototype;
const rejectWith = (name, message) => promiseReject(domError(name, message));
// A string as its UTF-8 bytes (a byte string); a lone surrogate is U+FFFD.
function utf8Bytes(text) {
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    let code = stringCharCodeAt(text, i);
    if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) {
      const next = stringCharCodeAt(text, i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) { code = 0x10000 + ((code - 0xd800) << 10) + (next - 0xdc00); ++i; }
    }
    if (code >= 0xd800 && code <= 0xdfff) { code = 0xfffd; }
    if (code < 0x80) {
      out += fromCharCode(code);
    } else if (code < 0x800) {
      out += fromCharCode(0xc0 | (code >> 6), 0x80 | (code & 63));
    } else if (code < 0x10000) {
      out += fromCharCode(0xe0 | (code >> 12), 0x80 | ((code >> 6) & 63), 0x80 | (code & 63));
    } else {
      out += fromCharCode(0xf0 | (code >> 18), 0x80 | ((code >> 12) & 63), 0x80 | ((code >> 6) & 63),
                          0x80 | (code & 63));
    }
  }
  return out;
}
// A new promise that settles as `promise` does, `map` applied to its value
// (the page's promise is never asked for its constructor or then).
function settleAs(promise, map) {
  return new PromiseOf((resolve, reject) => {
    uponPromise(promise, value => { try { resolve(map(value)); } catch (error) { reject(error); } }, reject);
  });
}
// An item's data (a string or a Blob, as the union converts it) as a
// promise of its text.
function textOfItemData(value) {
  if (platformShared.blobBytes(value) !== null) {
    const picked = platformShared.readPicked ? platformShared.readPicked(value) : null;
    return picked !== null ? settleAs(picked, bytes => decodeUtf8Bytes(bytes))
                           : promiseResolve(decodeUtf8Bytes(platformShared.blobBytes(value)));
  }
  return promiseResolve(StringOf(value));
}

let newClipboardItem;
const clipboardItems = new WeakMapOf();
class ClipboardItemImpl {
  // The types in the order given, and a promise of each one's data.
  #types = [];
  #data = new MapOf();
  #frozenTypes = null;
  #style = 'unspecified';
  static {
    // `entries`: [type, promise] pairs.
    newClipboardItem = (entries, style, prototype = ClipboardItemPrototype) => {
      const item = new ClipboardItemImpl();
      for (let i = 0; i < entries.length; ++i) {
        if (!mapHas(item.#data, entries[i][0])) { append(item.#types, entries[i][0]); }
        mapSet(item.#data, entries[i][0], entries[i][1]);
      }
      item.#frozenTypes = freeze(copyList(item.#types));
      item.#style = style;
      setPrototypeOf(item, prototype !== null && typeof prototype === 'object' ? prototype : ClipboardItemPrototype);
      natives.brand('ClipboardItem', item);
      weakMapSet(clipboardItems, item, true);
      return item;
    };
  }
  get presentationStyle() { return this.#style; }
  get types() { return this.#frozenTypes; }
  getType(type) {
    if (!mapHas(this.#data, type)) {
      return rejectWith('NotFoundError', "Failed to execute 'getType' on 'ClipboardItem': The type was not found");
    }
    return settleAs(mapGet(this.#data, type), value => {
      if (platformShared.blobBytes(value) !== null) { return value; }
      return platformShared.makeBlob(utf8Bytes(StringOf(value)), type);
    });
  }
  // The item's data for the clipboard: a promise of [text, html].
  static dataFor(item) {
    const types = item.#types;
    for (let i = 0; i < types.length; ++i) {
      if (!arrayIncludes(kClipboardTypes, types[i])) {
        return rejectWith('NotAllowedError', "Failed to execute 'write' on 'Clipboard': Type " + types[i] +
                          ' not supported on write.');
      }
    }
    const text = mapHas(item.#data, 'text/plain') ? mapGet(item.#data, 'text/plain') : promiseResolve('');
    const html = mapHas(item.#data, 'text/html') ? mapGet(item.#data, 'text/html') : promiseResolve('');
    return new PromiseOf((resolve, reject) => {
      const parts = ['', ''];
      let waiting = 2;
      const take = (index, data) => {
        uponPromise(data, value => {
          uponPromise(textOfItemData(value), got => {
            parts[index] = got;
            if (--waiting === 0) { resolve(parts); }
          }, reject);
        }, reject);
      };
      take(0, text);
      take(1, html);
    });
  }
}
const clipboardDataFor = ClipboardItemImpl.dataFor;
natives.implement('ClipboardItem', platformShared.implementationOf(ClipboardItemImpl, {
  // The glue has checked that `items` is an object; the record is its own
  // enumerable keys, as Web IDL converts one.
  constructor(newTarget, items, options) {
    const keys = ReflectOwnKeys(items);
    const entries = [];
    for (let i = 0; i < keys.length; ++i) {
      if (typeof keys[i] !== 'string') { continue; }
      const found = ReflectGetOwnPropertyDescriptor(items, keys[i]);
      if (found === undefined || !found.enumerable) { continue; }
      append(entries, [keys[i], promiseResolve(ReflectGet(items, keys[i]))]);
    }
    if (entries.length === 0) {
      throw new TypeErrorOf("Failed to construct 'ClipboardItem': Empty dictionary argument");
    }
    let style = 'unspecified';
    if (options !== undefined && options !== null) {
      const given = options.presentationStyle;
      if (given !== undefined) {
        style = StringOf(given);
        if (!arrayIncludes(kPresentationStyles, style)) {
          throw new TypeErrorOf("Failed to construct 'ClipboardItem': The provided value '" + style +
                                "' is not a valid enum value of type PresentationStyle.");
        }
      }
    }
    return newClipboardItem(entries, style, newTarget.prototype);
  },
  'static supports'(type) { return arrayIncludes(kClipboardTypes, type); },
}));

// The one navigator's clipboard, made on first use.
let clipboard = null;
natives.implement('Navigator', {
  get clipboard() {
    if (clipboard === null) {
      clipboard = new PlatformEventTarget();
      setPrototypeOf(clipboard, ClipboardPrototype);
      natives.brand('Clipboard', clipboard);
    }
    return clipboard;
  },
});
const kReadRefused = 'Read permission denied.';
const kWriteRefused = 'Write permission denied.';
natives.implement('Clipboard', {
  read() {
    const data = natives.readClipboard();
    if (data === null) { return rejectWith('NotAllowedError', kReadRefused); }
    const entries = [['text/plain', promiseResolve(platformShared.makeBlob(utf8Bytes(data[0]), 'text/plain'))]];
    if (data[1] !== '') {
      // Another site's markup, as a paste takes it.
      const holder = createElementOf(global.document, 'div');
      appendChild(holder, sanitizedFragment(global.document, data[1]));
      append(entries, ['text/html', promiseResolve(platformShared.makeBlob(utf8Bytes(innerHTMLOf(holder)), 'text/html'))]);
    }
    return promiseResolve([newClipboardItem(entries, 'unspecified')]);
  },
  readText() {
    const data = natives.readClipboard();
    return data === null ? rejectWith('NotAllowedError', kReadRefused) : promiseResolve(data[0]);
  },
  writeText(data) {
    if (!natives.hasUserActivation() || !natives.writeClipboard(data, '')) {
      return rejectWith('NotAllowedError', kWriteRefused);
    }
    return promiseResolve(undefined);
  },
  // The glue has made `data` a list of objects.
  write(data) {
    for (let i = 0; i < data.length; ++i) {
      if (!weakMapHas(clipboardItems, data[i])) {
        return promiseReject(new TypeErrorOf("Failed to execute 'write' on 'Clipboard': The provided value " +
                                             "is not of type 'ClipboardItem'."));
      }
    }
    if (!natives.hasUserActivation()) { return rejectWith('NotAllowedError', kWriteRefused); }
    if (data.length > 1) {
      return rejectWith('NotAllowedError', 'Support for multiple ClipboardItems is not implemented.');
    }
    if (data.length === 0) { return promiseResolve(undefined); }
    return settleAs(clipboardDataFor(data[0]), parts => {
      if (!natives.writeClipboard(parts[0], parts[1])) { throw domError('NotAllowedError', kWriteRefused); }
      return undefined;
    });
  },
});

// The command of a name (in any case), or undefined.
const commandOf = name => commands[stringToLowerCase(name)];
const isWindowDocument = document => document === global.document;

natives.implement('Document', {
  execCommand(name, showUI, value) {
    const found = commandOf(name);
    if (found === undefined || !isWindowDocument(this)) { return false; }
    if (found.anywhere) { return found.run(null, value, this) === true; }
    // A focused text field takes the text commands.
    const field = focusedField(this);
    if (field !== null && found.field) { return found.field(field, value) === true; }
    const context = editingContext(this);
    if (context === null) { return false; }
    return found.run(context, value, this) === true;
  },
  queryCommandSupported(name) { return commandOf(name) !== undefined; },
  queryCommandEnabled(name) {
    const found = commandOf(name);
    if (found === undefined || !isWindowDocument(this)) { return false; }
    if (found.enabled) { return found.enabled(); }
    if (found.anywhere) { return true; }
    return (found.field && focusedField(this) !== null) || editingContext(this) !== null;
  },
  queryCommandState(name) {
    const found = commandOf(name);
    if (found === undefined || !found.state || !isWindowDocument(this)) { return false; }
    if (found.anywhere) { return found.state(null); }
    const context = editingContext(this);
    return context !== null && found.state(context);
  },
  queryCommandIndeterm(name) {
    const found = commandOf(name);
    if (found === undefined || !found.indeterm || !isWindowDocument(this)) { return false; }
    const context = editingContext(this);
    return context !== null && found.indeterm(context);
  },
  queryCommandValue(name) {
    const found = commandOf(name);
    if (found === undefined || !isWindowDocument(this)) { return ''; }
    if (found.anywhere) { return found.value ? found.value(null) : ''; }
    const context = editingContext(this);
    if (context === null) { return ''; }
    if (found.value) { return found.value(context); }
    return found.state ? (found.state(context) ? 'true' : 'false') : '';
  },
  get designMode() { return inDesignMode(this) ? 'on' : 'off'; },
  set designMode(value) {
    const lower = stringToLowerCase(value);
    if (lower === 'on' && !inDesignMode(this)) {
      weakMapSet(designModes, this, true);
      // Design mode starts with the caret at the document's start.
      const body = bodyOf(this);
      if (body !== null && isWindowDocument(this)) {
        currentRange(this);
        collapseAt(body, 0);
      }
    } else if (lower === 'off') {
      weakMapSet(designModes, this, false);
    }
  },
});
natives.implement('HTMLElement', {
  get contentEditable() {
    const state = editableState(this);
    return state;
  },
  set contentEditable(value) {
    const lower = stringToLowerCase(value);
    if (lower === 'inherit') {
      removeAttribute(this, 'contenteditable');
    } else if (lower === 'true' || lower === 'false' || lower === 'plaintext-only') {
      setAttribute(this, 'contenteditable', lower);
    } else {
      throw domError('SyntaxError', "Failed to set the 'contentEditable' property on 'HTMLElement': The value provided ('" +
                     value + "') is not one of 'true', 'false', 'plaintext-only', or 'inherit'.");
    }
  },
  get isContentEditable() { return hostOf(this) !== null; },
});
