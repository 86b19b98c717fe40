// Build tool: writes a resource pack from a text listing.
//
//   make_pak <output.pak> <listing.txt> [<id>=<file> ...]
//
// Each non-empty line of the listing that does not start with '#' is
// "<id> <text>": a decimal resource id from 1 to 65535, one space, and the
// resource's text to the end of the line ("\n" and "\\" are unescaped).
// Each further argument adds a binary resource: the whole bytes of <file>
// (a generated file; at most 16 MiB) under <id>.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <string>

#include "base/files/file_path.h"
#include "ui/base/resource/data_pack.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_pak <output.pak> <listing.txt> [<id>=<file> ...]\n";
    return 2;
  }
  std::ifstream listing(argv[2], std::ios::binary);
  if (!listing) {
    std::cerr << "make_pak: cannot read " << argv[2] << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(listing)),
                         std::istreambuf_iterator<char>());
  std::map<uint16_t, std::string> resources;
  if (int bad_line = ui::DataPack::ParseListing(text, &resources)) {
    std::cerr << argv[2] << ":" << bad_line << ": bad or repeated id\n";
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    unsigned long id = 0;
    const char* begin = arg.data();
    const char* end = begin + (equals == std::string::npos ? arg.size() : equals);
    auto [parsed_end, error] = std::from_chars(begin, end, id);
    if (equals == std::string::npos || error != std::errc() || parsed_end != end || id == 0 ||
        id > 65535 || resources.count(static_cast<uint16_t>(id))) {
      std::cerr << "make_pak: bad or repeated id in " << arg << "\n";
      return 1;
    }
    std::ifstream file(arg.substr(equals + 1), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
      std::cerr << "make_pak: cannot read " << arg.substr(equals + 1) << "\n";
      return 1;
    }
    if (bytes.size() > (16u << 20)) {
      std::cerr << "make_pak: " << arg.substr(equals + 1) << " is too large\n";
      return 1;
    }
    resources[static_cast<uint16_t>(id)] = std::move(bytes);
  }
  if (!ui::DataPack::WritePack(base::FilePath(argv[1]), resources)) {
    std::cerr << "make_pak: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
