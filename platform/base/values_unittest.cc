/*
 * Checks how base::Value, Value::Dict and Value::List store, find, compare, copy, merge and print
 * data. Each test builds its own values, so no state passes from one to the next and they can run
 * in any order. Most expectations rest on type-aware equality: a lookup or comparison fails when
 * the type differs, even if the numbers look alike. The later cases add paths through nested
 * dictionaries, list edits and a round through JSONReader.
 */
#include "base/values.h"

#include <sstream>

#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ValuesTest, TypesAndAccessors) {
  EXPECT_TRUE(Value().is_none());
  EXPECT_EQ(Value(true).GetIfBool(), true);
  EXPECT_EQ(Value(3).GetIfInt(), 3);
  EXPECT_EQ(Value(3).GetIfDouble(), 3.0);  // Integers widen.
  // Widening goes one way: 3 reads as 3.0, but 2.5 is not cut down to 2.
  EXPECT_EQ(Value(2.5).GetIfInt(), std::nullopt);
  EXPECT_EQ(Value("s").GetString(), "s");
  // UTF-16 input is stored as UTF-8, so the single unit U+00E9 comes back as the two bytes C3 A9.
  EXPECT_EQ(Value(u"\u00e9").GetString(), "\xC3\xA9");
  EXPECT_EQ(Value(std::string("x")).type(), Value::Type::STRING);
  EXPECT_EQ(Value(Value::BlobStorage{1, 2}).GetBlob().size(), 2u);
  EXPECT_EQ(Value(Value::Type::DICT).type(), Value::Type::DICT);
  EXPECT_EQ(Value(Value::Type::LIST).GetList().size(), 0u);
  EXPECT_EQ(Value("s").GetIfDict(), nullptr);
  EXPECT_EQ(Value(1).GetIfString(), nullptr);
  EXPECT_STREQ(Value::GetTypeName(Value::Type::DICT), "dictionary");
}

TEST(ValuesTest, EqualityIsByTypeAndContent) {
  EXPECT_EQ(Value(1), Value(1));
  // Both sides would read as 1.0 through GetIfDouble, yet they differ because equality looks at
  // the stored type.
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value(false), Value());
  EXPECT_EQ(Value(Value::List().Append(1).Append("a")),
            Value(Value::List().Append(1).Append("a")));
  EXPECT_NE(Value(Value::List().Append(1)), Value(Value::List().Append(2)));
  EXPECT_EQ(Value(Value::Dict().Set("a", 1)), Value(Value::Dict().Set("a", 1)));
  EXPECT_NE(Value(Value::Dict().Set("a", 1)), Value(Value::Dict().Set("b", 1)));
  EXPECT_TRUE(Value(1) == 1);
  EXPECT_TRUE(Value("x") == "x");
  EXPECT_LT(Value(false), Value(1));  // Type order first.
  EXPECT_LT(Value("a"), Value("b"));
}

TEST(ValuesTest, CloneIsDeepAndIndependent) {
  Value::Dict original;
  original.SetByDottedPath("a.b", 1);
  Value::Dict copy = original.Clone();
  EXPECT_EQ(copy, original);
  // Writes inside the nested dictionary "a", because a shallow copy would share it and the
  // original would then read 2 as well.
  copy.SetByDottedPath("a.b", 2);
  EXPECT_EQ(original.FindIntByDottedPath("a.b"), 1);
  Value list(Value::List().Append(Value::Dict().Set("k", "v")));
  EXPECT_EQ(list.Clone(), list);
}

TEST(ValuesTest, DictFindersReturnOnlyTheRightType) {
  Value::Dict dict;
  dict.Set("bool", true);
  dict.Set("int", 7);
  dict.Set("double", 1.5);
  dict.Set("string", "text");
  dict.Set("blob", Value::BlobStorage{9});
  dict.Set("dict", Value::Dict().Set("x", 1));
  dict.Set("list", Value::List().Append(1));
  dict.Set("none", Value());

  EXPECT_EQ(dict.size(), 8u);
  EXPECT_EQ(dict.FindBool("bool"), true);
  EXPECT_EQ(dict.FindBool("int"), std::nullopt);
  EXPECT_EQ(dict.FindInt("int"), 7);
  EXPECT_EQ(dict.FindInt("double"), std::nullopt);
  EXPECT_EQ(dict.FindDouble("double"), 1.5);
  // The int 7 is found as 7.0, while the reverse lookup of 1.5 as an int above yields nothing.
  EXPECT_EQ(dict.FindDouble("int"), 7.0);
  // ASSERT stops the test here on null; with EXPECT the next line would go on to dereference the
  // pointer.
  ASSERT_NE(dict.FindString("string"), nullptr);
  EXPECT_EQ(*dict.FindString("string"), "text");
  EXPECT_EQ(dict.FindString("int"), nullptr);
  ASSERT_NE(dict.FindBlob("blob"), nullptr);
  EXPECT_EQ(dict.FindDict("list"), nullptr);
  ASSERT_NE(dict.FindDict("dict"), nullptr);
  EXPECT_EQ(dict.FindDict("dict")->FindInt("x"), 1);
  ASSERT_NE(dict.FindList("list"), nullptr);
  // A stored none value still gives a non-null pointer, so null from Find means that the key is
  // absent.
  EXPECT_NE(dict.Find("none"), nullptr);
  EXPECT_EQ(dict.Find("missing"), nullptr);
  EXPECT_TRUE(dict.contains("none"));
  EXPECT_FALSE(dict.contains("missing"));
}

