// The CSSOM's rule objects (cssom_rules.idl) over a sheet's tree of rules
// (the native keeps the tree; ruleVersion tells when this script's view of
// it is stale). A rule is the same object for as long as it is in its
// sheet; a rule taken out keeps what it last was, with no parent and no
// sheet. The glue has checked `this` (an object branded here as one of the
// member's interface, or a sheet) and converted the arguments before any
// of this runs. Run when a page first calls a sheet's member here (no
// object of the rule interfaces exists before), after the page's scripts:
// it reads the interfaces as they were before them (natives.originals).
const sheetRuleNames = ['CSSStyleRule', 'CSSImportRule', 'CSSMediaRule', 'CSSSupportsRule',
                        'CSSContainerRule', 'CSSFontFaceRule', 'CSSPageRule', 'CSSKeyframesRule',
                        'CSSKeyframeRule', 'CSSNamespaceRule', 'CSSLayerBlockRule',
                        'CSSLayerStatementRule'];
// The prototypes, of the interface objects taken before a page could
// replace them.
const originals = natives.originals;
const ruleProtos = {__proto__: null};
for (let i = 0; i < sheetRuleNames.length; ++i) { ruleProtos[sheetRuleNames[i]] = originals[sheetRuleNames[i]].prototype; }
const CSSRuleListProto = originals.CSSRuleList.prototype, MediaListProto = originals.MediaList.prototype;
const ruleTypes = {__proto__: null, CSSStyleRule: 1, CSSImportRule: 3, CSSMediaRule: 4, CSSFontFaceRule: 5,
                   CSSPageRule: 6, CSSKeyframesRule: 7, CSSKeyframeRule: 8, CSSNamespaceRule: 10,
                   CSSSupportsRule: 12};
const ruleVersion = natives.ruleVersion, insertRuleInto = natives.insertRuleInto;
const deleteRuleFrom = natives.deleteRuleFrom, keyframeIndex = natives.keyframeIndex;
const setRulePrelude = natives.setRulePrelude, setRuleMedia = natives.setRuleMedia;
const ruleStyle = natives.ruleStyle, detachRuleStyle = natives.detachRuleStyle;
const ruleText = natives.ruleText, ruleAt = natives.ruleAt, ruleTree = natives.ruleTree;
const checkReplaceable = natives.checkReplaceable, replaceRules = natives.replaceRules;
const sheetMedia = natives.sheetMedia, setSheetMedia = natives.setSheetMedia;
const importedSheet = natives.importedSheet, sheetParent = natives.sheetParent;
const brand = natives.brand;
const sheetState = new WeakMapOf();
const ruleState = new WeakMapOf();

// A live list: its indices are redefined whenever the rules it shows change.
const ruleListState = new WeakMapOf();
function newRuleList(sheet) {
  const list = objectCreate(CSSRuleListProto);
  brand('CSSRuleList', list);
  weakMapSet(ruleListState, list, {__proto__: null, sheet, items: []});
  return list;
}
const defineItem = (list, i, item) =>
  defineProperty(list, i, {__proto__: null, value: item, writable: false, enumerable: true, configurable: true});
// The list shows `items` from index `from` on (the indices before it are
// as they were).
function setListItems(list, items, from = 0) {
  const state = weakMapGet(ruleListState, list);
  for (let i = items.length; i < state.items.length; ++i) { delete list[i]; }
  for (let i = from; i < items.length; ++i) { defineItem(list, i, items[i]); }
  state.items = items;
}
const listItems = list => {
  const state = weakMapGet(ruleListState, list);
  if (state.sheet) { refresh(state.sheet); }
  return state.items;
};

const holdsRules = kind => kind !== 'CSSStyleRule' && kind !== 'CSSImportRule' && kind !== 'CSSNamespaceRule' &&
                           kind !== 'CSSFontFaceRule' && kind !== 'CSSKeyframeRule' && kind !== 'CSSLayerStatementRule';
