/*
 * Looks up the help numbers that widgets carry in a dynamic property, for one widget by climbing
 * its parents or for a whole widget tree at once.
 */
#include "help_context.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace kestrix {

int helpContextFor(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (const int context = widget->property(kHelpContextProperty).toInt(); context != 0)
            return context;
    return 0;
}

QList<int> helpContextsIn(const QWidget* root) {
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>())
        widgets.append(child);
    QList<int> contexts;
    for (const QWidget* widget : widgets)
        if (const int context = widget->property(kHelpContextProperty).toInt(); context != 0)
            contexts.append(context);
    // std::unique drops only neighbouring equal values, so the sort comes first: 300, 100, 300
    // becomes 100, 300, 300 and then 100, 300.
    std::sort(contexts.begin(), contexts.end());
    contexts.erase(std::unique(contexts.begin(), contexts.end()), contexts.end());
    return contexts;
}

} // namespace kestrix
