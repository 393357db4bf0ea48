#include "TestRunner.h"

#include "platform/widgets/Help.h"
#include "startup/ContextIDs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <algorithm>

// The help set as it is shipped: every topic a window or options tab can open has its own
// page with text on it, the contents and index pages exist, and no link inside the set is dead.
class tst_HelpSet : public QObject {
    Q_OBJECT

    const QString m_folder = QStringLiteral(MURVEX_SOURCE_DIR "/data/help/");

    QString read(const QString &name) const
    {
        QFile file(m_folder + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // Every topic number a window or a tab of the options dialog opens, each once.
    static QList<int> topicNumbers()
    {
        QList<int> numbers;
        for (const QString &window : HelpTopicWindows())
            numbers << HelpTopicFor(window);
        for (const char *tab : {"&Vorgaben", "Op&tionen", "&Pfade", "&Externe Programme",
                                "&Datensicherung"})
            numbers << OptionTabHelpTopic(QString::fromUtf8(tab));
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

    // The visible text of a page, without tags.
    static QString text(const QString &html)
    {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        QString plain = html;
        return plain.remove(tags).simplified();
    }

private slots:
    void everyTopicOpensItsOwnPage()
    {
        const QString helpFile = m_folder + QStringLiteral("index.html");
        const QList<int> topics = topicNumbers();
        QVERIFY(!topics.contains(0));
        QVERIFY(topics.size() >= 20);
        QVERIFY(topics.contains(10) && topics.contains(70) && topics.contains(310));
        QSet<QString> pages;
        for (int topic : topics) {
            const QString page = HelpPageFor(helpFile, HelpCommand::Context, topic);
            QVERIFY2(page != helpFile, qPrintable(QStringLiteral("topic %1 has no page").arg(topic)));
            QVERIFY2(!pages.contains(page), qPrintable(page));
            pages << page;
            const QString body = text(read(QFileInfo(page).fileName()));
            // A heading and navigation alone are not a help page.
            QVERIFY2(body.size() > 200, qPrintable(QStringLiteral("topic %1 is empty").arg(topic)));
        }
    }

    // F1 opens a page at the section named after the window; where windows share a page, each
    // of them has its section there.
    void sharedPagesHaveASectionPerWindow()
    {
        QMap<int, QStringList> windows;
        for (const QString &window : HelpTopicWindows())
            windows[HelpTopicFor(window)] << window;
        for (const char *tab : {"&Vorgaben", "Op&tionen", "&Pfade", "&Externe Programme",
                                "&Datensicherung"}) {
            QStringList &names = windows[OptionTabHelpTopic(QString::fromUtf8(tab))];
            if (!names.contains(QStringLiteral("frmOption")))
                names << QStringLiteral("frmOption");
        }
        int shared = 0;
        for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
            if (it.value().size() < 2)
                continue;
            ++shared;
            const QString page = read(QStringLiteral("topic-%1.html").arg(it.key()));
            for (const QString &window : it.value())
                QVERIFY2(page.contains(QStringLiteral("id=\"%1\"").arg(window)),
                         qPrintable(QStringLiteral("topic %1: %2").arg(it.key()).arg(window)));
        }
        // The options dialog's tabs and the tip of the day share pages at least.
        QVERIFY(shared >= 4);
    }

    void contentsAndIndexPagesExist()
    {
        const QString helpFile = m_folder + QStringLiteral("index.html");
        QVERIFY(QFileInfo(helpFile).isFile());
        QCOMPARE(HelpPageFor(helpFile, HelpCommand::Contents, 0), helpFile);
        const QString index = HelpPageFor(helpFile, HelpCommand::Finder, 0);
        QVERIFY(index != helpFile);
        QVERIFY(QFileInfo(index).isFile());
        QVERIFY(!text(read(QStringLiteral("erste-schritte.html"))).isEmpty());
    }

    void contentsListEveryTopicPage()
    {
        const QString contents = read(QStringLiteral("index.html"));
        for (int topic : topicNumbers())
            QVERIFY2(contents.contains(QStringLiteral("href=\"topic-%1.html\"").arg(topic)),
                     qPrintable(QString::number(topic)));
        QVERIFY(contents.contains(QStringLiteral("href=\"erste-schritte.html\"")));
        QVERIFY(contents.contains(QStringLiteral("href=\"stichwortverzeichnis.html\"")));
    }

    void indexIsAlphabetical()
    {
        static const QRegularExpression entry(QStringLiteral("<li><a href=\"[^\"]+\">([^<]+)</a>"));
        QStringList names;
        for (auto it = entry.globalMatch(read(QStringLiteral("stichwortverzeichnis.html")));
             it.hasNext();)
            names << it.next().captured(1);
        QVERIFY(names.size() >= 20);
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
        });
        QCOMPARE(names, sorted);
    }

    void everyLinkInsideTheSetResolves()
    {
        static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
        const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        int links = 0;
        for (const QString &name : files) {
            const QString html = read(name);
            QVERIFY2(html.contains(QStringLiteral("<title>")), qPrintable(name));
            for (auto it = link.globalMatch(html); it.hasNext();) {
                const QUrl url(it.next().captured(1));
                if (!url.scheme().isEmpty())
                    continue; // outside the set
                const QString target = url.path();
                if (target.isEmpty())
                    continue; // an anchor on the same page
                ++links;
                QVERIFY2(QFileInfo(m_folder + target).isFile(),
                         qPrintable(name + QStringLiteral(" -> ") + target));
            }
        }
        QVERIFY(links > 50);
    }
};
MURVEX_TEST(tst_HelpSet)
#include "tst_HelpSet.moc"
