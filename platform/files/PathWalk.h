#pragma once
#include <QString>

// Where a path leads, found part by part as the system finds it when it opens the path. Each
// part is looked up in the folder the parts before it really reached: a link in any part is
// followed (a relative target from the folder the link lies in, an absolute one from "/"),
// and ".." goes to the parent of the folder really reached, so ".." after a link leads up from
// where the link led, not back over the link's name. A link is followed only where the system
// would follow it for this user when links in shared folders are protected (a link of this
// user's, one in a folder that is not both sticky and writable by everybody, or one of that
// folder's owner); the program applies that rule itself, for root too and on a system that
// does not protect links, so that a link another user plants never leads a read or a write
// elsewhere. At most kMaxLinks links are followed, as by the system.
namespace PathWalk {

constexpr int kMaxLinks = 40;

struct Result {
    // The path reached: absolute, with no link, "." or ".." in any part. The last part need
    // not exist (a file still to be made). Where a folder on the way is missing or no folder,
    // the parts from there on follow as they were given, so that an operation on the result
    // fails as one on the path itself would.
    QString target;
    // The link the walk did not follow (another user's in a shared folder), as the walk
    // reached it; empty when none was refused. `target` is then empty.
    QString refusedLink;
    // The walk met more than kMaxLinks links (a loop, say); `target` is then empty.
    bool tooManyLinks = false;
};

Result Walk(const QString &path);

} // namespace PathWalk
