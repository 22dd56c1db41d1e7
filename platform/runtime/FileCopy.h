#pragma once
// A copy that replaces its target whole: the bytes go into a work file of the target's
// folder renamed over the target, so that a run stopped half-way leaves the older copy
// whole, never none nor half of one.
#include <QString>
#include <functional>

class QSaveFile;

namespace rt {

// False when the source cannot be read or the target not written; the target is then as
// it was. The target keeps its permission bits; a new one gets those of a file created in
// place.
bool copyReplacing(const QString& from, const QString& to);

// The permission bits of a file written aside and renamed over `target`: the replaced file's
// own, or, when there is none, what the process's umask leaves of 0666, as a file created in
// place would have.
unsigned replacementMode(const QString& target);
// Gives the work file `work` the bits replacementMode(target); false when that fails.
bool giveReplacementMode(const QString& work, const QString& target);
// Commits a save file with the bits replacementMode() gives for its file.
bool commitReplacing(QSaveFile& file);

// A work file of a write renamed over its target is named "<target>.XXXXXX" (six letters or
// digits, as the save files and the volume writer draw them). Its writer holds it (a shared
// advisory lock) while the file lives; a writer that was stopped holds nothing.
void holdWorkFile(int fd);
// Opens a save file and holds its work file; false when it cannot be opened, or when its target
// is refused by the rule of the data folder's writes (rt::guardWrite: a link in the target's
// place that leads outside is removed first).
bool openHeld(QSaveFile& file);
// Removes the work files beside `target` (a path) that no writer holds: those left by a write
// stopped before its rename. Any other file is kept.
void removeStrayWorkFiles(const QString& target);
// The same in `folder` for every target name that `ours` accepts; a work file of a work file
// ("<target>.XXXXXX.XXXXXX") counts as one of its target.
void removeStrayWorkFiles(const QString& folder, const std::function<bool(const QString& targetName)>& ours);

// Holds a folder while the object lives (a shared advisory lock on a descriptor of its own): for
// work that leaves more work files in it than it could keep open and held one by one. An empty
// path or one that is no folder holds nothing.
class FolderHold {
public:
    explicit FolderHold(const QString& folder);
    ~FolderHold();
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;

private:
    int m_fd = -1;
};
// Removes the plain files of `folder` whose names `stray` accepts and that no writer holds, one
// by one or through the folder (FolderHold); while anything holds the folder nothing is removed.
void removeStrayFiles(const QString& folder, const std::function<bool(const QString& name)>& stray);

} // namespace rt
