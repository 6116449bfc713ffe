/*
 * Fills the two lists from the mounted volumes and from directory reads, and maps between list
 * entries and paths. Every move in the directory list, by double click, Enter or a new drive, ends
 * in SetDirectory, which refills the list and then runs onChange so that the owner can bring its
 * labels and the drive list into line. The drive list is adjusted with its signals blocked, so
 * following the directory does not start another move.
 */
#include "dialogs/DirLists.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

#include "platform/core/DirReader.h"
#include "platform/core/NameOrder.h"

namespace kvdirs {

namespace {

// Holds the raw bytes of an item's full path. The visible text is indented, decoded and only the
// last part of the path, so the path cannot be recovered from it.
constexpr int kPathRole = Qt::UserRole + 1;

// The root already ends in a slash: "/" and "usr" give "/usr", not "//usr".
std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

} // namespace

std::vector<std::string> MountedVolumes() {
    std::vector<std::string> roots{"/"};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const std::string root = QFile::encodeName(v.rootPath()).toStdString();
        if (root.empty() || root.front() != '/') continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    // Sorting starts at the second entry so that "/" keeps its place at the front.
    std::sort(roots.begin() + 1, roots.end(),
              [](const std::string& a, const std::string& b) { return nameorder::NameLess(a, b); });
    return roots;
}

// With the roots "/", "/mnt" and "/mnt/data", the path "/mnt/data/x" gives index 2.
// "/mnt/database" gives 1, because the character after a matching root must be a slash.
int VolumeOf(const std::vector<std::string>& roots, const std::string& path) {
    int best = -1;
    size_t bestLen = 0;
    for (size_t i = 0; i < roots.size(); ++i) {
        const std::string& r = roots[i];
        const bool holds =
            r == "/" || path == r ||
            (path.size() > r.size() && path.compare(0, r.size(), r) == 0 && path[r.size()] == '/');
        if (holds && (best < 0 || r.size() > bestLen)) {
            best = static_cast<int>(i);
            bestLen = r.size();
        }
    }
    return best;
}

// "/usr/lib" gives "/", "/usr" and "/usr/lib": the first slash found is at 4, and the second
// search runs to the end at 8. A doubled or final slash adds no entry of its own.
std::vector<std::string> Ancestors(const std::string& path) {
    std::vector<std::string> out{"/"};
    size_t from = 1;
    while (from < path.size()) {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos) slash = path.size();
        if (slash > from) out.push_back(path.substr(0, slash));
        from = slash + 1;
    }
    return out;
}

// ---- directory list ---------------------------------------------------------------------------------

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Enter(item); });
    // Selecting by program fires this too, so SetDirectory runs onChosen through setCurrentItem
    // before it runs onChange.
    connect(this, &QListWidget::currentItemChanged, this, [this] {
        if (onChosen) onChosen();
    });
}

std::string DirectoryList::Chosen() const {
    const std::string path = PathOf(currentItem());
    return path.empty() ? dir_ : path;
}

std::string DirectoryList::PathOf(const QListWidgetItem* item) {
    return item ? item->data(kPathRole).toByteArray().toStdString() : std::string();
}

// Everything that can be refused comes before the first change to the list, which is why a false
// return leaves the old directory on show. Final slashes are cut, so "/usr/" becomes "/usr", while
// the length test keeps "/" itself.
bool DirectoryList::SetDirectory(const std::string& path) {
    if (path.empty() || path.front() != '/') return false;
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::vector<dirreader::Entry> entries;
    if (!dirreader::ReadDirectory(dir, false, entries)) return false;
    std::vector<std::string> subs;
    for (const dirreader::Entry& e : entries)
        if (e.info.type == dirreader::EntryType::Directory) subs.push_back(e.name);
    std::sort(subs.begin(), subs.end(),
              [](const std::string& a, const std::string& b) { return nameorder::NameLess(a, b); });

    // Set before the refill, because the ancestor chain and the paths of the sub-directories are
    // built from it.
    dir_ = dir;
    clear();
    QStyle* style = QApplication::style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);
    const std::vector<std::string> chain = Ancestors(dir_);
    QListWidgetItem* current = nullptr;
    // Constructing the item with the list as its parent also appends it, so the order of the calls
    // is the order on screen. Each level indents by two spaces: below "/usr/lib" the chain has
    // three entries, and the sub-directories get six spaces.
    auto add = [&](const std::string& full, const QString& shown, int depth, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + shown, this);
        item->setData(kPathRole, QByteArray::fromStdString(full));
        return item;
    };
    for (size_t i = 0; i < chain.size(); ++i) {
        const std::string& a = chain[i];
        const QString shown =
            i == 0 ? QStringLiteral("/") : QFile::decodeName(a.substr(a.rfind('/') + 1).c_str());
        // After the loop this is the last of the chain, the directory shown, which becomes the
        // selected item.
        current = add(a, shown, static_cast<int>(i), open);
    }
    for (const std::string& s : subs)
        add(Join(dir_, s), QFile::decodeName(s.c_str()), static_cast<int>(chain.size()), closed);
    setCurrentItem(current);
    if (onChange) onChange();
    return true;
}

void DirectoryList::Enter(QListWidgetItem* item) {
    // The path is a copy, as the refill in SetDirectory deletes the item. Entering the directory
    // already shown does nothing; an ancestor leads back up.
    const std::string path = PathOf(item);
    if (!path.empty() && path != dir_) SetDirectory(path);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter opens the directory chosen; on the one shown it leaves the key to the dialog's default
        // button
        QListWidgetItem* item = currentItem();
        if (item && PathOf(item) != dir_) {
            Enter(item);
            return;
        }
        event->ignore();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- drive list ---------------------------------------------------------------------------------------

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    SetVolumes(MountedVolumes());
    // Qt sends activated only for a choice by the user, so setCurrentIndex does not run onChange.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (onChange) onChange();
    });
}

void DriveList::SetVolumes(std::vector<std::string> roots) {
    // Clearing and filling change the current index, and no listener should take that for a
    // choice. The entries follow the order of roots_, which lets Root use an entry's index
    // directly.
    const QSignalBlocker block(this);
    roots_ = std::move(roots);
    clear();
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& r : roots_)
        addItem(icon, QFile::decodeName(r.c_str()));
}

void DriveList::ShowVolumeOf(const std::string& path) {
    const QSignalBlocker block(this);
    // When no root holds the path, the index is -1 and no entry is selected.
    setCurrentIndex(VolumeOf(roots_, path));
}

// An index out of range, including the -1 of an empty selection, gives an empty string, which
// ChangeDrive treats like an unreadable root.
std::string DriveList::Root(int index) const {
    return index >= 0 && static_cast<size_t>(index) < roots_.size() ? roots_[static_cast<size_t>(index)]
                                                                    : std::string();
}

void DriveList::showPopup() {
    // Must run before the list opens, while the current index is still the one to return to if the
    // new drive cannot be read.
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
}

} // namespace kvdirs

namespace kvdirs {

void ChangeDrive(DriveList& drives, DirectoryList& dirs, int savedIndex) {
    const std::string root = drives.Root(drives.currentIndex());
    if (!root.empty() && dirs.SetDirectory(root)) return;
    const QSignalBlocker block(&drives);
    drives.setCurrentIndex(savedIndex);
}

} // namespace kvdirs
