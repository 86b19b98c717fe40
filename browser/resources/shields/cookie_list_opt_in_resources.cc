/*
 * Holds the prompt that offers to block cookie consent notices: its document, its script and the
 * table tying image paths to resource ids. The script fills in the texts, connects to the browser
 * through a handler pipe, asks for the bubble to be shown and sends the user's answer back on the
 * same pipe.
 */
#include "browser/resources/shields/cookie_list_opt_in_resources.h"

#include "browser/resources/shields/shields_resource_ids.h"

namespace talvex_shields_resources {

// The first two paths are repeated as img sources in the document below and must match it. The
// size repeats the header's extern declaration; removing a row without lowering both would leave a
// last entry with a null path and id 0.
const CookieListOptInImage kCookieListOptInImages[5] = {
    {"6279e1e1210ce136a334a2c79252cc22.svg", IDR_COOKIE_LIST_OPT_IN_SHIELD_SVG},
    {"da1d8af9aecd9f85650249ee05bfd172.svg", IDR_COOKIE_LIST_OPT_IN_COOKIE_SVG},
    {"b4ae4a08c68eec810632c099a3fed4ce.png", IDR_COOKIE_LIST_OPT_IN_BACKGROUND_PNG},
    {"6c8720d8c96043d6081475e8040bc45a.gif", IDR_COOKIE_LIST_OPT_IN_SPINNER_GIF},
    {"748c26e8dbe3199973d358d97789001d.gif", IDR_COOKIE_LIST_OPT_IN_CHECK_GIF},
};

std::string CookieListOptInHtml() {
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Block cookie consent notices</title>
<script src="/strings.js"></script></head>
<body data-state="starting">
<img id="shield" src="6279e1e1210ce136a334a2c79252cc22.svg" alt="">
<img id="cookie" src="da1d8af9aecd9f85650249ee05bfd172.svg" alt="">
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
  // Texts are set before showBubble, so the bubble does not open on empty labels; a missing string
  // leaves its element blank, as there is no fallback wording. In both click handlers closeBubble
  // is the last call, so the answer goes ahead of it on the pipe.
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

std::string CookieListOptInScriptLicense() {
  return "The cookie-list offer's script is part of Talvex Browser and under its licence.\n";
}

}  // namespace talvex_shields_resources
