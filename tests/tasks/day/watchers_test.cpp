// Downloads, disk, memory and battery: the parsers, the listings and the warnings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tasks/day/day_fixture.h"
#include "platform/system_answers.h"
#include "src/tasks/day/watchers.h"
#include "src/tools/tidy.h"
#include "support/temp_dir.h"

namespace zeppik::day::testing {
namespace {

// Covers the watchers over disk, memory, battery and Downloads, from parsing raw text to the
// sentence said. The step functions don't block: one call starts a reading on a channel, the test
// sends the answer, and a later call takes it and may speak. Their countdowns run on the seconds
// passed to each step, while the gaps between warnings are measured on the run clock, so some
// tests move both. The last parts use real temporary folders to check the scan and how it works
// together with the broom.
std::string df(std::uint64_t size_kib, std::uint64_t available_kib) {
  return "Filesystem 1024-blocks Used Available Capacity Mounted on\n/dev/sda1 " + std::to_string(size_kib) + " 0 " +
         std::to_string(available_kib) + " 50% /\n";
}
constexpr std::uint64_t kGiB = 1024 * 1024;  // in 1,024-byte blocks

// Either limit is enough to warn. 12 GB is 12,582,912 blocks, above both ten gigabytes and five
// percent of 200,000,000. 11 GB is 11,534,336 blocks, above ten gigabytes but below the 12,500,000
// that make five percent of 250,000,000.
TEST(DiskWarning, FreeSpaceUnderTenGigabytesOrFivePercent) {
  EXPECT_EQ(disk_warning(df(1000000000, 9 * kGiB)),
            "Heads up: your disk only has 9.0 GB free. Maybe empty the Trash or clear old downloads?");
  EXPECT_FALSE(disk_warning(df(200000000, 12 * kGiB)));  // 6 %
  EXPECT_TRUE(disk_warning(df(250000000, 11 * kGiB)));   // 4.4 %
  EXPECT_FALSE(disk_warning("Filesystem\n"));
  // A disk size of 0 gives no reading, so no share is worked out from it, even though 5 free
  // blocks would be under the limit.
  EXPECT_FALSE(disk_warning("Filesystem\n/ 0 0 5\n"));
  EXPECT_FALSE(disk_warning("Filesystem\r\n/dev/sda1 x\r\n"));
  // The platform's statvfs reading gives the same columns.
  EXPECT_EQ(disk_warning(disk_usage_columns(250000000 / 4, 11 * kGiB / 4, 11 * kGiB / 4, 4096)),
            "Heads up: your disk only has 11.0 GB free. Maybe empty the Trash or clear old downloads?");
}

// Both ends of the memory path: reading the percentage from a line, and building that line from
// /proc/meminfo. The share is cut down, not rounded up: 1,500,000 of 16,000,000 is 9.375 percent
// and becomes 9.
TEST(MemoryReading, PercentageLine) {
  EXPECT_EQ(memory_free_percentage("System-wide memory free percentage: 9%\n"), 9u);
  EXPECT_EQ(memory_free_percentage("percentage: 10%"), 10u);
  // The first line with a percentage decides, and a plus sign before the number is accepted.
  EXPECT_EQ(memory_free_percentage("x\npercentage: +7%%\npercentage: 50%"), 7u);
  EXPECT_FALSE(memory_free_percentage("percentage: lots"));
  EXPECT_FALSE(memory_free_percentage("percentage: lots\npercentage: 5%"));  // only the first such line
  EXPECT_FALSE(memory_free_percentage("no numbers here"));
  // /proc/meminfo in that form.
  EXPECT_EQ(memory_free_line("MemTotal:       16000000 kB\nMemFree: 100 kB\nMemAvailable:    1500000 kB\n"),
            "System-wide memory free percentage: 9%\n");
  // A total of 0 gives no line, as does text without the needed fields below, so the caller never
  // gets a made-up percentage.
  EXPECT_FALSE(memory_free_line("MemTotal: 0 kB\nMemAvailable: 0 kB\n"));
  EXPECT_FALSE(memory_free_line("MemFree: 5 kB\n"));
}

TEST(HealthWatch, WarnsAtNinePercentNotTenAndNotTwiceAnHour) {
  for (auto [pct, warns] : std::vector<std::pair<int, bool>>{{9, true}, {10, false}}) {
    DayRig r;
    r.e.run_clock = 100;
    // This step only starts the reading. The answer sent below is taken by the next step, and that
    // one speaks.
    health_step(r.d(), 0.016f);
    ASSERT_EQ(r.env.health_reads, 1);
    r.env.health->send(HealthSample{std::nullopt, "percentage: " + std::to_string(pct) + "%"});
    health_step(r.d(), 0.016f);
    EXPECT_EQ(r.said().size(), warns ? 1u : 0u) << pct;
    if (warns)
      EXPECT_EQ(r.said()[0], "Your computer is running low on memory. Closing a few apps or browser tabs might help.");
  }
  DayRig r;
  r.e.run_clock = 100;
  // The last warning was 50 seconds ago on the run clock, well inside the hour, so even 3 percent
  // stays unsaid.
  r.s.last_memory_warning = 50;
  // Placing the channel in the state makes it look like a reading already under way, so a single
  // step takes the answer.
  r.s.health_sampler = r.env.health;
  r.env.health->send(HealthSample{std::nullopt, "percentage: 3%"});
  health_step(r.d(), 0.016f);
  EXPECT_TRUE(r.said().empty());
}

TEST(HealthWatch, SamplesEveryFiveMinutesOnlyWhileOn) {
  DayRig r;
  r.e.block.health_alerts = false;
  // The countdown goes on while the alerts are off, but no reading starts.
  health_step(r.d(), 400.0f);
  EXPECT_EQ(r.env.health_reads, 0);
  r.e.block.health_alerts = true;
  health_step(r.d(), 0.016f);  // the countdown ran down meanwhile: a sample at once
  EXPECT_EQ(r.env.health_reads, 1);
  // An empty sample still finishes the reading under way, which frees the watcher to start
  // another.
  r.env.health->send(HealthSample{});
  // 299 of the 300 seconds pass here, so the single second below is what starts the second
  // reading.
  health_step(r.d(), 299.0f);
  EXPECT_EQ(r.env.health_reads, 1);
  health_step(r.d(), 1.0f);
  EXPECT_EQ(r.env.health_reads, 2);
}

// Readings of 80, 75 and 70 come 300 seconds apart, which makes 10 points in 600 seconds. No
// health sample is ever answered in this test, so the battery check doesn't wait for one.
TEST(BatteryWatch, ADropOfTenPointsInTenMinutesWarnsOnce) {
  DayRig r;
  r.e.run_clock = 4000;
  r.env.battery_now = BatteryState{80, false};
  health_step(r.d(), 0.016f);
  r.env.battery_now = BatteryState{75, false};
  r.e.run_clock += 300;
  // The run clock and the step length advance together: the first dates the samples, the second
  // runs the countdown.
  health_step(r.d(), 300.0f);
  r.env.battery_now = BatteryState{70, false};
  r.e.run_clock += 300;
  health_step(r.d(), 300.0f);
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0], "Your battery dropped 10% in about ten minutes. Something might be working the computer hard.");
  r.env.battery_now = BatteryState{60, false};
  r.e.run_clock += 300;
  health_step(r.d(), 300.0f);
  EXPECT_EQ(r.said().size(), 1u);  // the next warning needs another hour
  // With the flag set the collected samples are thrown away, so a later drop is measured from new
  // readings only.
  r.env.battery_now = BatteryState{60, true};
  r.e.run_clock += 300;
  health_step(r.d(), 300.0f);
  EXPECT_TRUE(r.s.battery_samples.empty());
}

