/*
 * Turns each ready component version into a list of images for observers. Init registers the
 * component, whose ready callback leads to OnComponentReady; that reads and parses the list on the
 * thread pool and hands the result to OnRead on the calling sequence. OnRead alone changes the
 * held data, and only for a list that could be read and parsed, so a bad version leaves the
 * earlier images in place.
 */
#include "components/ntp_background_images/browser/ntp_background_images_service.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "components/zelko_component_updater/zelko_component_installer.h"

namespace ntp_background_images {
namespace {

// A plain file name inside the version directory, nothing that climbs out.
bool IsPlainFileName(const std::string& name) {
  // Refusing both kinds of separator stops "../x" and "/etc/passwd" alike; "." and ".." contain
  // none, so they are named separately. An embedded NUL would cut the path short in file calls
  // that take C strings.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<BackgroundImagesData> ReadVersion(const base::FilePath& install_dir) {
  std::string json;
  // Fails for a missing file and for one over the size limit, so both end as nullopt, just like a
  // list that does not parse.
  if (!base::ReadFileToStringWithMaxSize(install_dir.Append(kPhotoJsonFile), &json,
                                         kMaxPhotoJsonSize)) {
    return std::nullopt;
  }
  return ParseBackgroundImagesData(json, install_dir);
}

}  // namespace

BackgroundImagesData::BackgroundImagesData() = default;
// Declaring the copy operations suppresses the implicit moves, so std::move on this type still
// copies.
BackgroundImagesData::BackgroundImagesData(const BackgroundImagesData&) = default;
BackgroundImagesData& BackgroundImagesData::operator=(const BackgroundImagesData&) = default;
BackgroundImagesData::~BackgroundImagesData() = default;

std::optional<BackgroundImagesData> ParseBackgroundImagesData(const std::string& json,
                                                              const base::FilePath& install_dir) {
  std::optional<base::Value::Dict> root = base::JSONReader::ReadDict(json);
  // ReadDict gives nothing for broken JSON or a root that is not a dictionary; FindList gives null
  // if "images" is absent or not a list.
  const base::Value::List* images = root ? root->FindList("images") : nullptr;
  if (!images) {
    return std::nullopt;
  }
  BackgroundImagesData data;
  data.install_dir = install_dir;
  for (const base::Value& entry : *images) {
    const base::Value::Dict* image = entry.GetIfDict();
    const std::string* source = image ? image->FindString("source") : nullptr;
    // A bad entry drops only itself. If every entry is dropped, the result is still a value with
    // no images, not nullopt, and so replaces the earlier data.
    if (!source || !IsPlainFileName(*source)) {
      continue;
    }
    BackgroundImage parsed;
    parsed.image_path = install_dir.Append(*source);
    if (const std::string* author = image->FindString("author")) {
      parsed.author = *author;
    }
    if (const std::string* link = image->FindString("link")) {
      parsed.link = *link;
    }
    data.images.push_back(std::move(parsed));
  }
  return data;
}

TalvexNTPBackgroundImagesService::TalvexNTPBackgroundImagesService(
    component_updater::ComponentUpdateService* cus, PrefService* /*local_state*/)
    : cus_(cus) {}

TalvexNTPBackgroundImagesService::~TalvexNTPBackgroundImagesService() = default;

void TalvexNTPBackgroundImagesService::Init() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!cus_) {
    return;
  }
  // The ready callback holds the service weakly: a version ready after the
  // browser process let the service go is dropped.
  zelko_component_updater::RegisterComponent(
      cus_, kNTPBackgroundImagesComponentName, kNTPBackgroundImagesComponentPublicKey,
      base::DoNothing(),
      base::BindRepeating(
          [](base::WeakPtr<TalvexNTPBackgroundImagesService> service,
             const base::FilePath& install_dir, const std::string& manifest) {
            if (service) {
              service->OnComponentReady(install_dir);
            }
          },
          weak_factory_.GetWeakPtr()));
}

void TalvexNTPBackgroundImagesService::OnComponentReady(const base::FilePath& install_dir) {
  // File reading may block, so it must not run on the UI thread. The reply is bound to a weak
  // pointer and is dropped if the service is gone by then.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadVersion, install_dir),
      base::BindOnce(&TalvexNTPBackgroundImagesService::OnRead, weak_factory_.GetWeakPtr()));
}

void TalvexNTPBackgroundImagesService::OnRead(std::optional<BackgroundImagesData> data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!data) {
    LOG(WARNING) << "NTP background images: the component's list is unreadable; keeping the last";
    return;
  }
  // Stored before the loop, so an observer that calls data() from OnUpdated sees the new version.
  data_ = std::move(data);
  for (Observer& observer : observers_) {
    observer.OnUpdated(*data_);
  }
}

// Adding does not replay the current images; an observer that arrives after a version was read
// must get them from data().
void TalvexNTPBackgroundImagesService::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void TalvexNTPBackgroundImagesService::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace ntp_background_images
