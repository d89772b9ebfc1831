#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>

// Watches for modal message boxes while a test drives the window: notes what
// each box shows and presses the answer's button (OK unless told otherwise;
// a box without that button is rejected), so that the test goes on.
class ModalBoxCatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttonCount = 0;
        bool plainText = false; // shown as it stands, never as markup
    };

    explicit ModalBoxCatcher(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : answer_(answer) {
        connect(&poll_, &QTimer::timeout, this, &ModalBoxCatcher::dismissOpenBox);
        poll_.start(kPollInterval);
    }

    const QList<Box>& boxes() const { return boxes_; }

private:
    // Often enough that a test does not wait long for a box to go away.
    static constexpr int kPollInterval = 10;

    void dismissOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes_.append({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                       box->textFormat() == Qt::PlainText});
        if (QAbstractButton* button = box->button(answer_))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton answer_;
    QTimer poll_;
    QList<Box> boxes_;
};
