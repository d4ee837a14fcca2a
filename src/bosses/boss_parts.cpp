// The boss-part list: guns, covers, hatches and plates riding on a boss or a large ship. The
// player fights the owner; the parts follow it, fire, show damage and go when it goes.
#include "core/game_session.h"
#include "bosses/boss_behaviours.h"
#include "bosses/boss_common.h"
#include "bosses/bosses.h"
#include "core/fixed_math.h"
#include "core/images.h"
#include "platform/media.h"

namespace {

using PartBehaviour = void (*)(GameObject*);

PartBehaviour stage1_part(uint32_t type) {
    switch (type) {
    case 1: return boss1_cover;
    case 2: return boss1_front_gun;
    case 3: return boss1_rear_gun;
    default: return nullptr;
    }
}

PartBehaviour stage2_part(uint32_t type) {
    switch (type) {
    case 1: return boss2_fan_gun;
    case 2: return boss2_rear_gun;
    case 3: return boss2_nose_gun;
    case 4: return boss2_belly_pod;
    case 5: return midboss2_upper_pod;
    case 6: return midboss2_lower_pod;
    case 7: return boss2_cannon;
    case 8: return boss2_launcher;
    default: return nullptr;
    }
}

PartBehaviour stage3_part(uint32_t type) {
    switch (type) {
    case 1: return boss3_centre_turret;
    case 2: return boss3_side_turret;
    case 3: return boss3_bay_doors;
    case 4: return hatch_ship_lid;
    case 5: return midboss3_cover;
    case 6: return midboss3_spike;
    case 7: return follow_parent;
    case 8: return midboss3_flap;
    case 9: return follow_parent;
    case 10: return midboss3_turret;
    case 11: return midboss3_hatch;
    case 12: return midboss3_spinner;
    case 13: return boss3_hatch_low_l;
    case 14: return boss3_hatch_low_r;
    case 15: return boss3_hatch_high_l;
    case 16: return boss3_hatch_high_r;
    default: return nullptr;
    }
}

PartBehaviour stage4_part(uint32_t type) {
    switch (type) {
    case 1: return boss4_missile_rack;
    case 2: return boss4_fan_guns;
    case 3: return boss4_cluster_bay;
    case 4: return follow_parent;    // tanker pieces
    case 5: return follow_parent;
    case 6: return tanker4_spinner;
    case 7: return tanker4_gun;
    case 8: return follow_parent;    // the cruiser's deck
    case 9: return boss4_drill;
    default: return nullptr;
    }
}

PartBehaviour stage5_part(uint32_t type) {
    switch (type) {
    case 3: return boss5_bay;
    case 4: return boss5_spinner;
    case 5: return tanker5_bay;
    case 6: return midboss5_blade;
    case 7: return midboss5_deck_gun;
    case 8: return midboss5_blade;
    case 9: return midboss5_mast;
    case 10: return midboss5_bridge;
    case 11: return midboss5_turret;
    default: return nullptr;
    }
}

PartBehaviour stage6_part(uint32_t type) {
    switch (type) {
    case 1: return boss6_core1;
    case 2: return boss6_core2;
    case 3: return boss6_core3;
    case 4: return boss6_core4;
    case 5: return boss6_corner_light;
    default: return nullptr;
    }
}

PartBehaviour part_row(uint32_t type, int32_t stage) {
    switch (stage) {
    case 1: return stage1_part(type);
    case 2: return stage2_part(type);
    case 3: return stage3_part(type);
    case 4: return stage4_part(type);
    case 5: return stage5_part(type);
    case 6: return stage6_part(type);
    default: return nullptr;
    }
}

// The stage-1 boss's guns outlive its death throes and blow up themselves once it is removed.
bool ends_by_itself(uint32_t type, int32_t stage) { return stage == 1 && (type == 2 || type == 3); }

double draw_rotation(int32_t angle) { return wrap_angle(angle - 512) * 0.006135923151542559; }

}  // namespace

void run_part_behaviour(GameObject* p, int32_t stage) {
    if (PartBehaviour behaviour = part_row(p->type, stage)) behaviour(p);
}

// The plain follower: a piece of the owner's picture that only rides along.
void follow_parent(GameObject* p) {
    if (p->state == STATE_NEW) init_part(p, 100);
    if (p->state != STATE_ACTIVE || !boss_started(p)) return;
    place_on_owner(p);
    boss_tick(p);
}

void update_boss_part_list() {
    for (GameObject* p = boss_part_list.head; p;) {
        run_part_behaviour(p, game.stage);
        if (!p->parent) {
            p->state = STATE_DEAD;
        } else if (owner_gone(p) && !ends_by_itself(p->type, game.stage)) {
            p->state = STATE_DEAD;
        }
        if (p->state == STATE_DEAD) {
            retire_owner(p);
            GameObject* succ = unlink_object(&boss_part_list, p);
            free_object(p);
            p = succ;
        } else {
            p = p->next;
        }
    }
}

void draw_boss_parts() {
    for (const GameObject* p = boss_part_list.head; p; p = p->next) {
        if (p->state == STATE_DEAD || p->scale == 0) continue;
        const double size = (p->scale == 99 ? 100 : p->scale) / 100.0;
        draw_image_rotated(screen_x(p->x), screen_y(p->y), size, draw_rotation(p->angle),
                           frame(FT_BOSS_PART, static_cast<int>(p->type) * 16 + p->anim_frame));
        for (int i = 0; i < 4; ++i) {
            if (p->layer_kind[i] <= 0) continue;
            draw_image_rotated(screen_x(p->x + p->layer_dx[i]), screen_y(p->y + p->layer_dy[i]), size,
                               draw_rotation(p->layer_angle[i]),
                               frame(FT_BOSS_PART, p->layer_kind[i] * 16 + 8 + p->layer_frame[i]));
        }
    }
}
