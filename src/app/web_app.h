// The browser build's side of the game: records in the browser, and what the page may ask.
#pragma once
#ifdef __EMSCRIPTEN__
// Before start-up: leaves the yielding to the browser to the frame wait, points the records at
// the folder the browser keeps (loaded by now) and lets the page follow the stages' ends.
void web_set_up();
#endif
