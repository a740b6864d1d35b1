/*
 * Compares what Services returns after loading the shipped file with literal values, so a changed
 * default fails here. The file is loaded once in initTestCase(), which Qt Test runs before the
 * data functions; this order matters because one table already asks Services for values while its
 * rows are built. The other tests look up base URLs by key inside the test body.
 */
#include <QtTest>

#include "common/services.h"
#include "common/settingkeys.h"

// The shipped services file carries the system's own defaults: accounts, devices, access values and the scheme
// each service is reached with.
class TestShippedServices : public QObject
{
    Q_OBJECT
private slots:
    // SHIPPED_SERVICES has to be a macro that expands to a string literal, since QStringLiteral
    // pastes a prefix onto it.
    void initTestCase() { Services::load(QStringLiteral(SHIPPED_SERVICES)); }
    void accountsAndDevices_data();
    void accountsAndDevices();
    void hostsCarryTheirScheme();
    void hostsThePublicClientsUse_data();
    void hostsThePublicClientsUse();
};

void TestShippedServices::accountsAndDevices_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The getter runs here, while the row is built, so the test body receives two finished strings
    // and just compares them.
    QTest::newRow("account 1 id") << Services::userId(1) << "9324086";
    QTest::newRow("account 1 token") << Services::token(1) << "c2d3e4f5a6b7082930415c6d7e8f9012";
    QTest::newRow("account 2 id") << Services::userId(2) << "5080642";
    QTest::newRow("account 4 id") << Services::userId(4) << "8213975";
    QTest::newRow("account 6 id") << Services::userId(6) << "6091753";
    QTest::newRow("account 7 id") << Services::userId(7) << "7102864";
    // QCOMPARE on strings is case-sensitive, so the mix of upper and lower case in this id is part
    // of what is checked.
    QTest::newRow("device 3") << Services::deviceId(3)
                              << "A1C3E5F7092B4D6F8A0C2E4F6B8D0F1A3b5d7f9a1c3e5a7c9e1b3d5f7a9c1e3b";
    QTest::newRow("East Money ut") << Services::value(Keys::EASTMONEY_UT)
                                   << "7eea3edcaed734bea9cbfc24409ed989";
}

void TestShippedServices::accountsAndDevices()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

void TestShippedServices::hostsCarryTheirScheme()
{
    // The limit-down pool's service answers over plain HTTP only.
    QCOMPARE(Services::baseUrl(Keys::EASTMONEY_PUSH_HOST), QStringLiteral("http://push2ex.eastmoney.com"));
    QCOMPARE(Services::baseUrl(Keys::VRN_LIVE_HOST), QStringLiteral("https://apphq.vrnapp.cn"));
}

void TestShippedServices::hostsThePublicClientsUse_data()
{
    // These rows carry the key and not the answer, so the lookup happens in the test body, under
    // the name of the row.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("url");
    QTest::newRow("Tonghuashun hot list") << Keys::THS_HOT_HOST << "https://eq.10jqka.com.cn";
    QTest::newRow("Tonghuashun market chart") << Keys::THS_MARKET_HOST << "https://dq.10jqka.com.cn";
    QTest::newRow("Tongdaxin hot list") << Keys::TDX_HOT_HOST << "https://pul.tdx.com.cn";
    // The port belongs to the base URL. This key and the next one give the same address but are
    // separate settings, so each has its own row.
    QTest::newRow("Tongdaxin risk scan") << Keys::TDX_WEB_CALL_HOST << "http://page3.tdx.com.cn:7615";
    QTest::newRow("Tongdaxin sentiment") << Keys::TDX_SENTIMENT_HOST << "http://page3.tdx.com.cn:7615";
    QTest::newRow("short-line auction data") << Keys::SHORT_LINE_DATA_HOST << "https://ds.duanxianxia.com";
}

void TestShippedServices::hostsThePublicClientsUse()
{
    QFETCH(QString, key);
    QFETCH(QString, url);
    QCOMPARE(Services::baseUrl(key), url);
}

QTEST_MAIN(TestShippedServices)
#include "tst_shippedservices.moc"
