/*
 * Builds the wallet page from three strings: its HTML document, the script that drives it, and a
 * one-line licence note. Each function returns a fresh copy of a constant text and shares no state
 * with the others. The document and the script are joined by element ids and by the data-state and
 * data-screen attributes of the body, so the two texts must be changed together. In the browser
 * the script connects to the wallet services, reads them in a refresh pass and writes the answers
 * into the document. Clicks go back to the services and mostly end in another refresh.
 */
#include "browser/resources/talvex_wallet/wallet_page_resources.h"

namespace talvex_wallet_resources {

// Returns the document with its sections empty and its labels in English. The script fills the
// lists and replaces a label where the locale pack has a text for it. The order of the two script
// tags matters: strings.js comes first, in the head, because the page script reads texts while it
// loads. The page script comes last in the body, because it looks up elements by id as soon as it
// runs.
std::string WalletPageHtml() {
  // Everything between the html( and )html" delimiters is sent to the browser as it stands. A C++
  // comment or preprocessor line written inside would become page text, and the sequence )html"
  // inside the markup would end the string early.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Talvex Wallet</title>
<script src="strings.js"></script>
<style>
  body:not([data-state="onboarding"]) #onboarding,
  body:not([data-state="locked"]) #locked,
  body:not([data-state="unlocked"]) #wallet { display: none; }
  body:not([data-screen="portfolio"]) #portfolio-screen,
  body:not([data-screen="swap"]) #swap,
  body:not([data-screen="nfts"]) #nfts,
  body:not([data-screen="registry"]) #registry,
  body:not([data-screen="allowances"]) #allowances,
  body:not([data-screen="settings"]) #settings { display: none; }
</style></head>
<body data-state="starting" data-screen="portfolio">
<h1 id="title">Talvex Wallet</h1>
<p id="message"></p>
<p id="account-state"></p>
<p id="phrase"></p>
<button id="sign-in">Sign in to your account</button>
<section id="account" hidden>
  <p id="account-user"></p>
  <textarea id="account-phrase"></textarea>
  <input id="account-password" type="password">
  <button id="account-setup">Keep this wallet with my account</button>
  <button id="account-register">Register my addresses with my account</button>
  <button id="account-forget">Forget my account's wallet</button>
  <p id="account-session"></p>
  <div id="account-share">
    <button id="account-share-keep">Keep a recovery share with my e-mail</button>
    <button id="account-share-check">Check the recovery share kept with my e-mail</button>
    <button id="account-share-mail">Mail me the recovery share</button>
    <input id="account-share-text">
    <button id="account-share-restore">Take back the recovery share from my e-mail</button>
  </div>
</section>
<section id="onboarding">
  <input id="create-password" type="password">
  <button id="create">Create a new wallet</button>
  <textarea id="restore-phrase"></textarea>
  <input id="restore-password" type="password">
  <button id="restore">Restore from a recovery phrase</button>
  <div id="import-wallet" hidden>
    <p id="import-wallet-text">Another wallet extension holds a wallet</p>
    <input id="import-wallet-password" type="password">
    <input id="import-wallet-new-password" type="password">
    <button id="import-wallet-button">Import its wallet</button>
  </div>
</section>
<section id="locked">
  <input id="unlock-password" type="password">
  <button id="unlock">Unlock</button>
</section>
<section id="wallet">
  <section id="tx-details" hidden>
    <p id="tx-summary"></p>
    <button id="tx-speedup">Speed up</button>
    <button id="tx-cancel">Cancel the transaction</button>
    <button id="tx-retry">Retry</button>
    <div id="tx-hardware" hidden>
      <p id="tx-hardware-message"></p>
      <input id="hardware-v"><input id="hardware-r"><input id="hardware-s">
      <button id="hardware-sign">Send the device's signature</button>
    </div>
    <div id="tx-edits">
      <input id="edit-gas-price"><input id="edit-gas-limit">
      <button id="edit-gas">Set the gas price and limit</button>
      <input id="edit-priority-fee"><input id="edit-max-fee"><input id="edit-fee-limit">
      <button id="edit-fees">Set the fees and limit</button>
      <input id="edit-data"><button id="edit-data-set">Set the data</button>
      <input id="edit-nonce"><button id="edit-nonce-set">Set the nonce</button>
    </div>
  </section>
  <p><img id="network-icon" alt="" width="16" height="16"> <span id="network"></span></p>
  <button id="lock">Lock</button>
  <nav id="screens">
    <button id="nav-portfolio" data-screen="portfolio">Portfolio</button>
    <button id="nav-swap" data-screen="swap">Swap</button>
    <button id="nav-nfts" data-screen="nfts">NFTs</button>
    <button id="nav-registry" data-screen="registry">Lists</button>
    <button id="nav-allowances" data-screen="allowances">Allowances</button>
    <button id="nav-settings" data-screen="settings">Settings</button>
  </nav>
  <div id="portfolio-screen">
  <ul id="accounts"></ul>
  <section id="portfolio"><p id="portfolio-total"></p><ul id="portfolio-assets"></ul>
    <h3 id="markets-title">Market</h3><ul id="markets"></ul></section>
  <select id="add-account-coin">
    <option value="btc">Bitcoin</option><option value="zec">Zcash</option>
    <option value="eth">Ethereum</option><option value="sol">Solana</option>
    <option value="fil">Filecoin</option>
  </select>
  <button id="add-account">Add an account</button>
  <input id="watch-token"><button id="watch">Show the token</button>
  <div id="import-form">
    <input id="import-name"><input id="import-password" type="password">
    <button id="import-choose">Import a keystore file</button>
    <input id="import-file" type="file" accept=".json,application/json" hidden>
  </div>
  <div id="hardware-form">
    <input id="hardware-address"><input id="hardware-name">
    <button id="hardware-add">Add a hardware account</button>
  </div>
  <div id="send-form">
    <input id="send-from">
    <select id="send-coin">
      <option value="eth">ETH</option><option value="btc">BTC</option><option value="zec">ZEC</option>
      <option value="sol">SOL</option><option value="fil">FIL</option>
    </select>
    <input id="send-to"><input id="send-amount"><input id="send-token">
    <button id="send">Send</button>
  </div>
  </div>
  <section id="swap">
    <h2 id="swap-title">Swap</h2>
    <p id="swap-support"></p>
    <p id="swap-sent"></p>
    <input id="swap-from-chain"><input id="swap-from-token"><input id="swap-to-token"><input id="swap-to-chain">
    <input id="swap-amount"><input id="swap-slippage" value="0.5">
    <button id="swap-quote">Get a quote</button>
    <p id="swap-summary"></p>
    <ol id="swap-route"></ol>
    <button id="swap-approve" hidden>Allow the swap to spend the token</button>
    <button id="swap-send" hidden>Swap</button>
  </section>
  <section id="allowances">
    <h2 id="allowances-title">Allowances</h2>
    <button id="allowances-find">Find the allowances my accounts granted</button>
    <ul id="allowance-list"></ul>
  </section>
  <section id="nfts">
    <h2 id="nfts-title">NFTs</h2>
    <p id="pin-node"></p>
    <label><input type="checkbox" id="auto-pin"> <span id="auto-pin-text">Pin my NFTs by themselves</span></label>
    <p><input id="nft-gateway"><button id="nft-gateway-set">Use this NFT gateway</button></p>
    <input id="nft-contract"><input id="nft-token-id">
    <button id="nft-add">Show the NFT</button>
    <ul id="nft-list"></ul>
    <button id="spam-nfts-show">Show the NFTs marked as spam</button>
    <ul id="spam-nfts"></ul>
    <button id="spam-nfts-more" hidden>More</button>
  </section>
  <section id="registry">
    <h2 id="registry-title">Lists</h2>
    <h3 id="registry-tokens-title">Tokens</h3><ul id="registry-tokens"></ul>
    <h3 id="registry-buy-title">Buy</h3><ul id="registry-buy"></ul>
    <h3 id="registry-sell-title">Sell</h3><ul id="registry-sell"></ul>
    <h3 id="registry-currencies-title">Currencies</h3><ul id="registry-currencies"></ul>
    <h3 id="registry-networks-title">Networks</h3><ul id="registry-networks"></ul>
    <h3 id="registry-dapps-title">Dapps</h3><ul id="registry-dapps"></ul>
  </section>
  <section id="settings">
    <h2 id="settings-title">Settings</h2>
    <p id="name-form"><input id="name-lookup"><button id="name-find">Find the name's content</button>
      <a id="name-content" target="_blank"></a></p>
    <p><span id="default-eth-wallet-text">Ethereum pages use</span>
      <select id="default-eth-wallet"></select></p>
    <p><span id="default-sol-wallet-text">Solana pages use</span>
      <select id="default-sol-wallet"></select></p>
    <p><input id="base-currency"><input id="base-cryptocurrency">
      <button id="currencies-set">Show values in these currencies</button></p>
    <label><input type="checkbox" id="nft-discovery"> <span id="nft-discovery-text">Find my NFTs</span></label>
    <label><input type="checkbox" id="private-windows"> <span id="private-windows-text">Use the wallet in private windows</span></label>
    <p><span id="simulation-opt-in-text">Show what a transaction would do</span>
      <select id="simulation-opt-in"></select></p>
    <p><input id="ipfs-gateway"><button id="ipfs-gateway-set">Use this IPFS gateway</button></p>
    <p id="private-window"></p>
    <p id="all-assets"></p>
    <p id="discovery-chains"></p>
    <button id="discover-assets">Find my assets</button>
    <ul id="discovered-assets"></ul>
    <h3 id="sites-title">Connected sites</h3><ul id="permitted-sites"></ul>
    <button id="reset-wallet">Reset the wallet</button>
  </section>
  <ul id="transactions"></ul>
</section>
<iframe id="chart" src="redoze-untrusted://line-chart-display/"></iframe>
<script src="talvex_wallet_page.bundle.js"></script>
</body></html>
)html";
}

