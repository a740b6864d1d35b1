#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

// The strict reader of reply bodies, below the request layer: it knows JSON and its wrappers, nothing of requests.

// A body in JSON, or a JSONP wrapper "name(...)" with or without its final ";": the top-level object, or an empty
// object with *ok false when the body is neither. A body in which an object repeats a key with an object or array
// among its values is refused too (the JSON parser leaks the value it drops).
QJsonObject parseJsonReply(const QByteArray &body, bool *ok = nullptr);
// The same for a reply whose top level is an array: the document, or a null one with *ok false.
QJsonDocument parseJsonDocument(const QByteArray &body, bool *ok = nullptr);
