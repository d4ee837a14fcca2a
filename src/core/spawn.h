// Shared spawners, the effect updater, kill scoring, popups and text drawing.
#pragma once
#include <cstdint>
#include "core/game_object.h"

// The boss, part and enemy spawners return nullptr while boss_phase is 0, so test the result
// before touching it. A returned record is already on the list, and later changes act on the live
// object.
GameObject* spawn_boss(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle);
GameObject* spawn_boss_part(ObjectList* list, uint32_t type, int32_t dx, int32_t dy, int32_t angle, GameObject* parent);
GameObject* spawn_enemy(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle);
GameObject* spawn_enemy_hp(ObjectList* list, uint32_t type, int32_t x, int32_t y, int32_t angle, int32_t hp);
// Passing nullptr for the ship measures the distance to the global player instead. Any angle may
// be given, since it is wrapped inside. Returns nullptr when shots are off or the start position
// is refused.
GameObject* spawn_shot(int32_t angle, int32_t speed, const GameObject* player, ObjectList* list, int32_t x, int32_t y, uint32_t type, int no_flash);
GameObject* spawn_shot_plain(int32_t angle, int32_t speed, const GameObject* player, ObjectList* list, int32_t x, int32_t y, uint32_t type);
GameObject* spawn_shot_free(int32_t angle, int32_t speed, ObjectList* list, int32_t x, int32_t y, uint32_t type, int no_flash);
GameObject* spawn_shot_free_plain(int32_t angle, int32_t speed, ObjectList* list, int32_t x, int32_t y, uint32_t type);
// The parent is stored in the shot, whose starting position is an offset and not a place in the
// world.
GameObject* spawn_tethered_shot(ObjectList* list, GameObject* parent);
GameObject* spawn_flash(int32_t angle, ObjectList* list, int32_t x, int32_t y, uint32_t type);
// A size of 0 or less gives the blast alone, whatever the spark count.
GameObject* spawn_explosion(ObjectList* list, int32_t x, int32_t y, int32_t size, uint32_t type, int32_t sparks);
GameObject* spawn_spark(ObjectList* list, int32_t x, int32_t y, uint32_t type);
void spawn_debris(ObjectList* list, int32_t x, int32_t y);
GameObject* spawn_ground_burst(ObjectList* list, int32_t x, int32_t angle);
GameObject* spawn_drifter(ObjectList* list, int32_t x, int32_t y, uint32_t type);
// Markers, popups and scenery go to their own global lists, so no list is passed. These three have
// no refusal test.
Marker* spawn_marker(int32_t x, int32_t y, uint32_t type);
ScorePopup* spawn_popup(int32_t x, int32_t y, int32_t value, int32_t big);
SceneryPiece* spawn_scenery(int32_t x, int32_t y, int32_t kind);

void explode_at_offset(GameObject* rec, ObjectList* effects);
void award_kill(NodeList<ScorePopup>* popups, GameObject* rec);
void update_effects();
void draw_effects();
void update_popups();
void draw_popups();

void draw_text(int x, int y, const char* text);
// Text in the font with its letters closer together (11 pixels a letter), for hints, labels
// and the options.
constexpr int kCompactStep = 11;
void draw_compact_text(int x, int y, const char* text);
void draw_compact_text_centred(int y, const char* text);
int compact_text_width(const char* text);
// "Z: SKIP" (or the pad's fire button) in the bottom right corner of a skippable scene or tally,
// once it has run for a second.
void draw_skip_hint(int32_t scene_clock);
void draw_number(int32_t value, int x, int y, int width);
void draw_popup_number(int32_t value, int x, int y, int big, int colour);
// Where draw_popup_number puts its row: the left edge (the "x" sign's cell) and the top,
// kept on screen; returns the number of digits.
int popup_number_layout(int32_t value, int x, int y, int big, int* left, int* top);
