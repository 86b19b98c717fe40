// DOM members written in script over the generated interfaces: an
// element's dataset (its data-* attributes by camel-cased name), FormData
// and form submission.
const elementPrototype = global.Element.prototype;
// The members added to a prototype few pages use are added when it makes
// its own (natives.afterMembers), and what is taken from one is read from
// the glue's tables (natives.generatedMember), so a window pays for none
// of them until its page uses the prototype. What the builders run later
// is what the scripts captured now. The other scripts of the world share
// both (platformShared).
const afterMembers = natives.afterMembers;
platformShared.afterMembers = afterMembers;
platformShared.generated = (proto, name, part) => {
  const member = natives.generatedMember(proto, name, part);
  if (member === undefined) { throw new TypeErrorOf('The glue has no ' + part + ' of ' + name); }
  return uncurry(member);
};
const generated = platformShared.generated;
const getAttribute = uncurry(elementPrototype.getAttribute);
const setAttribute = uncurry(elementPrototype.setAttribute);
const removeAttribute = uncurry(elementPrototype.removeAttribute);
const getAttributeNames = uncurry(elementPrototype.getAttributeNames);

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
    out += isAsciiUpper(c) ? '-' + stringToLowerCase(c) : c;
  }
  return out;
}
// data-foo-bar -> fooBar; null for names that are not a data attribute's.
function propertyOf(attribute) {
  if (!stringStartsWith(attribute, 'data-')) { return null; }
  const rest = stringSlice(attribute, 5);
  let out = '';
  for (let i = 0; i < rest.length; ++i) {
    if (rest[i] === '-' && i + 1 < rest.length && isAsciiLower(rest[i + 1])) {
      out += stringToUpperCase(rest[i + 1]);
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
    if (name !== null) { append(names, name); }
  }
  return names;
}

// The datasets of idl/dataset.idl (the glue has checked `this`): a proxy
// over a target with DOMStringMap's prototype, which holds what is not a
// data name (a symbol's property, a page's expando set through a symbol).
const datasets = new WeakMapOf();
const stringMapPrototype = global.DOMStringMap ? global.DOMStringMap.prototype : null;
const ReflectHasOf = Reflect.has, ReflectSetOf = Reflect.set;
const ReflectDeleteOf = Reflect.deleteProperty, ReflectOwnKeysOf = Reflect.ownKeys;
const ReflectOwnDescriptorOf = Reflect.getOwnPropertyDescriptor;
const hasOwnOf = Object.hasOwn;
function makeDataset(element) {
  // The attribute's value where `name` is a data name, else null.
  const named = name => typeof name === 'string' && arrayIncludes(dataNames(element), name)
      ? getAttribute(element, attributeOf(name)) : null;
  const map = new ProxyOf(objectCreate(stringMapPrototype), {
    __proto__: null,
    get(target, name, receiver) {
      const value = named(name);
      return value !== null ? value : ReflectGet(target, name, receiver);
    },
    set(target, name, value, receiver) {
      if (typeof name !== 'string' || receiver !== map) { return ReflectSetOf(target, name, value, receiver); }
      setAttribute(element, attributeOf(name), StringOf(value));
      return true;
    },
    defineProperty(target, name, descriptor) {
      if (typeof name !== 'string') { return ReflectDefineProperty(target, name, descriptor); }
      // Only a value can be set by name.
      if (!hasOwnOf(descriptor, 'value')) { return false; }
      setAttribute(element, attributeOf(name), StringOf(descriptor.value));
      return true;
    },
    deleteProperty(target, name) {
      if (named(name) === null) { return ReflectDeleteOf(target, name); }
      removeAttribute(element, attributeOf(name));
      return true;
    },
    has(target, name) { return named(name) !== null || ReflectHasOf(target, name); },
    // The data names, then the target's own keys.
    ownKeys(target) {
      const keys = dataNames(element);
      const own = ReflectOwnKeysOf(target);
      for (let i = 0; i < own.length; ++i) { append(keys, own[i]); }
      return keys;
    },
    getOwnPropertyDescriptor(target, name) {
      const value = named(name);
      return value !== null ? dataDescriptor(value) : ReflectOwnDescriptorOf(target, name);
    },
    preventExtensions() { return false; },
  });
  natives.brand('DOMStringMap', map);
  return map;
}
const datasetImplementation = {
  __proto__: null,
  get dataset() {
    let map = weakMapGet(datasets, this);
    if (!map) {
      map = makeDataset(this);
      weakMapSet(datasets, this, map);
    }
    return map;
  },
};
natives.implement('HTMLElement', datasetImplementation);
natives.implement('SVGElement', datasetImplementation);


// The UTF-8 encoder is text_encoding.js's (run before this).
const utf8Bytes = platformShared.textCoding.utf8Bytes;

// --- application/x-www-form-urlencoded text (a form's query or body), as
// URLSearchParams makes it: natives.formUrlencoded([[name, value], ...]).
const serializeList = natives.formUrlencoded;
const parseUrl = natives.parseUrl;
// --- Form submission: the cancelable `submit` (not for form.submit()),
// then the navigation of the form's target to its action: a GET with the
// controls' values as the query, a POST with them as the body in the
// form's encoding (urlencoded, multipart/form-data or text/plain).
const defaultPreventedOf = uncurry(getOwnPropertyDescriptor(global.Event.prototype, 'defaultPrevented').get);
const localNameOfElement = uncurry(getOwnPropertyDescriptor(elementPrototype, 'localName').get);
const closestOf = uncurry(elementPrototype.closest);
const formPrototype = global.HTMLFormElement && global.HTMLFormElement.prototype;
const getterOf = (proto, name) => proto && generated(proto, name, 'get');
const formElementsOf = getterOf(formPrototype, 'elements');
const collectionLength = collection => ReflectGet(collection, 'length');
const collectionItem = (collection, i) => collection[i];
const controlGetters = new MapOf();
for (const [name, interfaceName] of [['input', 'HTMLInputElement'], ['button', 'HTMLButtonElement'],
                                     ['select', 'HTMLSelectElement'], ['textarea', 'HTMLTextAreaElement']]) {
  const proto = global[interfaceName];
  if (proto) {
    mapSet(controlGetters, name, {form: getterOf(proto.prototype, 'form'),
                                  value: getterOf(proto.prototype, 'value'),
                                  checked: name === 'input' && getterOf(proto.prototype, 'checked')});
  }
}
// The control's type as its element reads it ("submit" when a button has
// none or a wrong one).
function controlType(element) {
  const name = localNameOfElement(element);
  const type = stringToLowerCase(getAttribute(element, 'type') || '');
  if (name === 'button') { return type === 'reset' || type === 'button' ? type : 'submit'; }
  return name === 'input' ? type || 'text' : name;
}
function isSubmitButton(element) {
  const name = localNameOfElement(element);
  const type = controlType(element);
  return (name === 'button' && type === 'submit') ||
         (name === 'input' && (type === 'submit' || type === 'image'));
}
const isFormElement = value => {
  if (!formElementsOf || value === null || typeof value !== 'object') { return false; }
  try { formElementsOf(value); return true; } catch (e) { return false; }
};
function formOwnerOf(element) {
  const getters = mapGet(controlGetters, localNameOfElement(element));
  return getters && getters.form ? getters.form(element) : null;
}
function isDisabled(element) {
  return getAttribute(element, 'disabled') !== null ||
         closestOf(element, 'fieldset[disabled]') !== null;
}
const querySelectorAllOf = uncurry(elementPrototype.querySelectorAll);
const optionValueOf = global.HTMLOptionElement && getterOf(global.HTMLOptionElement.prototype, 'value');
// A File's part for the encoder: {name, type, bytes}.
const fileEntryOf = file => ({__proto__: null, name: fileNameOf(file), type: platformShared.blobType(file),
                              bytes: platformShared.blobBytes(file)});
// The name/value pairs the form sends, in tree order: [name, value], or
// [name, '', true, input] for a file field, or [name, file, part] for a
// File a custom element gave.
function formDataSet(form, submitter) {
  const list = [];
  const controls = formElementsOf(form);
  const count = collectionLength(controls);
  for (let i = 0; i < count; ++i) {
    const element = collectionItem(controls, i);
    const tag = localNameOfElement(element);
    // A form-associated custom element gives the entries its internals set.
    const custom = platformShared.customElementEntries ? platformShared.customElementEntries(element) : undefined;
    if (custom !== undefined) {
      if (isDisabled(element) || closestOf(element, 'datalist') !== null) { continue; }
      for (let j = 0; j < custom.length; ++j) {
        const value = custom[j][1];
        append(list, typeof value === 'string' ? [custom[j][0], value]
                                               : [custom[j][0], value, fileEntryOf(value)]);
      }
      continue;
    }
    const getters = mapGet(controlGetters, tag);
    if (!getters || isDisabled(element) || closestOf(element, 'datalist') !== null) { continue; }
    const type = controlType(element);
    if ((tag === 'button' || type === 'submit' || type === 'image' || type === 'reset' ||
         type === 'button') && element !== submitter) { continue; }
    if ((type === 'checkbox' || type === 'radio') && !getters.checked(element)) { continue; }
    const name = getAttribute(element, 'name') || '';
    if (name === '') { continue; }
    let value = type === 'file' ? '' : tag === 'button' ? getAttribute(element, 'value') || ''
                                                        : getters.value(element);
    if ((type === 'checkbox' || type === 'radio') && getAttribute(element, 'value') === null) {
      value = 'on';
    }
    // A multiple select sends each option chosen.
    if (tag === 'select' && getAttribute(element, 'multiple') !== null && optionValueOf) {
      const options = querySelectorAllOf(element, 'option[selected]');
      const count = collectionLength(options);
      for (let j = 0; j < count; ++j) {
        const option = collectionItem(options, j);
        if (getAttribute(option, 'disabled') === null && closestOf(option, 'optgroup[disabled]') === null) {
          append(list, [name, optionValueOf(option)]);
        }
      }
      continue;
    }
    // A hidden "_charset_" field says how the form was encoded.
    if (type === 'hidden' && stringToLowerCase(name) === '_charset_') { value = 'UTF-8'; }
    // A file field sends a file part (none chosen: an empty one).
    append(list, type === 'file' ? [name, value, true, element] : [name, value]);
  }
  // An image button is not among the form's elements: its click point
  // (nothing is laid out: 0, 0) goes last.
  if (submitter && controlType(submitter) === 'image') {
    const name = getAttribute(submitter, 'name') || '';
    const prefix = name === '' ? '' : name + '.';
    append(list, [prefix + 'x', '0']);
    append(list, [prefix + 'y', '0']);
  }
  return list;
}
function attributeOfSubmission(form, submitter, name) {
  const own = submitter ? getAttribute(submitter, 'form' + name) : null;
  return own !== null ? own : getAttribute(form, name);
}
// CR, LF and CR LF all become CR LF, as a submitted form sends line breaks.
function normalizeNewlines(text) {
  let out = '';
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === '\r') {
      out += '\r\n';
      if (text[i + 1] === '\n') { ++i; }
    } else if (c === '\n') {
      out += '\r\n';
    } else {
      out += c;
    }
  }
  return out;
}
const kUrlEncoded = 'application/x-www-form-urlencoded';
const kMultipart = 'multipart/form-data', kTextPlain = 'text/plain';
function encodingOf(form, submitter) {
  const value = stringToLowerCase(attributeOfSubmission(form, submitter, 'enctype') || '');
  return value === kMultipart || value === kTextPlain ? value : kUrlEncoded;
}
// A multipart part's name or file name: quotes and line breaks escaped.
function escapePartName(name) {
  let out = '';
  for (let i = 0; i < name.length; ++i) {
    const c = name[i];
    out += c === '"' ? '%22' : c === '\n' ? '%0A' : c === '\r' ? '%0D' : c;
  }
  return out;
}
const mathRandom = Math.random, mathFloor = Math.floor;
function multipartBoundary() {
  const digits = '0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
  let out = '----TalvexFormBoundary';
  for (let i = 0; i < 16; ++i) { out += digits[mathFloor(mathRandom() * digits.length)]; }
  return out;
}
// [content type, body] of the list in `encoding`. An entry is [name,
// value], or [name, '', file] for a file: {name, type, bytes}, or true for
// a file field with nothing chosen. The body is text, which the frame sends
// as UTF-8; with `asBytes` it is a string of bytes, the files' own among
// them (urlencoded and plain text bodies carry a file's name alone).
const kEmptyFile = freeze({__proto__: null, name: '', type: '', bytes: ''});
// An entry's file, undefined for a value (read by length: the array's
// prototype may have a getter for a missing index).
const entryFile = entry => entry.length > 2 ? entry[2] : undefined;
const utf8ByteString = text => bufferToBytes(utf8Bytes(text));
function encodeFormBody(list, encoding, asBytes = false) {
  const out = asBytes ? utf8ByteString : text => text;
  if (encoding === kMultipart) {
    const boundary = multipartBoundary();
    let body = '';
    for (let i = 0; i < list.length; ++i) {
      const name = list[i][0], value = list[i][1];
      const file = entryFile(list[i]) === true ? kEmptyFile : entryFile(list[i]);
      body += out('--' + boundary + '\r\nContent-Disposition: form-data; name="' +
                  escapePartName(normalizeNewlines(name)) + '"');
      body += file ? out('; filename="' + escapePartName(file.name) + '"\r\nContent-Type: ' +
                         (file.type || 'application/octet-stream') + '\r\n\r\n') +
                     (asBytes ? file.bytes : '')
                   : out('\r\n\r\n' + normalizeNewlines(value));
      body += '\r\n';
    }
    body += '--' + boundary + '--\r\n';
    return [kMultipart + '; boundary=' + boundary, body];
  }
  const pairs = [];
  for (let i = 0; i < list.length; ++i) {
    const file = entryFile(list[i]) === true ? kEmptyFile : entryFile(list[i]);
    append(pairs, [normalizeNewlines(list[i][0]), normalizeNewlines(file ? file.name : list[i][1])]);
  }
  if (encoding === kTextPlain) {
    let body = '';
    for (let i = 0; i < pairs.length; ++i) { body += pairs[i][0] + '=' + pairs[i][1] + '\r\n'; }
    return [kTextPlain, out(body)];
  }
  return [kUrlEncoded, serializeList(pairs)];
}

