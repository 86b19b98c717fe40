/*
 * Serves the settings page: one HTML document, four scripts, and the two interfaces that those
 * scripts call in the browser process. The constructor puts the document and scripts into the
 * page's data source and registers a binder for each interface. In the page, the path decides what
 * appears: every script runs on every settings path and compares location.pathname with its own
 * section before showing anything. Shortcuts and extensions go through the interfaces registered
 * here, while preferences and IPFS go through extension APIs found on window.redoze. Scripts
 * report progress in data- attributes on the body and the rows, which the tests wait on.
 */
#include "browser/ui/webui/settings/zelko_settings_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom.h"
#include "browser/ui/webui/settings/zelko_extensions_manifest_v2_handler.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "redoze/browser/profiles/profile.h"

namespace {

// One document does for all sections, so each starts hidden and the script whose path matches
// clears the attribute. A path that no script claims therefore shows only blank space. The section
// scripts stand at the end of the body because they look up their elements as soon as they run;
// moved into the head, getElementById would give them null. strings.js has to come before the
// inline script, which reads the title from loadTimeData. The element ids are the contract with
// the scripts below: rename one here and its script must change with it.
constexpr char kDocument[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><script src="/strings.js"></script>
<script>document.title = loadTimeData.getString('title');</script></head>
<body>
<section id="shortcuts" hidden><h2>Keyboard shortcuts</h2><ul id="commands"></ul></section>
<section id="extensions" hidden><h2>Extensions</h2><ul id="extensions-v2"></ul></section>
<section id="prefs" hidden><h2 id="prefs-title"></h2><ul id="prefs-list"></ul></section>
<section id="ipfs" hidden><h2>IPFS</h2>
<p>Enabled: <span id="ipfs-enabled"></span>; node program: <span id="ipfs-executable"></span>;
configuration: <span id="ipfs-config"></span></p>
<p>Resolve methods: <span id="ipfs-methods"></span></p>
<h3>Peers</h3><ul id="ipfs-peers"></ul>
<input id="ipfs-peer-input"><button id="ipfs-peer-add">Add peer</button>
<h3>Keys</h3><ul id="ipfs-keys"></ul>
<input id="ipfs-key-input"><button id="ipfs-key-add">Add key</button>
<h3>Gateway</h3><input id="ipfs-gateway-input"><button id="ipfs-gateway-check">Check</button>
<span id="ipfs-gateway-state"></span>
<p><button id="ipfs-shutdown">Stop the node</button> <span id="ipfs-node-state"></span></p>
</section>
<script src="/shortcuts.js"></script>
<script src="/extensions_v2.js"></script>
<script src="/prefs.js"></script>
<script src="/ipfs.js"></script>
</body></html>
)html";

// Runs each time the page asks for the interface, not once at construction, so the profile's
// service is looked up afresh for every request. The profile comes first because the constructor
// binds it, leaving the receiver as the one argument the interface map supplies.
void BindCommandsService(Profile* profile,
                         mojo::PendingReceiver<commands::mojom::CommandsService> receiver) {
  // With no service for the profile, the receiver is destroyed on return, which closes the pipe.
  // The page's end then sees a disconnect instead of waiting for a binding that will not come.
  if (commands::AcceleratorService* service = commands::AcceleratorService::GetForProfile(profile)) {
    service->BindInterface(std::move(receiver));
  }
}

}  // namespace

