// Writes the benchmark's request corpus (JSON lines) to standard output, for
// the peer engines of bench/peers/, and the joined list text to the file
// named by the first argument, when one is given.
#include <cstdio>
#include <fstream>

#include "bench/adblock/real_lists.h"
#include "bench/adblock/request_corpus.h"

int main(int argc, char** argv) {
  auto lists = adblock_bench::LoadRealLists();
  if (!lists) return 1;
  const std::string text = adblock_bench::JoinLists(*lists);
  if (argc > 1) {
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
  }
  const std::string corpus =
      adblock_bench::CorpusToJsonLines(adblock_bench::GenerateCorpus(text));
  std::fwrite(corpus.data(), 1, corpus.size(), stdout);
  return 0;
}
