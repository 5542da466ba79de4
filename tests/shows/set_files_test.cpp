/*
 * Runs the set file functions on real files, links and FIFOs inside a temporary directory. The
 * fixture's put plants content without the checks of save_set, and slurp and in read bytes back
 * without read_set, so neither function is judged by the other. The Sets folder doesn't exist
 * until a put, a save or the test itself makes it, and the tests of refused saves and of imports
 * use its absence as proof that nothing was written. The tests without the fixture cover pure
 * string work: file names, the show line and picking a set by name.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/shows/samples.h"
#include "src/shows/set_files.h"
#include "tests/support/temp_dir.h"

namespace zeppik::shows {
namespace {

namespace fs = std::filesystem;

// googletest builds a new fixture object for each test, so every test starts with its own
// directory and no Sets folder.
class SetsFolder : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body. With an empty path, folder_ would be
  // "/data/Zeppik/Sets" at the root of the file system.
  void SetUp() override { ASSERT_FALSE(tmp_.path().empty()); }
  // Binary mode keeps "\r\n" and invalid bytes as given. The temporary stream closes at the end of
  // the statement, so the content is in the file on return; an existing file is overwritten.
  void put(const std::string& name, const std::string& text) {
    fs::create_directories(folder_);
    std::ofstream(folder_ + "/" + name, std::ios::binary) << text;
  }
  // A file that can't be opened gives an empty string, just like an empty file, so only a
  // comparison with non-empty text also proves that the file exists.
  std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::string in(const std::string& name) { return slurp(folder_ + "/" + name); }
  // Makes set-10.set to set-29.set holding shows S0 to S19, so set-15.set holds "show S5". This is
  // exactly the limit.
  void fill_twenty() {
    for (int i = 0; i < 20; ++i) put("set-" + std::to_string(i + 10) + ".set", "show S" + std::to_string(i) + "\nwave\n");
  }
  // Leaves out names that start with a dot. The folder must exist, as the iterator throws
  // otherwise.
  std::size_t entries() {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder_)) n += e.path().filename().string().front() != '.';
    return n;
  }

  // The order of these three members matters: root_ is built from tmp_ and folder_ from root_, and
  // members are initialised in the order of declaration.
  zeppik::testing::TempDir tmp_;
  std::string root_ = tmp_.path().string();
  std::string folder_ = root_ + "/data/Zeppik/Sets";  // created by the first save
};

TEST(SetFileName, SlugsOfShowNames) {
  // Letters are lower-cased, accented ones too, and a run of other characters becomes one dash,
  // dropped at either end. If nothing is left the name is my-show. The cut to 40 letters comes
  // after that trimming: 39 x and " yz" become 39 x, a dash and "yz", and the cut keeps the dash
  // as letter 40.
  const std::pair<std::string, std::string> cases[] = {
      {"Hello Stage", "hello-stage.set"},
      {"  Rock & Roll!! ", "rock-roll.set"},
      {"!!!", "my-show.set"},
      {"", "my-show.set"},
      {"Café Night", "café-night.set"},
      {"ÉTÉ 2024", "été-2024.set"},
      {"a/b\\..c", "a-b-c.set"},
      {std::string(60, 'x'), std::string(40, 'x') + ".set"},
      {std::string(39, 'x') + " yz", std::string(39, 'x') + "-.set"},
      {"日本 ショー", "日本-ショー.set"},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(set_file_name(name), file) << name;
    // A derived name has to pass the check that the file functions apply to names they are given.
    EXPECT_TRUE(is_set_file_name(set_file_name(name))) << name;
  }
}

TEST(IsSetFileName, RefusesNamesThatCouldLeaveTheFolder) {
  // A name needs a stem and a lower-case ".set", and may not start with a dot or contain a slash,
  // a backslash, ".." or a NUL. The NUL case passes its length, 7, because the string would
  // otherwise end after "a".
  const std::pair<std::string, bool> cases[] = {
      {"a.set", true},      {"hello-stage.set", true}, {"a b.set", true},   {".set", false},
      {"x.SET", false},     {"../a.set", false},       {".hidden.set", false}, {"a/b.set", false},
      {"a\\b.set", false},  {"a..b.set", false},       {"set", false},      {"", false},
      {std::string("a\0b.set", 7), false},             {"a.set.txt", false},
  };
  for (const auto& [name, ok] : cases) EXPECT_EQ(is_set_file_name(name), ok) << name;
}

TEST(SetHeaderLine, ReplacesTheFirstShowLineOnly) {
  // The word matches in any case and after blanks. The whole line is replaced, so its indent and
  // its comment go too, while the later show line stays.
  EXPECT_EQ(set_header_line("say hi\nwave\n  SHOW Old name # first\nshow Later\n", "New name"),
            "say hi\nwave\nshow New name\nshow Later\n");
  // Without a show line a new one goes on top, and a missing final newline is added.
  EXPECT_EQ(set_header_line("say hi\nwave", "New name"), "show New name\nsay hi\nwave\n");
  EXPECT_EQ(set_header_line("", "X"), "show X\n");
  // Line ends come out as "\n" on every line, not just on the replaced one.
  EXPECT_EQ(set_header_line("show A\r\nwave\r\n", "B"), "show B\nwave\n");
  // Not show lines: a longer word, a comment, a show word after another word.
  EXPECT_EQ(set_header_line("showtime\n# show A\nsay show\n", "B"), "show B\nshowtime\n# show A\nsay show\n");
  // A show line without a name still counts as the one to replace. The blank line at the end
  // survives.
  EXPECT_EQ(set_header_line("\tshow\nwave\n\n", "B"), "show B\nwave\n\n");
}

TEST_F(SetsFolder, SaveCreatesTheFolderAndReadsBack) {
  const std::string text = "show Hello Stage\nwave\n";
  // With no name given, the file name is derived from the show line of the text.
  auto saved = save_set(folder_, std::nullopt, text);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(*saved, "hello-stage.set");
  auto read = read_set(folder_, "hello-stage.set");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, text);
  EXPECT_EQ(list_set_names(folder_), std::vector<std::string>{"hello-stage.set"});
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);

  // A second save under the given name replaces the file.
  auto again = save_set(folder_, std::string("hello-stage.set"), "show Renamed inside\nbow\n");
  // The given name wins over the show line: the text now says "Renamed inside", yet the file stays
  // hello-stage.set.
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, "hello-stage.set");
  EXPECT_EQ(in("hello-stage.set"), "show Renamed inside\nbow\n");
}

TEST_F(SetsFolder, EverySampleSavesUnderItsShowName) {
  const auto& scenes = sample_scenes();
  // Sample 14 is saved by itself, so the loop below takes 0 to 13. Together they make 15 files,
  // under the limit of 20.
  auto runway = save_set(folder_, std::nullopt, std::string(scenes[14].text));
  ASSERT_TRUE(runway.ok()) << runway.error();
  EXPECT_EQ(*runway, "runway.set");
  EXPECT_EQ(in("runway.set"), scenes[14].text);
  for (std::size_t i = 0; i < 14; ++i) {
    auto saved = save_set(folder_, std::nullopt, std::string(scenes[i].text));
    ASSERT_TRUE(saved.ok()) << scenes[i].title << ": " << saved.error();
  }
  EXPECT_EQ(list_set_names(folder_).size(), 15u);
  // Loading skips files that don't parse, so the full count shows that each saved sample parses
  // again.
  EXPECT_EQ(load_user_sets(folder_).size(), 15u);
  EXPECT_TRUE(fs::exists(folder_ + "/hello-stage.set"));
  EXPECT_TRUE(fs::exists(folder_ + "/stand-up-night.set"));
}

TEST_F(SetsFolder, SaveRefusals) {
  // 11 bytes before the filler and 8,200 of it make 8,211, over the limit of 8,192.
  EXPECT_EQ(save_set(folder_, std::nullopt, "show X\nsay " + std::string(8200, 'a')).error(), "too big: 8 KB at most");
  // The parser's message, with its line number, reaches the caller unchanged.
  EXPECT_EQ(save_set(folder_, std::nullopt, "frob\n").error(), "line 1: don't know \"frob\"");
  EXPECT_EQ(save_set(folder_, std::string("../evil.set"), "wave\n").error(), "not a set file name");
  EXPECT_EQ(save_set(folder_, std::string(".hidden.set"), "wave\n").error(), "not a set file name");
  EXPECT_FALSE(fs::exists(folder_)) << "a refused save creates nothing";
  EXPECT_FALSE(fs::exists(root_ + "/data/Zeppik/evil.set"));

  // 8,192 bytes pass the size test.
  std::string big = "show Big\nwave\n# ";
  // The text so far is 16 bytes, so 8,175 x and a newline bring it to 8,192. The filler sits in a
  // comment, so that the text still parses and size alone is tested.
  big += std::string(kMaxSetBytes - big.size() - 1, 'x') + "\n";
  ASSERT_EQ(big.size(), kMaxSetBytes);
  EXPECT_TRUE(save_set(folder_, std::nullopt, big).ok());
}

TEST_F(SetsFolder, TwentySetsAtMostButSavingOverOneStillWorks) {
  fill_twenty();
  EXPECT_EQ(save_set(folder_, std::nullopt, "show New One\nwave\n").error(), "20 sets already: delete one first");
  EXPECT_FALSE(fs::exists(folder_ + "/new-one.set"));
  // Saving over an existing name adds no file, so the limit doesn't apply.
  auto over = save_set(folder_, std::string("set-15.set"), "show Changed\nwave\n");
  ASSERT_TRUE(over.ok()) << over.error();
  EXPECT_EQ(in("set-15.set"), "show Changed\nwave\n");
}

TEST_F(SetsFolder, ANewSetNeverReplacesAnotherOne) {
  put("duet.set", "show Duet\nsay the first duet\n");
  auto saved = save_set(folder_, std::nullopt, "show Duet\nsay another duet\n");
  ASSERT_TRUE(saved.ok()) << saved.error();
  // Numbering starts at 2, since duet.set itself is the first. With -2 taken, the next save gets
  // -3.
  EXPECT_EQ(*saved, "duet-2.set");
  EXPECT_EQ(in("duet.set"), "show Duet\nsay the first duet\n");
  EXPECT_EQ(*save_set(folder_, std::nullopt, "show Duet\nwave\n"), "duet-3.set");
}

TEST_F(SetsFolder, SaveReplacesASymlinkInsteadOfWritingThroughIt) {
  const std::string outside = root_ + "/outside.txt";
  std::ofstream(outside) << "keep me";
  fs::create_directories(folder_);
  // The set's own name is a link out of the folder. Opening it for writing would follow the link
  // and overwrite outside.txt; the save has to replace the directory entry instead.
  fs::create_symlink(outside, folder_ + "/hello.set");
  auto saved = save_set(folder_, std::string("hello.set"), "show Hello\nwave\n");
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(slurp(outside), "keep me");
  EXPECT_FALSE(fs::is_symlink(folder_ + "/hello.set"));
  EXPECT_EQ(in("hello.set"), "show Hello\nwave\n");
}

TEST_F(SetsFolder, ReadRefusesWhatIsNotASmallTextFile) {
  // The folder doesn't exist yet, so this message shows that the name is refused before the file
  // is looked up.
  EXPECT_EQ(read_set(folder_, "../x.set").error(), "not a set file");
  EXPECT_EQ(read_set(folder_, "x.txt").error(), "not a set file");
  EXPECT_EQ(read_set(folder_, "missing.set").error(), "No such file or directory");
  fs::create_directories(folder_);
  // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here. A
  // reader without a check for the file type would hang this test.
  ASSERT_EQ(::mkfifo((folder_ + "/pipe.set").c_str(), 0600), 0);
  EXPECT_EQ(read_set(folder_, "pipe.set").error(), "that is not a regular file");
  // The type that counts is that of the link's target: an endless device is refused here, while
  // the link to a regular file further down is read.
  fs::create_symlink("/dev/zero", folder_ + "/zero.set");
  EXPECT_EQ(read_set(folder_, "zero.set").error(), "that is not a regular file");
  fs::create_directory(folder_ + "/dir.set");
  EXPECT_EQ(read_set(folder_, "dir.set").error(), "that is not a regular file");
  put("big.set", "show Big\n" + std::string(9000, '#'));
  EXPECT_EQ(read_set(folder_, "big.set").error(), "too big: 8 KB at most");
  // The bytes 0xff and 0xfe never occur in UTF-8.
  put("bytes.set", "show X\nsay \xff\xfe\n");
  EXPECT_EQ(read_set(folder_, "bytes.set").error(), "that file is not text");
  // A link to a regular set file is read like the file.
  put("real.set", "show Real\nwave\n");
  fs::create_symlink(folder_ + "/real.set", folder_ + "/link.set");
  EXPECT_EQ(*read_set(folder_, "link.set"), "show Real\nwave\n");
}

TEST_F(SetsFolder, RenameKeepsOrMovesTheFile) {
  ASSERT_TRUE(save_set(folder_, std::nullopt, "# my first set\nshow Hello Stage\nwave\n").ok());
  // The blanks around the name are dropped and the slug is still hello-stage, so the file stays in
  // place and only its show line changes. The comment above that line is kept.
  auto same = rename_set(folder_, "hello-stage.set", "  hello stage ");
  ASSERT_TRUE(same.ok()) << same.error();
  EXPECT_EQ(*same, "hello-stage.set");
  EXPECT_EQ(in("hello-stage.set"), "# my first set\nshow hello stage\nwave\n");
  EXPECT_EQ(entries(), 1u);

  auto moved = rename_set(folder_, "hello-stage.set", "Grand Finale");
  ASSERT_TRUE(moved.ok()) << moved.error();
  EXPECT_EQ(*moved, "grand-finale.set");
  EXPECT_FALSE(fs::exists(folder_ + "/hello-stage.set"));
  EXPECT_EQ(in("grand-finale.set"), "# my first set\nshow Grand Finale\nwave\n");

  put("duet.set", "show Duet\nwave\n");
  // A taken name is an error here, where save_set would add a number. Both files must be left as
  // they were.
  EXPECT_EQ(rename_set(folder_, "grand-finale.set", "Duet").error(), "there is already a set called duet.set");
  EXPECT_EQ(in("duet.set"), "show Duet\nwave\n");
  EXPECT_TRUE(fs::exists(folder_ + "/grand-finale.set"));

  EXPECT_EQ(rename_set(folder_, "grand-finale.set", "   ").error(), "the name must be 1 to 40 letters");
  // 41 letters is the first length over the limit; the name of blanks above is empty once trimmed.
  EXPECT_EQ(rename_set(folder_, "grand-finale.set", std::string(41, 'n')).error(), "the name must be 1 to 40 letters");
  EXPECT_EQ(rename_set(folder_, "gone.set", "Other").error(), "No such file or directory");
  EXPECT_EQ(rename_set(folder_, "../x.set", "Other").error(), "not a set file");
}

TEST_F(SetsFolder, RenameWorksWithTwentySets) {
  fill_twenty();
  // There are 20 sets before and after a rename, so the limit must not refuse it, even though a
  // new file name appears.
  auto r = rename_set(folder_, "set-12.set", "Brand New Name");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(*r, "brand-new-name.set");
  EXPECT_EQ(entries(), 20u);
  EXPECT_EQ(in("brand-new-name.set"), "show Brand New Name\nwave\n");
}

TEST_F(SetsFolder, DuplicateNeverReplacesASetNorCopiesOntoItsOriginal) {
  const std::string text = "show Hello Stage\nwave\n";
  ASSERT_TRUE(save_set(folder_, std::nullopt, text).ok());
  // Takes the text, not a file name; the copy's name comes from the show line in it.
  auto copy = duplicate_set(folder_, text);
  ASSERT_TRUE(copy.ok()) << copy.error();
  EXPECT_EQ(*copy, "hello-stage-copy.set");
  EXPECT_EQ(in("hello-stage-copy.set"), "show Hello Stage copy\nwave\n");

  // The user edits the copy; duplicating the original again keeps that edit.
  put("hello-stage-copy.set", "show Hello Stage copy\nbow\n");
  auto second = duplicate_set(folder_, text);
  ASSERT_TRUE(second.ok()) << second.error();
  // The number goes into the show name as well as the file name, so the two copies also differ by
  // name.
  EXPECT_EQ(*second, "hello-stage-copy-2.set");
  EXPECT_EQ(in("hello-stage-copy-2.set"), "show Hello Stage copy 2\nwave\n");
  EXPECT_EQ(in("hello-stage-copy.set"), "show Hello Stage copy\nbow\n");
  EXPECT_EQ(in("hello-stage.set"), text);

  // A name of 40 letters: cutting "… copy" to 40 would give the same name back.
  const std::string long_name = std::string(35, 'L') + " copy";
  // 35 letters and " copy" make exactly 40, so there is no room to append anything without
  // shortening the name first.
  const std::string long_text = "show " + long_name + "\nwave\n";
  ASSERT_TRUE(save_set(folder_, std::nullopt, long_text).ok());
  auto long_copy = duplicate_set(folder_, long_text);
  ASSERT_TRUE(long_copy.ok()) << long_copy.error();
  EXPECT_NE(*long_copy, set_file_name(long_name));
  EXPECT_EQ(in(set_file_name(long_name)), long_text);
  const std::string copied = in(*long_copy);
  // The first line of the copy is compared, because a different file name could still hold the
  // same show name.
  EXPECT_NE(copied.substr(0, copied.find('\n')), "show " + long_name);
  // "show " takes 5 bytes and the name at most 40; in this ASCII text a letter is one byte. A copy
  // without a newline fails too, as find then returns npos.
  EXPECT_LE(copied.find('\n'), 5u + 40u);

  EXPECT_EQ(duplicate_set(folder_, "frob").error(), "line 1: don't know \"frob\"");
}

TEST_F(SetsFolder, DuplicateCountsTowardTwentySets) {
  fill_twenty();
  EXPECT_EQ(duplicate_set(folder_, "show S3\nwave\n").error(), "20 sets already: delete one first");
}

TEST_F(SetsFolder, DeleteRemovesOnlyTheNamedEntry) {
  put("a.set", "wave\n");
  EXPECT_TRUE(delete_set(folder_, "a.set").ok());
  EXPECT_FALSE(fs::exists(folder_ + "/a.set"));
  EXPECT_EQ(delete_set(folder_, "a.set").error(), "No such file or directory");
  EXPECT_EQ(delete_set(folder_, "../a.set").error(), "not a set file");
  const std::string outside = root_ + "/keep.set";
  std::ofstream(outside) << "wave\n";
  fs::create_symlink(outside, folder_ + "/link.set");
  // Deleting a link removes the link itself; the file it points to stays.
  EXPECT_TRUE(delete_set(folder_, "link.set").ok());
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(SetsFolder, ListsAtMostTwentySortedSetNames) {
  for (int i = 0; i < 25; ++i) {
    char name[16];
    // Gives s100 down to s76. The numbers aren't padded, so as text "s100" sorts before "s76".
    std::snprintf(name, sizeof name, "s%d.set", 100 - i);
    put(name, "wave\n");
  }
  // These four entries must stay out of the names: a leading dot, another extension, an upper-case
  // extension and a byte that isn't UTF-8.
  put(".hidden.set", "wave\n");
  put("notes.txt", "x");
  put("upper.SET", "wave\n");
  put("bad\xff.set", "wave\n");
  const auto names = list_set_names(folder_);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names.front(), "s100.set");
  // In text order the first twenty are s100 and then s76 to s94, which is 1 + 19. The names s95 to
  // s99 are cut.
  EXPECT_EQ(names.back(), "s94.set");
  for (const auto& n : names) EXPECT_TRUE(is_set_file_name(n)) << n;

  // Unlike the list of names, this one isn't cut at 20.
  const auto files = list_set_files(folder_);
  // Every entry whose extension is "set": the 25, ".hidden.set" and the one whose name is not UTF-8.
  EXPECT_EQ(files.size(), 27u);
  EXPECT_TRUE(list_set_names(root_ + "/nowhere").empty());
  EXPECT_TRUE(list_set_files(root_ + "/nowhere").empty());
}

TEST_F(SetsFolder, LoadUserSetsTakesTheFirstTwentyPathsAndSkipsBadFiles) {
  for (int i = 0; i < 25; ++i) {
    char name[16];
    // Padding to two digits makes text order equal to number order, so the first twenty paths are
    // s00 to s19.
    std::snprintf(name, sizeof name, "s%02d.set", i);
    put(name, "show Set " + std::to_string(i) + "\nwave\n");
  }
  put("s03.set", "frob\n");                                  // does not parse
  put("s05.set", "show Big\nwave\n" + std::string(9000, '#'));  // too big
  put("s07.set", "show \xff\nwave\n");                       // not UTF-8
  // mkfifo fails if the path exists, so the regular file has to go first.
  fs::remove(folder_ + "/s09.set");
  ASSERT_EQ(::mkfifo((folder_ + "/s09.set").c_str(), 0600), 0);  // never read
  const auto sets = load_user_sets(folder_);
  std::vector<std::string> names;
  for (const auto& s : sets) names.push_back(s.name);
  std::vector<std::string> expected;
  // The bad files 3, 5, 7 and 9 use up their places among the twenty. They aren't made up for by
  // s20 to s24, so 16 sets remain.
  for (int i = 0; i < 20; ++i) {
    if (i != 3 && i != 5 && i != 7 && i != 9) expected.push_back("Set " + std::to_string(i));
  }
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(load_user_sets(root_ + "/nowhere").empty());
}

TEST_F(SetsFolder, ImportCleansAndParsesADroppedFile) {
  const std::string plain = "show Imported\nsay one\nsay two\n";
  std::ofstream(root_ + "/plain.set", std::ios::binary) << plain;
  // Two UTF-8 byte order marks in a row and "\r\n" line ends: both marks must go, and the text
  // must come out identical to the plain file.
  std::ofstream(root_ + "/dos.set", std::ios::binary) << "\xEF\xBB\xBF\xEF\xBB\xBFshow Imported\r\nsay one\r\nsay two\r\n";
  auto a = import_set_file(root_ + "/plain.set");
  auto b = import_set_file(root_ + "/dos.set");
  ASSERT_TRUE(a.ok()) << a.error();
  ASSERT_TRUE(b.ok()) << b.error();
  EXPECT_EQ(a->text, plain);
  EXPECT_EQ(b->text, plain);
  EXPECT_EQ(b->script.name, "Imported");
  EXPECT_FALSE(fs::exists(folder_)) << "an import copies nothing into the Sets folder";
}

TEST_F(SetsFolder, ImportRefusals) {
  std::ofstream(root_ + "/show.txt") << "wave\n";
  std::ofstream(root_ + "/show.SET") << "wave\n";
  std::ofstream(root_ + "/big.set") << "wave\n" << std::string(8200, '#');
  // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is "(" and can't continue it.
  std::ofstream(root_ + "/bytes.set", std::ios::binary) << "say \xc3\x28\n";
  std::ofstream(root_ + "/bad.set") << "wave\nfrob\n";
  ASSERT_EQ(::mkfifo((root_ + "/pipe.set").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root_ + "/zero.set");
  fs::create_directory(root_ + "/dir.set");
  // No file called ".set" is created, so its message shows that the name is checked before the
  // file. Bad bytes are reported with a line number here, unlike in read_set.
  const std::pair<std::string, std::string> cases[] = {
      {"show.txt", "that is not a .set file"},
      {"show.SET", "that is not a .set file"},
      {".set", "that is not a .set file"},
      {"big.set", "too big: 8 KB at most"},
      {"bytes.set", "line 1: the line has bytes that are not UTF-8 text"},
      {"bad.set", "line 2: don't know \"frob\""},
      {"pipe.set", "that is not a regular file"},
      {"zero.set", "that is not a regular file"},
      {"dir.set", "that is not a regular file"},
      {"missing.set", "No such file or directory"},
  };
  for (const auto& [name, message] : cases) {
    auto r = import_set_file(root_ + "/" + name);
    // Ends the test before error() is asked of a successful result.
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.error(), message) << name;
  }
}

TEST(PickNamedSet, LongestNameWinsAndTheLaterOnATie) {
  std::vector<ShowScript> sets(4);
  sets[0].name = "Duet";
  sets[1].name = "Big Duet";
  sets[2].name = "Gala";
  sets[3].name = "GALA";
  // Both "Duet" and "Big Duet" occur in the sentence, in any case; the longer name wins although
  // it comes later in the list.
  EXPECT_EQ(pick_named_set("play my big duet now", sets), 1u);
  EXPECT_EQ(pick_named_set("Play DUET", sets), 0u);
  // "Gala" and "GALA" match with equal length, so the later index, 3, is returned.
  EXPECT_EQ(pick_named_set("the gala, please", sets), 3u);
  EXPECT_EQ(pick_named_set("something else", sets), std::nullopt);
  EXPECT_EQ(pick_named_set("duet", {}), std::nullopt);
}

}  // namespace
}  // namespace zeppik::shows
