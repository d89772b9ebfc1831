#include "memory_stream.h"

#include <QTest>

#include <array>
#include <vector>

using kestrix::MemorySink;
using kestrix::MemorySource;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Reads up to count bytes in one read and returns what came.
Bytes readSome(MemorySource& source, std::size_t count) {
    Bytes buffer(count);
    buffer.resize(source.read(buffer).count);
    return buffer;
}

} // namespace

class MemoryStreamTest : public QObject {
    Q_OBJECT

private slots:
    // Each silence between bursts cuts exactly one read short, as a quiet line
    // ends a port read; the next read starts on the next burst.
    void silenceEndsOneRead() {
        MemorySource source(std::vector<Bytes>{{1, 2, 3}, {}, {4, 5}});
        QCOMPARE(source.unread(), std::size_t{5});
        QCOMPARE(readSome(source, 2), (Bytes{1, 2}));
        QCOMPARE(readSome(source, 4), (Bytes{3}));
        QCOMPARE(readSome(source, 1), Bytes{}); // the empty burst: a read with nothing
        QCOMPARE(readSome(source, 2), (Bytes{4, 5}));
        QCOMPARE(source.unread(), std::size_t{0});
        QCOMPARE(readSome(source, 1), Bytes{}); // the silence after the last burst
        QCOMPARE(readSome(source, 1), Bytes{}); // and every read after it
    }

    void readThatEndsABurstExactlyLeavesTheSilenceForTheNext() {
        MemorySource source(std::vector<Bytes>{{1, 2}, {3}});
        QCOMPARE(readSome(source, 2), (Bytes{1, 2}));
        QCOMPARE(readSome(source, 1), Bytes{});
        QCOMPARE(readSome(source, 1), (Bytes{3}));
    }

    // Each read says how it ended; after the last burst the line is silent,
    // or lost when the source is made so.
    void readsSayHowTheyEnded() {
        using kestrix::LineRead;
        using kestrix::ReadEnd;
        MemorySource source(std::vector<Bytes>{{1, 2}, {3}});
        std::array<std::uint8_t, 2> buffer{};
        QCOMPARE(source.read(buffer), (LineRead{2, ReadEnd::Filled}));
        QCOMPARE(source.read(buffer), (LineRead{0, ReadEnd::Silence}));
        source.loseLineAtEnd();
        QCOMPARE(source.read(buffer), (LineRead{1, ReadEnd::LineLost}));
        QCOMPARE(source.read(buffer), (LineRead{0, ReadEnd::LineLost}));
    }

    void sinkKeepsWritesInOrder() {
        MemorySink sink;
        const std::array<std::uint8_t, 2> first{1, 2};
        const std::array<std::uint8_t, 1> second{3};
        sink.write(first);
        sink.write(second);
        QCOMPARE(sink.bytes(), (Bytes{1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(MemoryStreamTest)
#include "tst_memory_stream.moc"
