// The window's files depend on each other without a circle: no part of the
// window includes a file that includes it back, directly or through others.
// A part is a header with the sources that define its members: its own
// source, a platform's variant of it (_posix, _win32, _linux), or a source of
// another name that defines members of a class the header declares.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Graph = QHash<QString, QSet<QString>>;

QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList quotedIncludes(const QString& text) {
    static const QRegularExpression include(QStringLiteral(R"(#include "([^"]+)\")"));
    QStringList names;
    for (const auto& match : include.globalMatch(text))
        names << match.captured(1);
    return names;
}

QString baseName(const QString& file) {
    static const QRegularExpression platform(QStringLiteral(R"(_(posix|win32|linux)$)"));
    return QFileInfo(file).completeBaseName().remove(platform);
}

// Every header and source in the folder and its subfolders (the window's
// parts), by file name, with its path: includes name files without a folder.
QHash<QString, QString> filesIn(const QDir& folder) {
    QHash<QString, QString> paths;
    QDirIterator found(folder.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        paths.insert(QFileInfo(path).fileName(), path);
    }
    return paths;
}

// The part a source belongs to: the header of its name, or the first included
// header whose class it defines members of, or a part of its own.
QString partOf(const QHash<QString, QString>& paths, const QString& file,
               const QSet<QString>& headers) {
    const QString base = baseName(file);
    if (file.endsWith(QLatin1String(".h")) || headers.contains(base + ".h"))
        return base;
    const QString text = textOf(paths.value(file));
    static const QRegularExpression declared(QStringLiteral(R"(\bclass\s+(\w+)\s*[:{])"));
    for (const QString& header : quotedIncludes(text)) {
        if (!headers.contains(header))
            continue;
        for (const auto& match : declared.globalMatch(textOf(paths.value(header))))
            if (text.contains(match.captured(1) + "::"))
                return baseName(header);
    }
    return base;
}

// Which part includes which, among the files of one folder and its subfolders.
Graph partGraph(const QDir& folder) {
    const QHash<QString, QString> paths = filesIn(folder);
    QSet<QString> headers;
    for (auto file = paths.keyBegin(); file != paths.keyEnd(); ++file)
        if (file->endsWith(QLatin1String(".h")))
            headers.insert(*file);
    Graph graph;
    for (auto file = paths.keyBegin(); file != paths.keyEnd(); ++file) {
        const QString from = partOf(paths, *file, headers);
        for (const QString& header : quotedIncludes(textOf(paths.value(*file))))
            if (headers.contains(header) && baseName(header) != from)
                graph[from].insert(baseName(header));
    }
    return graph;
}

// A circle of parts, each including the next and the last the first; empty
// when there is none.
QStringList findCircle(const Graph& graph) {
    enum class Mark { Open, Done };
    QHash<QString, Mark> marks;
    QStringList path;
    std::function<QStringList(const QString&)> visit = [&](const QString& part) -> QStringList {
        marks[part] = Mark::Open;
        path << part;
        for (const QString& next : graph.value(part)) {
            if (marks.contains(next) && marks.value(next) == Mark::Open)
                return path.mid(path.indexOf(next)) << next;
            if (!marks.contains(next))
                if (QStringList circle = visit(next); !circle.isEmpty())
                    return circle;
        }
        marks[part] = Mark::Done;
        path.removeLast();
        return {};
    };
    for (auto part = graph.keyBegin(); part != graph.keyEnd(); ++part)
        if (!marks.contains(*part))
            if (QStringList circle = visit(*part); !circle.isEmpty())
                return circle;
    return {};
}

void writeFile(const QDir& folder, const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class WindowDependenciesTest : public QObject {
    Q_OBJECT

private slots:
    // The check itself finds a circle through a source of another name (as a
    // class's members spread over files) and through a part's subfolder, and
    // leaves a chain alone.
    void aCircleThroughAPartsOtherSourceIsFound() {
        QTemporaryDir temporary;
        const QDir folder(temporary.path());
        writeFile(folder, "form.h", "class Form {\n};\n");
        writeFile(folder, "form.cpp", "#include \"form.h\"\n#include \"relay.h\"\n");
        writeFile(folder, "relay.h", "#include \"status.h\"\n");
        writeFile(folder, "status.h", "class Status {\n};\n");
        writeFile(folder, "main.cpp", "#include \"status.h\"\n#include \"form.h\"\n");
        QCOMPARE(findCircle(partGraph(folder)), QStringList());

        writeFile(folder, "closing.cpp",
                  "#include \"relay.h\"\n#include \"form.h\"\n"
                  "void Form::close() {}\n");
        QVERIFY(folder.mkdir("part"));
        QFile::remove(folder.filePath("relay.h"));
        writeFile(folder, "part/relay.h", "#include \"form.h\"\n");
        const QStringList circle = findCircle(partGraph(folder));
        QVERIFY2(circle.contains("form") && circle.contains("relay"), qPrintable(circle.join(" ")));
    }

    void theWindowHasNoCircle() {
        const QDir folder(QStringLiteral(KESTRIX_WINDOW_SOURCES));
        QVERIFY(folder.exists("tform1.h"));
        const QStringList circle = findCircle(partGraph(folder));
        QVERIFY2(circle.isEmpty(),
                 qPrintable("window/ includes in a circle: " + circle.join(" -> ")));
    }
};

QTEST_GUILESS_MAIN(WindowDependenciesTest)
#include "tst_window_dependencies.moc"