// Each entry is keyed by its name and also holds it as the raw file name. The folder matches the
// fake environment's Downloads path, from which the reveal question's text is built.
FolderReading listing(std::vector<std::pair<std::string, std::uint64_t>> files) {
  FolderReading f;
  f.folder = "/home/sam/Downloads";
  for (auto& [name, size] : files) f.entries[name] = FolderEntry{size, name};
  return f;
}

// One listing answered and taken; then the 3-second countdown runs out for the next one.
void answer(DayRig& r, FolderReading f) {
  r.env.folder->send(f);
  downloads_step(r.d(), 3.0f);
}

TEST(DownloadsWatch, AnnouncedAfterTwoStableListings) {
  DayRig r;
  // The first step starts a reading without waiting, so the listing sent next has a reader.
  downloads_step(r.d(), 0.016f);
  ASSERT_EQ(r.env.folder_reads, 1);
  answer(r, listing({{"old.pdf", 10}}));  // present at the first listing: never announced
  // movie.mp4 is new here, and one sighting can't tell whether it is still being written. The
  // .crdownload file is a browser's partial download and is not announced even when its size holds
  // still.
  answer(r, listing({{"old.pdf", 10}, {"movie.mp4", 2000}, {"x.crdownload", 5}}));
  EXPECT_TRUE(r.said().empty());
  answer(r, listing({{"old.pdf", 10}, {"movie.mp4", 2000}, {"x.crdownload", 5}}));
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0], "Your download is done: movie.mp4. Want me to show it?");
  EXPECT_EQ(r.e.state.chat.question->kind, chat::question_kinds::reveal_file);
  // The question carries the full path, so a later yes knows which file to show.
  EXPECT_EQ(r.e.state.chat.question->text, "/home/sam/Downloads/movie.mp4");
  EXPECT_EQ(r.e.host.effects, std::vector<std::string>{"Glass"});
  EXPECT_EQ(r.e.host.quirks, std::vector<std::uint8_t>{10});
  // The same listing once more brings no second line, because an announced file counts as known.
  answer(r, listing({{"old.pdf", 10}, {"movie.mp4", 2000}, {"x.crdownload", 5}}));
  EXPECT_EQ(r.said().size(), 1u);
}

