#pragma once
// The request record the chat engine, the menus and the app window hand to the command executor: one type,
// 101 arms, each with its own payload. The arm number is the arm's place in ZEPPIK_COMMAND_ARMS.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/chat/command_arms.h"
#include "src/chat/talk_desk.h"
#include "src/chat/talk_windows.h"
#include "src/memory/todo.h"

namespace zeppik::chat {

struct Command;

// An owned command that copies deeply.
class BoxedCommand {
 public:
  BoxedCommand();
  explicit BoxedCommand(Command c);
  BoxedCommand(const BoxedCommand& o);
  BoxedCommand(BoxedCommand&&) noexcept = default;
  BoxedCommand& operator=(const BoxedCommand& o);
  BoxedCommand& operator=(BoxedCommand&&) noexcept = default;
  ~BoxedCommand();
  const Command& get() const { return *p_; }
  Command& get() { return *p_; }
  friend bool operator==(const BoxedCommand& a, const BoxedCommand& b);

 private:
  std::unique_ptr<Command> p_;
};

// A text that lives for the whole run (a constant word chosen by a parser).
using StaticText = std::string_view;

// The web call of arm 53: a complete call, the name of a to-do's call, or a message to say instead.
struct WebCallByName { std::string title; friend bool operator==(const WebCallByName&, const WebCallByName&) = default; };
struct WebCallMessage { std::string text; friend bool operator==(const WebCallMessage&, const WebCallMessage&) = default; };
using WebCallRequest = std::variant<ApiCall, WebCallByName, WebCallMessage>;

// Sub-records of the look, gadget and desk-item arms (the shooting, lasso, window and dialog records come with
// their readers).
struct LookChange {
  std::vector<std::pair<std::uint8_t, std::uint32_t>> items;  // (look variant, value)
  friend bool operator==(const LookChange&, const LookChange&) = default;
};
struct GadgetJob {
  std::uint8_t kind = 0;
  std::uint32_t seconds = 0;
  friend bool operator==(const GadgetJob&, const GadgetJob&) = default;
};
struct DeskItemsRequest {
  std::uint8_t kind = 0;
  std::optional<std::string> text;
  friend bool operator==(const DeskItemsRequest&, const DeskItemsRequest&) = default;
};

namespace cmd {
#define ZEPPIK_EMPTY_ARM(Name) \
  struct Name { friend bool operator==(const Name&, const Name&) = default; };
#define ZEPPIK_ARM(Name, ...) \
  struct Name { __VA_ARGS__; friend bool operator==(const Name&, const Name&) = default; };

ZEPPIK_EMPTY_ARM(Run)                                         // 0
ZEPPIK_EMPTY_ARM(Walk)                                        // 1
ZEPPIK_EMPTY_ARM(Jump)                                        // 2
ZEPPIK_EMPTY_ARM(TurnAround)                                  // 3
ZEPPIK_ARM(FetchDockApp, std::string app)                     // 4
ZEPPIK_ARM(StartActivity, std::uint8_t kind = 0; std::uint8_t variant = 0)  // 5
ZEPPIK_ARM(HoldProp, std::int32_t prop = -1; std::uint32_t extra = 0)       // 6
ZEPPIK_EMPTY_ARM(ThrowProp)                                   // 7
ZEPPIK_EMPTY_ARM(ListHeldProps)                               // 8
ZEPPIK_EMPTY_ARM(GetUp)                                       // 9
ZEPPIK_EMPTY_ARM(Stroll)                                      // 10
ZEPPIK_ARM(PeekWindow, std::string app)                       // 11
ZEPPIK_ARM(ClimbWindow, std::string app)                      // 12
ZEPPIK_EMPTY_ARM(HopWindows)                                  // 13
ZEPPIK_EMPTY_ARM(ChasePointer)                                // 14
ZEPPIK_EMPTY_ARM(PlayBall)                                    // 15
ZEPPIK_EMPTY_ARM(StopBall)                                    // 16
ZEPPIK_ARM(AddReminder, std::string text; float seconds = 0; bool at_clock_time = false)  // 17
ZEPPIK_EMPTY_ARM(StartWorkTimer)                              // 18
ZEPPIK_ARM(SetHealthNudge, std::uint8_t which = 0; bool on = false)  // 19
ZEPPIK_EMPTY_ARM(CancelAllReminders)                          // 20
ZEPPIK_ARM(CancelReminder, std::string text)                  // 21
ZEPPIK_ARM(CancelTimer, float seconds = 0)                    // 22
ZEPPIK_EMPTY_ARM(ListReminders)                               // 23
ZEPPIK_ARM(StartWeather, std::uint8_t effect = 0)             // 24
ZEPPIK_EMPTY_ARM(StopWeather)                                 // 25
ZEPPIK_EMPTY_ARM(StopEverything)                              // 26
ZEPPIK_ARM(SetMode, std::uint8_t mode = 0)                    // 27
ZEPPIK_EMPTY_ARM(DescribeMode)                                // 28
ZEPPIK_EMPTY_ARM(StartTour)                                   // 29
ZEPPIK_ARM(SnoozeReminder, float seconds = 600)               // 30
ZEPPIK_ARM(RunConfirmed, BoxedCommand command)                // 31
ZEPPIK_ARM(RandomEvent, StaticText label)                     // 32
ZEPPIK_EMPTY_ARM(DustPuff)                                    // 33
ZEPPIK_ARM(StartRide, std::uint8_t ride = 0)                  // 34
ZEPPIK_ARM(PlaySport, std::uint8_t sport = 0)                 // 35
ZEPPIK_ARM(PlaySportYourTurn, std::uint8_t sport = 0)         // 36
ZEPPIK_ARM(PlayGame, std::uint8_t game = 0)                   // 37
ZEPPIK_EMPTY_ARM(DockPrank)                                   // 38
ZEPPIK_ARM(PushWindow, std::string app)                       // 39
// `kind` picks the kind of an act that has several (the trip's car, plane, swim or balloon); none: the act picks.
ZEPPIK_ARM(StartAct, std::uint8_t act = 0; std::optional<std::uint8_t> kind = std::nullopt)  // 40
ZEPPIK_ARM(GoToDesk, bool arrive = true)                      // 41
ZEPPIK_ARM(SetUserName, std::string name)                     // 42
ZEPPIK_ARM(SetTalking, bool on = true)                        // 43
ZEPPIK_ARM(SetCharacterName, std::string name)                // 44
ZEPPIK_ARM(SetQuietMode, bool on = true)                      // 45
ZEPPIK_ARM(StartFocus, float seconds = 1500)                  // 46
ZEPPIK_ARM(AddTodo, std::string text)                         // 47
ZEPPIK_ARM(TickOffTodo, std::string text)                     // 48
ZEPPIK_EMPTY_ARM(ListTodos)                                   // 49
ZEPPIK_ARM(AddNote, std::string text)                         // 50
// action: 0 open, 1 open on a search for `text`, 2 open the new-login form for the site `text`, 3 lock.
ZEPPIK_ARM(OpenVault, std::uint8_t action = 0; std::string text)  // 51
ZEPPIK_ARM(SignInWebsite, std::string site)                   // 52
ZEPPIK_ARM(CallApi, WebCallRequest request)                   // 53
ZEPPIK_EMPTY_ARM(ListNotes)                                   // 54
ZEPPIK_ARM(ForgetNote, std::string text)                      // 55
ZEPPIK_EMPTY_ARM(DueSoon)                                     // 56
ZEPPIK_EMPTY_ARM(MorningBriefing)                             // 57
ZEPPIK_EMPTY_ARM(WrapUp)                                      // 58
ZEPPIK_EMPTY_ARM(OpenMeetingLink)                             // 59
ZEPPIK_ARM(WatchCalendar, bool on = true)                     // 60
ZEPPIK_ARM(ComingUp, bool tomorrow = false; std::int8_t weekday = -1)  // 61: the next hours, or one day
ZEPPIK_ARM(SetHelperOption, StaticText key; bool on = true)   // 62
ZEPPIK_EMPTY_ARM(ScreenTime)                                  // 63
ZEPPIK_ARM(SetSound, std::uint8_t action = 0; std::uint8_t level = 0)  // 64
ZEPPIK_ARM(SetDarkMode, std::uint8_t choice = 0)              // 65
ZEPPIK_EMPTY_ARM(SleepDisplay)                                // 66
ZEPPIK_ARM(FindFile, std::string query)                       // 67
ZEPPIK_ARM(OpenFoundFile, std::uint64_t index = 1)            // 68
ZEPPIK_ARM(OpenFolder, StaticText folder)                     // 69
ZEPPIK_ARM(Stopwatch, std::uint8_t action = 0)                // 70
ZEPPIK_EMPTY_ARM(LogWater)                                    // 71
ZEPPIK_EMPTY_ARM(WaterCount)                                  // 72
ZEPPIK_EMPTY_ARM(MoodSummary)                                 // 73
ZEPPIK_EMPTY_ARM(GratitudeList)                               // 74
ZEPPIK_ARM(AddJournalEntry, std::string text)                 // 75
ZEPPIK_ARM(PlayQuirk, std::uint8_t kind = 0)                  // 76
ZEPPIK_ARM(SetCalm, bool playful = false)                     // 77
ZEPPIK_ARM(PetCommand, std::uint8_t action = 0)               // 78
ZEPPIK_ARM(FriendCommand, std::uint8_t action = 0)            // 79
ZEPPIK_EMPTY_ARM(PlayTagWithFriend)                           // 80
ZEPPIK_ARM(ChangeLook, LookChange look)                       // 81
ZEPPIK_EMPTY_ARM(FlyAcross)                                   // 82
ZEPPIK_EMPTY_ARM(GoHome)                                      // 83
ZEPPIK_ARM(Lasso, LassoOrder request)                         // 84
ZEPPIK_ARM(Shoot, ShootOrder request)                         // 85
ZEPPIK_ARM(SetCloseWeapon, std::uint8_t weapon = 0)           // 86
ZEPPIK_ARM(WindowSetups, WindowOrder request)                 // 87
ZEPPIK_ARM(MacJob, GadgetJob job)                             // 88
ZEPPIK_ARM(Presentation, std::uint8_t action = 0)             // 89
ZEPPIK_ARM(DeskItems, DeskItemsRequest request)               // 90
ZEPPIK_ARM(AnswerSaveDialog, SaveDialogAnswer answer)          // 91
ZEPPIK_ARM(Lookout, std::uint8_t tool = 0)                    // 92
ZEPPIK_EMPTY_ARM(OpenAccessibilitySettings)                   // 93
ZEPPIK_ARM(SetHome, StaticText home)                          // 94
ZEPPIK_EMPTY_ARM(HideAndSeek)                                 // 95
ZEPPIK_EMPTY_ARM(SoFarSummary)                                // 96
ZEPPIK_ARM(WindowKick, bool flying = false)                   // 97
ZEPPIK_ARM(LiftWindow, std::string app)                       // 98
ZEPPIK_EMPTY_ARM(LiftAllTheWay)                               // 99
ZEPPIK_EMPTY_ARM(PlayQuirkAny)                                // 100

#undef ZEPPIK_EMPTY_ARM
#undef ZEPPIK_ARM
}  // namespace cmd

// The arm numbers, in list order: the number a command reports and the tag its payload is kept under.
#define ZEPPIK_COMMAND_ARM_ENUMERATOR(Name) Name,
enum class CommandArm : std::uint8_t { ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_ENUMERATOR, ZEPPIK_COMMAND_ARM_ENUMERATOR) };
#undef ZEPPIK_COMMAND_ARM_ENUMERATOR
#define ZEPPIK_COMMAND_ARM_COUNT(Name) +1
inline constexpr std::size_t kCommandArmCount = 0 ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_COUNT, ZEPPIK_COMMAND_ARM_COUNT);
#undef ZEPPIK_COMMAND_ARM_COUNT
static_assert(kCommandArmCount == 101);

