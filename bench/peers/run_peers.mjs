// Runs the benchmark's lists and request corpus through the two outside
// reference engines (installed by run_peers.sh into a scratch directory;
// used as black boxes) and prints their figures and our ratios to them.
//
//   node run_peers.mjs <lists.txt> <corpus.jsonl> <talvex-benchmark.json[:more.json]>
//                      [<talvex-load-benchmark.json> [<talvex-engine-bench> [rounds]]]
//
// With the engine's benchmark program given, the request checks run in
// rounds: each round times every engine once (ours by running that program's
// BM_CheckRequests), first ours and then the peers in even rounds, the other
// way round in odd ones. Without it, our check figures come from the first
// JSON file, as measured before this script ran.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const [listsPath, corpusPath, talvexPath, talvexLoadPath, talvexBench, roundsArg] = process.argv.slice(2);

const rounds = talvexBench ? Math.max(1, Number.parseInt(roundsArg ?? '5', 10) || 5) : 0;
// The CPU every engine's checks are timed on (see run_peers.sh).
const timingCpu = rounds && process.env.TALVEX_PEER_CPU && process.env.TALVEX_PEER_CPU !== 'none'
  ? process.env.TALVEX_PEER_CPU : null;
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

// The live heap (JavaScript objects, their outside memory and array
// buffers) and the process's resident set, in MB. One collection right after
// a build can leave most of the build's garbage in place (seen: 78 MB left
// after a build that keeps 13 MB); a second one leaves only what is live.
function memoryMB() {
  if (global.gc) {
    global.gc();
    global.gc();
  }
  const usage = process.memoryUsage();
  return {
    heap: (usage.heapUsed + usage.external + usage.arrayBuffers) / (1024 * 1024),
    rss: usage.rss / (1024 * 1024),
  };
}

// The best of three builds; the heap and resident-set growth of the first
// one (later builds may reuse what an earlier one left behind).
async function timeBuild(build) {
  let best = Infinity;
  let engine = null;
  let heap = 0;
  let rss = 0;
  for (let run = 0; run < 3; run += 1) {
    const before = memoryMB();
    const start = process.hrtime.bigint();
    engine = await build();
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    best = Math.min(best, ms);
    if (run === 0) {
      const after = memoryMB();
      heap = after.heap - before.heap;
      rss = after.rss - before.rss;
    }
  }
  engine.heapMB = heap;
  engine.rssMB = rss;
  return { engine, build_ms: best };
}

// With TALVEX_PEER_MEMORY_ONLY=<engine name> set, the script only builds that
// engine once and prints what the build kept as JSON: the main run measures
// each engine's memory in a process of its own, so that no engine reuses
// the pages another one's build left behind.
const memoryOnly = process.env.TALVEX_PEER_MEMORY_ONLY;
if (memoryOnly) {
  let build;
  if (memoryOnly.startsWith('ghostery')) {
    const { FiltersEngine } = await import('@ghostery/adblocker');
    const config = memoryOnly === 'ghostery' ? {} : { loadCosmeticFilters: false };
    build = async () => FiltersEngine.parse(listText, config);
  } else {
    const { StaticNetFilteringEngine } = await import('@gorhill/ubo-core');
    const snfe = await StaticNetFilteringEngine.create();
    build = async () => {
      await snfe.useLists([{ name: 'lists', raw: listText }]);
      return snfe;
    };
  }
  const before = memoryMB();
  const engine = await build();
  const after = memoryMB();
  console.log(JSON.stringify({ heap_MB: after.heap - before.heap, rss_MB: after.rss - before.rss }));
  if (!engine) process.exitCode = 1;
  process.exit();
}

const results = {};
// Each peer's check of one corpus request, for the rounds.
const checks = {};

