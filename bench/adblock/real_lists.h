// Locates and reads the real filter lists the benchmarks use: EasyList and
// EasyPrivacy as the Debian package installed by tools/setup.sh ships them
// (found through dpkg, never by a fixed path).
#ifndef BENCH_ADBLOCK_REAL_LISTS_H_
#define BENCH_ADBLOCK_REAL_LISTS_H_

#include <optional>
#include <string>
#include <vector>

namespace adblock_bench {

struct RealList {
  std::string path;
  std::string text;
};

// EasyList, then EasyPrivacy; nothing (with a message on standard error)
// when the package is not installed.
std::optional<std::vector<RealList>> LoadRealLists();

// The lists joined by line feeds, as one engine text.
std::string JoinLists(const std::vector<RealList>& lists);

}  // namespace adblock_bench

#endif  // BENCH_ADBLOCK_REAL_LISTS_H_
