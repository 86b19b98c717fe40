#include "browser/resources/shields/shields_panel_resources.h"

#include "browser/resources/shields/shields_resource_ids.h"

namespace talvex_shields_resources {

const ShieldsPanelImage kShieldsPanelImages[3] = {
    {"08d9f6e84121fc8608edc9c68b7908ee.svg", IDR_SHIELDS_PANEL_UP_SVG},
    {"4fb1fa6b679193cf318f1dfae173e5d0.svg", IDR_SHIELDS_PANEL_DOWN_SVG},
    {"e3e2a8b3a11d27e534c14a38092a64b6.svg", IDR_SHIELDS_PANEL_REPORT_SVG},
};

const char kShieldsPanelHtml[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Shields</title>
<script src="strings.js"></script></head>
<body>
<header><img id="favicon" alt=""><span id="host"></span></header>
<section id="status"><img id="state-icon" src="08d9f6e84121fc8608edc9c68b7908ee.svg" alt=""
  width="24" height="24"><span id="state"></span></section>
<p><span id="count">0</span> <span id="count-label"></span></p>
<button id="toggle" type="button"></button>
<section id="site-settings">
  <div id="cookies"><button id="cookies-0" type="button"></button><button id="cookies-1"
    type="button"></button><button id="cookies-2" type="button"></button></div>
  <div id="upgrade"><button id="upgrade-0" type="button"></button><button id="upgrade-1"
    type="button"></button><button id="upgrade-2" type="button"></button></div>
  <button id="forget-storage" type="button"></button>
  <img id="report-icon" src="e3e2a8b3a11d27e534c14a38092a64b6.svg" alt="" width="16"
    height="16"><button id="report-site" type="button"
    aria-describedby="report-site-desc"></button>
  <span id="report-site-desc"></span>
</section>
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
const char kShieldsPanelScriptLicensePath[] = "talvex_shields_panel.bundle.js.LICENSE.txt";
const char kShieldsPanelScriptLicense[] =
    "The shields panel's script is part of Talvex Browser and under its licence.\n";

// The page keeps the last record the browser sent and draws it; its buttons
// ask the browser, which reloads the site and sends the next record.
const char kShieldsPanelScript[] = R"(
(function() {
  'use strict';
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  const text = (key) => strings[key] || key;
  const byId = (id) => document.getElementById(id);
  let current = null;
  let currentSettings = null;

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
    // The site's icon, from the profile's icon source; a new address only
    // when the browser asks for a fresh icon.
    if (byId('favicon').getAttribute('src') !== info.faviconUrl) {
      byId('favicon').setAttribute('src', info.faviconUrl);
    }
    byId('state').textContent =
        info.isShieldsEnabled ? text('zelkoShieldsUp') : text('zelkoShieldsDown');
    byId('state-icon').setAttribute('src', info.isShieldsEnabled
        ? '08d9f6e84121fc8608edc9c68b7908ee.svg' : '4fb1fa6b679193cf318f1dfae173e5d0.svg');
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
    // The site's levels are asked for with each record: a record follows
    // every change (the reload it causes, or the tab it moved to).
    shieldsPanel.getSiteSettings(drawSettings);
  }

  // Each row's buttons, the pressed one the site's level.
  function pressOne(prefix, level) {
    for (let i = 0; i < 3; ++i) {
      byId(prefix + i).setAttribute('aria-pressed', String(i === level));
    }
  }

  function drawSettings(settings) {
    currentSettings = settings;
    pressOne('cookies-', settings.cookiesLevel);
    pressOne('upgrade-', settings.httpsUpgradeMode);
    byId('forget-storage').setAttribute('aria-pressed',
                                        String(settings.isForgetFirstPartyStorageEnabled));
    document.body.setAttribute('data-settings',
        settings.cookiesLevel + ' ' + settings.httpsUpgradeMode + ' ' +
        (settings.isForgetFirstPartyStorageEnabled ? 'forget' : 'keep'));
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
  const cookieTexts = ['zelkoShieldsThirdPartyCookiesBlocked', 'zelkoShieldsCookiesBlockAll',
                       'zelkoShieldsCookiesAllowedAll'];
  const upgradeTexts = ['zelkoShieldsHttpsUpgradeModeStrict',
                        'zelkoShieldsHttpsUpgradeModeStandard',
                        'zelkoShieldsHttpsUpgradeModeDisabled'];
  for (let i = 0; i < 3; ++i) {
    byId('cookies-' + i).textContent = text(cookieTexts[i]);
    byId('cookies-' + i).addEventListener('click', () => {
      shieldsPanel.setCookiesLevel(i);
      shieldsPanel.getSiteSettings(drawSettings);
    });
    byId('upgrade-' + i).textContent = text(upgradeTexts[i]);
    byId('upgrade-' + i).addEventListener('click', () => {
      shieldsPanel.setHttpsUpgradeMode(i);
      shieldsPanel.getSiteSettings(drawSettings);
    });
  }
  byId('forget-storage').textContent = text('zelkoShieldsForgetFirstPartyStorage');
  // After each setter the page asks again for what now stands (answered
  // after the setter, on the same pipe): a reload the level causes may
  // never commit (a strict level with no HTTPS server), and then no record
  // follows.
  byId('forget-storage').addEventListener('click', () => {
    if (!currentSettings) return;
    shieldsPanel.setForgetFirstPartyStorage(!currentSettings.isForgetFirstPartyStorageEnabled);
    shieldsPanel.getSiteSettings(drawSettings);
  });

  byId('report-site').textContent = text('zelkoShieldsReportSite');
  byId('report-site-desc').textContent = text('zelkoShieldsReportSiteDesc');
  byId('report-site').addEventListener('click', () => shieldsPanel.reportSite());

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
