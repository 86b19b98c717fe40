/*
 * Holds the Shields panel, the bubble that shows and changes the protection of the current site:
 * its document, script, licence text and image table. The script registers draw through
 * shieldsPanel.connect, and each record the browser sends is drawn and followed by a request for
 * the site's levels, which drawSettings shows. The first record also makes the page ask for the
 * bubble to be shown. Clicks go back through shieldsPanel, and handlers that need the last record
 * or levels do nothing until those have arrived.
 */
#include "browser/resources/shields/shields_panel_resources.h"

#include "browser/resources/shields/shields_resource_ids.h"

namespace talvex_shields_resources {

// Ties the image paths the panel asks for to their resource ids. The paths are repeated as plain
// text elsewhere: the up icon in both the document and the script, the down icon in the script
// alone, the report icon in the document alone. Renaming one here means changing each of those
// places, or the image fails to load. A const at namespace scope is local to its file in C++
// unless an extern declaration comes before it, so this array and the strings below are visible to
// other files only through such a declaration.
const ShieldsPanelImage kShieldsPanelImages[3] = {
    {"08d9f6e84121fc8608edc9c68b7908ee.svg", IDR_SHIELDS_PANEL_UP_SVG},
    {"4fb1fa6b679193cf318f1dfae173e5d0.svg", IDR_SHIELDS_PANEL_DOWN_SVG},
    {"e3e2a8b3a11d27e534c14a38092a64b6.svg", IDR_SHIELDS_PANEL_REPORT_SVG},
};

// The literal has no custom delimiter, so it ends at the first closing parenthesis followed by a
// double quote; that pair must not appear in the text. Rows of three levels use ids ending in 0, 1
// and 2, which the script builds from a prefix and an index. A missing id makes it throw while it
// sets up, before it connects to the browser. The starting state agrees with itself: simple view,
// advanced section hidden, switch unchecked. The labels are empty until the script fills them, and
// strings.js must load first because the script reads loadTimeData as it starts.
const char kShieldsPanelHtml[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Shields</title>
<script src="strings.js"></script></head>
<body data-view="simple">
<header><img id="favicon" alt=""><span id="host"></span></header>
<section id="status"><img id="state-icon" src="08d9f6e84121fc8608edc9c68b7908ee.svg" alt=""
  width="24" height="24"><span id="state"></span></section>
<p><span id="count">0</span> <span id="count-label"></span></p>
<button id="toggle" type="button"></button>
<p id="managed" hidden></p>
<p id="down-desc" hidden></p>
<img id="report-icon" src="e3e2a8b3a11d27e534c14a38092a64b6.svg" alt="" width="16"
  height="16"><button id="report-site" type="button"
  aria-describedby="report-site-desc"></button>
<span id="report-site-desc"></span>
<button id="advanced-toggle" type="button" role="switch" aria-checked="false"
  aria-controls="advanced"><span id="advanced-label"></span></button>
<section id="advanced" hidden>
  <p id="settings-description"></p>
  <div id="trackers"><span id="trackers-label"></span>
    <button id="trackers-0" type="button"></button><button id="trackers-1"
    type="button"></button><button id="trackers-2" type="button"></button></div>
  <div id="upgrade"><span id="upgrade-label"></span>
    <button id="upgrade-0" type="button"></button><button id="upgrade-1"
    type="button"></button><button id="upgrade-2" type="button"></button></div>
  <div id="scripts-switch"><span id="scripts-switch-label"></span>
    <button id="scripts-blocked" type="button" role="switch"
    aria-checked="false"></button></div>
  <div id="fingerprinting-level"><span id="fingerprinting-level-label"></span>
    <button id="fingerprinting-0" type="button"></button><button id="fingerprinting-1"
    type="button"></button><button id="fingerprinting-2" type="button"></button></div>
  <div id="cookies">
    <button id="cookies-0" type="button"></button><button id="cookies-1"
    type="button"></button><button id="cookies-2" type="button"></button></div>
  <button id="forget-storage" type="button"></button>
  <h3 id="ads-label"></h3><ul id="ads"></ul>
  <h3 id="upgrades-label"></h3><ul id="upgrades"></ul>
  <h3 id="scripts-label"></h3><ul id="scripts"></ul>
  <button id="allow-scripts" type="button"></button>
  <h3 id="allowed-label"></h3><ul id="allowed"></ul>
  <button id="block-scripts" type="button"></button>
  <h3 id="fingerprinting-label"></h3><ul id="fingerprinting"></ul>
</section>
<script src="talvex_shields_panel.bundle.js"></script>
</body></html>
)";

// Must equal the src of the last script tag in the document above. That script sets its texts and
// click handlers before it calls connect, so the first record finds the page complete. The button
// index is the level sent and the level compared: level 1 in the trackers row presses trackers-1
// and releases the other two, and a level outside 0 to 2 presses none. The cookies row has its own
// order, with third-party blocking at 0, blocking all at 1 and allowing all at 2, so its labels
// cannot be reordered without changing what a click sets.
const char kShieldsPanelScriptPath[] = "talvex_shields_panel.bundle.js";
// The script path with .LICENSE.txt added, so renaming the script means changing both constants.
// These are char arrays rather than functions returning std::string: sizeof counts the terminating
// null as well, and the length of the text is one less.
const char kShieldsPanelScriptLicensePath[] = "talvex_shields_panel.bundle.js.LICENSE.txt";
// The licence text stands apart from the script, which follows as its own literal and also ends at
// the first closing parenthesis followed by a double quote. In that script a missing load-time
// string shows its key as the label. The main button names the state a click leads to, so it reads
// as down while Shields are up. The favicon is asked for again only when the host changes: the
// first record just stores its host, a record for a second host triggers one refresh, and further
// records for that host trigger none. Blocked script addresses are reduced to distinct origins
// before they are sent.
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
  let shown = false;
  // The host whose icon the record names: another site's record (the panel
  // followed the window to another tab) asks for its own icon once.
  let iconHost = null;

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

