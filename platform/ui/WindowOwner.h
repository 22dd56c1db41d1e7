#pragma once
// Every window of the program stands over the window that opened it, so that the window
// manager keeps it above that one and a click there never hides it:
// - a dialog made without a parent belongs to its opener;
// - a window made without a parent while its opener waits (the opener disabled, as the main
//   window is while a library's window runs, or the opener itself one that must be answered)
//   belongs to its opener too, and is modal over it when the opener is disabled;
// - a window that belongs to another, by its parent or by the rule above, is shown to the
//   window manager as that one's dialog (the manager keeps only dialogs above their owner).
// The opener is the window the user works in when the window shows: the modal window in
// front, else the active window, else the window shown last. Main windows, pop-ups, tool
// tips and splash screens keep their own ways.
// A window shown is also made as wide as its title needs, when its size allows it: the window
// manager would cut the title of a narrower one. A window of a fixed size lays itself out as
// wide as titleWidth() of its title.
// A program that another one started and waits for (the print module) stands over the window
// the user works in there: that program hands the window's id as it starts it, and each window
// of this one that has no opener of its own belongs to that window, modal over it.

#include <QString>

class QWidget;

namespace ui {

// Installs the rule for the whole program; once the QApplication exists. Calling it again
// changes nothing.
void installWindowOwners();

// The width a window needs for the window manager to show its title whole.
int titleWidth(const QString& title);

// The window that a window showing now would belong to (none when no window of the program
// is shown); `except` is never the answer.
QWidget* windowOpener(const QWidget* except = nullptr);

// The environment variable that carries the window of the program that waits for another.
inline constexpr char kOwnerWindowVariable[] = "TESVA_VENTANA_DUENA";

// The window a program started now, and waited for, stands over: the opener, or the window
// shown last over it, as "<platform>:<window id>"; "" when no window of the program is shown.
QString ownerWindowForChild();

// In the started program: the windows with no opener of their own belong to the window that
// `handed` names (what ownerWindowForChild gave in the program that waits). False, and the
// program's windows stay free, when it names no window this program can own windows of (empty,
// malformed, another platform, or one whose windows cannot be named across programs).
bool adoptOwnerWindow(const QString& handed);

} // namespace ui
