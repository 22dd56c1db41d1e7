#pragma once
// The mouse pointer of the whole program as a state, not a stack: the hourglass is either
// shown or not, however often it is asked for, and one reset always brings the normal
// pointer back.

namespace ui {

// Shows the hourglass over every window of the program (nothing changes when it already shows).
void showHourglass();
// Brings the normal pointer back (nothing changes when the hourglass does not show).
void showNormalPointer();
bool hourglassShown();
// How many times the hourglass has come up since the program started (read around a piece of
// work to tell that it showed).
int hourglassShowings();

// Shows the hourglass for a scope and puts back the pointer that was showing before it.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;

private:
    bool m_wasShown;
};

} // namespace ui
