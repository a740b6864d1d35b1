/*
 * Runs reply bodies through the two parsing functions and compares the result, written back as
 * compact JSON, with the expected text. An empty expected text stands for a refusal, so one table
 * serves both outcomes. The document parser accepts an object or a list at the top; the reply
 * parser is then held to the same document but accepts only an object. Both are called with and
 * without the success flag, and the answers have to agree.
 */
#include <QtTest>

#include "common/jsonreply.h"

// A reply body reads as JSON, bare or in a JSONP wrapper, or not at all: a body that would make the parser lose a
// value it drops (a repeated key with an object or array among its values) is refused with the rest.
class TestJsonReply : public QObject
{
    Q_OBJECT
private slots:
    void bodiesReadOrRefused_data();
    void bodiesReadOrRefused();
};

void TestJsonReply::bodiesReadOrRefused_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("read"); // the document read, compact; empty: refused
    // 1024 arrays, one inside the other; the last row adds one more pair of brackets and so
    // reaches 1025.
    const QByteArray deepest = QByteArray(1024, '[') + QByteArray(1024, ']');
    QTest::newRow("plain object") << QByteArray(R"({"a":1})") << QByteArray(R"({"a":1})");
    QTest::newRow("blanks around") << QByteArray(" \r\n{\"a\":2}\n") << QByteArray(R"({"a":2})");
    QTest::newRow("jsonp with ;") << QByteArray(R"(cb({"a":3});)") << QByteArray(R"({"a":3})");
    QTest::newRow("jsonp without ;") << QByteArray(R"(callbackdata1({"a":4}))") << QByteArray(R"({"a":4})");
    QTest::newRow("jsonp with blanks and line breaks")
        << QByteArray("jQuery_1.x ({\"a\":\n5}) ;\n") << QByteArray(R"({"a":5})");
    QTest::newRow("jsonp name of $, _ and dots") << QByteArray(R"($cb._x1({"a":1}))") << QByteArray(R"({"a":1})");
    // A wrapper's name may hold digits but not start with one.
    QTest::newRow("jsonp name from a digit") << QByteArray(R"(1cb({"a":1}))") << QByteArray();
    QTest::newRow("text after the wrapper") << QByteArray(R"(cb({"a":1});x)") << QByteArray();
    // Reading stops at the first nul, so the stray text after it does not spoil the object before
    // it.
    QTest::newRow("padding after a nul") << QByteArray(R"({"a":6})") + '\0' + "x}" << QByteArray(R"({"a":6})");
    QTest::newRow("jsonp, padding after a nul")
        << QByteArray(R"(cb({"a":6});)") + '\0' + "x);" << QByteArray(R"({"a":6})");
    QTest::newRow("list at the top") << QByteArray(R"([1,{"a":2}])") << QByteArray(R"([1,{"a":2}])");
    QTest::newRow("list in a wrapper") << QByteArray("cb([1])") << QByteArray("[1]");
    QTest::newRow("empty object") << QByteArray("{}") << QByteArray("{}");
    QTest::newRow("empty body") << QByteArray() << QByteArray();
    QTest::newRow("blanks only") << QByteArray(" \r\n") << QByteArray();
    QTest::newRow("html") << QByteArray("<html>busy</html>") << QByteArray();
    QTest::newRow("wrapper of html") << QByteArray("cb(<html>);") << QByteArray();
    QTest::newRow("object cut") << QByteArray(R"({"a":7)") << QByteArray();
    QTest::newRow("wrapper cut") << QByteArray(R"(cb({"a":7})") << QByteArray();
    QTest::newRow("object and text after it") << QByteArray(R"({"a":1}x)") << QByteArray();
    // The parser would lose the value it drops.
    QTest::newRow("repeated key, object value") << QByteArray(R"({"a":{"b":1},"a":2})") << QByteArray();
    // Here the plain number comes first and the array last; the body is refused whichever of the
    // two would be kept.
    QTest::newRow("repeated key, array after a number") << QByteArray(R"({"a":1,"a":[1]})") << QByteArray();
    QTest::newRow("repeated key in a nested object") << QByteArray(R"({"x":{"a":[],"b":0,"a":{}}})") << QByteArray();
    QTest::newRow("repeated key in a list at the top") << QByteArray(R"([{"a":[],"a":{}}])") << QByteArray();
    QTest::newRow("repeated key in a wrapper") << QByteArray(R"(cb({"data":[{"a":{},"a":{}}]});)") << QByteArray();
    QTest::newRow("repeated key, one escaped") << QByteArray(R"({"\u0061":{"b":1},"a":2})") << QByteArray();
    QTest::newRow("repeated key, an escaped slash") << QByteArray(R"({"a\/b":[],"a/b":1})") << QByteArray();
    QTest::newRow("repeated key, blanks around the colon")
        << QByteArray("{\"a\" : {} ,\n \"a\"\t:\r[]}") << QByteArray();
    // Plain values the parser drops cost nothing: kept as the parser keeps them.
    QTest::newRow("repeated key of numbers") << QByteArray(R"({"a":1,"a":2})") << QByteArray(R"({"a":2})");
    QTest::newRow("repeated key of a text and null")
        << QByteArray(R"({"a":"x","b":1,"a":null})") << QByteArray(R"({"a":null,"b":1})");
    // A repeat counts only within one object: the inner a belongs to another object than the outer
    // one, and the two inner ones to different parents.
    QTest::newRow("same key in two objects")
        << QByteArray(R"({"a":{"a":[]},"b":{"a":[]}})") << QByteArray(R"({"a":{"a":[]},"b":{"a":[]}})");
    // The braces and keys inside the quoted text are not structure. The expected text lists a
    // before s because QJsonObject keeps its keys sorted.
    QTest::newRow("keys inside a text")
        << QByteArray(R"({"s":"{\"a\":{},\"a\":{}}","a":{}})") << QByteArray(R"({"a":{},"s":"{\"a\":{},\"a\":{}}"})");
    QTest::newRow("objects in a list")
        << QByteArray(R"({"list":[{"a":{}},{"a":{}}]})") << QByteArray(R"({"list":[{"a":{}},{"a":{}}]})");
    QTest::newRow("nesting at the parser's limit") << deepest << deepest;
    QTest::newRow("nesting past it") << "[" + deepest + "]" << QByteArray();
}

void TestJsonReply::bodiesReadOrRefused()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, read);
    const bool object = read.startsWith('{');

    // The flag starts as the opposite of the expected outcome, so a parser that forgot to set it
    // would fail the comparison.
    bool ok = read.isEmpty();
    const QJsonDocument document = parseJsonDocument(body, &ok);
    QCOMPARE(ok, !read.isEmpty());
    QCOMPARE(document.isNull(), read.isEmpty());
    // A null document prints as an empty text, so this line holds for refused bodies too.
    QCOMPARE(document.toJson(QJsonDocument::Compact), read);
    QCOMPARE(parseJsonDocument(body), document);

    ok = !object;
    const QJsonObject reply = parseJsonReply(body, &ok);
    QCOMPARE(ok, object);
    // For a list at the top the document is valid, yet the reply has to be an empty object with
    // the flag false.
    QCOMPARE(reply, object ? document.object() : QJsonObject());
    QCOMPARE(parseJsonReply(body), reply);
}

QTEST_APPLESS_MAIN(TestJsonReply)
#include "tst_jsonreply.moc"
