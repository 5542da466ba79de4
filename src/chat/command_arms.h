#pragma once
// The names of the command record's arms, in the order of their numbers, and their declarations: enough for a header that
// names the arms without needing their payloads (src/chat/command.h defines them).

// Every arm in number order, for code that must name them all: FIRST(Run) NEXT(Walk) ... NEXT(PlayQuirkAny).
#define ZEPPIK_COMMAND_ARMS(FIRST, NEXT) FIRST(Run) NEXT(Walk) NEXT(Jump) NEXT(TurnAround) NEXT(FetchDockApp) \
  NEXT(StartActivity) NEXT(HoldProp) NEXT(ThrowProp) NEXT(ListHeldProps) NEXT(GetUp) NEXT(Stroll) \
  NEXT(PeekWindow) NEXT(ClimbWindow) NEXT(HopWindows) NEXT(ChasePointer) NEXT(PlayBall) NEXT(StopBall) \
  NEXT(AddReminder) NEXT(StartWorkTimer) NEXT(SetHealthNudge) NEXT(CancelAllReminders) NEXT(CancelReminder) \
  NEXT(CancelTimer) NEXT(ListReminders) NEXT(StartWeather) NEXT(StopWeather) NEXT(StopEverything) \
  NEXT(SetMode) NEXT(DescribeMode) NEXT(StartTour) NEXT(SnoozeReminder) NEXT(RunConfirmed) NEXT(RandomEvent) \
  NEXT(DustPuff) NEXT(StartRide) NEXT(PlaySport) NEXT(PlaySportYourTurn) NEXT(PlayGame) NEXT(DockPrank) \
  NEXT(PushWindow) NEXT(StartAct) NEXT(GoToDesk) NEXT(SetUserName) NEXT(SetTalking) NEXT(SetCharacterName) \
  NEXT(SetQuietMode) NEXT(StartFocus) NEXT(AddTodo) NEXT(TickOffTodo) NEXT(ListTodos) NEXT(AddNote) \
  NEXT(OpenVault) NEXT(SignInWebsite) NEXT(CallApi) NEXT(ListNotes) NEXT(ForgetNote) NEXT(DueSoon) \
  NEXT(MorningBriefing) NEXT(WrapUp) NEXT(OpenMeetingLink) NEXT(WatchCalendar) NEXT(ComingUp) \
  NEXT(SetHelperOption) NEXT(ScreenTime) NEXT(SetSound) NEXT(SetDarkMode) NEXT(SleepDisplay) NEXT(FindFile) \
  NEXT(OpenFoundFile) NEXT(OpenFolder) NEXT(Stopwatch) NEXT(LogWater) NEXT(WaterCount) NEXT(MoodSummary) \
  NEXT(GratitudeList) NEXT(AddJournalEntry) NEXT(PlayQuirk) NEXT(SetCalm) NEXT(PetCommand) NEXT(FriendCommand) \
  NEXT(PlayTagWithFriend) NEXT(ChangeLook) NEXT(FlyAcross) NEXT(GoHome) NEXT(Lasso) NEXT(Shoot) \
  NEXT(SetCloseWeapon) NEXT(WindowSetups) NEXT(MacJob) NEXT(Presentation) NEXT(DeskItems) \
  NEXT(AnswerSaveDialog) NEXT(Lookout) NEXT(OpenAccessibilitySettings) NEXT(SetHome) NEXT(HideAndSeek) \
  NEXT(SoFarSummary) NEXT(WindowKick) NEXT(LiftWindow) NEXT(LiftAllTheWay) NEXT(PlayQuirkAny)

namespace zeppik::chat::cmd {
#define ZEPPIK_COMMAND_ARM_DECLARATION(Name) struct Name;
ZEPPIK_COMMAND_ARMS(ZEPPIK_COMMAND_ARM_DECLARATION, ZEPPIK_COMMAND_ARM_DECLARATION)
#undef ZEPPIK_COMMAND_ARM_DECLARATION
}  // namespace zeppik::chat::cmd
