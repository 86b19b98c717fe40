#include "browser/resources/shields/shields_panel_resources.h"

namespace talvex_shields_resources {

const char kShieldsPanelHtml[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Shields</title>
<script src="strings.js"></script></head>
<body>
<header><img id="favicon" alt=""><span id="host"></span></header>
<section id="status"><span id="state"></span></section>
<p><span id="count">0</span> <span id="count-label"></span></p>
<button id="toggle" type="button"></button>
<details id="advanced">
  <summary id="advanced-label"></summary>
  <h3 id="ads-label"></h3><ul id="ads"></ul>
  <h3 id="upgrades-label"></h3><ul id="upgrades"></ul>
  <h3 id="scripts-label"></h3><ul id="scripts"></ul>
  <button id="allow-scripts" type="button"></button>
  <h3 id="allowed-label"></h3><ul id="allowed"></ul>
  <button id="block-scripts" type="button"></button>
  <h3 id="fingerprinting-label"></h3><ul id="fingerprinting"></ul>
</details>
<script src="talvex_shields_panel.bundle.js"></script>
</body></html>
)";

const char kShieldsPanelScriptPath[] = "talvex_shields_panel.bundle.js";

// The page keeps the last record the browser sent and draws it; its buttons
// ask the browser, which reloads the site and sends the next record.
const char kShieldsPanelScript[] = R"(
(function() {
  'use strict';
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  const text = (key) => strings[key] || key;
  const byId = (id) => document.getElementById(id);
  let current = null;

  function fillList(id, urls) {
    const list = byId(id);
    while (list.firstChild) list.removeChild(list.firstChild);
    for (const url of urls) {
      const item = document.createElement('li');
      item.textContent = url;
      list.appendChild(item);
    }
  }

  function originsOf(urls) {
    const origins = [];
    for (const url of urls) {
      const match = /^[a-z][a-z0-9+.-]*:\/\/[^\/?#]+/i.exec(url);
      if (match && origins.indexOf(match[0]) < 0) origins.push(match[0]);
    }
    return origins;
  }

  function draw(info) {
    current = info;
    byId('host').textContent = info.host;
    byId('state').textContent =
        info.isShieldsEnabled ? text('zelkoShieldsUp') : text('zelkoShieldsDown');
    byId('count').textContent = String(info.totalBlockedResources);
    byId('count-label').textContent = text('zelkoShieldsBlockedNote');
    byId('toggle').textContent = info.isShieldsEnabled ? text('zelkoShieldsDown')
                                                       : text('zelkoShieldsUp');
    byId('toggle').disabled = info.isShieldsManaged;
    fillList('ads', info.adsList);
    fillList('upgrades', info.httpUpgradesList);
    fillList('scripts', info.blockedScriptsList);
    fillList('allowed', info.allowedScriptsList);
    fillList('fingerprinting', info.fingerprintingList);
    document.body.setAttribute('data-shields', info.isShieldsEnabled ? 'up' : 'down');
  }

  byId('advanced-label').textContent = text('zelkoShieldsAdvancedCtrls');
  byId('ads-label').textContent = text('zelkoShieldsTrackersAndAds');
  byId('upgrades-label').textContent = text('zelkoShieldsConnectionsUpgraded');
  byId('scripts-label').textContent = text('zelkoShieldsBlockedScriptsLabel');
  byId('allowed-label').textContent = text('zelkoShieldsAllowedScriptsLabel');
  byId('fingerprinting-label').textContent = text('zelkoShieldsFingerprintingBlocked');
  byId('allow-scripts').textContent = text('zelkoShieldsAllowScriptsAll');
  byId('block-scripts').textContent = text('zelkoShieldsBlockScriptsAll');
  if (strings.isAdvancedViewEnabled) byId('advanced').open = true;

  byId('toggle').addEventListener('click', () => {
    if (current) shieldsPanel.setShieldsEnabled(!current.isShieldsEnabled);
  });
  byId('allow-scripts').addEventListener('click', () => {
    if (current) shieldsPanel.allowScriptsOnce(originsOf(current.blockedScriptsList));
  });
  byId('block-scripts').addEventListener('click', () => {
    if (current) shieldsPanel.revokeAllowedScripts(originsOf(current.allowedScriptsList));
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') shieldsPanel.closePanel();
  });
  shieldsPanel.connect(draw);
})();
)";

}  // namespace talvex_shields_resources
