/*
 * Appending only fills the store. rowCount and data answer from the published count, so new rows
 * stay out of the view's sight until Publish announces them. The view owns its model and passes
 * keys and double clicks on through optional callbacks.
 */
#include "mainwindow/MessageList.h"

#include <QFont>
#include <QKeyEvent>

void MessageListModel::Append(const std::string& text) {
    items_.Add(text);
}

void MessageListModel::AppendDifference(MessageStore::Kind kind, int64_t row1, int64_t row2) {
    items_.AddDifference(kind, row1, row2);
}

void MessageListModel::Clear() {
    beginResetModel();
    items_.Clear();
    // Must fall to zero inside the reset, or rowCount would go on reporting rows the store no
    // longer has.
    published_ = 0;
    endResetModel();
}

void MessageListModel::Publish() {
    if (published_ == items_.Size()) return;
    // Both bounds are inclusive: with 3 rows published and 5 stored, rows 3 to 4 are announced.
    // With nothing new the last would lie before the first, hence the early return.
    beginInsertRows({}, static_cast<int>(published_), static_cast<int>(items_.Size()) - 1);
    published_ = items_.Size();
    endInsertRows();
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(published_);
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= published_) return {};
    const std::string text = items_.Text(static_cast<size_t>(index.row()));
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
    // One item's size serves for all rows, so layout need not fetch every text.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

std::string MessageListView::SelectedText() const {
    const QModelIndex i = currentIndex();
    // An item can stay current after its selection is cleared, so both are checked.
    if (!i.isValid() || !selectionModel()->isSelected(i)) return {};
    const auto row = static_cast<size_t>(i.row());
    return row < model_.Items().Size() ? model_.Items().Text(row) : std::string();
}

void MessageListView::keyPressEvent(QKeyEvent* event) {
    if (onKeyDown) onKeyDown(event);
    // F9 is the list's own key: it never reaches the window, whatever the handler made of it
    if (event->key() == Qt::Key_F9) return;
    // Read after onKeyDown, so a move made by that handler does not count as a key move.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (onSelectionKeyMove && currentIndex() != before && !SelectedText().empty()) onSelectionKeyMove();
}

void MessageListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (onDblClick) onDblClick();
}
