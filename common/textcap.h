#pragma once

#include <QString>

class QLabel;

// Service texts are cut before they reach a widget: a label or a cell lays its whole text out on every paint, and
// a reply may carry megabytes of it.
namespace textcap {
constexpr int LABEL = 2000;     // a label, such as a burst reason or a detail line
constexpr int CELL = 2000;      // a table cell
constexpr int NAME = 64;        // a name cell
constexpr int DOCUMENT = 200000; // a whole article in a document view

// At most `limit` characters, the last of them "…" where the text was cut; a surrogate pair is never split.
QString capped(const QString &text, int limit);
// As capped, for markup: a tag that the cut would leave open is left out as a whole.
QString cappedHtml(const QString &html, int limit);
// Sets a label's text, capped at LABEL.
void setLabelText(QLabel *label, const QString &text);
}