// The handler is created in the initializer list because the body binds its raw pointer into the
// interface map; it has to exist before AddInterface is called. It gets the page's own
// WebContents, so a store prompt belongs to the window that shows this page.
ZelkoSettingsUI::ZelkoSettingsUI(content::WebUI* web_ui)
    : PlatformPageUI(web_ui, kHost),
      extensions_handler_(
          std::make_unique<ZelkoExtensionsManifestV2Handler>(web_ui->GetWebContents())) {
  Profile* profile = Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  // Looks up the source registered for this host in the same browser context the profile came
  // from; nothing is created here. If there is none, the content is skipped but both interfaces
  // are still registered.
  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(web_ui->GetWebContents()->GetBrowserContext(), kHost);
  if (source) {
    // These paths carry no leading slash, while the document's script tags ask for "/shortcuts.js"
    // and so on. Path constant and tag must stay in step, since a script request that matches no
    // added path would not get its script.
    source->AddResourceContent(kShortcutsScriptPath, ShortcutsScript());
    source->AddResourceContent(kExtensionsScriptPath, ExtensionsScript());
    source->AddResourceContent(kPrefsScriptPath, PrefsScript());
    source->AddResourceContent(kIpfsScriptPath, IpfsScript());
    // Default content answers the paths that have no resource of their own, which is how
    // "/shields", "/ipfs" and "/system/shortcuts" all load the same document and leave the choice
    // of section to the scripts.
    source->SetDefaultContent(kDocument);
  }
  // The page lives shorter than its profile.
  web_ui->interfaces().AddInterface<commands::mojom::CommandsService>(
      base::BindRepeating(&BindCommandsService, profile));
  // The handler is this controller's and goes with it.
  web_ui->interfaces().AddInterface<settings::mojom::ExtensionsManifestV2Handler>(
      base::BindRepeating(&ZelkoExtensionsManifestV2Handler::Bind,
                          base::Unretained(extensions_handler_.get())));
}

// Defined here, not in the header, because the header only forward-declares the extensions handler
// and unique_ptr needs the complete type to delete it.
ZelkoSettingsUI::~ZelkoSettingsUI() = default;

// static
std::string ZelkoSettingsUI::ExtensionsScript() {
  // The path test comes after window.zelkoExtensionsV2 is set, so list and enable work on every
  // settings path while rows are drawn only under "/extensions". A reply with resolved false
  // becomes a rejection carrying its error text. After a switch, success or failure, draw asks for
  // the list again and rebuilds the rows, so a checkbox ends up showing the state the handler
  // reports, not merely what was clicked: a declined install goes back to unchecked. Names are
  // added as text nodes, so markup in them is not parsed. The body's count is set last, once the
  // rows exist.
  return R"js((function () {
  'use strict';
  const M = 'settings.mojom.';
  const handler = mojoBridge.getInterface(M + 'ExtensionsManifestV2Handler');
  const list = () => handler.getExtensionsManifestV2().then((reply) => reply.extensions);
  // Resolves true, or rejects with the error text.
  const enable = (id, on) => handler.enableExtensionManifestV2(String(id), !!on).then(
      (reply) => reply.resolved ? true : Promise.reject(new Error(reply.error)));
  window.zelkoExtensionsV2 = { list, enable };
  if (!location.pathname.startsWith('/extensions')) return;
  const section = document.getElementById('extensions');
  const rows = document.getElementById('extensions-v2');
  section.hidden = false;
  const draw = () => list().then((extensions) => {
    rows.textContent = '';
    for (const extension of extensions) {
      const row = document.createElement('li');
      row.setAttribute('data-id', extension.id);
      const toggle = document.createElement('input');
      toggle.type = 'checkbox';
      toggle.checked = extension.enabled;
      toggle.addEventListener('change', () => {
        row.setAttribute('data-state', 'busy');
        enable(extension.id, toggle.checked).then(
            () => row.setAttribute('data-state', 'done'),
            (error) => row.setAttribute('data-state', 'error: ' + error.message)).then(draw);
      });
      row.appendChild(toggle);
      row.appendChild(document.createTextNode(' ' + extension.name));
      rows.appendChild(row);
    }
    document.body.setAttribute('data-extensions', String(extensions.length));
  });
  draw();
})();
)js";
}

