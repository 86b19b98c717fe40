// Scheme names and separators shared by URL code.
#ifndef URL_URL_CONSTANTS_H_
#define URL_URL_CONSTANTS_H_

namespace url {

inline constexpr char kAboutScheme[] = "about";
inline constexpr char kBlobScheme[] = "blob";
inline constexpr char kDataScheme[] = "data";
inline constexpr char kFileScheme[] = "file";
inline constexpr char kFtpScheme[] = "ftp";
inline constexpr char kHttpScheme[] = "http";
inline constexpr char kHttpsScheme[] = "https";
inline constexpr char kJavaScriptScheme[] = "javascript";
inline constexpr char kMailToScheme[] = "mailto";
inline constexpr char kWsScheme[] = "ws";
inline constexpr char kWssScheme[] = "wss";

inline constexpr char kAboutBlankURL[] = "about:blank";
inline constexpr char kAboutBlankPath[] = "blank";
inline constexpr char kAboutSrcdocURL[] = "about:srcdoc";
inline constexpr char kStandardSchemeSeparator[] = "://";

// Port value meaning "no port given" (GURL::IntPort) or "no default port"
// (DefaultPortForScheme).
inline constexpr int PORT_UNSPECIFIED = -1;
// Port value of a port that is present but does not parse.
inline constexpr int PORT_INVALID = -2;

}  // namespace url

#endif  // URL_URL_CONSTANTS_H_
