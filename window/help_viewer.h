#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QHelpEngineCore;
class QTemporaryDir;
class QTextBrowser;
class QUrl;
class QWidget;

namespace kestrix {

// The help: a compiled Qt help file whose keywords carry the help context
// numbers as identifiers, shown in a small browser window of its own. The help
// file is opened on the first request; when it is missing or cannot be read,
// a request does nothing at all.
class HelpViewer {
public:
    // The browser window, once there is one, is a child window of owner.
    explicit HelpViewer(QWidget* owner);
    ~HelpViewer();

    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void setHelpFile(const QString& path);

    // The start page of the help.
    void showContents();
    // The topic of a help context number; nothing when no topic carries it.
    void showContext(int context);

    // Why the help could not serve the window, without showing anything:
    // empty when the help file opens and holds the start page and a topic for
    // every one of contexts.
    QString findProblem(const QList<int>& contexts);

private:
    bool open();
    QUrl startPage() const;
    // The page of the topic that carries this help context number, if any.
    std::optional<QUrl> topicOf(int context) const;
    void showPage(const QUrl& page);

    QWidget* owner_;
    QString helpFile_;
    // Why the last open() failed.
    QString openFailure_;
    // The help engine keeps its register of help files in a collection file,
    // made for this run in a temporary folder and removed at the end.
    std::unique_ptr<QTemporaryDir> collectionFolder_;
    std::unique_ptr<QHelpEngineCore> engine_;
    QString namespace_;
    QPointer<QTextBrowser> browser_;
};

} // namespace kestrix