  // The simple view shows the site's state and switch; the advanced one
  // adds every level and what was blocked. The choice is the profile's.
  function showView(advanced) {
    byId('advanced').hidden = !advanced;
    byId('advanced-toggle').setAttribute('aria-checked', String(advanced));
    document.body.setAttribute('data-view', advanced ? 'advanced' : 'simple');
  }

  function draw(info) {
    current = info;
    byId('host').textContent = info.host;
    if (iconHost !== null && iconHost !== info.host) {
      iconHost = info.host;
      shieldsPanel.refreshFavicon();
    }
    if (iconHost === null) iconHost = info.host;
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
    byId('count-label').textContent = info.totalBlockedResources > 0
        ? text('zelkoShieldsBlockedNote') : text('zelkoShieldsNOTBlockedNote');
    byId('toggle').textContent = info.isShieldsEnabled ? text('zelkoShieldsDown')
                                                       : text('zelkoShieldsUp');
    byId('toggle').disabled = info.isShieldsManaged;
    byId('managed').hidden = !info.isShieldsManaged;
    byId('down-desc').hidden = info.isShieldsEnabled;
    fillList('ads', info.adsList);
    fillList('upgrades', info.httpUpgradesList);
    fillList('scripts', info.blockedScriptsList);
    fillList('allowed', info.allowedScriptsList);
    fillList('fingerprinting', info.fingerprintingList);
    document.body.setAttribute('data-shields', info.isShieldsEnabled ? 'up' : 'down');
    // The site's levels are asked for with each record: a record follows
    // every change (the reload it causes, or the tab it moved to).
    shieldsPanel.getSiteSettings(drawSettings);
    // The bubble shows once the page has something to show.
    if (!shown) {
      shown = true;
      shieldsPanel.showPanel();
      shieldsPanel.getWindowOrigin((origin) => {
        document.body.setAttribute('data-window-origin', origin.x + ',' + origin.y);
      });
    }
  }

  // Each row's buttons, the pressed one the site's level.
  function pressOne(prefix, level) {
    for (let i = 0; i < 3; ++i) {
      byId(prefix + i).setAttribute('aria-pressed', String(i === level));
    }
  }

  function drawSettings(settings) {
    currentSettings = settings;
    pressOne('trackers-', settings.trackersAndAdsLevel);
    pressOne('fingerprinting-', settings.fingerprintingLevel);
    pressOne('cookies-', settings.cookiesLevel);
    pressOne('upgrade-', settings.httpsUpgradeMode);
    byId('scripts-blocked').setAttribute('aria-checked', String(settings.isScriptsBlocked));
    byId('forget-storage').setAttribute('aria-pressed',
                                        String(settings.isForgetFirstPartyStorageEnabled));
    document.body.setAttribute('data-settings',
        settings.cookiesLevel + ' ' + settings.httpsUpgradeMode + ' ' +
        (settings.isForgetFirstPartyStorageEnabled ? 'forget' : 'keep'));
    document.body.setAttribute('data-levels',
        settings.trackersAndAdsLevel + ' ' + settings.fingerprintingLevel + ' ' +
        (settings.isScriptsBlocked ? 'scripts-blocked' : 'scripts-allowed'));
  }