TEST(ValuesTest, EnsureDictKeepsADictionaryAndReplacesAnythingElse) {
  Value::Dict dict;
  dict.EnsureDict("a")->Set("x", 1);
  EXPECT_EQ(1, dict.EnsureDict("a")->FindInt("x"));
  dict.Set("b", "text");
  // "b" held a string, which gives way to a new, empty dictionary.
  EXPECT_TRUE(dict.EnsureDict("b")->empty());
  EXPECT_TRUE(dict.FindDict("b"));
}

TEST(ValuesTest, DictSetReplacesAndPointersStayValid) {
  Value::Dict dict;
  Value* first = dict.Set("a", 1);
  dict.Set("b", 2);
  dict.Set("c", 3);
  EXPECT_EQ(*first, Value(1));
  // Setting an existing key assigns into the same slot: `first` keeps its address, and the size
  // stays at 3.
  Value* replaced = dict.Set("a", "now text");
  EXPECT_EQ(replaced, first);
  EXPECT_EQ(*dict.FindString("a"), "now text");
  EXPECT_EQ(dict.size(), 3u);
}

TEST(ValuesTest, DictRemoveAndExtract) {
  Value::Dict dict = Value::Dict().Set("a", 1).Set("b", "x");
  EXPECT_TRUE(dict.Remove("a"));
  EXPECT_FALSE(dict.Remove("a"));
  // Extract hands over the value and drops the key, so the second call below finds nothing.
  std::optional<Value> b = dict.Extract("b");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(*b, "x");
  EXPECT_FALSE(dict.Extract("b").has_value());
  EXPECT_TRUE(dict.empty());
}

TEST(ValuesTest, DictIteratesInKeyOrder) {
  Value::Dict dict = Value::Dict().Set("b", 2).Set("a", 1).Set("c", 3);
  std::string keys;
  int sum = 0;
  // `key` and `value` come from a copied pair, but `value` still refers to the stored entry. That
  // is why the write in the loop shows up afterwards as 0 for "b".
  for (auto [key, value] : dict) {
    keys += key;
    sum += value.GetInt();
    value = Value(0);  // Iteration gives mutable access.
  }
  EXPECT_EQ(keys, "abc");
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(dict.FindInt("b"), 0);
  const Value::Dict& const_dict = dict;
  auto it = const_dict.begin();
  EXPECT_EQ(it->first, "a");
  EXPECT_EQ(it->second, 0);
  // erase returns the iterator after the removed entry: with "a" gone, that is "b".
  auto next = dict.erase(dict.begin());
  EXPECT_EQ((*next).first, "b");
  EXPECT_EQ(dict.size(), 2u);
}

TEST(ValuesTest, DottedPaths) {
  Value::Dict dict;
  // The missing dictionaries "a" and "a.b" are created on the way to "c".
  ASSERT_NE(dict.SetByDottedPath("a.b.c", 5), nullptr);
  EXPECT_EQ(dict.FindIntByDottedPath("a.b.c"), 5);
  EXPECT_NE(dict.FindDictByDottedPath("a.b"), nullptr);
  EXPECT_EQ(dict.FindByDottedPath("a.x.c"), nullptr);
  EXPECT_EQ(dict.FindIntByDottedPath("a.b"), std::nullopt);

  // A non-dictionary in the way fails and changes nothing.
  dict.Set("leaf", 1);
  EXPECT_EQ(dict.SetByDottedPath("leaf.x", 2), nullptr);
  EXPECT_EQ(dict.FindInt("leaf"), 1);
  EXPECT_EQ(dict.SetByDottedPath("a..b", 2), nullptr);
  // The empty middle component is refused without leaving a half-built "new" behind, as the next
  // check confirms.
  EXPECT_EQ(dict.SetByDottedPath("new..b", 2), nullptr);
  EXPECT_FALSE(dict.contains("new"));
  EXPECT_EQ(dict.SetByDottedPath("", 2), nullptr);

  // A second entry keeps "a.b" from becoming empty when "c" is extracted, so the dictionary
  // survives until "d" goes too.
  dict.SetByDottedPath("a.b.d", "s");
  std::optional<Value> extracted = dict.ExtractByDottedPath("a.b.c");
  ASSERT_TRUE(extracted.has_value());
  EXPECT_EQ(*extracted, 5);
  EXPECT_NE(dict.FindDictByDottedPath("a.b"), nullptr);
  // Removing the last entry removes the dictionaries left empty.
  EXPECT_TRUE(dict.RemoveByDottedPath("a.b.d"));
  // Removing "d" empties "b", and dropping "b" empties "a", so the clean-up reaches the top level.
  EXPECT_FALSE(dict.contains("a"));
  EXPECT_FALSE(dict.RemoveByDottedPath("a.b.d"));
  EXPECT_TRUE(dict.RemoveByDottedPath("leaf"));
}

