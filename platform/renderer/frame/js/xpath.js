// XPath 1.0 over the document: document.evaluate, createExpression and
// createNSResolver, XPathEvaluator, XPathExpression and XPathResult, behind
// the glue of xpath.idl (which has checked `this` and converted the
// arguments). An expression is parsed once into a tree, its prefixes
// resolved then, and evaluated against the nodes as the page sees them
// (attributes as the Attr nodes of the element's attributes map). A name
// test without a prefix names an element of the default element namespace
// (HTML's for a node of an HTML document, where an HTML element's name
// matches in any case; none elsewhere) or an attribute of no namespace.
// Nothing here counts on a builtin a page may have replaced since.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
const xGetter = (proto, name) => uncurry(originals['get ' + proto + '.prototype.' + name]);
const xNodeType = xGetter('Node', 'nodeType'), xParent = xGetter('Node', 'parentNode');
const xFirstChild = xGetter('Node', 'firstChild'), xNextSibling = xGetter('Node', 'nextSibling');
const xPreviousSibling = xGetter('Node', 'previousSibling'), xLastChild = xGetter('Node', 'lastChild');
const xTextContent = xGetter('Node', 'textContent'), xOwnerDocument = xGetter('Node', 'ownerDocument');
const xLocalName = xGetter('Element', 'localName'), xNamespace = xGetter('Element', 'namespaceURI');
const xTagName = xGetter('Element', 'tagName');
const xGetAttribute = uncurry(originals['Element.prototype.getAttribute']);
const xData = xGetter('CharacterData', 'data');
const xGetElementById = uncurry(originals['Document.prototype.getElementById']);
const xAttrOwner = xGetter('Attr', 'ownerElement'), xAttrName = xGetter('Attr', 'name');
const xAttrValue = xGetter('Attr', 'value'), xAttrNamespace = xGetter('Attr', 'namespaceURI');
const xAttrLocalName = xGetter('Attr', 'localName');
const xTarget = xGetter('ProcessingInstruction', 'target');
const xElementAttributes = xGetter('Element', 'attributes');
const xMapItem = uncurry(originals['NamedNodeMap.prototype.item']);
const xMapLength = xGetter('NamedNodeMap', 'length');
const mathFloor = originals['Math.floor'], mathCeil = originals['Math.ceil'];
const mathRound = originals['Math.round'];
const kHtml = 'http://www.w3.org/1999/xhtml';
const kXml = 'http://www.w3.org/XML/1998/namespace';
const kXmlns = 'http://www.w3.org/2000/xmlns/';

// By the node's own type (its prototype is the page's to change).
const isAttr = node => xNodeType(node) === 2;
const nodeTypeOf = node => xNodeType(node);
const parentOf = node => isAttr(node) ? xAttrOwner(node) : xParent(node);
// The element's attributes to XPath: namespace declarations are none.
function attributesOf(element) {
  const map = xElementAttributes(element);
  const attrs = [];
  const length = xMapLength(map);
  for (let i = 0; i < length; ++i) {
    const attr = xMapItem(map, i);
    if (xAttrNamespace(attr) !== kXmlns) { append(attrs, attr); }
  }
  return attrs;
}

function xpathError(name, message) { return domError(name, "Failed to execute 'evaluate': " + message); }

// --- Tokens -----------------------------------------------------------------
const kOperatorNames = ['and', 'or', 'mod', 'div'];
const kNodeTypes = ['comment', 'text', 'processing-instruction', 'node'];
const kAxes = ['ancestor', 'ancestor-or-self', 'attribute', 'child', 'descendant', 'descendant-or-self',
               'following', 'following-sibling', 'namespace', 'parent', 'preceding', 'preceding-sibling', 'self'];
