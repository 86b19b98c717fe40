// The JSON update-check response: ")]}'" and a line may come first, then
// {"response": {"protocol": "3.1", "daystart": {...}, "app": [...]}}.
#ifndef COMPONENTS_UPDATE_CLIENT_PROTOCOL_PARSER_H_
#define COMPONENTS_UPDATE_CLIENT_PROTOCOL_PARSER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

namespace update_client {

class ProtocolParser {
 public:
  struct Result {
    struct Manifest {
      struct Package {
        std::string name;
        std::string hash_sha256;
        int64_t size = 0;
        std::string fingerprint;
      };
      std::string version;
      std::vector<Package> packages;
    };
    Result();
    Result(const Result&);
    Result& operator=(const Result&);
    ~Result();

    std::string extension_id;
    // "ok", "noupdate" or an error text ("error-unknownApplication", ...).
    std::string status;
    std::vector<GURL> crx_urls;
    Manifest manifest;
  };

  struct SystemRequirements {
    std::string platform;
    std::string arch;
    std::string min_os_version;
  };

  struct Results {
    Results();
    Results(const Results&);
    Results& operator=(const Results&);
    ~Results();

    int daystart_elapsed_seconds = -1;
    int daystart_elapsed_days = -1;
    SystemRequirements system_requirements;
    std::vector<Result> list;
  };

  // False, with `errors()` set, when the text is not a response.
  [[nodiscard]] bool Parse(std::string_view response);
  const Results& results() const { return results_; }
  const std::string& errors() const { return errors_; }

 private:
  Results results_;
  std::string errors_;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_PROTOCOL_PARSER_H_