// --- A form's entries, for FormData (form_data.js) -----------------------------
const fileNameOf = value => platformShared.fileName ? platformShared.fileName(value) : null;
// The forms whose entry list is being built: a formdata listener that asks
// for the same form's entries again is refused rather than recursing.
const formsBuildingEntries = new SetOf();
// The entries of `form` (with `submitter`'s) as a new FormData's list, its
// file fields each chosen file (else an empty one), after the form's
// formdata listeners saw them in a FormData of their own (made by
// `wrap(list)`, whose list `unwrap(data)` reads back).
const namespaceOfElement = uncurry(getOwnPropertyDescriptor(elementPrototype, 'namespaceURI').get);
const isHtmlElement = value => {
  if (value === null || typeof value !== 'object') { return false; }
  try { return namespaceOfElement(value) === 'http://www.w3.org/1999/xhtml'; } catch (e) { return false; }
};
platformShared.formEntries = (form, submitter, wrap, unwrap) => {
  // The constructor's second argument, as an HTMLElement? converts.
  if (submitter !== null && !isHtmlElement(submitter)) {
    throw new TypeErrorOf("Failed to construct 'FormData': parameter 2 is not of type 'HTMLElement'.");
  }
  if (form === undefined) { return []; }
  if (!isFormElement(form)) {
    throw new TypeErrorOf("Failed to construct 'FormData': parameter 1 is not of type 'HTMLFormElement'.");
  }
  if (setHas(formsBuildingEntries, form)) {
    throw domError('InvalidStateError', "Failed to construct 'FormData': The form's entry list is being constructed.");
  }
  if (submitter !== null) {
    if (!isSubmitButton(submitter)) {
      throw new TypeErrorOf("Failed to construct 'FormData': The specified element is not a submit button.");
    }
    if (formOwnerOf(submitter) !== form) {
      throw domError('NotFoundError', "Failed to construct 'FormData': The specified element is not owned by this form element.");
    }
  }
  const list = formDataSet(form, submitter);
  const entries = [];
  for (let i = 0; i < list.length; ++i) {
    const entry = list[i];
    if (entryFile(entry) !== true) { append(entries, [entry[0], entry[1]]); continue; }
    const files = platformShared.inputFiles ? platformShared.inputFiles(entry[3]) : null;
    const count = files ? ReflectGet(files, 'length') : 0;
    if (!count && platformShared.makeFile) { append(entries, [entry[0], emptyFormFile()]); }
    for (let j = 0; j < count; ++j) { append(entries, [entry[0], files[j]]); }
  }
  // The form's listeners see the entries as a FormData of their own (form
  // controls of custom elements add theirs there) and what they leave is
  // the list.
  const eventData = wrap(entries);
  const init = objectCreate(null);
  init.bubbles = true;
  init.formData = eventData;
  setAdd(formsBuildingEntries, form);
  try {
    platformShared.dispatchTrusted(form, platformShared.trustedEvent('FormDataEvent', 'formdata', init));
  } finally {
    setDelete(formsBuildingEntries, form);
  }
  return unwrap(eventData);
};
function emptyFormFile() {
  const options = objectCreate(null);
  defineData(options, 'type', 'application/octet-stream');
  return platformShared.makeFile('', '', options);
}
platformShared.encodeFormBody = encodeFormBody;
platformShared.multipart = kMultipart;
// A URLSearchParams body's text; null for anything else (the glue's
// brand check refuses it).
{
  const searchParamsText = generated(global.URLSearchParams.prototype, 'toString', 'value');
  platformShared.searchParamsText = value => {
    if (value === null || typeof value !== 'object') { return null; }
    try { return searchParamsText(value); } catch (e) { return null; }
  };
}

