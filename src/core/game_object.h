// The one record for every moving thing of a stage, and the lists that own them.
#pragma once
#include <cstdint>

// Units: positions and velocities in sub-pixels (1/1024 pixel), centred on the screen.
constexpr int32_t kSubPixel = 1024;
constexpr int32_t px(int32_t pixels) { return pixels * kSubPixel; }

enum ObjectState : int32_t { STATE_DEAD = 0, STATE_NEW = 1, STATE_ACTIVE = 2, STATE_DYING = 3 };

struct GameObject {
    GameObject* prev;
    GameObject* next;
    GameObject* parent;      // owning record (a part's boss), not owned
    int32_t x, y;            // sub-pixels
    int32_t vx, vy;          // sub-pixels per frame (some types keep an offset from the parent)
    int32_t aux_x, aux_y;    // type-specific; enemy shots keep their spawn point here
    int32_t box1_hw, box1_hh, box1_dx, box1_dy;   // pixels; hw == hh makes a circle
    int32_t box2_hw, box2_hh, box2_dx, box2_dy;   // box2_hw <= 0: no second box
    int32_t scale;           // percent; also the contact class
    int32_t state;           // ObjectState (bosses also use 4 and 5)
    int32_t state_timer;
    int32_t ticks;           // advanced as (ticks + 1) % 65535
    int32_t hp;
    int32_t trail;
    int32_t score;
    uint32_t type;
    int32_t angle;           // 0..1023
    int32_t angle2;
    int32_t anim_tick, anim_frame, anim_loops;
    int32_t age;
    int32_t speed;
    int32_t delay;
    int32_t work[7];
    int32_t multiplier;      // 16 on creation
    int32_t layer_kind[4];   // overlay sprites: image row, 0 = off
    int32_t layer_frame[4];
    int32_t layer_angle[4];
    int32_t layer_dx[4];     // sub-pixels
    int32_t layer_dy[4];
};

struct ObjectList {
    GameObject* head;
    GameObject* tail;
    GameObject embedded;     // player_list keeps the ship here
};

// ---- Small node kinds: prev, next, a word of their own, x, y, then their fields ----------
struct ScorePopup {
    ScorePopup* prev;
    ScorePopup* next;
    int32_t kind_word;
    int32_t x, y;
    int32_t big, phase, count, value;
};

struct SceneryPiece {
    SceneryPiece* prev;
    SceneryPiece* next;
    int32_t ready;
    int32_t x, y;
    int32_t box_hw, box_hh, box_dx, box_dy;
    int32_t energy;
    int32_t draw_dx, draw_dy;
    int32_t ticks;
    int32_t kind;            // 1-based scenery image; 0 = remove
};

struct Marker {
    Marker* prev;
    Marker* next;
    int32_t zero_word;
    int32_t x, y;
    int32_t zero_word2;
    int32_t draw_dx, draw_dy;
    int32_t frame;
    int32_t ticks;
    uint32_t type;
};

template <typename Node>
struct NodeList {
    Node* head;
    Node* tail;
};

// ---- The game-wide lists -------------------------------------------------------------------
extern ObjectList effect_list, enemy_list, enemy_shot_list, boss_list, boss_part_list,
    flash_list, pod_list, player_list;
extern NodeList<ScorePopup> popup_list;
extern NodeList<SceneryPiece> scenery_list;
extern NodeList<Marker> marker_list;
// The ship is the embedded record of player_list.
inline GameObject& player = player_list.embedded;

// Clears fields up to `work`, sets multiplier 16 and every layer to 0; returns rec.
GameObject* reset_object(GameObject* rec);
GameObject* new_object();                       // allocated and reset
void append_object(ObjectList* list, GameObject* rec);
// Unlinks rec and returns its successor; the caller frees rec.
GameObject* unlink_object(ObjectList* list, GameObject* rec);
void free_object(GameObject* rec);
void clear_list(ObjectList* list);

template <typename Node>
void append_node(NodeList<Node>* list, Node* node) {
    node->prev = list->tail;
    node->next = nullptr;
    if (list->tail) list->tail->next = node; else list->head = node;
    list->tail = node;
}
template <typename Node>
Node* unlink_node(NodeList<Node>* list, Node* node) {
    Node* succ = node->next;
    if (node->prev) node->prev->next = succ; else list->head = succ;
    if (succ) succ->prev = node->prev; else list->tail = node->prev;
    return succ;
}
template <typename Node>
void clear_nodes(NodeList<Node>* list) {
    for (Node* n = list->head; n;) { Node* next = n->next; delete n; n = next; }
    list->head = list->tail = nullptr;
}

// Walks a list head to tail; update(rec) runs on each record; a record whose state is 0
// afterwards is unlinked and freed. Records appended during the walk are reached too.
template <typename Fn>
void walk_list(ObjectList* list, Fn&& update) {
    for (GameObject* rec = list->head; rec;) {
        update(rec);
        if (rec->state == STATE_DEAD) {
            GameObject* succ = unlink_object(list, rec);
            free_object(rec);
            rec = succ;
        } else {
            rec = rec->next;
        }
    }
}

// Empties every object list (the ship's record too) and every node list.
void clear_all_lists();
// As above but keeps the ship's record: stage starts keep the ship's fields.
void clear_stage_lists();
