/*
 * Asks dpkg for the files of the package, picks each list by the end of its path and reads it
 * whole; JoinLists then makes one text of them. A failed pipe, a missing package and a missing
 * list all end the same way, as a name with no match, so LoadRealLists returns both lists or
 * nothing.
 */
#include "bench/adblock/real_lists.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace adblock_bench {
namespace {

constexpr char kPackage[] = "webext-ublock-origin-firefox";

std::vector<std::string> PackageFiles() {
  std::vector<std::string> files;
  const std::string command = std::string("dpkg -L ") + kPackage + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return files;
  char line[4096];
  while (fgets(line, sizeof(line), pipe)) {
    std::string path(line);
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    files.push_back(path);
  }
  pclose(pipe);
  return files;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::vector<RealList>> LoadRealLists() {
  const std::vector<std::string> files = PackageFiles();
  std::vector<RealList> lists;
  for (const char* name : {"/easylist/easylist.txt", "/easylist/easyprivacy.txt"}) {
    std::string found;
    for (const std::string& file : files) {
      // The leading slash in the name makes the whole directory name match; with several matches
      // the last one listed wins.
      if (EndsWith(file, name)) found = file;
    }
    if (found.empty()) {
      std::fprintf(stderr, "filter list %s not found: install %s (tools/setup.sh)\n", name,
                   kPackage);
      return std::nullopt;
    }
    std::ifstream stream(found, std::ios::binary);
    std::stringstream buffer;
    buffer << stream.rdbuf();
    lists.push_back({found, buffer.str()});
  }
  return lists;
}

std::string JoinLists(const std::vector<RealList>& lists) {
  std::string text;
  for (const RealList& list : lists) {
    text += list.text;
    // Without this line feed the last rule of one list would fuse with the first of the next: "a"
    // and "b\n" join as "a\nb\n".
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
  }
  return text;
}

}  // namespace adblock_bench
