#pragma once
// The drive list and the directory list of the two directory dialogs.
//
// Linux has no drives: the drive list offers the mounted volumes, "/" first, and shows the one that
// holds the directory list's directory; choosing one goes to its root. The directory list shows the
// ancestors of its directory from "/" down, then the directory's sub-directories in the listing's
// name order; a double click or Enter on one of them enters it. Both read the disk synchronously
// and keep every path as raw bytes.
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace kvdirs {

// The mounted volumes that are valid and ready, as root paths, "/" first.
std::vector<std::string> MountedVolumes();

// Of the roots, the index of the one that holds path (the longest root that is path or one of its
// ancestors); -1 when none does.
int VolumeOf(const std::vector<std::string>& roots, const std::string& path);

// The ancestors of path from "/" on, path itself last ("/" has only itself).
std::vector<std::string> Ancestors(const std::string& path);

class DirectoryList final : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The directory shown, without a final "/" except for the root.
    const std::string& Directory() const { return dir_; }
    // Shows path (absolute); false, changing nothing, when it cannot be read as a directory.
    bool SetDirectory(const std::string& path);
    // Shows path, or the root when path cannot be read.
    void StartAt(const std::string& path) {
        if (!SetDirectory(path)) SetDirectory("/");
    }
    // The path an item stands for.
    static std::string PathOf(const QListWidgetItem* item);
    // The directory the user sees as chosen: the highlighted one, else the one shown.
    std::string Chosen() const;

    // Runs after the directory changed.
    std::function<void()> onChange;
    // Runs after another directory was highlighted.
    std::function<void()> onChosen;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter(QListWidgetItem* item);

    std::string dir_;
};

class DriveList final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // Replaces the volumes offered (the mounted volumes at creation).
    void SetVolumes(std::vector<std::string> roots);
    const std::vector<std::string>& Volumes() const { return roots_; }
    // Selects the volume that holds path, without any event.
    void ShowVolumeOf(const std::string& path);
    // The root of the volume at index.
    std::string Root(int index) const;

    // Runs when the list is about to open, and when the user chose another entry.
    std::function<void()> onDropDown;
    std::function<void()> onChange;

    void showPopup() override;

private:
    std::vector<std::string> roots_;
};

} // namespace kvdirs

namespace kvdirs {

// The two dialogs' drive handling. Before the drive list opens: its position is kept in savedIndex.
// After the user chose a drive: the directory list goes to its root; when that cannot be read, the
// drive list silently returns to savedIndex and the directory list stays where it was.
inline void KeepDriveIndex(const DriveList& drives, int& savedIndex) {
    savedIndex = drives.currentIndex();
}
void ChangeDrive(DriveList& drives, DirectoryList& dirs, int savedIndex);

} // namespace kvdirs
