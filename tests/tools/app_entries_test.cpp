#include <gtest/gtest.h>

#include "platform/app_entries.h"

namespace zeppik {
namespace {

TEST(AppEntries, ExecIsSplitByTheEntryRulesWithFieldCodesDropped) {
  EXPECT_EQ(split_exec("xterm -e top %U"), (std::vector<std::string>{"xterm", "-e", "top"}));
  EXPECT_EQ(split_exec("\"/opt/My App/run\" --x=\"a b\" 100%%"),
            (std::vector<std::string>{"/opt/My App/run", "--x=a b", "100%"}));
  EXPECT_EQ(split_exec("\"broken"), std::nullopt);
  EXPECT_EQ(split_exec("%f"), std::nullopt);
}

// Exec is a string value: its escapes are undone before the quoting rules split it.
TEST(AppEntries, ExecEscapesAreUndoneBeforeItIsSplit) {
  struct Case {
    const char* exec;  // as written in the file
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {R"("/opt/say \\"hi\\"/run" -x)", {"/opt/say \"hi\"/run", "-x"}},
      {R"("/opt/back\\\\slash/run")", {"/opt/back\\slash/run"}},
      {R"("/opt/\\$HOME/run")", {"/opt/$HOME/run"}},
      {R"(/opt/run\sfast)", {"/opt/run", "fast"}},
      {R"(run "a\tb")", {"run", "a\tb"}},
      {R"("/opt/100%%/run" 5%%)", {"/opt/100%/run", "5%"}},
  };
  for (const auto& c : cases) {
    auto e = parse_app_entry(std::string("[Desktop Entry]\nType=Application\nName=R\nExec=") + c.exec + "\n", "r");
    ASSERT_TRUE(e) << c.exec;
    EXPECT_EQ(e->exec, c.args) << c.exec;
  }
}

TEST(AppEntries, AnEntryIsFoundByItsNamesNeverStartedFromARememberedPath) {
  auto xterm = parse_app_entry("[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\n", "debian-xterm");
  auto hidden = parse_app_entry("[Desktop Entry]\nType=Application\nName=Secret\nExec=secret\nHidden=true\n", "s");
  auto link = parse_app_entry("[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n", "site");
  ASSERT_TRUE(xterm);
  EXPECT_FALSE(hidden);
  EXPECT_FALSE(link);
  const std::vector<AppEntry> entries{*xterm};
  EXPECT_EQ(find_app_entry(entries, "xterm", "")->name, "XTerm");
  EXPECT_EQ(find_app_entry(entries, "DEBIAN-XTERM", "")->name, "XTerm");
  // A remembered program that no entry starts finds nothing: it is never run as it stands.
  EXPECT_FALSE(find_app_entry(entries, "Evil", "/tmp/evil"));
}

}  // namespace
}  // namespace zeppik
