/*
 * Holds the documents and scripts of the ordinary and the private new tab page as raw strings,
 * copied into a new std::string on each call. Both documents load /strings.js in the head and
 * their own script at the end of the body, so the load-time strings and the elements exist when
 * the script runs. The script fills in the texts, asks the browser for its data over mojoBridge
 * and reports the outcome in the body's data-state.
 */
#include "browser/resources/new_tab_page/new_tab_page_resources.h"

namespace talvex_new_tab_resources {

// The script's src is kNewTabPageScriptPath with a leading slash, so the two must change together.
// The zeros written here stay on screen when the browser's answer fails.
std::string NewTabPageHtml() {
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>New Tab</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<section id="stats">
<div><span id="ads-blocked">0</span> <span id="ads-blocked-label"></span></div>
<div><span id="https-upgrades">0</span> <span id="https-upgrades-label"></span></div>
<div><span id="bandwidth-saved">0</span> <span id="bandwidth-saved-label"></span></div>
</section>
<script src="/new_tab_page.bundle.js"></script>
</body></html>
)html";
}

// Asks the browser for the profile's totals once the page shows.
std::string NewTabPageScript() {
  // The pipe's receiver goes to the factory before getStats is called on the remote end. Bandwidth
  // is rounded to units of 1024 bytes: 1,000,000 bytes shows as 977 KB, and anything under 512
  // bytes as 0 KB. A label whose load-time string is missing falls back to the English text.
  return R"js((function () {
  'use strict';
  const M = 'talvex_new_tab_page.mojom.';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  $('ads-blocked-label').textContent = strings.adsTrackersBlocked || 'Trackers & ads blocked';
  $('https-upgrades-label').textContent = strings.httpsUpgraded || 'Connections upgraded to HTTPS';
  $('bandwidth-saved-label').textContent =
      strings.estimatedBandwidthSaved || 'Estimated bandwidth saved';
  const pipe = mojoBridge.newPipe(M + 'PageHandler');
  mojoBridge.getInterface(M + 'PageHandlerFactory').createPageHandler(pipe.receiver);
  pipe.remote.getStats().then(({stats}) => {
    $('ads-blocked').textContent = String(stats.adsBlocked);
    $('https-upgrades').textContent = String(stats.httpsUpgrades);
    const kb = Math.round(stats.bandwidthSavedBytes / 1024);
    $('bandwidth-saved').textContent = kb + ' KB';
    document.body.setAttribute('data-state', 'ready');
  }, () => {
    document.body.setAttribute('data-state', 'failed');
  });
})();
)js";
}

std::string PrivateNewTabHtml() {
  // The notice starts hidden, so a user who has dismissed it does not see it flash before the
  // browser answers.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>New Tab</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<h1 id="title"></h1>
<p id="description"></p>
<div id="disclaimer" hidden>
<p id="disclaimer-text"></p>
<button id="dismiss" type="button">Got it</button>
</div>
<script src="/private_new_tab_page.bundle.js"></script>
</body></html>
)html";
}

// The notice shows until the user dismisses it, in this window or any later
// private one.
std::string PrivateNewTabScript() {
  // A click sends the dismissal first, then hides the notice without waiting for a reply. If
  // getDisclaimerDismissed is rejected, the notice stays hidden and data-state becomes failed.
  return R"js((function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  $('title').textContent = strings.headerTitle || 'Private Window';
  $('description').textContent = strings.talvexIncognitoNewTabDescription2 ||
      'Sites you visit here are not kept in your history, and their cookies go when you close the window.';
  $('disclaimer-text').textContent =
      'A private window hides your browsing from this computer, not from the sites you visit or your network.';
  const handler = mojoBridge.getInterface('talvex_private_new_tab.mojom.PageHandler');
  $('dismiss').addEventListener('click', () => {
    handler.setDisclaimerDismissed(true);
    $('disclaimer').setAttribute('hidden', '');
    document.body.setAttribute('data-state', 'dismissed');
  });
  handler.getDisclaimerDismissed().then(({dismissed}) => {
    if (!dismissed) $('disclaimer').removeAttribute('hidden');
    document.body.setAttribute('data-state', dismissed ? 'dismissed' : 'ready');
  }, () => {
    document.body.setAttribute('data-state', 'failed');
  });
})();
)js";
}

}  // namespace talvex_new_tab_resources
