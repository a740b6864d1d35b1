#pragma once

#include <QByteArray>
#include <QList>

// Every reply reader, from the raw body to the rows, for the fuzz targets and their corpus replay.
struct ReplyParser
{
    const char *name;
    void (*parse)(const QByteArray &body);
};

const QList<ReplyParser> &replyParsers();
