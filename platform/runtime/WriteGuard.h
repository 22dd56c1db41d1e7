#pragma once
// The rule every writer of the data folder follows: nothing is written through a symbolic link
// that leads outside it. A link that stays inside the folder is followed.
//
// Before a write, the writer hands its target to guardWrite():
//   - a folder on the way to the target (below the data folder) that is a link leading outside
//     refuses the write;
//   - the target itself such a link: a write that makes the file whole (a copy, a save, a new
//     log, a file claimed anew) removes the link, and the file is then made in its place; a
//     write that changes what is there (a database, a folder the writer works in) is refused.
// A refusal raises errPermissionDenied with a description that names the link and where it
// leads, for the writer's box. Targets outside the data folder (and outside the working folder
// of a network installation, rt::folders::working()) are left alone: the configuration folder's
// files, say, may be links kept elsewhere on purpose.
#include <QString>

namespace rt {

enum class WriteKind {
    Replace,  // the write makes the file whole
    InPlace,  // the write changes the file or folder that is there
};

// `base`, when given, is the folder the write keeps to instead (a network folder chosen at the
// installation, before it becomes the working folder).
void guardWrite(const QString& target, WriteKind kind, const QString& base = {});

// How a link whose chain ends at nothing counts: by where its last target would be, or as
// leading outside (for a reader that follows links only to what is there: the base itself,
// reached through such a link, is then refused too).
enum class LinkToNothing { WhereItPoints, Outside };

// The link of `target`'s path below `base` (the target included) that leads outside `base`,
// or "" when none does; `leadsTo` receives where it leads.
QString linkOutside(const QString& base, const QString& target, QString* leadsTo = nullptr,
                    LinkToNothing nothing = LinkToNothing::WhereItPoints);

} // namespace rt
