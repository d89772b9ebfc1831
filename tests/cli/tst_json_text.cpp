// The JSON writer of kestrix-cli: every string it writes is read back by a
// JSON parser as the text it was given, whatever bytes a file name, a
// device's text or a system message bring.

#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kestrix;

// Checks the JSON helpers in two ways: single strings are written by jsonString and read back
// through Qt's parser, and a nested document is compared byte for byte with its expected text. The
// first shows that the escaping loses nothing a parser needs, the second that order and layout are
// kept. Both slots work on local values and can run in any order.
class JsonTextTest : public QObject {
    Q_OBJECT

private slots:
    void stringsReadBackAsGiven_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::addRow("plain") << QByteArray("Front door") << "Front door";
        QTest::addRow("quotes and backslashes")
            << QByteArray(R"(say "hi" \ C:\ports)") << R"(say "hi" \ C:\ports)";
        QTest::addRow("line ends and tab") << QByteArray("a\r\nb\tc") << "a\r\nb\tc";
        // The length 6 is given explicitly because the NUL would otherwise end the literal after
        // four bytes.
        QTest::addRow("escape, NUL and DEL")
            << QByteArray("\x1b[2J\x00\x7f", 6) << QString::fromUtf8("\x1b[2J\x00\x7f", 6);
        QTest::addRow("UTF-8 kept") << QByteArray("Caf\xC3\xA9 \xE2\x90\x9B \xF0\x9F\x94\x94")
                                    << QString::fromUtf8("Café ␛ 🔔");
        // 0xE9 announces a longer sequence, but "!" cannot continue it. The byte is replaced by
        // U+FFFD, which is EF BF BD in UTF-8, and the "!" is kept.
        QTest::addRow("a byte that is no UTF-8")
            << QByteArray("Caf\xE9!") << QString::fromUtf8("Caf\xEF\xBF\xBD!");
        // Each of the two stranded bytes becomes its own U+FFFD, so two are expected, not one for
        // the whole sequence.
        QTest::addRow("a cut sequence at the end")
            << QByteArray("ab\xE2\x90") << QString::fromUtf8("ab\xEF\xBF\xBD\xEF\xBF\xBD");
    }
    void stringsReadBackAsGiven() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        // QJsonDocument holds an array or an object at the top, so the string is wrapped in an
        // array of one.
        const std::string text = jsonArray({jsonString(bytes.toStdString())});
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, text.c_str());
        QCOMPARE(document.array().at(0).toString(), readBack);
        // Control characters must be escaped in the output. The cast matters where char is signed:
        // a UTF-8 byte such as 0xC3 would otherwise be negative and count as below 0x20.
        QVERIFY2(std::none_of(text.begin(), text.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                 text.c_str());
    }

    // Objects keep their members in order, nested as given, on one line.
    void objectsAndArraysNest() {
        // Member values are passed as finished JSON text, so a string has to go through jsonString
        // first, while kJsonNull is inserted without quotes.
        const std::string text = jsonObject({
            {"command", jsonString("verify")},
            {"exit_status", jsonNumber(5)},
            {"error", std::string(kJsonNull)},
            {"empty", jsonArray({})},
            {"differences", jsonArray({jsonObject({{"index", jsonNumber(-1)}}),
                                       jsonObject({{"ok", jsonBool(true)}})})},
        });
        // The text itself is compared because QJsonObject sorts its keys, so parsing would hide a
        // change of order.
        QCOMPARE(QByteArray::fromStdString(text),
                 QByteArray(R"({"command":"verify","exit_status":5,"error":null,"empty":[],)"
                            R"("differences":[{"index":-1},{"ok":true}]})"));
        QVERIFY(QJsonDocument::fromJson(QByteArray::fromStdString(text)).isObject());
    }
};

QTEST_GUILESS_MAIN(JsonTextTest)
#include "tst_json_text.moc"