// The rule object of `node` (the one it already has, when it is still in
// the sheet), its rules' objects made too; into `seen` by id.
function ruleObject(view, sheet, node, parent, seen) {
  let made = mapGet(view.byId, node.id);
  if (made === undefined) {
    made = objectCreate(ruleProtos[node.kind]);
    brand(node.kind, made);
    weakMapSet(ruleState, made, {__proto__: null, node, sheet, parent, list: null, media: null, style: null, text: ''});
  }
  const state = weakMapGet(ruleState, made);
  state.node = node;
  state.parent = parent;
  mapSet(seen, node.id, made);
  if (holdsRules(node.kind)) {
    if (!state.list) { state.list = newRuleList(sheet); }
    const items = [];
    for (let i = 0; i < node.rules.length; ++i) { append(items, ruleObject(view, sheet, node.rules[i], made, seen)); }
    setListItems(state.list, items);
  }
  return made;
}
// A rule taken out keeps its text, and has no sheet or parent (its own
// rules keep it as their parent).
function detach(made, top) {
  const state = weakMapGet(ruleState, made);
  if (!state.sheet) { return; }
  const text = ruleText(state.sheet, state.node.id);
  if (text !== null) { state.text = text; }
  if (state.list) {
    const items = weakMapGet(ruleListState, state.list).items;
    for (let i = 0; i < items.length; ++i) { detach(items[i], false); }
    weakMapGet(ruleListState, state.list).sheet = null;
  }
  state.sheet = null;
  if (top) { state.parent = null; }
}

// The sheet's view: its list, and its rules by id. Brought up to date
// from the native tree when the sheet's version moved.
function viewOf(sheet) {
  let view = weakMapGet(sheetState, sheet);
  if (!view) {
    view = {__proto__: null, version: -1, byId: new MapOf(), list: null, media: null};
    view.list = newRuleList(sheet);
    weakMapSet(sheetState, sheet, view);
  }
  return view;
}
function refresh(sheet) {
  const view = viewOf(sheet);
  const version = ruleVersion(sheet);
  if (view.version === version) { return view; }
  const tree = ruleTree(sheet);
  const seen = new MapOf();
  const items = [];
  for (let i = 0; i < tree.rules.length; ++i) { append(items, ruleObject(view, sheet, tree.rules[i], null, seen)); }
  mapForEach(view.byId, (made, id) => { if (!mapHas(seen, id)) { detach(made, true); } });
  setListItems(view.list, items);
  view.byId = seen;
  view.version = tree.version;
  return view;
}
// An edit of the rules of `parent` (null: the sheet's own), made by
// `edit`; the view follows it at once when it was up to date before,
// else it is read again.
function editRules(sheet, parent, edit, inserted) {
  const view = viewOf(sheet);
  const current = view.version === ruleVersion(sheet);
  const list = parent ? weakMapGet(ruleState, parent).list : view.list;
  const before = current ? weakMapGet(ruleListState, list).items : null;
  const result = edit();
  if (!current) { refresh(sheet); return result; }
  // A new list (no index is written past an end, where a page's setter on
  // Array.prototype would be asked).
  const items = [];
  const index = result.index;
  let made;
  if (inserted) {
    const node = ruleAt(sheet, parent ? weakMapGet(ruleState, parent).node.id : 0, index);
    const seen = new MapOf();
    made = ruleObject(view, sheet, node, parent, seen);
    mapForEach(seen, (rule, id) => { mapSet(view.byId, id, rule); });
  }
  for (let i = 0; i <= before.length; ++i) {
    if (inserted && i === index) { append(items, made); }
    if (i < before.length && (inserted || i !== index)) { append(items, before[i]); }
  }
  setListItems(list, items, index);
  view.version = ruleVersion(sheet);
  return result;
}
// Taking out a rule: the texts of its object (and of its rules' objects)
// kept while the native still has them; after the native took it out,
// the objects leave the view.
function keepTexts(made) {
  const state = weakMapGet(ruleState, made);
  if (!state.sheet) { return; }
  const text = ruleText(state.sheet, state.node.id);
  if (text !== null) { state.text = text; }
  if (state.style) { detachRuleStyle(state.style); }
  if (state.list) { const items = weakMapGet(ruleListState, state.list).items; for (let i = 0; i < items.length; ++i) { keepTexts(items[i]); } }
}
function leaveView(view, made) {
  const state = weakMapGet(ruleState, made);
  mapDelete(view.byId, state.node.id);
  if (state.list) { const items = weakMapGet(ruleListState, state.list).items; for (let i = 0; i < items.length; ++i) { leaveView(view, items[i]); } }
}
// Deletes rule `index` of `parent`'s rules (null: the sheet's) through
// `native`, which throws when it refuses.
function deleteThrough(sheet, parent, index, native) {
  return editRules(sheet, parent, () => {
    const view = viewOf(sheet);
    const list = parent ? weakMapGet(ruleState, parent).list : view.list;
    const items = weakMapGet(ruleListState, list).items;
    const made = view.version === ruleVersion(sheet) && index < items.length ? items[index] : undefined;
    if (made !== undefined) { keepTexts(made); }
    native();
    if (made !== undefined) { leaveView(view, made); detach(made, true); }
    return {index};
  }, false);
}
// Replaces every rule of the sheet: the objects of the old ones keep what
// they were (their texts taken while the native still has them).
function replaceAll(sheet, text, what) {
  // A refusal throws here, the rules standing as they were.
  checkReplaceable(sheet, what);
  mapForEach(viewOf(sheet).byId, keepTexts);
  replaceRules(sheet, text, what);
  refresh(sheet);
}
// A rule's state, its sheet's view brought up to date first.
const rule = self => {
  const state = weakMapGet(ruleState, self);
  if (state.sheet) { refresh(state.sheet); }
  return state;
};
// The edits of a rule whose own rules they change.
const gone = what => domError('InvalidStateError', 'Failed to execute ' + what + ': the rule is no longer in a sheet.');
function insertInto(self, state, text, index, what) {
  if (!state.sheet) { throw gone(what); }
  const sheet = state.sheet, id = state.node.id;
  return editRules(sheet, self, () => ({index: insertRuleInto(sheet, id, text, index, what)}), true).index;
}
function deleteFrom(self, state, index, what) {
  if (!state.sheet) { throw gone(what); }
  const sheet = state.sheet, id = state.node.id;
  deleteThrough(sheet, self, index, () => deleteRuleFrom(sheet, id, index, what));
}

