#include "components/ipfs/ipfs_cid.h"

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/process/process.h"
#include "base/test/required_tool.h"
#include "base/test/test_data_util.h"
#include "base/values.h"
#include "components/ipfs/test/multiformats_reference.h"
#include "gtest/gtest.h"

namespace ipfs {
namespace {

// The same content (sha2-256 of "hello", raw codec) in several text forms,
// and forms that must be refused.
TEST(IpfsCidTest, MultibaseFormsAndBinaryLayout) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", true},
      {"BAFKREIBM6JG3UX5QUMHCN2B3FLC3TYU6DMLB4XA7U5BF44YEGNRJHC4YEQ", true},
      {"Bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", true},
      {"bafybeibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", true},
      {"QmRN6wdp1S2A5EtjW9A3M1vKSBuQQGcgvuhoMUoEz4iiT5", true},
      {"QmRN6wdp1S2A5EtjW9A3M1vKSBuQQGcgvuhoMUoEz4iiT0", false},  // '0' is not base58
      {"QmRN6wdp1S2A5EtjW9A3M1vKSBuQQGcgvuhoMUoEz4iiTl", false},  // nor 'l'
      {"zb2rhZfjRh2FHHB2RkHVEvL2vJnCTcu7kwRqgVsf9gpkLgteo", true},
      {"k51qzi5uqu5dhax1ukh2znvyxxahozbq4wya8e9v74wuym7walwpr3sikzym90", true},
      {"f015512202cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824", true},
      {"F015512202CF24DBA5FB0A30E26E83B2AC5B9E29E1B161E5C1FA7425E73043362938B9824", true},
      {"mAVUSICzyTbpfsKMOJug7KsW54p4bFh5cH6dCXnMEM2KTi5gk", true},
      {"cafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq======", true},
      {"bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq======", false},
      {"/ipfs/bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", true},
      {"https://x.test/ipfs/bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", true},
      {"/ipfs/bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq/a", false},
      // Digest length 65, a digest shorter than stated, version 2.
      {"bafkreqjm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeqwpetn2l6ykgdrg5a5svrnz4kpbwfq6"
       "lqp2oqs6omcdgyutromci6a",
       false},
      {"bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4y", false},
      {"bajkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", false},
      // Bytes after the digest are ignored.
      {"bafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yer5hu", true},
      {"", false},
      {"b", false},
      {"xafkreibm6jg3ux5qumhcn2b3flc3tyu6dmlb4xa7u5bf44yegnrjhc4yeq", false},
      {"example.com", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidCID(c.text), c.valid) << c.text;
  }
}

// Against the multiformats reference library (test/js): CIDs it makes in
// every base both sides name alike, and damaged copies of them. The two
// part in two known ways, which the script marks: bytes after the digest
// are ignored here and refused there, and a padded base wants its "=" in
// full here while there one may be missing.
TEST(IpfsCidTest, AgreesWithTheMultiformatsLibrary) {
  std::string missing;
  std::optional<base::Value> cases =
      ipfs::test::RunMultiformatsCrossCheck("cid_cross_check.mjs", &missing);
  if (!missing.empty()) {
    SKIP_OR_FAIL_WITHOUT_TOOL(missing);
  }
  ASSERT_TRUE(cases && cases->is_list());
  ASSERT_GT(cases->GetList().size(), 100u);
  size_t valid = 0, known_differences = 0;
  for (const base::Value& c : cases->GetList()) {
    const std::string* text = c.GetDict().FindString("text");
    std::optional<bool> reference = c.GetDict().FindBool("valid");
    std::optional<bool> expected = c.GetDict().FindBool("expected");
    ASSERT_TRUE(text && reference && expected);
    valid += *reference;
    known_differences += *reference != *expected;
    EXPECT_EQ(*expected, IsValidCID(*text)) << *text;
  }
  EXPECT_GT(valid, 100u);
  // The known differences stay a minority of the damaged texts.
  EXPECT_LT(known_differences, cases->GetList().size() / 4);
}

}  // namespace
}  // namespace ipfs
