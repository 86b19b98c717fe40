/*
 * Holds the content filtering settings page: regional filter lists, custom filters and list
 * subscriptions. The page sends named messages through redoze.send and gets its answers as calls
 * to functions the script puts on window.talvex_adblock, not as promises. On load the script fills
 * in the texts, defines those functions, then asks for the custom filters, the subscriptions and
 * the regional lists. Later clicks send further messages, and the lists are redrawn from whatever
 * the browser calls back with.
 */
#include "browser/resources/shields/ad_block_settings_resources.h"

namespace talvex_shields_resources {

// The script finds its elements by id and throws on one that is missing, so ids must change in
// both strings. The script's src is kAdBlockSettingsScriptPath with a leading slash.
std::string AdBlockSettingsHtml() {
  // An element with data-text has its whole text content replaced by the load-time string of that
  // name, so the attribute belongs only on elements without child elements. The text inside is the
  // fallback, and an element left empty here stays empty without its string. The subscriptions
  // table holds just the column headings; the script draws the entries as items of the list below
  // it.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Content filtering</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<h1 id="title">Content filtering</h1>
<p id="message"></p>
<section id="filter-lists">
  <h2 id="filter-lists-title" data-text="additionalFiltersTitle">Filter lists</h2>
  <p id="filter-lists-warning" data-text="additionalFiltersWarning"></p>
  <ul id="regional-lists"></ul>
</section>
<section id="custom-filters">
  <h2 id="custom-filters-title" data-text="customFiltersTitle">Create custom filters</h2>
  <p id="custom-filters-instructions" data-text="customFiltersInstructions"></p>
  <textarea id="custom-filters-text"></textarea>
  <button id="save-custom-filters" type="button" data-text="adblockSaveChangesButtonLabel">Save changes</button>
</section>
<section id="subscriptions">
  <h2 id="subscriptions-title" data-text="customListSubscriptionsTitle">Filter list subscriptions</h2>
  <p id="subscriptions-instructions" data-text="customListSubscriptionsInstructions"></p>
  <p id="subscriptions-disclaimer" data-text="customListSubscriptionsDisclaimer"></p>
  <input id="subscription-url">
  <button id="add-subscription" type="button" data-text="customListSubscriptionsSubmitNewSubscription">Add filter list</button>
  <table><thead><tr><th data-text="customListSubscriptionsTableFilterListColumn">Filter list</th>
    <th data-text="customListSubscriptionsTableLastUpdatedColumn">Last updated</th></tr></thead></table>
  <ul id="subscription-list"></ul>
</section>
<script src="/talvex_adblock.bundle.js"></script>
</body></html>
)html";
}

