#pragma once

#include "cli_run.h"

#include <QJsonDocument>
#include <QJsonObject>

// The one JSON object that a run with --json printed, a single line; an empty
// object for any other output.
inline QJsonObject jsonOf(const CliRun& run) {
    if (run.out.count('\n') != 1 || !run.out.endsWith('\n'))
        return {};
    return QJsonDocument::fromJson(run.out).object();
}
