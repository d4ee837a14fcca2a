// A simple autopilot for headless plays: holds fire, steers toward targets, sidesteps shots.
#pragma once

// The input byte for the coming frame, decided from the game state alone (so runs repeat).
int autopilot_input();