const querySelectorOf = uncurry(global.Document.prototype.querySelector);
const isConnectedOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'isConnected').get);
// The browsing context the submission goes to: the submitter's formtarget,
// the form's target, else the document's <base target>.
function targetOf(form, submitter) {
  const own = attributeOfSubmission(form, submitter, 'target');
  if (own !== null) { return own; }
  const base = querySelectorOf(global.document, 'base[target]');
  return base ? getAttribute(base, 'target') : '';
}
// The form's own checkValidity (each invalid control hears an invalid
// event), whatever the page has put on the prototype.
const formCheckValidity = generated(global.HTMLFormElement.prototype, 'checkValidity', 'value');
// `events`: not for form.submit(): unless the form or its submitter says
// novalidate, an invalid control holds the submission back; then a submit
// event goes first.
function submitForm(form, submitter, events = true) {
  if (!isConnectedOf(form)) { return; }
  if (events) {
    const noValidate = getAttribute(form, 'novalidate') !== null ||
                       (submitter !== undefined && submitter !== null &&
                        getAttribute(submitter, 'formnovalidate') !== null);
    if (!noValidate && !formCheckValidity(form)) { return; }
    const init = objectCreate(null);
    init.bubbles = true;
    init.cancelable = true;
    init.submitter = submitter === undefined ? null : submitter;
    const event = platformShared.trustedEvent('SubmitEvent', 'submit', init);
    platformShared.dispatchTrusted(form, event);
    if (defaultPreventedOf(event)) { return; }
  }
  const document = global.document;
  const action = attributeOfSubmission(form, submitter, 'action');
  const parts = parseUrl(action ? action : document.URL, document.URL);
  if (parts === null) { return; }
  const method = stringToLowerCase(attributeOfSubmission(form, submitter, 'method') || 'get');
  if (method === 'dialog') {
    // The form's dialog closes, its return value the submitter's value.
    const dialog = closestOf(form, 'dialog');
    if (dialog === null) { return; }
    let result = null;
    if (submitter !== undefined && submitter !== null) {
      const image = localNameOfElement(submitter) === 'input' &&
                    stringToLowerCase(getAttribute(submitter, 'type') || '') === 'image';
      result = image ? '0,0' : getAttribute(submitter, 'value');
    }
    natives.closeDialog(dialog, result);
    return;
  }
  if (parts.protocol !== 'http:' && parts.protocol !== 'https:') { return; }
  const list = formDataSet(form, submitter);
  const target = targetOf(form, submitter);
  if (method === 'post') {
    const encoded = encodeFormBody(list, encodingOf(form, submitter));
    if (natives.submitForm) { natives.submitForm(parts.href, 'POST', encoded[0], encoded[1], target); }
    return;
  }
  const href = parts.href;
  let end = stringIndexOf(href, '?');
  if (end < 0) { end = href.length - parts.hash.length; }
  const query = encodeFormBody(list, kUrlEncoded)[1];
  const url = stringSlice(href, 0, end) + '?' + query + parts.hash;
  if (natives.submitForm) {
    natives.submitForm(url, 'GET', '', '', target);
  } else {
    global.location.assign(url);
  }
}
platformShared.submitForm = submitForm;
// form.submit() and requestSubmit() (idl/form_submission.idl): the glue
// has checked `this` and that a submitter is an HTML element or null.
natives.implement('HTMLFormElement', {
  __proto__: null,
  submit() { submitForm(this, null, false); },
  requestSubmit(submitter) {
    if (submitter !== null) {
      if (!isSubmitButton(submitter)) {
        throw new TypeErrorOf("Failed to execute 'requestSubmit' on 'HTMLFormElement': The specified element is not a submit button.");
      }
      if (formOwnerOf(submitter) !== this) {
        throw domError('NotFoundError', "Failed to execute 'requestSubmit' on 'HTMLFormElement': The specified element is not owned by this form element.");
      }
    }
    submitForm(this, submitter);
  },
});

