/*
 * Makes container and enum types known to Qt by name, which a queued connection needs in order to
 * copy its arguments.
 */
#include "metatypes.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVector>

void registerMetaTypes()
{
    qRegisterMetaType<QList<QStringList>>("QList<QStringList>");
    qRegisterMetaType<Qt::SortOrder>("Qt::SortOrder");
    qRegisterMetaType<QMap<QString, QStringList>>("QMap<QString,QStringList>");
    // qlonglong is built in already; this adds a second name for it.
    qRegisterMetaType<qlonglong>("long long int");
    qRegisterMetaType<QMap<QString, int>>("QMap<QString,int>");
    qRegisterMetaType<QVector<QList<QStringList>>>("QVector<QList<QStringList>>");
    qRegisterMetaType<QList<QList<QStringList>>>("QList<QList<QStringList>>");
}