// static
std::string ZelkoSettingsUI::IpfsScript() {
  // Each API callback's arguments are collected into an array: first takes element 0, parsed also
  // runs it through JSON.parse, and config keeps the whole array. lastError is read inside the
  // callback, the only time it is valid. The path is trimmed of slashes, so "/ipfs/" matches as
  // "ipfs". show, drawPeers and drawKeys turn a rejection into "error: ..." text, which lets
  // Promise.all finish and set data-ipfs to "drawn" even when calls fail, as with no node program
  // installed. Adding a key redraws on either outcome. Edits redraw from the node's answer and do
  // not patch rows.
  return R"js((function () {
  'use strict';
  const api = () => (window.redoze && redoze.ipfs) || null;
  // The namespace's callback functions as promises: the answers, or the
  // call's error text as a rejection.
  const call = (name, ...args) => new Promise((resolve, reject) => {
    if (!api() || typeof api()[name] !== 'function') {
      reject(new Error('ipfs.' + name + ' is not available'));
      return;
    }
    api()[name](...args, (...results) => {
      const error = redoze.runtime.lastError;
      error ? reject(new Error(error.message)) : resolve(results);
    });
  });
  const first = (promise) => promise.then((results) => results[0]);
  const parsed = (promise) => first(promise).then((text) => JSON.parse(text));
  const zelkoIpfs = {
    enabled: () => first(call('getIPFSEnabled')),
    executableAvailable: () => first(call('getExecutableAvailable')),
    config: () => call('getConfig'),
    resolveMethods: () => parsed(call('getResolveMethodList')),
    peers: () => parsed(call('getIpfsPeersList')),
    addPeer: (value) => first(call('addIpfsPeer', String(value))),
    removePeer: (id, address) => first(call('removeIpfsPeer', String(id), String(address))),
    keys: () => parsed(call('getIpnsKeysList')),
    addKey: (name) => parsed(call('addIpnsKey', String(name))),
    removeKey: (name) => first(call('removeIpnsKey', String(name))),
    rotateKey: (name) => first(call('rotateKey', String(name))),
    validateGateway: (url) => first(call('validateGatewayUrl', String(url))),
    shutdown: () => first(call('shutdown')),
  };
  window.zelkoIpfs = zelkoIpfs;
  if (location.pathname.replace(/^\/+|\/+$/g, '') !== 'ipfs' || !api()) return;
  document.getElementById('ipfs').hidden = false;
  const show = (id, promise, format) => promise.then(
      (value) => { document.getElementById(id).textContent = format ? format(value) : String(value); },
      (error) => { document.getElementById(id).textContent = 'error: ' + error.message; });
  const button = (label, action) => {
    const element = document.createElement('button');
    element.textContent = label;
    element.addEventListener('click', action);
    return element;
  };
  const drawPeers = () => zelkoIpfs.peers().then((peers) => {
    const list = document.getElementById('ipfs-peers');
    list.textContent = '';
    for (const peer of peers) {
      const row = document.createElement('li');
      row.setAttribute('data-peer', peer.name);
      row.textContent = peer.name + (peer.value ? ' ' + peer.value : '') + ' ';
      row.appendChild(button('Remove', () => zelkoIpfs.removePeer(peer.name, peer.value).then(drawPeers)));
      list.appendChild(row);
    }
    document.body.setAttribute('data-ipfs-peers', String(peers.length));
  }, (error) => document.body.setAttribute('data-ipfs-peers', 'error: ' + error.message));
  const drawKeys = () => zelkoIpfs.keys().then((keys) => {
    const list = document.getElementById('ipfs-keys');
    list.textContent = '';
    for (const key of keys) {
      const row = document.createElement('li');
      row.setAttribute('data-key', key.name);
      row.textContent = key.name + ' ' + key.value + ' ';
      row.appendChild(button('Rotate', () => zelkoIpfs.rotateKey(key.name).then(drawKeys)));
      row.appendChild(button('Remove', () => zelkoIpfs.removeKey(key.name).then(drawKeys)));
      list.appendChild(row);
    }
    document.body.setAttribute('data-ipfs-keys', String(keys.length));
  }, (error) => document.body.setAttribute('data-ipfs-keys', 'error: ' + error.message));
  document.getElementById('ipfs-peer-add').addEventListener('click', () =>
      zelkoIpfs.addPeer(document.getElementById('ipfs-peer-input').value).then(drawPeers));
  document.getElementById('ipfs-key-add').addEventListener('click', () =>
      zelkoIpfs.addKey(document.getElementById('ipfs-key-input').value).then(drawKeys, drawKeys));
  document.getElementById('ipfs-gateway-check').addEventListener('click', () =>
      show('ipfs-gateway-state',
           zelkoIpfs.validateGateway(document.getElementById('ipfs-gateway-input').value),
           (ok) => ok ? 'reachable' : 'not a gateway'));
  document.getElementById('ipfs-shutdown').addEventListener('click', () =>
      show('ipfs-node-state', zelkoIpfs.shutdown(), (ok) => ok ? 'stopped' : 'not stopped'));
  Promise.all([
    show('ipfs-enabled', zelkoIpfs.enabled()),
    show('ipfs-executable', zelkoIpfs.executableAvailable(),
         (available) => available ? 'available' : 'not installed'),
    show('ipfs-config', zelkoIpfs.config(), (results) => results[0] ? 'read' : 'not readable'),
    show('ipfs-methods', zelkoIpfs.resolveMethods(),
         (methods) => methods.map((method) => method.name).join(', ')),
    drawPeers(),
    drawKeys(),
  ]).then(() => document.body.setAttribute('data-ipfs', 'drawn'));
})();
)js";
}

