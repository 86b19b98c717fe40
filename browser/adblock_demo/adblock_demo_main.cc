// Runs the ad-block demo: "talvex_adblock_demo [--filter-list=<path>]... [URL]".
#include <iostream>
#include <string>
#include <vector>

#include "browser/adblock_demo/adblock_demo.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Makes the parser return a value even when the user gives no arguments, which the dereference
  // of `options` below relies on.
  args.push_back("--adblock-demo");
  std::optional<talvex_demo::AdBlockDemoOptions> options =
      talvex_demo::AdBlockDemoOptionsFromArgs(args);
  return talvex_demo::RunAdBlockDemo(*options, std::cout);
}
