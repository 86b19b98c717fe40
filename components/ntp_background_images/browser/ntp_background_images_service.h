// The new tab page's background images: a data component of the component
// updater ("NTP Background Images") whose versions hold "photo.json", the
// list of images with their credits, beside the image files. The service
// registers the component and keeps the images of the newest ready
// version for the new tab page.
//
// Lives on the UI thread, owned by the browser process.
#ifndef COMPONENTS_NTP_BACKGROUND_IMAGES_BROWSER_NTP_BACKGROUND_IMAGES_SERVICE_H_
#define COMPONENTS_NTP_BACKGROUND_IMAGES_BROWSER_NTP_BACKGROUND_IMAGES_SERVICE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"

class PrefService;

namespace component_updater {
class ComponentUpdateService;
}

namespace ntp_background_images {

inline constexpr char kNTPBackgroundImagesComponentName[] = "NTP Background Images";
inline constexpr char kNTPBackgroundImagesComponentPublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAwpLtm+KGS3so5WWNno9Ym5GoS9JbHliKWIxEBd6nBoBD1y26L4UIaTx10VnHiCN7aFBUtVxagmpjhOhujNsTtqY9SyCZxU8LArQ9t9VM6rv7zyeTfJR2wV9a4W57T2EpQ7LF30/kmzS5/hgmTcIZeGuhwK3z8npLtzpi6AwQM+JenIOUiCT4dDC0Vh2DqnP4j4y0cZy5g4T7vROEyQy6jwSnPeBT1dRv5f9moJsYRQY22Wb2OjkTwmk/VvRagcIfrmRRSFmtJ9ffKHMXIKf09ZVRM4kLbK3w8P7iXUs+wAzhOL/mqZ24yi7K59v/WpbvAuP2d/vvTp9t9Eve0465DwIDAQAB";
inline constexpr char kPhotoJsonFile[] = "photo.json";
// A list larger than this is refused unread.
inline constexpr size_t kMaxPhotoJsonSize = 1024 * 1024;

struct BackgroundImage {
  base::FilePath image_path;  // Inside the component's version directory.
  std::string author;
  std::string link;
};

struct BackgroundImagesData {
  BackgroundImagesData();
  BackgroundImagesData(const BackgroundImagesData&);
  BackgroundImagesData& operator=(const BackgroundImagesData&);
  ~BackgroundImagesData();

  base::FilePath install_dir;
  std::vector<BackgroundImage> images;
};

// "photo.json" of a version in its directory: images whose file names stay
// inside the directory; nullopt for a list that is not one.
std::optional<BackgroundImagesData> ParseBackgroundImagesData(const std::string& json,
                                                              const base::FilePath& install_dir);

class TalvexNTPBackgroundImagesService {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnUpdated(const BackgroundImagesData& data) = 0;
  };

  TalvexNTPBackgroundImagesService(component_updater::ComponentUpdateService* cus,
                                   PrefService* local_state);
  TalvexNTPBackgroundImagesService(const TalvexNTPBackgroundImagesService&) = delete;
  TalvexNTPBackgroundImagesService& operator=(const TalvexNTPBackgroundImagesService&) = delete;
  ~TalvexNTPBackgroundImagesService();

  // Registers the data component; each ready version is read off the UI
  // thread and replaces the images.
  void Init();

  // Null before a usable version is ready.
  const BackgroundImagesData* data() const { return data_ ? &*data_ : nullptr; }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // The component updater's ready callback (tests call it too).
  void OnComponentReady(const base::FilePath& install_dir);

 private:
  void OnRead(std::optional<BackgroundImagesData> data);

  const raw_ptr<component_updater::ComponentUpdateService> cus_;
  std::optional<BackgroundImagesData> data_;
  base::ObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<TalvexNTPBackgroundImagesService> weak_factory_{this};
};

}  // namespace ntp_background_images

#endif  // COMPONENTS_NTP_BACKGROUND_IMAGES_BROWSER_NTP_BACKGROUND_IMAGES_SERVICE_H_