{
  const { FiltersEngine, Request } = await import('@ghostery/adblocker');
  for (const [name, config] of [
    ['ghostery', {}],
    ['ghostery-network-only', { loadCosmeticFilters: false }],
  ]) {
    const { engine, build_ms } = await timeBuild(async () => FiltersEngine.parse(listText, config));
    checks[name] = (r) =>
      engine.match(Request.fromRawDetails({ url: r.url, sourceUrl: r.sourceUrl, type: peerType(r.type) }))
        .match;
    const figures = rounds ? {} : timeRequests(checks[name]);
    // Its own stored form: the best of five loads of the engine's buffer.
    const stored = engine.serialize();
    let load_ms = Infinity;
    for (let run = 0; run < 5; run += 1) {
      const start = process.hrtime.bigint();
      FiltersEngine.deserialize(stored);
      load_ms = Math.min(load_ms, Number(process.hrtime.bigint() - start) / 1e6);
    }
    results[name] = { build_ms, load_ms, heap_MB: engine.heapMB, rss_MB: engine.rssMB, ...figures };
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
  checks['ubo-core'] = (r) =>
    engine.matchRequest({ originURL: r.sourceUrl, url: r.url, type: peerType(r.type) }) === 1;
  const figures = rounds ? {} : timeRequests(checks['ubo-core']);
  results['ubo-core'] = { build_ms, heap_MB: engine.heapMB, rss_MB: engine.rssMB, ...figures };
}

// Our request checks, one run of the engine's benchmark program.
function timeTalvexRequests() {
  const args = ['--benchmark_filter=BM_CheckRequests/', '--benchmark_format=json'];
  const output = execFileSync(
    timingCpu ? 'taskset' : talvexBench, timingCpu ? ['-c', timingCpu, talvexBench, ...args] : args,
    { encoding: 'utf8', maxBuffer: 16 * 1024 * 1024, stdio: ['ignore', 'pipe', 'ignore'] });
  const run = JSON.parse(output).benchmarks.find((b) => b.run_name.startsWith('BM_CheckRequests/'));
  return { median_ns: run.median_ns, p99_ns: run.p99_ns, blocked: run.blocked };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// name -> the figures of each round, in round order.
const roundFigures = { talvex: [] };
for (const name of Object.keys(checks)) roundFigures[name] = [];
// For the rounds, this process's main thread moves to the timing CPU (its
// helper threads, made at start-up, stay where they are) and our benchmark
// program starts there; afterwards the main thread may run anywhere again,
// so the memory runs below are not confined to one CPU.
const allCpus = timingCpu ? execFileSync('taskset', ['-p', '-c', String(process.pid)], { encoding: 'utf8' })
  .trim().split(': ').pop() : null;
if (timingCpu) {
  execFileSync('taskset', ['-p', '-c', timingCpu, String(process.pid)], { stdio: 'ignore' });
  console.log(`request checks timed on CPU ${timingCpu}`);
}
for (let round = 0; round < rounds; round += 1) {
  const order = Object.keys(roundFigures);
  if (round % 2 === 1) order.reverse();
  for (const name of order) {
    roundFigures[name].push(name === 'talvex' ? timeTalvexRequests() : timeRequests(checks[name]));
  }
}
if (timingCpu) execFileSync('taskset', ['-p', '-c', allCpus, String(process.pid)], { stdio: 'ignore' });
const summarise = (figures) => ({
  median_ns: median(figures.map((f) => f.median_ns)),
  p99_ns: median(figures.map((f) => f.p99_ns)),
  blocked: figures[figures.length - 1].blocked,
});
if (rounds) {
  for (const name of Object.keys(checks)) {
    Object.assign(results[name], summarise(roundFigures[name]));
    const memory = execFileSync(process.execPath, ['--expose-gc', process.argv[1], ...process.argv.slice(2, 5)], {
      encoding: 'utf8',
      env: { ...process.env, TALVEX_PEER_MEMORY_ONLY: name },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    Object.assign(results[name], JSON.parse(memory));
  }
}

// Our figures from the benchmark's JSON output.
// (The network engine alone, and the same build with the cosmetic module,
// which only the first peer row also does.)
const talvex = {};
const talvexCosmetic = {};
// (Several files may be given, separated by ':'.)
const talvexRuns = talvexPath.split(':').flatMap((path) => JSON.parse(readFileSync(path, 'utf8')).benchmarks);
for (const run of talvexRuns) {
  if (run.run_name.startsWith('BM_BuildEngine/')) {
    talvex.build_ms = run.real_time;
    talvex.heap_MB = run.engine_heap_MB;
    talvex.rss_MB = run.engine_rss_MB;
  } else if (run.run_name.startsWith('BM_BuildEngineWithCosmetic/')) {
    talvexCosmetic.build_ms = run.real_time;
    talvexCosmetic.heap_MB = run.engine_heap_MB;
    talvexCosmetic.rss_MB = run.engine_rss_MB;
  } else if (run.run_name.startsWith('BM_CheckRequests/') && !rounds) {
    talvex.median_ns = run.median_ns;
    talvex.p99_ns = run.p99_ns;
    talvex.blocked = run.blocked;
  }
}
if (rounds) Object.assign(talvex, summarise(roundFigures.talvex));
// The loads of the stored engine (image and MessagePack form), when given:
// the best of the repeated runs (not their aggregates), as for the peer. The
// load ratio uses the adopted image (BM_LoadAdoptedEngineImage): the browser
// reads a kept image file into an aligned buffer the engine stands on. The
// copying load of the same image (BM_LoadEngineImage, the bridge entry) is
// printed beside it.
if (talvexLoadPath) {
  for (const run of JSON.parse(readFileSync(talvexLoadPath, 'utf8')).benchmarks) {
    if (run.run_type === 'aggregate') continue;
    const best = (current) => Math.min(current ?? Infinity, run.real_time);
    if (run.run_name.startsWith('BM_LoadAdoptedEngineImage')) talvexCosmetic.load_ms = best(talvexCosmetic.load_ms);
    if (run.run_name.startsWith('BM_LoadEngineImage')) {
      talvexCosmetic.copying_load_ms = best(talvexCosmetic.copying_load_ms);
    }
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
// heap MB: ours the C heap in use (malloc), the peers' their live JavaScript
// heap; rss MB: the resident-set growth of each engine's first build, the one
// measure taken the same way for all.
console.log('engine                 build ms   median ns    p99 ns   heap MB    rss MB   blocked   load ms');
for (const [name, r] of Object.entries(results)) {
  console.log(
    `${name.padEnd(22)} ${String(round(r.build_ms)).padStart(8)} ${String(round(r.median_ns)).padStart(11)} ` +
      `${String(round(r.p99_ns)).padStart(9)} ${String(round(r.heap_MB)).padStart(9)} ` +
      `${String(r.rss_MB === undefined ? '-' : round(r.rss_MB)).padStart(9)} ${String(r.blocked).padStart(9)}` +
      `${String(r.load_ms === undefined ? '-' : round(r.load_ms)).padStart(10)}`);
}
if (results['talvex+cosmetic']?.copying_load_ms) {
  console.log(`talvex+cosmetic image load ms, tables copied out of the buffer: ${round(results['talvex+cosmetic'].copying_load_ms)}` +
    (results.ghostery?.load_ms ? ` (peer / this: x${round(results.ghostery.load_ms / results['talvex+cosmetic'].copying_load_ms)})` : ''));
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
      `  p99 x${round(r.p99_ns / talvex.p99_ns)}  heap x${round(r.heap_MB / ours.heap_MB)}` +
      (r.rss_MB && ours.rss_MB ? `  rss x${round(r.rss_MB / ours.rss_MB)}` : '') +
      (r.load_ms && ours.load_ms ? `  load x${round(r.load_ms / ours.load_ms)}` : ''));
}
if (rounds) {
  // The median checks round by round, and each peer's ratio to ours within
  // the same round (the load an engine met is closest to that of the engine
  // timed beside it).
  console.log(`request checks in ${rounds} rounds (median ns per round; engines alternate which goes first):`);
  for (const [name, figures] of Object.entries(roundFigures)) {
    console.log(`  ${name.padEnd(22)} ${figures.map((f) => String(round(f.median_ns))).join('  ')}`);
  }
  console.log('  median ratio to ours within a round (lowest .. highest):');
  for (const name of Object.keys(checks)) {
    const ratios = roundFigures[name].map((f, i) => f.median_ns / roundFigures.talvex[i].median_ns);
    console.log(`  ${name.padEnd(22)} x${round(median(ratios))}  (x${round(Math.min(...ratios))} .. ` +
      `x${round(Math.max(...ratios))})`);
  }
}
