#include "platform/files/PathWalk.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <deque>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PathWalk {

Descriptor::Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// One part of a path; `folder`: a "/" follows it, so it must be a folder.
struct Part {
    QByteArray name;
    bool folder = false;
};
using Parts = std::deque<Part>;

// The parts of a path in their order; empty parts say nothing and are left out. A "." stays:
// after a name it makes that name one that must be a folder, as a "/" does.
Parts PartsOf(const QByteArray &path)
{
    Parts parts;
    const QByteArrayList pieces = path.split('/');
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (!pieces[i].isEmpty())
            parts.push_back({pieces[i], i + 1 < pieces.size()});
    return parts;
}

// The folder `folder` (absolute, reached, "" for "/") and one of its entries.
QByteArray Entry(const QByteArray &folder, const QByteArray &name) { return folder + '/' + name; }

QString Decoded(const QByteArray &reached) { return QFile::decodeName(reached.isEmpty() ? "/" : reached); }

// Opens `name` in `folder` for lookups only: no link is followed, and nothing (a pipe, a
// device) is really opened, so nothing waits.
int Look(int folder, const char *name, int flags = 0)
{
    return ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC | flags);
}

// Whether the system lets this user follow the link `link` (its own stat) that lies in the
// held folder `folder` where links in shared folders are protected: a link of this user's,
// one in a folder that is not both sticky and writable by everybody, or one whose owner owns
// that folder.
bool MayFollow(int folder, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return false;
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (info.st_mode & shared) != shared || info.st_uid == link.st_uid;
}

// The target the held link `link` holds, as bytes; empty when it cannot be read.
QByteArray LinkTarget(int link, off_t size)
{
    QByteArray target(qsizetype(size > 0 ? size : 256) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(link, "", target.data(), size_t(target.size()));
        if (n < 0)
            return QByteArray();
        if (n < target.size()) {
            target.truncate(qsizetype(n));
            return target;
        }
        // Cannot grow for a held link; read again into a larger buffer all the same.
        target.resize(target.size() * 2);
    }
}

// Folders the walk makes for one part before it gives up: another program that removes each
// one at once must not keep it going.
constexpr int kMakeTries = 3;

WalkObserver g_observer;
} // namespace

void SetWalkObserver(WalkObserver observer) { g_observer = std::move(observer); }

Held Hold(const QString &path, Missing missing)
{
    if (g_observer)
        g_observer(path);
    Held held;
    if (path.isEmpty()) {
        held.error = ENOENT;
        return held;
    }
    const QByteArray given = QFile::encodeName(path);
    Parts todo = PartsOf(given);
    // The folder reached so far, held, and its path: absolute and without a link in any part;
    // "" is "/".
    QByteArray reached;
    Descriptor folder;
    if (given.startsWith('/')) {
        folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    } else {
        folder = Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        for (const QByteArray &piece : QFile::encodeName(QDir::currentPath()).split('/'))
            if (!piece.isEmpty())
                reached = Entry(reached, piece);
    }
    // The walk ends in the folder held, at `name` there (none: the folder itself).
    const auto end = [&](const QByteArray &name, bool namesFolder) {
        held.folder = std::move(folder);
        held.folderPath = Decoded(reached);
        held.name = name;
        held.namesFolder = namesFolder && !name.isEmpty();
        held.result.target = name.isEmpty() ? held.folderPath
                                            : Decoded(Entry(reached, name)) + (held.namesFolder ? "/" : "");
        return std::move(held);
    };
    // The walk cannot go on at `part` for `code`: the rest stays as given, so that an operation
    // on it fails where the system's walk would.
    const auto stop = [&](const Part &part, int code) {
        QByteArray rest = Entry(reached, part.name);
        bool slash = part.folder;
        for (const Part &left : todo) {
            if (left.name != ".")
                rest = Entry(rest, left.name);
            slash = left.folder || left.name == ".";
        }
        held.folder = std::move(folder);
        held.folderPath = Decoded(reached);
        held.name = part.name;
        held.error = code;
        held.result.target = Decoded(rest) + (slash ? "/" : "");
        return std::move(held);
    };
    if (folder.get() < 0)
        return stop({}, errno);
    int links = 0;
    int made = 0;
    while (!todo.empty()) {
        const Part part = todo.front();
        todo.pop_front();
        if (part.name == ".")
            continue;
        if (part.name == "..") {
            const int up = ::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0)
                return stop(part, errno);
            folder = Descriptor(up);
            reached.truncate(qMax(reached.lastIndexOf('/'), qsizetype(0)));
            continue;
        }
        const QByteArray entry = Entry(reached, part.name);
        Descriptor found(Look(folder.get(), part.name.constData()));
        if (found.get() < 0) {
            int code = errno;
            // A file still to be made.
            if (code == ENOENT && todo.empty())
                return end(part.name, part.folder);
            if (code == ENOENT && missing == Missing::Make && made < kMakeTries) {
                // Made here, then looked up like any other part (someone may have put
                // something else there meanwhile).
                if (::mkdirat(folder.get(), part.name.constData(), 0777) == 0 || errno == EEXIST) {
                    ++made;
                    todo.push_front(part);
                    continue;
                }
                code = errno;
            }
            return stop(part, code);
        }
        made = 0;
        struct stat info {};
        if (::fstat(found.get(), &info) != 0)
            return stop(part, errno);
        if (S_ISLNK(info.st_mode)) {
            if (!MayFollow(folder.get(), info)) {
                held.result.refusedLink = Decoded(entry);
                return held;
            }
            if (++links > kMaxLinks) {
                held.result.tooManyLinks = true;
                return held;
            }
            const QByteArray target = LinkTarget(found.get(), info.st_size);
            if (target.isEmpty())
                return stop(part, ENOENT);
            if (target.startsWith('/')) {
                folder = Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                reached.clear();
                if (folder.get() < 0)
                    return stop(part, errno);
            }
            // The target's last part is a folder where the link's own name must be one.
            Parts parts = PartsOf(target);
            if (part.folder && !parts.empty())
                parts.back().folder = true;
            todo.insert(todo.begin(), parts.begin(), parts.end());
            continue;
        }
        // The last part as it stands, whatever it is.
        if (todo.empty() && !part.folder)
            return end(part.name, false);
        if (S_ISDIR(info.st_mode)) {
            folder = std::move(found);
            reached = entry;
            continue;
        }
        // A last part given as a folder that is none: each operation answers as the system
        // does for it.
        if (todo.empty())
            return end(part.name, true);
        return stop(part, ENOTDIR);
    }
    return end(QByteArray(), false);
}

Result Walk(const QString &path) { return Hold(path).result; }

} // namespace PathWalk
