// The content-script bundle of cosmetic filtering, in the frame's isolated
// world for cosmetic filtering, over the platform scripts' prelude (its
// builtins are the world's own, captured as it first runs). It keeps the
// page-side state (`window.content_cosmetic`): the constructed style sheet
// of hide rules, the map from selector to rule index and the queue of
// selectors to check first; it reports the class and id names it finds (at
// start and as the page changes) through `cf_worker.hiddenClassIdSelectors`,
// and in normal mode it lifts a generic hide rule from an element that
// shows only first-party content (its links and sources all first-party).
// Lists are walked by index, as every platform script walks them.
const CC = global.content_cosmetic;
const worker = global.cf_worker;
const doc = global.document;
if (!CC.cosmeticStyleSheet) {
  CC.cosmeticStyleSheet = new global.CSSStyleSheet();
  CC.allSelectorsToRules = new MapOf();
  CC.firstRunQueue = new SetOf();
}
const setTimeoutOf = global.setTimeout;
const later = (task, delay) => callFunction(setTimeoutOf, global, task, delay);
const MutationObserverOf = global.MutationObserver;
const observe = uncurry(MutationObserverOf.prototype.observe);
const querySelectorAllIn = uncurry(global.Element.prototype.querySelectorAll);
const documentQuerySelectorAll = uncurry(global.Document.prototype.querySelectorAll);
const getAttributeOf = uncurry(global.Element.prototype.getAttribute);
const parentOf = uncurry(getOwnPropertyDescriptor(global.Node.prototype, 'parentNode').get);
const isFirstPartyUrl = worker.isFirstPartyUrl, hiddenClassIdSelectors = worker.hiddenClassIdSelectors;
const jsonStringify = JSON.stringify;
const kSpaces = /[ \t\n\r\f]+/;

const seenClasses = new SetOf();
const seenIds = new SetOf();
let pending = {__proto__: null, classes: [], ids: []};
let reportScheduled = false;

// The browser takes a bounded question: no filter names a longer class
// or id, and a page's new names go in batches.
const fits = name => typeof name === 'string' && name.length <= CC.maxClassIdNameLength;
// The white-space separated names of a class attribute.
function classNames(text) {
  const names = [];
  let rest = text;
  for (let guard = 0; rest.length && guard < 100000; ++guard) {
    const match = regExpExec(kSpaces, rest);
    const end = match === null ? rest.length : match.index;
    if (end > 0) { append(names, stringSlice(rest, 0, end)); }
    rest = match === null ? '' : stringSlice(rest, end + match[0].length);
  }
  return names;
}
// Names of classes and ids not reported yet, below `root`.
const collect = root => {
  const elements = [];
  if (root.nodeType === 1) { append(elements, root); }
  const below = root.nodeType === 9 ? documentQuerySelectorAll(root, '[class],[id]')
                                    : querySelectorAllIn(root, '[class],[id]');
  for (let i = 0; i < below.length; ++i) { append(elements, below[i]); }
  for (let i = 0; i < elements.length; ++i) {
    const element = elements[i];
    const names = classNames(getAttributeOf(element, 'class') || '');
    for (let j = 0; j < names.length; ++j) {
      const name = names[j];
      if (fits(name) && !setHas(seenClasses, name)) {
        setAdd(seenClasses, name);
        append(pending.classes, name);
      }
    }
    const id = getAttributeOf(element, 'id');
    if (id && fits(id) && !setHas(seenIds, id)) {
      setAdd(seenIds, id);
      append(pending.ids, id);
    }
  }
};
// The first `count` names of `list`, taken out of it.
function take(list, count) {
  const taken = [], kept = [];
  for (let i = 0; i < list.length; ++i) { append(i < count ? taken : kept, list[i]); }
  return [taken, kept];
}
const report = () => {
  reportScheduled = false;
  if (CC.generichide || (!pending.classes.length && !pending.ids.length)) { return; }
  const batch = CC.maxClassIdNamesPerReport;
  const classes = take(pending.classes, batch), ids = take(pending.ids, batch);
  pending = {__proto__: null, classes: classes[1], ids: ids[1]};
  callFunction(hiddenClassIdSelectors, worker,
               callFunction(jsonStringify, JSON, {__proto__: null, classes: classes[0], ids: ids[0]}));
  if (pending.classes.length || pending.ids.length) { scheduleReport(); }
};
const scheduleReport = () => {
  if (reportScheduled) { return; }
  reportScheduled = true;
  later(report, CC.fetchNewClassIdRulesThrottlingMs || 0);
};

