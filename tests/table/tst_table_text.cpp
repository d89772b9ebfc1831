/*
 * Checks the text conversions around the transmitter table with data-driven Qt tests: UTF-16 to
 * and from Windows-1252, strict integer parsing, quoting of foreign text for messages, and lenient
 * reading of a leading number. A slot ending in _data fills rows of input and expected result, and
 * Qt runs the slot of the same name once for each row. Inputs travel as QByteArray or QString and
 * are turned into standard strings or views just before the call. Results come back as QByteArray
 * where bytes matter, so that a failed comparison prints them.
 */
#include "codepage.h"
#include "message_quote.h"
#include "number_text.h"

#include <QTest>

#include <optional>

using namespace kestrix;

namespace {
// The size is passed along, so a zero byte inside the text is kept and compared instead of ending
// it.
QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}
// Copies the UTF-16 units as they are, without conversion, so a lone surrogate reaches the encoder
// unchanged.
std::u16string utf16Of(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}
} // namespace

class TableTextTest : public QObject {
    Q_OBJECT

private slots:
    void encodesIntoWindows1252_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("ASCII unchanged") << QString("Ward 3 Bed 12") << QByteArray("Ward 3 Bed 12");
        // Octal escapes end after three digits. A hexadecimal "\xDCber" would take the following b
        // and e as further digits.
        QTest::addRow("Latin-1 letters")
            << QString::fromUtf8("Über Café") << QByteArray("\334ber Caf\351");
        // "\2005" is the byte 0x80 followed by the digit 5, and \226 is 0x96, the en dash.
        QTest::addRow("euro and dashes from the 0x80 block")
            << QString::fromUtf8("€5 – ok") << QByteArray("\2005 \226 ok");
        QTest::addRow("CJK becomes ?") << QString::fromUtf8("Bed 病") << QByteArray("Bed ?");
        QTest::addRow("outside the BMP is one ?") << QString::fromUtf8("A😀B") << QByteArray("A?B");
        QTest::addRow("lone surrogate is ?") << QString(QChar(0xD800)) << QByteArray("?");
        QTest::addRow("undefined slot U+0081 round-trips")
            << QString(QChar(0x81)) << QByteArray("\x81");
    }
    void encodesIntoWindows1252() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        const std::string encoded = toCodePage(utf16Of(typed));
        QCOMPARE(bytesOf(encoded), bytes);
        for (const char byte : encoded)
            QVERIFY2(byte != '\x1A', "the SUB control byte must never reach the table");
    }

    void decodesEveryByteAndBack() {
        std::string all;
        // Starts at 1, so the byte b sits at position b - 1, which is why the checks below
        // subtract one.
        for (int byte = 1; byte < 256; ++byte)
            all.push_back(static_cast<char>(byte));
        const std::u16string decoded = fromCodePage(all);
        // One byte must give exactly one UTF-16 unit. A failed QCOMPARE returns from the function,
        // so the indexing below runs only on a string of the right length.
        QCOMPARE(decoded.size(), all.size());
        QCOMPARE(decoded[0x80 - 1], u'\u20AC');
        QCOMPARE(decoded[0x9F - 1], u'\u0178');
        QCOMPARE(decoded[0xE9 - 1], u'\u00E9');
        QCOMPARE(bytesOf(toCodePage(decoded)), bytesOf(all));
    }

    void strictConversion_data() {
        QTest::addColumn<QByteArray>("text");
        // An empty optional marks a text that must be refused, which keeps refusal apart from a
        // valid 0.
        QTest::addColumn<std::optional<int>>("value");
        QTest::addRow("plain") << QByteArray("125") << std::optional<int>(125);
        QTest::addRow("leading zeros") << QByteArray("007") << std::optional<int>(7);
        QTest::addRow("signs") << QByteArray("-5") << std::optional<int>(-5);
        QTest::addRow("plus sign") << QByteArray("+5") << std::optional<int>(5);
        QTest::addRow("leading blanks") << QByteArray("  9") << std::optional<int>(9);
        QTest::addRow("largest") << QByteArray("2147483647") << std::optional<int>(2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no
        // direct int literal.
        QTest::addRow("smallest") << QByteArray("-2147483648")
                                  << std::optional<int>(-2147483647 - 1);
        QTest::addRow("empty") << QByteArray("") << std::optional<int>();
        QTest::addRow("sign alone") << QByteArray("-") << std::optional<int>();
        QTest::addRow("letter") << QByteArray("a") << std::optional<int>();
        QTest::addRow("trailing letters") << QByteArray("12a") << std::optional<int>();
        QTest::addRow("trailing blank") << QByteArray("12 ") << std::optional<int>();
        QTest::addRow("overflow") << QByteArray("2147483648") << std::optional<int>();
        QTest::addRow("long overflow")
            << QByteArray("99999999999999999999999") << std::optional<int>();
        QTest::addRow("hex after $") << QByteArray("$1E") << std::optional<int>(30);
        QTest::addRow("hex after 0x") << QByteArray("0x1E") << std::optional<int>(30);
        QTest::addRow("hex after 0X, digits of either case")
            << QByteArray("0X1e") << std::optional<int>(30);
        // Fixes the accepted order: blanks, sign, prefix, digits. The rows further down refuse a
        // sign or a blank after the prefix.
        QTest::addRow("hex with blanks and a sign")
            << QByteArray(" -$1e") << std::optional<int>(-30);
        QTest::addRow("hex with a plus sign") << QByteArray("+0x10") << std::optional<int>(16);
        QTest::addRow("hex largest") << QByteArray("0x7FFFFFFF") << std::optional<int>(2147483647);
        // The magnitude 0x80000000 is 2147483648, which fits only with the minus sign. The range
        // check therefore has to take the sign into account, as the next row shows.
        QTest::addRow("hex smallest")
            << QByteArray("-$80000000") << std::optional<int>(-2147483647 - 1);
        QTest::addRow("hex overflow") << QByteArray("$80000000") << std::optional<int>();
        // The low 32 bits are all ones, so a parser that let the value wrap could return -1
        // instead of refusing.
        QTest::addRow("hex long overflow")
            << QByteArray("0x1FFFFFFFFFFFFFFFF") << std::optional<int>();
        QTest::addRow("$ alone") << QByteArray("$") << std::optional<int>();
        QTest::addRow("0x alone") << QByteArray("0x") << std::optional<int>();
        QTest::addRow("sign and $ alone") << QByteArray("-$") << std::optional<int>();
        QTest::addRow("not a hex digit") << QByteArray("0x1G") << std::optional<int>();
        QTest::addRow("hex trailing blank") << QByteArray("$1E ") << std::optional<int>();
        QTest::addRow("sign after the prefix") << QByteArray("$-1") << std::optional<int>();
        QTest::addRow("blank after the prefix") << QByteArray("0x 1") << std::optional<int>();
        QTest::addRow("two prefixes") << QByteArray("0x$1") << std::optional<int>();
        QTest::addRow("hex digits without a prefix") << QByteArray("1E") << std::optional<int>();
        QTest::addRow("zero") << QByteArray("0") << std::optional<int>(0);
    }
    void strictConversion() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<int>, value);
        const std::string_view view(text.constData(), static_cast<std::size_t>(text.size()));
        QCOMPARE(parseStrictInt(view), value);
        // The fallback -77 is the value of no row, so it cannot be mistaken for a parsed number.
        QCOMPARE(toIntOr(view, -77), value.value_or(-77));
        if (value) {
            QCOMPARE(toIntStrict(view), *value);
            return;
        }
        // For a refused text the strict call has to throw. Returning normally reaches QFAIL, and
        // the message must repeat the input unchanged between single quotes.
        try {
            toIntStrict(view);
            QFAIL("the strict conversion accepted a text that is not an integer");
        } catch (const ConversionError& error) {
            QCOMPARE(QByteArray(error.what()), "'" + text + "' is not a valid integer value");
        }
    }

    // What a message echoes from a file can neither steer a terminal nor
    // grow without end.
    void quotesTextForMessages_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("quoted");
        QTest::addRow("plain text") << QByteArray("Front door") << QByteArray("\"Front door\"");
        QTest::addRow("a title and a screen clear")
            << QByteArray("\x1b]0;x\x07\x1b[2J") << QByteArray("\"\\x1b]0;x\\x07\\x1b[2J\"");
        // The explicit length 6 is needed because the text contains a zero byte, at which the
        // constructor would otherwise stop.
        QTest::addRow("NUL, CR, LF and DEL")
            << QByteArray("a\0b\r\n\x7f", 6) << QByteArray("\"a\\x00b\\x0d\\x0a\\x7f\"");
        QTest::addRow("a C1 control: CSI") << QByteArray("\xC2\x9B"
                                                         "2J")
                                           << QByteArray("\"\\u009b2J\"");
        // E9 is followed by a blank and C3 by nothing, so neither forms a complete UTF-8 sequence.
        // Each is escaped as a single byte.
        QTest::addRow("bytes that are no UTF-8")
            << QByteArray("Caf\xE9 \xC3") << QByteArray("\"Caf\\xe9 \\xc3\"");
        // The input is four plain characters, not an ESC byte. Doubling the backslash keeps it
        // distinct from a real ESC, which is shown as \x1b.
        QTest::addRow("a backslash, so that an escape cannot be forged")
            << QByteArray("\\x1b") << QByteArray("\"\\\\x1b\"");
        QTest::addRow("40 characters stay whole")
            << QByteArray(40, 'a') << '"' + QByteArray(40, 'a') + '"';
        // The ellipsis stands inside the closing quote and comes on top of the 40 characters kept.
        QTest::addRow("41 characters are cut")
            << QByteArray(41, 'a') << '"' + QByteArray(40, 'a') + "\u2026\"";
        // The input has 82 bytes and 80 of them are kept. A limit counted in bytes would have cut
        // after 20 letters.
        QTest::addRow("characters, not bytes: 41 letters of two bytes each")
            << QByteArray("\xC3\xA9").repeated(41)
            << '"' + QByteArray("\xC3\xA9").repeated(40) + "\u2026\"";
        // The limit applies to characters read, not written: 40 ESC bytes become 160 characters of
        // output before the ellipsis.
        QTest::addRow("an escaped control counts as one character")
            << QByteArray("\x1b").repeated(41)
            << '"' + QByteArray("\\x1b").repeated(40) + "\u2026\"";
    }
    void quotesTextForMessages() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, quoted);
        QCOMPARE(bytesOf(quotedForMessage(text.toStdString())), quoted);
    }

    void leadingNumberReading_data() {
        QTest::addColumn<QByteArray>("text");
        // There is no value for failure here, unlike the strict conversion: a text without a
        // leading number reads as 0.
        QTest::addColumn<qint64>("value");
        QTest::addRow("digits") << QByteArray("123") << qint64(123);
        QTest::addRow("digits then letters") << QByteArray("12ab") << qint64(12);
        QTest::addRow("empty") << QByteArray("") << qint64(0);
        QTest::addRow("letters") << QByteArray("abc") << qint64(0);
        QTest::addRow("white space and sign") << QByteArray(" \t-01") << qint64(-1);
        QTest::addRow("sign alone") << QByteArray("+") << qint64(0);
        // Reading stops at the x, after the digit 0. In the next row the $ is no digit at all, so
        // nothing is read.
        QTest::addRow("no hexadecimal: 0x1E is 0") << QByteArray("0x1E") << qint64(0);
        QTest::addRow("no hexadecimal: $1E is 0") << QByteArray("$1E") << qint64(0);
        // A number too large for 64 bits gives the largest value instead of wrapping or failing.
        QTest::addRow("saturates")
            << QByteArray("99999999999999999999999") << qint64(std::numeric_limits<qint64>::max());
    }
    void leadingNumberReading() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, value);
        QCOMPARE(leadingNumber(
                     std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
                 value);
    }
};

// Runs the tests without creating an application object. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TableTextTest)
#include "tst_table_text.moc"
