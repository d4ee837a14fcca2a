// The per-stage picture set: far and near tiles, scenery, enemies, bosses, parts and extras.
// A set stays in memory until a different stage is entered, so replaying a stage loads nothing.
#include "core/game_session.h"
#include "core/images.h"
#include "stage/stage.h"

void release_stage_assets() {
    release_sheet_group(SHEET_STAGE);
    // Nothing is in memory now: the next stage, even the same one again, loads its set afresh
    // (the title releases the set, and a second play of stage 1 would otherwise draw nothing).
    game.loaded_stage = 0;
}

void load_stage_assets(int stage) {
    if (stage == game.loaded_stage) return;
    release_stage_assets();
    // Missing sheets leave their tables at 0, which every draw ignores.
    if (stage >= 1 && stage <= kStageCount) load_sheet_group(SHEET_STAGE, stage);
    game.loaded_stage = stage;
}
