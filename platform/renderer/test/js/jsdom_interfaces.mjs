// The interfaces jsdom puts on a window (the names of its interface list,
// lib/jsdom/living/interfaces.js, with the style sheet and XPath interfaces
// it adds to them), each described by interface_walk.js in a jsdom window.
// Prints {names: [...], interfaces: {name: description}} as JSON.
//
// Usage: node jsdom_interfaces.mjs
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {JSDOM} from 'jsdom';

const here = dirname(fileURLToPath(import.meta.url));
const living = join(dirname(createRequire(import.meta.url).resolve('jsdom')), 'jsdom');
const names = [];
const list = readFileSync(join(living, 'living', 'interfaces.js'), 'utf8');
for (const match of list.matchAll(/^\s+([A-Z][A-Za-z0-9]*): require\(/gm)) {
  names.push(match[1]);
}
for (const match of list.matchAll(/install\(window, "([A-Za-z]+)"/g)) {
  names.push(match[1]);
}
for (const file of ['level2/style.js', 'level3/xpath.js']) {
  const text = readFileSync(join(living, file), 'utf8');
  for (const match of text.matchAll(/^\s+core\.([A-Z][A-Za-z]*) = /gm)) {
    if (!names.includes(match[1])) {
      names.push(match[1]);
    }
  }
}
const dom = new JSDOM('<!DOCTYPE html><p>', {url: 'https://site.test/', runScripts: 'outside-only'});
const walk = dom.window.eval(readFileSync(join(here, 'interface_walk.js'), 'utf8'));
const interfaces = JSON.parse(dom.window.JSON.stringify(walk(names)));
process.stdout.write(JSON.stringify({names, interfaces}));
