// The kinds of permission prompt. Every prompt and every request in it has
// one of these types; most are stored under a content-settings type, which
// is where a decision lives. The values are the ones prompts are reported
// and recorded by: the embedder's types sit between the platform's in the
// same numbering and never move.
#ifndef COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_
#define COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_

#include <optional>
#include <string_view>

#include "components/durezevi_content_settings/core/common/content_settings_types.h"

namespace permissions {

enum class RequestType : int {
  kAccessibilityEvents = 0,
  kArSession = 1,
  kCameraPanTiltZoom = 2,
  kCameraStream = 3,
  kCapturedSurfaceControl = 4,
  kClipboard = 5,
  kTopLevelStorageAccess = 6,
  // The embedder's question whether to install the Widevine module.
  kTalvexWidevine = 7,
  kDiskQuota = 8,
  kFileSystemAccess = 9,
  kGeolocation = 10,
  kIdentityProvider = 11,
  kIdleDetection = 12,
  kLocalFonts = 13,
  kMicStream = 14,
  kMidiSysex = 15,
  kMultipleDownloads = 16,
  kNotifications = 17,
  kKeyboardLock = 18,
  kPointerLock = 19,
  kRegisterProtocolHandler = 20,
  kStorageAccess = 21,
  // The embedder's core Widevine question.
  kZelkoWidevine = 22,
  // A site asks for wallet accounts (one request per account).
  kZelkoEthereum = 23,
  kZelkoSolana = 24,
  // A site embeds the sign-in provider's flows.
  kZelkoRozidoSignInPermission = 25,
  // A site reaches addresses on the local machine.
  kZelkoLocalhostAccessPermission = 26,
  kVrSession = 27,
  kWindowManagement = 28,
  kMaxValue = kWindowManagement,
};

// The text a request type is reported by ("geolocation", "widevine", ...).
std::string_view RequestTypeToString(RequestType type);

// Where decisions of `type` are stored; none for the types that only ask
// (the two Widevine types) and for the types this platform keeps no
// setting for.
std::optional<ContentSettingsType> RequestTypeToContentSettingsType(RequestType type);

// The request type that asks for `type`; none for a type no prompt asks
// for. The embedder's own mapping of the default type (-1) is the core
// Widevine question.
std::optional<RequestType> ContentSettingsTypeToRequestType(ContentSettingsType type);

// The permission name of a content-settings type, as permission reports
// name it ("Geolocation", "ZelkoSolana", ...); empty for a type without one.
std::string_view GetPermissionString(ContentSettingsType type);

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_REQUEST_TYPE_H_