// Returns the page's script: one strict-mode function that runs at once and keeps its names to
// itself, apart from window.talvexWallet with its refresh. Most of it defines constants and
// functions. The last part attaches the listeners, applies the translated labels, and only then
// calls connect() and refresh(). That order is needed because constants such as guarded, kHardware
// and kSubmitted are declared far below functions that use them, and reading a const before its
// declaration has run throws.
std::string WalletPageScript() {
  // The js( and )js" delimiters make this one raw string, so the script's backslashes in regular
  // expressions need no escaping for C++. The sequence )js" must not occur inside the script, and
  // the script's comments are sent to the browser with the rest.
  return R"js((function () {
  'use strict';
  const M = 'zelko_wallet.mojom.';
  const kEth = 60;
  const kUnapproved = 0;
  // The coins the page holds accounts of: their coin type, the keyrings of
  // their main and test networks (an account's network follows its
  // keyring), and the unit balances are shown in.
  const kCoins = {
    eth: {coin: 60, unit: 'wei'},
    btc: {coin: 0, unit: 'sat', keyrings: {4: 'bitcoin_mainnet', 5: 'bitcoin_testnet'}},
    zec: {coin: 133, unit: 'zatoshi', keyrings: {6: 'zcash_mainnet', 7: 'zcash_testnet'}},
    sol: {coin: 501, unit: 'lamports', keyrings: {1: '0x65'}},
    fil: {coin: 461, unit: 'attoFIL', keyrings: {2: 'f', 3: 't'}},
  };
  const kStatusNames = ['unapproved', 'approved', 'rejected', 'submitted', 'confirmed', 'error',
                        'dropped', 'signed'];
  const $ = (id) => document.getElementById(id);
  const text = (key, fallback) =>
      (window.loadTimeData && loadTimeData.getString(key)) || fallback;

  // The page's own assets by file name (their paths are content-hashed).
  const assets = (() => {
    try { return JSON.parse(text('walletAssets', '{}')); } catch (e) { return {}; }
  })();
  const asset = (name) => assets[name] || '';
  const face = document.createElement('style');
  face.textContent = "@font-face { font-family: 'Inter'; src: url('" + asset('Inter-Regular.otf') +
                     "') format('opentype'); } body { font-family: Inter, sans-serif; }";
  document.head.appendChild(face);

  const services = {};
  const state = {network: null, ethAccounts: [], accounts: {eth: [], btc: [], zec: [], sol: [], fil: []},
                 tokens: [], refreshes: 0, sends: 0, swap: null, nftUrls: {}, pinReports: {},
                 receiveAddresses: {}, refreshing: null, again: false};
  const coinName = (coin) => Object.keys(kCoins).find((name) => kCoins[name].coin === coin);
  // The network a transaction of `account` goes to.
  function chainOf(account) {
    const name = coinName(account.accountId.coin);
    if (name === 'eth') return state.network ? state.network.chainId : '';
    return kCoins[name].keyrings[account.accountId.keyringId] || '';
  }

  function setState(name) { document.body.setAttribute('data-state', name); }
  // A field shows the stored value until the user types in it: a refresh
  // never takes away what the user typed and has not sent yet.
  function fillField(id, value) {
    const field = $(id);
    if (field.value !== (field.getAttribute('data-filled') || '')) return;
    field.value = value;
    field.setAttribute('data-filled', value);
  }
  function sentField(id) { $(id).setAttribute('data-filled', $(id).value); }
  function note(message) { $('message').textContent = message; }
  function item(listId, attributes, content) {
    const li = document.createElement('li');
    for (const [name, value] of Object.entries(attributes)) li.setAttribute(name, String(value));
    li.textContent = content;
    $(listId).appendChild(li);
    return li;
  }
  function clear(listId) {
    const list = $(listId);
    while (list.firstChild) list.removeChild(list.firstChild);
  }
  const decimal = (hex) => { try { return BigInt(hex || '0x0').toString(); } catch (e) { return '?'; } };
  const hexOf = (amount) => '0x' + BigInt(amount).toString(16);

  // The page's handlers and one connection to each wallet service, asked
  // for in one call.
  function connect() {
    const factory = mojoBridge.getInterface(M + 'PageHandlerFactory');
    const names = ['PageHandler', 'WalletHandler', 'JsonRpcService', 'BitcoinWalletService',
                   'ZCashWalletService', 'SwapService', 'AssetRatioService', 'KeyringService',
                   'BlockchainRegistry', 'TxService', 'EthTxManagerProxy', 'SolanaTxManagerProxy',
                   'FilTxManagerProxy', 'ZelkoWalletService', 'ZelkoWalletP3A', 'WalletPinService',
                   'WalletAutoPinService', 'IpfsService'];
    const receivers = [];
    for (const name of names) {
      const pipe = mojoBridge.newPipe(M + name);
      services[name] = pipe.remote;
      receivers.push(pipe.receiver);
    }
    const page = mojoBridge.newReceiver(M + 'Page', {
      onAccountSignedIn(email) {
        $('account-state').textContent = 'signed in ' + email;
        refresh();
      },
      onAccountSignedOut() {
        $('account-state').textContent = 'signed out';
        refresh();
      },
    });
    factory.createPageHandler(page, ...receivers);
    const again = () => { refresh(); };
    services.KeyringService.addObserver(mojoBridge.newReceiver(M + 'KeyringServiceObserver', {
      walletCreated: again, walletRestored: again, walletReset: again, locked: again,
      unlocked: again, accountsChanged: again, accountsAdded: again,
    }));
    // A confirmed approval can be what the swap screen waits on.
    const transactions = () => {
      refreshTransactions().then(checkSwapAllowance).catch((e) => note('failed: ' + e.message));
    };
    services.TxService.addObserver(mojoBridge.newReceiver(M + 'TxServiceObserver', {
      onNewUnapprovedTx: transactions, onTransactionStatusChanged: transactions,
      onTxServiceReset: transactions,
    }));
    observePins();
    // The hub's settings and asset list: a change made here or anywhere
    // else (another wallet page, the panel, the settings page) shows.
    const settings = () => { refreshSettings().catch((e) => note('failed: ' + e.message)); };
    services.ZelkoWalletService.addObserver(mojoBridge.newReceiver(M + 'ZelkoWalletServiceObserver', {
      onActiveOriginChanged() {}, onDefaultEthereumWalletChanged: settings,
      onDefaultSolanaWalletChanged: settings, onDefaultBaseCurrencyChanged: again,
      onDefaultBaseCryptocurrencyChanged: settings, onNetworkListChanged: again,
      onDiscoverAssetsStarted() { $('settings').setAttribute('data-discovery', 'running'); },
      onDiscoverAssetsCompleted(assets) { showDiscovered(assets); again(); },
      onResetWallet: again,
    }));
    services.ZelkoWalletService.addTokenObserver(
        mojoBridge.newReceiver(M + 'ZelkoWalletServiceTokenObserver', {
          onTokenAdded: again, onTokenRemoved: again,
        }));
  }

  // Rows are gathered first and drawn at once, so that two refreshes that
  // overlap never interleave their rows.
  async function refreshBalances() {
    const chainId = state.network.chainId;
    const rows = [];
    // The tokens are the user's assets of the network: a hidden one or one
    // marked as spam keeps its row (so it can be shown again) but no balance.
    const {tokens: assets} = await services.ZelkoWalletService.getUserAssets(chainId, kEth);
    const tokens = assets.filter((token) => token.isErc20);
    for (const account of state.ethAccounts) {
      const {balance, errorMessage} =
          await services.JsonRpcService.getBalance(account.address, kEth, chainId);
      rows.push([{'data-address': account.address.toLowerCase(), 'data-balance': decimal(balance)},
                 account.name + ' ' + account.address + ' ' + decimal(balance) + ' wei' +
                     (errorMessage ? ' (' + errorMessage + ')' : '')]);
      for (const token of tokens) {
        const shown = token.visible && !token.isSpam;
        let amount = 'hidden';
        if (shown) {
          const reply = await services.JsonRpcService.getERC20TokenBalance(
              token.contractAddress, account.address, chainId);
          amount = decimal(reply.balance);
        }
        rows.push([{'data-address': account.address.toLowerCase(),
                    'data-token': token.contractAddress.toLowerCase(), 'data-balance': amount,
                    'data-visible': token.visible, 'data-spam': token.isSpam},
                   '  ' + (token.symbol || token.contractAddress) + ' ' +
                       (shown ? amount : (token.isSpam ? text('zelkoWalletTokenIsSpam', 'marked as spam')
                                      : text('zelkoWalletTokenHidden', 'hidden'))),
                   account === state.ethAccounts[0] ? token : null]);
      }
    }
    // Bitcoin: the next unused receive and change addresses are found
    // first, so that the balance covers every address used so far.
    for (const account of state.accounts.btc) {
      const id = account.accountId;
      await services.BitcoinWalletService.discoverNextUnusedAddress(id, false);
      await services.BitcoinWalletService.discoverNextUnusedAddress(id, true);
      const {balance, errorMessage} = await services.BitcoinWalletService.getBalance(id);
      rows.push(coinRow('btc', account, balance ? balance.totalBalance : null, errorMessage));
    }
    for (const account of state.accounts.zec) {
      const {balance, errorMessage} =
          await services.ZCashWalletService.getBalance(chainOf(account), account.accountId);
      rows.push(coinRow('zec', account, balance ? balance.totalBalance : null, errorMessage));
    }
    for (const account of state.accounts.sol) {
      const {balance, error, errorMessage} =
          await services.JsonRpcService.getSolanaBalance(account.address, chainOf(account));
      rows.push(coinRow('sol', account, error === 0 ? balance : null, errorMessage));
    }
    for (const account of state.accounts.fil) {
      const {balance, error, errorMessage} = await services.JsonRpcService.getBalance(
          account.address, kCoins.fil.coin, chainOf(account));
      rows.push(coinRow('fil', account, error === 0 ? decimal(balance) : null, errorMessage));
    }
    clear('accounts');
    for (const [attributes, content, token] of rows) {
      const li = item('accounts', attributes, content);
      if (token) assetButtons(li, token);
      if (attributes['data-coin'] === 'btc' || attributes['data-coin'] === 'zec') {
        receiveButton(li, attributes['data-account']);
      }
    }
    drawChart();
    await refreshPortfolio(rows);
  }

  // The portfolio: what the Ethereum accounts' ether is worth, from the
  // price service (its live price and the change over a day), summed. A
  // price that does not come is shown as unknown, never as zero.
  const kLivePrice = 0;
  const kOneDay = 1;
  async function refreshPortfolio(rows) {
    clear('portfolio-assets');
    const symbol = ((state.network && state.network.symbol) || 'ETH').toLowerCase();
    let wei = 0n;
    for (const [attributes] of rows) {
      if (attributes['data-address'] && !attributes['data-token']) {
        try { wei += BigInt(attributes['data-balance']); } catch (e) {}
      }
    }
    const currency = (state.currency || 'USD').toLowerCase();
    const live = await services.AssetRatioService.getPrice([symbol], [currency], kLivePrice);
    const day = await services.AssetRatioService.getPriceHistory(symbol, currency, kOneDay);
    await refreshMarkets(currency);
    const price = live.success && live.values.length ? Number(live.values[0].price) : NaN;
    const portfolio = $('portfolio');
    if (!Number.isFinite(price)) {
      portfolio.setAttribute('data-value', 'unknown');
      $('portfolio-total').textContent = symbol.toUpperCase() + ' ?';
      return;
    }
    // Whole micro-units of the coin keep the sum exact enough for cents.
    const coins = Number(wei / 10n ** 12n) / 1e6;
    const value = (coins * price).toFixed(2);
    portfolio.setAttribute('data-value', value);
    portfolio.setAttribute('data-price', String(price));
    const change = live.values[0].assetTimeframeChange;
    const shownCurrency = currency.toUpperCase();
    portfolio.setAttribute('data-currency', shownCurrency);
    $('portfolio-total').textContent = value + ' ' + shownCurrency;
    const points = day.success ? day.values.length : 0;
    item('portfolio-assets', {'data-asset': symbol, 'data-change': change, 'data-points': points},
         symbol.toUpperCase() + ' ' + price + ' ' + shownCurrency + ' (' + change +
             '% over the timeframe, ' + points + ' points over a day)');
  }
  // The coins with the largest markets, priced in the user's currency; a
  // market list that does not come says so instead of showing none.
  const kMarketCount = 10;
  async function refreshMarkets(currency) {
    const {success, values} = await services.AssetRatioService.getCoinMarkets(currency, kMarketCount);
    clear('markets');
    $('markets').setAttribute('data-state', success ? 'shown' : 'failed');
    if (!success) {
      item('markets', {}, text('zelkoWalletMarketsFailed', 'No market data'));
      return;
    }
    for (const market of values) {
      item('markets', {'data-id': market.id, 'data-rank': market.marketCapRank,
                       'data-price': market.currentPrice},
           market.marketCapRank + '. ' + market.name + ' ' + market.currentPrice + ' ' +
               currency.toUpperCase() + ' (' + market.priceChangePercentage24h + '%)');
    }
  }

  // The balances go to the chart frame, which draws outside data away from
  // this page: only by frame messages, and only to the chart's own origin.
  const kChartOrigin = 'redoze-untrusted://line-chart-display';
  let chartReady = false;
  function drawChart() {
    const frame = $('chart');
    if (!chartReady || !frame || !frame.contentWindow) return;
    const points = [];
    for (const li of $('accounts').children) {
      const value = Number(li.getAttribute('data-balance'));
      if (Number.isFinite(value)) points.push(value);
    }
    frame.contentWindow.postMessage({type: 'points', points}, kChartOrigin);
  }
  window.addEventListener('message', (event) => {
    if (event.origin !== kChartOrigin || !$('chart') || event.source !== $('chart').contentWindow) {
      return;
    }
    const data = event.data || {};
    if (data.type === 'ready') {
      chartReady = true;
      drawChart();
    } else if (data.type === 'drawn') {
      document.body.setAttribute('data-chart', 'drawn ' + data.count);
    }
  });

  // A Bitcoin or Zcash account hands out a fresh address to receive on.
  function receiveButton(li, uniqueKey) {
    const button = document.createElement('button');
    button.className = 'receive';
    button.textContent = text('zelkoWalletNewReceiveAddress', 'New receive address');
    button.addEventListener('click', guarded(async () => {
      const account = state.accounts.btc.concat(state.accounts.zec)
                          .find((a) => a.accountId.uniqueKey === uniqueKey);
      if (!account) return;
      const {address, errorMessage} =
          await services.ZelkoWalletService.generateReceiveAddress(account.accountId);
      // Handing out an address changes the account, so the list may have
      // been drawn again while this waited: the address goes to the row
      // shown now, and is kept for the rows drawn later.
      if (address) state.receiveAddresses[uniqueKey] = address;
      const row = [...$('accounts').children].find(
          (shown) => shown.getAttribute('data-account') === uniqueKey) || li;
      row.setAttribute('data-receive-address', address || '');
      note(address ? address : 'no address: ' + errorMessage);
    }));
    li.appendChild(button);
  }

  function coinRow(name, account, total, errorMessage) {
    const shown = total === null || total === undefined ? '?' : String(total);
    const attributes = {'data-coin': name, 'data-account': account.accountId.uniqueKey,
                        'data-balance': shown};
    const receiveAddress = state.receiveAddresses[account.accountId.uniqueKey];
    if (receiveAddress) attributes['data-receive-address'] = receiveAddress;
    return [attributes,
            account.name + ' ' + shown + ' ' + kCoins[name].unit +
                (errorMessage ? ' (' + errorMessage + ')' : '')];
  }

  // The transactions of every coin the wallet holds accounts of, on the
  // networks of those accounts.
  async function refreshTransactions() {
    if (!state.network) return;
    const chains = [[kEth, state.network.chainId]];
    for (const name of ['btc', 'zec', 'sol', 'fil']) {
      for (const account of state.accounts[name]) {
        const chain = chainOf(account);
        if (chain && !chains.some(([c, id]) => c === kCoins[name].coin && id === chain)) {
          chains.push([kCoins[name].coin, chain]);
        }
      }
    }
    const transactionInfos = [];
    for (const [coin, chainId] of chains) {
      const reply = await services.TxService.getAllTransactionInfo(coin, chainId, null);
      for (const info of reply.transactionInfos) transactionInfos.push([coin, chainId, info]);
    }
    // Oldest first, so the newest is at the bottom of the list.
    const created = ([, , info]) =>
        Number((info.createdTime && info.createdTime.microseconds) || 0);
    transactionInfos.sort((a, b) => created(a) - created(b));
    clear('transactions');
    for (const [coin, chainId, info] of transactionInfos) {
      if (state.swapSent === info.id) showSwapSent(info);
      const li = item('transactions', {'data-id': info.id, 'data-status': kStatusNames[info.txStatus],
                                       'data-hash': info.txHash, 'data-coin': coinName(coin)},
                      coinName(coin) + ' ' + kStatusNames[info.txStatus] + ' ' + info.txHash);
      const details = document.createElement('button');
      details.className = 'details';
      details.textContent = text('zelkoWalletTransactionDetails', 'Details');
      details.addEventListener('click', guarded(() => showDetails(coin, chainId, info.id)));
      li.appendChild(details);
      if (info.txStatus === kUnapproved && !isHardware(info.fromAccountId)) {
        const confirm = document.createElement('button');
        confirm.className = 'confirm';
        confirm.textContent = text('zelkoWalletConfirm', 'Confirm');
        confirm.addEventListener('click', () => approve(coin, chainId, info.id)
                                                    .catch((e) => note('failed: ' + e.message)));
        li.appendChild(confirm);
      }
    }
    document.body.setAttribute('data-transactions', String(transactionInfos.length));
    if (state.details) await showDetails(...state.details);
  }

  // One transaction's details, and what can be done to it in its state: a
  // submitted Ethereum transaction is sped up or cancelled by a replacement,
  // a failed or dropped one retried as a new record, and an unapproved one
  // edited (gas price and limit, the EIP-1559 fees and limit, its data, its
  // nonce) before the user confirms it.
  const kSubmitted = 3;
  async function showDetails(coin, chainId, id) {
    state.details = [coin, chainId, id];
    const {transactionInfo: info} = await services.TxService.getTransactionInfo(coin, chainId, id);
    const section = $('tx-details');
    if (!info) {
      section.hidden = true;
      state.details = null;
      return;
    }
    section.hidden = false;
    const eth = coin === kEth;
    const union = info.txDataUnion || {};
    const data = union.ethTxData1559 || (union.ethTxData ? {baseData: union.ethTxData} : null);
    const base = data ? data.baseData : null;
    section.setAttribute('data-id', info.id);
    section.setAttribute('data-status', kStatusNames[info.txStatus]);
    const fields = [coinName(coin), kStatusNames[info.txStatus], info.txHash || ''];
    if (base) {
      const kind = data.maxFeePerGas ? 'fees ' + data.maxPriorityFeePerGas + '/' + data.maxFeePerGas
                                     : 'gas price ' + base.gasPrice;
      fields.push('to ' + base.to, 'value ' + base.value, 'nonce ' + (base.nonce || '?'),
                  kind, 'gas limit ' + base.gasLimit,
                  'data 0x' + base.data.map((b) => b.toString(16).padStart(2, '0')).join(''));
    }
    $('tx-summary').textContent = fields.join(' · ');
    $('tx-speedup').hidden = $('tx-cancel').hidden = !(eth && info.txStatus === kSubmitted);
    $('tx-retry').hidden = !info.isRetriable;
    $('tx-edits').hidden = !(eth && info.txStatus === kUnapproved);
    await showHardwareSigning(coin, chainId, info);
  }

  async function replaceTransaction(cancel) {
    const [coin, chainId, id] = state.details;
    const reply = await services.TxService.speedupOrCancelTransaction(coin, chainId, id, cancel);
    note(reply.success ? (cancel ? 'cancelled by ' : 'sped up by ') + reply.txMetaId
                       : 'not replaced: ' + reply.errorMessage);
    if (reply.success) state.details = [coin, chainId, reply.txMetaId];
    await refreshTransactions();
  }

  async function retryTransaction() {
    const [coin, chainId, id] = state.details;
    const reply = await services.TxService.retryTransaction(coin, chainId, id);
    note(reply.success ? 'retried as ' + reply.txMetaId : 'not retried: ' + reply.errorMessage);
    if (reply.success) state.details = [coin, chainId, reply.txMetaId];
    await refreshTransactions();
  }

  // The four edits; numbers are typed in decimal and sent as hexadecimal,
  // data as hexadecimal bytes.
  function hexField(id) {
    const typed = $(id).value.trim();
    if (typed === '') return '';
    if (!/^[0-9]+$/.test(typed)) throw new Error('not a number: ' + typed);
    return hexOf(typed);
  }
  async function edit(what) {
    const [, chainId, id] = state.details;
    const proxy = services.EthTxManagerProxy;
    let reply;
    if (what === 'gas') {
      reply = await proxy.setGasPriceAndLimitForUnapprovedTransaction(
          chainId, id, hexField('edit-gas-price'), hexField('edit-gas-limit'));
    } else if (what === 'fees') {
      reply = await proxy.setGasFeeAndLimitForUnapprovedTransaction(
          chainId, id, hexField('edit-priority-fee'), hexField('edit-max-fee'),
          hexField('edit-fee-limit'));
    } else if (what === 'data') {
      const typed = $('edit-data').value.trim().replace(/^0x/, '');
      if (!/^([0-9a-fA-F]{2})*$/.test(typed)) throw new Error('not hexadecimal bytes');
      const bytes = [];
      for (let i = 0; i < typed.length; i += 2) bytes.push(parseInt(typed.substr(i, 2), 16));
      reply = await proxy.setDataForUnapprovedTransaction(chainId, id, bytes);
    } else {
      reply = await proxy.setNonceForUnapprovedTransaction(chainId, id, hexField('edit-nonce'));
    }
    note(reply.success ? 'edited ' + what : 'not edited: ' + what);
    await refreshTransactions();
  }

  // The swap screen: a quote from the swap service (the provider follows
  // the networks: 0x within an EVM network, Jupiter within Solana, LiFi
  // across networks), its route, the allowance a token sale needs (an
  // ERC-20 approve the user confirms first), and the swap transaction, which
  // goes through the transaction service like any send.
  const kNativeAsset = '0xeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee';
  // What a LiFi step does: a swap, a bridge across networks, or both.
  const kLiFiStepKinds = ['swap', 'cross', 'lifi', 'protocol'];
  const isNative = (token) => !token || token.toLowerCase() === kNativeAsset;
  const bytesOf = (hex) => {
    const digits = String(hex || '').replace(/^0x/, '');
    if (!/^([0-9a-fA-F]{2})*$/.test(digits)) throw new Error('not hexadecimal bytes');
    const bytes = [];
    for (let i = 0; i < digits.length; i += 2) bytes.push(parseInt(digits.substr(i, 2), 16));
    return bytes;
  };
  // A swap within Solana's main network is Jupiter's, from the first
  // Solana account; any other from the first Ethereum account.
  const kSolanaMainnet = '0x65';
  function swapParams() {
    if (!state.network) throw new Error('no account');
    const fromChainId = $('swap-from-chain').value.trim() || state.network.chainId;
    const from = fromChainId === kSolanaMainnet ? state.accounts.sol[0] : state.ethAccounts[0];
    if (!from) throw new Error('no account');
    const amount = $('swap-amount').value.trim();
    if (!/^[0-9]+$/.test(amount) || BigInt(amount) === 0n) throw new Error('bad amount');
    const slippage = $('swap-slippage').value.trim() || '0.5';
    if (!/^[0-9]+(\.[0-9]+)?$/.test(slippage)) throw new Error('bad slippage');
    return {fromAccountId: from.accountId, fromChainId,
            fromToken: $('swap-from-token').value.trim(), fromAmount: amount,
            toAccountId: from.accountId, toChainId: $('swap-to-chain').value.trim() || fromChainId,
            toToken: $('swap-to-token').value.trim(), toAmount: '',
            slippagePercentage: slippage, option: 0};
  }
  // The provider's refusal in words: its own reason, or the service's.
  function swapErrorText(error, errorString) {
    if (error && error.zeroExError) {
      return error.zeroExError.isInsufficientLiquidity
          ? text('zelkoWalletSwapInsufficientLiquidity', 'Insufficient liquidity')
          : error.zeroExError.reason;
    }
    if (error && error.jupiterError) return error.jupiterError.message;
    if (error && error.lifiError) return error.lifiError.message;
    return errorString || text('zelkoWalletSwapUnknownError', 'The swap failed');
  }
  function showRoute(steps) {
    clear('swap-route');
    for (const [name, share] of steps) item('swap-route', {'data-source': name, 'data-share': share},
                                             name + ' ' + share);
  }
  // Whether the swap service serves the wallet's network; a network it
  // does not serve is never asked for a quote.
  async function refreshSwapSupport() {
    const chainId = $('swap-from-chain').value.trim() || state.network.chainId;
    const {result} = await services.SwapService.isSwapSupported(chainId);
    state.swapSupported = result;
    $('swap').setAttribute('data-supported', String(result));
    $('swap-support').textContent =
        result ? text('zelkoWalletSwapSupported', 'Swaps are offered on this network')
               : text('zelkoWalletSwapNotSupported', 'Swaps are not offered on this network');
  }
  async function getSwapQuote() {
    const params = swapParams();
    const screen = $('swap');
    // The network the swap starts on may be another than the wallet's.
    await refreshSwapSupport();
    if (state.swapSupported === false) {
      screen.setAttribute('data-state', 'unsupported');
      $('swap-summary').textContent =
          text('zelkoWalletSwapNotSupported', 'Swaps are not offered on this network');
      return;
    }
    state.swap = null;
    state.swapSent = null;
    $('swap-sent').textContent = '';
    screen.removeAttribute('data-sent-status');
    screen.removeAttribute('data-sent-hash');
    $('swap-approve').hidden = $('swap-send').hidden = true;
    screen.setAttribute('data-state', 'quoting');
    const {response, error, errorString} = await services.SwapService.getQuote(params);
    if (!response) {
      screen.setAttribute('data-state', 'refused');
      clear('swap-route');
      $('swap-summary').textContent = swapErrorText(error, errorString);
      return;
    }
    const swap = {params, spender: '', sell: params.fromAmount,
                  account: params.fromChainId === kSolanaMainnet ? state.accounts.sol[0]
                                                                 : state.ethAccounts[0]};
    if (response.zeroExQuote) {
      const quote = response.zeroExQuote;
      swap.buy = quote.buyAmount;
      swap.sell = quote.sellAmount || params.fromAmount;
      swap.spender = quote.allowanceTarget;
      swap.provider = 'zeroEx';
      $('swap-summary').textContent = swap.sell + ' → ' + swap.buy + ' · ' + quote.price + ' · ' +
                                      text('zelkoWalletConfirmTransactionGasFee', 'gas') + ' ' +
                                      quote.estimatedGas;
      showRoute(quote.sources.filter((s) => Number(s.proportion) > 0)
                    .map((s) => [s.name, s.proportion]));
    } else if (response.lifiQuote) {
      const route = response.lifiQuote.routes[0];
      if (!route) throw new Error(text('zelkoWalletNoRoutesFound', 'No routes found'));
      swap.buy = route.toAmount;
      swap.provider = 'lifi';
      swap.step = route.steps[0];
      swap.spender = swap.step && swap.step.estimate ? swap.step.estimate.approvalAddress : '';
      $('swap-summary').textContent = route.fromAmount + ' → ' + route.toAmount + ' (' +
                                      route.toAmountMin + ')';
      showRoute(route.steps.map((step) => [step.toolDetails.name, kLiFiStepKinds[step.type] || '?']));
    } else {
      const quote = response.jupiterQuote;
      swap.buy = quote.outAmount;
      swap.provider = 'jupiter';
      swap.quote = quote;
      $('swap-summary').textContent = quote.inAmount + ' → ' + quote.outAmount;
      showRoute(quote.routePlan.map((step) => [step.swapInfo.label, step.percent]));
    }
    screen.setAttribute('data-buy-amount', swap.buy || '');
    screen.setAttribute('data-provider', swap.provider);
    state.swap = swap;
    await checkSwapAllowance();
  }
  // Selling a token needs the swap's spender allowed at least the amount;
  // the native coin needs nothing.
  async function checkSwapAllowance() {
    const swap = state.swap;
    // A sent swap is done with; the next quote starts another.
    if (!swap || swap.sent) return;
    const screen = $('swap');
    let enough = true;
    if (!isNative(swap.params.fromToken) && swap.provider !== 'jupiter') {
      const owner = state.ethAccounts[0].address;
      const {allowance, errorMessage} = await services.JsonRpcService.getERC20TokenAllowance(
          swap.params.fromToken, owner, swap.spender, swap.params.fromChainId);
      let allowed = -1n;
      try { allowed = BigInt(allowance); } catch (e) {}
      if (allowed < 0n) {
        screen.setAttribute('data-allowance', 'unknown');
        note(errorMessage || text('zelkoWalletSwapUnknownError', 'The swap failed'));
        return;
      }
      enough = allowed >= BigInt(swap.sell);
      screen.setAttribute('data-allowance', enough ? 'enough' : 'needed');
    } else {
      screen.setAttribute('data-allowance', 'none needed');
    }
    // A check that began before the swap was sent, or before another
    // quote, is out of date.
    if (state.swap !== swap || swap.sent) return;
    $('swap-approve').hidden = enough;
    $('swap-send').hidden = !enough;
    screen.setAttribute('data-state', enough ? 'ready' : 'needs approval');
  }
  // Queues an Ethereum transaction (from the first account on the wallet's
  // network unless told otherwise) for the user to confirm in the list.
  async function queueEthTransaction(to, value, data, gasLimit, from = state.ethAccounts[0],
                                     network = state.network) {
    const base = {nonce: '', gasPrice: '', gasLimit: gasLimit || '', to, value, data,
                  signOnly: false, signedTransaction: null};
    const union = network.isEip1559
        ? {ethTxData1559: {baseData: base, chainId: network.chainId, maxPriorityFeePerGas: '',
                           maxFeePerGas: '', gasEstimation: null}}
        : {ethTxData: base};
    const reply = await services.TxService.addUnapprovedTransaction(union, network.chainId,
                                                                    from.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    await refreshTransactions();
    return reply.success;
  }
  async function approveSwapSpend() {
    const swap = state.swap;
    if (!swap || !swap.spender) return;
    const {success, data} =
        await services.EthTxManagerProxy.makeERC20ApproveData(swap.spender, hexOf(swap.sell));
    if (!success) { note(text('zelkoWalletSwapInsufficientAllowance', 'Not allowed')); return; }
    if (await queueEthTransaction(swap.params.fromToken, '0x0', data, '')) {
      $('swap').setAttribute('data-state', 'approving');
    }
  }
  async function sendSwap() {
    const swap = state.swap;
    if (!swap) return;
    let params;
    if (swap.provider === 'zeroEx') params = {zeroExTransactionParams: swap.params};
    else if (swap.provider === 'lifi') params = {lifiTransactionParams: swap.step};
    else params = {jupiterTransactionParams: {quote: swap.quote, chainId: swap.params.fromChainId,
                                              userPublicKey: swap.account.address}};
    const {response, error, errorString} = await services.SwapService.getTransaction(params);
    if (response && typeof response.jupiterTransaction === 'string') {
      await sendSolanaSwap(swap, response.jupiterTransaction);
      return;
    }
    let transaction = null;
    if (response && response.zeroExTransaction) {
      const quote = response.zeroExTransaction;
      transaction = [quote.to, hexOf(quote.value || '0'), bytesOf(quote.data),
                     quote.gas ? hexOf(quote.gas) : ''];
    } else if (response && response.lifiTransaction && response.lifiTransaction.evmTransaction) {
      const evm = response.lifiTransaction.evmTransaction;
      transaction = [evm.to, hexOf(evm.value), bytesOf(evm.data), hexOf(evm.gasLimit)];
    }
    if (!transaction) {
      $('swap').setAttribute('data-state', 'refused');
      $('swap-summary').textContent =
          response ? text('zelkoWalletHardwareOperationUnsupportedError', 'Not supported here')
                   : swapErrorText(error, errorString);
      return;
    }
    if (await queueEthTransaction(...transaction)) {
      swap.sent = true;
      $('swap-send').hidden = true;
      $('swap').setAttribute('data-state', 'sent');
    }
  }
  // Jupiter's swap is a whole Solana transaction for the account to sign:
  // the Solana transaction manager takes it as it comes (its instructions
  // and blockhash are Jupiter's), and the user confirms it in the list
  // like any other. Its type is that of a transaction handed in whole,
  // which is never retried: its blockhash expires with it.
  const kSolanaSwapType = 13;
  async function sendSolanaSwap(swap, encoded) {
    const screen = $('swap');
    const {txData, errorMessage} =
        await services.SolanaTxManagerProxy.makeTxDataFromBase64EncodedTransaction(
            encoded, kSolanaSwapType, null);
    if (!txData) {
      screen.setAttribute('data-state', 'refused');
      $('swap-summary').textContent = errorMessage ||
          text('zelkoWalletSwapUnknownError', 'The swap failed');
      return;
    }
    // The aggregator's transaction must be the account's own: one another
    // key pays for is not the swap asked for, and is never queued.
    if (txData.feePayer !== swap.account.address) {
      screen.setAttribute('data-state', 'refused');
      $('swap-summary').textContent = text('zelkoWalletSwapUnknownError', 'The swap failed');
      return;
    }
    const reply = await services.TxService.addUnapprovedTransaction(
        {solanaTxData: txData}, swap.params.fromChainId, swap.account.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    if (!reply.success) {
      screen.setAttribute('data-state', 'refused');
      return;
    }
    state.swapSent = reply.txMetaId;
    swap.sent = true;
    $('swap-send').hidden = true;
    screen.setAttribute('data-state', 'sent');
    await refreshTransactions();
  }
  // The swap screen follows the transaction it sent until it is confirmed.
  function showSwapSent(info) {
    const screen = $('swap');
    const status = kStatusNames[info.txStatus];
    screen.setAttribute('data-sent-status', status);
    screen.setAttribute('data-sent-hash', info.txHash || '');
    const shown = {
      unapproved: text('zelkoWalletTransactionStatusUnapproved', status),
      approved: text('zelkoWalletTransactionStatusApproved', status),
      rejected: text('zelkoWalletTransactionStatusRejected', status),
      submitted: text('zelkoWalletTransactionStatusSubmitted', status),
      confirmed: text('zelkoWalletTransactionStatusConfirmed', status),
      error: text('zelkoWalletTransactionStatusError', status),
      dropped: text('zelkoWalletTransactionStatusDropped', status),
      signed: text('zelkoWalletTransactionStatusSigned', status),
    }[status] || status;
    $('swap-sent').textContent = text('zelkoWalletSolanaSwap', 'Solana swap') + ' · ' + shown +
        (info.txHash ? ' · ' + info.txHash : '');
  }

  // The ERC-20 allowances the Ethereum accounts granted, as the hub's scan
  // of the registry's tokens finds them on the networks it covers. Each can
  // be revoked: an approve of nothing to the same spender, which the user
  // confirms in the list like any transaction.
  const kUnlimitedAmount = 2n ** 256n - 1n;
  // The approver and spender come as log topics: the address is their last
  // twenty bytes.
  const topicAddress = (topic) => {
    const digits = String(topic || '').replace(/^0x/, '');
    return /^[0-9a-fA-F]{64}$/.test(digits) ? '0x' + digits.slice(24).toLowerCase() : '';
  };
  async function findAllowances() {
    const screen = $('allowances');
    screen.setAttribute('data-state', 'finding');
    const {allowances} = await services.ZelkoWalletService.discoverEthAllowances();
    const rows = [];
    for (const allowance of allowances) {
      const approver = topicAddress(allowance.approverAddress);
      const spender = topicAddress(allowance.spenderAddress);
      let amount = -1n;
      try { amount = BigInt(allowance.amount); } catch (e) {}
      if (!approver || !spender || amount < 0n) continue;
      const {token} = await services.BlockchainRegistry.getTokenByAddress(
          allowance.chainId, kEth, allowance.contractAddress);
      rows.push({allowance, approver, spender, amount, symbol: token ? token.symbol : ''});
    }
    clear('allowance-list');
    for (const row of rows) {
      const contract = row.allowance.contractAddress.toLowerCase();
      const shown = row.amount === kUnlimitedAmount
          ? text('zelkoWalletUnlimitedAssetAmount', 'Unlimited') : row.amount.toString();
      const li = item('allowance-list',
                      {'data-chain-id': row.allowance.chainId, 'data-contract': contract,
                       'data-approver': row.approver, 'data-spender': row.spender,
                       'data-amount': row.amount.toString()},
                      (row.symbol || contract) + ' ' + shown + ' · ' + row.approver + ' · ' +
                          text('zelkoWalletSpenderAddress', 'Spender') + ' ' + row.spender + ' · ' +
                          row.allowance.chainId);
      const revoke = document.createElement('button');
      revoke.className = 'revoke';
      revoke.textContent = text('zelkoWalletRevokeSite', 'Revoke');
      revoke.addEventListener('click', guarded(
          () => revokeAllowance(row.allowance.chainId, contract, row.approver, row.spender)));
      li.appendChild(revoke);
    }
    if (!rows.length) item('allowance-list', {}, text('zelkoWalletAllowancesNone', 'None found'));
    screen.setAttribute('data-count', String(rows.length));
    screen.setAttribute('data-state', 'found');
  }
  async function revokeAllowance(chainId, contract, approver, spender) {
    const from = state.ethAccounts.find((account) => account.address.toLowerCase() === approver);
    if (!from) { note('no account'); return; }
    const {networks} = await services.JsonRpcService.getAllNetworks(kEth);
    const network = networks.find((n) => n.chainId === chainId);
    if (!network) { note('no network ' + chainId); return; }
    const {success, data} = await services.EthTxManagerProxy.makeERC20ApproveData(spender, '0x0');
    if (!success) { note('refused'); return; }
    if (await queueEthTransaction(contract, '0x0', data, '', from, network)) {
      $('allowances').setAttribute('data-state', 'revoking');
    }
  }

  // The blockchain registry's lists for the current network: its tokens
  // (with their market-data ids), what the on-ramps sell and the off-ramp
  // buys (each with its provider's link), the on-ramp currencies, the
  // networks offered for adding and the network's top dapps.
  const kOnRampProviders = [0, 1, 2, 3, 4];
  const kRamp = 0;
  const kRampOffRamp = 1;
  async function refreshRegistry() {
    const registry = services.BlockchainRegistry;
    const chainId = state.network.chainId;
    const [tokens, buy, sell, currencies, networks, dapps] = await Promise.all([
      registry.getAllTokens(chainId, kEth), registry.getProvidersBuyTokens(kOnRampProviders, chainId),
      registry.getSellTokens(kRampOffRamp, chainId), registry.getOnRampCurrencies(),
      registry.getPrefilledEthereumChains(), registry.getTopDapps(chainId, kEth)]);
    const ids = await Promise.all(tokens.tokens.map(
        (token) => registry.getCoingeckoId(chainId, token.contractAddress)));
    // Ramp's link (made at once, without asking anyone) for what Ramp sells.
    const {tokens: rampTokens} = await registry.getBuyTokens(kRamp, chainId);
    const keyOf = (token) => token.symbol + ' ' + token.contractAddress;
    const rampSells = new Set(rampTokens.map(keyOf));
    const owner = state.ethAccounts.length ? state.ethAccounts[0].address : '';
    // A token several providers sell is listed once.
    const buyTokens = buy.tokens.filter(
        (token, i) => buy.tokens.findIndex((other) => keyOf(other) === keyOf(token)) === i);
    const buyLinks = await Promise.all(buyTokens.map((token) =>
        rampSells.has(keyOf(token))
            ? services.AssetRatioService.getBuyUrl(kRamp, chainId, owner, token.symbol, '100', 'USD')
            : {url: '', error: null}));
    const sellLinks = await Promise.all(sell.tokens.map((token) =>
        services.AssetRatioService.getSellUrl(kRampOffRamp, chainId, token.symbol, '1', 'USD')));
    for (const id of ['registry-tokens', 'registry-buy', 'registry-sell', 'registry-currencies',
                      'registry-networks', 'registry-dapps']) {
      clear(id);
    }
    tokens.tokens.forEach((token, i) => {
      const id = ids[i].coingeckoId;
      item('registry-tokens', {'data-address': token.contractAddress, 'data-symbol': token.symbol,
                               'data-coingecko-id': id === null ? 'none' : id},
           token.symbol + ' ' + token.name + ' ' + token.contractAddress);
    });
    buyTokens.forEach((token, i) => {
      item('registry-buy', {'data-symbol': token.symbol, 'data-url': buyLinks[i].url},
           token.symbol + ' ' + (buyLinks[i].url || buyLinks[i].error || ''));
    });
    sell.tokens.forEach((token, i) => {
      item('registry-sell', {'data-symbol': token.symbol, 'data-url': sellLinks[i].url},
           token.symbol + ' ' + (sellLinks[i].url || sellLinks[i].error || ''));
    });
    for (const currency of currencies.currencies) {
      item('registry-currencies', {'data-code': currency.currencyCode},
           currency.currencyCode + ' ' + currency.currencyName);
    }
    for (const network of networks.networks) {
      item('registry-networks', {'data-chain-id': network.chainId},
           network.chainName + ' ' + network.chainId);
    }
    for (const dapp of dapps.dapps) {
      item('registry-dapps', {'data-name': dapp.name}, dapp.name + ' ' + dapp.website);
    }
    $('registry').setAttribute('data-chain-id', chainId);
  }

  // The user's NFTs and the state of their pins on the local IPFS node, as
  // the pin service reports it: the page is one of the service's observers,
  // so a state changing under way (pinning, pinned, failed, unpinning)
  // shows as it happens, as does the node starting or stopping.
  const kPinStates = {1: 'not pinned', 2: 'pinned', 3: 'pinning', 4: 'pinning failed',
                      5: 'unpinning', 6: 'unpinning failed', 7: 'pinning pending',
                      8: 'unpinning pending'};
  const kPinTexts = {2: 'zelkoWalletNftPinningStatusPinned', 3: 'zelkoWalletNftPinningStatusPinning',
                     4: 'zelkoWalletNftPinningStatusPinningFailed',
                     7: 'zelkoWalletNftPinningStatusPinning'};
  const nftKey = (token) => [token.chainId, token.contractAddress.toLowerCase(), token.tokenId].join(' ');
  function showPinState(token, status) {
    const code = status ? status.code : 1;
    for (const li of $('nft-list').children) {
      if (li.getAttribute('data-key') !== nftKey(token)) continue;
      li.setAttribute('data-pin', kPinStates[code] || 'unknown');
      const error = status && status.error ? ' (' + status.error.message + ')' : '';
      li.querySelector('.pin-state').textContent =
          text(kPinTexts[code] || '', kPinStates[code] || '') + error;
    }
  }
  // The service's observer and its reads answer on different pipes, so a
  // read that began before a report can answer after it: what the observer
  // reported since the read began is newer and stays.
  function pinReportCount(token) {
    const report = state.pinReports[nftKey(token)];
    return report ? report.count : 0;
  }
  function newestPinState(token, countBeforeRead, read) {
    const report = state.pinReports[nftKey(token)];
    return report && report.count !== countBeforeRead ? report.status : read;
  }
  function showNodeState(running) {
    $('pin-node').setAttribute('data-running', String(running));
    $('pin-node').textContent = running
        ? text('zelkoWalletNftPinningNodeRunningStatus', 'The IPFS node runs')
        : text('zelkoWalletNftPinningNodeNotRunningStatus', 'The IPFS node does not run');
  }
  function showAutoPin(enabled) {
    $('auto-pin').checked = enabled;
    $('nfts').setAttribute('data-auto-pin', String(enabled));
  }
  function observePins() {
    services.WalletPinService.addObserver(mojoBridge.newReceiver(M + 'ZelkoWalletPinServiceObserver', {
      onTokenPinStateChanged(service, token, status) {
        if (service !== null) return;
        const key = nftKey(token);
        const report = state.pinReports[key] || (state.pinReports[key] = {count: 0, status: null});
        ++report.count;
        report.status = status;
        showPinState(token, status);
      },
      onLocalNodeStatusChanged(running) { showNodeState(running); },
    }));
    services.WalletAutoPinService.addObserver(mojoBridge.newReceiver(M + 'WalletAutoPinServiceObserver', {
      onAutoPinEnabledChanged(enabled) { showAutoPin(enabled); },
    }));
  }
  // Where an NFT's document lives: its token address, and for one on IPFS
  // the same address on the user's NFT gateway. Read once per NFT (the
  // gateway's form again when the gateway changes).
  async function nftAddress(token) {
    const key = nftKey(token);
    if (!(key in state.nftUrls)) {
      const {tokenUrl} = await services.JsonRpcService.getERC721Metadata(
          token.contractAddress, token.tokenId, token.chainId);
      state.nftUrls[key] = tokenUrl || '';
    }
    const tokenUrl = state.nftUrls[key];
    // A document on a public gateway is an IPFS document too: it is shown
    // on the user's gateways as well.
    let ipfsUrl = /^ipfs:\/\//.test(tokenUrl) ? tokenUrl : null;
    if (!ipfsUrl && /^https?:\/\//.test(tokenUrl)) {
      ({ipfsUrl} = await services.IpfsService.extractIpfsUrlFromGatewayUrl(tokenUrl));
    }
    if (!ipfsUrl) return [tokenUrl, '', '', ''];
    const [{gatewayUrl}, {gatewayUrl: publicUrl}] = await Promise.all([
      services.IpfsService.translateToNFTGatewayURL(ipfsUrl),
      services.IpfsService.translateToGatewayURL(ipfsUrl)]);
    return [tokenUrl, gatewayUrl || '', publicUrl || '', ipfsUrl];
  }
  async function setNftGateway() {
    const {success} = await services.IpfsService.setNFTGateway($('nft-gateway').value.trim());
    sentField('nft-gateway');
    note(success ? 'gateway set' : 'not a gateway address');
    await refreshNfts();
  }
  async function pinAction(what, token) {
    const pins = services.WalletPinService;
    if (what === 'pin') {
      const {result, error} = await pins.addPin(token, null);
      note(result ? 'pinned' : text('zelkoWalletNftPinningUnableToPin', 'Not pinned') +
                                   (error ? ': ' + error.message : ''));
    } else if (what === 'unpin') {
      const {result} = await pins.removePin(token, null);
      note(result ? 'unpinned' : 'not unpinned');
    } else {
      const {result} = await pins.validate(token, null);
      note('validated ' + ['valid', 'invalid', 'check failed', 'not pinned', ''][result]);
    }
    const before = pinReportCount(token);
    const {status} = await pins.getTokenStatus(token);
    showPinState(token, newestPinState(token, before, status && status.local));
  }
  async function refreshNfts() {
    const chainId = state.network.chainId;
    const {tokens} = await services.ZelkoWalletService.getUserAssets(chainId, kEth);
    const nfts = tokens.filter((token) => token.isErc721 || token.isNft);
    const {result: running} = await services.WalletPinService.isLocalNodeRunning();
    showNodeState(running);
    const {enabled} = await services.WalletAutoPinService.isAutoPinEnabled();
    showAutoPin(enabled);
    const {gatewayUrl} = await services.IpfsService.getNFTGateway();
    $('nfts').setAttribute('data-gateway', gatewayUrl || '');
    fillField('nft-gateway', gatewayUrl || '');
    const rows = [];
    for (const token of nfts) {
      const before = pinReportCount(token);
      const [{result: supported}, {status}, addresses] = await Promise.all([
        services.WalletPinService.isTokenSupported(token),
        services.WalletPinService.getTokenStatus(token), nftAddress(token)]);
      rows.push([token, supported, before, status && status.local, ...addresses]);
    }
    clear('nft-list');
    for (const [token, supported, before, local, tokenUrl, gatewayUrl, publicUrl, ipfsUrl] of rows) {
      const li = item('nft-list', {'data-key': nftKey(token), 'data-supported': supported,
                                   'data-token-url': tokenUrl, 'data-gateway-url': gatewayUrl,
                                   'data-public-url': publicUrl, 'data-ipfs-url': ipfsUrl},
                      token.name + ' #' + decimal(token.tokenId) + ' ' + (gatewayUrl || tokenUrl) + ' ');
      const shown = document.createElement('span');
      shown.className = 'pin-state';
      li.appendChild(shown);
      for (const [what, key, fallback] of [['pin', 'zelkoWalletNftPinningPinNftsButton', 'Pin'],
                                           ['unpin', 'zelkoWalletRemoveNftModalConfirm', 'Unpin'],
                                           ['validate', 'zelkoWalletNftPinningCheckNftsButton', 'Check']]) {
        const button = document.createElement('button');
        button.className = what;
        button.textContent = text(key, fallback);
        button.disabled = !supported;
        button.addEventListener('click', guarded(() => pinAction(what, token)));
        li.appendChild(button);
      }
      showPinState(token, newestPinState(token, before, local));
    }
  }
  // An ERC-721 token the user names by contract and id becomes one of the
  // wallet's assets; the node tells whether it exists.
  async function addNft() {
    const contract = $('nft-contract').value.trim();
    const typed = $('nft-token-id').value.trim();
    if (!/^[0-9]+$/.test(typed)) { note('bad token id'); return; }
    const chainId = state.network.chainId;
    const tokenId = hexOf(typed);
    const {ownerAddress, errorMessage} =
        await services.JsonRpcService.getERC721OwnerOf(contract, tokenId, chainId);
    if (!ownerAddress) { note('no such NFT: ' + errorMessage); return; }
    const {success} = await services.ZelkoWalletService.addUserAsset({
      contractAddress: contract, name: 'NFT', logo: '', isErc20: false, isErc721: true,
      isErc1155: false, isNft: true, isSpam: false, symbol: 'NFT', decimals: 0, visible: true,
      tokenId, coingeckoId: '', chainId, coin: kEth, splTokenProgram: 1, isCompressed: false});
    note(success ? 'added ' + contract + ' #' + typed : 'not added');
    await refreshNfts();
  }

  // One refresh at a time; a change during one refreshes again after it,
  // so an older read never overwrites the state a newer one showed (a lock
  // heard while the refresh before it was still reading).
  function refresh() {
    if (state.refreshing) {
      state.again = true;
      return state.refreshing;
    }
    state.refreshing = (async () => {
      try {
        do {
          state.again = false;
          await refreshOnce();
        } while (state.again);
      } finally {
        state.refreshing = null;
      }
    })();
    return state.refreshing;
  }

  async function refreshOnce() {
    await refreshAccount();
    const {synced: created} = await services.KeyringService.isWalletCreated();
    if (!created) {
      await refreshImport();
      setState('onboarding');
      return;
    }
    state.importChecked = false;
    const {locked} = await services.KeyringService.isLocked();
    if (locked) { setState('locked'); return; }
    const {network} = await services.JsonRpcService.getNetwork(kEth, null);
    state.network = network;
    $('network').textContent = network.chainName + ' ' + network.chainId;
    $('network-icon').src = asset('network-' + (network.symbol || 'eth').toLowerCase() + '.svg') ||
                            asset('network-testnet.svg');
    const {allAccounts} = await services.KeyringService.getAllAccounts();
    for (const name of Object.keys(kCoins)) {
      state.accounts[name] = allAccounts.accounts.filter(
          (a) => a.accountId.coin === kCoins[name].coin &&
                 (name === 'eth' || a.accountId.keyringId in kCoins[name].keyrings));
    }
    state.ethAccounts = state.accounts.eth;
    const {currency} = await services.ZelkoWalletService.getDefaultBaseCurrency();
    state.currency = currency;
    await refreshBalances();
    await refreshTransactions();
    // A screen whose service is missing says so on itself; the wallet
    // still opens.
    for (const [screen, fill] of [['settings', refreshSettings], ['registry', refreshRegistry],
                                  ['nfts', refreshNfts], ['swap', refreshSwapSupport]]) {
      await fill().then(() => $(screen).removeAttribute('data-error'),
                        (e) => $(screen).setAttribute('data-error', e.message));
    }
    setState('unlocked');
    document.body.setAttribute('data-refreshed', String(++state.refreshes));
  }

  // The wallet of the account signed in to the browser: whose it is,
  // whether its recovery phrase is kept with the account, and what the
  // user can do with it here.
  async function refreshAccount() {
    const {status} = await services.KeyringService.getAuthInfoStatus();
    const box = $('account');
    box.hidden = !status.isSignedIn;
    box.setAttribute('data-signed-in', String(status.isSignedIn));
    box.setAttribute('data-synced', String(status.isSynced));
    box.setAttribute('data-user', status.userKey || '');
    $('account-user').textContent = !status.isSignedIn ? '' :
        text('zelkoWalletAccountSignedInAs', 'Signed in as') + ' ' + status.userKey + ' · ' +
            (status.isSynced ? text('zelkoWalletAccountWalletKept', 'its wallet is kept with the account')
                             : text('zelkoWalletAccountWalletNotKept', 'it keeps no wallet yet'));
    $('account-setup').hidden = $('account-phrase').hidden = !!status.isSynced;
    // Whether the account server still takes this sign-in; the token
    // itself never reaches the page's text.
    let session = 'none';
    if (status.isSignedIn) {
      const {token} = await services.KeyringService.getAccountAccessToken();
      session = !status.isSessionValid ? 'refused' : token ? 'valid' : 'none';
    }
    box.setAttribute('data-session', session);
    $('account-session').textContent = !status.isSignedIn ? '' :
        session === 'refused' ? text('zelkoWalletAccountSignInAgain',
                                     'The account server no longer takes this sign-in: sign in again')
        : session === 'none' ? text('zelkoWalletAccountUnreachable',
                                    'The account server cannot be reached now')
        : text('zelkoWalletAccountSessionValid', 'Connected to the account server');
    $('account-share').hidden = !status.isSynced;
  }
  // The recovery share kept with the account's e-mail is filed under the
  // wallet's first address, so that each wallet of the account has its own.
  function shareMetaId() {
    const first = state.ethAccounts[0] || state.accounts.sol[0] || state.accounts.fil[0];
    return 'wallet:' + (first ? first.address.toLowerCase() : 'none');
  }
  function randomShare() {
    const bytes = new Uint8Array(32);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }
  function accountPassword() {
    const password = $('account-password').value;
    if (!password) note(text('zelkoWalletAccountNeedsPassword', 'The account wallet\'s password is needed'));
    return password;
  }
  // The device keeps its share; the e-mail share is made here, sealed with
  // the account's other recovery data, and handed to the account server,
  // which mails it back when the user asks.
  async function keepEmailShare() {
    const keyring = services.KeyringService;
    const password = accountPassword();
    if (!password) return;
    let {deviceShare} = await keyring.getDeviceShare(password);
    if (!deviceShare) ({deviceShare} = await keyring.unlockAuthInfo(password));
    const share = randomShare();
    const {success: saved} = deviceShare ? await keyring.saveAuthShares(deviceShare, share, password)
                                         : {success: false};
    if (!saved) {
      note(text('zelkoWalletAccountNotSetUp', 'The account did not take the password'));
      return;
    }
    const {success} = await keyring.sendEmailShare(shareMetaId(), share);
    $('account').setAttribute('data-share', success ? 'kept' : 'not-kept');
    note(success ? text('zelkoWalletAccountShareKept', 'The recovery share is kept with your e-mail')
                 : text('zelkoWalletAccountShareNotKept', 'The account server did not keep the recovery share'));
    await refreshAccount();
  }
  async function checkEmailShare() {
    const {success} = await services.KeyringService.requestEmailShare(false, shareMetaId());
    $('account').setAttribute('data-share', success ? 'kept' : 'not-kept');
    note(success ? text('zelkoWalletAccountShareKept', 'The recovery share is kept with your e-mail')
                 : text('zelkoWalletAccountShareMissing', 'The account server holds no recovery share of this wallet'));
    await refreshAccount();
  }
  // The server mails the share to the account's address; this device's copy
  // goes once the server has taken the request.
  async function mailEmailShare() {
    const {success} = await services.KeyringService.requestEmailShare(true, shareMetaId());
    $('account').setAttribute('data-share', success ? 'mailed' : 'not-mailed');
    note(success ? text('zelkoWalletAccountShareMailed', 'The recovery share is on its way to your e-mail')
                 : text('zelkoWalletAccountShareNotMailed', 'The account server did not mail the recovery share'));
    await refreshAccount();
  }
  // The share from the mail, stored again and read back to be sure.
  async function restoreEmailShare() {
    const keyring = services.KeyringService;
    const password = accountPassword();
    const share = $('account-share-text').value.trim();
    if (!password) return;
    const {deviceShare} = await keyring.getDeviceShare(password);
    const {success} = deviceShare && share ? await keyring.saveAuthShares(deviceShare, share, password)
                                           : {success: false};
    const {emailShare} = success ? await keyring.getEmailShare(password) : {emailShare: ''};
    const back = success && emailShare === share;
    $('account').setAttribute('data-share', back ? 'restored' : 'not-restored');
    if (back) $('account-share-text').value = '';
    note(back ? text('zelkoWalletAccountShareRestored', 'The recovery share is back on this device')
              : text('zelkoWalletAccountShareNotRestored', 'The recovery share from the mail is needed'));
  }
  // The account's wallet from a recovery phrase: the account's secret is
  // made under the password, the phrase kept with the account, and the
  // wallet restored from it under the same password.
  async function setUpAccountWallet() {
    const keyring = services.KeyringService;
    const password = $('account-password').value;
    const phrase = $('account-phrase').value.trim().split(/\s+/).join(' ');
    if (!password || !phrase) {
      note(text('zelkoWalletAccountNeedsPhrase', 'A recovery phrase and a password are needed'));
      return;
    }
    const {deviceShare} = await keyring.unlockAuthInfo(password);
    if (!deviceShare) {
      note(text('zelkoWalletAccountNotSetUp', 'The account did not take the password'));
      return;
    }
    const {seedPhrases} = await keyring.getLocalSeedPhrases(password);
    $('account').setAttribute('data-local-phrases', String(seedPhrases.length));
    const {result} = await keyring.saveSeedPhrases([phrase], password);
    if (result !== phrase) {
      note(text('zelkoWalletAccountNotSetUp', 'The account did not take the password'));
      return;
    }
    const {isValidMnemonic} = await keyring.restoreWallet(phrase, password, false);
    note(isValidMnemonic ? 'account wallet set up'
                         : text('zelkoWalletInvalidMnemonic', 'The recovery phrase is not valid'));
    $('account-password').value = $('account-phrase').value = '';
    await refresh();
  }
  async function registerAddresses() {
    const addresses = [];
    for (const name of Object.keys(kCoins)) {
      for (const account of state.accounts[name]) {
        // Bitcoin and Zcash accounts hand out addresses one by one: none to register.
        if (account.address) addresses.push({address: account.address, coin: kCoins[name].coin});
      }
    }
    const {success} = await services.KeyringService.registerWalletAddresses(addresses);
    $('account').setAttribute('data-registered', String(success));
    note(success ? text('zelkoWalletAccountRegistered', 'Your addresses are registered with your account')
                 : text('zelkoWalletAccountNotRegistered', 'The account service did not take the addresses'));
    // A refusal may mean the sign-in ended: the account line says so.
    await refreshAccount();
  }
  async function forgetAccountWallet() {
    const user = $('account').getAttribute('data-user') || '';
    const {success} = await services.KeyringService.resetAccountWallet(user);
    note(success ? 'forgotten' : 'not forgotten');
    await refresh();
  }

  // Another wallet extension of the profile that holds a wallet: its vault,
  // opened with that wallet's password, becomes this wallet (under a new
  // password of its own).
  const kExternalWallets = [[1, 'metamask'], [0, 'legacy']];
  async function refreshImport() {
    // Asked once while the page is on its onboarding screen: the hub reads
    // the other wallet's storage anew for each question, and a question
    // asked during an import would take the import's reading away.
    if (state.importChecked) return;
    state.importChecked = true;
    const hub = services.ZelkoWalletService;
    const box = $('import-wallet');
    // The box changes only once every answer is in: hidden while they were
    // asked, it dropped a click the user made meanwhile.
    let found = null;
    for (const [type, name] of kExternalWallets) {
      const {installed} = await hub.isExternalWalletInstalled(type);
      if (!installed) continue;
      const {initialized} = await hub.isExternalWalletInitialized(type);
      if (!initialized) continue;
      found = {type, name};
      break;
    }
    if (!found) {
      box.hidden = true;
      box.removeAttribute('data-wallet');
      return;
    }
    box.hidden = false;
    box.setAttribute('data-wallet', found.name);
    box.setAttribute('data-type', String(found.type));
    $('import-wallet-text').textContent = found.type === 1
        ? text('zelkoWalletExternalWalletMetaMask', 'MetaMask holds a wallet')
        : text('zelkoWalletExternalWalletLegacy', 'The legacy wallet holds a wallet');
  }
  async function importWallet() {
    const box = $('import-wallet');
    if (box.hidden) return;
    const type = Number(box.getAttribute('data-type'));
    const {success, errorMessage} = await services.ZelkoWalletService.importFromExternalWallet(
        type, $('import-wallet-password').value, $('import-wallet-new-password').value);
    note(success ? 'imported' : errorMessage || text('zelkoWalletExternalWalletNotImported', 'Not imported'));
    await refresh();
  }

  async function createWallet() {
    const password = $('create-password').value;
    const {mnemonic} = await services.KeyringService.createWallet(password);
    $('phrase').textContent = mnemonic;
    note(mnemonic ? 'created' : 'not created');
    await refresh();
  }

  async function restoreWallet() {
    const phrase = $('restore-phrase').value.trim().split(/\s+/).join(' ');
    const {isValidMnemonic} =
        await services.KeyringService.restoreWallet(phrase, $('restore-password').value, false);
    note(isValidMnemonic ? 'restored' : text('zelkoWalletInvalidMnemonic', 'The recovery phrase is not valid'));
    await refresh();
  }

  // A new account of the chosen coin on its main network.
  async function addAccount() {
    const name = $('add-account-coin').value;
    const coin = kCoins[name];
    if (!coin) { note('no such coin'); return; }
    const keyring = coin.keyrings ? Number(Object.keys(coin.keyrings)[0]) : 0;
    const count = state.accounts[name].length + 1;
    const label = {eth: 'Ethereum', btc: 'Bitcoin', zec: 'Zcash', sol: 'Solana',
                   fil: 'Filecoin'}[name] + ' ' + count;
    const {account} = await services.KeyringService.addAccount(coin.coin, keyring, label);
    note(account ? 'added ' + label : 'not added');
    await refresh();
  }

  async function unlock() {
    const {success} = await services.KeyringService.unlock($('unlock-password').value);
    note(success ? 'unlocked' : text('zelkoWalletWrongPassword', 'The password is wrong'));
    await refresh();
  }

  // The Ethereum account a send goes from: the one whose address the user
  // typed, else the first.
  function sendingAccount() {
    const typed = $('send-from').value.trim().toLowerCase();
    if (!typed) return state.ethAccounts[0];
    return state.ethAccounts.find((account) => account.address.toLowerCase() === typed);
  }
  const kHardware = 2;
  const isHardware = (accountId) => !!accountId && accountId.kind === kHardware;

  // A hardware account: the device (outside the browser) knows its key; the
  // wallet keeps its address, and the device signs each transaction.
  async function addHardwareAccount() {
    const address = $('hardware-address').value.trim();
    const name = $('hardware-name').value.trim() || 'Hardware ' + (state.ethAccounts.length + 1);
    const {accounts} = await services.KeyringService.addHardwareAccounts([{
      address, derivationPath: "m/44'/60'/0'/0/0", name, hardwareVendor: 'Ledger',
      deviceId: 'device', coin: kEth, keyringId: 0}]);
    note(accounts && accounts.length ? 'added ' + name : 'not added');
    await refresh();
  }

  // An unapproved transaction of a hardware account: its nonce is fixed
  // first, then the unsigned message goes to the device; the device's v, r
  // and s come back here and the wallet sends the signed transaction.
  async function showHardwareSigning(coin, chainId, info) {
    const box = $('tx-hardware');
    box.hidden = !(coin === kEth && info.txStatus === kUnapproved && isHardware(info.fromAccountId));
    if (box.hidden) return;
    if (box.getAttribute('data-id') === info.id) return;
    const {nonce} = await services.EthTxManagerProxy.getNonceForHardwareTransaction(chainId, info.id);
    const {message} = await services.TxService.getTransactionMessageToSign(coin, chainId, info.id);
    if (!nonce || !message || message.messageStr === undefined) {
      box.setAttribute('data-id', '');
      $('tx-hardware-message').textContent =
          text('zelkoWalletHardwareOperationUnsupportedError', 'The device cannot sign this');
      return;
    }
    // A new transaction starts with empty fields: a signature typed for
    // another one is never sent for it.
    for (const name of ['v', 'r', 's']) $('hardware-' + name).value = '';
    box.setAttribute('data-id', info.id);
    box.setAttribute('data-nonce', nonce);
    box.setAttribute('data-message', message.messageStr);
    $('tx-hardware-message').textContent = message.messageStr;
  }
  async function sendHardwareSignature() {
    const [, chainId, id] = state.details;
    const field = (name) => $('hardware-' + name).value.trim();
    const reply = await services.EthTxManagerProxy.processHardwareSignature(
        chainId, id, field('v'), field('r'), field('s'));
    note(reply.success ? 'approved' : 'not approved: ' + reply.errorMessage);
    await refreshTransactions();
  }

  // A send of ETH, or of a token when a contract is given, left for the
  // user to confirm in the list.
  async function send() {
    const coin = $('send-coin').value || 'eth';
    if (coin !== 'eth') return sendCoin(coin);
    const to = $('send-to').value.trim();
    const token = $('send-token').value.trim();
    const from = sendingAccount();
    if (!from || !state.network) { note('no account'); return; }
    let amount;
    try { amount = hexOf($('send-amount').value.trim()); } catch (e) { note('bad amount'); return; }
    let base = {nonce: '', gasPrice: '', gasLimit: '', to, value: amount, data: [], signOnly: false,
                signedTransaction: null};
    if (token) {
      const {success, data} = await services.EthTxManagerProxy.makeERC20TransferData(to, amount);
      if (!success) { note('bad transfer'); return; }
      base = Object.assign(base, {to: token, value: '0x0', data});
    }
    const union = state.network.isEip1559
        ? {ethTxData1559: {baseData: base, chainId: state.network.chainId, maxPriorityFeePerGas: '',
                           maxFeePerGas: '', gasEstimation: null}}
        : {ethTxData: base};
    const reply = await services.TxService.addUnapprovedTransaction(union, state.network.chainId,
                                                                    from.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    document.body.setAttribute('data-sends', String(++state.sends));
    await refreshTransactions();
  }

  // A send of another coin from its first account: Bitcoin and Zcash pick
  // the coins to spend and the fee, Solana builds a system transfer,
  // Filecoin asks its node for the gas; the user confirms it in the list.
  async function sendCoin(name) {
    const from = state.accounts[name][0];
    if (!from) { note('no account'); return; }
    const to = $('send-to').value.trim();
    const typed = $('send-amount').value.trim();
    if (!/^[0-9]+$/.test(typed) || BigInt(typed) === 0n || BigInt(typed) >= 2n ** 64n) {
      note('bad amount');
      return;
    }
    let union;
    if (name === 'btc') {
      union = {btcTxData: {to, amount: typed, sendingMaxAmount: false, fee: 0, inputs: [],
                           outputs: []}};
    } else if (name === 'zec') {
      union = {zecTxData: {to, amount: typed, fee: 0, inputs: [], outputs: []}};
    } else if (name === 'sol') {
      const {result: isKey} = await services.ZelkoWalletService.isBase58EncodedSolanaPubkey(to);
      if (!isKey) {
        note(text('zelkoWalletNotASolanaAddress', 'Not a Solana address'));
        return;
      }
      const {txData, errorMessage} =
          await services.SolanaTxManagerProxy.makeSystemProgramTransferTxData(from.address, to,
                                                                              typed);
      if (!txData) { note('refused: ' + errorMessage); return; }
      union = {solanaTxData: txData};
    } else {
      // An Ethereum-form recipient is the Filecoin network's delegated
      // address of the same account.
      let recipient = to;
      if (/^0x[0-9a-fA-F]{40}$/.test(to)) {
        const {result} = await services.ZelkoWalletService.convertFEVMToFVMAddress(
            chainOf(from) === 'f', [to]);
        recipient = result[to] || '';
        if (!recipient) { note('refused: ' + to); return; }
        $('send-form').setAttribute('data-filecoin-recipient', recipient);
      }
      union = {filTxData: {nonce: '', gasPremium: '', gasFeeCap: '', gasLimit: '', maxFee: '',
                           to: recipient, value: typed}};
    }
    const reply = await services.TxService.addUnapprovedTransaction(union, chainOf(from),
                                                                    from.accountId);
    note(reply.success ? 'queued ' + reply.txMetaId : 'refused: ' + reply.errorMessage);
    document.body.setAttribute('data-sends', String(++state.sends));
    await refreshTransactions();
  }

  async function approve(coin, chainId, id) {
    const reply = await services.TxService.approveTransaction(coin, chainId, id);
    note(reply.status ? 'approved' : 'not approved: ' + reply.errorMessage);
    await refreshTransactions();
  }

  // An Ethereum account from a keystore file the user picks: the file is
  // read only once the user chose it, and at most a small one.
  const kMaxKeystoreSize = 64 * 1024;
  async function importKeystore() {
    const input = $('import-file');
    const file = input.files[0];
    if (!file) return;
    input.value = '';
    if (file.size > kMaxKeystoreSize) { note('the keystore file is too large'); return; }
    const json = await file.text();
    const name = $('import-name').value.trim() || file.name.replace(/\.json$/i, '');
    const {account} = await services.KeyringService.importAccountFromJson(
        name, $('import-password').value, json);
    note(account ? 'imported ' + account.address
                 : text('zelkoWalletImportFromJsonFailed', 'The keystore file was not imported'));
    document.body.setAttribute('data-imported', account ? account.address.toLowerCase() : 'none');
    await refresh();
  }

  // A token the user names by its contract address or its symbol becomes
  // one of the wallet's assets: the registry's record where its lists know
  // it, else what the contract says of itself.
  function blankToken(contractAddress, chainId) {
    return {contractAddress, name: '', logo: '', isErc20: true, isErc721: false, isErc1155: false,
            isNft: false, isSpam: false, symbol: '', decimals: 0, visible: true, tokenId: '',
            coingeckoId: '', chainId, coin: kEth, splTokenProgram: 1, isCompressed: false};
  }
  async function watchToken() {
    const typed = $('watch-token').value.trim();
    if (!typed || !state.network) return;
    const chainId = state.network.chainId;
    const registry = services.BlockchainRegistry;
    const isAddress = /^0x[0-9a-fA-F]{40}$/.test(typed);
    let {token} = isAddress ? await registry.getTokenByAddress(chainId, kEth, typed)
                            : await registry.getTokenBySymbol(chainId, kEth, typed.toUpperCase());
    $('watch').setAttribute('data-found', token ? 'registry' : isAddress ? 'contract' : 'none');
    if (!token && isAddress) {
      const reply = await services.JsonRpcService.getEthTokenInfo(typed, chainId);
      token = reply.token || blankToken(typed, chainId);
      token.isErc20 = true;
    }
    if (!token) {
      note(text('zelkoWalletTokenNotFound', 'No such token'));
      return;
    }
    token.chainId = chainId;
    token.visible = true;
    const {success} = await services.ZelkoWalletService.addUserAsset(token);
    note(success ? 'watching ' + (token.symbol || typed)
                 : text('zelkoWalletTokenNotAdded', 'The token is not added'));
    await refresh();
  }
  // A token row's own actions: hide it or show it again, mark it as spam or
  // not, and take it off the list.
  function assetButtons(li, token) {
    const hub = services.ZelkoWalletService;
    const actions = [
      ['visibility', token.visible ? text('zelkoWalletTokenHide', 'Hide')
                                   : text('zelkoWalletTokenShow', 'Show'),
       () => hub.setUserAssetVisible(token, !token.visible)],
      ['spam', token.isSpam ? text('zelkoWalletTokenNotSpam', 'Not spam')
                            : text('zelkoWalletTokenSpam', 'Spam'),
       () => hub.setAssetSpamStatus(token, !token.isSpam)],
      ['remove', text('zelkoWalletTokenRemove', 'Remove'), () => hub.removeUserAsset(token)],
    ];
    for (const [name, label, act] of actions) {
      const button = document.createElement('button');
      button.className = name;
      button.textContent = label;
      button.addEventListener('click', guarded(async () => {
        const {success} = await act();
        note(success ? name + ' changed' : name + ' unchanged');
        await refresh();
      }));
      li.appendChild(button);
    }
  }

  // The wallet's settings as the hub keeps them: which wallet serves the
  // pages' providers, the currencies values are shown in, the discovery and
  // private-window switches, the simulation opt-in and the IPFS gateway.
  const kDefaultWallets = [[1, text('zelkoWalletNone', 'None')],
                           [2, text('zelkoWalletDefaultWalletLegacy', 'The legacy wallet extension')],
                           [3, text('zelkoWalletDefaultWalletPreferExtensions',
                                    'Another wallet extension first')],
                           [4, text('zelkoWallet', 'Talvex Wallet')]];
  const kOptIns = [[1, text('zelkoWalletSimulationUndecided', 'Not decided')],
                   [2, text('zelkoWalletSimulationOn', 'Yes')],
                   [3, text('zelkoWalletSimulationOff', 'No thanks')]];
  function fillSelect(id, choices, chosen) {
    const select = $(id);
    if (!select.firstChild) {
      for (const [value, label] of choices) {
        const option = document.createElement('option');
        option.value = String(value);
        option.textContent = label;
        select.appendChild(option);
      }
    }
    select.value = String(chosen);
  }
  async function refreshSettings() {
    const hub = services.ZelkoWalletService;
    const screen = $('settings');
    const [eth, sol, currency, crypto, nfts, privateWindows, optIn, inPrivate, scanner, ankr,
           gateway] = await Promise.all([
      hub.getDefaultEthereumWallet(), hub.getDefaultSolanaWallet(), hub.getDefaultBaseCurrency(),
      hub.getDefaultBaseCryptocurrency(), hub.getNftDiscoveryEnabled(),
      hub.getPrivateWindowsEnabled(), hub.getTransactionSimulationOptInStatus(),
      hub.isPrivateWindow(), hub.getBalanceScannerSupportedChains(),
      hub.getAnkrSupportedChainIds(), services.IpfsService.getGateway()]);
    const {tokens: everyAsset} = await hub.getAllUserAssets();
    screen.setAttribute('data-assets', String(everyAsset.length));
    $('all-assets').textContent = text('zelkoWalletAssetsOnAllNetworks', 'Assets on all networks') +
                                  ': ' + everyAsset.length;
    fillSelect('default-eth-wallet', kDefaultWallets, eth.defaultWallet);
    fillSelect('default-sol-wallet', kDefaultWallets, sol.defaultWallet);
    fillSelect('simulation-opt-in', kOptIns, optIn.status);
    state.currency = currency.currency;
    fillField('base-currency', currency.currency);
    fillField('base-cryptocurrency', crypto.cryptocurrency);
    fillField('ipfs-gateway', gateway.gatewayUrl || '');
    $('nft-discovery').checked = nfts.enabled;
    $('private-windows').checked = privateWindows.enabled;
    screen.setAttribute('data-eth-wallet', String(eth.defaultWallet));
    screen.setAttribute('data-sol-wallet', String(sol.defaultWallet));
    screen.setAttribute('data-currency', currency.currency);
    screen.setAttribute('data-cryptocurrency', crypto.cryptocurrency);
    screen.setAttribute('data-nft-discovery', String(nfts.enabled));
    screen.setAttribute('data-private-windows', String(privateWindows.enabled));
    screen.setAttribute('data-simulation-opt-in', String(optIn.status));
    screen.setAttribute('data-gateway', gateway.gatewayUrl || '');
    screen.setAttribute('data-private', String(inPrivate.isPrivate));
    $('private-window').textContent = inPrivate.isPrivate
        ? text('zelkoWalletPrivateWindow', 'This is a private window')
        : text('zelkoWalletRegularWindow', 'This is a regular window');
    $('discovery-chains').textContent = text('zelkoWalletDiscoveryNetworks', 'Networks searched for assets') +
        ': ' + scanner.chainIds.concat(ankr.chainIds.filter((id) => !scanner.chainIds.includes(id)))
                   .join(', ');
    // The hub keeps no list of sites: permissions live with the sites.
    clear('permitted-sites');
    for (const coin of [kEth, kCoins.sol.coin]) {
      const {websites} = await hub.getWebSitesWithPermission(coin);
      for (const site of websites) {
        const li = item('permitted-sites', {'data-site': site}, site + ' ');
        const forget = document.createElement('button');
        forget.textContent = text('zelkoWalletRevokeSite', 'Revoke');
        forget.addEventListener('click', guarded(async () => {
          const {success} = await hub.resetWebSitePermission(coin, site);
          note(success ? 'revoked ' + site : 'not revoked ' + site);
          await refreshSettings();
        }));
        li.appendChild(forget);
      }
    }
    screen.setAttribute('data-sites', String($('permitted-sites').children.length));
  }
  // The NFTs of the first Ethereum account on the network that the NFT
  // indexing service marks as spam (with NFT discovery on), a page at a
  // time.
  async function showSpamNfts(more) {
    const owner = state.ethAccounts[0];
    if (!owner || !state.network) return;
    if (!more) {
      clear('spam-nfts');
      state.spamCursor = null;
    }
    const {tokens, cursor} = await services.ZelkoWalletService.getSimpleHashSpamNFTs(
        owner.address, [state.network.chainId], kEth, more ? state.spamCursor : null);
    for (const token of tokens) {
      item('spam-nfts', {'data-key': nftKey(token)},
           (token.name || token.symbol) + ' #' + decimal(token.tokenId));
    }
    state.spamCursor = cursor;
    $('spam-nfts-more').hidden = !cursor;
    $('nfts').setAttribute('data-spam', String($('spam-nfts').children.length));
  }

  async function setCurrencies() {
    const currency = $('base-currency').value.trim().toUpperCase();
    const crypto = $('base-cryptocurrency').value.trim().toUpperCase();
    if (!/^[A-Z]{3,5}$/.test(currency) || !/^[A-Z]{2,6}$/.test(crypto)) {
      note(text('zelkoWalletNotACurrency', 'Not a currency'));
      return;
    }
    sentField('base-currency');
    sentField('base-cryptocurrency');
    services.ZelkoWalletService.setDefaultBaseCurrency(currency);
    services.ZelkoWalletService.setDefaultBaseCryptocurrency(crypto);
  }
  async function setGateway() {
    const {success} = await services.IpfsService.setGateway($('ipfs-gateway').value.trim());
    sentField('ipfs-gateway');
    note(success ? 'gateway set' : 'not a gateway address');
    await refreshSettings();
    await refreshNfts();
  }
  // An ENS name's content: its content hash read on chain, as an ipfs://
  // or ipns:// address (a hash of another kind has none), and that address
  // on the user's gateway, which the link opens. A name served off chain
  // waits for the user's consent, which the browser asks for when the name
  // is opened in a tab.
  async function findNameContent() {
    const form = $('name-form');
    const link = $('name-content');
    link.removeAttribute('href');
    link.textContent = '';
    form.setAttribute('data-state', 'finding');
    const name = $('name-lookup').value.trim();
    const {contentHash, requireOffchainConsent, error, errorMessage} =
        await services.JsonRpcService.ensGetContentHash(name);
    if (requireOffchainConsent) {
      form.setAttribute('data-state', 'needs consent');
      note(text('zelkoWalletEnsOffChainLookupTitle', 'Off-chain lookup'));
      return;
    }
    if (error !== 0 || !contentHash.length) {
      form.setAttribute('data-state', 'none');
      note(errorMessage || text('zelkoWalletNameContentNone', 'No content'));
      return;
    }
    const {ipfsUrl} = await services.IpfsService.contentHashToIpfsUrl(contentHash);
    if (!ipfsUrl) {
      form.setAttribute('data-state', 'not ipfs');
      note(text('zelkoWalletNameContentNone', 'No content'));
      return;
    }
    const {gatewayUrl} = await services.IpfsService.translateToGatewayURL(ipfsUrl);
    link.textContent = ipfsUrl;
    if (gatewayUrl) link.setAttribute('href', gatewayUrl);
    form.setAttribute('data-state', 'found');
  }
  function showDiscovered(assets) {
    $('settings').setAttribute('data-discovery', 'done ' + assets.length);
    clear('discovered-assets');
    for (const token of assets) {
      item('discovered-assets', {'data-token': token.contractAddress.toLowerCase()},
           (token.symbol || token.contractAddress) + ' ' + token.chainId);
    }
  }
  // A reset forgets every account, transaction and setting of the wallet:
  // the user confirms it on the page first.
  async function resetWallet() {
    const button = $('reset-wallet');
    if (button.getAttribute('data-confirm') !== 'asked') {
      button.setAttribute('data-confirm', 'asked');
      note(text('zelkoWalletResetConfirmation', 'Press again to reset the wallet'));
      return;
    }
    button.removeAttribute('data-confirm');
    services.ZelkoWalletService.reset();
    note('reset');
  }

  // Every action reports its failure on the page rather than dropping it.
  const guarded = (action) => () => action().catch((e) => note('failed: ' + e.message));
  $('create').addEventListener('click', guarded(createWallet));
  $('unlock').addEventListener('click', guarded(unlock));
  $('restore').addEventListener('click', guarded(restoreWallet));
  $('add-account').addEventListener('click', guarded(addAccount));
  $('lock').addEventListener('click', guarded(() => services.KeyringService.lock() || refresh()));
  $('send').addEventListener('click', guarded(send));
  $('watch').addEventListener('click', guarded(watchToken));
  $('tx-speedup').addEventListener('click', guarded(() => replaceTransaction(false)));
  $('tx-cancel').addEventListener('click', guarded(() => replaceTransaction(true)));
  $('tx-retry').addEventListener('click', guarded(retryTransaction));
  $('edit-gas').addEventListener('click', guarded(() => edit('gas')));
  $('edit-fees').addEventListener('click', guarded(() => edit('fees')));
  $('edit-data-set').addEventListener('click', guarded(() => edit('data')));
  $('edit-nonce-set').addEventListener('click', guarded(() => edit('nonce')));
  // One screen of the wallet shows at a time; the transactions show on all.
  for (const button of $('screens').children) {
    button.addEventListener('click', () =>
        document.body.setAttribute('data-screen', button.getAttribute('data-screen')));
  }
  $('hardware-add').addEventListener('click', guarded(addHardwareAccount));
  $('nft-add').addEventListener('click', guarded(addNft));
  $('nft-gateway-set').addEventListener('click', guarded(setNftGateway));
  $('auto-pin').addEventListener('change', () => {
    services.WalletAutoPinService.setAutoPinEnabled(!!$('auto-pin').checked);
  });
  $('hardware-sign').addEventListener('click', guarded(sendHardwareSignature));
  $('default-eth-wallet').addEventListener('change', () => {
    services.ZelkoWalletService.setDefaultEthereumWallet(Number($('default-eth-wallet').value));
  });
  $('default-sol-wallet').addEventListener('change', () => {
    services.ZelkoWalletService.setDefaultSolanaWallet(Number($('default-sol-wallet').value));
  });
  $('simulation-opt-in').addEventListener('change', guarded(async () => {
    services.ZelkoWalletService.setTransactionSimulationOptInStatus(
        Number($('simulation-opt-in').value));
    await refreshSettings();
  }));
  $('nft-discovery').addEventListener('change', guarded(async () => {
    services.ZelkoWalletService.setNftDiscoveryEnabled(!!$('nft-discovery').checked);
    await refreshSettings();
  }));
  $('private-windows').addEventListener('change', guarded(async () => {
    services.ZelkoWalletService.setPrivateWindowsEnabled(!!$('private-windows').checked);
    await refreshSettings();
  }));
  $('currencies-set').addEventListener('click', guarded(setCurrencies));
  $('ipfs-gateway-set').addEventListener('click', guarded(setGateway));
  $('name-find').addEventListener('click', guarded(findNameContent));
  $('discover-assets').addEventListener('click', () => {
    services.ZelkoWalletService.discoverAssetsOnAllSupportedChains(true);
  });
  $('reset-wallet').addEventListener('click', guarded(resetWallet));
  $('import-wallet-button').addEventListener('click', guarded(importWallet));
  $('spam-nfts-show').addEventListener('click', guarded(() => showSpamNfts(false)));
  $('spam-nfts-more').addEventListener('click', guarded(() => showSpamNfts(true)));
  $('account-setup').addEventListener('click', guarded(setUpAccountWallet));
  $('account-register').addEventListener('click', guarded(registerAddresses));
  $('account-forget').addEventListener('click', guarded(forgetAccountWallet));
  $('account-share-keep').addEventListener('click', guarded(keepEmailShare));
  $('account-share-check').addEventListener('click', guarded(checkEmailShare));
  $('account-share-mail').addEventListener('click', guarded(mailEmailShare));
  $('account-share-restore').addEventListener('click', guarded(restoreEmailShare));
  $('swap-quote').addEventListener('click', guarded(getSwapQuote));
  $('swap-approve').addEventListener('click', guarded(approveSwapSpend));
  $('swap-send').addEventListener('click', guarded(sendSwap));
  $('allowances-find').addEventListener('click', guarded(findAllowances));
  // The browser's sign-in page opens in a tab of the profile's window.
  $('sign-in').addEventListener('click', () => { services.KeyringService.openSignIn(); });
  // The button asks for the file (the click is the user's act the chooser
  // needs); the pick imports it.
  $('import-choose').addEventListener('click', () => $('import-file').click());
  $('import-file').addEventListener('change', guarded(importKeystore));
  // The buttons' labels in the browser's language.
  const kLabels = {
    'sign-in': 'zelkoWalletSignIn', 'create': 'zelkoWalletWelcomeNewWalletTitle',
    'restore': 'zelkoWalletWelcomeRestoreButton', 'unlock': 'zelkoWalletLockScreenButton',
    'lock': 'zelkoWalletWalletPopupLock', 'add-account': 'zelkoWalletAddAccount',
    'watch': 'zelkoWalletWatchListAdd', 'import-choose': 'zelkoWalletImportAccountFile',
    'send': 'zelkoWalletSend', 'tx-speedup': 'zelkoWalletTransactionSpeedup',
    'tx-cancel': 'zelkoWalletTransactionCancel', 'tx-retry': 'zelkoWalletTransactionRetry',
    'edit-gas': 'zelkoWalletEditGasSetCustom', 'edit-fees': 'zelkoWalletEditGasSetCustom',
    'edit-data-set': 'zelkoWalletEditData', 'edit-nonce-set': 'zelkoWalletEditNonce',
    'hardware-add': 'zelkoWalletAddAccountHardware', 'hardware-sign': 'zelkoWalletHardwareSendSignature',
    'nav-portfolio': 'zelkoWalletTopNavPortfolio', 'nav-swap': 'zelkoWalletSwap',
    'nav-nfts': 'zelkoWalletTopNavNFTS', 'nav-registry': 'zelkoWalletRegistryLists',
    'nav-allowances': 'zelkoWalletAllowances', 'allowances-title': 'zelkoWalletAllowances',
    'allowances-find': 'zelkoWalletAllowancesFind',
    'auto-pin-text': 'zelkoWalletNftAutoPin', 'nft-gateway-set': 'zelkoWalletNftGatewaySet',
    'nfts-title': 'zelkoWalletTopNavNFTS', 'nft-add': 'zelkoWalletWatchListAdd',
    'swap-title': 'zelkoWalletSwap', 'swap-quote': 'zelkoWalletSwapGetQuote',
    'swap-approve': 'zelkoWalletSwapAllowSpend', 'swap-send': 'zelkoWalletSwap',
    'registry-title': 'zelkoWalletRegistryLists', 'registry-tokens-title': 'zelkoWalletRegistryTokens',
    'registry-buy-title': 'zelkoWalletBuy', 'registry-sell-title': 'zelkoWalletSell',
    'registry-currencies-title': 'zelkoWalletRegistryCurrencies',
    'registry-networks-title': 'zelkoWalletRegistryNetworks',
    'registry-dapps-title': 'zelkoWalletRegistryDapps',
    'nav-settings': 'zelkoWalletSettings', 'settings-title': 'zelkoWalletSettings',
    'markets-title': 'zelkoWalletMarketsTitle', 'currencies-set': 'zelkoWalletCurrenciesSet',
    'nft-discovery-text': 'zelkoWalletNftDiscovery',
    'private-windows-text': 'zelkoWalletPrivateWindowsSwitch',
    'simulation-opt-in-text': 'zelkoWalletSimulationOptIn',
    'default-eth-wallet-text': 'zelkoWalletDefaultEthereumWallet',
    'default-sol-wallet-text': 'zelkoWalletDefaultSolanaWallet',
    'ipfs-gateway-set': 'zelkoWalletIpfsGatewaySet', 'name-find': 'zelkoWalletNameContentFind',
    'discover-assets': 'zelkoWalletDiscoverAssets',
    'sites-title': 'zelkoWalletConnectedSites', 'reset-wallet': 'zelkoWalletResetWallet',
    'import-wallet-button': 'zelkoWalletImportExternalWallet',
    'account-setup': 'zelkoWalletAccountSetUp', 'account-register': 'zelkoWalletAccountRegister',
    'account-forget': 'zelkoWalletAccountForget',
    'account-share-keep': 'zelkoWalletAccountShareKeep',
    'account-share-check': 'zelkoWalletAccountShareCheck',
    'account-share-mail': 'zelkoWalletAccountShareMail',
    'account-share-restore': 'zelkoWalletAccountShareRestore',
    'spam-nfts-show': 'zelkoWalletSpamNftsShow', 'spam-nfts-more': 'zelkoWalletSpamNftsMore',
  };
  // The fields' hints in the browser's language.
  const kHints = {
    'swap-from-token': 'zelkoWalletSwapFrom', 'swap-to-token': 'zelkoWalletSwapTo',
    'swap-to-chain': 'zelkoWalletSwapToNetwork', 'swap-from-chain': 'zelkoWalletSwapFromNetwork',
    'swap-amount': 'zelkoWalletSwapSellAmount', 'swap-slippage': 'zelkoWalletSlippageToleranceTitle',
    'import-wallet-password': 'zelkoWalletExternalWalletPassword',
    'import-wallet-new-password': 'zelkoWalletNewPassword',
    'account-phrase': 'zelkoWalletAccountPhrase', 'account-password': 'zelkoWalletAccountPassword',
    'account-share-text': 'zelkoWalletAccountShareText',
  };
  for (const [id, key] of Object.entries(kHints)) {
    const hint = text(key, '');
    if (hint) $(id).setAttribute('placeholder', hint);
  }
  for (const [id, key] of Object.entries(kLabels)) {
    const label = text(key, '');
    if (label) $(id).textContent = label;
  }
  window.talvexWallet = {refresh: guarded(refresh)};
  try {
    connect();
    refresh().catch((e) => note('failed: ' + e.message));
  } catch (e) {
    note('failed: ' + e.message);
  }
})();
)js";
}

// Returns the licence note that goes with the script: one sentence ending in a newline, which
// points to the browser's licence and states no terms of its own.
std::string WalletPageScriptLicense() {
  return "The wallet page's script is part of Talvex Browser and shares its licence.\n";
}

}  // namespace talvex_wallet_resources
