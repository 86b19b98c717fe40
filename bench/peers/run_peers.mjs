// Runs the benchmark's lists and request corpus through the two outside
// reference engines (installed by run_peers.sh into a scratch directory;
// used as black boxes) and prints their figures and our ratios to them.
//
//   node run_peers.mjs <lists.txt> <corpus.jsonl> <talvex-benchmark.json>
//                      [<talvex-load-benchmark.json>]
import { readFileSync } from 'node:fs';

const [listsPath, corpusPath, talvexPath, talvexLoadPath] = process.argv.slice(2);
const listText = readFileSync(listsPath, 'utf8');
const corpus = readFileSync(corpusPath, 'utf8')
  .split('\n')
  .filter((line) => line.length > 0)
  .map((line) => JSON.parse(line));

// The corpus uses the engine's short "xhr"; both peers name it in full.
const peerType = (type) => (type === 'xhr' ? 'xmlhttprequest' : type);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function timeRequests(check) {
  const nanoseconds = new Float64Array(corpus.length);
  let blocked = 0;
  // Passes of warm-up (compilation and caches), then one measured pass.
  for (let pass = 0; pass < 4; pass += 1) {
    blocked = 0;
    for (let i = 0; i < corpus.length; i += 1) {
      const start = process.hrtime.bigint();
      const hit = check(corpus[i]);
      nanoseconds[i] = Number(process.hrtime.bigint() - start);
      if (hit) blocked += 1;
    }
  }
  const sorted = Array.from(nanoseconds).sort((a, b) => a - b);
  return { median_ns: percentile(sorted, 0.5), p99_ns: percentile(sorted, 0.99), blocked };
}

function heapMB() {
  if (global.gc) global.gc();
  const usage = process.memoryUsage();
  return (usage.heapUsed + usage.external + usage.arrayBuffers) / (1024 * 1024);
}

// The best of three builds; the heap growth of the first one (later builds
// may reuse what an earlier one left behind).
async function timeBuild(build) {
  let best = Infinity;
  let engine = null;
  let heap = 0;
  for (let run = 0; run < 3; run += 1) {
    const before = heapMB();
    const start = process.hrtime.bigint();
    engine = await build();
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    best = Math.min(best, ms);
    if (run === 0) heap = heapMB() - before;
  }
  engine.heapMB = heap;
  return { engine, build_ms: best };
}

const results = {};

{
  const { FiltersEngine, Request } = await import('@ghostery/adblocker');
  for (const [name, config] of [
    ['ghostery', {}],
    ['ghostery-network-only', { loadCosmeticFilters: false }],
  ]) {
    const { engine, build_ms } = await timeBuild(async () => FiltersEngine.parse(listText, config));
    const figures = timeRequests((r) =>
      engine.match(Request.fromRawDetails({ url: r.url, sourceUrl: r.sourceUrl, type: peerType(r.type) }))
        .match);
    // Its own stored form: the best of five loads of the engine's buffer.
    const stored = engine.serialize();
    let load_ms = Infinity;
    for (let run = 0; run < 5; run += 1) {
      const start = process.hrtime.bigint();
      FiltersEngine.deserialize(stored);
      load_ms = Math.min(load_ms, Number(process.hrtime.bigint() - start) / 1e6);
    }
    results[name] = { build_ms, load_ms, heap_MB: engine.heapMB, ...figures };
  }
}

{
  const { StaticNetFilteringEngine } = await import('@gorhill/ubo-core');
  // It allows one instance per process; each useLists() builds anew.
  const snfe = await StaticNetFilteringEngine.create();
  const { engine, build_ms } = await timeBuild(async () => {
    await snfe.useLists([{ name: 'lists', raw: listText }]);
    return snfe;
  });
  const figures = timeRequests(
    (r) => engine.matchRequest({ originURL: r.sourceUrl, url: r.url, type: peerType(r.type) }) === 1);
  results['ubo-core'] = { build_ms, heap_MB: engine.heapMB, ...figures };
}

// Our figures from the benchmark's JSON output.
// (The network engine alone, and the same build with the cosmetic module,
// which only the first peer row also does.)
const talvex = {};
const talvexCosmetic = {};
for (const run of JSON.parse(readFileSync(talvexPath, 'utf8')).benchmarks) {
  if (run.run_name.startsWith('BM_BuildEngine/')) {
    talvex.build_ms = run.real_time;
    talvex.heap_MB = run.engine_heap_MB;
  } else if (run.run_name.startsWith('BM_BuildEngineWithCosmetic/')) {
    talvexCosmetic.build_ms = run.real_time;
    talvexCosmetic.heap_MB = run.engine_heap_MB;
  } else if (run.run_name.startsWith('BM_CheckRequests/')) {
    talvex.median_ns = run.median_ns;
    talvex.p99_ns = run.p99_ns;
    talvex.blocked = run.blocked;
  }
}
// The loads of the stored engine (image and MessagePack form), when given:
// the best of the repeated runs (not their aggregates), as for the peer.
if (talvexLoadPath) {
  for (const run of JSON.parse(readFileSync(talvexLoadPath, 'utf8')).benchmarks) {
    if (run.run_type === 'aggregate') continue;
    const best = (current) => Math.min(current ?? Infinity, run.real_time);
    if (run.run_name.startsWith('BM_LoadEngineImage')) talvexCosmetic.load_ms = best(talvexCosmetic.load_ms);
    if (run.run_name.startsWith('BM_LoadSerializedEngine')) {
      talvexCosmetic.msgpack_load_ms = best(talvexCosmetic.msgpack_load_ms);
    }
  }
}
results.talvex = talvex;
if (talvexCosmetic.build_ms) {
  results['talvex+cosmetic'] = { ...talvex, ...talvexCosmetic };
}

const round = (x) => (typeof x === 'number' ? Math.round(x * 100) / 100 : x);
console.log(`requests: ${corpus.length}`);
console.log('engine                 build ms   median ns    p99 ns   heap MB   blocked   load ms');
for (const [name, r] of Object.entries(results)) {
  console.log(
    `${name.padEnd(22)} ${String(round(r.build_ms)).padStart(8)} ${String(round(r.median_ns)).padStart(11)} ` +
      `${String(round(r.p99_ns)).padStart(9)} ${String(round(r.heap_MB)).padStart(9)} ${String(r.blocked).padStart(9)}` +
      `${String(r.load_ms === undefined ? '-' : round(r.load_ms)).padStart(10)}`);
}
if (results['talvex+cosmetic']?.msgpack_load_ms) {
  console.log(`talvex+cosmetic MessagePack buffer load ms: ${round(results['talvex+cosmetic'].msgpack_load_ms)}`);
}
console.log('ratios (peer / talvex; above 1 means talvex is faster or smaller):');
for (const [name, r] of Object.entries(results)) {
  if (name.startsWith('talvex')) continue;
  // Cosmetic filters are built by the first peer row only.
  const ours = name === 'ghostery' && results['talvex+cosmetic'] ? results['talvex+cosmetic'] : talvex;
  console.log(
    `  ${name.padEnd(22)} build x${round(r.build_ms / talvex.build_ms)}  median x${round(r.median_ns / talvex.median_ns)}` +
      `  p99 x${round(r.p99_ns / talvex.p99_ns)}  heap x${round(r.heap_MB / talvex.heap_MB)}` +
      (r.load_ms && ours.load_ms ? `  load x${round(r.load_ms / ours.load_ms)}` : ''));
}