// static
std::string ZelkoSettingsUI::PrefsScript() {
  // All preferences are fetched once and indexed by key, then the section's list is walked, so
  // SECTIONS fixes the order and unserved keys are skipped. data-prefs counts rows drawn: web3
  // names eight keys, and if two were not served it would read "6". control and read must agree on
  // types, because the API refuses a value of the wrong type: a NUMBER field holding '17' is sent
  // as the number 17, a BOOLEAN as checked, anything else as a string. A refused write leaves the
  // control as edited and puts the error in the row's data-state.
  return R"js((function () {
  'use strict';
  // Each section's preferences, in the order shown; a key the allow-list
  // does not serve is not shown.
  const SECTIONS = {
    appearance: ['Appearance', ['zelko.show_bookmarks_button', 'zelko.show_side_panel_button',
        'zelko.location_bar_is_wide', 'zelko.tabs.vertical_tabs_enabled',
        'zelko.tabs.vertical_tabs_on_right', 'zelko.tabs.vertical_tabs_show_title_on_window',
        'zelko.tabs.hover_mode', 'zelko.mru_cycling_enabled',
        'zelko.enable_window_closing_confirm', 'zelko.enable_closing_last_tab']],
    shields: ['Shields', ['zelko.shields.advanced_view_enabled',
        'zelko.shields.stats_badge_visible', 'zelko.de_amp.enabled', 'zelko.debounce.enabled',
        'zelko.reduce_language', 'zelko.fb_embed_default', 'zelko.twitter_embed_default',
        'zelko.linkedin_embed_default']],
    privacy: ['Privacy and security', ['webrtc.ip_handling_policy',
        'zelko.web_discovery_enabled', 'browser.clear_data.browsing_history_on_exit',
        'browser.clear_data.download_history_on_exit', 'browser.clear_data.cache_on_exit',
        'browser.clear_data.cookies_on_exit', 'browser.clear_data.passwords_on_exit',
        'browser.clear_data.form_data_on_exit', 'browser.clear_data.site_settings_on_exit']],
    web3: ['Web3', ['zelko.wallet.default_base_currency', 'zelko.wallet.auto_lock_minutes',
        'zelko.wallet.show_wallet_icon_on_toolbar', 'zelko.wallet.nft_discovery_enabled',
        'zelko.ipfs.resolve_method', 'zelko.ipfs.public_gateway_address',
        'zelko.ipfs.auto_fallback_to_gateway', 'zelko.ipfs_companion_enabled']],
  };
  const api = () => (window.redoze && redoze.settingsPrivate) || null;
  const get = (key) => api() ? api().getPref(String(key)) : Promise.reject(new Error('no API'));
  // Resolves true, or rejects with the API's error text.
  const set = (key, value) => api() ? api().setPref(String(key), value)
      : Promise.reject(new Error('no API'));
  window.zelkoPrefs = { get, set };
  const name = location.pathname.replace(/^\/+|\/+$/g, '');
  const section = SECTIONS[name];
  if (!section || !api()) return;
  document.getElementById('prefs').hidden = false;
  document.getElementById('prefs-title').textContent = section[0];
  const list = document.getElementById('prefs-list');
  const control = (pref) => {
    const input = document.createElement('input');
    if (pref.type === 'BOOLEAN') {
      input.type = 'checkbox';
      input.checked = pref.value === true;
    } else {
      input.type = pref.type === 'NUMBER' ? 'number' : 'text';
      input.value = String(pref.value);
    }
    return input;
  };
  const read = (pref, input) => pref.type === 'BOOLEAN' ? input.checked
      : pref.type === 'NUMBER' ? Number(input.value) : input.value;
  api().getAllPrefs().then((all) => {
    const byKey = {};
    for (const pref of all) byKey[pref.key] = pref;
    let shown = 0;
    for (const key of section[1]) {
      const pref = byKey[key];
      if (!pref) continue;
      const row = document.createElement('li');
      row.setAttribute('data-key', key);
      row.setAttribute('data-type', pref.type);
      const input = control(pref);
      input.addEventListener('change', () => {
        row.setAttribute('data-state', 'busy');
        set(key, read(pref, input)).then(
            () => row.setAttribute('data-state', 'done'),
            (error) => row.setAttribute('data-state', 'error: ' + error.message));
      });
      row.appendChild(input);
      row.appendChild(document.createTextNode(' ' + key));
      list.appendChild(row);
      ++shown;
    }
    document.body.setAttribute('data-prefs', String(shown));
  }, (error) => document.body.setAttribute('data-prefs', 'error: ' + error.message));
})();
)js";
}

