#include "accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include <mutex>

namespace kestrix {
namespace {

// The dynamic property that holds the role a widget is exposed with.
constexpr char kAccessibleRoleProperty[] = "kestrixAccessibleRole";

// Qt asks each installed factory first, for every class from the widget's own
// up to QObject; the first class asked is the widget's own, so a widget with
// the property gets its role whatever its class.
QAccessibleInterface* widgetWithRole(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kAccessibleRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

void installRoleFactory() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(widgetWithRole); });
}

} // namespace

// Qt keeps the interface it made for a widget until the widget goes; one made
// before the role was set (a name set in the layout makes one) is dropped, so
// that the next request makes it anew with the role.
void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
    installRoleFactory();
    widget->setProperty(kAccessibleRoleProperty, static_cast<int>(role));
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
        made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace kestrix
