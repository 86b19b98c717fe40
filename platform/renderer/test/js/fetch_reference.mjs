// Runs rows of script against Node's own Headers, Request and Response
// (the reference for the renderer's, which jsdom lacks), as the renderer's
// fetch tests run them in a page: each row an expression after the
// helpers, in the global scope. Prints one JSON array, each row's outcome:
// its value as a string, or "throw:" and the error's name; a row whose
// value is a promise waits for it ("ok " and its value, or the rejection's
// name, as SettledOutcomes in library_site.h gives them).
//
// Usage: node fetch_reference.mjs CASES.json   ({"helpers": "...", "rows": [...]})
import {readFileSync} from 'node:fs';
import vm from 'node:vm';

const cases = JSON.parse(readFileSync(process.argv[2], 'utf8'));
vm.runInThisContext(cases.helpers);
const outcomes = [];
for (const row of cases.rows) {
  let value;
  try {
    value = vm.runInThisContext(row);
  } catch (e) {
    outcomes.push('throw:' + e.name);
    continue;
  }
  if (value instanceof Promise) {
    outcomes.push(await value.then(v => 'ok ' + v, e => e.name));
  } else {
    outcomes.push(String(value));
  }
}
process.stdout.write(JSON.stringify(outcomes));