// --- append, prepend, replaceChildren, before, after, replaceWith: the
// tree edits that take nodes and strings (a string as a Text node). ---
const nodeProto = global.Node.prototype;
const treeNodeType = uncurry(getOwnPropertyDescriptor(nodeProto, 'nodeType').get);
const treeParent = uncurry(getOwnPropertyDescriptor(nodeProto, 'parentNode').get);
const treeFirstChild = uncurry(getOwnPropertyDescriptor(nodeProto, 'firstChild').get);
const treeNext = uncurry(getOwnPropertyDescriptor(nodeProto, 'nextSibling').get);
const treePrevious = uncurry(getOwnPropertyDescriptor(nodeProto, 'previousSibling').get);
const treeOwner = uncurry(getOwnPropertyDescriptor(nodeProto, 'ownerDocument').get);
const treeInsertBefore = uncurry(nodeProto.insertBefore);
const treeReplaceChild = uncurry(nodeProto.replaceChild);
const treeAppendChild = uncurry(nodeProto.appendChild);
// The children go and the node takes their place, told as one record.
const treeReplaceAll = natives.replaceAll;
const treeCreateText = uncurry(global.Document.prototype.createTextNode);
const treeCreateFragment = uncurry(global.Document.prototype.createDocumentFragment);
const isTreeNode = value => {
  if (value === null || (typeof value !== 'object' && typeof value !== 'function')) { return false; }
  try { treeNodeType(value); return true; } catch (e) { return false; }
};
// The arguments as one node: a node itself, else a fragment of them all.
function nodeOfArguments(self, items) {
  const document = treeOwner(self) || self;
  const nodes = [];
  for (let i = 0; i < items.length; ++i) {
    append(nodes, isTreeNode(items[i]) ? items[i] : treeCreateText(document, StringOf(items[i])));
  }
  if (nodes.length === 1) { return nodes[0]; }
  const fragment = treeCreateFragment(document);
  for (let i = 0; i < nodes.length; ++i) { treeAppendChild(fragment, nodes[i]); }
  return fragment;
}
const treeMethod = (name, body) => function (...items) {
  treeNodeType(this);  // a non-node `this` throws here
  return body(this, items);
};
const parentNodeMethods = [
  ['append', (self, items) => { treeAppendChild(self, nodeOfArguments(self, items)); }],
  ['prepend', (self, items) => { treeInsertBefore(self, nodeOfArguments(self, items), treeFirstChild(self)); }],
  ['replaceChildren', (self, items) => { treeReplaceAll(self, nodeOfArguments(self, items)); }],
];
const childNodeMethods = [
  ['before', (self, items) => {
    const parent = treeParent(self);
    if (parent === null) { return; }
    let previous = treePrevious(self);
    while (previous !== null && arrayIncludes(items, previous)) { previous = treePrevious(previous); }
    const node = nodeOfArguments(self, items);
    treeInsertBefore(parent, node, previous === null ? treeFirstChild(parent) : treeNext(previous));
  }],
  ['after', (self, items) => {
    const parent = treeParent(self);
    if (parent === null) { return; }
    let next = treeNext(self);
    while (next !== null && arrayIncludes(items, next)) { next = treeNext(next); }
    treeInsertBefore(parent, nodeOfArguments(self, items), next);
  }],
  ['replaceWith', (self, items) => {
    const parent = treeParent(self);
    if (parent === null) { return; }
    let next = treeNext(self);
    while (next !== null && arrayIncludes(items, next)) { next = treeNext(next); }
    const node = nodeOfArguments(self, items);
    if (treeParent(self) === parent) { treeReplaceChild(parent, node, self); }
    else { treeInsertBefore(parent, node, next); }
  }],
];
const defineTreeMethods = (interfaceName, methods) => {
  const prototype = global[interfaceName] && global[interfaceName].prototype;
  if (!prototype) { return; }
  for (let i = 0; i < methods.length; ++i) {
    const name = methods[i][0];
    if (typeof prototype[name] === 'function') { continue; }
    defineProperty(prototype, name, {__proto__: null, value: treeMethod(name, methods[i][1]), writable: true,
                                     enumerable: true, configurable: true});
  }
};
defineTreeMethods('Element', parentNodeMethods);
defineTreeMethods('Document', parentNodeMethods);
defineTreeMethods('DocumentFragment', parentNodeMethods);
defineTreeMethods('Element', childNodeMethods);
defineTreeMethods('CharacterData', childNodeMethods);
defineTreeMethods('DocumentType', childNodeMethods);

