#pragma once

#include "common/tabledesc.h"

// The tables of the screening pages (46, 56), the key-monitoring page (40) and the watch-list page (53), as data:
// the pages and the tests read them here. None of them sorts. The two screening result tables take their columns
// from each answer, so their descriptions hold none: no colours, the service's order.
namespace screeningtables {

extern const TableDesc DCZNXG_TABLE;
extern const TableDesc THSWCXG_TABLE;
extern const TableDesc DCSSGG_TABLE;

extern const TableDesc ZDJKSS_TABLE;
extern const TableDesc ZDJKHIS_TABLE;
extern const TableDesc WXHJ_TABLE;
// Column 0 holds each row's delete button; the quote row fills columns 1 on.
extern const TableDesc ZXG_TABLE;

// The text of the inquiry-letter link cell, whose item carries the document's address.
const QString PDF_LINK_TEXT = QStringLiteral("点击查看pdf文件");

}
