// Partner pods: the order partners are offered in, the pods' flight, docking and exchange.
#include <cstdlib>

#include "core/game_session.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/media.h"
#include "player/player.h"
#include "player/player_internal.h"

namespace {

enum PodPhase : int32_t { POD_ENTERING = 0, POD_WAITING = 1, POD_LEAVING = 2 };
enum PodState : int32_t { POD_NEW = 1, POD_FLYING = 2, POD_DOCKED = 3 };

constexpr int32_t kPodSpeed = 40;
constexpr int32_t kPodBrakeX = -160 * 1024;     // it starts braking 160 pixels left of centre
constexpr int32_t kPodWaitFrames = 150;
constexpr int32_t kPodGoneX = (320 + 30) * 1024;
constexpr int32_t kDockFrames = 190;

// Up to four tries from n for a partner that is not docked and still alive; 0 when none.
int16_t next_available(int16_t n) {
    for (int tries = 0; tries < 4; ++tries) {
        if (n > 4 || n < 1) n = 1;
        if (n != game.docked_partner && game.partner_hp[n] > 0) return n;
        n = static_cast<int16_t>(n + 1);
    }
    return 0;
}

void start_pod(GameObject* pod) {
    pod->trail = 0;
    pod->state = POD_FLYING;
    pod->ticks = 0;
    pod->speed = kPodSpeed;
    for (int i = 0; i <= 5; ++i) pod->work[i] = 0;
    pod->angle = 0;
}

// The pod flies in, brakes to a stop where it can be caught, waits, then speeds off.
void fly_pod(GameObject* pod) {
    pod->ticks = (pod->ticks + 1) % 65535;
    pod->vx = pod->speed * cos_table[pod->angle];
    pod->x += pod->vx;
    if (game.dock_timer > 0) {   // a docking cut-in sends every other pod away
        pod->work[0] = POD_LEAVING;
        pod->trail = 0;
    }
    switch (pod->work[0]) {
    case POD_ENTERING:
        if (pod->x > kPodBrakeX) pod->work[0] = POD_WAITING;
        break;
    case POD_WAITING:
        pod->speed -= 1;
        if (pod->speed < 0) {
            pod->speed = 0;
            pod->trail = 1;
        }
        if (pod->speed == 0) pod->work[1] += 1;
        if (pod->work[1] > kPodWaitFrames) {
            pod->work[0] = POD_LEAVING;
            pod->trail = 0;
        }
        break;
    case POD_LEAVING:
        pod->speed += 1;
        break;
    default:
        break;
    }
    pod->anim_frame = 0;
}

bool ship_touches(const GameObject* pod) {
    const GameObject& p = player;
    return std::abs(pod->x - p.x) < (p.box1_hw + pod->box1_hw) * 1024 &&
           std::abs(pod->y - p.y) < (p.box1_hh + pod->box1_hh) * 1024;
}

// Docking takes the pod's partner; a partner already docked climbs into the pod and leaves.
void try_docking(GameObject* pod) {
    if (pod->trail != 1 || game.dock_timer != 0 || game.death_timer != 0 || !ship_touches(pod)) return;
    player.work[CHARGE] = player.work[CHARGE_FLASH] = player.work[RELEASE] = 0;
    const int32_t previous = game.docked_partner;
    game.previous_partner = previous;
    game.special_timer = 0;
    if (pod->type > 3) return;
    game.docked_partner = static_cast<int32_t>(pod->type) + 1;
    game.special_ready = 1;
    cycle_stock(game.docked_partner);
    game.dock_timer = kDockFrames;
    pod->trail = 0;
    pod->work[0] = POD_LEAVING;
    if (previous == PARTNER_NONE) pod->state = POD_DOCKED;
    else pod->type = static_cast<uint32_t>(previous - 1);
}

}  // namespace

void cycle_stock(int32_t mode) {
    const int16_t offer_next = static_cast<int16_t>(game.offer_next);
    if (offer_next == 0) return;   // no partner left to offer
    int16_t n;
    if (mode == 0) n = static_cast<int16_t>(game.offer_after + 1);
    else if (mode >= 1 && mode <= 9999) n = static_cast<int16_t>(game.docked_partner + 1);
    else if (mode == 10000) n = static_cast<int16_t>(offer_next + 1);
    else n = offer_next;
    n = next_available(n);
    if (n == 0) {
        game.offer_next = 0;
        game.offer_after = 0;
        return;
    }
    game.offer_next = n;
    // with one partner left both offers name it
    game.offer_after = next_available(static_cast<int16_t>(n + 1));
}

void update_pods() {
    walk_list(&pod_list, [](GameObject* pod) {
        game.pod_timer = 20;
        if (pod->state == POD_NEW) start_pod(pod);
        if (pod->state == POD_FLYING) {
            fly_pod(pod);
            try_docking(pod);
        }
        if (pod->state == POD_DOCKED || pod->x > kPodGoneX) pod->state = 0;
    });
}

void draw_pods() {
    for (GameObject* pod = pod_list.head; pod; pod = pod->next) {
        const int sx = pod->x / 1024 + 320;
        const int sy = pod->y / 1024 + 240;
        const int kind = static_cast<int>(pod->type);   // partner kind - 1
        draw_image(sx - 30, sy - 31, frame(FT_PARTNER_PORTRAIT, kind + 1));   // by partner kind
        if (pod->speed != 0 || game.stage_frame % 6 >= 4) continue;
        // while it waits: the partner's label and its remaining energy
        draw_image(sx + 33, sy - 16, frame(FT_SHIP_PARTS, 15 + kind));
        const int energy = (kind >= 0 && kind <= 3) ? game.partner_hp[kind + 1] : 0;
        if (energy > 0)
            draw_box(sx + 145, sy - 7, sx + 145 + energy, sy + 6, make_color(185, 255, 255), 1);
    }
}
