#!/usr/bin/env python3
"""Reads a page graph's GraphML with networkx and checks it against a table.

Usage: check_graphml.py <graph.graphml> <expectations.json>

The expectations hold "triples": [actor, edge, target] (each a dictionary
of what the node or edge must carry) that must all be present, and
"absent": triples that must not be. A node's dictionary matches on its
GraphML data ("node type", "tag name", "url", "method", "script type", ...)
with three extra keys: "dom id" (the value of the last "id" attribute set on
an element), "source has" and "url has" (substrings); an edge's "<key> has"
matches a substring of its "<key>". Prints what did not
match, one line each, and exits with 1 then; 0 when everything matched.
"""
import json
import sys

import networkx as nx


def dom_ids(graph):
    ids = {}
    for source, target, data in graph.edges(data=True):
        if data.get('edge type') == 'set attribute' and data.get('key') == 'id':
            ids[target] = data.get('value')
    return ids


def node_matches(graph, ids, node, spec):
    data = graph.nodes[node]
    for key, wanted in spec.items():
        if key == 'dom id':
            if ids.get(node) != wanted:
                return False
        elif key == 'source has':
            if wanted not in data.get('source', ''):
                return False
        elif key == 'url has':
            if wanted not in data.get('url', ''):
                return False
        elif str(data.get(key)) != str(wanted):
            return False
    return True


def edge_matches(data, spec):
    for key, wanted in spec.items():
        if key.endswith(' has'):
            if str(wanted) not in str(data.get(key[:-4], '')):
                return False
        elif str(data.get(key)) != str(wanted):
            return False
    return True


def find(graph, ids, triple):
    actor, edge, target = triple
    for source, destination, data in graph.edges(data=True):
        if (edge_matches(data, edge) and node_matches(graph, ids, source, actor)
                and node_matches(graph, ids, destination, target)):
            return True
    return False


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    graph = nx.read_graphml(sys.argv[1])
    with open(sys.argv[2], encoding='utf-8') as f:
        expectations = json.load(f)
    ids = dom_ids(graph)
    failures = []
    for triple in expectations.get('triples', []):
        if not find(graph, ids, triple):
            failures.append('missing: ' + json.dumps(triple))
    for triple in expectations.get('absent', []):
        if find(graph, ids, triple):
            failures.append('present: ' + json.dumps(triple))
    for line in failures:
        print(line)
    print('checked %d nodes, %d edges' % (graph.number_of_nodes(), graph.number_of_edges()))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
