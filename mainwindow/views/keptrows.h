#pragma once

#include <type_traits>

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QThread>
#include <QVariant>

#include "common/serialruns.h"

// Kept rows on a failed run, for every page at once. A worker's result reaches its display slot unless it comes
// from a failed run of the request whose rows of an earlier successful run the slot shows: then the slot is not
// called, so the page keeps its rows, its kept rows, its selection and its labels (the failure has its one notice
// from the run's end). A first run, a run of another request, a successful answer (also an empty one) go through.
namespace keptrows {

// What a display slot shows, by result signal (and source, for a worker that fails per source).
struct Shown
{
    quint64 run = 0;
    QByteArray request;
    bool good = false;
};

// Whether the emission reaches its slot; notes what the slot shows then.
bool delivers(Shown &shown, const SerialRuns::Emission &emission);

inline void put(QDataStream &out, const QJsonObject &value)
{
    out << QJsonDocument(value).toJson(QJsonDocument::Compact);
}
template <typename T>
void put(QDataStream &out, const T &value)
{
    out << value;
}

// The request a start asks for: its arguments.
template <typename... A>
QByteArray requestKey(const A &...args)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    (put(out, args), ...);
    return key;
}

// Whether a result carries rows: its row lists (QList<QStringList>) when it has any, else its other lists and
// objects; -1 when it has neither (a flag or a count beside the main result).
template <typename T>
struct IsRows : std::false_type {};
template <>
struct IsRows<QList<QStringList>> : std::true_type {};
template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<QList<T>> : std::true_type {};
template <typename T>
struct IsList<QVector<T>> : std::true_type {};
template <typename K, typename V>
struct IsList<QMap<K, V>> : std::true_type {};
template <typename K, typename V>
struct IsList<QHash<K, V>> : std::true_type {};
template <>
struct IsList<QJsonObject> : std::true_type {};
template <>
struct IsList<QJsonArray> : std::true_type {};

// A result wrapped in a variant (lists of lists by day): whether any of its lists holds anything.
template <>
struct IsList<QVariant> : std::true_type {};
bool variantFilled(const QVariant &value);

template <typename... A>
int rowsIn(const A &...args)
{
    const auto filled = [](const auto &value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QVariant>)
            return variantFilled(value);
        else if constexpr (IsList<T>::value)
            return !value.isEmpty();
        else
            return false;
    };
    constexpr bool hasRows = (false || ... || IsRows<A>::value);
    constexpr bool hasLists = (false || ... || IsList<A>::value);
    if constexpr (hasRows) {
        const auto rowsFilled = [&filled](const auto &value) {
            return IsRows<std::decay_t<decltype(value)>>::value && filled(value);
        };
        return (false || ... || rowsFilled(args)) ? 1 : 0;
    } else if constexpr (hasLists) {
        return (false || ... || filled(args)) ? 1 : 0;
    } else {
        return -1;
    }
}

template <typename W, typename... S>
QByteArray recordOf(void (W::*signal)(S...))
{
    return QByteArray(W::staticMetaObject.className()) + "::" + QMetaMethod::fromSignal(signal).methodSignature();
}

}

