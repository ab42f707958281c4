#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <type_traits>

// The object a test holds, whether by reference or by pointer (raw, QPointer or owning).
template <class Holder> const QObject& objectOf(const Holder& holder)
{
    if constexpr (std::is_base_of_v<QObject, Holder>)
        return holder;
    else
        return *holder;
}

// Finds a control by its objectName, as a screen reader or a style sheet would, under a view,
// a page or a window: named<QLineEdit>(view, "accountEdit"). The name must be there exactly
// once below that parent; anything else ends the test with the name and the parent, because
// the test would otherwise go on against the wrong control.
template <class T, class Parent> T* named(const Parent& parent, const QString& name)
{
    static_assert(std::is_base_of_v<QObject, T>, "named<> finds QObjects");
    const QObject& below = objectOf(parent);
    const QList<T*> found = below.findChildren<T*>(name);
    if (found.size() != 1)
        qFatal("%lld %s named \"%s\" under %s \"%s\" (one expected)",
               static_cast<long long>(found.size()), T::staticMetaObject.className(),
               qPrintable(name), below.metaObject()->className(), qPrintable(below.objectName()));
    return found.first();
}

// A control of one of the pages that share a layout and name their controls after
// themselves: the page "mobilePage" names its number box "mobileNumberEdit", so
// namedPart<QLineEdit>(page, "NumberEdit") finds it on whichever page a test goes through.
template <class T, class Page> T* namedPart(const Page& page, const char* part)
{
    QString name = objectOf(page).objectName();
    if (name.endsWith(QLatin1String("Page")))
        name.chop(4);
    return named<T>(page, name + QLatin1String(part));
}
