#pragma once

#include <QJsonArray>
#include <QString>

// Screening answers that come with their own columns may or may not lead with the service's row number.
namespace rownumbers {

// Whether a table's first column is its row number rather than data: titled "序号", keyed "SERIAL", or counting
// 1, 2, 3 ... down the rows (as numbers or as texts). A column of no rows is a row number only by its name.
bool isRowNumber(const QString &title, const QString &key, const QJsonArray &rows);

}
