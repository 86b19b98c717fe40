/*
 * Tests the resource parts of the engine end to end: storing single records, decoding base64,
 * parsing the resources JSON, and building a storage from a parsed list. The storage test feeds
 * one ResourceStorage a fixed sequence of records, so later expectations rest on what earlier
 * Add() calls stored or refused. Refusals are checked by their exact reason, which pins the order
 * of the checks as well as their outcome.
 */
#include "components/talvex_shields/engine/resources.h"

#include <string>

#include <gtest/gtest.h>

namespace adblock {
namespace {

// Aliases come before dependencies, so a call that needs only dependencies passes `{}` in between.
// The permission mask keeps its default of 0.
Resource Make(const char* name, ResourceType kind, const char* content,
              std::vector<std::string> aliases = {},
              std::vector<std::string> dependencies = {}) {
  Resource resource;
  resource.name = name;
  resource.kind = kind;
  resource.content = content;
  resource.aliases = std::move(aliases);
  resource.dependencies = std::move(dependencies);
  return resource;
}

TEST(ResourcesTest, AddChecksInOrder) {
  using R = ResourceRejection;
  const ResourceType js = ResourceType::Mime(MimeType::kApplicationJavascript);
  ResourceStorage storage;
  // "/w==" is the single byte 0xFF: valid base64, not UTF-8.
  EXPECT_EQ(storage.Add(Make("png", ResourceType::Mime(MimeType::kImagePng), "/w==")),
            std::nullopt);
  EXPECT_EQ(storage.Add(Make("gif", ResourceType::Mime(MimeType::kImageGif), "/w==")),
            std::nullopt);
  // The same content was accepted for the two image types above; only the text type makes the byte
  // 0xFF a reason to refuse.
  EXPECT_EQ(storage.Add(Make("txt", ResourceType::Mime(MimeType::kTextPlain), "/w==")),
            R::kInvalidUtf8);
  // "!!" is no valid base64 either, so this reason shows that the type is checked before the
  // content.
  EXPECT_EQ(storage.Add(Make("fn", ResourceType::Mime(MimeType::kFnJavascript), "!!")),
            R::kFnJavascriptUnsupported);
  EXPECT_EQ(storage.Add(Make("bad64", js, "a!==")), R::kInvalidBase64);
  // Empty content passes as base64 and as UTF-8, which leaves the dependency as the sole reason.
  EXPECT_EQ(storage.Add(Make("css", ResourceType::Mime(MimeType::kTextCss), "", {}, {"x"})),
            R::kDependenciesUnsupported);
  // Here both the dependency and the content "!" are bad; the dependency is reported because it is
  // checked first.
  EXPECT_EQ(storage.Add(Make("html", ResourceType::Mime(MimeType::kTextHtml), "!", {}, {"x"})),
            R::kDependenciesUnsupported);
  EXPECT_EQ(storage.Add(Make("tmpl", ResourceType::Template(), "not base64!", {}, {"d"})),
            std::nullopt);
  // The second alias repeats the record's own name. That must not count as a clash, since names
  // are compared with what is already stored.
  EXPECT_EQ(storage.Add(Make("script.js", js, "YWxlcnQoMSk=", {"s.js", "script.js"}, {"d"})),
            std::nullopt);
  // Name or alias already taken, as a name or as an alias.
  EXPECT_EQ(storage.Add(Make("s.js", js, "")), R::kNameAlreadyAdded);
  // The name is free but the alias is a stored name. The whole record is refused, so the lookup
  // below must find nothing under the new name.
  EXPECT_EQ(storage.Add(Make("new.js", js, "", {"png"})), R::kNameAlreadyAdded);
  EXPECT_FALSE(storage.Get("new.js"));
  EXPECT_EQ(storage.Add(Make("png", js, "")), R::kNameAlreadyAdded);
  // The PNG type shows that the refused record did not overwrite the first one.
  EXPECT_EQ(storage.Get("png")->kind, ResourceType::Mime(MimeType::kImagePng));
  // Unknown types are stored as such.
  EXPECT_EQ(storage.Add(Make("odd", ResourceType::Mime(mime_type_from_text("x/y")), "")),
            std::nullopt);
  EXPECT_EQ(storage.Get("odd")->kind.mime, MimeType::kUnknown);

  // Compares pointers: the alias leads to the same stored record, not to a copy.
  EXPECT_EQ(storage.Get("s.js"), storage.Get("script.js"));
  EXPECT_FALSE(storage.Get("nothing"));
  EXPECT_EQ(resource_rejection_text(R::kDependenciesUnsupported),
            "resource content type does not support dependencies");
}

TEST(ResourcesTest, Base64) {
  EXPECT_EQ(base64_decode("aGVsbG8="), std::string("hello"));
  // Seven characters are a group of four and a group of three, giving 3 + 2 = 5 bytes, so the
  // missing "=" loses nothing.
  EXPECT_EQ(base64_decode("aGVsbG8"), std::string("hello"));
  EXPECT_EQ(base64_decode(""), std::string());
  // A last group of three characters has room for one "=", so a second one makes the length wrong.
  EXPECT_FALSE(base64_decode("aGVsbG8=="));
  // One character carries 6 bits, too few for a byte.
  EXPECT_FALSE(base64_decode("a"));
  EXPECT_FALSE(base64_decode("aGVs bG8="));
  // "-" belongs to the URL-safe alphabet, not the standard one.
  EXPECT_FALSE(base64_decode("aGVsbG8-"));
}

TEST(ResourcesTest, JsonForms) {
  // Covers both record forms. Arrays are positional: name, aliases, kind, content, then optional
  // dependencies and permission. Objects may leave out aliases and may hold unknown keys, even
  // nested ones. A template is written either as a plain string or as an object with a null value.
  auto parsed = parse_resources_json(R"( [
    {"name": "noop.js", "aliases": ["noopjs"], "kind": {"mime": "application/javascript"},
     "content": "KGZ1bmN0aW9uKCl7fSkoKQ==", "extra": {"skipped": [1, 2]}},
    ["1x1.gif", [], {"mime": "image/gif"}, "R0lGODlh"],
    ["set.js", [], "template", "", ["dep"], 3],
    {"name": "t", "kind": {"template": null}, "content": "", "permission": 255}
  ] )");
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 4u);
  EXPECT_EQ((*parsed)[0].aliases, std::vector<std::string>{"noopjs"});
  EXPECT_EQ((*parsed)[1].kind, ResourceType::Mime(MimeType::kImageGif));
  EXPECT_TRUE((*parsed)[2].kind.is_template());
  EXPECT_EQ((*parsed)[2].permission, 3);
  EXPECT_EQ((*parsed)[3].permission, 255);