// static
std::string ZelkoSettingsUI::ShortcutsScript() {
  // Returns before asking for the service on any other path, so window.zelkoShortcuts exists only
  // under "/system/shortcuts". The edit calls do not touch the list: a change goes to the service,
  // comes back through onCommandsChanged and is drawn from there, which also shows changes made
  // elsewhere. Each push is merged by id, so commands it does not mention keep their last known
  // state. Object keys are strings, hence the conversion to Number before sorting: id 9 comes
  // before 10, where a text sort would reverse them. shown gives null for an id not yet pushed,
  // and an empty array for a command without shortcuts.
  return R"js((function () {
  'use strict';
  if (!location.pathname.startsWith('/system/shortcuts')) return;
  const M = 'commands.mojom.';
  const section = document.getElementById('shortcuts');
  const list = document.getElementById('commands');
  section.hidden = false;
  const commands = {};
  const draw = () => {
    list.textContent = '';
    const ids = Object.keys(commands).map(Number).sort((a, b) => a - b);
    for (const id of ids) {
      const command = commands[id];
      const row = document.createElement('li');
      row.setAttribute('data-id', String(id));
      row.setAttribute('data-modified', String(command.modified));
      row.textContent = command.name + ': ' +
          command.accelerators.map((a) => a.keys).join(', ');
      list.appendChild(row);
    }
    document.body.setAttribute('data-commands', String(ids.length));
  };
  const service = mojoBridge.getInterface(M + 'CommandsService');
  const listener = mojoBridge.newReceiver(M + 'CommandsListener', {
    onCommandsChanged(change) {
      for (const id of Object.keys(change.updated)) commands[id] = change.updated[id];
      draw();
    },
  });
  service.addListener(listener);
  window.zelkoShortcuts = {
    add: (id, accelerator) => service.addAccelerator(id, accelerator),
    remove: (id, accelerator) => service.removeAccelerator(id, accelerator),
    reset: (id) => service.resetCommand(id),
    resetAll: () => service.resetAll(),
    keyNameForCode: (code) => service.keyNameForCode(code).then((reply) => reply.key),
    shown: (id) => commands[id] ? commands[id].accelerators.map((a) => a.keys) : null,
  };
})();
)js";
}
