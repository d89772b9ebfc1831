/*
 * Passes status bar messages on to assistive technology, paced by a single-shot timer. announce
 * speaks at once while the timer is idle; otherwise it overwrites pending_, which the time-out
 * then speaks. An event filter copies the tooltip into the notification's description. The
 * notification is a child of the status bar and the filter a child of the notification, so both go
 * with the status bar.
 */
#include "live_announcement.h"

#include "accessible_role.h"

#include <QAccessible>
#include <QEvent>
#include <QStatusBar>

#include <utility>

namespace kestrix {
namespace {

// Keeps the announcement's description in step with the status bar's tooltip.
class ToolTipFollower : public QObject {
public:
    ToolTipFollower(QStatusBar* statusBar, LiveAnnouncement* announcement)
        : QObject(announcement), announcement_(announcement) {
        statusBar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange)
            announcement_->setAccessibleDescription(static_cast<QWidget*>(watched)->toolTip());
        // False lets the status bar handle the event as well.
        return false;
    }

private:
    LiveAnnouncement* announcement_;
};

} // namespace

LiveAnnouncement::LiveAnnouncement(QWidget* parent) : QWidget(parent) {
    setAccessibleRole(this, QAccessible::Notification);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    gap_.setSingleShot(true);
    gap_.setInterval(kMinimumGap);
    connect(&gap_, &QTimer::timeout, this, &LiveAnnouncement::announcePending);
}

void LiveAnnouncement::announce(const QString& text) {
    if (text.isEmpty())
        return;
    if (gap_.isActive())
        pending_ = text;
    else
        announceNow(text);
}

void LiveAnnouncement::announceNow(const QString& text) {
    // The name has to be set before the event goes out, since a listener told of the show reads it
    // then.
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    gap_.start();
}

void LiveAnnouncement::announcePending() {
    // Taking the text also empties pending_, so no message is spoken twice. With nothing pending
    // the timer stays stopped, and the next message is spoken at once.
    if (!pending_.isEmpty())
        announceNow(std::exchange(pending_, QString()));
}

void announceStatusTexts(QStatusBar* statusBar) {
    auto* announcement = new LiveAnnouncement(statusBar);
    announcement->setObjectName(QStringLiteral("StatusAnnouncement"));
    new ToolTipFollower(statusBar, announcement);
    QObject::connect(statusBar, &QStatusBar::messageChanged, announcement,
                     &LiveAnnouncement::announce);
}

} // namespace kestrix
