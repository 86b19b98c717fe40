/*
 * Holds the page script of cosmetic filtering as one string literal and gives it out by reference.
 * Run in a page, the script gathers class and id names it has not seen before and sends them in
 * batches to cf_worker. It does so from a zero-delay task, again at DOMContentLoaded, and after
 * that from a throttled timer set by a mutation observer. window.content_cosmetic must exist
 * before the script runs, as its first statements read it and its limits and flags steer the
 * reporting.
 */
#include "components/cosmetic_filters/renderer/content_script_bundle.h"

namespace cosmetic_filters {
namespace {

// A raw literal, so backslashes such as those in /\s+/ reach the script unchanged; the script must
// not contain a closing parenthesis directly followed by a double quote, which would end the
// literal. A report takes up to maxClassIdNamesPerReport names from each list and schedules
// another while some remain: with a limit of 100, 250 new classes go as 100, 100 and 50.
// reportScheduled keeps the throttled timers to one at a time. Names over the length limit are
// dropped, and with generichide set nothing is sent.
constexpr char kBundle[] = R"((function() {
  const CC = window.content_cosmetic;
  if (!CC.cosmeticStyleSheet) {
    CC.cosmeticStyleSheet = new CSSStyleSheet();
    CC.allSelectorsToRules = new Map();
    CC.firstRunQueue = new Set();
  }
  const seenClasses = new Set();
  const seenIds = new Set();
  let pending = {classes: [], ids: []};
  let reportScheduled = false;

  // The browser takes a bounded question: no filter names a longer class
  // or id, and a page's new names go in batches.
  const fits = (name) => typeof name === 'string' && name.length <= CC.maxClassIdNameLength;
  // Names of classes and ids not reported yet, below `root`.
  const collect = (root) => {
    const elements = [];
    if (root.nodeType === 1) elements.push(root);
    for (const element of root.querySelectorAll('[class],[id]')) elements.push(element);
    for (const element of elements) {
      for (const name of (element.className || '').split(/\s+/)) {
        if (name && fits(name) && !seenClasses.has(name)) {
          seenClasses.add(name);
          pending.classes.push(name);
        }
      }
      const id = element.id;
      if (id && fits(id) && !seenIds.has(id)) { seenIds.add(id); pending.ids.push(id); }
    }
  };
  const report = () => {
    reportScheduled = false;
    if (CC.generichide || (!pending.classes.length && !pending.ids.length)) return;
    const batch = CC.maxClassIdNamesPerReport;
    const message = JSON.stringify({classes: pending.classes.splice(0, batch),
                                    ids: pending.ids.splice(0, batch)});
    cf_worker.hiddenClassIdSelectors(message);
    if (pending.classes.length || pending.ids.length) scheduleReport();
  };
  const scheduleReport = () => {
    if (reportScheduled) return;
    reportScheduled = true;
    setTimeout(report, CC.fetchNewClassIdRulesThrottlingMs || 0);
  };

  // Whether every link and source inside `element` is first-party (and
  // there is at least one).
  const showsOnlyFirstPartyContent = (element) => {
    const urls = [];
    for (const node of [element, ...element.querySelectorAll('[href],[src]')]) {
      const url = node.getAttribute && (node.getAttribute('href') || node.getAttribute('src'));
      if (url) urls.push(url);
    }
    return urls.length > 0 && urls.every(url => cf_worker.isFirstPartyUrl(url));
  };
  // Generic rules stay only where they hide something that is not the
  // site's own content.
  // The browser's optional marks around the bundle's own phases (present
  // only while it measures them).
  const marked = (name, run) => {
    const begin = cf_worker['on' + name + 'Begin'];
    if (typeof begin !== 'function') return run();
    const mark = begin();
    try { return run(); } finally { cf_worker['on' + name + 'End'](mark); }
  };
  const pumpQueue = () => marked('QuerySelectors', () => {
    if (CC.hide1pContent) { CC.firstRunQueue.clear(); return; }
    for (const selector of CC.firstRunQueue) {
      CC.firstRunQueue.delete(selector);
      let elements;
      try { elements = document.querySelectorAll(selector); } catch (e) { continue; }
      if (elements.length && elements.every(showsOnlyFirstPartyContent)) {
        const index = CC.allSelectorsToRules.get(selector);
        const rules = CC.cosmeticStyleSheet.rules;
        if (index !== undefined && index < rules.length &&
            rules[index].selectorText === selector) {
          CC.cosmeticStyleSheet.replaceSync(rules.filter((rule, i) => i !== index)
              .map(rule => rule.cssText).join('\n'));
          CC.allSelectorsToRules.clear();
          CC.cosmeticStyleSheet.rules.forEach((rule, i) =>
              CC.allSelectorsToRules.set(rule.selectorText, i));
        }
      }
    }
  });
  // The queue is looked at from a task of its own, off the document's
  // start.
  let pumpScheduled = false;
  CC.tryScheduleQueuePump = () => {
    if (pumpScheduled) return;
    pumpScheduled = true;
    setTimeout(() => { pumpScheduled = false; pumpQueue(); }, 0);
  };

  // The names already in the document go in the first task after the
  // document's start, and what the parser added by the time it is done at
  // once then (the load waits for the answer); later ones in batches.
  setTimeout(() => { collect(document); report(); }, 0);
  document.addEventListener('DOMContentLoaded', () => { collect(document); report(); });
  new MutationObserver(records => marked('HandleMutations', () => {
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.nodeType === 1) collect(node);
      }
      if (record.type === 'attributes' && record.target.nodeType === 1) collect(record.target);
    }
    scheduleReport();
  })).observe(document, {childList: true, subtree: true, attributes: true});
})();
)";

}  // namespace

// Safe to call from several threads, since the language guarantees that a function-local static is
// initialized once. The text is copied from the literal on the first call only.
const std::string& ContentScriptBundle() {
  // Allocated and deliberately never freed, so no destructor runs at exit and the returned
  // reference stays valid for the life of the process.
  static const std::string* const bundle = new std::string(kBundle);
  return *bundle;
}

}  // namespace cosmetic_filters
