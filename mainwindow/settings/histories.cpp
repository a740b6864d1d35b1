/*
 * Keeps the search histories of two edit fields and offers them as completions. Setup loads each
 * stored list into a model that feeds a completer; adding a search updates the list, the model and
 * the store in that order.
 */
#include "mainwindow/widget.h"

#include <QCompleter>
#include <QDebug>
#include <QLineEdit>
#include <QStringListModel>

#include "common/searchhistory.h"

namespace {
// Matches regardless of case. The completer reads the shared model, so later model changes reach
// its popup.
QCompleter *historyCompleter(QStringListModel *model, QObject *owner)
{
    auto *completer = new QCompleter(model, owner);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    return completer;
}

void record(QLineEdit *edit, QStringList &history, QStringListModel *model, const QString &store)
{
    // When add reports false, neither the model nor the store is touched.
    if (!edit || !searchhistory::add(history, edit->text()))
        return;
    // The model holds its own copy of the list and must be given the new one.
    if (model)
        model->setStringList(history);
    if (!searchhistory::save(store, history))
        qWarning() << "could not store the search history";
}
}

void Widget::setupSearchHistories()
{
    // The list must be loaded before the model copies it.
    loadDcznxgHistory();
    dcznxgHistoryModel = new QStringListModel(dcznxgHistory, this);
    dcznxgCompleter = historyCompleter(dcznxgHistoryModel, this);
    loadThswcxgHistory();
    thswcxgHistoryModel = new QStringListModel(thswcxgHistory, this);
    thswcxgCompleter = historyCompleter(thswcxgHistoryModel, this);
}

void Widget::loadDcznxgHistory()
{
    dcznxgHistory = searchhistory::load(searchhistory::DCZNXG_STORE);
}

void Widget::saveDcznxgHistory()
{
    searchhistory::save(searchhistory::DCZNXG_STORE, dcznxgHistory);
}

void Widget::addDcznxgHistory()
{
    record(dcznxgEdit, dcznxgHistory, dcznxgHistoryModel, searchhistory::DCZNXG_STORE);
}

void Widget::loadThswcxgHistory()
{
    thswcxgHistory = searchhistory::load(searchhistory::THSWCXG_STORE);
}

void Widget::saveThswcxgHistory()
{
    searchhistory::save(searchhistory::THSWCXG_STORE, thswcxgHistory);
}

void Widget::addThswcxgHistory()
{
    record(thswcxgEdit, thswcxgHistory, thswcxgHistoryModel, searchhistory::THSWCXG_STORE);
}
