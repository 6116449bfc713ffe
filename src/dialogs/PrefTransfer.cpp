// The one place where an option is tied to a control of the preferences form: PrefsToControls fills
// the controls from the options, ControlsToPrefs takes them back, both in the same order.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/DialogHost.h"
#include "dialogs/Pref.h"
#include "dialogs/PrefFields.h"
#include "engine/FuncBox.h"
#include "platform/qt/FormControls.h"
#include "platform/qt/TextCodec.h"

namespace {

// Any value but 0 ticks the box, while FromBox gives back 1 or 0, so a flag of 2 comes back as 1
// after one pass through the form.
void ToBox(QCheckBox* box, Flag value) {
    box->setChecked(value != 0);
}

Flag FromBox(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

// A range: "Alle" shows "0" in its four fields, "Wählen" the four values.
void RangeToControls(kvui::RadioGroup* group, Flag all, const std::array<kvui::NumericEdit*, 4>& fields,
                     const std::array<int32_t, 4>& values) {
    // A flag other than 1 counts as "Wählen". The switch is set before the texts, so the texts
    // written below are what remains even if a change of the switch makes SetRange fill the same
    // fields.
    group->SetItemIndex(all == 1 ? 0 : 1);
    for (size_t i = 0; i < 4; ++i)
        fields[i]->SetText(all == 1 ? "0" : std::to_string(values[i]));
}

// Takes a range back. Under "Alle" the texts are ignored and zeros are stored: SetRange may have
// put the extent of the loaded files there, say 1 to 500, and that must not outlive those files as
// an option. Under "Wählen" a text without a 32-bit integer is stored as 0.
void RangeFromControls(const kvui::RadioGroup* group, Flag& all,
                       const std::array<kvui::NumericEdit*, 4>& fields,
                       const std::array<int32_t*, 4>& values) {
    // The flag is written first because the loop below reads it through the same reference.
    all = group->ItemIndex() == 0 ? 1 : 0;
    for (size_t i = 0; i < 4; ++i)
        *values[i] = all == 1 ? 0 : prefields::IntegerOf(fields[i]->Text()).value_or(0);
}

} // namespace

// Fills the form from the options in force. Of the options kept per pane, the entry of Pane::One
// is shown, which stands for both because ControlsToPrefs writes the same value to the two panes.
// A new option needs a row here and its counterpart there.
void PrefsToControls(TfmPref& f) {
    const Options& o = Engine().Opt;
    ToBox(f.cbToolbar, o.Toolbar);
    ToBox(f.cbSynchScroll, o.Autoscroll);
    // The index runs against the flag: 1 is the first item, any other value the second.
    // CompTrigger below runs with its flag, 1 being the second item, so the two rows must not be
    // made alike.
    f.rgDisplay->SetItemIndex(o.Stack == 1 ? 0 : 1);
    f.rgStartup->SetItemIndex(o.ActiveTag);
    f.rgFileAction->SetItemIndex(o.FileAction);
    f.rgCompTime->SetItemIndex(o.CompTrigger == 1 ? 1 : 0);
    f.searchMask.Fill(f.txSearchPath, o.DirMask[Pane::One]);
    ToBox(f.cbSubfolders, o.IncludeSubfolders[Pane::One]);
    ToBox(f.cbReadOnlyFiles, o.IncludeReadOnly[Pane::One]);
    ToBox(f.cbHiddenFiles, o.IncludeHidden[Pane::One]);
    ToBox(f.cbSysFiles, o.IncludeSystem[Pane::One]);
    // the font colours of all samples, kind by kind, then their fill colours
    for (size_t k = 0; k < kColourKinds; ++k) {
        f.txLine[k][0]->SetFontColour(o.CurTextColors[k]);
        f.txLine[k][1]->SetFontColour(o.DefTextColors[k]);
    }
    for (size_t k = 0; k < kColourKinds; ++k) {
        f.txLine[k][0]->SetFillColour(o.CurBackColors[k]);
        f.txLine[k][1]->SetFillColour(o.DefBackColors[k]);
    }
    // Fields and values are matched by position: file 1 "von", "bis", then file 2 "von", "bis".
    // ValidateSettings lists the same fields in another order, both "von" before both "bis", so
    // its lists cannot be copied here.
    RangeToControls(f.rgLines, o.AllLines,
                    {f.txFile1LineFrom, f.txFile1LineTo, f.txFile2LineFrom, f.txFile2LineTo},
                    {o.FromLine1, o.ToLin1, o.FromLine2, o.ToLin2});
    RangeToControls(f.rgPos, o.AllPositions,
                    {f.txFile1PosFrom, f.txFile1PosTo, f.txFile2PosFrom, f.txFile2PosTo},
                    {o.FromPos1, o.ToPos1, o.FromPos2, o.ToPos2});
    f.txRepHeadTotLines->SetText(std::to_string(o.RepHeadLines));
    f.txRepHeadFrom->SetText(std::to_string(o.HeadStart));
    f.txRepHeadTo->SetText(std::to_string(o.HeadEnd));
    // an index outside the two items leaves the box without a selection
    f.ComboF->setCurrentIndex(o.ReferFile >= 1 && o.ReferFile <= 2 ? o.ReferFile - 1 : -1);
    ToBox(f.cbFSkip, o.SkipBoth);
    f.txComment->setText(QString::fromStdString(o.CommentCharacters));
    // "Alle " before "Links" and "Rechts": its handler sets those two, the rows after it their options
    ToBox(f.cbIgnAllBlanks, o.IgnoreAllBlanks);
    ToBox(f.cbIgnLeadBlanks, o.IgnoreLeadBlanks);
    ToBox(f.cbIgnTrailBlanks, o.IgnoreTrailBlanks);
    ToBox(f.cbMatchCase, o.MatchCase);
    ToBox(f.cbAutoIns, o.AutoInsertLines);
    ToBox(f.cbSaveSettings, o.SaveFileSettings);
    ToBox(f.cbDirFAttr, o.DirFileAttributes);
    ToBox(f.cbDirFMod, o.DirFileModified);
    ToBox(f.cbDirFName, o.DirFileName);
    ToBox(f.cbDirFSize, o.DirFileSize);
    ToBox(f.cbDirSettSave, o.SaveDirSettings);
}

// Writes straight into the options in force, with no check of its own and no way back.
// ValidateSettings therefore has to succeed first; here an unreadable number would silently become
// 0.
void ControlsToPrefs(TfmPref& f) {
    Options& o = Engine().Opt;
    o.Toolbar = FromBox(f.cbToolbar);
    o.Autoscroll = FromBox(f.cbSynchScroll);
    o.Stack = f.rgDisplay->ItemIndex() == 0 ? 1 : 0;
    o.ActiveTag = static_cast<int16_t>(f.rgStartup->ItemIndex());
    o.FileAction = static_cast<int16_t>(f.rgFileAction->ItemIndex());
    // Any index but 0 stores 1, the reverse of the row for Stack above.
    o.CompTrigger = f.rgCompTime->ItemIndex() != 0 ? 1 : 0;
    o.DirMask[Pane::One] = f.searchMask.Taken(f.txSearchPath);
    // The form has one mask and one set of file switches, so the second pane gets a copy here and
    // in the four rows below. Without it the panes would drift apart, and the form, which shows
    // the first, would hide that.
    o.DirMask[Pane::Two] = o.DirMask[Pane::One];
    o.IncludeSubfolders[Pane::One] = o.IncludeSubfolders[Pane::Two] = FromBox(f.cbSubfolders);
    o.IncludeReadOnly[Pane::One] = o.IncludeReadOnly[Pane::Two] = FromBox(f.cbReadOnlyFiles);
    o.IncludeHidden[Pane::One] = o.IncludeHidden[Pane::Two] = FromBox(f.cbHiddenFiles);
    o.IncludeSystem[Pane::One] = o.IncludeSystem[Pane::Two] = FromBox(f.cbSysFiles);
    // the current colours as the samples hold them; the defaults are shown only
    for (size_t k = 0; k < kColourKinds; ++k)
        o.CurTextColors[k] = f.txLine[k][0]->FontColour();
    for (size_t k = 0; k < kColourKinds; ++k)
        o.CurBackColors[k] = f.txLine[k][0]->FillColour();
    // File 2's "bis" is read as well, although the user cannot type in it: under "Wählen" it holds
    // the value that ComputeFile2LineTo or the validator derived.
    RangeFromControls(f.rgLines, o.AllLines,
                      {f.txFile1LineFrom, f.txFile1LineTo, f.txFile2LineFrom, f.txFile2LineTo},
                      {&o.FromLine1, &o.ToLin1, &o.FromLine2, &o.ToLin2});
    RangeFromControls(f.rgPos, o.AllPositions,
                      {f.txFile1PosFrom, f.txFile1PosTo, f.txFile2PosFrom, f.txFile2PosTo},
                      {&o.FromPos1, &o.ToPos1, &o.FromPos2, &o.ToPos2});
    // a skip field without an integer (confirmed with Enter while it still had the focus) counts as 0
    o.RepHeadLines = prefields::IntegerOf(f.txRepHeadTotLines->Text()).value_or(0);
    o.HeadStart = prefields::IntegerOf(f.txRepHeadFrom->Text()).value_or(0);
    o.HeadEnd = prefields::IntegerOf(f.txRepHeadTo->Text()).value_or(0);
    // The reverse of the index shift in PrefsToControls: items 0 and 1 become 1 and 2, and no
    // selection (-1) becomes 0. An option of 7 thus shows as an empty box and is stored as 0 if
    // nothing is chosen.
    o.ReferFile = static_cast<int16_t>(f.ComboF->currentIndex() + 1);
    o.SkipBoth = FromBox(f.cbFSkip);
    o.CommentCharacters = f.txComment->text().toStdString();
    o.IgnoreAllBlanks = FromBox(f.cbIgnAllBlanks);
    o.IgnoreLeadBlanks = FromBox(f.cbIgnLeadBlanks);
    o.IgnoreTrailBlanks = FromBox(f.cbIgnTrailBlanks);
    o.MatchCase = FromBox(f.cbMatchCase);
    o.AutoInsertLines = FromBox(f.cbAutoIns);
    o.SaveFileSettings = FromBox(f.cbSaveSettings);
    o.DirFileAttributes = FromBox(f.cbDirFAttr);
    o.DirFileModified = FromBox(f.cbDirFMod);
    o.DirFileName = FromBox(f.cbDirFName);
    o.DirFileSize = FromBox(f.cbDirFSize);
    o.SaveDirSettings = FromBox(f.cbDirSettSave);
    // Comes after the colour options are written, so that the main window can work with the new
    // values and not the former ones.
    f.Owner().SetMessageListColours();
}
