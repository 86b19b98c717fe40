// Runs each case of a file (cases apart on lines "//--case--") in a fresh
// jsdom window over the cases' page, and prints each case's completion
// value on a line of its own (an exception as "throws: <name>").
import {readFileSync} from 'node:fs';
import {JSDOM} from 'jsdom';

const [, , casesPath] = process.argv;
const [page, ...cases] = readFileSync(casesPath, 'utf8').split('\n//--case--\n');
for (const source of cases) {
  const dom = new JSDOM(page, {runScripts: 'outside-only', url: 'https://page.test/'});
  let line;
  try {
    line = String(dom.window.eval(source));
  } catch (e) {
    line = 'throws: ' + (e && e.name);
  }
  process.stdout.write(line.replace(/\n/g, ' ') + '\n');
  dom.window.close();
}
