#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QThread>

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

template <typename W, typename... S>
QByteArray recordOf(void (W::*signal)(S...))
{
    return QByteArray(W::staticMetaObject.className()) + "::" + QMetaMethod::fromSignal(signal).methodSignature();
}

}

