// Runs each case of a file (cases apart on lines "//--case--") in a fresh
// jsdom window over the cases' page, and prints each case's completion
// value on a line of its own (an exception as "throws: <name>"). With
// --run-scripts the page's own scripts run too (its event handler
// attributes among them).
import {readFileSync} from 'node:fs';
import {JSDOM} from 'jsdom';

const runScripts = process.argv.includes('--run-scripts') ? 'dangerously' : 'outside-only';
const casesPath = process.argv.slice(2).find(argument => !argument.startsWith('--'));
const [page, ...cases] = readFileSync(casesPath, 'utf8').split('\n//--case--\n');
for (const source of cases) {
  const dom = new JSDOM(page, {runScripts, url: 'https://page.test/'});
  let line;
  try {
    line = String(dom.window.eval(source));
  } catch (e) {
    line = 'throws: ' + (e && e.name);
  }
  process.stdout.write(line.replace(/\n/g, ' ') + '\n');
  dom.window.close();
}
