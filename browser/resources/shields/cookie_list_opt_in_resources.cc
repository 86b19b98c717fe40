#include "browser/resources/shields/cookie_list_opt_in_resources.h"

namespace talvex_shields_resources {

std::string CookieListOptInHtml() {
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Block cookie consent notices</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<h1 id="header"></h1>
<p id="text"></p>
<button id="enable" type="button"></button>
<button id="no-thanks" type="button"></button>
<script src="/cookie_list_opt_in.bundle.js"></script>
</body></html>
)html";
}

// Accepting enables the list and closes the prompt; declining records its
// answer and closes it.
std::string CookieListOptInScript() {
  return R"js((function () {
  'use strict';
  const M = 'zelko_shields.mojom.';
  const $ = (id) => document.getElementById(id);
  const strings = (typeof loadTimeData === 'object' && loadTimeData.data) || {};
  $('header').textContent = strings.cookieListHeader || '';
  $('text').textContent = strings.cookieListText || '';
  $('enable').textContent = strings.cookieListButtonText || '';
  $('no-thanks').textContent = strings.cookieListNoThanks || '';
  const pipe = mojoBridge.newPipe(M + 'CookieListOptInPageHandler');
  mojoBridge.getInterface(M + 'CookieListOptInPageHandlerFactory').createPageHandler(pipe.receiver);
  const handler = pipe.remote;
  handler.showBubble();
  $('enable').addEventListener('click', () => {
    handler.recordPromptBucket3();
    handler.enableCookieList();
    handler.closeBubble();
    document.body.setAttribute('data-state', 'accepted');
  });
  $('no-thanks').addEventListener('click', () => {
    handler.recordPromptBucket2();
    handler.closeBubble();
    document.body.setAttribute('data-state', 'declined');
  });
  document.body.setAttribute('data-state', 'ready');
})();
)js";
}

}  // namespace talvex_shields_resources
