#include "components/talvex_shields/browser/cosmetic_filters_resources.h"

#include <algorithm>
#include <memory>

#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/talvex_shields/browser/ad_block_service.h"
#include "gtest/gtest.h"

namespace talvex_shields {
namespace {

class CosmeticFiltersResourcesTest : public testing::Test {
 protected:
  CosmeticFiltersResourcesTest()
      : service_(base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})),
        resources_(&service_) {
    service_.SetFilterListText(true, "##.ad\n###banner\nsite.test##.local\n");
    service_.SetFilterListText(false, "##.extra\n###extra-id\n");
    env_.RunUntilIdle();
  }

  // Asks on the service's sequence, as the binding does.
  base::Value::Dict Hidden(const std::string& input,
                           std::vector<std::string> exceptions = {}) {
    base::test::TestFuture<base::Value> future;
    service_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&CosmeticFiltersResources::HiddenClassIdSelectors,
                                  base::Unretained(&resources_), input, std::move(exceptions),
                                  future.GetSequenceBoundCallback()));
    base::Value answer = future.Take();
    EXPECT_TRUE(answer.is_dict());
    return answer.is_dict() ? std::move(answer.GetDict()) : base::Value::Dict();
  }

  static std::vector<std::string> Texts(const base::Value::List* list) {
    std::vector<std::string> texts;
    if (list) {
      for (const base::Value& value : *list) {
        texts.push_back(value.GetString());
      }
    }
    return texts;
  }

  base::test::TaskEnvironment env_;
  AdBlockService service_;
  CosmeticFiltersResources resources_;
};

TEST_F(CosmeticFiltersResourcesTest, SelectorsOfEachEngineGoToTheirOwnKey) {
  base::Value::Dict answer =
      Hidden(R"({"classes": ["ad", "extra", 7, "none"], "ids": ["banner", "extra-id"]})");
  std::vector<std::string> hide = Texts(answer.FindList("hide_selectors"));
  std::vector<std::string> force = Texts(answer.FindList("force_hide_selectors"));
  std::sort(hide.begin(), hide.end());
  std::sort(force.begin(), force.end());
  EXPECT_EQ(hide, (std::vector<std::string>{"#banner", ".ad"}));
  EXPECT_EQ(force, (std::vector<std::string>{"#extra-id", ".extra"}));

  // Without "ids" both engines are still asked, with no ids; exceptions are
  // passed on.
  answer = Hidden(R"({"classes": ["ad", "extra"]})", {".ad"});
  EXPECT_EQ(Texts(answer.FindList("hide_selectors")), std::vector<std::string>());
  EXPECT_EQ(Texts(answer.FindList("force_hide_selectors")), std::vector<std::string>{".extra"});
}

TEST_F(CosmeticFiltersResourcesTest, InputThatIsNoObjectGetsAnEmptyDictionary) {
  for (const char* input : {"", "not json", "[\"ad\"]", "\"ad\"", "{\"classes\": ", "\xff"}) {
    EXPECT_TRUE(Hidden(input).empty()) << input;
  }
}

TEST_F(CosmeticFiltersResourcesTest, UrlResourcesAreTheServiceAnswer) {
  base::test::TestFuture<base::Value> future;
  service_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&CosmeticFiltersResources::UrlCosmeticResources,
                                base::Unretained(&resources_), std::string("https://site.test/"),
                                false, future.GetSequenceBoundCallback()));
  base::Value answer = future.Take();
  ASSERT_TRUE(answer.is_dict());
  EXPECT_EQ(Texts(answer.GetDict().FindList("hide_selectors")),
            std::vector<std::string>{".local"});
  EXPECT_NE(answer.GetDict().FindList("force_hide_selectors"), nullptr);
}

}  // namespace
}  // namespace talvex_shields
