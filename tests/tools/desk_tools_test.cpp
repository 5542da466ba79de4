// The desk tools without a desktop: the gadgets' small texts and numbers, the screenshots and the colour pick
// over the fake screen, the volume read back, keeping awake and the gadget act.
#include "tests/tools/desk_tools_fixture.h"

#include <gtest/gtest.h>

namespace zeppik::tools {
namespace {

// ---- small texts and numbers ----

TEST(GadgetTexts, AmixerOutput) {
  // The level is the bracketed percentage and the mute state is "[off]"; the raw step count and
  // the decibels play no part. Output with no readable percentage, such as the limits line or
  // "[abc%]", gives no reading instead of 0.
  struct Case {
    const char* out;
    std::optional<VolumeReading> want;
  } cases[] = {
      {"Simple mixer control 'Master',0\n  Mono: Playback 39 [61%] [-24.00dB] [on]\n", VolumeReading{61, false}},
      {"  Front Left: Playback 65536 [100%] [off]\n  Front Right: Playback 65536 [100%] [off]\n",
       VolumeReading{100, true}},
      {"  Front Left: Playback 0 [0%] [on]\n", VolumeReading{0, false}},
      {"  Capabilities: pvolume\n  Limits: Playback 0 - 65536\n", std::nullopt},
      {"  Mono: Playback [abc%] [on]\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_amixer(c.out), c.want) << c.out;
}

TEST(GadgetTexts, AwakeDurationAndColourCode) {
  // Whole hours are said in hours and the rest in minutes, so 5400 seconds is 90 minutes. Seconds
  // left over are dropped: 59 gives 0 minutes.
  const std::pair<uint32_t, const char*> phrases[] = {{1800, " for 30 minutes"}, {60, " for 1 minute"},
                                                      {3600, " for 1 hour"},     {7200, " for 2 hours"},
                                                      {5400, " for 90 minutes"}, {59, " for 0 minutes"}};
  for (auto [s, want] : phrases) EXPECT_EQ(awake_duration_phrase(s), want) << s;
  EXPECT_EQ(colour_hex(255, 136, 0), "#FF8800");
  EXPECT_EQ(colour_hex(0, 0, 0), "#000000");
  // Each part takes two digits: 10 is written 0A.
  EXPECT_EQ(colour_hex(10, 171, 255), "#0AABFF");
}

TEST(GadgetTexts, CaptureRectanglesAtFractionalPoints) {
  // The pointer is rounded to the nearest point, halves away from zero, and the patch starts one
  // before it: 100.5 gives 101 and then 100, and -0.5 gives -1 and then -2. The wanted point is
  // therefore the middle of the three.
  EXPECT_EQ(colour_patch_rect(100.5f, 200.4f), (std::array<int32_t, 4>{100, 199, 3, 3}));
  EXPECT_EQ(colour_patch_rect(-0.5f, 0.49f), (std::array<int32_t, 4>{-2, -1, 3, 3}));
  // Sides are rounded too but never fall below 1, so 0.3 still captures something. A coordinate
  // that is not a number becomes 0.
  EXPECT_EQ(capture_rect(10.4f, 20.5f, 0.3f, 99.5f), (std::array<int64_t, 4>{10, 21, 1, 100}));
  EXPECT_EQ(capture_rect(std::nanf(""), 0, 1920, 1080), (std::array<int64_t, 4>{0, 0, 1920, 1080}));
}

TEST(GadgetTexts, VolumeLineUsesTheLevelReadBack) {
  // The level read back wins over the one worked out: 73, not 50 + 10. Without a reading, the old
  // level is moved by the step of 10 and held within 0 to 100, so 95 going up gives 100 and 5
  // going down gives 0.
  EXPECT_EQ(volume_line(VolumeChange::up, 0, VolumeReading{73, false}, 50), "Volume at 73%.");
  EXPECT_EQ(volume_line(VolumeChange::up, 0, std::nullopt, 95), "Volume at 100%.");
  EXPECT_EQ(volume_line(VolumeChange::down, 0, std::nullopt, 5), "Volume at 0%.");
  EXPECT_EQ(volume_line(VolumeChange::set, 250, std::nullopt, 50), "Volume at 100%.");
  EXPECT_EQ(volume_line(VolumeChange::mute, 0, VolumeReading{40, true}, 50), "Shhh! Muted.");
  EXPECT_EQ(amixer_change_args(VolumeChange::set, 180).back(), "100%");
  EXPECT_EQ(amixer_change_args(VolumeChange::down, 0).back(), "10%-");
}

// ---- the tools over the fake desktop ----

struct LocalTime {
  // Screenshot names carry the local time, so the zone is pinned to UTC to make the expected
  // 14.05.09 hold on every machine. tzset makes the C library take up the change.
  LocalTime() {
    old = getenv("TZ") ? getenv("TZ") : "";
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The zone belongs to the whole process, so it is put back for the tests that follow.
  ~LocalTime() {
    setenv("TZ", old.c_str(), 1);
    tzset();
  }
  std::string old;
};

// A fixed moment, so that file names and the age limit for recent files can be written out as
// constants.
std::chrono::system_clock::time_point march_3_2026_140509() {
  return std::chrono::system_clock::from_time_t(1772546709);  // 2026-03-03 14:05:09 UTC
}

TEST(GadgetTools, ScreenshotsOfTwoDisplaysAreNamedAndNeverOverwrite) {
  LocalTime utc;
  TempDir dir;
  FakePlatform p;
  p.capture_colour = std::array<uint8_t, 3>{20, 40, 60};
  const std::vector<ScreenRect> two{{0, 64, 0, 0, 48, 48}, {64, 96, 0, 0, 20, 20}};
  GadgetResult r = take_screenshots(p, two, dir.path() / "Pictures", march_3_2026_140509());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.saved, 2u);
  EXPECT_EQ(r.folder_name, "Pictures");
  const fs::path a = dir.path() / "Pictures/Zeppik Screenshot 2026-03-03 at 14.05.09.png";
  // Both displays are captured for the same second, so the second picture needs the added (2).
  const fs::path b = dir.path() / "Pictures/Zeppik Screenshot 2026-03-03 at 14.05.09 (2).png";
  auto pic = decode_png(slurp(b));
  ASSERT_TRUE(pic.ok()) << pic.error();
  EXPECT_EQ(pic->width, 32u);
  EXPECT_EQ(pic->height, 20u);
  EXPECT_EQ(pic->pixels[0], 20);
  // The second display spans 64 to 96, so it is captured from x 64 with a width of 96 - 64 = 32.
  EXPECT_EQ((p.captures[1]), (std::array<int64_t, 4>{64, 0, 32, 20}));
  // The same second again: the files there are kept as they are.
  put(a, "mine");
  r = take_screenshots(p, two, dir.path() / "Pictures", march_3_2026_140509());
  // Both names are taken, and no further number is tried: nothing is saved and the result is a
  // failure.
  EXPECT_EQ(r.saved, 0u);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(slurp(a), "mine");
  // No display at all: nothing on screen to capture, and the camera says so.
  p.capture_colour.reset();
  EXPECT_FALSE(take_screenshots(p, {}, dir.path() / "Pictures", march_3_2026_140509()).ok);
}

TEST(GadgetTools, ColourPickTakesThePixelUnderThePointer) {
  FakePlatform p;
  p.capture_colour = std::array<uint8_t, 3>{255, 136, 0};
  GadgetResult r = capture_colour_patch(p, {100.5f, 200.4f});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(colour_hex(r.rgb[0], r.rgb[1], r.rgb[2]), "#FF8800");
  EXPECT_EQ(p.captures.back(), (std::array<int64_t, 4>{100, 199, 3, 3}));
  p.capture_colour.reset();
  EXPECT_FALSE(capture_colour_patch(p, {1, 1}).ok);
}

// On a dense screen the patch comes back with two pixels to a point: the colour is the one of the point under the
// pointer, even where it meets another colour (points from 100 on are red here, those before blue).
TEST(GadgetTools, ColourPickReadsThePointUnderThePointerAtTwoPixelsAPoint) {
  // Answers with twice the pixels asked for in each direction, as a screen with two pixels to a
  // point does.
  struct TwoPixelsAPoint : FakePlatform {
    Result<RegionCapture> capture_region(int32_t x, int32_t y, uint32_t width, uint32_t height) override {
      RegionCapture c{2 * width, 2 * height, {}};
      for (uint32_t row = 0; row < c.height; ++row)
        for (uint32_t col = 0; col < c.width; ++col) {
          // 2 * x + col is the pixel column on the whole screen, and 200 is where point 100
          // begins. For a pointer at 100.4 the patch starts at point 99 and covers columns 198 to
          // 203. Its middle point is columns 200 and 201, both red, while the pixel at index 1 is
          // column 199 and still blue. The pick must therefore scale its position by the size of
          // the picture it gets.
          const bool red = 2 * x + static_cast<int32_t>(col) >= 200;
          c.pixels.insert(c.pixels.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
        }
      return c;
    }
  } p;
  const struct {
    float x;
    const char* want;
  } cases[] = {{100.4f, "#FF0000"}, {100.0f, "#FF0000"}, {99.4f, "#0000FF"}, {120.0f, "#FF0000"}, {80.0f, "#0000FF"}};
  for (const auto& c : cases) {
    const GadgetResult r = capture_colour_patch(p, {c.x, 50});
    ASSERT_TRUE(r.ok) << c.x;
    EXPECT_EQ(colour_hex(r.rgb[0], r.rgb[1], r.rgb[2]), c.want) << c.x;
  }
}

TEST(GadgetTools, VolumeIsChangedThenReadBack) {
  FakePlatform p;
  ProcessOutput read;
  read.exit_code = 0;
  read.out = "  Mono: Playback 44 [70%] [on]\n";
  // Answers are kept by tool name, so the change and the reading both get this output.
  p.tool_answers.insert_or_assign("amixer", Result<ProcessOutput>(read));
  GadgetResult r = change_and_read_volume(p, VolumeChange::up, 0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.volume->percent, 70);
  ASSERT_EQ(p.tool_runs.size(), 2u);
  EXPECT_EQ(p.tool_runs[0].argv, (std::vector<std::string>{"amixer", "-q", "sset", "Master", "10%+"}));
  EXPECT_EQ(p.tool_runs[1].argv, (std::vector<std::string>{"amixer", "sget", "Master"}));
  // With a time limit, a mixer that hangs can't hold up the gadget for ever.
  EXPECT_GT(p.tool_runs[0].time_limit.count(), 0);
  p.tool_answers.clear();
  // With no answer for amixer the tool counts as not installed, which is reported apart from other
  // failures.
  EXPECT_TRUE(change_and_read_volume(p, VolumeChange::mute, 0).volume_tool_missing);
}

TEST(GadgetTools, KeepAwakeIsTiedToThisProgram) {
  FakePlatform p;
  // The inhibitor holds for as long as the command it wraps is running. timeout ends that command
  // after 7200 seconds, and tail ends it sooner if process 4242 goes away, so the hold can't
  // outlive the program.
  EXPECT_EQ(keep_awake_args(4242, 7200),
            (std::vector<std::string>{"systemd-inhibit", "--what=idle:sleep", "--who=Zeppik", "--why=Coffee break",
                                      "--mode=block", "timeout", "7200", "tail", "--pid=4242", "-f", "/dev/null"}));
  auto k = spawn_keep_awake(p, std::nullopt);
  ASSERT_TRUE(k);
  EXPECT_TRUE(k->child);
  EXPECT_TRUE(k->saver_held);
  end_keep_awake(p, *k);
  // One suspend and one release: ending the hold must undo the screen saver part as well as the
  // child process.
  EXPECT_EQ(p.saver_suspends, (std::vector<bool>{true, false}));
  // Without systemd-inhibit the screen saver alone is held off.
  p.missing_tools = {"systemd-inhibit"};
  k = spawn_keep_awake(p, 600);
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->child);
  EXPECT_TRUE(k->saver_held);
}

TEST(GadgetTools, RecentFilesNewestFirstWithinTwoWeeks) {
  TempDir dir;
  for (const char* f : {"a.txt", "b.txt", "old.txt", ".hidden/x.txt", "node_modules/m.js"}) put(dir.path() / f, "x");
  const std::string d = dir.path().string();
  const std::string xbel = "<xbel>\n"
                           "<bookmark href=\"file://" + d + "/a.txt\" added=\"2026-03-01T10:00:00Z\" modified=\"2026-03-01T10:00:00Z\">\n"
                           "<bookmark href=\"file://" + d + "/b.txt\" modified=\"2026-03-02T10:00:00.5Z\" visited=\"2026-03-02T11:00:00Z\">\n"
                           "<bookmark href=\"file://" + d + "/old.txt\" modified=\"2026-01-01T10:00:00Z\">\n"
                           "<bookmark href=\"file://" + d + "/.hidden/x.txt\" modified=\"2026-03-02T10:00:00Z\">\n"
                           "<bookmark href=\"file://" + d + "/node_modules/m.js\" modified=\"2026-03-02T10:00:00Z\">\n"
                           "<bookmark href=\"file://" + d + "/gone.txt\" modified=\"2026-03-02T10:00:00Z\">\n"
                           "<bookmark href=\"https://example.com/\" modified=\"2026-03-02T10:00:00Z\">\n</xbel>\n";
  // Two weeks before 3 March is 17 February, so old.txt from 1 January drops out. The files under
  // .hidden and node_modules, the missing gone.txt and the web address are left out too. b.txt was
  // changed a day after a.txt and comes first.
  EXPECT_EQ(recent_files_from_xbel(xbel, march_3_2026_140509(), 5),
            (std::vector<std::string>{d + "/b.txt", d + "/a.txt"}));
}

// ---- the gadget act ----

struct ActRig {
  // The act's host over the rig: lines and copies are recorded; sounds, the flash, offers and sleep are not looked at.
  struct Host final : GadgetHost {
    explicit Host(ActRig& r) : r(r) {}
    void say(std::string s) override { r.said.push_back(std::move(s)); }
    void say_casually(std::string_view s) override { r.said.emplace_back(s); }
    void effect(std::string_view, float) override {}
    void shutter() override {}
    void offer_files(std::vector<std::string>) override {}
    bool copy(const std::string& s) override {
      r.copied.push_back(s);
      return true;
    }
    void sleep_display() override {}
    // Refers back to the rig that holds this host, so a rig has to stay where it was built: a
    // copy's host would still record into the first one.
    ActRig& r;
  };
  std::shared_ptr<FakePlatform> p = std::make_shared<FakePlatform>();
  std::vector<std::string> said;
  std::vector<std::string> copied;
  float facing = 1;
  Host h{*this};
  ActRig() {
    h.platform = p;
    h.displays = {{0, 64, 0, 0, 48, 48}};
    h.facing = &facing;
  }
  // Frames of 1/30 s until the run ends (or ten seconds of frames pass).
  void play(GadgetRun& run) {
    // 300 frames of 1/30 s are ten seconds of the rig's time, a bound that stops a run that never
    // finishes from hanging the test.
    for (int i = 0; i < 300 && !run.finished; ++i) {
      h.now += 1.0f / 30;
      drive_gadgets(run, h, 1.0f / 30);
      // The rig's clock is only counted up, so while a job is under way some real time has to pass
      // for it to finish.
      if (run.job) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST(GadgetAct, CameraHidesTheCharacterAndReportsTheFolder) {
  ActRig rig;
  TempDir dir;
  rig.h.pictures = dir.path() / "Pictures";
  rig.p->capture_colour = std::array<uint8_t, 3>{1, 2, 3};
  GadgetRun run;
  run.request.kind = GadgetKind::camera;
  bool hidden_seen = false;
  // The frames are stepped here and not through play(), because the character is hidden only for
  // part of the run and that has to be looked at after each frame.
  for (int i = 0; i < 300 && !run.finished; ++i) {
    rig.h.now += 1.0f / 30;
    drive_gadgets(run, rig.h, 1.0f / 30);
    hidden_seen |= run.hidden;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(hidden_seen);
  EXPECT_FALSE(run.hidden);
  ASSERT_EQ(rig.said.size(), 1u);
  EXPECT_EQ(rig.said[0], "Got it! Saved to your Pictures.");
  EXPECT_GE(run.elapsed, 2.6f);
}

TEST(GadgetAct, MagnifyingGlassCountsDownAndCopiesTheCode) {
  ActRig rig;
  rig.p->capture_colour = std::array<uint8_t, 3>{255, 136, 0};
  rig.h.pointer = PointF{10, 10};
  GadgetRun run;
  run.request.kind = GadgetKind::magnifying_glass;
  rig.play(run);
  // The count is spoken before the pick, and the line with the code comes once the copy has
  // succeeded; the rig's copy always reports success.
  EXPECT_EQ(rig.said, (std::vector<std::string>{"2...", "1...", "That's #FF8800: copied to your clipboard!"}));
  EXPECT_EQ(rig.copied, (std::vector<std::string>{"#FF8800"}));
  EXPECT_EQ(rig.facing, -1);  // the pointer is left of the character
  EXPECT_GE(run.elapsed, 4.6f);
}

TEST(GadgetAct, VolumeWithoutAmixerSaysSo) {
  ActRig rig;
  GadgetRun run;
  run.request.kind = GadgetKind::volume;
  rig.play(run);
  // The rig's platform has no answer set for amixer, so the act ends with this one line and no
  // volume level.
  EXPECT_EQ(rig.said, (std::vector<std::string>{kNoVolumeLine}));
}

}  // namespace
}  // namespace zeppik::tools
