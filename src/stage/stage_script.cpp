// The scroll and the stage's timeline: every row whose trigger the scroll reaches runs once.
#include "core/game_session.h"
#include "core/game_object.h"
#include "core/spawn.h"
#include "player/player.h"
#include "stage/stage.h"
#include "stage/stage_internal.h"

namespace {

// Boss-list codes 1..99, enemy codes 101..999, markers, the music change; gates already lifted.
void execute_code(const ScriptEntry& row, int32_t code) {
    const int32_t x = px(row.x);
    const int32_t y = px(row.y);
    if (code >= 1 && code < kCodeNothing) {
        spawn_boss(&boss_list, static_cast<uint32_t>(code), x, y, row.param);
    } else if (code > kCodeEnemyBase && code < kCodeGateBase) {
        spawn_enemy(&enemy_list, static_cast<uint32_t>(code - kCodeEnemyBase), x, y, row.param);
    } else if (code > kCodeMarkerBase && code < kCodeMusicChange) {
        spawn_marker(x, y, static_cast<uint32_t>(code - kCodeMarkerBase));
    } else if (code == kCodeMusicChange) {
        game.music_change = 1;
    }
}

void execute_row(const ScriptEntry& row) {
    int32_t code = row.code;
    if (code >= kCodeGateBase && code < 5 * kCodeGateBase) {
        const int gate = code / kCodeGateBase - 1;
        if (game.spawn_gate[gate] > 0) return;   // the lane is still held: the row is spent
        code -= (gate + 1) * kCodeGateBase;
    }
    execute_code(row, code);
}

void advance_scroll() {
    game.scroll_fraction += game.scroll_speed;
    if (game.scroll_fraction >= kSubPixel) {
        game.scroll_pos += 1;
        if (game.scroll_pos % 2 == 0) game.scroll_half += 1;
        game.scroll_fraction %= kSubPixel;
    }
}

// The match is exact: a row is reached only on the frame the scroll sits on its trigger.
void run_script() {
    const ScriptEntry* rows = stage_script(game.stage);
    if (!rows) return;
    while (game.script_index < kScriptRows) {
        const ScriptEntry& row = rows[game.script_index];
        if (row.code == kCodeEnd || row.trigger * 8 != game.scroll_pos + 640) break;
        game.script_index += 1;
        if (game.script_hold <= 0 || row.code == 5) execute_row(row);
    }
}

}  // namespace

void update_ship_scroll_and_script() {
    if (!steer_player()) return;   // the stage title and the ship's death hold the scroll
    advance_scroll_and_script();
    fire_player();
}

void advance_scroll_and_script() {
    if (game.scroll_speed == 0) return;   // a frozen scroll also freezes the script and the scenery
    advance_scroll();
    run_script();
    lay_out_scenery();
}
