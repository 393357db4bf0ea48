#include "platform/files/PathWalk.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <deque>

#include <sys/stat.h>
#include <unistd.h>

namespace PathWalk {
namespace {

// The parts of a path in their order; empty parts and "." say nothing and are left out.
std::deque<QByteArray> PartsOf(const QByteArray &path)
{
    std::deque<QByteArray> parts;
    for (const QByteArray &part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            parts.push_back(part);
    return parts;
}

// The folder `folder` (absolute, reached, "" for "/") and one of its entries.
QByteArray Entry(const QByteArray &folder, const QByteArray &name) { return folder + '/' + name; }

// Whether the system lets this user follow the link `link` (lstat's view) that lies in the
// reached folder `folder` where links in shared folders are protected: a link of this
// user's, one in a folder that is not both sticky and writable by everybody, or one whose
// owner owns that folder.
bool MayFollow(const QByteArray &folder, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat info {};
    if (::stat(folder.isEmpty() ? "/" : folder.constData(), &info) != 0)
        return false;
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (info.st_mode & shared) != shared || info.st_uid == link.st_uid;
}

// The target a link holds, as bytes; empty when it cannot be read.
QByteArray LinkTarget(const QByteArray &link, off_t size)
{
    QByteArray target(qsizetype(size > 0 ? size : 256) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return QByteArray();
        if (n < target.size()) {
            target.truncate(qsizetype(n));
            return target;
        }
        // The link changed meanwhile and grew: read it again into a larger buffer.
        target.resize(target.size() * 2);
    }
}

QString Decoded(const QByteArray &reached) { return QFile::decodeName(reached.isEmpty() ? "/" : reached); }
} // namespace

Result Walk(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QByteArray given = QFile::encodeName(path);
    std::deque<QByteArray> todo = PartsOf(given);
    // The folder reached so far, absolute and without a link in any part; "" is "/".
    QByteArray reached;
    if (!given.startsWith('/'))
        for (const QByteArray &part : PartsOf(QFile::encodeName(QDir::currentPath())))
            reached = Entry(reached, part);
    int links = 0;
    while (!todo.empty()) {
        const QByteArray part = todo.front();
        todo.pop_front();
        if (part == "..") {
            reached.truncate(qMax(reached.lastIndexOf('/'), qsizetype(0)));
            continue;
        }
        const QByteArray entry = Entry(reached, part);
        struct stat info {};
        const bool found = ::lstat(entry.constData(), &info) == 0;
        if (found && S_ISLNK(info.st_mode)) {
            if (!MayFollow(reached, info))
                return {QString(), Decoded(entry), false};
            if (++links > kMaxLinks)
                return {QString(), QString(), true};
            const QByteArray target = LinkTarget(entry, info.st_size);
            if (!target.isEmpty()) {
                if (target.startsWith('/'))
                    reached.clear();
                const std::deque<QByteArray> parts = PartsOf(target);
                todo.insert(todo.begin(), parts.begin(), parts.end());
                continue;
            }
        }
        // A missing entry (the last one: a file still to be made), or one the walk cannot go
        // on from: the rest stays as given, and an operation on it fails where the system's
        // walk would.
        if (!found || (!todo.empty() && !S_ISDIR(info.st_mode))) {
            QByteArray rest = entry;
            for (const QByteArray &left : todo)
                rest = Entry(rest, left);
            return {Decoded(rest), QString(), false};
        }
        reached = entry;
    }
    return {Decoded(reached), QString(), false};
}

} // namespace PathWalk
