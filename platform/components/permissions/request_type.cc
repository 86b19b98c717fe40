/*
 * Translates between request kinds, content setting types and fixed names, with one switch per
 * direction and no state. The two conversions between kinds and settings are not inverses: DEFAULT
 * becomes kZelkoWidevine, yet kZelkoWidevine becomes no setting. Input without a match gives an
 * empty optional or an empty string, so callers have to allow for both. A new kind that has a
 * setting needs an entry in all four functions.
 */
#include "components/permissions/request_type.h"

namespace permissions {

// Has no default case, so a compiler that warns about unhandled enum values can point out a kind
// added to the enum but not here.
std::string_view RequestTypeToString(RequestType type) {
  switch (type) {
    case RequestType::kAccessibilityEvents:
      return "accessibility_events";
    case RequestType::kArSession:
      return "ar_session";
    case RequestType::kCameraPanTiltZoom:
      return "camera_pan_tilt_zoom";
    case RequestType::kCameraStream:
      return "camera_stream";
    case RequestType::kCapturedSurfaceControl:
      return "captured_surface_control";
    case RequestType::kClipboard:
      return "clipboard";
    case RequestType::kTopLevelStorageAccess:
      return "top_level_storage_access";
    // Both Widevine kinds share one name, so the name alone does not tell which of them was asked.
    case RequestType::kTalvexWidevine:
    case RequestType::kZelkoWidevine:
      return "widevine";
    case RequestType::kDiskQuota:
      return "disk_quota";
    // The name is shorter than the enumerator, as it is for the sign-in and localhost kinds below;
    // names cannot be derived from the enumerators.
    case RequestType::kFileSystemAccess:
      return "file_system";
    case RequestType::kGeolocation:
      return "geolocation";
    case RequestType::kIdentityProvider:
      return "identity_provider";
    case RequestType::kIdleDetection:
      return "idle_detection";
    case RequestType::kLocalFonts:
      return "local_fonts";
    case RequestType::kMicStream:
      return "mic_stream";
    case RequestType::kMidiSysex:
      return "midi_sysex";
    case RequestType::kMultipleDownloads:
      return "multiple_downloads";
    case RequestType::kNotifications:
      return "notifications";
    case RequestType::kKeyboardLock:
      return "keyboard_lock";
    case RequestType::kPointerLock:
      return "pointer_lock";
    case RequestType::kRegisterProtocolHandler:
      return "register_protocol_handler";
    case RequestType::kStorageAccess:
      return "storage_access";
    case RequestType::kZelkoEthereum:
      return "zelko_ethereum";
    case RequestType::kZelkoSolana:
      return "zelko_solana";
    case RequestType::kZelkoRozidoSignInPermission:
      return "zelko_rozido_sign_in";
    case RequestType::kZelkoLocalhostAccessPermission:
      return "zelko_localhost_access";
    case RequestType::kVrSession:
      return "vr_session";
    case RequestType::kWindowManagement:
      return "window_management";
  }
  // Reached only by a value that matches no case above.
  return "";
}

// Only kinds with a setting of their own give a value. kCameraStream gives MEDIASTREAM_CAMERA,
// while kCameraPanTiltZoom falls to the default and gives none.
std::optional<ContentSettingsType> RequestTypeToContentSettingsType(RequestType type) {
  switch (type) {
    case RequestType::kGeolocation:
      return ContentSettingsType::GEOLOCATION;
    case RequestType::kNotifications:
      return ContentSettingsType::NOTIFICATIONS;
    case RequestType::kCameraStream:
      return ContentSettingsType::MEDIASTREAM_CAMERA;
    case RequestType::kMicStream:
      return ContentSettingsType::MEDIASTREAM_MIC;
    case RequestType::kIdleDetection:
      return ContentSettingsType::IDLE_DETECTION;
    case RequestType::kStorageAccess:
      return ContentSettingsType::STORAGE_ACCESS;
    case RequestType::kTopLevelStorageAccess:
      return ContentSettingsType::TOP_LEVEL_STORAGE_ACCESS;
    case RequestType::kZelkoEthereum:
      return ContentSettingsType::ZELKO_ETHEREUM;
    case RequestType::kZelkoSolana:
      return ContentSettingsType::ZELKO_SOLANA;
    case RequestType::kZelkoRozidoSignInPermission:
      return ContentSettingsType::ZELKO_ROZIDO_SIGN_IN;
    case RequestType::kZelkoLocalhostAccessPermission:
      return ContentSettingsType::ZELKO_LOCALHOST_ACCESS;
    // The default also takes in any kind added later, without a compiler warning, until it gets a
    // case above.
    default:
      // The Widevine questions store nothing; the other kinds have no
      // setting in this platform.
      return std::nullopt;
  }
}

// Reverses the function above for its eleven settings: GEOLOCATION gives kGeolocation, which gives
// GEOLOCATION again. DEFAULT is the one extra case.
std::optional<RequestType> ContentSettingsTypeToRequestType(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::ZELKO_ETHEREUM:
      return RequestType::kZelkoEthereum;
    case ContentSettingsType::ZELKO_SOLANA:
      return RequestType::kZelkoSolana;
    case ContentSettingsType::ZELKO_ROZIDO_SIGN_IN:
      return RequestType::kZelkoRozidoSignInPermission;
    case ContentSettingsType::ZELKO_LOCALHOST_ACCESS:
      return RequestType::kZelkoLocalhostAccessPermission;
    // DEFAULT stands for the Widevine question here, as that has no setting of its own. It works
    // one way only, and kTalvexWidevine is never the result.
    case ContentSettingsType::DEFAULT:
      return RequestType::kZelkoWidevine;
    case ContentSettingsType::GEOLOCATION:
      return RequestType::kGeolocation;
    case ContentSettingsType::NOTIFICATIONS:
      return RequestType::kNotifications;
    case ContentSettingsType::MEDIASTREAM_CAMERA:
      return RequestType::kCameraStream;
    case ContentSettingsType::MEDIASTREAM_MIC:
      return RequestType::kMicStream;
    case ContentSettingsType::IDLE_DETECTION:
      return RequestType::kIdleDetection;
    case ContentSettingsType::STORAGE_ACCESS:
      return RequestType::kStorageAccess;
    case ContentSettingsType::TOP_LEVEL_STORAGE_ACCESS:
      return RequestType::kTopLevelStorageAccess;
    default:
      return std::nullopt;
  }
}

