/*
 * Checks the file helpers of the desktop side, mostly as tables of inputs and expected results.
 * They decide which paths count as programs, filter and rank search results, and turn a spoken
 * number into a file to open or a folder to show. Others name screenshots, convert captured
 * pixels, tidy lists of recent files and pick a window by a word. Many work on the text of a path
 * alone, so the paths in those tables need not exist; where the file's mode matters, real files
 * are made in a temporary directory.
 */
#include "src/desktop/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace zeppik::desktop {
namespace {

// Judged from the path's text, ignoring case. A name that is just "sh" has no extension, and
// "archive.tar.gz" goes by its last one. A bundle folder is different: ".app" anywhere above the
// file makes it a program.
TEST(Files, ProgramsAndScripts) {
  struct Case {
    const char* path;
    bool program;
  };
  const Case cases[] = {
      {"/home/u/run.sh", true},
      {"/home/u/RUN.SH", true},
      {"/home/u/Tool.AppImage", true},
      {"/home/u/setup.run", true},
      {"/home/u/pkg.deb", true},
      {"/home/u/pkg.rpm", true},
      {"/home/u/app.flatpakref", true},
      {"/home/u/.local/share/applications/x.desktop", true},
      {"/home/u/Thing.app/Contents/Info.plist", true},
      {"/home/u/script.py", true},
      {"/home/u/resume.pdf", false},
      {"/home/u/notes.txt", false},
      {"/home/u/archive.tar.gz", false},
      {"/home/u/no_extension", false},
      {"/home/u/sh", false},
      {"/home/u/dir.sh/readme", false},  // only the file name's extension counts
  };
  for (const auto& c : cases) EXPECT_EQ(is_program_or_script(c.path), c.program) << c.path;
}

// Here the file itself is asked, so "resume" counts without any extension. Folders carry
// executable bits as well and have to be ruled out separately.
TEST(Files, AnExecBitMakesAnyFileAProgram) {
  testing::TempDir dir;
  const auto plain = dir.path() / "resume.pdf";
  const auto runnable = dir.path() / "resume";
  testing::write_file(plain, "%PDF");
  testing::write_file(runnable, "#!/bin/sh\n");
  ::chmod(runnable.c_str(), 0755);
  EXPECT_FALSE(could_run(plain));
  EXPECT_TRUE(could_run(runnable));
  EXPECT_FALSE(could_run(dir.path())) << "a folder opens in the file manager";
}

// Paths are filtered first, then ordered by depth, then cut to five, so a path left out does not
// use up a place.
TEST(Files, SearchFilterAndOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> in;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"settings, hidden, node_modules and target are left out",
       {"/h/Library/Caches/resume.txt", "/h/.cache/resume.txt", "/h/p/node_modules/resume.js", "/h/p/target/resume"},
       {}},
      {"fewer folders first, equal depth keeps its order",
       {"/h/a/b/c/resume.doc", "/h/resume.pdf", "/h/x/resume2.pdf", "/h/y/resume1.pdf"},
       {"/h/resume.pdf", "/h/x/resume2.pdf", "/h/y/resume1.pdf", "/h/a/b/c/resume.doc"}},
      {"five at most", {"/h/1", "/h/2", "/h/3", "/h/4", "/h/5", "/h/6"}, {"/h/1", "/h/2", "/h/3", "/h/4", "/h/5"}},
      {"empty lines are no paths", {"", "/h/a"}, {"/h/a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(rank_found_paths(c.in), c.want) << c.what;
  // Splitting the lines also ranks them: "/h/c" has one folder fewer and moves ahead. The carriage
  // return is stripped from the first path.
  EXPECT_EQ(found_paths_from_lines("/h/a/b\r\n/h/c\n"), (std::vector<std::string>{"/h/c", "/h/a/b"}));
}

TEST(Files, NumberedLineAndOpeningByNumber) {
  testing::TempDir dir;
  const auto doc = dir.path() / "Documents" / "resume.pdf";
  const auto script = dir.path() / "bin" / "resume.SH";
  std::filesystem::create_directories(doc.parent_path());
  std::filesystem::create_directories(script.parent_path());
  testing::write_file(doc, "%PDF");
  // Written without an executable bit, so its extension, in capitals, is enough to have it shown
  // in its folder instead of opened.
  testing::write_file(script, "echo");
  const std::vector<std::string> found{doc.string(), script.string()};
  EXPECT_EQ(numbered_items_line(found, kFoundHeading, kFoundNothingLine),
            "Here's what I found: 1. resume.pdf (in Documents); 2. resume.SH (in bin). Say \"open 1\" to open one.");
  EXPECT_EQ(numbered_items_line({}, kFoundHeading, kFoundNothingLine), kFoundNothingLine);
  struct Case {
    uint64_t number;
    FoundFileOpening::Kind kind;
    std::string path;
  };
  // Numbers count from 1, and 0 is taken as the first. With two files, 3 is already missing, and
  // the largest 64-bit number must not wrap round to a valid index.
  const Case cases[] = {
      {0, FoundFileOpening::open, doc.string()},
      {1, FoundFileOpening::open, doc.string()},
      {2, FoundFileOpening::reveal, script.parent_path().string()},
      {3, FoundFileOpening::missing, ""},
      {~0ull, FoundFileOpening::missing, ""},
  };
  for (const auto& c : cases) {
    auto plan = open_found_file_plan(found, c.number);
    EXPECT_EQ(plan.kind, c.kind) << c.number;
    EXPECT_EQ(plan.path, c.path) << c.number;
  }
  // A file inside a bundle is shown from the folder that holds the bundle.
  auto bundle = open_found_file_plan({"/h/Apps/Thing.app/Contents/x.txt"}, 1);
  EXPECT_EQ(bundle.kind, FoundFileOpening::reveal);
  EXPECT_EQ(bundle.path, "/h/Apps");
}

// The first picture has a plain name and the numbering starts at the second, with "(2)". No
// pictures give no names.
TEST(Files, ScreenshotNames) {
  struct Case {
    std::size_t count;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0, {}},
      {1, {"Zeppik Screenshot 2026-03-14 at 09.05.07.png"}},
      {3,
       {"Zeppik Screenshot 2026-03-14 at 09.05.07.png", "Zeppik Screenshot 2026-03-14 at 09.05.07 (2).png",
        "Zeppik Screenshot 2026-03-14 at 09.05.07 (3).png"}},
  };
  for (const auto& c : cases) {
    auto got = screenshot_paths("/h/Pictures", "2026-03-14 at 09.05.07", c.count);
    // The sizes must agree before the loop, which indexes both lists.
    ASSERT_EQ(got.size(), c.names.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], std::filesystem::path("/h/Pictures") / c.names[i]);
  }
}

