#include "application_icon.h"

#include <QDirIterator>

namespace kestrix {

namespace {

// One folder for each size, named as 32x32, each holding the picture.
constexpr char kIconFolder[] = ":/icon";

} // namespace

QIcon applicationIcon() {
    QIcon icon;
    QDirIterator pictures(QString::fromLatin1(kIconFolder), {QStringLiteral("*.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext())
        icon.addFile(pictures.next());
    return icon;
}

} // namespace kestrix