// A media list: of a rule (@media, @import: the rule's state) or of a
// sheet (its element's media attribute, or a constructed sheet's own).
// Its items are its own indices too, brought up to date whenever one of
// its members reads the list.
const mediaListState = new WeakMapOf();
function newMediaList(state) {
  const list = objectCreate(MediaListProto);
  brand('MediaList', list);
  weakMapSet(mediaListState, list, state);
  syncMediaItems(list, mediaItems(list));
  return list;
}
function mediaListOf(state) {
  if (!state.media) { state.media = newMediaList({__proto__: null, rule: state, sheet: null, shown: 0}); }
  return state.media;
}
const mediaText = list => {
  const state = weakMapGet(mediaListState, list);
  if (state.sheet) { return sheetMedia(state.sheet); }
  const owner = state.rule;
  if (owner.sheet) { refresh(owner.sheet); }
  return owner.node.kind === 'CSSImportRule' ? owner.node.extra : owner.node.prelude;
};
function syncMediaItems(list, items) {
  const state = weakMapGet(mediaListState, list);
  for (let i = items.length; i < state.shown; ++i) { delete list[i]; }
  for (let i = 0; i < items.length; ++i) { defineItem(list, i, items[i]); }
  state.shown = items.length;
}
const mediaItems = list => {
  const text = mediaText(list);
  const items = [];
  let depth = 0, start = 0;
  for (let i = 0; i <= text.length; ++i) {
    const c = i < text.length ? text[i] : '';
    if (c === '(') { ++depth; } else if (c === ')') { --depth; }
    if (i === text.length || (c === ',' && depth === 0)) {
      const item = stringTrim(stringSlice(text, start, i));
      if (item !== '') { append(items, item); }
      start = i + 1;
    }
  }
  return items;
};
const liveMediaItems = list => {
  const items = mediaItems(list);
  syncMediaItems(list, items);
  return items;
};
// Writes the list's text (or its items, comma-joined) to its rule, while
// the rule is in a sheet, or to its sheet.
const writeMedia = (list, text) => {
  if (typeof text !== 'string') {
    let joined = '';
    for (let i = 0; i < text.length; ++i) { joined += (i ? ', ' : '') + text[i]; }
    text = joined;
  }
  const state = weakMapGet(mediaListState, list);
  if (state.sheet) {
    setSheetMedia(state.sheet, text);
  } else if (state.rule.sheet && setRuleMedia(state.rule.sheet, state.rule.node.id, text)) {
    refresh(state.rule.sheet);
  }
  liveMediaItems(list);
};

