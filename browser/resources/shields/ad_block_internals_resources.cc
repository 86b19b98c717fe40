/*
 * Holds the ad-block internals page, which shows memory figures and the compiled expressions of
 * two engines. The document supplies empty tables and counters; the script asks for one debug
 * record through cr.sendWithPromise and redraws both engines from it. Nothing is pushed to the
 * page, so it changes only on load, on Refresh or after a Discard click.
 */
#include "browser/resources/shields/ad_block_internals_resources.h"

namespace talvex_shields_resources {

std::string AdBlockInternalsHtml() {
  // The ids default-count, default-regexes, additional-count and additional-regexes are built in
  // the script from an engine prefix and a suffix, so renaming one here breaks drawEngine.
  return R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Ad-block internals</title></head>
<body>
<h1>Ad-block internals</h1>
<section><h2>Memory</h2><p>Allocator: <span id="malloc-kb"></span> KiB;
private footprint: <span id="footprint-kb"></span> KiB</p></section>
<section><h2>Default engine</h2><p><span id="default-count">0</span> compiled expressions</p>
<table id="default-regexes"></table></section>
<section><h2>Additional engine</h2><p><span id="additional-count">0</span> compiled expressions</p>
<table id="additional-regexes"></table></section>
<button id="refresh" type="button">Refresh</button>
<p id="message"></p>
<script src="talvex_adblock_internals.bundle.js"></script>
</body></html>
)html";
}

// The page draws the browser's record; each expression's button drops its
// compiled form, and the page asks again.
std::string AdBlockInternalsScript() {
  // Discard sends the entry's id as a string, 7 as "7", before refresh asks for the next record,
  // so that the record can reflect the drop. An engine missing from the record draws as zero with
  // no rows. The count shown is the browser's compiled_regex_count, not the number of rows. When
  // getDebugInfo is rejected, the rows already drawn stay and only the message and data-state
  // change.
  return R"js((function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const M = 'zelko_adblock_internals.';

  function cell(row, text) {
    const td = document.createElement('td');
    td.textContent = String(text);
    row.appendChild(td);
    return td;
  }

  function drawEngine(prefix, engine) {
    const data = (engine && engine.regex_data) || [];
    $(prefix + '-count').textContent = String((engine && engine.compiled_regex_count) || 0);
    const table = $(prefix + '-regexes');
    while (table.firstChild) table.removeChild(table.firstChild);
    for (const entry of data) {
      const row = document.createElement('tr');
      row.setAttribute('data-id', entry.id);
      cell(row, entry.id);
      cell(row, entry.regex);
      cell(row, entry.unused_sec + ' s idle');
      cell(row, entry.usage_count + ' uses');
      const button = document.createElement('button');
      button.textContent = 'Discard';
      button.addEventListener('click', () => {
        redoze.send(M + 'discardRegex', [String(entry.id)]);
        refresh();
      });
      cell(row, '').appendChild(button);
      table.appendChild(row);
    }
  }

  async function refresh() {
    document.body.setAttribute('data-state', 'loading');
    let info;
    try {
      info = await cr.sendWithPromise(M + 'getDebugInfo');
    } catch (error) {
      $('message').textContent = String(error);
      document.body.setAttribute('data-state', 'failed');
      return;
    }
    $('malloc-kb').textContent = info.memory['malloc/size_kb'] || '-';
    $('footprint-kb').textContent = String(info.memory.private_footprint_kb);
    drawEngine('default', info.default_engine);
    drawEngine('additional', info.additional_engine);
    $('message').textContent = '';
    document.body.setAttribute('data-state', 'ready');
  }

  $('refresh').addEventListener('click', () => { refresh(); });
  refresh().catch((e) => {
    $('message').textContent = 'failed: ' + e.message;
    document.body.setAttribute('data-state', 'failed');
  });
})();
)js";
}

std::string AdBlockInternalsScriptLicense() {
  // Plain text for kAdBlockInternalsScriptLicensePath, ending in a newline.
  return "The ad-block internals page's script is the browser's own; no third-party code.\n";
}

}  // namespace talvex_shields_resources
