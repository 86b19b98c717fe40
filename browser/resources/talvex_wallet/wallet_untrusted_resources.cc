/*
 * Builds, as strings, the page and the script that each wallet frame loads. The page brings in
 * strings.js first and the bundle last; the script then reports "ready" to its parent window and
 * answers accepted messages through a handler picked by the frame's host name. Nothing is kept
 * between calls, so the result depends on the argument alone.
 */
#include "browser/resources/talvex_wallet/wallet_untrusted_resources.h"

namespace talvex_wallet_resources {

// `bundle` goes into the src attribute as it is, so it must be a URL without double quotes.
std::string WalletFrameHtml(const std::string& bundle) {
  // The order matters: strings.js sits in the head so that loadTimeData exists before the bundle
  // runs, and the bundle follows the "view" element, which it looks up at once.
  return "<!doctype html><html><head><meta charset=\"utf-8\">"
         "<script src=\"strings.js\"></script></head><body data-state=\"starting\">"
         "<div id=\"view\"></div><script src=\"" +
         bundle + "\"></script></body></html>";
}

// `host` lands inside a single-quoted JavaScript literal and must hold no quote, backslash or line
// break. It also selects the handler: a host without one still sends "ready" but replies to
// nothing.
std::string WalletFrameScript(const std::string& host) {
  // A handler returns null for a message it does not take, and then no reply is sent. On
  // line-chart-display, points [1, "x", 3] are filtered to "1,3" and the reply's count is 2.
  // "ready" is posted once per wallet origin, because the frame does not know which one embeds it;
  // the browser delivers only the matching one.
  return "const kHost = '" + host + "';\n" + R"js(
(() => {
  // Only the wallet pages may talk to this frame, and only as its parent.
  const kWalletOrigins = ['redoze://wallet', 'redoze://wallet-panel.top-redoze'];
  const view = document.getElementById('view');
  const clear = () => { while (view.firstChild) view.removeChild(view.firstChild); };
  const text = (key) => typeof loadTimeData === 'object' && loadTimeData.valueExists(key)
      ? loadTimeData.getString(key) : '';
  const tell = (message) => {
    message.host = kHost;
    message.bindings = typeof mojoBridge;
    for (const origin of kWalletOrigins) parent.postMessage(message, origin);
  };
  const numbers = (list) => Array.isArray(list) ? list.filter((n) => typeof n === 'number') : [];
  const handlers = {
    'line-chart-display': (data) => {
      if (data.type !== 'points') return null;
      const points = numbers(data.points);
      clear();
      const line = document.createElement('div');
      line.setAttribute('data-points', points.join(','));
      view.appendChild(line);
      return {type: 'drawn', count: points.length,
              bridgeUrl: text('zelkoWalletLineChartBridgeUrl')};
    },
    'market-display': (data) => {
      if (data.type !== 'coins' || !Array.isArray(data.coins)) return null;
      clear();
      for (const coin of data.coins) {
        const row = document.createElement('div');
        row.textContent = String(coin && coin.symbol) + ' ' + String(coin && coin.price);
        view.appendChild(row);
      }
      return {type: 'shown', count: view.children.length,
              bridgeUrl: text('zelkoWalletMarketUiBridgeUrl')};
    },
    'nft-display': (data) => {
      if (data.type !== 'nfts' || !Array.isArray(data.nfts)) return null;
      clear();
      for (const nft of data.nfts) {
        const item = document.createElement('div');
        item.textContent = String(nft && nft.name);
        view.appendChild(item);
      }
      return {type: 'shown', count: view.children.length,
              bridgeUrl: text('zelkoWalletNftBridgeUrl')};
    },
    'ledger-bridge': (data) => data.type === 'ping'
        ? {type: 'pong', bridgeUrl: text('zelkoWalletLedgerBridgeUrl')} : null,
    'trezor-bridge': (data) => data.type === 'ping'
        ? {type: 'pong', bridgeUrl: text('zelkoWalletTrezorBridgeUrl')} : null,
  };
  addEventListener('message', (event) => {
    if (!kWalletOrigins.includes(event.origin) || event.source !== parent) return;
    const data = event.data && typeof event.data === 'object' ? event.data : {};
    const reply = handlers[kHost] ? handlers[kHost](data) : null;
    if (reply) {
      reply.host = kHost;
      reply.bindings = typeof mojoBridge;
      event.source.postMessage(reply, event.origin);
    }
  });
  document.body.setAttribute('data-state', 'ready');
  tell({type: 'ready'});
})();
)js";
}

std::string WalletFrameScriptLicense() {
  return "The wallet frame scripts are the browser's own.\n";
}

// The result is a lone JavaScript comment, so running it leaves an existing loadTimeData
// untouched.
std::string LoadTimeDataDeprecatedScript() {
  return "// loadTimeData comes with strings.js.\n";
}

}  // namespace talvex_wallet_resources
