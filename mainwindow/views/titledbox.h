#pragma once

class QGroupBox;
class QString;
class QWidget;

// A frame with a title around one table or panel of a page that shows several.
QGroupBox *titledBox(const QString &title, QWidget *content);