TEST(DownloadsWatch, GrowingFilesAndTwoAtOnce) {
  DayRig r;
  downloads_step(r.d(), 0.016f);
  // An empty first listing makes every file that follows count as new.
  answer(r, listing({}));
  answer(r, listing({{"big.iso", 100}}));
  answer(r, listing({{"big.iso", 300}}));  // still growing
  // big.iso has kept its size this time, yet nothing is said while a.zip has only just appeared.
  // The next listing finds both settled and tells them in one sentence.
  answer(r, listing({{"big.iso", 300}, {"a.zip", 70}}));
  EXPECT_TRUE(r.said().empty());
  answer(r, listing({{"big.iso", 300}, {"a.zip", 70}}));
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0], "2 downloads are done: a.zip, big.iso. Want me to show them?");
  // With more than one file the question holds the folder instead of a single path.
  EXPECT_EQ(r.e.state.chat.question->text, "/home/sam/Downloads");
}

TEST(DownloadsWatch, NoAccessIsSaidOnceUntilAListingWorks) {
  DayRig r;
  downloads_step(r.d(), 0.016f);
  // An empty optional means the folder could not be read, which differs from a listing with no
  // entries.
  r.env.folder->send(std::nullopt);
  downloads_step(r.d(), 3.0f);
  r.env.folder->send(std::nullopt);
  downloads_step(r.d(), 3.0f);
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_NE(r.said()[0].find("I can't see your Downloads folder"), std::string::npos);
  // The advice must not name the macOS settings window.
  EXPECT_EQ(r.said()[0].find("System Settings"), std::string::npos);
}

