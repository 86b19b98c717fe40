#include "browser/resources/shields/ad_block_settings_resources.h"

namespace talvex_shields_resources {

std::string AdBlockSettingsHtml() {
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

std::string AdBlockSettingsScript() {
  return R"js((function () {
  'use strict';
  const M = 'zelko_shields.mojom.';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  const text = (key, fallback) => strings[key] || fallback;
  const state = {subscriptionPushes: 0, saves: 0, subscriptions: []};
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

  let handler = null;

  function drawSubscriptions(subscriptions) {
    state.subscriptions = subscriptions;
    ++state.subscriptionPushes;
    const list = $('subscription-list');
    clear(list);
    for (const s of subscriptions) {
      const li = document.createElement('li');
      li.setAttribute('data-url', s.subscriptionUrl);
      li.setAttribute('data-enabled', String(s.enabled));
      li.setAttribute('data-updated', String(s.lastSuccessfulUpdateAttempt));
      const failed = s.lastUpdateAttempt > 0 &&
          s.lastUpdateAttempt !== s.lastSuccessfulUpdateAttempt;
      li.setAttribute('data-failed', String(failed));
      const label = document.createElement('span');
      label.textContent = (s.title || s.subscriptionUrl) + ' - ' +
          (failed ? text('adblockUpdateFailed', 'The last update failed')
                  : when(s.lastSuccessfulUpdateAttempt));
      li.appendChild(label);
      const toggle = document.createElement('input');
      toggle.setAttribute('type', 'checkbox');
      toggle.setAttribute('data-action', 'toggle');
      toggle.checked = s.enabled;
      toggle.addEventListener('click', () => {
        handler.setSubscriptionEnabled(s.subscriptionUrl, !s.enabled);
      });
      li.appendChild(toggle);
      li.appendChild(button(text('customListSubscriptionsTriggerUpdate', 'Update now'), 'refresh',
                            () => handler.refreshSubscription(s.subscriptionUrl)));
      li.appendChild(button(text('customListSubscriptionsViewListSource', 'View source'), 'view',
                            () => handler.viewSubscriptionSource(s.subscriptionUrl)));
      li.appendChild(button(text('customListSubscriptionsUnsubscribe', 'Unsubscribe'), 'delete',
                            () => handler.deleteSubscription(s.subscriptionUrl)));
      list.appendChild(li);
    }
  }

  async function drawRegionalLists() {
    const {lists} = await handler.getRegionalLists();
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
        handler.enableFilterList(entry.uuid, !entry.enabled);
        drawRegionalLists().catch((e) => note('failed: ' + e.message));
      });
      li.appendChild(toggle);
      const label = document.createElement('span');
      label.textContent = entry.title + (entry.desc ? ' - ' + entry.desc : '');
      li.appendChild(label);
      list.appendChild(li);
    }
    document.body.setAttribute('data-regional-lists', String(lists.length));
  }

  async function saveCustomFilters() {
    const {stored} = await handler.updateCustomFilters($('custom-filters-text').value);
    ++state.saves;
    note(stored ? 'saved' : 'not saved');
    document.body.setAttribute('data-saves', String(state.saves));
  }

  function addSubscription() {
    const url = $('subscription-url').value.trim();
    if (!url) return;
    handler.submitNewSubscription(url);
    $('subscription-url').value = '';
  }

  async function start() {
    const factory = mojoBridge.getInterface(M + 'AdBlockSettingsPageHandlerFactory');
    const pipe = mojoBridge.newPipe(M + 'AdBlockSettingsPageHandler');
    handler = pipe.remote;
    const page = mojoBridge.newReceiver(M + 'AdBlockSettingsPage', {
      onGetListSubscriptions(subscriptions) { drawSubscriptions(subscriptions); },
    });
    factory.createPageHandler(page, pipe.receiver);
    document.body.setAttribute('data-step', 'filters');
    const {customFilters} = await handler.getCustomFilters();
    document.body.setAttribute('data-step', 'lists');
    $('custom-filters-text').value = customFilters;
    handler.getListSubscriptions();
    await drawRegionalLists();
    document.body.setAttribute('data-state', 'ready');
  }

  const guarded = (f) => () => { Promise.resolve().then(f).catch((e) => note('failed: ' + e.message)); };
  $('save-custom-filters').addEventListener('click', guarded(saveCustomFilters));
  $('add-subscription').addEventListener('click', guarded(addSubscription));
  start().catch((e) => { note('failed: ' + e.message); document.body.setAttribute('data-state', 'failed'); });
})();
)js";
}

std::string AdBlockSettingsScriptLicense() {
  return "The ad-block settings page's script is the browser's own; no third-party code.\n";
}

}  // namespace talvex_shields_resources
