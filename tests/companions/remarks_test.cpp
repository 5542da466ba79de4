// The remarks on the application in front: when they come, and the name carried as plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/companions/companions.h"

namespace zeppik::companions {
namespace {

TEST(AppRemarks, OnlyOnASwitchAtMostEvery45SecondsNeverTheFirstApp) {
  AppRemarks r;
  float now = 0;
  std::vector<std::string> said;
  auto look = [&](const char* app, bool may = true) {
    now += 1;
    const std::optional<std::string> front = app ? std::optional<std::string>(app) : std::nullopt;
    if (auto line = app_remark(r, front, now, 1, may, [] { return 0.0f; })) said.push_back(*line);
  };
  look("Files");     // the first one seen
  look("Terminal");  // a switch
  look("Files");     // too soon
  look(nullptr);     // nothing in front changes nothing
  for (int i = 0; i < 45; ++i) look("Files");
  look("Terminal", false);  // busy: no remark, but it is the app now
  look("Terminal");
  look("Files");
  EXPECT_EQ(said, (std::vector<std::string>{"Ooh, Terminal!", "Ooh, Files!"}));
}

TEST(AppRemarks, TheNameIsPlainTextInEveryLine) {
  struct Case {
    float u;
    std::string line;
  };
  const std::string name = "{app} %s $(rm -rf ~)\n\x1b[31m";
  const std::string plain = "{app} %s $(rm -rf ~)[31m";
  for (const Case& k : {Case{0.1f, "Ooh, " + plain + "!"}, Case{0.3f, "Back to " + plain + ", huh?"},
                        Case{0.6f, "What are we doing in " + plain + "?"}, Case{0.99f, "Hi, " + plain + "!"}}) {
    AppRemarks r;
    r.last_app = "Files";
    const auto line = app_remark(r, name, 100, 1, true, [&] { return k.u; });
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, k.line);
  }
  AppRemarks r;
  r.last_app = "Files";
  const auto long_line = app_remark(r, std::string(200, 'x'), 100, 1, true, [] { return 0.0f; });
  EXPECT_EQ(*long_line, "Ooh, " + std::string(60, 'x') + "!");
}

}  // namespace
}  // namespace zeppik::companions