TEST(FolderScan, RawNamesKeptHiddenNamesSkipped) {
  zeppik::testing::TempDir dir;
  // The lone byte E9 is not valid UTF-8. The entry's key shows it as the replacement character, EF
  // BF BD, so it can be put in text, while `raw` keeps the bytes that find the file on disk.
  const std::string odd = std::string("caf\xE9") + ".txt";  // not UTF-8
  for (auto [name, bytes] : std::vector<std::pair<std::string, int>>{{".DS_Store", 3}, {"a.zip", 1000}, {odd, 4}}) {
    std::ofstream f(dir.path() / name, std::ios::binary);
    f << std::string(static_cast<std::size_t>(bytes), 'x');
  }
  std::optional<FolderReading> r = scan_folder_sizes(dir.path());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->entries.size(), 2u);
  EXPECT_EQ(r->entries.at("a.zip").size, 1000u);
  const FolderEntry& e = r->entries.at("caf\xEF\xBF\xBD.txt");
  EXPECT_EQ(e.raw.native(), odd);  // the raw bytes, for revealing
  std::optional<FolderReading> missing = scan_folder_sizes(dir.path() / "missing");
  ASSERT_TRUE(missing);  // not there yet: nothing in it, and nothing to complain about
  EXPECT_TRUE(missing->entries.empty());
  // A path that exists but is no folder fails, unlike the missing folder above, which reads as
  // empty.
  EXPECT_FALSE(scan_folder_sizes(dir.path() / "a.zip"));  // not a folder: no reading
}

// The broom's own moves are never news: a Downloads tidy (its items into Old Downloads) and the put-back (the items
// back out) are made on real folders and read by the real folder scan; no download line is said. A download that
// finishes afterwards is still told.
TEST(DownloadsWatch, TheBroomsOwnMovesAreNoDownloads) {
  namespace fs = std::filesystem;
  zeppik::testing::TempDir dir;
  tools::TidyPlaces places{dir.path() / "Desktop", dir.path() / "Downloads", dir.path() / "data/last-tidy.txt", {}};
  fs::create_directories(places.desktop);
  fs::create_directories(places.downloads / "old photos");
  for (const char* n : {"song.mp3", "cat.png"}) std::ofstream(places.downloads / n) << n;
  // New files would carry today's time, so they are dated 40 days back to stand as old items for
  // the tidy.
  for (const char* n : {"old photos", "song.mp3", "cat.png"})
    fs::last_write_time(places.downloads / n, fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
  DayRig r;
  auto read = [&] {
    auto f = scan_folder_sizes(places.downloads);
    ASSERT_TRUE(f);
    answer(r, *f);
  };
  downloads_step(r.d(), 0.016f);
  read();  // the first listing: what is there is known
  // The order matters: the news is held before any file moves and released only after the job is
  // done. The four listings afterwards are more than the two a new file needs, so a wrongly
  // noticed move would have been announced by then.
  auto broom = [&](tools::BroomJob job) {
    hold_download_news(r.s);
    const int reads = r.env.folder_reads;
    // Each step is long enough to run out the 3-second countdown, so without the hold new readings
    // would have started.
    for (int i = 0; i < 3; ++i) downloads_step(r.d(), 3.0f);
    EXPECT_EQ(r.env.folder_reads, reads) << "the folder is not read while the broom works";
    const auto done = tools::broom_job(job, places, std::chrono::system_clock::now());
    EXPECT_FALSE(done.failure);
    release_download_news(r.s);
    downloads_step(r.d(), 0.016f);
    for (int i = 0; i < 4; ++i) read();
  };
  broom(tools::BroomJob::tidy_downloads);
  EXPECT_TRUE(fs::is_directory(places.downloads / tools::kOldDownloadsFolder));
  EXPECT_TRUE(r.said().empty()) << r.said().front();
  // The put-back undoes the tidy just made, so the two jobs have to run in this order in the same
  // places.
  broom(tools::BroomJob::put_back);
  EXPECT_TRUE(fs::exists(places.downloads / "song.mp3"));
  EXPECT_TRUE(r.said().empty()) << r.said().front();
  std::ofstream(places.downloads / "new.zip") << "new";
  // The first listing finds new.zip, the second sees its size unchanged and announces it, and the
  // third shows that it is told only once.
  for (int i = 0; i < 3; ++i) read();
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0], "Your download is done: new.zip. Want me to show it?");
}

}  // namespace
}  // namespace zeppik::day::testing
