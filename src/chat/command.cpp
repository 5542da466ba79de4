#include "src/chat/command.h"

namespace zeppik::chat {

BoxedCommand::BoxedCommand() : p_(std::make_unique<Command>()) {}
BoxedCommand::BoxedCommand(Command c) : p_(std::make_unique<Command>(std::move(c))) {}
BoxedCommand::BoxedCommand(const BoxedCommand& o) : p_(std::make_unique<Command>(o.p_ ? *o.p_ : Command{})) {}
BoxedCommand& BoxedCommand::operator=(const BoxedCommand& o) {
  if (this != &o) p_ = std::make_unique<Command>(o.p_ ? *o.p_ : Command{});
  return *this;
}
BoxedCommand::~BoxedCommand() = default;
bool operator==(const BoxedCommand& a, const BoxedCommand& b) {
  if (!a.p_ || !b.p_) return a.p_ == b.p_;
  return *a.p_ == *b.p_;
}

namespace {
constexpr std::string_view kNames[] = {
    "Run", "Walk", "Jump", "TurnAround", "FetchDockApp", "StartActivity", "HoldProp", "ThrowProp",
    "ListHeldProps", "GetUp", "Stroll", "PeekWindow", "ClimbWindow", "HopWindows", "ChasePointer", "PlayBall",
    "StopBall", "AddReminder", "StartWorkTimer", "SetHealthNudge", "CancelAllReminders", "CancelReminder",
    "CancelTimer", "ListReminders", "StartWeather", "StopWeather", "StopEverything", "SetMode", "DescribeMode",
    "StartTour", "SnoozeReminder", "RunConfirmed", "RandomEvent", "DustPuff", "StartRide", "PlaySport",
    "PlaySportYourTurn", "PlayGame", "DockPrank", "PushWindow", "StartAct", "GoToDesk", "SetUserName",
    "SetTalking", "SetCharacterName", "SetQuietMode", "StartFocus", "AddTodo", "TickOffTodo", "ListTodos",
    "AddNote", "OpenVault", "SignInWebsite", "CallApi", "ListNotes", "ForgetNote", "DueSoon", "MorningBriefing",
    "WrapUp", "OpenMeetingLink", "WatchCalendar", "ComingUp", "SetHelperOption", "ScreenTime", "SetSound",
    "SetDarkMode", "SleepDisplay", "FindFile", "OpenFoundFile", "OpenFolder", "Stopwatch", "LogWater",
    "WaterCount", "MoodSummary", "GratitudeList", "AddJournalEntry", "PlayQuirk", "SetCalm", "PetCommand",
    "FriendCommand", "PlayTagWithFriend", "ChangeLook", "FlyAcross", "GoHome", "Lasso", "Shoot",
    "SetCloseWeapon", "WindowSetups", "MacJob", "Presentation", "DeskItems", "AnswerSaveDialog", "Lookout",
    "OpenAccessibilitySettings", "SetHome", "HideAndSeek", "SoFarSummary", "WindowKick", "LiftWindow",
    "LiftAllTheWay", "PlayQuirkAny"};
static_assert(std::size(kNames) == 101);
}  // namespace

std::string_view command_name(const Command& c) { return kNames[c.arm.index()]; }

}  // namespace zeppik::chat
