#pragma once

#include <QString>

// Keys of the service settings file (services.ini beside the program), and of the program's own settings.
namespace Keys {
// VRN app hosts.
const QString VRN_LIVE_HOST = QStringLiteral("vrnLiveHost");
const QString VRN_LIVE_HOST2 = QStringLiteral("vrnLiveHost2");
const QString VRN_LIVE_HOST3 = QStringLiteral("vrnLiveHost3");
const QString VRN_HISTORY_HOST = QStringLiteral("vrnHistoryHost");
const QString VRN_DRAGON_TIGER_HOST = QStringLiteral("vrnDragonTigerHost");
const QString VRN_ARTICLE_HOST = QStringLiteral("vrnArticleHost");
// Other services.
const QString XGB_FLASH_HOST = QStringLiteral("xgbFlashHost");
const QString OWN_SERVICE_HOST = QStringLiteral("ownServiceHost");
const QString UPDATE_HOST = QStringLiteral("updateHost");
const QString CLS_HOST = QStringLiteral("clsHost");
const QString EASTMONEY_PUSH_HOST = QStringLiteral("eastmoneyPushHost");
const QString COMMUNITY_HOST = QStringLiteral("communityHost");
const QString THS_DATA_HOST = QStringLiteral("thsDataHost");
const QString XGB_POOL_HOST = QStringLiteral("xgbPoolHost");
const QString COMMUNITY_WEB_HOST = QStringLiteral("communityWebHost");
const QString SHORT_LINE_HOST = QStringLiteral("shortLineHost");
// The short-line site's data host (its live auction board).
const QString SHORT_LINE_DATA_HOST = QStringLiteral("shortLineDataHost");
const QString TENCENT_MINUTE_HOST = QStringLiteral("tencentMinuteHost");
// Tencent's simple quotes (plain HTTP).
const QString TENCENT_QUOTE_HOST = QStringLiteral("tencentQuoteHost");
const QString THS_MARKET_HOST = QStringLiteral("thsMarketHost");
const QString TDX_HOT_HOST = QStringLiteral("tdxHotHost");
const QString THS_HOT_HOST = QStringLiteral("thsHotHost");
const QString TGB_HOST = QStringLiteral("tgbHost");
const QString EASTMONEY_RANK_HOST = QStringLiteral("eastmoneyRankHost");
const QString EASTMONEY_QUOTE_HOST = QStringLiteral("eastmoneyQuoteHost");
const QString THS_NEWS_HOST = QStringLiteral("thsNewsHost");
const QString EASTMONEY_NEWS_HOST = QStringLiteral("eastmoneyNewsHost");
// The Tongdaxin call service of the market mood series and its outside page (no TLS, port 7615).
const QString TDX_SENTIMENT_HOST = QStringLiteral("tdxSentimentHost");
// The Tongdaxin web-call service of the stocks' risk documents (no TLS, port 7615).
const QString TDX_WEB_CALL_HOST = QStringLiteral("tdxWebCallHost");
// East Money's chart pictures: the minute chart (plain HTTP) and the daily K-line chart.
const QString EASTMONEY_MINUTE_PIC_HOST = QStringLiteral("eastmoneyMinutePicHost");
const QString EASTMONEY_KLINE_PIC_HOST = QStringLiteral("eastmoneyKlinePicHost");
// Hosts whose pictures the HTML views may load, separated by spaces; their subdomains are allowed too.
const QString DOCUMENT_PICTURE_HOSTS = QStringLiteral("documentPictureHosts");
// Web pages of the about menu and the mark menus; an empty value or one not http(s) opens nothing.
const QString LINK_PROMO_CAPTION = QStringLiteral("links/promoCaption");
const QString LINK_PROMO_VIDEO = QStringLiteral("links/promoVideo");
const QString LINK_MARK_TUTORIAL = QStringLiteral("links/markTutorial");
const QString LINK_EXPORT_TUTORIAL = QStringLiteral("links/exportTutorial");
const QString LINK_SOFTWARE_TUTORIAL = QStringLiteral("links/softwareTutorial");
const QString LINK_THS_MARK_TUTORIAL = QStringLiteral("links/thsMarkTutorial");
// The dragon-tiger app's limit-up list: its host, the device id it is asked with and its request signature.
const QString LHB_APP_HOST = QStringLiteral("lhbAppHost");
const QString LHB_APP_DEVICE = QStringLiteral("lhbApp/DeviceID");
const QString LHB_APP_SIGN = QStringLiteral("lhbApp/Token");
// The two screening services: East Money's smart screening and Tonghuashun's natural-language screening.
const QString EASTMONEY_SMART_HOST = QStringLiteral("eastmoneySmartHost");
const QString THS_WENCAI_HOST = QStringLiteral("thsWencaiHost");
// Accounts and devices: "account<N>/UserID", "account<N>/Token", "device<N>/DeviceID".
QString accountUserIdKey(int n);
QString accountTokenKey(int n);
QString deviceIdKey(int n);
const QString COMMUNITY_ACCESS_TOKEN = QStringLiteral("community/accessToken");
const QString CLS_SIGN_KEY = QStringLiteral("cls/appKey");
const QString COMMUNITY_COOKIE = QStringLiteral("community/cookie");
// The cookie text the community's timeline asks for.
const QString COMMUNITY_TIMELINE_COOKIE = QStringLiteral("community/timelineCookie");
const QString EASTMONEY_UT = QStringLiteral("eastmoney/ut");
// The popularity ranking's client id and its quote request's access parameter.
const QString EASTMONEY_GLOBAL_ID = QStringLiteral("eastmoney/globalId");
const QString EASTMONEY_QUOTE_UT = QStringLiteral("eastmoney/quoteUt");

// The program's own settings in the working folder: the main window's place and size (select.ini).
const QString WINDOW_GEOMETRY = QStringLiteral("windowGeometry");
}
