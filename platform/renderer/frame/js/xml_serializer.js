// XMLSerializer: a node, a document or a fragment as XML text. HTML
// elements are written in the XHTML namespace (declared on the outermost
// element that needs it), void ones self-closed as "<br />", others with an
// end tag; elements of other namespaces close as "<circle/>" when empty.
// A template's contents stand for its children.
// Run on first use (LazyPlatformScript): what it takes of the global comes
// from natives.originals, as it was before any page script.
const originals = natives.originals;
// A getter's function, or null where the interface has none.
const getterOf = path => originals['get ' + path] ? uncurry(originals['get ' + path]) : null;
const nodeTypeOfNode = getterOf('Node.prototype.nodeType');
const firstChildOfNode = getterOf('Node.prototype.firstChild');
const nextSiblingOfNode = getterOf('Node.prototype.nextSibling');
const localNameOfNode = getterOf('Element.prototype.localName');
const namespaceOfNode = getterOf('Element.prototype.namespaceURI');
const tagNameOfNode = getterOf('Element.prototype.tagName');
// Where elements have no prefix getter, the prefix is what stands before
// the colon of a foreign element's tag name.
const prefixOfNode = getterOf('Element.prototype.prefix') || (element => {
  if (namespaceOfNode(element) === kXhtml) { return null; }
  const tag = tagNameOfNode(element);
  const colon = stringIndexOf(tag, ':');
  return colon > 0 ? stringSlice(tag, 0, colon) : null;
});
const attributeNamesOf = uncurry(originals['Element.prototype.getAttributeNames']);
const attributeOf = uncurry(originals['Element.prototype.getAttribute']);
const dataOf = getterOf('CharacterData.prototype.data');
const doctypeGetter = name => getterOf('DocumentType.prototype.' + name) || (() => '');
const doctypeName = doctypeGetter('name'), doctypePublic = doctypeGetter('publicId');
const doctypeSystem = doctypeGetter('systemId');
const templateContentOf = getterOf('HTMLTemplateElement.prototype.content');
const targetOf = getterOf('ProcessingInstruction.prototype.target') || (() => '');

const kXhtml = 'http://www.w3.org/1999/xhtml';
const kVoidElements = ['area', 'base', 'basefont', 'bgsound', 'br', 'col', 'embed', 'frame', 'hr',
                       'img', 'input', 'keygen', 'link', 'meta', 'param', 'source', 'track', 'wbr'];
function escapeXml(text, inAttribute) {
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '&') { out += '&amp;'; }
    else if (c === '<') { out += '&lt;'; }
    else if (c === '>') { out += '&gt;'; }
    else if (inAttribute && c === '"') { out += '&quot;'; }
    else if (inAttribute && c === '\t') { out += '&#x9;'; }
    else if (inAttribute && c === '\n') { out += '&#xA;'; }
    else if (inAttribute && c === '\r') { out += '&#xD;'; }
    else { out += c; }
  }
  return out;
}
function serializeChildren(parent, namespace, prefixes) {
  let out = '';
  for (let child = firstChildOfNode(parent); child !== null; child = nextSiblingOfNode(child)) {
    out += serializeNode(child, namespace, prefixes);
  }
  return out;
}
// The element's own prefix when it is declared for `ns` around it, else any
// prefix declared for `ns`, else null.
function preferredPrefix(prefixes, prefix, ns) {
  if (ns === null) { return null; }
  if (prefix !== null && prefix !== '' && prefixes[prefix] === ns) { return prefix; }
  let found = null;
  for (const name in prefixes) {
    if (prefixes[name] === ns) { found = name; }
  }
  return found;
}
// `namespace`: the default namespace in scope (null outside any element);
// `prefixes`: the prefixes declared around the node, by name.
function serializeElement(element, namespace, prefixes) {
  const ns = namespaceOfNode(element);
  const prefix = prefixOfNode(element);
  let local = localNameOfNode(element);
  if (prefix !== null && stringStartsWith(local, prefix + ':')) { local = stringSlice(local, prefix.length + 1); }
  let declarations = '';
  let scope = namespace;
  let inner = prefixes;
  let name = local;
  const candidate = preferredPrefix(prefixes, prefix, ns);
  if (candidate !== null) {
    // A prefix in scope for the namespace: written with it, declared already.
    name = candidate + ':' + local;
  } else if (prefix !== null && prefix !== '') {
    name = prefix + ':' + local;
    inner = objectCreate(prefixes);
    inner[prefix] = ns;
    declarations += ' xmlns:' + prefix + '="' + escapeXml(ns === null ? '' : ns, true) + '"';
  } else if (ns !== namespace) {
    declarations += ' xmlns="' + escapeXml(ns === null ? '' : ns, true) + '"';
    scope = ns;
  }
  let out = '<' + name + declarations;
  const names = attributeNamesOf(element);
  for (let i = 0; i < names.length; ++i) {
    // The namespace declarations written above stand for the element's own.
    if (names[i] === 'xmlns' && declarations !== '' && scope === ns) { continue; }
    out += ' ' + names[i] + '="' + escapeXml(attributeOf(element, names[i]), true) + '"';
  }
  const html = ns === kXhtml;
  const content = html && local === 'template' && templateContentOf ? templateContentOf(element) : element;
  const children = serializeChildren(content, scope, inner);
  if (children === '' && (!html || arrayIncludes(kVoidElements, local))) {
    return out + (html ? ' />' : '/>');
  }
  return out + '>' + children + '</' + name + '>';
}
function serializeNode(node, namespace, prefixes) {
  switch (nodeTypeOfNode(node)) {
    case 1: return serializeElement(node, namespace, prefixes);
    case 3: return escapeXml(dataOf(node), false);
    case 4: return '<![CDATA[' + dataOf(node) + ']]>';
    case 7: return '<?' + targetOf(node) + ' ' + dataOf(node) + '?>';
    case 8: return '<!--' + dataOf(node) + '-->';
    case 9: case 11: return serializeChildren(node, namespace, prefixes);
    case 10: {
      const publicId = doctypePublic(node), systemId = doctypeSystem(node);
      let out = '<!DOCTYPE ' + doctypeName(node);
      if (publicId !== '') { out += ' PUBLIC "' + publicId + '"'; }
      else if (systemId !== '') { out += ' SYSTEM'; }
      if (systemId !== '') { out += ' "' + systemId + '"'; }
      return out + '>';
    }
    default: return '';
  }
}
class XMLSerializer {
  serializeToString(root) {
    if (arguments.length < 1) {
      throw new TypeErrorOf("Failed to execute 'serializeToString' on 'XMLSerializer': 1 argument required, but only 0 present.");
    }
    try {
      nodeTypeOfNode(root);
    } catch (e) {
      throw new TypeErrorOf("Failed to execute 'serializeToString' on 'XMLSerializer': parameter 1 is not of type 'Node'.");
    }
    return serializeNode(root, null, objectCreate(null));
  }
}
defineProperty(XMLSerializer.prototype, toStringTagSymbol, {__proto__: null, value: 'XMLSerializer', configurable: true});
define(global, 'XMLSerializer', XMLSerializer);
