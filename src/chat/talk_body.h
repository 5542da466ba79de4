#pragma once
// The last stretch of the interpreter's chain: what the character does with its body (windows, ball, pointer,
// push-ups, dances, gestures, kicks, sleeping, sitting, hopping, climbing, peeking, wandering, thinking,
// stretching, waving, moving about) and the small talk it answers by itself.
#include <string_view>

#include "src/chat/talk_common.h"

namespace zeppik::chat {

// Every step takes the working text, its words and the message's random number.
StepResult push_window_step(std::string_view text, const Words& words, float r);
StepResult lift_window_step(std::string_view text, const Words& words, float r);
StepResult lift_all_the_way_step(std::string_view text, const Words& words, float r);
StepResult ball_step(std::string_view text, const Words& words, float r);
StepResult chase_pointer_step(std::string_view text, const Words& words, float r);
StepResult push_ups_step(std::string_view text, const Words& words, float r);
StepResult gestures_question_step(std::string_view text, const Words& words, float r);
StepResult moves_question_step(std::string_view text, const Words& words, float r);
StepResult dances_question_step(std::string_view text, const Words& words, float r);
StepResult dance_by_name_step(std::string_view text, const Words& words, float r);
StepResult activity_by_name_step(std::string_view text, const Words& words, float r);
StepResult gesture_step(std::string_view text, const Words& words, float r);
StepResult kick_step(std::string_view text, const Words& words, float r);
StepResult get_up_step(std::string_view text, const Words& words, float r);
StepResult sleep_step(std::string_view text, const Words& words, float r);
StepResult sit_step(std::string_view text, const Words& words, float r);
StepResult groove_step(std::string_view text, const Words& words, float r);
StepResult window_hopping_step(std::string_view text, const Words& words, float r);
StepResult climb_step(std::string_view text, const Words& words, float r);
StepResult peek_step(std::string_view text, const Words& words, float r);
StepResult look_around_step(std::string_view text, const Words& words, float r);
StepResult wander_step(std::string_view text, const Words& words, float r);
StepResult think_step(std::string_view text, const Words& words, float r);
StepResult stretch_step(std::string_view text, const Words& words, float r);
StepResult wave_step(std::string_view text, const Words& words, float r);
StepResult run_step(std::string_view text, const Words& words, float r);
StepResult walk_step(std::string_view text, const Words& words, float r);
StepResult jump_step(std::string_view text, const Words& words, float r);
StepResult turn_around_step(std::string_view text, const Words& words, float r);
StepResult greeting_step(std::string_view text, const Words& words, float r);
StepResult how_are_you_step(std::string_view text, const Words& words, float r);
StepResult name_question_step(std::string_view text, const Words& words, float r);
StepResult goodbye_step(std::string_view text, const Words& words, float r);
StepResult thanks_step(std::string_view text, const Words& words, float r);
StepResult compliment_step(std::string_view text, const Words& words, float r);
StepResult help_step(std::string_view text, const Words& words, float r);

// Steps 55 to 90 in chain order (for callers that run the stretch as one block).
StepResult body_and_small_talk_steps(std::string_view text, const Words& words, float r);

extern const std::string_view kHelpReply;

}  // namespace zeppik::chat