// Whether every link and source inside `element` is first-party (and
// there is at least one).
const showsOnlyFirstPartyContent = element => {
  const nodes = [element];
  const below = querySelectorAllIn(element, '[href],[src]');
  for (let i = 0; i < below.length; ++i) { append(nodes, below[i]); }
  let urls = 0;
  for (let i = 0; i < nodes.length; ++i) {
    const url = getAttributeOf(nodes[i], 'href') || getAttributeOf(nodes[i], 'src');
    if (!url) { continue; }
    ++urls;
    if (!callFunction(isFirstPartyUrl, worker, url)) { return false; }
  }
  return urls > 0;
};
// The browser's optional marks around the bundle's own phases (present
// only while it measures them).
const beginOf = name => worker['on' + name + 'Begin'];
const marked = (name, run) => {
  const begin = beginOf(name);
  if (typeof begin !== 'function') { return run(); }
  const mark = callFunction(begin, worker);
  try { return run(); } finally { callFunction(worker['on' + name + 'End'], worker, mark); }
};
// Generic rules stay only where they hide something that is not the
// site's own content.
const pumpQueue = () => marked('QuerySelectors', () => {
  const queue = CC.firstRunQueue;
  if (CC.hide1pContent) { callFunction(SetOf.prototype.clear, queue); return; }
  const selectors = [];
  setForEach(queue, selector => { append(selectors, selector); });
  for (let s = 0; s < selectors.length; ++s) {
    const selector = selectors[s];
    setDelete(queue, selector);
    let elements;
    try { elements = documentQuerySelectorAll(doc, selector); } catch (e) { continue; }
    let firstParty = elements.length > 0;
    for (let i = 0; firstParty && i < elements.length; ++i) {
      firstParty = showsOnlyFirstPartyContent(elements[i]);
    }
    if (!firstParty) { continue; }
    const index = mapGet(CC.allSelectorsToRules, selector);
    const sheet = CC.cosmeticStyleSheet;
    const rules = sheet.cssRules;
    if (index === undefined || index >= rules.length || rules[index].selectorText !== selector) {
      continue;
    }
    let text = '';
    for (let i = 0; i < rules.length; ++i) {
      if (i !== index) { text += (text ? '\n' : '') + rules[i].cssText; }
    }
    sheet.replaceSync(text);
    callFunction(MapOf.prototype.clear, CC.allSelectorsToRules);
    const kept = sheet.cssRules;
    for (let i = 0; i < kept.length; ++i) { mapSet(CC.allSelectorsToRules, kept[i].selectorText, i); }
  }
});
// The queue is looked at from a task of its own, off the document's
// start.
let pumpScheduled = false;
CC.tryScheduleQueuePump = () => {
  if (pumpScheduled) { return; }
  pumpScheduled = true;
  later(() => { pumpScheduled = false; pumpQueue(); }, 0);
};

// The names already in the document go in the first task after the
// document's start, and what the parser added by the time it is done at
// once then (the load waits for the answer); later ones in batches.
later(() => { collect(doc); report(); }, 0);
doc.addEventListener('DOMContentLoaded', () => { collect(doc); report(); });
const observer = new MutationObserverOf(records => marked('HandleMutations', () => {
  // An added node whose parent was collected here is collected already: a
  // chain built a child at a time is then one walk, not one per level.
  const collected = new SetOf();
  for (let i = 0; i < records.length; ++i) {
    const record = records[i];
    const added = record.addedNodes;
    for (let j = 0; j < added.length; ++j) {
      const node = added[j];
      if (node.nodeType !== 1) { continue; }
      if (!setHas(collected, parentOf(node))) { collect(node); }
      setAdd(collected, node);
    }
    if (record.type === 'attributes' && record.target.nodeType === 1) { collect(record.target); }
  }
  scheduleReport();
}));
observe(observer, doc, {__proto__: null, childList: true, subtree: true, attributes: true});
