#pragma once
// Letting pending window events run in the middle of work on the window thread.
namespace ui {

// Runs the events already waiting (a repaint, a click) and returns at once.
void letEventsRun();
// Waits `milliseconds` in a local event loop, so that windows stay alive meanwhile; used by
// the loops that poll a modeless window until it is no longer active.
void waitLettingEventsRun(int milliseconds = 100);

} // namespace ui
