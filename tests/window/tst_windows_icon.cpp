#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The icon of Kestrix.exe, its shortcut and its installer is kept as a file
// beside the SVG it is rendered from (scripts/render-windows-icon): each of
// its pictures is the SVG rendered at that size, and it has one for every size
// Windows shows from 100 % to 200 %.
class WindowsIconTest : public QObject {
    Q_OBJECT

private slots:
    void everyPictureIsTheSvgRendered() {
        QImageReader icon(QStringLiteral(KESTRIX_WINDOWS_ICON));
        QVERIFY2(icon.canRead(), qPrintable(icon.errorString()));
        const QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QSet<int> sizes;
        for (int picture = 0; picture < icon.imageCount(); ++picture) {
            QVERIFY(icon.jumpToImage(picture));
            const QImage stored = icon.read().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(stored.width(), stored.height());
            sizes.insert(stored.width());
            const QImage svg = rendered(stored.width(), scratch.filePath("rendered.png"));
            const QString difference = firstDifference(stored, svg);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        }
        for (const int size : {16, 20, 24, 32, 40, 48, 64, 256})
            QVERIFY2(sizes.contains(size), qPrintable(QString::number(size)));
    }

private:
    // The icon's format stores a half-transparent pixel's colour rounded
    // otherwise than the PNG: a channel may be off by this much.
    static constexpr int kRounding = 2;

    static bool sameColour(QRgb stored, QRgb svg) {
        return qAbs(qRed(stored) - qRed(svg)) <= kRounding &&
               qAbs(qGreen(stored) - qGreen(svg)) <= kRounding &&
               qAbs(qBlue(stored) - qBlue(svg)) <= kRounding &&
               qAbs(qAlpha(stored) - qAlpha(svg)) <= kRounding;
    }

    // Where two pictures of one size first differ beyond rounding; empty
    // where they do not.
    static QString firstDifference(const QImage& stored, const QImage& svg) {
        if (stored.size() != svg.size())
            return QStringLiteral("%1 px: no picture rendered").arg(stored.width());
        for (int y = 0; y < stored.height(); ++y) {
            for (int x = 0; x < stored.width(); ++x) {
                if (!sameColour(stored.pixel(x, y), svg.pixel(x, y)))
                    return QStringLiteral("%1 px at %2,%3: %4 in the icon, %5 from the SVG")
                        .arg(stored.width())
                        .arg(x)
                        .arg(y)
                        .arg(stored.pixel(x, y), 8, 16, QLatin1Char('0'))
                        .arg(svg.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
        return {};
    }

    // The SVG as rsvg-convert renders it at size by size.
    static QImage rendered(int size, const QString& path) {
        QProcess render;
        render.start(QStringLiteral("rsvg-convert"),
                     {QStringLiteral("--width"), QString::number(size), QStringLiteral("--height"),
                      QString::number(size), QStringLiteral("--output"), path,
                      QStringLiteral(KESTRIX_ICON_SVG)});
        if (!render.waitForFinished() || render.exitCode() != 0)
            return {};
        return QImage(path).convertToFormat(QImage::Format_ARGB32);
    }
};

QTEST_MAIN(WindowsIconTest)
#include "tst_windows_icon.moc"
