// Placeholder bodies: the owner of this area replaces this file.
#include "core/game_object.h"

GameObject* reset_object(GameObject* rec) { return {};}
GameObject* new_object() { return {};}
void append_object(ObjectList* list, GameObject* rec) {}
GameObject* unlink_object(ObjectList* list, GameObject* rec) { return {};}
void free_object(GameObject* rec) {}
void clear_list(ObjectList* list) {}
void clear_all_lists() {}
void clear_stage_lists() {}
ObjectList effect_list, enemy_list, enemy_shot_list, boss_list, boss_part_list, flash_list, pod_list, player_list;
NodeList<ScorePopup> popup_list; NodeList<SceneryPiece> scenery_list; NodeList<Marker> marker_list;
