// The scenes around the stages. Each runs its own frame loop and returns when done.
#pragma once
#include <string>

void run_opening();
void run_title();
void run_dialogue();
// What a dialogue changes in the play: the speaker's talk count (a playback that does not show
// the dialogue still counts it). Returns the speaker.
int count_dialogue_talk();
void run_demo();
void run_ending();
// new_record: this play has just beaten the difficulty's best score.
void run_score_screen(bool new_record = false);
// The options screen over a backdrop (the title's, or the paused stage's frozen picture).
// Returns 1 when it was left by Escape or a closed window, 0 when the player went back.
int run_options_screen(void (*draw_backdrop)());
// The pages on how to play, over a backdrop: left and right (or fire) turn them, X or Space
// closes them. Returns 1 when it was left by Escape or a closed window, 0 otherwise.
int run_how_to_play(void (*draw_backdrop)());
// Asked before the first play ever: 1 to see how to play first, 0 to start at once, -1 when
// Escape or a closed window came first.
int run_first_play_offer(void (*draw_backdrop)());
// The ten best plays of a difficulty (left and right show the others), over a backdrop.
// Returns 1 when it was left by Escape or a closed window, 0 when the player went back.
int run_score_table_screen(int difficulty, void (*draw_backdrop)());

// The list of kept plays (replays/ of the records folder), over a backdrop. Returns 1 when it was
// left by Escape or a closed window, 0 otherwise; a play chosen to be watched is then taken with
// take_chosen_replay ("" when none was).
int run_replay_browser(void (*draw_backdrop)());
std::string take_chosen_replay();
bool replay_chosen();
// After a play watched from the list, the next title opens the list again at the same line.
void reopen_replay_list();
bool replay_list_to_reopen();

// The dialogue's text strips for the coming stage: by speaker (the docked partner, 0 = the
// pilot alone), partners alive and the speaker's talk count; second 0 = no second strip.
struct DialogueStrips { int first, second; };
DialogueStrips choose_dialogue_strips(int stage, int speaker, int alive, int talk_count);

// Scene pictures cut by the layout table (the menu cells of FT_TITLE and FT_LABEL are indexed
// by the kTitle* and kLabel* constants of core/sheet_layout.h).
// FT_LOGO: 0..2 the logo frames, 3..5 the small frames, 5 + n the picture piece n = 1..5.
constexpr int kLogoFrame = 0;
constexpr int kLogoSmall = 3;
constexpr int kLogoPiece = 5;
