#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QUrl;
class QWidget;

namespace kestrix {

class HelpWindow;

// The help: pages compiled into the program as resources, shown in a small
// window of its own with the contents beside the page, in the language of the
// window's texts (in English where that language has no page). Each
// control's help context number leads to its topic.
class HelpViewer {
public:
    // The help window, once there is one, is a child window of owner.
    explicit HelpViewer(QWidget* owner);
    ~HelpViewer();

    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // The start page of the help.
    void showContents();
    // The topic of a help context number; nothing when no topic carries it.
    void showContext(int context);

    // Why the help could not serve the window, without showing anything:
    // empty when, in English and in every language with pages of its own,
    // every page of the contents and the topic of every one of contexts is
    // among the resources.
    static QString findProblem(const QList<int>& contexts);

private:
    void showPage(const QUrl& page);

    QWidget* owner_;
    QPointer<HelpWindow> window_;
};

} // namespace kestrix
