// The input of one frame as one byte: the game reads these bits from every device.
#pragma once
#include <cstdint>

enum InputBit : int32_t { IN_DOWN = 1, IN_LEFT = 2, IN_RIGHT = 4, IN_UP = 8, IN_A = 16, IN_B = 32,
                          IN_C = 64, IN_D = 128 };
