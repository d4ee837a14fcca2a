// The hidden rank and the firing-period scalers: a base period shrinks with the rank, the
// difficulty and the stage. Every division truncates, in the order written.
#include "core/rank.h"

#include <algorithm>

#include "core/game_session.h"

namespace {

constexpr int32_t kRankMax = 200;
constexpr int32_t kMinPeriod = 3;

// Rank divisor of a firing period, by rank level 1..10.
constexpr int32_t kPeriodRankDivisor[10] = {64, 65, 67, 68, 70, 71, 73, 74, 76, 77};

// Difficulty divisor Q of step 2 (v * 12 / Q); 0 marks EASY's four-times rule (v * 16 / 4).
struct DifficultyRow { int32_t q[4]; };
constexpr DifficultyRow kQ_a{{0, 8, 16, 23}};
constexpr DifficultyRow kQ_b{{4, 8, 16, 23}};
constexpr DifficultyRow kQ_d{{0, 8, 13, 18}};
constexpr DifficultyRow kQ_e{{0, 8, 11, 14}};

// Stage factor S of step 3 (v * S / 24), stages 1..6; 0 leaves the period unchanged.
struct StageRow { int32_t s[6]; };
constexpr StageRow kS_easy{{44, 40, 36, 32, 28, 0}};
constexpr StageRow kS_other{{33, 30, 0, 0, 0, 0}};
constexpr StageRow kS_b_easy{{48, 46, 42, 38, 34, 30}};
constexpr StageRow kS_b_other{{33, 33, 33, 0, 0, 0}};
constexpr StageRow kS_c{{33, 30, 0, 0, 0, 0}};

int32_t difficulty_index() { return std::clamp(game.difficulty, 0, 3); }

int32_t scale_period(int32_t v, const DifficultyRow& q, const StageRow& s) {
    v = v * 72 / kPeriodRankDivisor[rank_level() - 1];
    int32_t qd = q.q[difficulty_index()];
    v = qd == 0 ? v * 16 / 4 : v * 12 / qd;
    if (game.stage >= 1 && game.stage <= 6 && s.s[game.stage - 1] != 0) {
        v = v * s.s[game.stage - 1] / 6 / 4;   // "/ 24" in two truncating steps, kept on purpose
    }
    return std::max(v, kMinPeriod);
}

const StageRow& stage_row_adef() { return game.difficulty == EASY ? kS_easy : kS_other; }

}  // namespace

int32_t rank_level() { return std::clamp(game.rank / 20 + 1, 1, 10); }

void raise_rank(const GameObject* player) {
    int32_t k = game.docked_partner == PARTNER_NONE ? 20 : 10;
    int32_t n = (120 - player->hp) * k * 2 / 3;
    if (n == 0) return;   // only an impossible hp of 120 gets here; never divide by zero
    if (game.stage_frame % n == 0) game.rank = std::min(game.rank + 1, kRankMax);
}

int32_t fire_period(int32_t base) { return scale_period(base, kQ_a, stage_row_adef()); }
int32_t fire_period_b(int32_t base) {
    return scale_period(base, kQ_b, game.difficulty == EASY ? kS_b_easy : kS_b_other);
}
int32_t fire_period_c(int32_t base) { return scale_period(base, kQ_b, kS_c); }
int32_t fire_period_d(int32_t base) { return scale_period(base, kQ_d, stage_row_adef()); }
int32_t fire_period_e(int32_t base) { return scale_period(base, kQ_e, stage_row_adef()); }

int32_t short_period() {
    int32_t b = rank_level() >= 7 ? 5 : 6;
    switch (game.difficulty) {
        case EASY: b = b * 12 / 8; break;
        case HARD: b = b * 12 / 16; break;
        case SUPER_HARD: b = b * 3 / 5; break;
        default: break;
    }
    return std::max(b, kMinPeriod);
}
