// Shared between the ship, the pods, the firing and the shot table; not for other areas.
#pragma once
#include <cstdint>

// Sound effects the player side plays (numbers of the sound catalogue).
enum PlayerSound : int {
    SE_HIT = 1, SE_BAK1 = 2, SE_BAK2 = 5, SE_SHOT = 8, SE_GURE = 9, SE_CHARGE = 10,
    SE_ROCKET_SHT = 18, SE_ROCKET_CRG = 19, SE_ROCKET_BOM = 20,
    SE_NEEDLE_SHT = 21, SE_NEEDLE_CRG = 22, SE_NEEDLE_BOM = 23,
    SE_THUNDER_SHT = 24, SE_THUNDER_CRG = 25, SE_THUNDER_BOM = 26,
    SE_DRILL_SHT = 27, SE_DRILL_CRG = 28, SE_DRILL_BOM = 29, SE_PUNCH = 30
};

constexpr int32_t kShipHp = 90;
constexpr int32_t kPartnerHp = 36;
constexpr int32_t kTitleFrames = 150;      // the ship idles while the stage title shows

// Ship work words.
enum ShipWork : int { CHARGE = 0, CHARGE_FLASH = 1, RELEASE = 2, PROXIMITY = 4 };

// Drawn after rows 12..115 of the shot table.
void draw_drill_effects();
// Screen pixel of a ship-relative drawing position.
int32_t ship_screen_x();
int32_t ship_screen_y();
