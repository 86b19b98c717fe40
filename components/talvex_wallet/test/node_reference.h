// Runs the wallet's outside reference implementations (the Node scripts and
// pinned packages in test/js) for cross-check tests: one JSON request in a
// temporary file, one JSON reply on standard output. Test-only; blocking.
#ifndef COMPONENTS_TALVEX_WALLET_TEST_NODE_REFERENCE_H_
#define COMPONENTS_TALVEX_WALLET_TEST_NODE_REFERENCE_H_

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "nlohmann/json.hpp"

namespace talvex_wallet::test {

// The directory of the scripts and their node_modules.
std::filesystem::path NodeReferenceDir();

// Why the references cannot run (no node, or one of `packages` not
// installed), as a text for GTEST_SKIP; empty when they can.
std::string NodeReferenceMissing(std::initializer_list<const char*> packages);

// Runs `script` (a file of NodeReferenceDir()) over `request`; a discarded
// (null) value when the script fails or prints no JSON.
nlohmann::json RunNodeReference(std::string_view script,
                                const nlohmann::json& request);

}  // namespace talvex_wallet::test

#endif  // COMPONENTS_TALVEX_WALLET_TEST_NODE_REFERENCE_H_