const isNameStart = c => (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c === '_' || c > '\u007f';
const isNameChar = c => isNameStart(c) || (c >= '0' && c <= '9') || c === '-' || c === '.';
const isDigit = c => c >= '0' && c <= '9';
const isSpace = c => c === ' ' || c === '\t' || c === '\n' || c === '\r';

function tokenize(text) {
  const tokens = [];
  let i = 0;
  // Whether a name here is an operator name or a '*' is multiplication:
  // there is a preceding token that is not an operator, '@', '::', '(',
  // '[' or ','.
  const afterOperand = () => {
    if (tokens.length === 0) { return false; }
    const last = tokens[tokens.length - 1];
    if (last.kind === 'number' || last.kind === 'literal' || last.kind === 'name' || last.kind === 'variable') { return true; }
    return last.kind === 'punct' && (last.value === ')' || last.value === ']' || last.value === '.' ||
                                     last.value === '..' || last.value === '*');
  };
  while (i < text.length) {
    const c = text[i];
    if (isSpace(c)) { ++i; continue; }
    if (c === '"' || c === "'") {
      const end = stringIndexOf(text, c, i + 1);
      if (end < 0) { throw xpathError('SyntaxError', 'The string is not a valid XPath expression: unterminated literal.'); }
      append(tokens, {kind: 'literal', value: stringSlice(text, i + 1, end)});
      i = end + 1;
      continue;
    }
    if (isDigit(c) || (c === '.' && i + 1 < text.length && isDigit(text[i + 1]))) {
      let j = i;
      while (j < text.length && isDigit(text[j])) { ++j; }
      if (text[j] === '.') { ++j; while (j < text.length && isDigit(text[j])) { ++j; } }
      append(tokens, {kind: 'number', value: NumberOf(stringSlice(text, i, j))});
      i = j;
      continue;
    }
    const two = stringSlice(text, i, i + 2);
    if (two === '//' || two === '::' || two === '..' || two === '!=' || two === '<=' || two === '>=') {
      append(tokens, {kind: 'punct', value: two});
      i += 2;
      continue;
    }
    if (c === '*' && afterOperand()) { append(tokens, {kind: 'operator', value: '*'}); ++i; continue; }
    if (stringIncludes('/|+-=<>()[].@,*', c)) { append(tokens, {kind: 'punct', value: c}); ++i; continue; }
    if (c === '$') {
      let j = i + 1;
      while (j < text.length && (isNameChar(text[j]) || text[j] === ':')) { ++j; }
      append(tokens, {kind: 'variable', value: stringSlice(text, i + 1, j)});
      i = j;
      continue;
    }
    if (isNameStart(c)) {
      let j = i;
      while (j < text.length && isNameChar(text[j])) { ++j; }
      // prefix:local or prefix:*
      if (text[j] === ':' && text[j + 1] !== ':') {
        if (text[j + 1] === '*') { j += 2; }
        else if (j + 1 < text.length && isNameStart(text[j + 1])) {
          j += 1;
          while (j < text.length && isNameChar(text[j])) { ++j; }
        }
      }
      const name = stringSlice(text, i, j);
      if (afterOperand() && arrayIncludes(kOperatorNames, name)) {
        append(tokens, {kind: 'operator', value: name});
      } else {
        append(tokens, {kind: 'name', value: name});
      }
      i = j;
      continue;
    }
    throw xpathError('SyntaxError', "The string '" + text + "' is not a valid XPath expression.");
  }
  return tokens;
}

// --- Parser -----------------------------------------------------------------
// Whether a predicate's outcome can hang on its context's position or
// size: a number is compared with the position, position() and last() read
// them (those of an inner step's or filter's predicates read their own).
// A step whose predicates count none keeps a node alike from any context.
const kNumberFunctions = ['last', 'position', 'count', 'string-length', 'number', 'sum', 'floor',
                          'ceiling', 'round'];
const kArithmetic = ['+', '-', '*', 'div', 'mod'];
function countsPositions(expr) {
  const isNumber = expr.type === 'number' || expr.type === 'negate' ||
                   (expr.type === 'binary' && arrayIncludes(kArithmetic, expr.operator)) ||
                   (expr.type === 'call' && arrayIncludes(kNumberFunctions, expr.name));
  return isNumber || readsPosition(expr);
}
function readsPosition(expr) {
  switch (expr.type) {
    case 'negate': return readsPosition(expr.operand);
    case 'binary': case 'union': return readsPosition(expr.left) || readsPosition(expr.right);
    case 'filter': return readsPosition(expr.primary);
    case 'path': return expr.filter !== null && readsPosition(expr.filter);
    case 'call': {
      if (expr.name === 'position' || expr.name === 'last') { return true; }
      for (let i = 0; i < expr.args.length; ++i) {
        if (readsPosition(expr.args[i])) { return true; }
      }
      return false;
    }
  }
  return false;
}

// The expression tree: {type: 'or'|'and'|'=' ... , ...}. Each rule is the
// grammar's production of that name. A name test's prefix is resolved by
// `resolve(prefix)` once the whole expression has parsed.
function parse(text, resolve) {
  const tokens = tokenize(text);
  const prefixed = [];
  let at = 0;
  const peek = (offset = 0) => at + offset < tokens.length ? tokens[at + offset] : undefined;
  const isPunct = (value, offset = 0) => { const t = peek(offset); return t !== undefined && t.kind === 'punct' && t.value === value; };
  const isOperator = value => { const t = peek(); return t !== undefined && t.kind === 'operator' && t.value === value; };
  const fail = () => { throw xpathError('SyntaxError', "The string '" + text + "' is not a valid XPath expression."); };
  const expect = value => { if (!isPunct(value)) { fail(); } ++at; };

  function binary(next, operators) {
    return () => {
      let left = next();
      for (;;) {
        const t = peek();
        if (t === undefined || !(t.kind === 'operator' || t.kind === 'punct') || !arrayIncludes(operators, t.value)) { return left; }
        ++at;
        left = {type: 'binary', operator: t.value, left, right: next()};
      }
    };
  }
  const unary = () => {
    if (isPunct('-')) { ++at; return {type: 'negate', operand: unary()}; }
    return union();
  };
  const multiplicative = binary(unary, ['*', 'div', 'mod']);
  const additive = binary(multiplicative, ['+', '-']);
  const relational = binary(additive, ['<', '>', '<=', '>=']);
  const equality = binary(relational, ['=', '!=']);
  const and = binary(equality, ['and']);
  const or = binary(and, ['or']);
  function union() {
    let left = path();
    while (isPunct('|')) { ++at; left = {type: 'union', left, right: path()}; }
    return left;
  }
  function startsStep() {
    const t = peek();
    if (t === undefined) { return false; }
    if (t.kind === 'name') { return true; }
    return t.kind === 'punct' && (t.value === '.' || t.value === '..' || t.value === '@' || t.value === '*');
  }
  function isFunctionCall() {
    const t = peek();
    return t !== undefined && t.kind === 'name' && isPunct('(', 1) && !arrayIncludes(kNodeTypes, t.value);
  }
  function path() {
    if (isPunct('/')) {
      ++at;
      const steps = startsStep() ? relativeSteps() : [];
      return pathOf(true, null, steps);
    }
    if (isPunct('//')) {
      ++at;
      const steps = relativeSteps();
      return pathOf(true, null, afterDescendantOrSelf(steps));
    }
    const t = peek();
    if (t !== undefined && (t.kind === 'literal' || t.kind === 'number' || t.kind === 'variable' ||
                            (t.kind === 'punct' && t.value === '(') || isFunctionCall())) {
      let filter = primary();
      const predicates = [];
      while (isPunct('[')) { append(predicates, predicate()); }
      if (predicates.length) { filter = {type: 'filter', primary: filter, predicates}; }
      if (isPunct('/')) { ++at; return pathOf(false, filter, relativeSteps()); }
      if (isPunct('//')) { ++at; return pathOf(false, filter, afterDescendantOrSelf(relativeSteps())); }
      return filter;
    }
    return pathOf(false, null, relativeSteps());
  }
  const descendantOrSelfStep = () => ({axis: 'descendant-or-self', test: {kind: 'node'}, predicates: [],
                                       positional: false});
  // A path of `steps`, where '//' before a child step whose predicates
  // count no positions is one descendant step: the same nodes, without a
  // step from every node of the subtree.
  const pathOf = (absolute, filter, steps) => {
    const joined = [];
    for (let i = 0; i < steps.length; ++i) {
      // (By index within the list: past its end a page's getter on
      // Array.prototype would answer.)
      const next = i + 1 < steps.length ? steps[i + 1] : null;
      if (steps[i].axis === 'descendant-or-self' && steps[i].test.kind === 'node' &&
          steps[i].predicates.length === 0 && next !== null && next.axis === 'child' &&
          !next.positional) {
        append(joined, {axis: 'descendant', test: next.test, predicates: next.predicates, positional: false});
        ++i;
      } else {
        append(joined, steps[i]);
      }
    }
    return {type: 'path', absolute, filter, steps: joined};
  };
  // [descendantOrSelfStep(), ...steps], by index.
  const afterDescendantOrSelf = steps => {
    const all = [descendantOrSelfStep()];
    for (let i = 0; i < steps.length; ++i) { append(all, steps[i]); }
    return all;
  };
  function relativeSteps() {
    const steps = [step()];
    for (;;) {
      if (isPunct('/')) { ++at; append(steps, step()); }
      else if (isPunct('//')) { ++at; append(steps, descendantOrSelfStep()); append(steps, step()); }
      else { return steps; }
    }
  }
  function step() {
    if (isPunct('.')) { ++at; return {axis: 'self', test: {kind: 'node'}, predicates: [], positional: false}; }
    if (isPunct('..')) { ++at; return {axis: 'parent', test: {kind: 'node'}, predicates: [], positional: false}; }
    let axis = 'child';
    if (isPunct('@')) { ++at; axis = 'attribute'; }
    else if (peek() !== undefined && peek().kind === 'name' && isPunct('::', 1)) {
      axis = peek().value;
      if (!arrayIncludes(kAxes, axis)) { fail(); }
      at += 2;
    }
    const test = nodeTest();
    const predicates = [];
    let positional = false;
    while (isPunct('[')) {
      append(predicates, predicate());
      positional = positional || countsPositions(predicates[predicates.length - 1]);
    }
    return {axis, test, predicates, positional};
  }
  function nodeTest() {
    const t = peek();
    if (t === undefined) { fail(); }
    if (t.kind === 'punct' && t.value === '*') { ++at; return {kind: 'name', prefix: null, namespace: null, local: '*'}; }
    if (t.kind !== 'name') { fail(); }
    ++at;
    if (arrayIncludes(kNodeTypes, t.value) && isPunct('(')) {
      ++at;
      let literal = null;
      if (t.value === 'processing-instruction' && peek() !== undefined && peek().kind === 'literal') { literal = peek().value; ++at; }
      expect(')');
      return {kind: t.value, literal};
    }
    const colon = stringIndexOf(t.value, ':');
    if (colon < 0) { return {kind: 'name', prefix: null, namespace: null, local: t.value}; }
    const test = {kind: 'name', prefix: stringSlice(t.value, 0, colon), namespace: null,
                  local: stringSlice(t.value, colon + 1)};
    append(prefixed, test);
    return test;
  }
  function predicate() { expect('['); const e = or(); expect(']'); return e; }
  function primary() {
    const t = peek();
    if (t.kind === 'literal') { ++at; return {type: 'literal', value: t.value}; }
    if (t.kind === 'number') { ++at; return {type: 'number', value: t.value}; }
    if (t.kind === 'variable') {
      // No binding can be given through the DOM's API: an expression
      // that names one is not one this evaluator takes.
      throw xpathError('SyntaxError', "The string '" + text + "' is not a valid XPath expression: no variable '$" + t.value + "' is bound.");
    }
    if (t.kind === 'punct' && t.value === '(') { ++at; const e = or(); expect(')'); return e; }
    ++at;
    expect('(');
    const args = [];
    if (!isPunct(')')) {
      append(args, or());
      while (isPunct(',')) { ++at; append(args, or()); }
    }
    expect(')');
    if (!(t.value in kFunctions)) {
      throw xpathError('SyntaxError', "The string '" + text + "' is not a valid XPath expression: unknown function " + t.value + '().');
    }
    return {type: 'call', name: t.value, args};
  }
  const tree = or();
  if (at !== tokens.length) { fail(); }
  for (let i = 0; i < prefixed.length; ++i) { prefixed[i].namespace = resolve(prefixed[i].prefix); }
  return tree;
}

// --- Values -----------------------------------------------------------------
// A node-set is an array of nodes in document order without repeats.
const isNodeSet = value => isArray(value);
// Document order, for one evaluation (the trees do not change while an
// expression is evaluated): a tree is numbered once, in pre-order, when a
// node of it is first ordered, with where each node's subtree ends; an
// element's attributes follow it, before its children, in the order of its
// attributes map. Trees come in the order they were first met.
const newOrder = () => ({__proto__: null, positions: new MapOf(), nodes: [], ends: [], roots: [],
                         ranks: new MapOf()});
function numberTree(order, root) {
  append(order.roots, order.nodes.length);
  let node = root;
  for (;;) {
    mapSet(order.positions, node, order.nodes.length);
    append(order.nodes, node);
    append(order.ends, order.nodes.length - 1);
    const first = node === root && isAttr(root) ? null : xFirstChild(node);
    if (first) { node = first; continue; }
    // Past the last node of `node`'s subtree, and of each ancestor's it
    // was last in.
    for (;;) {
      order.ends[mapGet(order.positions, node)] = order.nodes.length - 1;
      if (node === root) { return; }
      const next = xNextSibling(node);
      if (next) { node = next; break; }
      node = xParent(node);
    }
  }
}
// The position of a node other than an element's attribute.
function positionOf(order, node) {
  const known = mapGet(order.positions, node);
  if (known !== undefined) { return known; }
  numberTree(order, rootOf(node));
  return mapGet(order.positions, node);
}
// The first position of the tree holding `position`.
function treeOf(order, position) {
  for (let i = 0; i < order.roots.length; ++i) {
    const root = order.roots[i];
    if (position >= root && position <= order.ends[root]) { return root; }
  }
  return -1;
}
// An attribute's place among its element's (from 1).
function rankOf(order, attr, owner) {
  let rank = mapGet(order.ranks, attr);
  if (rank === undefined) {
    const map = xElementAttributes(owner);
    const length = xMapLength(map);
    for (let i = 0; i < length; ++i) { mapSet(order.ranks, xMapItem(map, i), i + 1); }
    rank = mapGet(order.ranks, attr);
    if (rank === undefined) { rank = length + 1; mapSet(order.ranks, attr, rank); }
  }
  return rank;
}
// `nodes` without repeats, in document order.
function sortUnique(nodes, order) {
  const unique = [];
  const seen = new SetOf();
  for (let i = 0; i < nodes.length; ++i) {
    if (!setHas(seen, nodes[i])) { setAdd(seen, nodes[i]); append(unique, nodes[i]); }
  }
  if (unique.length < 2) { return unique; }
  const positions = [], ranks = [], indices = [];
  for (let i = 0; i < unique.length; ++i) {
    const node = unique[i];
    const owner = isAttr(node) ? xAttrOwner(node) : null;
    append(positions, positionOf(order, owner !== null ? owner : node));
    append(ranks, owner !== null ? rankOf(order, node, owner) : 0);
    append(indices, i);
  }
  arraySort(indices, (a, b) => positions[a] - positions[b] || ranks[a] - ranks[b]);
  const sorted = [];
  for (let i = 0; i < indices.length; ++i) { append(sorted, unique[indices[i]]); }
  return sorted;
}
function stringValueOf(node) {
  const type = nodeTypeOf(node);
  if (type === 2) { return xAttrValue(node); }
  if (type === 3 || type === 4 || type === 7 || type === 8) { return xData(node); }
  if (type === 9) { const root = documentElementOf(node); return root ? xTextContent(root) : ''; }
  return xTextContent(node) || '';
}
function documentElementOf(document) {
  for (let child = xFirstChild(document); child; child = xNextSibling(child)) {
    if (xNodeType(child) === 1) { return child; }
  }
  return null;
}
function toStringValue(value) {
  if (isNodeSet(value)) { return value.length ? stringValueOf(value[0]) : ''; }
  if (typeof value === 'number') {
    if (value !== value) { return 'NaN'; }
    if (value === 0) { return '0'; }
    return StringOf(value);
  }
  return StringOf(value);
}
function toNumberValue(value) {
  if (typeof value === 'number') { return value; }
  if (typeof value === 'boolean') { return value ? 1 : 0; }
  const text = stringTrim(toStringValue(value));
  return regExpTest(/^-?([0-9]+(\.[0-9]*)?|\.[0-9]+)$/, text) ? NumberOf(text) : NaN;
}
function toBooleanValue(value) {
  if (isNodeSet(value)) { return value.length > 0; }
  if (typeof value === 'number') { return value !== 0 && value === value; }
  if (typeof value === 'string') { return value.length > 0; }
  return value;
}

// --- Evaluation ---------------------------------------------------------------
function matchesTest(node, test, axis, context) {
  const type = nodeTypeOf(node);
  switch (test.kind) {
    case 'node': return true;
    case 'text': return type === 3 || type === 4;
    case 'comment': return type === 8;
    case 'processing-instruction': return type === 7 && (test.literal === null || xTarget(node) === test.literal);
  }
  // A name test: of the axis's principal node type ('*' any of them), in
  // the test's namespace.
  const principal = axis === 'attribute' ? 2 : 1;
  if (type !== principal) { return false; }
  if (test.local === '*' && test.prefix === null) { return true; }
  const attribute = type === 2;
  const namespace = test.prefix !== null ? test.namespace : !attribute && context.html ? kHtml : null;
  if ((attribute ? xAttrNamespace(node) : xNamespace(node)) !== namespace) { return false; }
  if (test.local === '*') { return true; }
  const local = attribute ? xAttrLocalName(node) : xLocalName(node);
  // An HTML element of an HTML document, and its attributes, are named in
  // any case (their parsed names are in lower case).
  const element = attribute ? xAttrOwner(node) : node;
  if (context.html && element !== null && xNamespace(element) === kHtml) {
    return local === stringToLowerCase(test.local);
  }
  return local === test.local;
}
// Visits the nodes along `axis` from `node`, in the axis's order, until
// `visit` answers true.
function walkAxis(node, axis, visit) {
  // The subtree below `root` in document order (true once visit stopped).
  const descendants = root => {
    let n = xFirstChild(root);
    while (n) {
      if (visit(n)) { return true; }
      const first = xFirstChild(n);
      if (first) { n = first; continue; }
      while (n && n !== root && !xNextSibling(n)) { n = xParent(n); }
      if (!n || n === root) { return false; }
      n = xNextSibling(n);
    }
    return false;
  };
  // The subtree of `top` (itself last) in reverse document order.
  const backwards = top => {
    let n = top;
    for (let last = xLastChild(n); last; last = xLastChild(n)) { n = last; }
    for (;;) {
      if (visit(n)) { return true; }
      if (n === top) { return false; }
      const previous = xPreviousSibling(n);
      if (!previous) { n = xParent(n); continue; }
      n = previous;
      for (let last = xLastChild(n); last; last = xLastChild(n)) { n = last; }
    }
  };
  const attr = isAttr(node);
  switch (axis) {
    case 'self': visit(node); return;
    case 'child':
      if (!attr) { for (let c = xFirstChild(node); c; c = xNextSibling(c)) { if (visit(c)) { return; } } }
      return;
    case 'descendant': if (!attr) { descendants(node); } return;
    case 'descendant-or-self': if (!visit(node) && !attr) { descendants(node); } return;
    case 'parent': { const p = parentOf(node); if (p) { visit(p); } return; }
    case 'ancestor': case 'ancestor-or-self':
      if (axis === 'ancestor-or-self' && visit(node)) { return; }
      for (let p = parentOf(node); p; p = parentOf(p)) { if (visit(p)) { return; } }
      return;
    case 'following-sibling':
      if (!attr) { for (let s = xNextSibling(node); s; s = xNextSibling(s)) { if (visit(s)) { return; } } }
      return;
    case 'preceding-sibling':
      if (!attr) { for (let s = xPreviousSibling(node); s; s = xPreviousSibling(s)) { if (visit(s)) { return; } } }
      return;
    case 'following': {
      // An attribute's following nodes begin with its element's children.
      let n = attr ? xAttrOwner(node) : node;
      if (attr && n && descendants(n)) { return; }
      for (; n; n = parentOf(n)) {
        for (let s = xNextSibling(n); s; s = xNextSibling(s)) {
          if (visit(s) || descendants(s)) { return; }
        }
      }
      return;
    }
    case 'preceding': {
      // Reverse document order, ancestors excluded.
      for (let n = attr ? xAttrOwner(node) : node; n; n = parentOf(n)) {
        for (let s = xPreviousSibling(n); s; s = xPreviousSibling(s)) {
          if (backwards(s)) { return; }
        }
      }
      return;
    }
    case 'attribute':
      if (nodeTypeOf(node) === 1) {
        const attrs = attributesOf(node);
        for (let i = 0; i < attrs.length; ++i) { if (visit(attrs[i])) { return; } }
      }
      return;
  }
  // The namespace axis: no nodes here.
}
const kReverseAxes = ['ancestor', 'ancestor-or-self', 'preceding', 'preceding-sibling'];
// The nodes along `axis` from any node of `nodes` (two or more, in
// document order), each once: a step whose predicates count no positions
// keeps a node alike whichever context gave it. What one context node's
// walk holds is not walked again. Null where the nodes' trees are more
// than one (following and preceding), for the walk per node.
function alongFromAll(nodes, axis, order) {
  const out = [];
  const add = n => { append(out, n); return false; };
  const seen = new SetOf();
  const addNew = n => { if (!setHas(seen, n)) { setAdd(seen, n); append(out, n); } return false; };
  let ordered = false;
  switch (axis) {
    case 'self': return {__proto__: null, nodes, ordered: true};
    case 'attribute':
      // Each element's after the one before it, before its children.
      for (let i = 0; i < nodes.length; ++i) { walkAxis(nodes[i], axis, add); }
      return {__proto__: null, nodes: out, ordered: true};
    case 'child':
      for (let i = 0; i < nodes.length; ++i) { walkAxis(nodes[i], axis, add); }
      break;
    case 'descendant': case 'descendant-or-self':
      // A context node within an earlier one's subtree adds nothing; the
      // rest's subtrees follow one another.
      ordered = true;
      for (let i = 0; i < nodes.length; ++i) {
        if (setHas(seen, nodes[i])) { continue; }
        if (isAttr(nodes[i])) {
          if (axis === 'descendant-or-self') { append(out, nodes[i]); ordered = false; }
          continue;
        }
        walkAxis(nodes[i], axis, n => { setAdd(seen, n); append(out, n); return false; });
      }
      break;
    case 'parent':
      for (let i = 0; i < nodes.length; ++i) { walkAxis(nodes[i], axis, addNew); }
      break;
    case 'ancestor': case 'ancestor-or-self':
      // Up to the first node already met: its ancestors are in.
      for (let i = 0; i < nodes.length; ++i) {
        walkAxis(nodes[i], axis, n => {
          if (setHas(seen, n)) { return true; }
          setAdd(seen, n);
          append(out, n);
          return false;
        });
      }
      break;
    case 'following-sibling': case 'preceding-sibling': {
      // Of a parent's children, the first (the last) holds the others'.
      const forward = axis === 'following-sibling';
      const parents = new SetOf();
      for (let k = 0; k < nodes.length; ++k) {
        const node = nodes[forward ? k : nodes.length - 1 - k];
        if (isAttr(node)) { continue; }
        const parent = xParent(node);
        if (parent === null || setHas(parents, parent)) { continue; }
        setAdd(parents, parent);
        walkAxis(node, axis, add);
      }
      break;
    }
    case 'following': case 'preceding': {
      // A node follows a context node when it starts past the end of that
      // node's subtree (an attribute's subtree is itself, at its element's
      // start): it follows one of them when it starts past the least of
      // those ends. It precedes one when its subtree ends before that
      // node's start (an attribute's: its element's): before the greatest.
      let bound = axis === 'following' ? Infinity : -1;
      let tree = -1;
      for (let i = 0; i < nodes.length; ++i) {
        const owner = isAttr(nodes[i]) ? xAttrOwner(nodes[i]) : nodes[i];
        if (owner === null) { continue; }
        const at = positionOf(order, owner);
        const root = treeOf(order, at);
        if (tree !== -1 && root !== tree) { return null; }
        tree = root;
        if (axis === 'following') {
          const end = owner === nodes[i] ? order.ends[at] : at;
          if (end < bound) { bound = end; }
        } else if (at > bound) {
          bound = at;
        }
      }
      if (tree === -1) { return {__proto__: null, nodes: out, ordered: true}; }
      if (axis === 'following') {
        for (let p = bound + 1; p <= order.ends[tree]; ++p) { append(out, order.nodes[p]); }
      } else {
        for (let p = tree; p < bound; ++p) {
          if (order.ends[p] < bound) { append(out, order.nodes[p]); }
        }
      }
      return {__proto__: null, nodes: out, ordered: true};
    }
  }
  return {__proto__: null, nodes: out, ordered};
}
// The step from one context node: the nodes along its axis that pass its
// test and predicates, in the axis's order. Where the first predicate is
// a number, the walk stops at that position.
function stepFrom(node, step, context) {
  let matched = [];
  const first = step.predicates.length ? step.predicates[0] : null;
  const wanted = first !== null && first.type === 'number' ? first.value : -1;
  walkAxis(node, step.axis, candidate => {
    if (!matchesTest(candidate, step.test, step.axis, context)) { return false; }
    append(matched, candidate);
    return matched.length === wanted;
  });
  let p = 0;
  if (wanted !== -1) {
    const at = matched.length === wanted ? matched[wanted - 1] : undefined;
    matched = [];
    if (at !== undefined) { append(matched, at); }
    p = 1;
  }
  // Predicates count positions along the axis (reverse axes backwards:
  // the candidates are in axis order already).
  for (; p < step.predicates.length; ++p) { matched = filterByPredicate(matched, step.predicates[p], context); }
  return matched;
}
function evaluateStep(nodes, step, context) {
  if (nodes.length === 0) { return nodes; }
  if (nodes.length > 1 && !step.positional) {
    const along = alongFromAll(nodes, step.axis, context.order);
    if (along !== null) {
      let matched = [];
      for (let i = 0; i < along.nodes.length; ++i) {
        if (matchesTest(along.nodes[i], step.test, step.axis, context)) { append(matched, along.nodes[i]); }
      }
      for (let p = 0; p < step.predicates.length; ++p) {
        matched = filterByPredicate(matched, step.predicates[p], context);
      }
      return along.ordered ? matched : sortUnique(matched, context.order);
    }
  }
  if (nodes.length === 1) {
    const matched = stepFrom(nodes[0], step, context);
    if (!arrayIncludes(kReverseAxes, step.axis)) { return matched; }
    const forward = [];
    for (let i = matched.length - 1; i >= 0; --i) { append(forward, matched[i]); }
    return forward;
  }
  const result = [];
  for (let i = 0; i < nodes.length; ++i) {
    const matched = stepFrom(nodes[i], step, context);
    for (let j = 0; j < matched.length; ++j) { append(result, matched[j]); }
  }
  return sortUnique(result, context.order);
}
function filterByPredicate(nodes, predicate, context) {
  const kept = [];
  for (let i = 0; i < nodes.length; ++i) {
    const value = evaluate(predicate, {__proto__: null, node: nodes[i], position: i + 1, size: nodes.length,
                                       html: context.html, order: context.order});
    if (typeof value === 'number' ? value === i + 1 : toBooleanValue(value)) { append(kept, nodes[i]); }
  }
  return kept;
}
function rootOf(node) {
  let n = node;
  for (let p = parentOf(n); p; p = parentOf(p)) { n = p; }
  return n;
}
function compareValues(operator, left, right) {
  const test = (a, b) => {
    switch (operator) {
      case '=': return a === b;
      case '!=': return a !== b;
      case '<': return a < b;
      case '>': return a > b;
      case '<=': return a <= b;
      case '>=': return a >= b;
    }
    return false;
  };
  const relational = operator !== '=' && operator !== '!=';
  if (isNodeSet(left) && isNodeSet(right)) {
    // Some pair of string values (numbers, for an order) compares true:
    // read off each side's set of values, or its least and greatest.
    if (relational) {
      const extreme = (set, better) => {
        let found = NaN;
        for (let i = 0; i < set.length; ++i) {
          const n = toNumberValue(stringValueOf(set[i]));
          if (n === n && (found !== found || better(n, found))) { found = n; }
        }
        return found;
      };
      const least = set => extreme(set, (a, b) => a < b), most = set => extreme(set, (a, b) => a > b);
      return operator === '<' || operator === '<=' ? test(least(left), most(right))
                                                   : test(most(left), least(right));
    }
    const values = new SetOf();
    for (let j = 0; j < right.length; ++j) { setAdd(values, stringValueOf(right[j])); }
    if (operator === '=') {
      for (let i = 0; i < left.length; ++i) { if (setHas(values, stringValueOf(left[i]))) { return true; } }
      return false;
    }
    // '!=': any left value but the one value on the right, when there is one.
    if (setSize(values) === 0 || left.length === 0) { return false; }
    if (setSize(values) > 1) { return true; }
    const only = stringValueOf(right[0]);
    for (let i = 0; i < left.length; ++i) { if (stringValueOf(left[i]) !== only) { return true; } }
    return false;
  }
  if (isNodeSet(left) || isNodeSet(right)) {
    const set = isNodeSet(left) ? left : right;
    const other = isNodeSet(left) ? right : left;
    for (let i = 0; i < set.length; ++i) {
      const s = stringValueOf(set[i]);
      let a, b;
      if (typeof other === 'boolean') { a = set.length > 0; b = other; }
      else if (typeof other === 'number' || relational) { a = toNumberValue(s); b = toNumberValue(other); }
      else { a = s; b = other; }
      if (typeof other === 'boolean') {
        return isNodeSet(left) ? test(a, b) : test(b, a);
      }
      if (isNodeSet(left) ? test(a, b) : test(b, a)) { return true; }
    }
    return false;
  }
  if (!relational) {
    if (typeof left === 'boolean' || typeof right === 'boolean') { return test(toBooleanValue(left), toBooleanValue(right)); }
    if (typeof left === 'number' || typeof right === 'number') { return test(toNumberValue(left), toNumberValue(right)); }
    return test(toStringValue(left), toStringValue(right));
  }
  return test(toNumberValue(left), toNumberValue(right));
}
function evaluate(expr, context) {
  switch (expr.type) {
    case 'literal': return expr.value;
    case 'number': return expr.value;
    case 'negate': return -toNumberValue(evaluate(expr.operand, context));
    case 'union': {
      const left = evaluate(expr.left, context), right = evaluate(expr.right, context);
      if (!isNodeSet(left) || !isNodeSet(right)) { throw new TypeErrorOf('The operands of | must be node-sets.'); }
      const all = copyList(left);
      for (let i = 0; i < right.length; ++i) { append(all, right[i]); }
      return sortUnique(all, context.order);
    }
    case 'binary': {
      const op = expr.operator;
      if (op === 'or') { return toBooleanValue(evaluate(expr.left, context)) || toBooleanValue(evaluate(expr.right, context)); }
      if (op === 'and') { return toBooleanValue(evaluate(expr.left, context)) && toBooleanValue(evaluate(expr.right, context)); }
      const left = evaluate(expr.left, context), right = evaluate(expr.right, context);
      switch (op) {
        case '+': return toNumberValue(left) + toNumberValue(right);
        case '-': return toNumberValue(left) - toNumberValue(right);
        case '*': return toNumberValue(left) * toNumberValue(right);
        case 'div': return toNumberValue(left) / toNumberValue(right);
        case 'mod': return toNumberValue(left) % toNumberValue(right);
      }
      return compareValues(op, left, right);
    }
    case 'filter': {
      let value = evaluate(expr.primary, context);
      if (!isNodeSet(value)) { throw new TypeErrorOf('A predicate applies to a node-set alone.'); }
      for (let p = 0; p < expr.predicates.length; ++p) { value = filterByPredicate(value, expr.predicates[p], context); }
      return value;
    }
    case 'path': {
      let nodes;
      if (expr.filter !== null) {
        nodes = evaluate(expr.filter, context);
        if (!isNodeSet(nodes)) { throw new TypeErrorOf('A path step applies to a node-set alone.'); }
      } else {
        nodes = [expr.absolute ? rootOf(context.node) : context.node];
      }
      for (let s = 0; s < expr.steps.length; ++s) { nodes = evaluateStep(nodes, expr.steps[s], context); }
      return nodes;
    }
    case 'call': return kFunctions[expr.name](context, expr.args);
  }
  throw new TypeErrorOf('Unknown XPath expression.');
}

// --- The core function library ------------------------------------------------
const arg = (context, args, i) => evaluate(args[i], context);
const stringArg = (context, args, i) => args.length > i ? toStringValue(arg(context, args, i)) : stringValueOf(context.node);
function arity(args, min, max, name) {
  if (args.length < min || args.length > max) { throw new TypeErrorOf('Wrong number of arguments to ' + name + '().'); }
}
const nodeSetArg = (context, args, i, name) => {
  const value = arg(context, args, i);
  if (!isNodeSet(value)) { throw new TypeErrorOf('The argument of ' + name + '() must be a node-set.'); }
  return value;
};
function nameOf(node) {
  const type = nodeTypeOf(node);
  if (type === 1) { return xNamespace(node) === kHtml ? xLocalName(node) : xTagName(node); }
  if (type === 2) { return xAttrName(node); }
  if (type === 7) { return xTarget(node); }
  return '';
}
const kFunctions = {__proto__: null,
  'last': (c, a) => { arity(a, 0, 0, 'last'); return c.size; },
  'position': (c, a) => { arity(a, 0, 0, 'position'); return c.position; },
  'count': (c, a) => { arity(a, 1, 1, 'count'); return nodeSetArg(c, a, 0, 'count').length; },
  'id': (c, a) => {
    arity(a, 1, 1, 'id');
    const value = arg(c, a, 0);
    const texts = [];
    if (isNodeSet(value)) {
      for (let i = 0; i < value.length; ++i) { append(texts, stringValueOf(value[i])); }
    } else {
      append(texts, toStringValue(value));
    }
    const found = [];
    // An attribute's document is its own (it may have no element).
    const document = nodeTypeOf(c.node) === 9 ? c.node : xOwnerDocument(c.node);
    for (let i = 0; i < texts.length; ++i) {
      // IDs are apart by any XML white space.
      let separated = '';
      for (let k = 0; k < texts[i].length; ++k) { separated += isSpace(texts[i][k]) ? ' ' : texts[i][k]; }
      const ids = splitOn(separated, ' ');
      for (let j = 0; j < ids.length; ++j) {
        if (ids[j] === '' || !document) { continue; }
        const element = xGetElementById(document, ids[j]);
        if (element) { append(found, element); }
      }
    }
    return sortUnique(found, c.order);
  },
  'local-name': (c, a) => {
    arity(a, 0, 1, 'local-name');
    const nodes = a.length ? nodeSetArg(c, a, 0, 'local-name') : [c.node];
    if (!nodes.length) { return ''; }
    const type = nodeTypeOf(nodes[0]);
    if (type === 1) { return xLocalName(nodes[0]); }
    if (type === 2) { return xAttrLocalName(nodes[0]); }
    if (type === 7) { return xTarget(nodes[0]); }
    return '';
  },
  'namespace-uri': (c, a) => {
    arity(a, 0, 1, 'namespace-uri');
    const nodes = a.length ? nodeSetArg(c, a, 0, 'namespace-uri') : [c.node];
    if (!nodes.length) { return ''; }
    const type = nodeTypeOf(nodes[0]);
    return (type === 1 ? xNamespace(nodes[0]) : type === 2 ? xAttrNamespace(nodes[0]) : null) || '';
  },
  'name': (c, a) => {
    arity(a, 0, 1, 'name');
    const nodes = a.length ? nodeSetArg(c, a, 0, 'name') : [c.node];
    return nodes.length ? nameOf(nodes[0]) : '';
  },
  'string': (c, a) => { arity(a, 0, 1, 'string'); return stringArg(c, a, 0); },
  'concat': (c, a) => {
    if (a.length < 2) { throw new TypeErrorOf('concat() takes two arguments or more.'); }
    let out = '';
    for (let i = 0; i < a.length; ++i) { out += toStringValue(arg(c, a, i)); }
    return out;
  },
  'starts-with': (c, a) => { arity(a, 2, 2, 'starts-with'); return stringStartsWith(toStringValue(arg(c, a, 0)), toStringValue(arg(c, a, 1))); },
  'contains': (c, a) => { arity(a, 2, 2, 'contains'); return stringIncludes(toStringValue(arg(c, a, 0)), toStringValue(arg(c, a, 1))); },
  'substring-before': (c, a) => {
    arity(a, 2, 2, 'substring-before');
    const s = toStringValue(arg(c, a, 0)), t = toStringValue(arg(c, a, 1));
    const at = stringIndexOf(s, t);
    return at < 0 ? '' : stringSlice(s, 0, at);
  },
  'substring-after': (c, a) => {
    arity(a, 2, 2, 'substring-after');
    const s = toStringValue(arg(c, a, 0)), t = toStringValue(arg(c, a, 1));
    const at = stringIndexOf(s, t);
    return at < 0 ? '' : stringSlice(s, at + t.length);
  },
  'substring': (c, a) => {
    arity(a, 2, 3, 'substring');
    const s = toStringValue(arg(c, a, 0));
    const start = mathRound(toNumberValue(arg(c, a, 1)));
    const length = a.length > 2 ? mathRound(toNumberValue(arg(c, a, 2))) : Infinity;
    // Characters at positions p (from 1) with start <= p < start + length.
    let out = '';
    for (let p = 1; p <= s.length; ++p) {
      if (p >= start && p < start + length) { out += s[p - 1]; }
    }
    return out;
  },
  'string-length': (c, a) => { arity(a, 0, 1, 'string-length'); return stringArg(c, a, 0).length; },
  'normalize-space': (c, a) => {
    arity(a, 0, 1, 'normalize-space');
    const s = stringArg(c, a, 0);
    let out = '', space = false;
    for (let i = 0; i < s.length; ++i) {
      if (isSpace(s[i])) { space = out.length > 0; continue; }
      if (space) { out += ' '; space = false; }
      out += s[i];
    }
    return out;
  },
  'translate': (c, a) => {
    arity(a, 3, 3, 'translate');
    const s = toStringValue(arg(c, a, 0)), from = toStringValue(arg(c, a, 1)), to = toStringValue(arg(c, a, 2));
    let out = '';
    for (let i = 0; i < s.length; ++i) {
      const at = stringIndexOf(from, s[i]);
      if (at < 0) { out += s[i]; } else if (at < to.length) { out += to[at]; }
    }
    return out;
  },
  'boolean': (c, a) => { arity(a, 1, 1, 'boolean'); return toBooleanValue(arg(c, a, 0)); },
  'not': (c, a) => { arity(a, 1, 1, 'not'); return !toBooleanValue(arg(c, a, 0)); },
  'true': (c, a) => { arity(a, 0, 0, 'true'); return true; },
  'false': (c, a) => { arity(a, 0, 0, 'false'); return false; },
  'lang': (c, a) => {
    arity(a, 1, 1, 'lang');
    const wanted = stringToLowerCase(toStringValue(arg(c, a, 0)));
    for (let n = c.node; n; n = parentOf(n)) {
      if (nodeTypeOf(n) !== 1) { continue; }
      const lang = xGetAttribute(n, 'lang') !== null ? xGetAttribute(n, 'lang') : xGetAttribute(n, 'xml:lang');
      if (lang === null) { continue; }
      const value = stringToLowerCase(lang);
      return value === wanted || stringStartsWith(value, wanted + '-');
    }
    return false;
  },
  'number': (c, a) => { arity(a, 0, 1, 'number'); return a.length ? toNumberValue(arg(c, a, 0)) : toNumberValue(stringValueOf(c.node)); },
  'sum': (c, a) => {
    arity(a, 1, 1, 'sum');
    const nodes = nodeSetArg(c, a, 0, 'sum');
    let total = 0;
    for (let i = 0; i < nodes.length; ++i) { total += toNumberValue(stringValueOf(nodes[i])); }
    return total;
  },
  'floor': (c, a) => { arity(a, 1, 1, 'floor'); return mathFloor(toNumberValue(arg(c, a, 0))); },
  'ceiling': (c, a) => { arity(a, 1, 1, 'ceiling'); return mathCeil(toNumberValue(arg(c, a, 0))); },
  'round': (c, a) => {
    arity(a, 1, 1, 'round');
    const n = toNumberValue(arg(c, a, 0));
    // Halves go up (-2.5 to -2); -0.5 up to -0.
    return n !== n || n === Infinity || n === -Infinity ? n : mathFloor(n + 0.5);
  },
};

// --- The interfaces -----------------------------------------------------------
// xpath.idl's glue has checked `this` (a document, or an object branded as
// the interface), converted the arguments (nodes as nodes, a resolver as
// an object or null, a type as an unsigned short) and calls these.
const documentVersion = natives.documentVersion, isHtmlDocument = natives.isHtmlDocument;
const resultPrototype = natives.interfacePrototype('XPathResult');
const expressionPrototype = natives.interfacePrototype('XPathExpression');
const evaluatorPrototype = natives.interfacePrototype('XPathEvaluator');
const made = (object, prototype, name) => {
  setPrototypeOf(object, prototype);
  natives.brand(name, object);
  return object;
};
const notOfType = member => new TypeErrorOf("Failed to read the '" + member + "' property from 'XPathResult': The result is not of the type this member reads.");
const kIterators = [4, 5], kSnapshots = [6, 7], kSingleNodes = [8, 9];
class ResultImpl {
  #type;
  #value;
  #next = 0;
  // An iterator's document (its nodes', the context node's when it was
  // made) and its version then: any change to that document's trees,
  // attributes or text after, or its nodes' going to another document,
  // makes the iterator invalid.
  #document = null;
  #version = 0;
  constructor(type, value, contextNode) {
    this.#type = type;
    this.#value = value;
    if (arrayIncludes(kIterators, type)) {
      this.#document = nodeTypeOf(contextNode) === 9 ? contextNode : xOwnerDocument(contextNode);
      this.#version = documentVersion(this.#document);
    }
  }
  #valueOf(types, member) {
    if (!arrayIncludes(types, this.#type)) { throw notOfType(member); }
    return this.#value;
  }
  get resultType() { return this.#type; }
  get numberValue() { return this.#valueOf([1], 'numberValue'); }
  get stringValue() { return this.#valueOf([2], 'stringValue'); }
  get booleanValue() { return this.#valueOf([3], 'booleanValue'); }
  get singleNodeValue() {
    const nodes = this.#valueOf(kSingleNodes, 'singleNodeValue');
    return nodes.length ? nodes[0] : null;
  }
  #invalid() { return this.#document !== null && documentVersion(this.#document) !== this.#version; }
  get invalidIteratorState() { return this.#invalid(); }
  get snapshotLength() { return this.#valueOf(kSnapshots, 'snapshotLength').length; }
  iterateNext() {
    const nodes = this.#valueOf(kIterators, 'iterateNext');
    if (this.#invalid()) {
      throw domError('InvalidStateError', "Failed to execute 'iterateNext' on 'XPathResult': The document has changed since the result was returned.");
    }
    return this.#next < nodes.length ? nodes[this.#next++] : null;
  }
  snapshotItem(index) {
    const nodes = this.#valueOf(kSnapshots, 'snapshotItem');
    return index < nodes.length ? nodes[index] : null;
  }
}
// The result of `type` (0: the value's own) of what an expression gave.
function makeResult(value, type, contextNode) {
  if (type === 0) {
    type = isNodeSet(value) ? 4 : typeof value === 'number' ? 1 : typeof value === 'string' ? 2 : 3;
  }
  let converted;
  if (type === 1) { converted = toNumberValue(value); }
  else if (type === 2) { converted = toStringValue(value); }
  else if (type === 3) { converted = toBooleanValue(value); }
  else if (type >= 4 && type <= 9) {
    if (!isNodeSet(value)) { throw new TypeErrorOf("Failed to execute 'evaluate': The result is not a node set, and therefore cannot be converted to the desired type."); }
    converted = value;
  } else {
    throw domError('NotSupportedError', "Failed to execute 'evaluate': The result type " + type + ' is not one XPath has.');
  }
  return made(new ResultImpl(type, converted, contextNode), resultPrototype, 'XPathResult');
}
// A resolver's answer for each prefix, asked once per expression: a
// function is called, an object's lookupNamespaceURI (a node's own among
// them) called on it, as a callback interface is; null, undefined or ""
// is no namespace, a NamespaceError.
function resolverOf(resolver) {
  const known = new MapOf();
  return prefix => {
    if (prefix === 'xml') { return kXml; }
    if (mapHas(known, prefix)) { return mapGet(known, prefix); }
    let uri = null;
    if (resolver !== null) {
      uri = callUserObject(resolver, 'lookupNamespaceURI', "Failed to execute 'evaluate': The resolver's lookupNamespaceURI is not a function.", prefix);
    }
    uri = uri === null || uri === undefined ? '' : StringOf(uri);
    if (uri === '') {
      throw domError('NamespaceError', "Failed to execute 'evaluate': The string '" + prefix + "' is not a prefix the resolver knows.");
    }
    mapSet(known, prefix, uri);
    return uri;
  };
}
function run(tree, contextNode, type) {
  const value = evaluate(tree, {__proto__: null, node: contextNode, position: 1, size: 1,
                                html: isHtmlDocument(contextNode), order: newOrder()});
  return makeResult(value, type, contextNode);
}
class ExpressionImpl {
  #tree;
  constructor(tree) { this.#tree = tree; }
  evaluate(contextNode, type, result) { return run(this.#tree, contextNode, type); }
}
// The evaluator's members, the document's and XPathEvaluator's alike. A
// result handed in is not reused: a new one is made each time.
const evaluatorMembers = {
  createExpression(expression, resolver) {
    const tree = parse(expression, resolverOf(resolver));
    return made(new ExpressionImpl(tree), expressionPrototype, 'XPathExpression');
  },
  createNSResolver(nodeResolver) { return nodeResolver; },
  evaluate(expression, contextNode, resolver, type, result) {
    return run(parse(expression, resolverOf(resolver)), contextNode, type);
  },
};
natives.implement('XPathResult', platformShared.implementationOf(ResultImpl, {}));
natives.implement('XPathExpression', platformShared.implementationOf(ExpressionImpl, {}));
natives.implement('Document', evaluatorMembers);
natives.implement('XPathEvaluator', evaluatorMembers);
natives.implement('XPathEvaluator', {
  constructor(newTarget) {
    const prototype = newTarget.prototype;
    return made({}, prototype !== null && typeof prototype === 'object' ? prototype : evaluatorPrototype,
                'XPathEvaluator');
  },
});
