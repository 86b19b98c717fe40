/*
 * Checks that local areas are kept apart by extension, survive the frontend that wrote them, and
 * report a damaged file. RunAndRead sends a write and a read through the frontend in one backend
 * task and waits for the answer as text, so each expectation compares a plain string.
 */
#include "redoze/browser/extensions/api/storage/storage_frontend.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_writer.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/value_store/value_store.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// The error text is dropped; a null result would show up as the CHECK failing in RunWithStorage.
scoped_refptr<const Extension> MakeExtension(const std::string& id) {
  base::Value::Dict manifest;
  manifest.Set("name", "Stored");
  std::string error;
  return Extension::Create(id, Extension::Location::kInternal, std::move(manifest), &error);
}

std::string Json(const base::Value::Dict& dict) {
  std::string out;
  EXPECT_TRUE(base::JSONWriter::Write(dict, &out));
  return out;
}

// Runs `write` on the backend with the area and answers what the area then
// holds, as every key with its value (or "null area").
std::string RunAndRead(StorageFrontend& frontend, scoped_refptr<const Extension> extension,
                       settings_namespace::Namespace area,
                       base::RepeatingCallback<void(value_store::ValueStore*)> write) {
  // The lambda runs on the backend sequence, so the result comes back through a sequence-bound
  // callback, and Get() waits until it arrives.
  base::test::TestFuture<std::string> read;
  frontend.RunWithStorage(
      extension, area,
      base::BindOnce(
          [](base::RepeatingCallback<void(value_store::ValueStore*)> write,
             base::OnceCallback<void(std::string)> done, value_store::ValueStore* store) {
            if (!store) {
              std::move(done).Run("null area");
              return;
            }
            write.Run(store);
            value_store::ValueStore::ReadResult result = store->Get();
            // The status is added to the text so that an empty area, "{}", differs from one that
            // could not be read, "{} (failed)".
            std::move(done).Run(Json(result.settings) + (result.ok ? "" : " (failed)"));
          },
          write, read.GetSequenceBoundCallback()));
  return read.Get();
}

TEST(StorageFrontendTest, EachExtensionsLocalAreaOutlivesTheFrontendInItsOwnFile) {
  // The frontends post to the thread pool, so the environment is declared before them and
  // destroyed after them.
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir profile;
  ASSERT_TRUE(profile.CreateUniqueTempDir());
  // Extension ids are 32 letters from a to p; another form could fail the backend's id check and
  // give "null area".
  const std::string a(32, 'a');
  const std::string b(32, 'b');
  // Binds the key and value and leaves the store open, which is the argument RunAndRead fills in.
  auto set = [](std::string key, int value) {
    return base::BindRepeating(
        [](const std::string& key, int value, value_store::ValueStore* store) {
          EXPECT_TRUE(store->Set(key, base::Value(value)));
        },
        key, value);
  };
  const auto nothing = base::BindRepeating([](value_store::ValueStore*) {});
  {
    StorageFrontend frontend(profile.GetPath());
    EXPECT_EQ(RunAndRead(frontend, MakeExtension(a), settings_namespace::Namespace::kLocal,
                         set("k", 1)),
              R"({"k":1})");
    // Uses the same key "k" as the first extension with another value, so a shared file would show
    // up as a wrong number below.
    RunAndRead(frontend, MakeExtension(b), settings_namespace::Namespace::kLocal, set("k", 2));
    // Only the local area is kept.
    EXPECT_EQ(RunAndRead(frontend, MakeExtension(a), settings_namespace::Namespace::kSync,
                         nothing),
              "null area");
  }
  // The frontend's destructor only queues the deletion of its backend. This lets that finish, so
  // the old stores are gone before a second frontend opens the same files.
  task_environment.RunUntilIdle();
  EXPECT_TRUE(base::PathExists(profile.GetPath()
                                   .AppendASCII(kLocalExtensionSettingsDirectoryName)
                                   .AppendASCII(a)
                                   .AppendASCII("store.json")));
  // A new frontend starts with no open stores, so the values below must come from disk.
  StorageFrontend again(profile.GetPath());
  EXPECT_EQ(RunAndRead(again, MakeExtension(a), settings_namespace::Namespace::kLocal, nothing),
            R"({"k":1})");
  EXPECT_EQ(RunAndRead(again, MakeExtension(b), settings_namespace::Namespace::kLocal, nothing),
            R"({"k":2})");

  // A damaged file reads as an empty area with a failed status.
  const base::FilePath damaged = profile.GetPath()
                                     .AppendASCII(kLocalExtensionSettingsDirectoryName)
                                     .AppendASCII(std::string(32, 'c'))
                                     .AppendASCII("store.json");
  // No store has written for this extension, so its directory has to be made by hand.
  ASSERT_TRUE(base::CreateDirectory(damaged.DirName()));
  // JSON cut off in the middle, which cannot be parsed.
  ASSERT_TRUE(base::WriteFile(damaged, "[1,"));
  EXPECT_EQ(RunAndRead(again, MakeExtension(std::string(32, 'c')),
                       settings_namespace::Namespace::kLocal, nothing),
            "{} (failed)");
}

}  // namespace
}  // namespace extensions
