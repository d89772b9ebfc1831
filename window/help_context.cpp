/*
 * Finds the help number that applies to a widget by climbing from it through its parents.
 */
#include "help_context.h"

#include <QVariant>
#include <QWidget>

namespace kestrix {

int helpContextFor(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (const int context = widget->property(kHelpContextProperty).toInt(); context != 0)
            return context;
    return 0;
}

} // namespace kestrix