// The page becomes ready once both the custom filters and the regional lists have arrived, in
// either order; subscriptions are not waited for. Saving keeps the text in savedText, sends it,
// then asks for the stored text back. The next onGetCustomFilters call is taken as the answer to
// that save: it compares the two strings exactly, notes saved or not saved, and leaves the text
// box alone. With savedText null, the same call fills the text box instead. The window functions
// must be defined before the first send, since the answers arrive through them.
std::string AdBlockSettingsScript() {
  // A subscription counts as failed when it has been attempted and the last attempt is not the
  // last success: attempt 200 with success 100 is failed, 200 with 200 shows the update time, and
  // 0 with 0 shows the never-updated text. Times are milliseconds since the epoch, as Date takes
  // them, and print in UTC. A regional list click asks for the lists again, while subscription
  // buttons rely on the browser calling onGetListSubscriptions. A new subscription address is
  // trimmed, an empty one is ignored, and the field is cleared only after the send, so it keeps
  // its text if the send throws.
  return R"js((function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  const text = (key, fallback) => strings[key] || fallback;
  const state = {subscriptionPushes: 0, saves: 0, subscriptions: [], regionalLists: []};
  window.adblockPageState = state;

  // Every element naming a load-time string shows it; one the browser did
  // not send keeps the text the document was written with.
  for (const element of document.querySelectorAll('[data-text]')) {
    const value = strings[element.getAttribute('data-text')];
    if (value) element.textContent = value;
  }
  const placeholder = strings.customListSubscriptionsEnterSubscriptionUrlPlaceholder;
  if (placeholder) $('subscription-url').setAttribute('placeholder', placeholder);

  function note(message) { $('message').textContent = message; }
  function clear(list) { while (list.firstChild) list.removeChild(list.firstChild); }
  function button(label, action, onClick) {
    const b = document.createElement('button');
    b.setAttribute('type', 'button');
    b.setAttribute('data-action', action);
    b.textContent = label;
    b.addEventListener('click', onClick);
    return b;
  }
  function when(time) {
    return time > 0 ? text('adblockLastUpdated', 'Last updated') + ' ' + new Date(time).toISOString()
                    : text('adblockNeverUpdated', 'Never updated');
  }
  // The browser's side of the page: "talvex_adblock.<name>" with `args`.
  function send(name, ...args) { redoze.send('talvex_adblock.' + name, args); }

  // What is still to arrive before the page is drawn.
  const waitingFor = new Set(['customFilters', 'regionalLists']);
  function arrived(what) {
    waitingFor.delete(what);
    if (waitingFor.size === 0) document.body.setAttribute('data-state', 'ready');
  }
  // The text the page saved and asks back to see whether it was stored.
  let savedText = null;

  function drawSubscriptions(subscriptions) {
    state.subscriptions = subscriptions;
    ++state.subscriptionPushes;
    const list = $('subscription-list');
    clear(list);
    for (const s of subscriptions) {
      const li = document.createElement('li');
      li.setAttribute('data-url', s.subscription_url);
      li.setAttribute('data-enabled', String(s.enabled));
      li.setAttribute('data-updated', String(s.last_successful_update_attempt));
      const failed = s.last_update_attempt > 0 &&
          s.last_update_attempt !== s.last_successful_update_attempt;
      li.setAttribute('data-failed', String(failed));
      const label = document.createElement('span');
      label.textContent = (s.title || s.subscription_url) + ' - ' +
          (failed ? text('adblockUpdateFailed', 'The last update failed')
                  : when(s.last_successful_update_attempt));
      li.appendChild(label);
      const toggle = document.createElement('input');
      toggle.setAttribute('type', 'checkbox');
      toggle.setAttribute('data-action', 'toggle');
      toggle.checked = s.enabled;
      toggle.addEventListener('click', () => send('setSubscriptionEnabled', s.subscription_url, !s.enabled));
      li.appendChild(toggle);
      li.appendChild(button(text('customListSubscriptionsTriggerUpdate', 'Update now'), 'refresh',
                            () => send('refreshSubscription', s.subscription_url)));
      li.appendChild(button(text('customListSubscriptionsViewListSource', 'View source'), 'view',
                            () => send('viewSubscriptionSource', s.subscription_url)));
      li.appendChild(button(text('customListSubscriptionsUnsubscribe', 'Unsubscribe'), 'delete',
                            () => send('deleteSubscription', s.subscription_url)));
      list.appendChild(li);
    }
  }

  function drawRegionalLists(lists) {
    state.regionalLists = lists;
    const list = $('regional-lists');
    clear(list);
    for (const entry of lists) {
      const li = document.createElement('li');
      li.setAttribute('data-uuid', entry.uuid);
      li.setAttribute('data-enabled', String(entry.enabled));
      const toggle = document.createElement('input');
      toggle.setAttribute('type', 'checkbox');
      toggle.checked = entry.enabled;
      toggle.addEventListener('click', () => {
        send('enableFilterList', entry.uuid, !entry.enabled);
        send('getRegionalLists');
      });
      li.appendChild(toggle);
      const label = document.createElement('span');
      label.textContent = entry.title + (entry.desc ? ' - ' + entry.desc : '');
      li.appendChild(label);
      list.appendChild(li);
    }
    document.body.setAttribute('data-regional-lists', String(lists.length));
  }

  // The functions the browser calls.
  window.talvex_adblock = {
    onGetCustomFilters(customFilters) {
      if (savedText !== null) {
        // The answer to a save: stored when the browser now holds it.
        const stored = customFilters === savedText;
        savedText = null;
        ++state.saves;
        note(stored ? 'saved' : 'not saved');
        document.body.setAttribute('data-saves', String(state.saves));
        return;
      }
      $('custom-filters-text').value = customFilters;
      arrived('customFilters');
    },
    onGetRegionalLists(lists) {
      drawRegionalLists(lists);
      arrived('regionalLists');
    },
    onGetListSubscriptions(subscriptions) { drawSubscriptions(subscriptions); },
  };

  function saveCustomFilters() {
    savedText = $('custom-filters-text').value;
    send('updateCustomFilters', savedText);
    send('getCustomFilters');
  }

  function addSubscription() {
    const url = $('subscription-url').value.trim();
    if (!url) return;
    send('submitNewSubscription', url);
    $('subscription-url').value = '';
  }

  const guarded = (f) => () => { try { f(); } catch (e) { note('failed: ' + e.message); } };
  $('save-custom-filters').addEventListener('click', guarded(saveCustomFilters));
  $('add-subscription').addEventListener('click', guarded(addSubscription));
  try {
    document.body.setAttribute('data-step', 'lists');
    send('getCustomFilters');
    send('getListSubscriptions');
    send('getRegionalLists');
  } catch (e) {
    note('failed: ' + e.message);
    document.body.setAttribute('data-state', 'failed');
  }
})();
)js";
}

std::string AdBlockSettingsScriptLicense() {
  // Plain text for kAdBlockSettingsScriptLicensePath, ending in a newline.
  return "The ad-block settings page's script is the browser's own; no third-party code.\n";
}

}  // namespace talvex_shields_resources
