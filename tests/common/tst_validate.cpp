/*
 * Runs one table of texts through the validators, with the function to call stored in the row
 * itself. A single test body can therefore cover checks with different rules. Valid samples stand
 * next to the same or similar text with a line break, a blank or foreign digits added, so a check
 * that looks at just part of the text fails.
 */
#include <QtTest>

#include "common/validate.h"

// The checks of values from outside hold for the whole text: a final line break or a blank is no part of an id.
class TestValidate : public QObject
{
    Q_OBJECT
private slots:
    void wholeText_data();
    void wholeText();
};

namespace {
using Check = bool (*)(const QString &);
}
// Lets QVariant, and with it a test column, carry the function pointer. It has to stand outside
// any namespace, after the alias and before the first addColumn<Check>().
Q_DECLARE_METATYPE(Check)

void TestValidate::wholeText_data()
{
    QTest::addColumn<Check>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    // Typed as Check so that the streamed value matches the column's type; the rows below get the
    // same with Check(...).
    const Check code = validate::isStockCode;
    QTest::newRow("code") << code << "600000" << true;
    // In a regular expression, "$" also matches just before a final line feed, so a pattern ending
    // in it would let this text through.
    QTest::newRow("code, line feed") << code << "600000\n" << false;
    QTest::newRow("code, carriage return and line feed") << code << "600000\r\n" << false;
    QTest::newRow("code, blank before") << code << " 600000" << false;
    QTest::newRow("code, blank after") << code << "600000 " << false;
    // Unicode counts full-width digits as digits, so a check built on QChar::isDigit() would
    // accept them. A stock code has to use the ASCII ones.
    QTest::newRow("code, full-width digits") << code << QStringLiteral("６０００００") << false;
    QTest::newRow("code, line feed before") << code << "\n600000" << false;
    // Each line is a valid code by itself, so a check working line by line would pass it.
    QTest::newRow("code, two lines") << code << "600000\n600001" << false;
    QTest::newRow("date") << Check(validate::isDate) << "2024-05-17" << true;
    QTest::newRow("date, line feed") << Check(validate::isDate) << "2024-05-17\n" << false;
    QTest::newRow("time") << Check(validate::isTimeHHmm) << "0930" << true;
    QTest::newRow("time, line feed") << Check(validate::isTimeHHmm) << "0930\n" << false;
    QTest::newRow("numeric id") << Check(validate::isNumericId) << "801902" << true;
    QTest::newRow("numeric id, line feed") << Check(validate::isNumericId) << "801902\n" << false;
    QTest::newRow("alnum id, line feed") << Check(validate::isAlnumId) << "a.b_c\n" << false;
    QTest::newRow("plain id, line feed") << Check(validate::isPlainId) << "token-1\n" << false;
    QTest::newRow("hex id, line feed") << Check(validate::isHexId) << "0a1b\n" << false;
    QTest::newRow("hex dash id, line feed") << Check(validate::isHexDashId) << "0a-1b\n" << false;
    // A host setting may carry a scheme, a port and a path, not just a bare name.
    QTest::newRow("host") << Check(validate::isHostSetting) << "https://example.org:8443/api" << true;
    QTest::newRow("host, line feed") << Check(validate::isHostSetting) << "example.org\n" << false;
    // Quotes around a value and the blank after the semicolon belong to an accepted cookie list.
    QTest::newRow("cookie list") << Check(validate::isCookieList) << "a=1; b=\"2\"" << true;
    QTest::newRow("cookie list, line feed") << Check(validate::isCookieList) << "a=1\n" << false;
}

void TestValidate::wholeText()
{
    QFETCH(Check, check);
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(check(text), holds);
}

QTEST_GUILESS_MAIN(TestValidate)
#include "tst_validate.moc"