  byId('advanced-label').textContent = text('zelkoShieldsAdvancedCtrls');
  byId('settings-description').textContent = text('zelkoShieldSettingsDescription');
  byId('managed').textContent = text('zelkoShieldsManaged');
  byId('down-desc').textContent = text('zelkoShieldsDownDesc');
  byId('ads-label').textContent = text('zelkoShieldsTrackersAndAds');
  byId('upgrades-label').textContent = text('zelkoShieldsConnectionsUpgraded');
  byId('scripts-label').textContent = text('zelkoShieldsBlockedScriptsLabel');
  byId('allowed-label').textContent = text('zelkoShieldsAllowedScriptsLabel');
  byId('fingerprinting-label').textContent = text('zelkoShieldsFingerprintingBlocked');
  byId('allow-scripts').textContent = text('zelkoShieldsAllowScriptsAll');
  byId('block-scripts').textContent = text('zelkoShieldsBlockScriptsAll');
  byId('trackers-label').textContent = text('zelkoShieldsTrackersAndAds');
  byId('upgrade-label').textContent = text('zelkoShieldsHTTPSEnable');
  byId('scripts-switch-label').textContent = text('zelkoShieldsScriptsBlocked');
  byId('scripts-blocked').textContent = text('zelkoShieldsScriptsBlockedEnable');
  byId('fingerprinting-level-label').textContent = text('zelkoShieldsFingerprintingBlocked');
  showView(!!strings.isAdvancedViewEnabled);

  // A row of three levels: each button sets its level, then the page asks
  // for what now stands (answered after the setter, on the same pipe): a
  // reload the level causes may never commit (a strict level with no HTTPS
  // server), and then no record follows.
  function levelRow(prefix, texts, set) {
    for (let i = 0; i < 3; ++i) {
      byId(prefix + i).textContent = text(texts[i]);
      byId(prefix + i).addEventListener('click', () => {
        set(i);
        shieldsPanel.getSiteSettings(drawSettings);
      });
    }
  }
  levelRow('trackers-', ['zelkoShieldsTrackersAndAdsBlockedAgg',
                         'zelkoShieldsTrackersAndAdsBlockedStd',
                         'zelkoShieldsTrackersAndAdsAllowAll'],
           (level) => shieldsPanel.setTrackersAndAdsLevel(level));
  levelRow('fingerprinting-', ['zelkoShieldsFingerprintingBlockedAgg',
                               'zelkoShieldsFingerprintingBlockedStd',
                               'zelkoShieldsFingerprintingAllowAll'],
           (level) => shieldsPanel.setFingerprintingLevel(level));
  levelRow('cookies-', ['zelkoShieldsThirdPartyCookiesBlocked', 'zelkoShieldsCookiesBlockAll',
                        'zelkoShieldsCookiesAllowedAll'],
           (level) => shieldsPanel.setCookiesLevel(level));
  levelRow('upgrade-', ['zelkoShieldsHttpsUpgradeModeStrict',
                        'zelkoShieldsHttpsUpgradeModeStandard',
                        'zelkoShieldsHttpsUpgradeModeDisabled'],
           (level) => shieldsPanel.setHttpsUpgradeMode(level));
  byId('scripts-blocked').addEventListener('click', () => {
    if (!currentSettings) return;
    shieldsPanel.setScriptsBlocked(!currentSettings.isScriptsBlocked);
    shieldsPanel.getSiteSettings(drawSettings);
  });
  byId('forget-storage').textContent = text('zelkoShieldsForgetFirstPartyStorage');
  byId('forget-storage').addEventListener('click', () => {
    if (!currentSettings) return;
    shieldsPanel.setForgetFirstPartyStorage(!currentSettings.isForgetFirstPartyStorageEnabled);
    shieldsPanel.getSiteSettings(drawSettings);
  });
  byId('advanced-toggle').addEventListener('click', () => {
    const advanced = byId('advanced').hidden;
    showView(advanced);
    shieldsPanel.setAdvancedViewEnabled(advanced);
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
  // The view another window may have chosen since this page was made.
  shieldsPanel.getAdvancedViewEnabled(showView);
})();
)";

}  // namespace talvex_shields_resources