// The arm number of each arm type; a type that is not an arm has none, so asking a command for it fails to compile.
template <typename A> struct ArmOf;
#define ZEPPIK_COMMAND_ARM_OF(Name) \
  template <> struct ArmOf<cmd::Name> { static constexpr CommandArm value = CommandArm::Name; };
ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_OF, ZEPPIK_COMMAND_ARM_OF)
#undef ZEPPIK_COMMAND_ARM_OF

// One command: the number of its arm and that arm's payload. The copies, the moves, the comparison and the one
// constructor per arm are defined once in command.cpp, each a switch over the arm number, so a unit which only passes
// commands around instantiates nothing over every arm. A command copies deeply and a moved-from command keeps its arm
// (its payload moved from). A default command is a Run.
struct Command {
  Command();
#define ZEPPIK_COMMAND_FROM_ARM(Name) Command(cmd::Name a);  // NOLINT: implicit from any arm
  ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_FROM_ARM, ZEPPIK_COMMAND_FROM_ARM)
#undef ZEPPIK_COMMAND_FROM_ARM
  Command(const Command& o);
  Command(Command&& o) noexcept;
  Command& operator=(const Command& o);
  Command& operator=(Command&& o) noexcept;
  ~Command();
  std::size_t number() const { return static_cast<std::size_t>(arm_); }
  template <typename A> bool is() const { return arm_ == ArmOf<A>::value; }
  template <typename A> const A* as() const { return is<A>() ? reinterpret_cast<const A*>(&payload_) : nullptr; }
  template <typename A> A* as() { return is<A>() ? reinterpret_cast<A*>(&payload_) : nullptr; }
  // Calls f with the payload of the command's arm. Only f's calls are instantiated, one per arm, so f must take
  // every arm: a missing one fails to compile.
  template <typename F> decltype(auto) visit(F&& f) const {
    switch (arm_) {
#define ZEPPIK_COMMAND_VISIT_ARM(Name) \
  case CommandArm::Name: return f(payload_.Name);
      ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_VISIT_ARM, ZEPPIK_COMMAND_VISIT_ARM)
#undef ZEPPIK_COMMAND_VISIT_ARM
    }
    __builtin_unreachable();
  }
  friend bool operator==(const Command& a, const Command& b);

 private:
  // The payloads share one place; `arm_` says which one lives there. Each member is named as its arm.
  union Payload {
    Payload() {}
    ~Payload() {}
#define ZEPPIK_COMMAND_PAYLOAD(Name) cmd::Name Name;
    ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_PAYLOAD, ZEPPIK_COMMAND_PAYLOAD)
#undef ZEPPIK_COMMAND_PAYLOAD
  };
  void construct_from(const Command& o);
  void construct_from(Command&& o) noexcept;
  void destroy() noexcept;

  CommandArm arm_;
  Payload payload_;
};

// A deep copy (every text, sub-record and box copied).
Command clone_command(const Command& c);

// The arm's name, for tests and diagnostics.
std::string_view command_name(const Command& c);

}  // namespace zeppik::chat
