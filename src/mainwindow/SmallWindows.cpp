// The commands of the small windows: the binary comparison, the about box and the memory overview.
#include <QLabel>

#include "dialogs/MemForm.h"
#include "dialogs/about.h"
#include "dialogs/binfo.h"
#include "mainwindow/MainWindow.h"

void TfmTrelitm::m171Click() {
    ShowBinaryComparison();
}

void TfmTrelitm::m603Click() {
    fmAbout->ShowModal();
}

void TfmTrelitm::m604Click() {
    static memstatus::ProcMemoryReader proc;
    memstatus::MemoryCounts counts;
    (memoryReader ? *memoryReader : proc).Read(counts);
    const std::array<std::string, 9> texts = MemoryValueTexts(counts);
    const std::array<QLabel*, 9> labels = fmMemForm->ValueLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(QString::fromStdString(texts[i]));
    fmMemForm->ShowModal();
}

void TfmTrelitm::ShowBinaryComparison() {
    // raised and activated, so that an open window takes the new offer too
    if (auto* form = qobject_cast<kvui::FormBase*>(fmBinForm.data())) form->ShowModeless();
}
