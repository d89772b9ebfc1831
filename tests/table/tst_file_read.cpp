// Reading a file never waits in its open: a named pipe that no program writes
// into is refused after a short wait, one with a writer is read whole, however
// slowly the writer starts writing.

#include "file_read.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace kestrix;

namespace {

const std::string kContent = "index,transmitter id,capcode,text,rate,disabled,pendant\r\n";
// Far beyond any wait of the reader's: a read that blocked for good fails.
constexpr qint64 kHungMs = 10000;

// A program writing into a pipe: opens it for writing after openDelay (which
// waits until a reader opens it), writes kContent after writeDelay, closes it.
class PipeWriter {
public:
    PipeWriter(const std::string& pipe, std::chrono::milliseconds openDelay,
               std::chrono::milliseconds writeDelay)
        : thread_([=] {
              std::this_thread::sleep_for(openDelay);
              const int descriptor = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
              std::this_thread::sleep_for(writeDelay);
              if (descriptor >= 0) {
                  (void)!::write(descriptor, kContent.data(), kContent.size());
                  ::close(descriptor);
              }
          }) {}
    ~PipeWriter() { thread_.join(); }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    std::thread thread_;
};

// Opens the pipe for writing without waiting, so that a writer thread blocked
// in its open for a reader that never came can end.
void releaseBlockedWriter(const std::string& pipe) {
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader >= 0)
        ::close(reader);
}

} // namespace

class FileReadTest : public QObject {
    Q_OBJECT

private slots:
    void readsAPipeOnlyWithAWriter_data() {
        QTest::addColumn<int>("openDelayMs"); // -1: no program ever writes
        QTest::addColumn<int>("writeDelayMs");
        QTest::addColumn<bool>("read");
        QTest::addRow("a writer waiting for the reader") << 0 << 0 << true;
        QTest::addRow("a writer that comes a little later") << 200 << 0 << true;
        QTest::addRow("a writer slow to write its first byte") << 0 << 1500 << true;
        QTest::addRow("no writer") << -1 << 0 << false;
    }
    void readsAPipeOnlyWithAWriter() {
        QFETCH(int, openDelayMs);
        QFETCH(int, writeDelayMs);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const std::string pipe = folder.filePath("table.csv").toStdString();
        QVERIFY(::mkfifo(pipe.c_str(), 0600) == 0);
        std::optional<PipeWriter> writer;
        if (openDelayMs >= 0)
            writer.emplace(pipe, std::chrono::milliseconds(openDelayMs),
                           std::chrono::milliseconds(writeDelayMs));

        QElapsedTimer clock;
        clock.start();
        std::string content;
        std::optional<std::string> failure;
        try {
            content = readFileStart(pipe, 1000);
        } catch (const FileReadError& error) {
            failure = error.what();
            releaseBlockedWriter(pipe);
        }

        QVERIFY2(clock.elapsed() < kHungMs, "the read waited for good");
        if (read) {
            QCOMPARE(failure, std::nullopt);
            QCOMPARE(content, kContent);
        } else {
            QCOMPARE(failure, pipe + ": no program writes into the pipe");
        }
    }

    // What a read cannot take is named with the system's words.
    void namesWhatItCannotRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addRow("no such file") << "missing.csv"
                                      << "No such file or directory";
        QTest::addRow("a folder") << "folder"
                                  << "Is a directory";
    }
    void namesWhatItCannotRead() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir("folder"));
        const std::string path = folder.filePath(name).toStdString();

        std::string given = "read without a failure";
        try {
            readFileStart(path, 10);
        } catch (const FileReadError& error) {
            given = error.problem().reason;
        }
        QCOMPARE(QString::fromStdString(given), reason);
    }
};

QTEST_APPLESS_MAIN(FileReadTest)
#include "tst_file_read.moc"
