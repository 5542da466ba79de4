#pragma once
// The work of each chat request, one overload per arm of chat::Command, each defined in the file of the functions it
// calls. The executor visits a command with these: an arm without an overload here does not compile, and one
// declared here but defined nowhere does not link. Cheap to include: it names the records and needs none of them.
#include "src/chat/command_arms.h"

namespace zeppik {

struct AppState;
struct ChatSide;

// The character's moves, props, quirks, companions, home and the focus time (src/app/moves_commands.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Run& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Walk& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Jump& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::TurnAround& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartActivity& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::HoldProp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ThrowProp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ListHeldProps& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::GetUp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Stroll& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ChasePointer& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlayBall& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StopBall& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::DustPuff& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlayQuirk& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlayQuirkAny& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PetCommand& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::FriendCommand& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlayTagWithFriend& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::FlyAcross& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::GoHome& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetHome& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::HideAndSeek& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::FetchDockApp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::WindowKick& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartFocus& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SoFarSummary& a);

// Acts, the surprise and the stop of everything (src/app/acts_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StopWeather& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StopEverything& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::RandomEvent& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartAct& a);

// The weather (src/app/weather_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartWeather& a);

// Sports and games (src/app/games_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlaySport& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlaySportYourTurn& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PlayGame& a);

// The modes and the desk (src/app/modes_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::GoToDesk& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetMode& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::DescribeMode& a);

// The windows the character handles (src/app/window_tools_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::DockPrank& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PeekWindow& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ClimbWindow& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::HopWindows& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::PushWindow& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::WindowSetups& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::LiftWindow& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::LiftAllTheWay& a);

// The vault (src/app/vault_commands.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::OpenVault& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SignInWebsite& a);

// The web calls (src/app/web_calls_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::CallApi& a);

// The desk tools: sound, display, gadgets, the broom and the desk items (src/app/desk_tools_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetSound& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SleepDisplay& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::MacJob& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Presentation& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::DeskItems& a);

// The file search and the desktop's settings (src/app/desktop_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::FindFile& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::OpenFoundFile& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::OpenAccessibilitySettings& a);

// The user's folders (src/app/files_commands.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::OpenFolder& a);

// The lasso (src/app/home_tricks_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Lasso& a);

// The Sharpshooter and the save dialog (src/app/sharpshooter_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Shoot& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::AnswerSaveDialog& a);

// The lookout (src/app/lookout_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Lookout& a);

// The settings (src/app/settings_commands.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetDarkMode& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetCloseWeapon& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetUserName& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetTalking& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetCharacterName& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetQuietMode& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetHelperOption& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetCalm& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ChangeLook& a);

// The welcome tour (src/app/app_window_commands.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartTour& a);

// Reminders, timers, to-dos and notes (src/app/tasks_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::AddReminder& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartWorkTimer& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SetHealthNudge& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::CancelAllReminders& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::CancelReminder& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::CancelTimer& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ListReminders& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::SnoozeReminder& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::AddTodo& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::TickOffTodo& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ListTodos& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::AddNote& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ListNotes& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ForgetNote& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::DueSoon& a);

// The day's helpers (src/app/day_pass.cpp).
void carry_out(AppState& app, ChatSide& side, const chat::cmd::MorningBriefing& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::WrapUp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::OpenMeetingLink& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::WatchCalendar& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ComingUp& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::ScreenTime& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::Stopwatch& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::LogWater& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::WaterCount& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::MoodSummary& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::GratitudeList& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::AddJournalEntry& a);

// The executor's own (src/app/commands.cpp): a ride that waits on the queue while the character is busy, and a
// request the user confirmed, carried out without the busy question.
void carry_out(AppState& app, ChatSide& side, const chat::cmd::StartRide& a);
void carry_out(AppState& app, ChatSide& side, const chat::cmd::RunConfirmed& a);

}  // namespace zeppik
