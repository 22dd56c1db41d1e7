#pragma once
// A copy that replaces its target whole: the bytes go into a work file of the target's
// folder renamed over the target, so that a run stopped half-way leaves the older copy
// whole, never none nor half of one.
#include <QString>

namespace rt {

// False when the source cannot be read or the target not written; the target is then as
// it was.
bool copyReplacing(const QString& from, const QString& to);

} // namespace rt