// The block of a rule that has one, as a CSSStyleDeclaration over the
// rule in its sheet (the same object for as long as the rule lives).
function ruleStyleOf(self) {
  const state = rule(self);
  if (!state.style) { state.style = ruleStyle(state.sheet, state.node.id); }
  return state.style;
}
const styleMember = {get style() { return ruleStyleOf(this); }};
const prelude = self => rule(self).node.prelude;
const keyframes = self => rule(self);
function splitNames(text) {
  const names = [];
  let start = 0;
  for (let i = 0; i <= text.length; ++i) {
    if (i === text.length || text[i] === ',') { append(names, stringTrim(stringSlice(text, start, i))); start = i + 1; }
  }
  return names;
}

function buildCssom() {
  natives.implement('CSSRuleList', {
    item(index) { const items = listItems(this); return index < items.length ? items[index] : null; },
    get length() { return listItems(this).length; },
  });
  natives.implement('MediaList', {
    get mediaText() { return mediaText(this); },
    set mediaText(value) { writeMedia(this, value); },
    get length() { return liveMediaItems(this).length; },
    item(index) { const items = liveMediaItems(this); return index < items.length ? items[index] : null; },
    appendMedium(medium) {
      const items = liveMediaItems(this), text = stringTrim(medium);
      if (text === '' || arrayIncludes(items, text)) { return; }
      append(items, text);
      writeMedia(this, items);
    },
    deleteMedium(medium) {
      const items = liveMediaItems(this), index = arrayIndexOf(items, stringTrim(medium));
      if (index < 0) { throw domError('NotFoundError', "Failed to execute 'deleteMedium' on 'MediaList': The medium is not in the list."); }
      removeAt(items, index);
      writeMedia(this, items);
    },
  });
  natives.implement('CSSRule', {
    get cssText() {
      const state = rule(this);
      if (!state.sheet) { return state.text; }
      const text = ruleText(state.sheet, state.node.id);
      return text === null ? state.text : text;
    },
    // Setting a rule's text does nothing, as CSSOM has it.
    set cssText(value) {},
    get parentRule() { return rule(this).parent; },
    get parentStyleSheet() { return rule(this).sheet; },
    get type() { const found = ruleTypes[rule(this).node.kind]; return found === undefined ? 0 : found; },
  });
  natives.implement('CSSStyleRule', {
    get selectorText() { return prelude(this); },
    set selectorText(value) {
      const state = rule(this);
      // A selector that does not parse leaves the rule as it was.
      if (state.sheet && setRulePrelude(state.sheet, state.node.id, value)) { refresh(state.sheet); }
    },
  });
  natives.implement('CSSStyleRule', styleMember);
  natives.implement('CSSGroupingRule', {
    get cssRules() { return rule(this).list; },
    insertRule(text, index) { return insertInto(this, rule(this), text, index, "'insertRule' on 'CSSGroupingRule'"); },
    deleteRule(index) { deleteFrom(this, rule(this), index, "'deleteRule' on 'CSSGroupingRule'"); },
  });
  natives.implement('CSSConditionRule', { get conditionText() { return prelude(this); } });
  natives.implement('CSSMediaRule', { get media() { return mediaListOf(rule(this)); } });
  natives.implement('CSSContainerRule', {
    get containerName() {
      const text = prelude(this), open = stringIndexOf(text, '(');
      return open > 0 ? stringTrim(stringSlice(text, 0, open)) : '';
    },
    get containerQuery() {
      const text = prelude(this), open = stringIndexOf(text, '(');
      return open >= 0 ? stringSlice(text, open) : text;
    },
  });
  natives.implement('CSSImportRule', {
    get href() { return prelude(this); },
    get media() { return mediaListOf(rule(this)); },
    // What the rule loaded (null until it has, when it failed, or once
    // the rule is out of its sheet).
    get styleSheet() {
      const state = rule(this);
      return state.sheet ? importedSheet(state.sheet, state.node.id) : null;
    },
    get layerName() { return null; },
    get supportsText() { return null; },
  });
  natives.implement('CSSFontFaceRule', styleMember);
  natives.implement('CSSPageRule', {
    get selectorText() { return prelude(this); },
    set selectorText(value) {},
  });
  natives.implement('CSSPageRule', styleMember);
  natives.implement('CSSKeyframeRule', styleMember);
  natives.implement('CSSNamespaceRule', {
    get namespaceURI() { return rule(this).node.extra; },
    get prefix() { return prelude(this); },
  });
  natives.implement('CSSLayerBlockRule', { get name() { return prelude(this); } });
  natives.implement('CSSLayerStatementRule', { get nameList() { return freeze(splitNames(prelude(this))); } });
  // @keyframes: its keyframes by key text.
  natives.implement('CSSKeyframesRule', {
    get name() { return prelude(this); },
    set name(value) {},
    get cssRules() { return keyframes(this).list; },
    get length() { return listItems(keyframes(this).list).length; },
    appendRule(text) {
      const state = keyframes(this);
      // A text that is not one keyframe is ignored.
      try { insertInto(this, state, text, listItems(state.list).length, "'appendRule' on 'CSSKeyframesRule'"); } catch (e) {
        // The platform's own record of the exception, not what a page may
        // have put on DOMException.
        if (domExceptionName(e) !== 'SyntaxError') { throw e; }
      }
    },
    deleteRule(key) {
      const state = keyframes(this);
      if (!state.sheet) { return; }
      const index = keyframeIndex(state.sheet, state.node.id, key);
      // Taken out as any rule is, its object keeping what it was.
      if (index >= 0) { deleteFrom(this, state, index, "'deleteRule' on 'CSSKeyframesRule'"); }
    },
    findRule(key) {
      const items = listItems(keyframes(this).list);
      const wanted = stringToLowerCase(stringTrim(key));
      const normal = wanted === 'from' ? '0%' : wanted === 'to' ? '100%' : wanted;
      for (let i = items.length - 1; i >= 0; --i) {
        if (weakMapGet(ruleState, items[i]).node.prelude === normal) { return items[i]; }
      }
      return null;
    },
  });
  natives.implement('CSSKeyframeRule', {
    get keyText() { return prelude(this); },
    set keyText(value) {
      const state = rule(this);
      if (!state.sheet) { return; }
      if (!setRulePrelude(state.sheet, state.node.id, value)) {
        throw domError('SyntaxError', "Failed to set the 'keyText' property on 'CSSKeyframeRule': The key '" +
                       value + "' is invalid and cannot be parsed");
      }
      refresh(state.sheet);
    },
  });

  // The sheet's own list and edits: the native's, the view following them.
  // (A world without this script gets the glue's C++ ones.)
  natives.implement('CSSStyleSheet', {
    // An imported sheet's @import rule, the object its sheet's list holds.
    get ownerRule() {
      const parent = sheetParent(this);
      if (parent === null) { return null; }
      const made = mapGet(refresh(parent[0]).byId, parent[1]);
      return made === undefined ? null : made;
    },
    get cssRules() { return refresh(this).list; },
    get rules() { return refresh(this).list; },
    insertRule(text, index) {
      return editRules(this, null, () => ({index: insertRuleInto(this, 0, text, index, "'insertRule' on 'CSSStyleSheet'")}),
                       true).index;
    },
    deleteRule(index) {
      deleteThrough(this, null, index, () => deleteRuleFrom(this, 0, index, "'deleteRule' on 'CSSStyleSheet'"));
    },
    replaceSync(text) { replaceAll(this, text, "'replaceSync' on 'CSSStyleSheet'"); },
    // The rules replaced at once: a constructed sheet imports nothing, so
    // there is nothing to wait for (a refusal is the promise's rejection).
    replace(text) {
      replaceAll(this, text, "'replace' on 'CSSStyleSheet'");
      return promiseResolve(this);
    },
  });
  natives.implement('StyleSheet', {
    get media() {
      const view = viewOf(this);
      if (!view.media) { view.media = newMediaList({__proto__: null, rule: null, sheet: this, shown: 0}); }
      return view.media;
    },
  });
}
buildCssom();
