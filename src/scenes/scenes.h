// The scenes around the stages. Each runs its own frame loop and returns when done.
#pragma once

void run_opening();
void run_title();
void run_dialogue();
void run_demo();
void run_ending();
void run_score_screen();
