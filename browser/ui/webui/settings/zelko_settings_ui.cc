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

constexpr char kDocument[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><script src="/strings.js"></script>
<script>document.title = loadTimeData.getString('title');</script></head>
<body>
<section id="shortcuts" hidden><h2>Keyboard shortcuts</h2><ul id="commands"></ul></section>
<section id="extensions" hidden><h2>Extensions</h2><ul id="extensions-v2"></ul></section>
<script src="/shortcuts.js"></script>
<script src="/extensions_v2.js"></script>
</body></html>
)html";

void BindCommandsService(Profile* profile,
                         mojo::PendingReceiver<commands::mojom::CommandsService> receiver) {
  if (commands::AcceleratorService* service = commands::AcceleratorService::GetForProfile(profile)) {
    service->BindInterface(std::move(receiver));
  }
}

}  // namespace

ZelkoSettingsUI::ZelkoSettingsUI(content::WebUI* web_ui)
    : PlatformPageUI(web_ui, kHost),
      extensions_handler_(
          std::make_unique<ZelkoExtensionsManifestV2Handler>(web_ui->GetWebContents())) {
  Profile* profile = Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext());
  content::WebUIDataSource* source =
      content::WebUIDataSource::Find(web_ui->GetWebContents()->GetBrowserContext(), kHost);
  if (source) {
    source->AddResourceContent(kShortcutsScriptPath, ShortcutsScript());
    source->AddResourceContent(kExtensionsScriptPath, ExtensionsScript());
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

ZelkoSettingsUI::~ZelkoSettingsUI() = default;

// static
std::string ZelkoSettingsUI::ExtensionsScript() {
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
std::string ZelkoSettingsUI::ShortcutsScript() {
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
