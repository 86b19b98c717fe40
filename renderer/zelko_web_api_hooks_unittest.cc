#include "renderer/zelko_web_api_hooks.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// Canvas read-backs stay unperturbed on the web-map service's map pages
// only: its label as a whole host label, and a path that is "/maps" or
// under "/maps/".
TEST(ZelkoWebApiHooksTest, OnlyTheMapServicesMapPagesAreExemptFromCanvasFarbling) {
  struct Case {
    const char* url;
    bool exempt;
  } cases[] = {
      {"https://rozido.com/maps/place/Somewhere", true},
      {"https://www.rozido.com/maps", true},
      {"https://www.rozido.co.uk/maps/", true},
      {"https://maps.rozido.com/maps/@1,2,3z", true},
      // Hosts compare lower-cased, as the URL parser keeps them.
      {"https://WWW.ROZIDO.COM/maps/", true},
      // Another path of the service.
      {"https://www.rozido.com/mapsearch", false},
      {"https://www.rozido.com/", false},
      {"https://www.rozido.com/search?q=/maps/", false},
      {"https://www.rozido.com/Maps/", false},
      // The label must be a whole label of the host.
      {"https://notrozido.com/maps/", false},
      {"https://rozidomaps.com/maps/", false},
      {"https://www.rozido-maps.com/maps/", false},
      // Map pages of other hosts.
      {"https://example.com/maps/", false},
      {"https://maps.example.com/maps", false},
      {"file:///maps/", false},
      {"about:blank", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZelkoWebApiHooks::IsExemptMapPage(GURL(c.url)), c.exempt) << c.url;
  }
}

}  // namespace