// HTMLImageElement.decode(): fulfilled once the current request's image
// is available, rejected with an EncodingError once it is broken (or names
// nothing) or when the element asks for another image meanwhile. The
// request is looked at from timers, not through the element's load and
// error listeners, which a page may stop before they reach a listener of
// the platform's.
const setTimeoutOf = global.setTimeout;
const kDecodePollMs = 10;
{
  const imagePrototype = global.HTMLImageElement.prototype;
  const imageComplete = generated(imagePrototype, 'complete', 'get');
  const imageNaturalWidth = generated(imagePrototype, 'naturalWidth', 'get');
  const imageCurrentSrc = generated(imagePrototype, 'currentSrc', 'get');
  natives.implement('HTMLImageElement', {
    decode() {
      const image = this;
      const asked = imageCurrentSrc(image);
      return new PromiseOf((resolve, reject) => {
        const look = () => {
          if (!imageComplete(image)) {
            callFunction(setTimeoutOf, global, look, kDecodePollMs);
            return;
          }
          if (imageNaturalWidth(image) > 0 && imageCurrentSrc(image) === asked) {
            resolve(undefined);
          } else {
            reject(domError('EncodingError', 'The source image cannot be decoded.'));
          }
        };
        look();
      });
    },
  });
}

// A frame's window and document are the messaging script's to give (the
// page's world, where it waits for their first use); a world without it
// reaches neither.
if (!natives.messaging) {
  const noFrame = {get contentWindow() { return null; }, get contentDocument() { return null; }};
  natives.implement('HTMLIFrameElement', noFrame);
  natives.implement('HTMLFrameElement', noFrame);
}

