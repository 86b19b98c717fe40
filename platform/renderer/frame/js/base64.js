// btoa() and atob() of windows and workers: Latin-1 strings to base64 and
// back, with the forgiving decoder browsers use (white space ignored,
// padding optional, anything else refused).
const kAlphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
// Each ASCII character's value (255: none), made on the first decode.
let alphabet = null;
function alphabetValues() {
  if (alphabet === null) {
    alphabet = new Uint8ArrayOf(128);
    for (let i = 0; i < 128; ++i) { alphabet[i] = 255; }
    for (let i = 0; i < 64; ++i) { alphabet[stringCharCodeAt(kAlphabet, i)] = i; }
  }
  return alphabet;
}
const isAsciiWhitespace = c => c === 0x09 || c === 0x0a || c === 0x0c || c === 0x0d || c === 0x20;
const stringJoin = uncurry(Array.prototype.join);
// Pieces are joined in runs so that a long input never builds one huge
// argument list.
const kRun = 8192;

function btoa(...args) {
  if (args.length < 1) {
    throw new TypeErrorOf("Failed to execute 'btoa' on 'Window': 1 argument required, but only 0 present.");
  }
  const data = StringOf(args[0]);
  const parts = [];
  let run = [];
  const length = data.length;
  for (let i = 0; i < length; i += 3) {
    const a = stringCharCodeAt(data, i);
    const b = i + 1 < length ? stringCharCodeAt(data, i + 1) : 0;
    const c = i + 2 < length ? stringCharCodeAt(data, i + 2) : 0;
    if (a > 255 || b > 255 || c > 255) {
      throw domError('InvalidCharacterError',
                     "Failed to execute 'btoa' on 'Window': The string to be encoded contains characters outside of the Latin1 range.");
    }
    const bits = (a << 16) | (b << 8) | c;
    append(run, kAlphabet[bits >> 18]);
    append(run, kAlphabet[(bits >> 12) & 63]);
    append(run, i + 1 < length ? kAlphabet[(bits >> 6) & 63] : '=');
    append(run, i + 2 < length ? kAlphabet[bits & 63] : '=');
    if (run.length >= kRun) {
      append(parts, stringJoin(run, ''));
      run = [];
    }
  }
  append(parts, stringJoin(run, ''));
  return stringJoin(parts, '');
}

function atob(...args) {
  if (args.length < 1) {
    throw new TypeErrorOf("Failed to execute 'atob' on 'Window': 1 argument required, but only 0 present.");
  }
  const data = StringOf(args[0]);
  const invalid = () => domError('InvalidCharacterError',
      "Failed to execute 'atob' on 'Window': The string to be decoded is not correctly encoded.");
  // The sextets, white space dropped; then at most two '=' at the end.
  const values = new Uint8ArrayOf(data.length);
  const kValues = alphabetValues();
  let count = 0, padding = 0;
  for (let i = 0; i < data.length; ++i) {
    const c = stringCharCodeAt(data, i);
    if (isAsciiWhitespace(c)) { continue; }
    if (c === 0x3d) { ++padding; continue; }
    if (padding > 0 || c >= 128 || kValues[c] === 255) { throw invalid(); }
    values[count++] = kValues[c];
  }
  if (padding > 2 || (padding > 0 && (count + padding) % 4 !== 0) || count % 4 === 1) {
    throw invalid();
  }
  const parts = [];
  let run = [];
  let buffer = 0, bits = 0;
  for (let i = 0; i < count; ++i) {
    buffer = ((buffer << 6) | values[i]) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      append(run, fromCharCode((buffer >> bits) & 0xff));
      if (run.length >= kRun) {
        append(parts, stringJoin(run, ''));
        run = [];
      }
    }
  }
  append(parts, stringJoin(run, ''));
  return stringJoin(parts, '');
}

for (const [name, value] of [['btoa', btoa], ['atob', atob]]) {
  if (typeof global[name] !== 'function') {
    defineProperty(global, name, {__proto__: null, value, writable: true, enumerable: true, configurable: true});
  }
}
