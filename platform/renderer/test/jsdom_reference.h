// The reference DOM the renderer's page tests are checked against: jsdom,
// run by Node from platform/renderer/test/js (jsdom_reference.mjs), over
// the npm packages its lock file pins (installed by the test command).
// Test-only; needs base alone, so that tests of any layer can use it.
#ifndef RENDERER_TEST_JSDOM_REFERENCE_H_
#define RENDERER_TEST_JSDOM_REFERENCE_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/process/process.h"
#include "base/test/test_data_util.h"
#include "base/values.h"

namespace content {

inline base::FilePath ReferencePackages() {
  return base::FilePath(base::test::SourceRoot()).Append("platform/renderer/test/js/node_modules");
}

// The Node program, or "" where there is none.
inline std::string NodeProgram() {
  for (const char* path : {"/usr/bin/node", "/usr/local/bin/node"}) {
    if (base::PathExists(base::FilePath(path))) {
      return path;
    }
  }
  return std::string();
}

// Loads each page in jsdom at https://site.test/page (its /lib/<path>
// from the reference packages) and gives, keyed by file name, what it
// left: {"dom": outerHTML, "results": [window.__results as strings],
// "errors": [jsdom's script errors]}. Absent when Node or jsdom is
// missing or the run failed or took longer than four minutes.
inline std::optional<base::Value::Dict> RunJsdomReference(
    const std::vector<base::FilePath>& pages) {
  const std::string node = NodeProgram();
  if (node.empty() || !base::PathExists(ReferencePackages().Append("jsdom"))) {
    return std::nullopt;
  }
  std::vector<std::string> argv = {
      node, base::FilePath(base::test::SourceRoot())
                .Append("platform/renderer/test/js/jsdom_reference.mjs")
                .value()};
  for (const base::FilePath& page : pages) {
    argv.push_back(page.value());
  }
  std::optional<base::AppOutput> reference =
      base::GetAppOutputWithTimeout(argv, base::LaunchOptions(), base::Seconds(240), 64u << 20);
  if (!reference || reference->exit_code != 0) {
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(reference->output);
}

// Runs platform/renderer/test/js/`script` under Node on a file that holds
// `input` as JSON, and gives what it printed, read as JSON. Absent when
// Node or jsdom is missing, or the run failed or took longer than
// `timeout`.
inline std::optional<base::Value> RunReferenceScript(std::string_view script, base::Value input,
                                                     base::TimeDelta timeout) {
  const std::string node = NodeProgram();
  if (node.empty() || !base::PathExists(ReferencePackages().Append("jsdom"))) {
    return std::nullopt;
  }
  base::ScopedTempDir dir;
  std::optional<std::string> json = base::WriteJson(input);
  const base::FilePath file = dir.CreateUniqueTempDir() ? dir.GetPath().Append("cases.json")
                                                        : base::FilePath();
  if (!json || file.empty() || !base::WriteFile(file, *json)) {
    return std::nullopt;
  }
  std::optional<base::AppOutput> output = base::GetAppOutputWithTimeout(
      {node,
       base::FilePath(base::test::SourceRoot())
           .Append("platform/renderer/test/js")
           .Append(std::string(script))
           .value(),
       file.value()},
      base::LaunchOptions(), timeout, 16u << 20);
  if (!output || output->exit_code != 0) {
    return std::nullopt;
  }
  return base::JSONReader::Read(output->output);
}

// A document as jsdom decoded it: its three names of its encoding and its
// body's textContent.
struct JsdomDecoding {
  std::string character_set;
  std::string charset;
  std::string input_encoding;
  std::string text;
};

// Each document's bytes, served with its Content-Type, decoded as jsdom
// decodes a response (encoding_reference.mjs), in order. Absent when Node
// or jsdom is missing or the run failed.
inline std::optional<std::vector<JsdomDecoding>> DecodeInJsdom(
    const std::vector<std::pair<std::string, std::string>>& bytes_and_content_types) {
  base::Value::List list;
  for (const auto& [bytes, content_type] : bytes_and_content_types) {
    base::Value::Dict entry;
    entry.Set("bytes", base::Base64Encode(bytes));
    entry.Set("contentType", content_type);
    list.Append(std::move(entry));
  }
  std::optional<base::Value> output =
      RunReferenceScript("encoding_reference.mjs", base::Value(std::move(list)), base::Seconds(120));
  base::Value::List* results = output ? output->GetIfList() : nullptr;
  if (!results || results->size() != bytes_and_content_types.size()) {
    return std::nullopt;
  }
  std::vector<JsdomDecoding> out;
  for (const base::Value& result : *results) {
    const base::Value::Dict& dict = result.GetDict();
    out.push_back({*dict.FindString("characterSet"), *dict.FindString("charset"),
                   *dict.FindString("inputEncoding"), *dict.FindString("text")});
  }
  return out;
}

}  // namespace content

#endif  // RENDERER_TEST_JSDOM_REFERENCE_H_
