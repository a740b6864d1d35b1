#pragma once

#include <QString>

// Amount texts: a whole number of yuan shown with 亿 (10^8) or 万 (10^4), and "0" below 10,000.
// The variants differ only in the decimals of some digit counts; each dataset uses the one its table needs.
QString formatAmount(qint64 yuan);
QString formatAmountWide(qint64 yuan);  // 11 digits: one decimal of 亿; 12 and more: whole 亿
QString formatAmountFixed(qint64 yuan); // 7 and 8 digits: two decimals of 万
QString formatAmountAbs(qint64 yuan);   // formatAmount of the absolute value

// Reads an amount text back into yuan. A text without 亿 or 万 reads as 0, so it sorts with the "0" of small amounts.
double parseAmount(const QString &text);

// Board texts ('首板', '5连板', '3天2板', a bare count) read as count texts.

// The last number in the text, "1" for a first board, an empty text when there is no number.
QString parseBoardCount(const QString &text);

enum class BoardPairForm {
    MainWindow,          // a bare count is kept as it is
    PlateLadder,         // 'N连板' gives its first character
    PlateLadderWithNull, // as PlateLadder, and "null" counts as a first board
    // The plate limit-up rotations: 'N连板' gives its leading digits ('12连板' gives "12", '连板' the empty text).
    RotationLadder,
    RotationLadderWithNull, // as RotationLadder, and "null" counts as a first board
};
// Days and boards: '3天2板' gives "3_2", '2天2板' gives "2".
QString parseBoardCountPair(const QString &text, BoardPairForm form);

// Boards in a row: '3天3板' gives "3"; a broken run ('3天2板') counts as one.
QString parseBoardStreak(const QString &text);
