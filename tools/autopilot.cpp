#include "autopilot.h"

#include <cstdlib>
#include <initializer_list>

#include "core/game_session.h"
#include "core/game_object.h"

namespace {

constexpr int kHomeX = -160;        // pixels: where the ship likes to sit
constexpr int kDeadZone = 6;        // pixels: close enough, stop steering
constexpr int kDangerAhead = 90;    // pixels: shots this far ahead are watched
constexpr int kDangerBand = 26;     // pixels: vertical distance that counts as on course

int frame_count = 0;

// Vertical pixel of the nearest live target ahead of the ship, or none.
bool find_target(int ship_x, int ship_y, int* target_y) {
    long best = -1;
    for (ObjectList* list : {&boss_list, &enemy_list}) {
        for (GameObject* e = list->head; e; e = e->next) {
            if (e->state != STATE_ACTIVE || e->scale < 99) continue;
            int ex = e->x / 1024, ey = e->y / 1024;
            if (ex < ship_x || ex > 330 || ey < -240 || ey > 240) continue;
            long d = long(ex - ship_x) * (ex - ship_x) + long(ey - ship_y) * (ey - ship_y);
            if (best < 0 || d < best) {
                best = d;
                *target_y = ey;
            }
        }
    }
    return best >= 0;
}

// +1 to dodge down, -1 to dodge up, 0 when no shot threatens.
int dodge_direction(int ship_x, int ship_y) {
    int threat = 0;
    int nearest = 1 << 30;
    for (GameObject* s = enemy_shot_list.head; s; s = s->next) {
        if (s->state == STATE_DEAD) continue;
        int sx = s->x / 1024, sy = s->y / 1024;
        int ahead = sx - ship_x;
        int dy = sy - ship_y;
        if (ahead < -20 || ahead > kDangerAhead || std::abs(dy) > kDangerBand) continue;
        int d = std::abs(ahead) + std::abs(dy);
        if (d < nearest) {
            nearest = d;
            threat = dy >= 0 ? -1 : 1;
            if (ship_y < -200) threat = 1;
            if (ship_y > 200) threat = -1;
        }
    }
    return threat;
}

}  // namespace

int autopilot_input() {
    ++frame_count;
    int ship_x = player.x / 1024, ship_y = player.y / 1024;
    int bits = 0;
    // Hold fire, letting go briefly now and then so charged shots go off too.
    if (frame_count % 150 < 140) bits |= IN_A;
    if (game.special_ready && boss_list.head && frame_count % 300 == 0) bits |= IN_B;

    int want_y = 0;
    find_target(ship_x, ship_y, &want_y);
    int dodge = dodge_direction(ship_x, ship_y);
    if (dodge != 0) want_y = ship_y + dodge * 40;

    if (want_y > ship_y + kDeadZone) bits |= IN_DOWN;
    else if (want_y < ship_y - kDeadZone) bits |= IN_UP;
    if (kHomeX > ship_x + kDeadZone) bits |= IN_RIGHT;
    else if (kHomeX < ship_x - kDeadZone) bits |= IN_LEFT;
    return bits;
}