  // One bad record fails the whole text. The cases include a MIME kind without its type, a missing
  // content, a repeated key, permissions just outside 0..255, and text after the closing bracket.
  for (const char* invalid : {
           R"([{"name": "a", "kind": "mime", "content": ""}])",
           R"([{"name": "a", "kind": {"other": "x"}, "content": ""}])",
           R"([{"name": "a", "kind": {"mime": "text/plain"}}])",
           R"([{"name": "a", "name": "b", "kind": "template", "content": ""}])",
           R"([{"name": "a", "kind": "template", "content": "", "permission": 256}])",
           R"([{"name": "a", "kind": "template", "content": "", "permission": -1}])",
           R"([["a", [], "template"]])",
           R"([] x)",
           R"({"name": "a"})",
           R"([)",
       }) {
    EXPECT_FALSE(parse_resources_json(invalid)) << invalid;
  }
  EXPECT_EQ(parse_resources_json("[]")->size(), 0u);
}

TEST(ResourcesTest, StorageFromListDropsRefusedOnes) {
  // The second "a" clashes by name and "b" clashes through its alias, so 2 of 4 records remain and
  // "a" keeps its first content, "YQ==".
  auto parsed = parse_resources_json(R"([
    ["a", [], {"mime": "text/plain"}, "YQ=="],
    ["a", [], {"mime": "text/plain"}, "Yg=="],
    ["b", ["a"], {"mime": "text/plain"}, "Yg=="],
    ["c", [], {"mime": "text/plain"}, "Yw=="]
  ])");
  ASSERT_TRUE(parsed);
  ResourceStorage storage = resource_storage_from(std::move(*parsed));
  EXPECT_EQ(storage.size(), 2u);
  EXPECT_EQ(storage.Get("a")->content, "YQ==");
  EXPECT_FALSE(storage.Get("b"));
  EXPECT_TRUE(storage.Get("c"));
}

}  // namespace
}  // namespace adblock
