#pragma once

#include <QString>
#include <QStringList>

namespace kestrix {

// The compiled help's file name.
inline constexpr char kHelpFileName[] = "Kestrix3.qch";

// Where the window looks for its help, in this order: beside the executable
// (a build tree), then ../share/kestrix from the executable's folder, where
// the install rules put it (bin/kestrix beside share/kestrix).
QStringList helpFileCandidates(const QString& executableFolder);

// The first of helpFileCandidates that is a file; empty when none is.
QString findHelpFile(const QString& executableFolder);

} // namespace kestrix
