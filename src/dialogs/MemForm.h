#pragma once
// The memory overview: physical memory, page file and virtual address space, each as total and
// available KB and the available share. The main window fills the value labels and shows it modally.
#include <array>
#include <string>

#include "platform/core/MemoryStatus.h"
#include "platform/qt/FormBase.h"

class QLabel;
class QPushButton;

// The nine value texts in the order of the table: total, available and share of the physical
// memory, of the page file and of the virtual address space ("1048576 KB", "50  %").
std::array<std::string, 9> MemoryValueTexts(const memstatus::MemoryCounts& counts);

class TfmMemForm final : public kvui::FormBase {
    Q_OBJECT
public:
    explicit TfmMemForm(QWidget* owner);

    void btnOKClick();

    QLabel* lblTitle = nullptr;
    QLabel *lblTotPhy = nullptr, *lblAvailPhy = nullptr, *lblTotPage = nullptr, *lblAvailPage = nullptr,
           *lblTotVirtual = nullptr, *lblAvailVirtual = nullptr;
    QLabel *lblTotPhyKB = nullptr, *lblAPhyKB = nullptr, *lblAPhyPC = nullptr, *lblTotPageKB = nullptr,
           *lblAPageKB = nullptr, *lblAPagePC = nullptr, *lblTotVirtKB = nullptr, *lblAVirtKB = nullptr,
           *lblAVirtPC = nullptr;
    QPushButton* btnOK = nullptr;

    // The value labels in the order of MemoryValueTexts.
    std::array<QLabel*, 9> ValueLabels() const;

protected:
    void FormActivate() override;

private:
    void FormCreate();
    void SetCaptions();
};
