// The end of every frame: the sound gate's tick, the picture shown and paced, a closed window noticed.
#pragma once

// 0, or -1 when the window closed (the play and the program then end).
int end_frame();