TEST(ValuesTest, MergeIsRecursiveForDictionaries) {
  Value::Dict base;
  base.SetByDottedPath("a.keep", 1);
  base.SetByDottedPath("a.over", 1);
  base.Set("list", Value::List().Append(1));
  Value::Dict update;
  update.SetByDottedPath("a.over", 2);
  update.SetByDottedPath("a.new", 3);
  update.Set("list", Value::List().Append(2));
  // Dictionaries merge key by key: "keep" stays 1, "over" goes from 1 to 2 and "new" is added.
  // Lists are replaced whole, so [1] becomes [2], not [1, 2].
  base.Merge(std::move(update));
  EXPECT_EQ(base.FindIntByDottedPath("a.keep"), 1);
  EXPECT_EQ(base.FindIntByDottedPath("a.over"), 2);
  EXPECT_EQ(base.FindIntByDottedPath("a.new"), 3);
  EXPECT_EQ(*base.FindList("list"), Value::List().Append(2));
}

TEST(ValuesTest, ListOperations) {
  Value::List list;
  list.Append(1);
  list.Append("two");
  list.Append(3.0);
  list.Append(false);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(list.front(), 1);
  EXPECT_EQ(list.back(), false);
  EXPECT_EQ(list[1], "two");
  EXPECT_TRUE(list.contains("two"));
  EXPECT_TRUE(list.contains(3.0));
  EXPECT_FALSE(list.contains(3));
  list.Insert(list.begin(), Value("zero"));
  EXPECT_EQ(list[0], "zero");
  // The list is now "zero", 1, "two", 3.0, false, 1. EraseValue takes both ints and leaves 3.0
  // alone, then EraseIf takes both strings, which leaves 3.0 and false.
  list.Append(1);
  EXPECT_EQ(list.EraseValue(Value(1)), 2u);
  EXPECT_EQ(list.EraseIf([](const Value& v) { return v.is_string(); }), 2u);
  ASSERT_EQ(list.size(), 2u);
  list.erase(list.begin());
  EXPECT_EQ(list.size(), 1u);
  // Growing from one element to three fills the new places with none values.
  list.resize(3);
  EXPECT_TRUE(list[2].is_none());
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(ValuesTest, TakeMovesTheContentsOut) {
  Value value(Value::Dict().Set("a", 1));
  Value::Dict dict = std::move(value).TakeDict();
  EXPECT_EQ(dict.FindInt("a"), 1);
  Value text("hello");
  EXPECT_EQ(std::move(text).TakeString(), "hello");
}

TEST(ValuesTest, DebugStringIsPrettyJson) {
  Value value(Value::Dict().Set("a", 1));
  EXPECT_EQ(value.DebugString(), "{\n   \"a\": 1\n}\n");
  std::ostringstream out;
  out << Value(Value::List().Append(true));
  // A list holding one scalar prints on a single line, whereas the dictionary above puts its entry
  // on an indented line.
  EXPECT_EQ(out.str(), "[ true ]\n");
  // A value JSON cannot show still prints.
  EXPECT_FALSE(Value(Value::BlobStorage{1}).DebugString().empty());
}

TEST(ValuesTest, ValuesFromJsonCompareEqualToBuiltOnes) {
  std::optional<Value> read =
      JSONReader::Read("{\"list\":[1,\"a\"],\"n\":{\"x\":2.5}}");
  ASSERT_TRUE(read.has_value());
  Value::Dict built;
  built.Set("list", Value::List().Append(1).Append("a"));
  built.SetByDottedPath("n.x", 2.5);
  // Passes only if the reader keeps number types apart: a 1 read as a double would not equal the
  // int appended above.
  EXPECT_EQ(*read, built);
}

}  // namespace
}  // namespace base
