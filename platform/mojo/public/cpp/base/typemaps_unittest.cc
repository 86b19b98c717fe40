// Round trips of the platform records with native types, and the refusals
// of values that do not convert.
#include <cstring>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "mojo/public/interfaces/bindings/tests/typemap_test.mojom.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace mojo::test::typemaps {
namespace {

// Fills a record with a value for most of its mapped fields and leaves `maybe_url` and `list`
// unset, so that absent optionals are covered too. Each call builds a new record, which a test may
// alter freely.
HolderPtr MakeHolder() {
  HolderPtr holder = Holder::New();
  base::Value::Dict inner;
  inner.Set("n", base::Value(3));
  inner.Set("blob", base::Value(base::Value::BlobStorage{1, 2, 3}));
  base::Value::List list;
  list.Append(base::Value("x"));
  list.Append(base::Value(2.5));
  list.Append(base::Value());
  // Puts a dictionary, itself holding a blob, inside a list, so the value conversions have to work
  // at several depths.
  list.Append(base::Value(std::move(inner)));
  holder->value = base::Value(std::move(list));
  holder->dict.Set("flag", base::Value(true));
  holder->dict.Set("text", base::Value("t"));
  holder->time = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(13000000000));
  holder->delta = base::Milliseconds(-1500);
  // Mixes a character of one UTF-16 unit with one that needs a surrogate pair.
  holder->text = u"h\u00e9llo \U0001F600";
  holder->path = base::FilePath("/tmp/node/ipfs");
  holder->url = GURL("https://example.com/a?b#c");
  holder->urls = {GURL("http://a.test/"), GURL("wss://b.test:8443/x")};
  holder->origin = url::Origin::Create(GURL("https://site.test:444/p"));
  holder->values["v"] = base::Value(7);
  return holder;
}

TEST(TypemapsTest, NativeTypesRoundTrip) {
  HolderPtr holder = MakeHolder();
  // Cloned before serializing, so the comparison does not depend on the state Serialize leaves
  // `holder` in.
  HolderPtr copy = holder.Clone();
  std::vector<uint8_t> bytes = Holder::Serialize(&holder);
  HolderPtr back;
  ASSERT_TRUE(Holder::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back.Equals(copy));
  EXPECT_EQ(back->value, copy->value);
  EXPECT_EQ(back->text, u"h\u00e9llo \U0001F600");
  EXPECT_EQ(back->delta, base::Milliseconds(-1500));
  EXPECT_EQ(back->path.value(), "/tmp/node/ipfs");
  EXPECT_EQ(back->url.spec(), "https://example.com/a?b#c");
  // Unset optionals must come back unset, not as an empty URL or list.
  EXPECT_FALSE(back->maybe_url.has_value());
  EXPECT_FALSE(back->list.has_value());
  EXPECT_EQ(back->origin.Serialize(), "https://site.test:444");
  EXPECT_EQ(*back->dict.FindBool("flag"), true);
}

// Finds `needle` in the bytes and overwrites it (same length).
bool Replace(std::vector<uint8_t>& bytes, const std::string& needle, const std::string& with) {
  // Adding on the left avoids the unsigned wrap that `bytes.size() - needle.size()` would give for
  // a short buffer. Only the first match is overwritten.
  for (size_t i = 0; i + needle.size() <= bytes.size(); ++i) {
    if (std::memcmp(bytes.data() + i, needle.data(), needle.size()) == 0) {
      std::memcpy(bytes.data() + i, with.data(), with.size());
      return true;
    }
  }
  return false;
}

TEST(TypemapsTest, ValuesThatDoNotConvertAreRefused) {
  // Replacements keep the needle's length, so the message's layout stays intact and the refusal
  // comes from the changed text. The NUL case passes the length 14 explicitly, because building
  // from a plain literal would stop after "/tmp/no".
  struct Case {
    const char* name;
    std::string needle;
    std::string replacement;
  } cases[] = {
      {"URL that does not parse", "https://example.com/a?b#c", "https://exa mple.com/a?b#c"},
      {"origin that is not canonical", "site.test", "SITE.test"},
      {"path with NUL", "/tmp/node/ipfs", std::string("/tmp/no\0e/ipfs", 14)},
  };
  for (const Case& c : cases) {
    HolderPtr holder = MakeHolder();
    std::vector<uint8_t> bytes = Holder::Serialize(&holder);
    // The bad text is patched into the serialized bytes because the native types would normalize
    // or reject it first. The assertion catches a needle that is no longer found.
    ASSERT_TRUE(Replace(bytes, c.needle, c.replacement)) << c.name;
    HolderPtr back;
    EXPECT_FALSE(Holder::Deserialize(bytes.data(), bytes.size(), &back)) << c.name;
  }
}

// An invalid GURL on the sending side is not an error: it arrives as an empty URL, unlike the
// unparsable text patched in above, which is refused.
TEST(TypemapsTest, InvalidUrlTravelsAsEmpty) {
  HolderPtr holder = MakeHolder();
  holder->url = GURL("not a url");
  std::vector<uint8_t> bytes = Holder::Serialize(&holder);
  HolderPtr back;
  ASSERT_TRUE(Holder::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back->url.is_empty());
}

TEST(TypemapsTest, OpaqueOriginStaysOpaqueWithItsPrecursor) {
  HolderPtr holder = MakeHolder();
  holder->origin = url::Origin::Create(GURL("https://site.test/")).DeriveNewOpaqueOrigin();
  std::vector<uint8_t> bytes = Holder::Serialize(&holder);
  HolderPtr back;
  ASSERT_TRUE(Holder::Deserialize(bytes.data(), bytes.size(), &back));
  EXPECT_TRUE(back->origin.opaque());
  // An opaque origin serializes as "null" whatever it came from, so the precursor has to be
  // checked through its tuple.
  EXPECT_EQ(back->origin.GetTupleOrPrecursorTupleIfOpaque().host(), "site.test");
}

}  // namespace
}  // namespace mojo::test::typemaps