TEST(Files, CapturesAndRecentFiles) {
  // Seven bytes are two whole pixels and one byte over; the pixels gain an alpha of 255 and the
  // odd byte is dropped.
  EXPECT_EQ(rgb_to_rgba({1, 2, 3, 4, 5, 6, 7}), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  // The limit of two counts the paths that are kept: three are skipped between "/h/a" and "/h/e",
  // and "/h/f" comes too late.
  EXPECT_EQ(recent_path_lines("/h/a\n/h/Library/b\n/h/.x/c\n/h/T.app/d\n/h/e\n/h/f\n", 2),
            (std::vector<std::string>{"/h/a", "/h/e"}));
  // A "(null)" value becomes empty text, while a path with no value at all gets the given
  // fallback.
  auto pairs = pair_paths_with_values({"/a", "/b", "/c"}, {"2026-01-01", "(null)"}, "?");
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"/a", "2026-01-01"}, {"/b", ""}, {"/c", "?"}}));
}

TEST(Files, WindowsByApplicationWord) {
  auto win = [](const char* name, int32_t pid) { return WindowInfo{name, pid, 0, 0, 100, 100}; };
  // Front to back. Chrome stands before Firefox, so the word for a browser finds process 2 and not
  // 5.
  const WindowList list{win("Gimp", 1), win("Google Chrome", 2), win("gnome-terminal-server", 3), win("vi", 4),
                        win("firefox", 5)};
  struct Case {
    const char* word;
    std::optional<int32_t> pid;
  };
  const Case cases[] = {
      {"BROWSER", 2},          // through the browser kind, exact name, the frontmost such window
      {"chrome", 2},           // the name contains the word
      {"my gimp window", 1},   // the word contains a name longer than two characters
      {"terminal", 3},
      {"vim", std::nullopt},   // "vi" is too short to be found inside the word
      {"vi", 4},
      {"", 1},                 // no word: the front window
      {"spreadsheet", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = match_app_window(list, c.word);
    EXPECT_EQ(got ? std::optional<int32_t>(got->owner_pid) : std::nullopt, c.pid) << c.word;
  }
  // With no windows there is no front one to fall back on, even for an empty word.
  EXPECT_FALSE(match_app_window({}, "").has_value());
}

}  // namespace
}  // namespace zeppik::desktop
