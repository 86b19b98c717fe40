// The product's texts for window tests, from the tree's own listing of the
// locale pack (framework/resources/en-US.txt), added to the shared resource
// bundle (made when the test has none) as a pack written to `pack`.
#ifndef BROWSER_UI_TEST_PRODUCT_STRINGS_H_
#define BROWSER_UI_TEST_PRODUCT_STRINGS_H_

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"
#include "ui/base/resource/data_pack.h"
#include "ui/base/resource/resource_bundle.h"

inline void LoadProductStrings(const base::FilePath& pack) {
  const base::FilePath listing = base::FilePath(TALVEX_TEST_OUTPUT_DIR)
                                     .DirName()
                                     .DirName()
                                     .DirName()
                                     .AppendASCII("framework/resources/en-US.txt");
  std::ifstream in(listing.value());
  std::map<uint16_t, std::string> strings;
  std::string line;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    if (line.empty() || line[0] == '#' || space == std::string::npos) {
      continue;
    }
    strings[static_cast<uint16_t>(std::stoi(line.substr(0, space)))] = line.substr(space + 1);
  }
  ASSERT_TRUE(base::CreateDirectory(pack.DirName()));
  if (!ui::ResourceBundle::HasSharedInstance()) {
    ui::ResourceBundle::InitSharedInstanceForTesting();
  }
  ASSERT_TRUE(ui::DataPack::WritePack(pack, strings));
  ASSERT_TRUE(ui::ResourceBundle::GetSharedInstance().AddDataPackFromPath(pack,
                                                                           ui::kScaleFactorNone));
}

#endif  // BROWSER_UI_TEST_PRODUCT_STRINGS_H_
