#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <type_traits>

// Finds a control by its objectName, as a screen reader or a style sheet would, under a view,
// a page or a window: named<QLineEdit>(view, "accountEdit"). The name must be there exactly
// once below that parent; anything else ends the test with the name and the parent, because
// the test would otherwise go on against the wrong control.
template <class T> T* named(const QObject& parent, const QString& name)
{
    static_assert(std::is_base_of_v<QObject, T>, "named<> finds QObjects");
    const QList<T*> found = parent.findChildren<T*>(name);
    if (found.size() != 1)
        qFatal("%lld %s named \"%s\" under %s \"%s\" (one expected)",
               static_cast<long long>(found.size()), T::staticMetaObject.className(),
               qPrintable(name), parent.metaObject()->className(), qPrintable(parent.objectName()));
    return found.first();
}

template <class T> T* named(const QObject& parent, const char* name)
{
    return named<T>(parent, QString::fromLatin1(name));
}

// Anything that leads to a view as a pointer does: raw, QPointer or owning.
template <class Holder>
concept PointerToObject = requires(const Holder& holder)
{
    static_cast<const QObject&>(*holder);
};

// The same under a view held by pointer.
template <class T, PointerToObject Holder, class Name>
T* named(const Holder& holder, const Name& name)
{
    return named<T>(static_cast<const QObject&>(*holder), name);
}

// A control of one of the pages that share a layout and name their controls after
// themselves: the page "mobilePage" names its number box "mobileNumberEdit", so
// namedPart<QLineEdit>(page, "NumberEdit") finds it on whichever page a test goes through.
template <class T, class Holder> T* namedPart(const Holder& page, const char* part)
{
    const QObject& parent = [&]() -> const QObject& {
        if constexpr (std::is_base_of_v<QObject, Holder>)
            return page;
        else
            return *page;
    }();
    QString name = parent.objectName();
    if (name.endsWith(QLatin1String("Page")))
        name.chop(4);
    return named<T>(parent, name + QLatin1String(part));
}
