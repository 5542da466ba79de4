/*
 * Runs the secret store functions against a fake platform, so no keyring or secret-tool is needed.
 * The fake answers by program name from tool_answers, or through tool_script where the answer
 * depends on the subcommand, and it records the requests in tool_runs. The tests then check both
 * directions: the exact arguments and order of the runs, and how exit status, output and complaint
 * become a kind, a trouble or a plain yes or no.
 */
#include "platform/secrets.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace zeppik {
namespace {

// Builds the answer of a tool that ended by itself; the signal and timeout rows start from it and
// set one more field.
ProcessOutput exited(int code, std::string out = {}, std::string err = {}) {
  ProcessOutput p;
  p.exit_code = code;
  p.out = std::move(out);
  p.err = std::move(err);
  return p;
}

TEST(Secrets, ReadAnswers) {
  struct Case {
    const char* what;
    Result<ProcessOutput> tool;
    SecretRead::Kind kind;
    std::string text;
  };
  ProcessOutput killed = exited(-1);
  killed.term_signal = 9;
  ProcessOutput late = exited(-1);
  late.timed_out = true;
  // Absent and failed must stay apart, or a broken store would look like an empty one. Status 1 in
  // silence means no such item, but the same status with text on standard error is a failure.
  // Status 0 with blank output also counts as absent.
  const Case cases[] = {
      {"found, trimmed", exited(0, "  tok-123\n"), SecretRead::found, "tok-123"},
      {"blank", exited(0, " \n"), SecretRead::absent, ""},
      {"no such item", exited(1), SecretRead::absent, ""},
      {"status 1 with a complaint", exited(1, "", "Cannot autolaunch D-Bus"), SecretRead::failed, ""},
      {"another status", exited(2), SecretRead::failed, ""},
      {"a signal", killed, SecretRead::failed, ""},
      {"timed out", late, SecretRead::failed, ""},
      {"no tool", err("No such file or directory"), SecretRead::failed, ""},
  };
  for (const auto& c : cases) {
    // A new fake for each row, so the count of runs below belongs to this read alone and also
    // shows that a failure is not retried.
    fakes::FakePlatform p;
    p.tool_answers.insert_or_assign("secret-tool", c.tool);
    SecretRead r = read_secret(p, "com.quorvane.zeppik.session", "install");
    EXPECT_EQ(r.kind, c.kind) << c.what;
    EXPECT_EQ(r.text.view(), c.text) << c.what;
    ASSERT_EQ(p.tool_runs.size(), 1u);
    EXPECT_EQ(p.tool_runs[0].argv, (std::vector<std::string>{"secret-tool", "lookup", "service",
                                                             "com.quorvane.zeppik.session", "account", "install"}));
    EXPECT_FALSE(p.tool_runs[0].stdin_text.has_value());
  }
}

TEST(Secrets, WriteGoesOnStandardInputAndIsReadBack) {
  fakes::FakePlatform p;
  // Answers are kept by program name, so this one serves both the store and the lookup that
  // follows it.
  p.tool_answers.insert_or_assign("secret-tool", exited(0, "s3cret value"));
  EXPECT_TRUE(write_secret(p, "svc", "acct", "s3cret value"));
  ASSERT_EQ(p.tool_runs.size(), 2u);
  const auto& store = p.tool_runs[0];
  EXPECT_EQ(store.argv, (std::vector<std::string>{"secret-tool", "store", "--label=Zeppik", "service", "svc",
                                                  "account", "acct"}));
  // Other processes can see a command line in the process list, so no argument may hold any part
  // of the value.
  for (const auto& a : store.argv) EXPECT_EQ(a.find("s3cret"), std::string::npos) << "never an argument";
  EXPECT_EQ(p.tool_runs[1].argv[1], "lookup");
  // A store that did not take is caught by the read-back.
  fakes::FakePlatform q;
  // The store reports status 0, yet the lookup gives "older" where "newer" was written, so the
  // write counts as failed.
  q.tool_answers.insert_or_assign("secret-tool", exited(0, "older"));
  EXPECT_FALSE(write_secret(q, "svc", "acct", "newer"));
}

TEST(Secrets, RefusedWithoutStartingTheTool) {
  struct Case {
    const char* service;
    const char* account;
    const char* value;
  };
  // A service or account with a leading dash would be taken by the tool as an option. Empty names,
  // empty values and line breaks in either are refused too.
  const Case cases[] = {
      {"", "a", "v"}, {"s", "", "v"}, {"-s", "a", "v"}, {"s", "--all", "v"}, {"s\n", "a", "v"},
      {"s", "a", ""}, {"s", "a", "two\nlines"}, {"s", "a", "cr\r"},
  };
  for (const auto& c : cases) {
    fakes::FakePlatform p;
    // The fake would confirm the write with the same value, so a false answer can't be blamed on
    // the tool; the empty tool_runs shows that it was never started.
    p.tool_answers.insert_or_assign("secret-tool", exited(0, c.value));
    EXPECT_FALSE(write_secret(p, c.service, c.account, c.value)) << c.service << "/" << c.account;
    EXPECT_TRUE(p.tool_runs.empty()) << c.service << "/" << c.account;
  }
  // Spaces, quotes and backslashes are fine on standard input.
  fakes::FakePlatform p;
  p.tool_answers.insert_or_assign("secret-tool", exited(0, "a \"b\" \\c'"));
  EXPECT_TRUE(write_secret(p, "s", "a", "a \"b\" \\c'"));
}

TEST(Secrets, HasAndDelete) {
  fakes::FakePlatform p;
  p.tool_answers.insert_or_assign("secret-tool", exited(1));
  EXPECT_FALSE(has_secret(p, "s", "a"));
  delete_secret(p, "s", "a");
  // Run 0 is the lookup made by has_secret, run 1 the clear.
  ASSERT_EQ(p.tool_runs.size(), 2u);
  EXPECT_EQ(p.tool_runs[1].argv, (std::vector<std::string>{"secret-tool", "clear", "service", "s", "account", "a"}));
  // Replaces the earlier answer on the same fake, so the item now seems to exist.
  p.tool_answers.insert_or_assign("secret-tool", exited(0, "x"));
  EXPECT_TRUE(has_secret(p, "s", "a"));
}

TEST(Secrets, TroublesAreReadFromTheToolsComplaint) {
  struct Case {
    const char* complaint;
    SecretTrouble trouble;
  };
  // The wording alone decides the trouble, and text that matches nothing known becomes other.
  // Several different complaints mean the same to the caller: a missing bus, a missing service and
  // a missing collection are all no_store.
  const Case cases[] = {
      {"secret-tool: Cannot get secret of a locked object", SecretTrouble::locked},
      {"secret-tool: Cannot create an item in a locked collection", SecretTrouble::locked},
      {"secret-tool: The prompt was dismissed", SecretTrouble::cancelled},
      {"secret-tool: Could not connect: No such file or directory", SecretTrouble::no_store},
      {"Cannot autolaunch D-Bus without X11 $DISPLAY", SecretTrouble::no_store},
      {"secret-tool: The name org.freedesktop.secrets was not provided by any .service files", SecretTrouble::no_store},
      {"secret-tool: Object does not exist at path \u201c/org/freedesktop/secrets/collection/login\u201d",
       SecretTrouble::no_store},
      {"secret-tool: something else", SecretTrouble::other},
  };
  for (const auto& c : cases) EXPECT_EQ(secret_trouble_of(c.complaint), c.trouble) << c.complaint;
}

TEST(Secrets, ALockedKeyringsItemIsToldApartFromNoItem) {
  for (bool locked : {true, false}) {
    fakes::FakePlatform p;
    p.tool_script = [locked](const ToolRequest& t) -> std::optional<Result<ProcessOutput>> {
      // The lookup gives the same silent status 1 in both rounds, so it can't tell a locked item
      // from a missing one. The search that follows can: its complaint about a locked object turns
      // absent into failed with the trouble locked.
      if (t.argv[1] == "lookup") return Result<ProcessOutput>(exited(1));
      if (t.argv[1] == "search")
        return Result<ProcessOutput>(locked ? exited(0, "[/1]\n", "secret-tool: Cannot get secret of a locked object")
                                            : exited(0));
      return std::nullopt;
    };
    SecretRead r = read_secret_or_lock(p, "svc", "acct");
    EXPECT_EQ(r.kind, locked ? SecretRead::failed : SecretRead::absent) << locked;
    EXPECT_EQ(r.trouble, locked ? SecretTrouble::locked : SecretTrouble::none) << locked;
    ASSERT_EQ(p.tool_runs.size(), 2u);
    EXPECT_EQ(p.tool_runs[1].argv,
              (std::vector<std::string>{"secret-tool", "search", "service", "svc", "account", "acct"}));
  }
}

TEST(Secrets, StoringWithALabelSaysWhyItFailed) {
  fakes::FakePlatform p;
  p.tool_answers.insert_or_assign("secret-tool", exited(0, "v"));
  EXPECT_EQ(store_secret(p, "s", "a", "v", "Zeppik Vault (unlock on this device)"), SecretTrouble::none);
  // The label travels as one argument, so its spaces and brackets need no quoting.
  EXPECT_EQ(p.tool_runs[0].argv[2], "--label=Zeppik Vault (unlock on this device)");
  fakes::FakePlatform q;
  EXPECT_EQ(store_secret(q, "s", "a", "v", "-x"), SecretTrouble::other) << "a label like an option is refused";
  // Has to be checked before the next call, which does try to start the tool on the same fake.
  EXPECT_TRUE(q.tool_runs.empty());
  // This fake was given no answer for secret-tool, which stands for a tool that is not installed.
  EXPECT_EQ(store_secret(q, "s", "a", "v", "Zeppik"), SecretTrouble::no_tool);
  fakes::FakePlatform r;
  r.tool_answers.insert_or_assign("secret-tool", exited(1, "", "secret-tool: Cannot create an item in a locked collection"));
  EXPECT_EQ(store_secret(r, "s", "a", "v", "Zeppik"), SecretTrouble::locked);
}

TEST(Secrets, TextIsWipedWhenItGoes) {
  std::string s(64, 'k');
  // Taken before the wipe so that the old bytes can be looked at afterwards. An ordinary clear
  // would also empty the string but leave most of the letters in place.
  const char* data = s.data();
  wipe_string(s);
  EXPECT_TRUE(s.empty());
  for (int i = 0; i < 64; ++i) EXPECT_EQ(data[i], 0);
  SecretText a(std::string("secret"));
  // A move has to empty its source, so that one object holds the secret afterwards and not two.
  SecretText b = std::move(a);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(b.view(), "secret");
}

}  // namespace
}  // namespace zeppik
