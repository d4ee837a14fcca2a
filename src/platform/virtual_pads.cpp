// Virtual controllers: SDL's software joysticks, attached as game controllers with a maker's
// ids so that SDL reports the matching controller type. Tests and the runner drive them; the
// game sees them plugged in, pressed and pulled out like any pad.
#include "platform/media.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform_internal.h"

namespace {

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;   // our own handle, through which we press its buttons
    SDL_JoystickID id = -1;
    char guid[40] = "";
    int rumble_low = 0, rumble_high = 0, rumbles = 0;
};

// Heap records so SDL's rumble callback keeps a stable pointer while the list grows.
std::vector<VirtualPad*>& virtual_pads() {
    static std::vector<VirtualPad*> v;
    return v;
}

VirtualPad* find(int id) {
    auto& v = virtual_pads();
    return (id >= 0 && id < (int)v.size()) ? v[id] : nullptr;
}

int SDLCALL record_rumble(void* userdata, Uint16 low, Uint16 high) {
    auto* p = static_cast<VirtualPad*>(userdata);
    p->rumble_low = low;
    p->rumble_high = high;
    p->rumbles++;
    return 0;
}

// The vendor and product each kind reports (an Xbox One pad, a DualShock 4, a Switch Pro
// controller; none for the rest, which SDL then calls a virtual controller).
struct Maker {
    Uint16 vendor, product;
    const char* name;
};
Maker maker_of(int kind) {
    switch (kind) {
    case STYLE_XBOX: return {0x045e, 0x02ea, "Virtual Xbox pad"};
    case STYLE_PLAYSTATION: return {0x054c, 0x09cc, "Virtual PlayStation pad"};
    case STYLE_NINTENDO: return {0x057e, 0x2009, "Virtual Nintendo pad"};
    case VIRTUAL_JOYSTICK: return {0x1234, 0x5678, "Virtual stick"};
    default: return {0, 0, "Virtual pad"};
    }
}

constexpr int kTriggerAxes[2] = {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

// A trigger's travel 0..32767 spans the joystick axis's whole range.
Sint16 trigger_axis_value(int value) { return (Sint16)(std::clamp(value, 0, 32767) * 2 - 32768); }

// SDL knows the real pads behind these ids and would read them through their own mappings (a
// d-pad on a hat, other button numbers); the virtual pad gets one that says what it is: every
// button and axis in SDL's own order. A mapping for its exact id comes before those.
void map_like_its_buttons(int device_index, const char* name) {
    char guid[40];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_index), guid, sizeof guid);
    std::string mapping = std::string(guid) + "," + name + ",";
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++)
        mapping += std::string(SDL_GameControllerGetStringForButton((SDL_GameControllerButton)b)) + ":b" +
                   std::to_string(b) + ",";
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; a++)
        mapping += std::string(SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)a)) + ":a" +
                   std::to_string(a) + ",";
    SDL_GameControllerAddMapping(mapping.c_str());
}

}  // namespace

bool platform::start_controllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    // Buttons by where they sit (south, east...), on every maker's pad alike.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    kit().sdl_subsystems = true;
    return true;
}

void platform::close_virtual_pads() {
    for (int i = 0; i < (int)virtual_pads().size(); i++) detach_virtual_pad(i);
    for (VirtualPad* p : virtual_pads()) delete p;
    virtual_pads().clear();
}

int attach_virtual_pad(int kind) {
    if (!platform::kit().up || !platform::start_controllers()) return -1;
    auto* p = new VirtualPad;
    const Maker m = maker_of(kind);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = kind == VIRTUAL_JOYSTICK ? SDL_JOYSTICK_TYPE_UNKNOWN : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = m.vendor;
    desc.product_id = m.product;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;   // every button, in SDL's order
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = m.name;
    desc.userdata = p;
    desc.Rumble = record_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0 && kind != VIRTUAL_JOYSTICK) map_like_its_buttons(index, m.name);
    if (index >= 0) p->joystick = SDL_JoystickOpen(index);
    if (!p->joystick) {
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        delete p;
        return -1;
    }
    p->id = SDL_JoystickInstanceID(p->joystick);
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(p->joystick), p->guid, sizeof p->guid);
    for (int axis : kTriggerAxes) SDL_JoystickSetVirtualAxis(p->joystick, axis, trigger_axis_value(0));
    virtual_pads().push_back(p);
    return (int)virtual_pads().size() - 1;
}

void detach_virtual_pad(int id) {
    VirtualPad* p = find(id);
    if (!p || !p->joystick) return;
    SDL_JoystickClose(p->joystick);
    p->joystick = nullptr;
    // Device indices shift as pads come and go: find this one's by its instance.
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == p->id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
}

void virtual_pad_button(int id, int button, int down) {
    VirtualPad* p = find(id);
    if (!p || !p->joystick) return;
    if (button == PAD_LEFT_TRIGGER || button == PAD_RIGHT_TRIGGER) {
        virtual_pad_axis(id, kTriggerAxes[button == PAD_RIGHT_TRIGGER], down ? 32767 : 0);
        return;
    }
    if (button > PAD_NONE && button < PAD_LEFT_TRIGGER) SDL_JoystickSetVirtualButton(p->joystick, button - 1, down ? 1 : 0);
}

void virtual_pad_axis(int id, int axis, int value) {
    VirtualPad* p = find(id);
    if (!p || !p->joystick || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    const bool trigger = axis == kTriggerAxes[0] || axis == kTriggerAxes[1];
    SDL_JoystickSetVirtualAxis(p->joystick, axis, trigger ? trigger_axis_value(value) : (Sint16)std::clamp(value, -32768, 32767));
}

int virtual_pad_rumble(int id, int* low, int* high) {
    VirtualPad* p = find(id);
    if (!p) return 0;
    if (low) *low = p->rumble_low;
    if (high) *high = p->rumble_high;
    return p->rumbles;
}

const char* virtual_pad_guid(int id) {
    VirtualPad* p = find(id);
    return p ? p->guid : "";
}
