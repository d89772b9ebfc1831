#include "readable_text.h"

#include "contrast.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace kestrix {

namespace {

// The groups a control's text is read in; a disabled control's is dimmed on purpose.
constexpr QPalette::ColorGroup kReadGroups[] = {QPalette::Active, QPalette::Inactive};

struct DesignedColour {
    QPointer<QWidget> control;
    QColor text;
};

// Every control under root whose layout sets its text colour, with that colour.
std::vector<DesignedColour> designedColours(const QWidget& root) {
    std::vector<DesignedColour> found;
    for (QWidget* control : root.findChildren<QWidget*>()) {
        const QPalette& designed = control->palette();
        if (designed.isBrushSet(QPalette::Active, QPalette::WindowText))
            found.push_back({control, designed.color(QPalette::Active, QPalette::WindowText)});
    }
    return found;
}

// The control's text in its designed colour, or the nearest that reads on
// the ground of the application's palette, which the control's own palette
// follows in every role but its text.
void showReadable(const DesignedColour& designed) {
    const QPalette ground = QApplication::palette(designed.control);
    QPalette palette;
    for (const QPalette::ColorGroup group : kReadGroups) {
        const QColor background = ground.color(group, designed.control->backgroundRole());
        palette.setColor(group, QPalette::WindowText, readableOn(designed.text, background));
    }
    designed.control->setPalette(palette);
}

// Shows the designed colours of root's controls readable, and again whenever
// the application's palette changes (the application hears of that).
class ReadableText : public QObject {
public:
    explicit ReadableText(QWidget& root) : QObject(&root), colours_(designedColours(root)) {
        QCoreApplication::instance()->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() &&
            event->type() == QEvent::ApplicationPaletteChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        for (const DesignedColour& designed : colours_) {
            if (designed.control)
                showReadable(designed);
        }
    }

    const std::vector<DesignedColour> colours_;
};

} // namespace

void keepTextReadable(QWidget& root) {
    new ReadableText(root);
}

} // namespace kestrix
