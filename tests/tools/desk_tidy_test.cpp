// The desk tools without a desktop: the tidy-up and put-back in a private folder tree, and the desk items'
// stickies, selectors and hourglass.
#include "tests/tools/desk_tools_fixture.h"

#include <gtest/gtest.h>

namespace zeppik::tools {
namespace {

// ---- the tidy-up ----

struct TidyRig {
  // Everything the rig touches hangs under this folder: the constructor derives the three places
  // from its path, so the jobs work on a private tree.
  TempDir dir;
  TidyPlaces places;
  TidyRig() {
    // Only the two folders are created below. The log and its data folder don't exist yet, so the
    // first tidy of a test also shows that the job makes them itself.
    places = {dir.path() / "Desktop", dir.path() / "Downloads", dir.path() / "data/last-tidy.txt"};
    fs::create_directories(places.desktop);
    fs::create_directories(places.downloads);
  }
  // Each call passes the real current time, so a test makes an item old by changing its write
  // time, not by moving the clock.
  BroomResult run(BroomJob job) { return broom_job(job, places, std::chrono::system_clock::now()); }
  // Call this after the last change to an item: writing a file or adding to a folder refreshes its
  // write time. last_write_time follows links, so a link's own age has to be set in another way,
  // as the link test below does.
  void age(const fs::path& p, int days) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
  }
};

TEST(Tidy, ScreenshotNames) {
  // The name must begin with one of the known phrases, in the same letter case and with more text
  // after a space. "Screenshot.png" fails for lack of the space, "screenshot 2024-05-01.png" for
  // its small s, and "My Screenshot 2024.png" because the phrase isn't at the start.
  const std::pair<const char*, bool> names[] = {
      {"Screenshot 2024-05-01 at 10.00.00.png", true}, {"Screen Shot 2020.png", true},
      {"Screen Recording 1.mov", true},                 {"Zeppik Screenshot 2026.png", true},
      {"Screenshot.png", false},                         {"screenshot 2024-05-01.png", false},
      {"My Screenshot 2024.png", false}};
  for (auto [n, want] : names) EXPECT_EQ(is_screenshot_name(n), want) << n;
  // The number goes before the last extension only, so "archive.tar.gz" becomes "archive.tar
  // 2.gz". A leading dot doesn't start an extension, which is why ".bashrc" gets its number at the
  // end.
  EXPECT_EQ(numbered_name("a.png", 2), "a 2.png");
  EXPECT_EQ(numbered_name(".bashrc", 3), ".bashrc 3");
  EXPECT_EQ(numbered_name("archive.tar.gz", 2), "archive.tar 2.gz");
}

TEST(Tidy, DesktopClashesGetNumbersAndNothingIsOverwritten) {
  TidyRig t;
  const std::string name = "Screenshot 2024-05-01 at 10.00.00.png";
  // The plain name and the one numbered 2 are both taken in the Screenshots folder, so the file
  // from the Desktop has to end up as number 3.
  put(t.places.desktop / kScreenshotsFolder / name, "first");
  put(t.places.desktop / kScreenshotsFolder / ("Screenshot 2024-05-01 at 10.00.00 2.png"), "second");
  put(t.places.desktop / name, "third");
  put(t.places.desktop / "notes.txt", "keep");
  // A folder whose name matches the screenshot pattern stays where it is: the Desktop sweep takes
  // files, and the move count of 1 below depends on that.
  fs::create_directories(t.places.desktop / "Screen Recording clips");
  BroomResult r = t.run(BroomJob::tidy_desktop);
  ASSERT_EQ(r.moves.size(), 1u);
  EXPECT_EQ(r.moves[0].to, t.places.desktop / kScreenshotsFolder / "Screenshot 2024-05-01 at 10.00.00 3.png");
  EXPECT_EQ(slurp(t.places.desktop / kScreenshotsFolder / name), "first");
  EXPECT_EQ(slurp(r.moves[0].to), "third");
  EXPECT_TRUE(fs::exists(t.places.desktop / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(t.places.desktop / "Screen Recording clips"));
  EXPECT_EQ(broom_result_line(r),
            "Swept 1 screenshot into the Screenshots folder on your Desktop. Say \"put it back\" to undo.");
}

TEST(Tidy, NothingToSweepLeavesTheLastLog) {
  TidyRig t;
  put(t.places.desktop / "Screenshot one more.png", "x");
  ASSERT_EQ(t.run(BroomJob::tidy_desktop).moves.size(), 1u);
  // A sweep that moves nothing must leave the log byte for byte as it was. If it wrote an empty
  // record, the put-back at the end would have nothing to undo for the first sweep.
  const std::string log = slurp(t.places.log_file);
  BroomResult r = t.run(BroomJob::tidy_desktop);
  EXPECT_TRUE(r.moves.empty());
  EXPECT_EQ(slurp(t.places.log_file), log);
  EXPECT_EQ(broom_result_line(r), "Your Desktop's already spotless: no screenshots lying around!");
  EXPECT_EQ(t.run(BroomJob::put_back).put_back, 1u);
}

TEST(Tidy, DownloadsTakesOldItemsAndSkipsPartialOnes) {
  TidyRig t;
  // The partial downloads and the dot file are made 40 days old as well, so only their names can
  // keep them in place. new.zip is the reverse: an ordinary name kept by its age.
  for (const char* n : {"movie.mp4.part", "file.crdownload", "x.download", ".DS_Store", "old.zip", "new.zip"}) {
    put(t.places.downloads / n, "x");
    if (std::string(n) != "new.zip") t.age(t.places.downloads / n, 40);
  }
  fs::create_directories(t.places.downloads / "old folder");
  t.age(t.places.downloads / "old folder", 40);
  fs::create_directories(t.places.downloads / kOldDownloadsFolder);
  // The destination folder is old too and lies inside Downloads, so it has to be skipped by name
  // or the tidy would try to move it into itself.
  t.age(t.places.downloads / kOldDownloadsFolder, 40);
  BroomResult r = t.run(BroomJob::tidy_downloads);
  ASSERT_EQ(r.moves.size(), 2u);
  // Folders are moved like files, and the moves come in name order whatever order the system lists
  // them in: the space in "old folder" (0x20) sorts before the dot in "old.zip" (0x2E).
  EXPECT_EQ(r.moves[0].from.filename(), "old folder");
  EXPECT_EQ(r.moves[1].from.filename(), "old.zip");
  for (const char* n : {"movie.mp4.part", "file.crdownload", "x.download", ".DS_Store", "new.zip"})
    EXPECT_TRUE(fs::exists(t.places.downloads / n)) << n;
  EXPECT_EQ(broom_result_line(r), "Moved 2 things older than a month into Old Downloads (in your Downloads). Say "
                                  "\"put it back\" to undo.");
}

TEST(Tidy, LogEscapesTabsAndLineFeeds) {
  // The first move has a tab in both paths, the second a line feed and a backslash in both.
  // Written raw, the text would hold four tabs and four line feeds. Escaped, it has one separating
  // tab and one closing line feed per move, two of each, and parsing gives the same paths back.
  const std::vector<TidyMove> moves{{"/h/Desktop/Screenshot a\tb.png", "/h/Desktop/Screenshots/Screenshot a\tb.png"},
                                    {"/h/Desktop/Screenshot c\nd\\e.png", "/h/Desktop/Screenshots/Screenshot c\nd\\e.png"}};
  const std::string text = tidy_log_text(moves);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 2);
  EXPECT_EQ(parse_tidy_log(text), moves);
  // A line without a tab is skipped; everything after the first tab is the moved path.
  EXPECT_EQ(parse_tidy_log("no tab here\n/a\t/b\tc\n"), (std::vector<TidyMove>{{"/a", "/b\tc"}}));
}

TEST(Tidy, PutBackNeverOverwritesAndStaysInsideItsFolders) {
  TidyRig t;
  for (const char* n : {"Screenshot one.png", "Screenshot two.png", "Screenshot three.png"})
    put(t.places.desktop / n, n);
  ASSERT_EQ(t.run(BroomJob::tidy_desktop).moves.size(), 3u);
  // Something new in one old spot; one tidied file moved away by the user.
  put(t.places.desktop / "Screenshot one.png", "new one");
  // Of the three, "one" now has its old spot taken and "two" is no longer in Screenshots, so only
  // "three" can go back: 1 put back, 2 failed.
  fs::rename(t.places.desktop / kScreenshotsFolder / "Screenshot two.png", t.dir.path() / "elsewhere.png");
  BroomResult r = t.run(BroomJob::put_back);
  EXPECT_EQ(r.put_back, 1u);
  EXPECT_EQ(r.failed, 2u);
  EXPECT_EQ(slurp(t.places.desktop / "Screenshot one.png"), "new one");
  EXPECT_EQ(slurp(t.places.desktop / "Screenshot three.png"), "Screenshot three.png");
  // The record is used up even though two moves failed, so another put-back doesn't try them
  // again.
  EXPECT_FALSE(fs::exists(t.places.log_file));
  EXPECT_EQ(broom_result_line(r),
            "Put 1 thing back. 2 couldn't go back: something's in their old spot now, or they've moved.");
  // A log that names places outside the two folders moves nothing.
  put(t.dir.path() / "secret.txt", "s");
  // Each entry breaks a different rule: the first has an old spot that climbs out through "..",
  // the second a good old spot but a moved file outside the two folders, and the third ends in
  // ".." on both sides. All three are counted as failed and nothing is touched.
  put(t.places.log_file, tidy_log_text({{t.dir.path() / "Desktop/../../victim.txt", t.dir.path() / "secret.txt"},
                                         {t.places.desktop / "x.png", t.dir.path() / "secret.txt"},
                                         {t.places.desktop / "..", t.places.desktop / kScreenshotsFolder / ".."}}));
  r = t.run(BroomJob::put_back);
  EXPECT_EQ(r.put_back, 0u);
  EXPECT_EQ(r.failed, 3u);
  EXPECT_TRUE(fs::exists(t.dir.path() / "secret.txt"));
  EXPECT_EQ(broom_result_line(t.run(BroomJob::put_back)), "Nothing to put back!");
}

// Tidies stack up: each "put it back" undoes the latest one not yet undone and says which, then the one before.
TEST(Tidy, TwoTidiesThenTwoPutBacksRestoreBoth) {
  TidyRig t;
  put(t.places.desktop / "Screenshot one.png", "shot");
  put(t.places.downloads / "old.zip", "zip");
  t.age(t.places.downloads / "old.zip", 40);
  ASSERT_EQ(t.run(BroomJob::tidy_desktop).moves.size(), 1u);
  ASSERT_EQ(t.run(BroomJob::tidy_downloads).moves.size(), 1u);
  // The second tidy adds its own record to the log beside the first, so each can be undone alone.
  ASSERT_EQ(read_tidy_stack(t.places.log_file).size(), 2u);
  BroomResult first = t.run(BroomJob::put_back);
  EXPECT_EQ(first.put_back, 1u);
  // The answer names the folder just restored and the one the next put-back would restore. It
  // takes this form only while another record is left; the last one gets the plain count.
  EXPECT_EQ(broom_result_line(first), "Put your Downloads back. Say it again for your Desktop.");
  EXPECT_EQ(slurp(t.places.downloads / "old.zip"), "zip");
  EXPECT_FALSE(fs::exists(t.places.desktop / "Screenshot one.png"));
  BroomResult second = t.run(BroomJob::put_back);
  EXPECT_EQ(broom_result_line(second), "Put 1 thing back where they were.");
  EXPECT_EQ(slurp(t.places.desktop / "Screenshot one.png"), "shot");
  EXPECT_FALSE(fs::exists(t.places.log_file));
  EXPECT_EQ(broom_result_line(t.run(BroomJob::put_back)), "Nothing to put back!");
  // Two tidies of one folder: the later first, then the earlier.
  put(t.places.downloads / "a.zip", "a");
  t.age(t.places.downloads / "a.zip", 40);
  // The earlier put-back left old.zip with its 40-day-old write time, so it qualifies again and
  // the tidy moves two items.
  ASSERT_EQ(t.run(BroomJob::tidy_downloads).moves.size(), 2u);  // old.zip is old again, with a.zip
  put(t.places.downloads / "b.zip", "b");
  t.age(t.places.downloads / "b.zip", 40);
  ASSERT_EQ(t.run(BroomJob::tidy_downloads).moves.size(), 1u);
  // The record underneath is for Downloads as well, so naming the folder wouldn't tell the two
  // apart and the line says "the tidy before" instead.
  EXPECT_EQ(broom_result_line(t.run(BroomJob::put_back)), "Put your Downloads back. Say it again for the tidy before.");
  EXPECT_EQ(slurp(t.places.downloads / "b.zip"), "b");
  EXPECT_FALSE(fs::exists(t.places.downloads / "a.zip"));
  EXPECT_EQ(t.run(BroomJob::put_back).put_back, 2u);
  EXPECT_EQ(slurp(t.places.downloads / "a.zip"), "a");
}

// The journal's moves: marked ones, and the unmarked last try of an item that left for its destination.
TEST(Tidy, JournalMovesAreThoseMadeWhateverPointTheTidyStoppedAt) {
  TidyRig t;
  const fs::path old = t.places.downloads / kOldDownloadsFolder;
  put(old / "a.zip", "a");          // moved and marked
  put(old / "b.zip", "b");          // moved, killed before the mark
  put(t.places.downloads / "c.zip", "c");  // intended, never moved
  put(old / "d.zip", "someone else's");    // a taken name, tried again under a number
  put(old / "d 2.zip", "d");
  // The identity of an item as the journal names it; an item not there has none.
  auto id = [](const fs::path& p) {
    // Device and inode stay the same when an item is renamed within one file system, so they
    // identify it under its new name. lstat reads a link itself, not what it points to.
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return std::string("0:0");
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  };
  // An intent line holds a question mark, the old path, the new path and the item's identity,
  // parted by tabs. A "+" line after it marks that move as made. The third argument says where the
  // item is now, so its identity can be read there.
  auto intend = [&](const fs::path& a, const fs::path& b, const fs::path& item) {
    return "?\t" + a.string() + "\t" + b.string() + "\t" + id(item) + "\n";
  };
  put(old / "f.zip", "someone else's");  // a taken name, killed before the next try
  put(t.places.downloads / "f.zip", "f");
  // a.zip is marked. d.zip's first try is not, and the item at that name has another identity, so
  // only the marked "d 2.zip" counts. b.zip has no mark, but its identity is found at the
  // destination. c.zip never arrived, f.zip's destination holds someone else's file, passwd is
  // marked but comes from outside the two folders, and the line for e.zip is incomplete. That
  // leaves three moves, in journal order.
  const std::string journal = intend(t.places.downloads / "a.zip", old / "a.zip", old / "a.zip") + "+\n" +
                              intend(t.places.downloads / "d.zip", old / "d.zip", old / "d 2.zip") +
                              intend(t.places.downloads / "d.zip", old / "d 2.zip", old / "d 2.zip") + "+\n" +
                              intend(t.places.downloads / "b.zip", old / "b.zip", old / "b.zip") +
                              intend(t.places.downloads / "c.zip", old / "c.zip", t.places.downloads / "c.zip") +
                              intend(t.places.downloads / "f.zip", old / "f.zip", t.places.downloads / "f.zip") +
                              intend("/etc/passwd", old / "passwd", "/etc/passwd") + "+\n" +
                              "?\t" + (t.places.downloads / "e.zip").string();  // cut off mid-line
  const std::vector<TidyMove> want{{t.places.downloads / "a.zip", old / "a.zip"},
                                   {t.places.downloads / "d.zip", old / "d 2.zip"},
                                   {t.places.downloads / "b.zip", old / "b.zip"}};
  EXPECT_EQ(journal_moves(journal, t.places), want);
  // Something new at an old spot before the put-back does not hide a move that was made.
  put(t.places.downloads / "b.zip", "new at the old spot");
  // The old path exists again, so its absence can't be the test for a move; b.zip is still
  // recognised by its identity at the destination.
  EXPECT_EQ(journal_moves(journal, t.places), want);
  // The old spot must be free again, or the put-back at the end would count b.zip as failed
  // instead of restoring three.
  fs::remove(t.places.downloads / "b.zip");
  // Left behind, it becomes the put-back log at the next broom job, once.
  put(journal_file_of(t.places), journal);
  // Recovery returns the number of moves it took over, adds them to the log as one record and
  // removes the journal, so the same moves can't be recorded twice.
  EXPECT_EQ(recover_tidy_journal(t.places), 3u);
  EXPECT_FALSE(fs::exists(journal_file_of(t.places)));
  EXPECT_EQ(read_tidy_stack(t.places.log_file), (TidyStack{want}));
  BroomResult r = t.run(BroomJob::put_back);
  EXPECT_EQ(r.put_back, 3u);
  EXPECT_EQ(slurp(t.places.downloads / "d.zip"), "d");
  EXPECT_EQ(slurp(old / "d.zip"), "someone else's");
}

// A link written relative to Downloads stays where it is (moved, it would point nowhere); an absolute one moves.
TEST(Tidy, RelativeLinksStayAndAbsoluteOnesMove) {
  TidyRig t;
  put(t.dir.path() / "target.txt", "t");
  // From Downloads this leads to target.txt in the rig's folder. One level deeper, in Old
  // Downloads, the same text would mean Downloads/target.txt, which doesn't exist.
  fs::create_symlink("../target.txt", t.places.downloads / "relative");
  fs::create_symlink(t.dir.path() / "target.txt", t.places.downloads / "absolute");
  // age() would follow the links and change target.txt, so the links' own times are set here with
  // AT_SYMLINK_NOFOLLOW. The two entries are access and write time, both 40 days back.
  const timespec old[2] = {{::time(nullptr) - 86400 * 40, 0}, {::time(nullptr) - 86400 * 40, 0}};
  for (const char* n : {"relative", "absolute"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (t.places.downloads / n).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  BroomResult r = t.run(BroomJob::tidy_downloads);
  ASSERT_EQ(r.moves.size(), 1u);
  EXPECT_EQ(r.moves[0].from.filename(), "absolute");
  EXPECT_EQ(slurp(t.places.downloads / "relative"), "t");
  EXPECT_EQ(slurp(t.places.downloads / kOldDownloadsFolder / "absolute"), "t");
}

// Moves the system refuses are said, never passed over as "nothing to tidy".
TEST(Tidy, FailedMovesAreSaid) {
  struct Case {
    BroomJob job;
    // denied is a part of failed, not an addition to it. The reason is given only when it covers
    // every failure: 3 of 3 names the folder, while 1 of 2 gives the bare count.
    uint32_t moved, failed, denied;
    const char* line;
  };
  const Case cases[] = {
      {BroomJob::tidy_downloads, 0, 3, 3, "I couldn't move 3 files: Linux won't let me into Old Downloads."},
      {BroomJob::tidy_downloads, 2, 1, 1,
       "Moved 2 things older than a month into Old Downloads (in your Downloads). Say \"put it back\" to undo. I "
       "couldn't move 1 file: Linux won't let me into Old Downloads."},
      {BroomJob::tidy_desktop, 0, 2, 2, "I couldn't move 2 files: Linux won't let me into Screenshots."},
      {BroomJob::tidy_desktop, 0, 2, 1, "I couldn't move 2 files."},
  };
  for (const auto& c : cases) {
    BroomResult r;
    r.job = c.job;
    // Blank moves will do, since the line tells how many there were and not which.
    r.moves.resize(c.moved);
    r.failed = c.failed;
    r.denied = c.denied;
    EXPECT_EQ(broom_result_line(r), c.line);
  }
  // A read-only Old Downloads, for real. The superuser is let in anywhere: run as root, the tidy runs in a child
  // that has become an ordinary user (nobody) owning the folders.
  TidyRig t;
  for (const char* n : {"a.zip", "b.zip", "c.zip"}) {
    put(t.places.downloads / n, n);
    t.age(t.places.downloads / n, 40);
  }
  fs::create_directories(t.places.downloads / kOldDownloadsFolder);
  fs::create_directories(t.places.log_file.parent_path());
  // Without the write bit the folder can still be listed and entered, but no entry can be added,
  // so each rename into it is refused.
  fs::permissions(t.places.downloads / kOldDownloadsFolder, fs::perms::owner_read | fs::perms::owner_exec);
  std::string line;
  if (::geteuid() == 0) {
    const uid_t nobody = 65534;
    // The iterator visits what lies below the top folder but not the folder itself, which is why
    // that one gets its own chown next.
    for (const auto& e : fs::recursive_directory_iterator(t.dir.path())) ASSERT_EQ(::lchown(e.path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown(t.dir.path().c_str(), nobody, nobody), 0);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // The child works on the same files on disk but on its own copy of memory, so the answer line
    // has to come back through the pipe.
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      // The group is changed first, because a process that has given up the superuser's id may no
      // longer change its group. The child leaves through _exit in every case, so it doesn't run
      // the rest of the tests or the parent's exit handlers.
      if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
      const std::string said = broom_result_line(t.run(BroomJob::tidy_downloads));
      (void)!::write(pipe_fds[1], said.data(), said.size());
      ::_exit(0);
    }
    ::close(pipe_fds[1]);
    char buf[512];
    // read returns 0 only when no write end is open any more. The parent therefore closes its own
    // copy before this loop, or it would wait for ever.
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become an ordinary user";
  } else {
    line = broom_result_line(t.run(BroomJob::tidy_downloads));
  }
  fs::permissions(t.places.downloads / kOldDownloadsFolder, fs::perms::owner_all);
  EXPECT_EQ(line, "I couldn't move 3 files: Linux won't let me into Old Downloads.");
  for (const char* n : {"a.zip", "b.zip", "c.zip"}) EXPECT_EQ(slurp(t.places.downloads / n), n);
}

// ---- desk items ----

TEST(DeskItems, EightStickiesPersistAndTheNinthIsRefused) {
  std::vector<std::string> s;
  // Text with nothing but spaces and punctuation counts as empty: it gets the question and adds no
  // sticky.
  EXPECT_EQ(add_sticky(s, "  ...!! ").line, "What should the sticky say? Try \"stick a note: call the bank\".");
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(add_sticky(s, "note " + std::to_string(i) + "!").changed);
  // The closing "!" was trimmed when the note was added.
  EXPECT_EQ(s.front(), "note 1");
  StickyAnswer ninth = add_sticky(s, "one more");
  EXPECT_FALSE(ninth.changed);
  EXPECT_EQ(ninth.line, "The screen's full of stickies! Take one down first (\"remove sticky 1\").");
  EXPECT_TRUE(remove_stickies(s, std::string("1")).changed);
  // Numbers are places in the list, not fixed labels: removing sticky 1 leaves seven, so the new
  // note is number 8.
  EXPECT_NE(add_sticky(s, "fits now").line.find("Sticky 8"), std::string::npos);
}

TEST(DeskItems, Selectors) {
  const std::vector<std::string> s{"Call the bank", "Buy milk", "call mum", "Bank the cheque"};
  // Numbers count from 1 and the results from 0, so "+2" gives index 1, while 0 and 5 fall outside
  // the four notes. Words match in any letter case and must all occur: "BANK" finds notes 0 and 3,
  // but "call bank" only note 0, as "call mum" lacks one word and "Bank the cheque" the other.
  const std::pair<const char*, std::vector<std::size_t>> cases[] = {
      {"1", {0}},     {"+2", {1}},     {"fourth", {3}},    {"0", {}},        {"5", {}},
      {"+", {}},      {"BANK", {0, 3}}, {"call bank", {0}}, {"nothing", {}},  {"  ", {}}};
  for (const auto& [sel, want] : cases) EXPECT_EQ(sticky_selector(s, sel), want) << sel;
  std::vector<std::string> list = s;
  EXPECT_EQ(remove_stickies(list, std::string("bank")).line, "Peeled off 2 stickies!");
  EXPECT_EQ(list, (std::vector<std::string>{"Buy milk", "call mum"}));
  // No selector means all stickies.
  EXPECT_EQ(remove_stickies(list, std::nullopt).line, "Peeled off 2 stickies!");
  EXPECT_EQ(remove_stickies(list, std::nullopt).line, "There aren't any stickies up!");
}

TEST(DeskItems, HourglassTexts) {
  // Parts of a second round up, so 244.2 still shows 4:05, and a time that has run out stays at
  // 0:00. Hours appear from 3600 seconds on: 3725 is 1 hour, 2 minutes and 5 seconds.
  const std::pair<float, const char*> cases[] = {{245, "4:05"}, {3725, "1:02:05"}, {244.2f, "4:05"},
                                                 {0, "0:00"},   {-3, "0:00"},      {3600, "1:00:00"}};
  for (auto [s, want] : cases) EXPECT_EQ(hourglass_text(s), want) << s;
}

TEST(DeskItems, SpotlightFollowsAndLosesItsTarget) {
  DeskItemsState s;
  WindowList w{{"Firefox", 7, 10, 20, 300, 200}, {"Terminal", 8, 400, 20, 300, 200}};
  // The window is found in any letter case, and the answer uses the window's own spelling.
  EXPECT_EQ(spotlight_on(s, w, "terminal"), "Lights, camera... Terminal! Say \"spotlight off\" when you're done.");
  update_desk_items(s, w, 0.016f);
  EXPECT_EQ(s.spot[0], 400);  // jumps on at first
  w.erase(w.begin() + 1);
  // The update that misses the window also switches the spotlight off, which is why turning it off
  // afterwards finds it not on.
  EXPECT_EQ(update_desk_items(s, w, 0.016f), "Terminal's window went away: house lights up!");
  EXPECT_EQ(spotlight_off(s), "The spotlight's not on!");
  EXPECT_EQ(spotlight_follow(s, {}), "I can't see a window to follow with the spotlight.");
}

}  // namespace
}  // namespace zeppik::tools
