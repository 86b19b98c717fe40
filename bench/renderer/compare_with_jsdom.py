#!/usr/bin/env python3
"""The renderer's page loads against jsdom's, in interleaved rounds.

Each round takes the pages one by one, timing each in page_load_bench and
then in jsdom_page_load.mjs, so a machine that speeds up or slows down
(other work on it) moves both figures of a page alike. A page's ratio (renderer / jsdom, below
1 where the renderer is faster) is the median of its rounds' ratios; the
figure quoted is the median of those over the pages both run.

  bench/renderer/compare_with_jsdom.py [--rounds N] [--loads N] [--bench PATH]
                                       [--pages minimal,luxon,...]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))


def page_key(name):
    """minimal.html, BM_MinimalPage and LoadLibraryPage/markdown_it name one page."""
    name = re.sub(r'/real_time$', '', name).split('/')[-1]
    name = re.sub(r'\.html$', '', name)
    name = re.sub(r'^BM_(.*)Page$', r'\1', name)
    return re.sub(r'[^a-z0-9]', '', name.lower())


def benchmark_names(bench):
    """Each page's benchmark name, by page."""
    out = subprocess.run([bench, '--benchmark_list_tests'], check=True, capture_output=True,
                         text=True).stdout
    return {page_key(name): name for name in out.split()}


def renderer_time(bench, name, min_time):
    out = subprocess.run([bench, '--benchmark_format=json', f'--benchmark_min_time={min_time}',
                          '--benchmark_filter=^' + re.escape(name) + '$'],
                         check=True, capture_output=True, text=True).stdout
    for run in json.loads(out)['benchmarks']:
        if run.get('error_occurred'):
            print(f"renderer: {run['name']}: {run.get('error_message')}", file=sys.stderr)
            continue
        assert run['time_unit'] == 'ms'
        return run['real_time']
    return None


def jsdom_run(args):
    out = subprocess.run(['node', os.path.join(HERE, 'jsdom_page_load.mjs')] + args,
                         check=True, capture_output=True, text=True, cwd=ROOT).stdout
    times = {}
    for line in out.splitlines():
        match = re.match(r'(\S+): ([0-9.]+) ms per load', line)
        if match:
            times[match.group(1)] = float(match.group(2))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--loads', type=int, default=20, help="jsdom's loads per page per round")
    parser.add_argument('--min-time', default='0.5',
                        help="the renderer's seconds per page per round (Google Benchmark's)")
    parser.add_argument('--bench', default=os.path.join(ROOT, 'out/default/bench/page_load_bench'))
    parser.add_argument('--pages', default='',
                        help='only these pages, by name (minimal,luxon,markdown_it), comma-separated')
    args = parser.parse_args()
    names = benchmark_names(args.bench)
    # The pages both run (jsdom runs neither canvas nor module scripts).
    pages = [file for file in jsdom_run(['1']) if page_key(file) in names]
    if args.pages:
        wanted = {page_key(name) for name in args.pages.split(',') if name}
        unknown = wanted - {page_key(file) for file in pages}
        if unknown:
            parser.error('no page both run: ' + ', '.join(sorted(unknown)))
        pages = [file for file in pages if page_key(file) in wanted]
    ratios, ours, theirs = {}, {}, {}
    for round_index in range(args.rounds):
        for file in pages:
            page = page_key(file)
            renderer = renderer_time(args.bench, names[page], args.min_time)
            jsdom = jsdom_run([str(args.loads), file]).get(file)
            if renderer is None or jsdom is None:
                continue
            ratios.setdefault(page, []).append(renderer / jsdom)
            ours.setdefault(page, []).append(renderer)
            theirs.setdefault(page, []).append(jsdom)
        print(f'round {round_index + 1} of {args.rounds} done', file=sys.stderr)
    print(f"{'page':<20} {'renderer ms':>12} {'jsdom ms':>10} {'ratio':>7}")
    for page in sorted(ratios):
        print(f'{page:<20} {statistics.median(ours[page]):>12.2f} '
              f'{statistics.median(theirs[page]):>10.2f} {statistics.median(ratios[page]):>7.2f}')
    medians = [statistics.median(r) for r in ratios.values()]
    print(f'median ratio renderer/jsdom over {len(medians)} pages, {args.rounds} rounds: '
          f'{statistics.median(medians):.2f}')


if __name__ == '__main__':
    main()
