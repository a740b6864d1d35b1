#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The watch list as text to paste into or edit: opens on the valid codes of the file, one per line, and saves what
// the editor holds. Deletes itself when closed.
class TextInputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TextInputDialog(QWidget *parent = nullptr);

    QPlainTextEdit *textEdit = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *closeButton = nullptr;

public slots:
    void saveText();
    void loadStockCodesFromFile(QString filename);

signals:
    // The file now holds the editor's text.
    void saveOK();

private:
    // A box of this dialog that does not hold the event loop, so the dialog decides what follows its OK.
    class QMessageBox *say(int icon, const QString &title, const QString &text);
};
