// Reading the texts that may come from the older Windows program (DOK lists, selection
// profiles) line by line: one line of 2, 8 and 16 MB (time per byte stays the same when the
// reading is linear in the line's length), the same 16 MB line with only its head kept (as
// the DOK import keeps it), and a file of 100 MB of ordinary record lines. The files are
// made in a temporary folder before the first run.
#include "BenchMain.h"
#include "platform/files/TextDecoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {
constexpr qint64 kMB = 1024 * 1024;

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// A file made once per run: `make` writes its bytes.
QString MadeFile(const QString &name, const std::function<void(QFile &)> &make)
{
    static std::map<QString, QString> made;
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const QString path = Folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    make(file);
    file.close();
    made.emplace(name, path);
    return path;
}

// One line of `megabytes` MB of UTF-8 text with umlauts, between two short lines.
QString LongLineFile(qint64 megabytes)
{
    return MadeFile(QStringLiteral("long-%1.txt").arg(megabytes), [&](QFile &file) {
        file.write("01A01       Anfang\r\n");
        const QByteArray piece = QStringLiteral("Grüße aus Köln ").toUtf8();
        for (qint64 written = 0; written < megabytes * kMB; written += piece.size())
            file.write(piece);
        file.write("\r\n02B01       Ende\r\n");
    });
}

// 100 MB of record lines as a DOK list has them.
QString ManyLinesFile()
{
    return MadeFile(QStringLiteral("many.txt"), [](QFile &file) {
        QByteArray block;
        for (int i = 0; i < 10000; ++i)
            block += QStringLiteral("%1%2Ortsverband Nürnberg-Süd %3\r\n")
                         .arg(i % 30 + 1, 2, 10, QLatin1Char('0'))
                         .arg(QStringLiteral("B%1").arg(i % 100, 2, 10, QLatin1Char('0')), -10)
                         .arg(i)
                         .toUtf8();
        while (file.size() < 100 * kMB)
            file.write(block);
    });
}

// Reads every line of the file; the characters read, lines counted, and bytes per second.
void ReadAll(benchmark::State &state, const QString &path, qsizetype keep)
{
    if (path.isEmpty()) {
        state.SkipWithError("the data file could not be made");
        return;
    }
    qint64 characters = 0;
    qint64 lines = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the data file could not be read");
            return;
        }
        TextLineReader reader(file, keep);
        reader.setLineLimit(std::numeric_limits<qsizetype>::max());
        characters = lines = 0;
        QString line;
        while (reader.readLine(line)) {
            characters += line.size();
            ++lines;
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
    state.counters["lines"] = double(lines);
    state.counters["characters"] = double(characters);
}

void BM_ReadLongLine(benchmark::State &state)
{
    ReadAll(state, LongLineFile(state.range(0)), std::numeric_limits<qsizetype>::max());
}

void BM_ReadLongLineKeptHead(benchmark::State &state)
{
    ReadAll(state, LongLineFile(state.range(0)), 1024);
}

void BM_ReadManyLines(benchmark::State &state)
{
    ReadAll(state, ManyLinesFile(), std::numeric_limits<qsizetype>::max());
}

BENCHMARK(BM_ReadLongLine)->Arg(2)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLongLineKeptHead)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadManyLines)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarksOffscreen(argc, argv);
}
