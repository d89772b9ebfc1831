/*
 * Shows the pages of a Qt help file in a browser window, reading them through a help engine that
 * is set up on first need. A request calls open() before anything else, because topicOf and
 * showPage use the engine without checking that it is there. The browser is made when the first
 * page is shown and fetches its pages from that engine, so the engine has to outlive it.
 */
#include "help_viewer.h"

#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

namespace kestrix {
namespace {

constexpr char kCollectionFileName[] = "Kestrix3.qhc";
// The help project keeps its pages under this virtual folder; this page opens it.
constexpr char kVirtualFolder[] = "doc";
constexpr char kStartPage[] = "index.html";
constexpr char kHelpScheme[] = "qthelp";
constexpr char kWindowTitle[] = "Kestrix Help";
constexpr QSize kWindowSize(560, 460);
// The browser's own keys, and the one it adds.
constexpr char kKeysDescription[] = "The help pages. Tab moves to the next link, Enter follows it, "
                                    "Alt+Left goes back, Esc closes the help.";

// A text browser that reads the pages, and the pages' own links, from the help file.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(const QHelpEngineCore& engine, QWidget* owner)
        : QTextBrowser(owner), engine_(engine) {
        setWindowFlag(Qt::Window);
        // Closing the main window ends the program even while help is open.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(QString::fromLatin1(kWindowTitle));
        setAccessibleDescription(QString::fromLatin1(kKeysDescription));
        resize(kWindowSize);
    }

    // QTextBrowser asks here for each page and for the images and style sheets a page names. It
    // cannot read qthelp addresses by itself, so those are answered from the engine.
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == QLatin1String(kHelpScheme))
            return engine_.fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

protected:
    // Esc closes the help, as it closes a dialog.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            close();
        else
            QTextBrowser::keyPressEvent(event);
    }

private:
    // Only a reference: the HelpViewer owns the engine and deletes the browser first.
    const QHelpEngineCore& engine_;
};

} // namespace

HelpViewer::HelpViewer(QWidget* owner) : owner_(owner) {}

HelpViewer::~HelpViewer() {
    // The browser must go before the engine it refers to, which is destroyed with the members
    // after this body. If the owner has already deleted its child window, the QPointer is null and
    // this does nothing.
    delete browser_;
}

void HelpViewer::setHelpFile(const QString& path) {
    // Has to be set before the help is first opened, as open() reads the path only while there is
    // no engine.
    helpFile_ = path;
}

void HelpViewer::showContents() {
    if (open())
        showPage(startPage());
}

void HelpViewer::showContext(int context) {
    if (!open())
        return;
    if (const std::optional<QUrl> topic = topicOf(context))
        showPage(*topic);
}

QString HelpViewer::findProblem(const QList<int>& contexts) {
    if (!open())
        return openFailure_;
    // A page without content counts as missing, here and for the topics below.
    if (engine_->fileData(startPage()).isEmpty())
        return QStringLiteral("%1 has no start page %2").arg(helpFile_, startPage().toString());
    for (const int context : contexts) {
        const std::optional<QUrl> topic = topicOf(context);
        if (!topic || engine_->fileData(*topic).isEmpty())
            return QStringLiteral("%1 has no topic for help number %2").arg(helpFile_).arg(context);
    }
    return {};
}

// Builds everything in local variables and moves it to the members after the last step that can
// fail. A failure therefore leaves engine_ null, and the next request tries again from the start.
bool HelpViewer::open() {
    if (engine_)
        return true;
    if (helpFile_.isEmpty() || !QFileInfo(helpFile_).isFile()) {
        openFailure_ = QStringLiteral("no help file at '%1'").arg(helpFile_);
        return false;
    }
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        openFailure_ = QStringLiteral("no temporary folder for the help's register: %1")
                           .arg(folder->errorString());
        return false;
    }
    // Declared after the folder so that on a failed return the engine is destroyed first, before
    // the folder with its collection file is removed.
    auto engine =
        std::make_unique<QHelpEngineCore>(folder->filePath(QLatin1String(kCollectionFileName)));
    // Registering the help file writes to the collection, which a read-only engine does not allow.
    engine->setReadOnly(false);
    if (!engine->setupData() || !engine->registerDocumentation(helpFile_)) {
        openFailure_ = QStringLiteral("cannot open %1: %2").arg(helpFile_, engine->error());
        return false;
    }
    namespace_ = QHelpEngineCore::namespaceName(helpFile_);
    collectionFolder_ = std::move(folder);
    engine_ = std::move(engine);
    return true;
}

std::optional<QUrl> HelpViewer::topicOf(int context) const {
    const QList<QHelpLink> topics = engine_->documentsForIdentifier(QString::number(context));
    if (topics.isEmpty())
        return std::nullopt;
    // When several pages carry the number, the first one the engine lists is taken.
    return topics.first().url;
}

QUrl HelpViewer::startPage() const {
    QUrl start;
    start.setScheme(QString::fromLatin1(kHelpScheme));
    // In a qthelp address the help file's namespace stands in the host's place; the path is then
    // /doc/index.html. open() must have set namespace_ by now.
    start.setHost(namespace_);
    start.setPath(
        QStringLiteral("/%1/%2").arg(QLatin1String(kVirtualFolder), QLatin1String(kStartPage)));
    return start;
}

void HelpViewer::showPage(const QUrl& page) {
    // Closing the window only hides it, so later requests reuse the same browser.
    if (!browser_)
        browser_ = new HelpBrowser(*engine_, owner_);
    browser_->setSource(page);
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

} // namespace kestrix
