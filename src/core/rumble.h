// What the controllers feel: a short pulse when the ship is hit, a long one when a stage boss
// falls. Like a sound effect it changes nothing in the game; it never plays in a replay, where
// the hands on the pad are not the ones that flew.
#pragma once

enum RumbleEvent { RUMBLE_SHIP_HIT = 0, RUMBLE_BOSS_DOWN = 1, RUMBLE_EVENT_COUNT };
void rumble_for(int event);
