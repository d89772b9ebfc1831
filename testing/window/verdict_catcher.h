/*
 * Polls with a timer for the active modal widget, which works because a modal dialog's own event
 * loop still delivers timer events. Each visible one is counted, read and then closed by a click
 * on its button. The results add up in shown_, while message_ and rows_ keep the latest of their
 * kind.
 */
#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

// Notes what the verdict shows, the table of differences or a one-line box,
// and closes it so that the test goes on.
class VerdictCatcher : public QObject {
public:
    VerdictCatcher() {
        connect(&poll_, &QTimer::timeout, this, &VerdictCatcher::closeOpenVerdict);
        poll_.start(kPollInterval);
    }

    int shown() const { return shown_; }
    const QString& message() const { return message_; }
    const QList<QStringList>& rows() const { return rows_; }

private:
    static constexpr int kPollInterval = 10;

    void closeOpenVerdict() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Counted before the kind is known, so message boxes and table windows both add one.
        ++shown_;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            message_ = box->text();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        // The table is copied before the click below, while its window is still open.
        if (auto* table = modal->findChild<QTableWidget*>("DifferencesTable"))
            rows_ = rowsOf(*table);
        modal->findChild<QPushButton*>("Closebut")->click();
    }

    static QList<QStringList> rowsOf(const QTableWidget& table) {
        QList<QStringList> rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table.columnCount(); ++column)
                cells << table.item(row, column)->text();
            rows << cells;
        }
        return rows;
    }

    QTimer poll_;
    int shown_ = 0;
    QString message_;
    QList<QStringList> rows_;
};
