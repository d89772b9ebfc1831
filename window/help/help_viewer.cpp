#include "help_viewer.h"

#include "help_topics.h"
#include "language_choice.h"
#include "window_language.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrix {

namespace {

constexpr char kContext[] = "kestrix::HelpWindow";
constexpr char kWindowTitle[] = QT_TRANSLATE_NOOP("kestrix::HelpWindow", "Kestrix Help");
constexpr QSize kWindowSize(760, 460);
// The browser's own keys, and the one the window adds.
constexpr char kKeysDescription[] = QT_TRANSLATE_NOOP(
    "kestrix::HelpWindow", "The help pages. Tab moves to the next link, Enter "
                           "follows it, Alt+Left goes back, Esc closes the help.");
// The contents are at least this wide, and as wide as their longest title.
constexpr int kContentsWidth = 200;
constexpr int kPageWidth = kWindowSize.width() - kContentsWidth;
// Each contents item carries the URL of its page in this role.
constexpr int kPageRole = Qt::UserRole;

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// The page in the language of the window's texts, or in English when that
// language has no such page.
QUrl shownPageUrl(const QString& page) {
    const QString inLanguage = helpPageName(page, installedLanguage());
    return helpPageUrl(isHelpPage(inLanguage) ? inLanguage : page);
}

// Why language's pages could not serve the window; empty when every page of
// the contents and the topic of every one of contexts is there.
QString findProblemIn(const QString& language, const QList<int>& contexts) {
    for (const HelpTopic& topic : helpContents())
        if (const QString page = helpPageName(QString::fromLatin1(topic.page), language);
            !isHelpPage(page))
            return QStringLiteral("the help has no page %1 for its contents item \"%2\"")
                .arg(page, QString::fromUtf8(topic.title));
    for (const int context : contexts) {
        const std::optional<QString> topic = helpPageOf(context);
        if (!topic)
            return QStringLiteral("the help has no topic for help number %1").arg(context);
        if (const QString page = helpPageName(*topic, language); !isHelpPage(page))
            return QStringLiteral("the help has no page %1 for help number %2")
                .arg(page)
                .arg(context);
    }
    return {};
}

} // namespace

// The contents on the left, the page on the right; choosing an item of the
// contents shows its page, and the item of the page shown is the current one.
class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        // Closing the main window ends the program even while help is open.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(translated(kWindowTitle));
        setAccessibleDescription(translated(kKeysDescription));
        auto* splitter = new QSplitter(this);
        contents_ = new QListWidget(splitter);
        browser_ = new QTextBrowser(splitter);
        contents_->setAccessibleName(
            QCoreApplication::translate("kestrix::HelpWindow", "Help contents"));
        browser_->setAccessibleName(
            QCoreApplication::translate("kestrix::HelpWindow", "Help page"));
        browser_->setAccessibleDescription(translated(kKeysDescription));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(splitter, 1);
        layout->addWidget(makeLanguageChoice(this));
        listContents();
        const int contentsWidth = std::max(kContentsWidth, widthOfContents());
        splitter->setSizes({contentsWidth, kPageWidth});
        splitter->setStretchFactor(0, 0); // a wider window widens the page
        splitter->setStretchFactor(1, 1);
        resize(contentsWidth + splitter->handleWidth() + kPageWidth, kWindowSize.height());
        connect(contents_, &QListWidget::itemActivated, this, &HelpWindow::showItem);
        connect(contents_, &QListWidget::itemClicked, this, &HelpWindow::showItem);
        connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::markCurrentItem);
    }

    void showPage(const QUrl& page) { browser_->setSource(page); }

protected:
    // Esc closes the help, as it closes a dialog; the page and the contents
    // leave it to their window.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
            close();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void listContents() {
        for (const HelpTopic& topic : helpContents()) {
            auto* item = new QListWidgetItem(translated(topic.title), contents_);
            item->setData(kPageRole, shownPageUrl(QString::fromLatin1(topic.page)));
        }
    }

    // The contents' width that shows every title whole beside a scroll bar.
    int widthOfContents() const {
        return contents_->sizeHintForColumn(0) +
               contents_->verticalScrollBar()->sizeHint().width() + 2 * contents_->frameWidth();
    }

    void showItem(const QListWidgetItem* item) { showPage(item->data(kPageRole).toUrl()); }

    // By the page's file name alone, as the pages link to each other: every
    // page of one language lies in one folder, and a page shown in English
    // in place of a missing translation keeps its item.
    void markCurrentItem(const QUrl& page) {
        for (int row = 0; row < contents_->count(); ++row)
            if (contents_->item(row)->data(kPageRole).toUrl().fileName() == page.fileName())
                contents_->setCurrentRow(row);
    }

    QListWidget* contents_;
    QTextBrowser* browser_;
};

HelpViewer::HelpViewer(QWidget* owner) : owner_(owner) {}

HelpViewer::~HelpViewer() {
    delete window_;
}

void HelpViewer::showContents() {
    showPage(shownPageUrl(QString::fromLatin1(helpContents().front().page)));
}

void HelpViewer::showContext(int context) {
    if (const std::optional<QString> page = helpPageOf(context))
        showPage(shownPageUrl(*page));
}

QString HelpViewer::findProblem(const QList<int>& contexts) {
    for (const QString& language : helpLanguages())
        if (const QString problem = findProblemIn(language, contexts); !problem.isEmpty())
            return problem;
    return {};
}

void HelpViewer::showPage(const QUrl& page) {
    if (!window_)
        window_ = new HelpWindow(owner_);
    window_->showPage(page);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace kestrix
