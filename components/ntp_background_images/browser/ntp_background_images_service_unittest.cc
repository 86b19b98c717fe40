/*
 * Covers the parser by itself and then the service's path from a ready version to its observers.
 * The service test writes real version directories and calls OnComponentReady directly, so no
 * component updater is needed.
 */
#include "components/ntp_background_images/browser/ntp_background_images_service.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace ntp_background_images {
namespace {

// Of the seven entries only the first and last survive: three have unusable names, one has no
// source and one is not a dictionary. The survivors keep their order.
TEST(NTPBackgroundImagesTest, ImagesNameFilesInsideTheirVersionOnly) {
  const base::FilePath dir("/components/ntp/1.0.3");
  std::optional<BackgroundImagesData> data = ParseBackgroundImagesData(
      R"({"images": [
            {"source": "dunes.webp", "author": "A. Photographer", "link": "https://photos.test/a"},
            {"source": "../../../etc/passwd"},
            {"source": "/etc/passwd"},
            {"source": ".."},
            {"author": "no file"},
            "not an entry",
            {"source": "sea.webp"}]})",
      dir);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->images.size(), 2u);
  EXPECT_EQ(data->images[0].image_path, dir.Append("dunes.webp"));
  EXPECT_EQ(data->images[0].author, "A. Photographer");
  EXPECT_EQ(data->images[0].link, "https://photos.test/a");
  EXPECT_EQ(data->images[1].image_path, dir.Append("sea.webp"));
  // The empty string and the unclosed list do not parse, "[]" and "null" are not dictionaries, and
  // 3 is not a list; each must give nullopt rather than empty data.
  for (const char* not_a_list : {"", "[]", "{\"images\": 3}", "{\"images\": [", "null"}) {
    EXPECT_FALSE(ParseBackgroundImagesData(not_a_list, dir)) << not_a_list;
  }
}

class RecordingObserver : public TalvexNTPBackgroundImagesService::Observer {
 public:
  void OnUpdated(const BackgroundImagesData& data) override { ++updates; }
  int updates = 0;
};

TEST(NTPBackgroundImagesTest, AReadyVersionReplacesTheImagesAndABrokenOneKeepsThem) {
  // Must exist before the service posts work: it supplies the thread pool for the read and the
  // sequence for the reply.
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  TalvexNTPBackgroundImagesService service(nullptr, nullptr);
  RecordingObserver observer;
  service.AddObserver(&observer);

  const base::FilePath v1 = dir.GetPath().Append("1");
  ASSERT_TRUE(base::CreateDirectory(v1));
  ASSERT_TRUE(base::WriteFile(v1.Append(kPhotoJsonFile), R"({"images": [{"source": "a.webp"}]})"));
  service.OnComponentReady(v1);
  // Runs both the pool's read and the reply to OnRead; until then data() is null.
  task_environment.RunUntilIdle();
  ASSERT_TRUE(service.data());
  EXPECT_EQ(service.data()->install_dir, v1);
  EXPECT_EQ(observer.updates, 1);

  // Unreadable, oversized or missing lists leave the last good version.
  const base::FilePath v2 = dir.GetPath().Append("2");
  ASSERT_TRUE(base::CreateDirectory(v2));
  ASSERT_TRUE(base::WriteFile(v2.Append(kPhotoJsonFile), std::string(kMaxPhotoJsonSize + 1, ' ')));
  service.OnComponentReady(v2);
  service.OnComponentReady(dir.GetPath().Append("missing"));
  task_environment.RunUntilIdle();
  EXPECT_EQ(service.data()->install_dir, v1);
  // Still one: a failed read neither changes the data nor calls the observers.
  EXPECT_EQ(observer.updates, 1);
  // The observer is declared after the service and so is destroyed first; it has to leave the list
  // while it still exists.
  service.RemoveObserver(&observer);
}

}  // namespace
}  // namespace ntp_background_images