// These names differ from those of RequestTypeToString, so the two sets cannot be exchanged: the
// camera is "VideoCapture" here and "camera_stream" there.
std::string_view GetPermissionString(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::ZELKO_ETHEREUM:
      return "ZelkoEthereum";
    case ContentSettingsType::ZELKO_SOLANA:
      return "ZelkoSolana";
    case ContentSettingsType::ZELKO_ROZIDO_SIGN_IN:
      return "ZelkoRozidoSignInPermission";
    case ContentSettingsType::ZELKO_LOCALHOST_ACCESS:
      return "ZelkoLocalhostAccessPermission";
    case ContentSettingsType::GEOLOCATION:
      return "Geolocation";
    case ContentSettingsType::NOTIFICATIONS:
      return "Notifications";
    case ContentSettingsType::MEDIASTREAM_CAMERA:
      return "VideoCapture";
    case ContentSettingsType::MEDIASTREAM_MIC:
      return "AudioCapture";
    case ContentSettingsType::IDLE_DETECTION:
      return "IdleDetection";
    case ContentSettingsType::STORAGE_ACCESS:
      return "StorageAccess";
    case ContentSettingsType::TOP_LEVEL_STORAGE_ACCESS:
      return "TopLevelStorageAccess";
    // DEFAULT ends up here as well: it has a request kind in the function above but no name.
    default:
      return "";
  }
}

}  // namespace permissions
