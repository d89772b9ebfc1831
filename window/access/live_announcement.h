#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QStatusBar;

namespace kestrix {

// Speaks a changing message to a screen reader user who is busy elsewhere in
// the window. A screen reader reads a changed name only of the control that
// has the focus, but it speaks a notification whenever one shows; so each
// message is shown as a notification, an empty, zero-sized child of the
// widget whose messages it carries, named with the message. Messages that
// come faster than one a second (the count of records during a transfer) are
// not all spoken: the first at once, then the latest once the second is over,
// so that the last message is always heard.
class LiveAnnouncement : public QWidget {
    Q_OBJECT

public:
    explicit LiveAnnouncement(QWidget* parent);

    // The shortest time between two announcements, in milliseconds.
    static constexpr int kMinimumGap = 1000;

    // Names the notification with text and tells assistive technology that
    // it shows, at once or when the gap after the last one is over; an empty
    // text says nothing.
    void announce(const QString& text);

private:
    void announceNow(const QString& text);
    void announcePending();

    QTimer gap_;
    QString pending_;
};

// Every new text of the status bar is announced; the notification's
// description follows the status bar's tooltip, which tells the last event in
// more words. The notification is the status bar's child "StatusAnnouncement".
void announceStatusTexts(QStatusBar* statusBar);

} // namespace kestrix
