#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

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
//
// A part with "/" after it names a folder, as for the system: "Bericht.csv/" is no file, and
// "f/." or "f/.." goes on only where f is a folder. The same holds for a link's target.
//
// The walk holds what it reached: each folder is opened from the one before it (never by its
// path again), and the last one stays open, so the file work done from it (Hold) happens in
// the folder the walk checked, whatever another user swaps in on the way meanwhile.
namespace PathWalk {

constexpr int kMaxLinks = 40;

struct Result {
    // The path reached: absolute, with no link, "." or ".." in any part. The last part need
    // not exist (a file still to be made); it ends in "/" where the path names a folder that
    // is missing or no folder. Where a folder on the way is missing or no folder, the parts
    // from there on follow as they were given, so that an operation on the result fails as one
    // on the path itself would.
    QString target;
    // The link the walk did not follow (another user's in a shared folder), as the walk
    // reached it; empty when none was refused. `target` is then empty.
    QString refusedLink;
    // The walk met more than kMaxLinks links (a loop, say); `target` is then empty.
    bool tooManyLinks = false;
};

Result Walk(const QString &path);

// An open descriptor that closes with its owner.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor &&other) noexcept;
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor();
    int get() const { return m_fd; }

private:
    int m_fd = -1;
};

// A walk with the folder it ended in held open.
struct Held {
    Result result;
    // The folder the last part lies in, open for lookups only (O_PATH); where `name` is empty
    // the path names this folder itself. Open unless the walk refused a link or met too many.
    Descriptor folder;
    QString folderPath; // the folder's path, as `result` gives paths
    // The last part: no link the walk follows, no "." nor "..". It need not exist.
    QByteArray name;
    // The last part was given with "/" after it (in the path or a link's target): a folder is
    // meant, and a file operation on it fails (a read with ENOTDIR or ENOENT, a creation with
    // EISDIR, as open(2) answers).
    bool namesFolder = false;
    // Why the walk could not reach the last part's folder (ENOENT: a folder on the way is
    // missing, ENOTDIR: a part on the way is no folder, or what the system answered); `folder`
    // is then the last folder reached and `name` the part that failed. 0 otherwise.
    int error = 0;
};

// What the walk does with a folder on the way that is missing: stop there, or make it (for the
// owner and everybody, less the umask, as mkdir makes it) and go on.
enum class Missing { Stop, Make };

Held Hold(const QString &path, Missing missing = Missing::Stop);

// Seam: `observer` sees the path of every walk as it begins (tests count the walks of an
// action); an empty one restores none.
using WalkObserver = std::function<void(const QString &path)>;
void SetWalkObserver(WalkObserver observer);

} // namespace PathWalk
