#pragma once
// The message lists of the two pages. The texts are kept as the engine produced them, and the view
// learns of new ones in one step when the operation that appends them reports its state. Difference
// messages are held as their numbers and made into text when shown, so that a comparison with a great
// many differences pays 16 bytes for each.
#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "engine/MessageStore.h"

class MessageListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Append(const std::string& text);
    void AppendDifference(MessageStore::Kind kind, int64_t row1, int64_t row2);
    void Clear();
    // Tells the views of the texts appended since the last time.
    void Publish();
    const MessageStore& Items() const { return items_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Items for which this is true are shown bold.
    std::function<bool(const std::string&)> isBold;

private:
    MessageStore items_;
    size_t published_ = 0;
};

class MessageListView final : public QListView {
    Q_OBJECT
public:
    explicit MessageListView(QWidget* parent = nullptr);
    MessageListModel& Model() { return model_; }
    const MessageStore& Items() const { return model_.Items(); }
    // The text of the selected item; empty when there is none.
    std::string SelectedText() const;
    std::function<void(QKeyEvent*)> onKeyDown;
    // A double click anywhere in the list, after the click has selected what it hit.
    std::function<void()> onDblClick;
    // After a key has moved the selection to another item.
    std::function<void()> onSelectionKeyMove;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    MessageListModel model_;
};
