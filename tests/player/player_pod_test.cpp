// Partner offers, pods in flight, docking and partner exchange.
#include <gtest/gtest.h>

#include "core/spawn.h"
#include "player_fixture.h"

using PlayerPods = PlayerState;

// The mode picks where the search for the next offer starts: 10000 takes the later offer, 0 goes
// one past it, and a value such as -5 keeps the next offer if it is still good. From there the ids
// run 1 to 4 and wrap, passing over the docked partner and those with no hp. In the row with 2
// docked and 3 dead, 1 and 4 remain, so the offers become 4 and then 1.
TEST_F(PlayerPods, CycleStockChoosesTheNextOffers) {
    struct Case {
        const char* what;
        int32_t next, after, docked;
        int32_t hp[5];
        int32_t mode;
        int32_t want_next, want_after;
    };
    const Case cases[] = {
        {"after a docking of the rocket", 1, 2, 1, {0, 36, 36, 36, 36}, 1, 2, 3},
        {"after the next offer's pod", 1, 2, 0, {0, 36, 36, 36, 36}, 10000, 2, 3},
        {"after the later offer's pod", 1, 2, 0, {0, 36, 36, 36, 36}, 0, 3, 4},
        {"wraps past the drill", 4, 1, 0, {0, 36, 36, 36, 36}, 10000, 1, 2},
        {"skips the docked and the dead", 1, 2, 2, {0, 36, 36, 0, 36}, 2, 4, 1},
        {"one partner left: both offers name it", 1, 2, 0, {0, 0, 0, 36, 0}, 10000, 3, 3},
        {"other modes start from the next offer", 3, 4, 0, {0, 36, 36, 36, 36}, -5, 3, 4},
        {"none left: both offers 0", 1, 2, 4, {0, 0, 0, 0, 36}, 4, 0, 0},
        {"nothing to offer: unchanged", 0, 3, 0, {0, 36, 36, 36, 36}, 10000, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.offer_next = c.next;
        game.offer_after = c.after;
        game.docked_partner = c.docked;
        // The array is indexed by partner id, which starts at 1, so entry 0 stands for no partner
        // and stays 0.
        for (int i = 0; i < 5; ++i) game.partner_hp[i] = c.hp[i];
        cycle_stock(c.mode);
        EXPECT_EQ(game.offer_next, c.want_next);
        EXPECT_EQ(game.offer_after, c.want_after);
    }
}

// An offer of 0 is final: cycle_stock leaves the pair alone once offer_next is 0, whatever the hp
// values say later.
TEST_F(PlayerPods, OnceEmptyTheOffersStayEmpty) {
    for (int k = 1; k <= 4; ++k) game.partner_hp[k] = 0;
    cycle_stock(0);
    EXPECT_EQ(game.offer_next, 0);
    game.partner_hp[2] = 36;   // even a partner coming back is not offered again
    cycle_stock(10000);
    EXPECT_EQ(game.offer_next, 0);
    EXPECT_EQ(game.offer_after, 0);
}

// A pod that enters from the left edge: flies, brakes to a stop, waits, then leaves to the right.
TEST_F(PlayerPods, PodFliesInWaitsAndLeaves) {
    player.x = 300 * 1024;   // keep the ship away
    // Starts 10 pixels beyond the left border. 1024 units make a pixel, so the first move of 40 *
    // 127 = 5080 units is just under 5 pixels.
    GameObject* pod = spawn_drifter(&pod_list, -330 * 1024, 0, 1);
    update_pods();
    EXPECT_EQ(pod->state, 2);
    EXPECT_EQ(game.pod_timer, 20);
    EXPECT_EQ(pod->x, -330 * 1024 + 40 * 127);
    // Counting starts at 1 because one update has already run. The limit of 2000 ends the loop if
    // the pod never leaves.
    int frames = 1, first_catchable = 0, last_catchable = 0;
    while (pod_list.head && frames < 2000) {
        update_pods();
        ++frames;
        // The list is checked before the pod is read, because the update may just have freed it.
        if (pod_list.head && pod->trail == 1) {
            if (!first_catchable) first_catchable = frames;
            last_catchable = frames;
            EXPECT_EQ(pod->speed, 0);
        }
    }
    EXPECT_EQ(pod_list.head, nullptr);      // freed beyond 350 pixels right
    EXPECT_GT(first_catchable, 0);
    EXPECT_EQ(last_catchable - first_catchable + 1, 149);   // stopped 150 frames, catchable from the 2nd
}

TEST_F(PlayerPods, DockingTakesThePartner) {
    // Pod types count from 0 and partner ids from 1, hence the - 1 here and in the exchange below.
    GameObject* pod = spawn_drifter(&pod_list, 0, 0, PARTNER_NEEDLE - 1);
    // These three fields put the pod straight into its catchable wait, skipping the flight in.
    pod->state = 2;
    pod->work[0] = 1;
    pod->trail = 1;
    player.x = 30 * 1024;          // within the 6 + 32 pixel catch box
    player.y = -30 * 1024;
    // The charge and the special timer start above 0 so that the checks below can see docking
    // clear them.
    player.work[0] = 25;
    game.special_timer = 40;
    update_pods();
    EXPECT_EQ(game.docked_partner, PARTNER_NEEDLE);
    EXPECT_EQ(game.special_ready, 1);
    EXPECT_EQ(game.special_timer, 0);
    EXPECT_EQ(game.dock_timer, 190);
    EXPECT_EQ(player.work[0], 0);
    EXPECT_EQ(game.previous_partner, PARTNER_NONE);
    EXPECT_EQ(game.offer_next, 3);   // the stock moves past the docked needle
    EXPECT_EQ(pod_list.head, nullptr);
}

TEST_F(PlayerPods, DockingWithAPartnerExchangesIt) {
    game.docked_partner = PARTNER_ROCKET;
    GameObject* pod = spawn_drifter(&pod_list, 0, 0, PARTNER_THUNDER - 1);
    pod->state = 2;
    pod->work[0] = 1;
    pod->trail = 1;
    player.x = 0;
    player.y = 0;
    update_pods();
    EXPECT_EQ(game.docked_partner, PARTNER_THUNDER);
    EXPECT_EQ(game.previous_partner, PARTNER_ROCKET);
    // The same object stays in the list and takes over the old partner, while a docking without a
    // partner frees the pod.
    ASSERT_EQ(pod_list.head, pod);
    EXPECT_EQ(pod->type, static_cast<uint32_t>(PARTNER_ROCKET - 1));   // carries the rocket away
    EXPECT_EQ(pod->trail, 0);
    EXPECT_EQ(pod->work[0], 2);
    update_pods();   // it cannot be caught again, even during the cut-in
    EXPECT_EQ(game.docked_partner, PARTNER_THUNDER);
    EXPECT_GT(pod->speed, 0);
}

// Each row spoils one condition of an otherwise good docking. The box edge itself is outside: at
// exactly 38 pixels the pod is not caught, at 30 it is.
TEST_F(PlayerPods, NoDockingOutsideTheBoxOrWhileDyingOrDuringTheCutIn) {
    struct Case {
        const char* what;
        int32_t ship_x, death, dock;
    };
    const Case cases[] = {
        {"just outside the catch box", (6 + 32) * 1024, 0, 0},
        {"ship dying", 0, 5, 0},
        {"cut-in running", 0, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused pod stays in the list, so the last row's pod must go before a new one is
        // added.
        clear_list(&pod_list);
        game.docked_partner = PARTNER_NONE;
        GameObject* pod = spawn_drifter(&pod_list, 0, 0, 0);
        pod->state = 2;
        pod->work[0] = 1;
        pod->trail = 1;
        pod->speed = 0;
        player.x = c.ship_x;
        player.y = 0;
        game.death_timer = c.death;
        game.dock_timer = c.dock;
        update_pods();
        EXPECT_EQ(game.docked_partner, PARTNER_NONE);
    }
}
