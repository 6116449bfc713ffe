/*
 * Stores the texts of a message list and shows them in a view that hears of new ones in batches.
 * Append just stores; Publish raises published_ to the number stored and announces the added rows.
 * rowCount and data stop at published_, so texts still waiting are invisible to Qt, and published_
 * must not exceed the stored count.
 */
#include "mainwindow/MessageList.h"

#include <QFont>
#include <QKeyEvent>

void MessageListModel::Append(const std::string& text) {
    items_.push_back(text);
}

void MessageListModel::Clear() {
    beginResetModel();
    items_.clear();
    items_.shrink_to_fit();
    published_ = 0;
    endResetModel();
}

void MessageListModel::Publish() {
    if (published_ == items_.size()) return;
    // The last row counts as part of the range: with 3 rows published and 5 texts stored, rows 3
    // to 4 are announced.
    beginInsertRows({}, static_cast<int>(published_), static_cast<int>(items_.size()) - 1);
    published_ = items_.size();
    endInsertRows();
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(published_);
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= published_) return {};
    const std::string& text = items_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return QString::fromUtf8(text);
    if (role == Qt::FontRole && isBold && isBold(text)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

MessageListView::MessageListView(QWidget* parent) : QListView(parent) {
    setModel(&model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

std::string MessageListView::SelectedText() const {
    const QModelIndex i = currentIndex();
    // An item can stay current after its selection is gone, so both are checked.
    if (!i.isValid() || !selectionModel()->isSelected(i)) return {};
    return model_.Items().at(static_cast<size_t>(i.row()));
}

void MessageListView::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown) onKeyDown(event);
    // Read after onKeyDown, so that a change of the current item made by that handler is not taken
    // for a move by the key itself.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (onSelectionKeyMove && currentIndex() != before && !SelectedText().empty()) onSelectionKeyMove();
}

void MessageListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (onDblClick) onDblClick();
}
