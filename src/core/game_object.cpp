// The object record, its lists and the node lists: plain heap records, one allocation each.
#include "core/game_object.h"

#include <cstring>

// Static storage starts zeroed, so each list is empty before any setup, but an embedded record has
// multiplier 0 until clear_list resets it.
ObjectList effect_list, enemy_list, enemy_shot_list, boss_list, boss_part_list, flash_list, pod_list,
    player_list;
NodeList<ScorePopup> popup_list;
NodeList<SceneryPiece> scenery_list;
NodeList<Marker> marker_list;

// Wipes prev and next too, so a record still in a list must be unlinked first or the chain breaks.
GameObject* reset_object(GameObject* rec) {
    // Every field is a plain integer or pointer, so zero bytes are the cleared record.
    std::memset(rec, 0, sizeof *rec);
    rec->multiplier = 16;
    return rec;
}

GameObject* new_object() { return reset_object(new GameObject); }

void append_object(ObjectList* list, GameObject* rec) {
    rec->prev = list->tail;
    rec->next = nullptr;
    if (list->tail) list->tail->next = rec; else list->head = rec;
    list->tail = rec;
}

// The record keeps its own stale links; a null result means it was the tail.
GameObject* unlink_object(ObjectList* list, GameObject* rec) {
    GameObject* succ = rec->next;
    if (rec->prev) rec->prev->next = succ; else list->head = succ;
    if (succ) succ->prev = rec->prev; else list->tail = rec->prev;
    return succ;
}

void free_object(GameObject* rec) { delete rec; }

void clear_list(ObjectList* list) {
    // The embedded record is part of the list itself, so it is reset in place and must never be
    // linked: the loop deletes every linked record.
    reset_object(&list->embedded);
    for (GameObject* rec = list->head; rec;) {
        // Read before the record is freed.
        GameObject* next = rec->next;
        free_object(rec);
        rec = next;
    }
    list->head = list->tail = nullptr;
}

void clear_stage_lists() {
    ObjectList* lists[] = {&effect_list, &enemy_list, &enemy_shot_list, &boss_list,
                           &boss_part_list, &flash_list, &pod_list};
    for (ObjectList* l : lists) clear_list(l);
    clear_nodes(&popup_list);
    clear_nodes(&scenery_list);
    clear_nodes(&marker_list);
}

void clear_all_lists() {
    clear_stage_lists();
    clear_list(&player_list);
}
