#pragma once
// TKpFileMaster walks a directory tree and reports every entry that matches a wildcard mask and an
// attribute selection, one TKpFileInfoPack per entry through OnFileFound. BeforeList and AfterList
// bracket a walk, Busy tells whether one runs and StopListing ends it. Between directories the walk
// lets the window run its pending messages, which is the only way another call can reach the
// component while it walks.
//
// On this system the separator is "/", a directory path ends in "/", and there are no drive letters.
// Sub-directories that are hidden, or that are symbolic links, are reported as entries but never
// walked, so a link can neither make the walk loop nor lead it out of the tree. The walk goes down by
// open directories rather than by whole paths, so a tree of any depth is walked whole.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/DirReader.h"

enum TKpAttribute : uint8_t { aReadOnly, aHidden, aSysFile, aVolumeID, aDirectory, aArchive, aAnyFile };

// A set of TKpAttribute, one bit per element (bit 1 << element).
class TKpAttributes {
public:
    constexpr TKpAttributes() = default;
    constexpr TKpAttributes(std::initializer_list<TKpAttribute> list) {
        for (TKpAttribute a : list)
            bits_ |= static_cast<uint8_t>(1u << a);
    }
    constexpr bool Has(TKpAttribute a) const { return (bits_ >> a) & 1u; }
    constexpr void Include(TKpAttribute a) { bits_ |= static_cast<uint8_t>(1u << a); }
    constexpr void Exclude(TKpAttribute a) { bits_ &= static_cast<uint8_t>(~(1u << a)); }
    constexpr bool operator==(const TKpAttributes&) const = default;

    // The file attribute bits that the set stands for: its elements' bits, all six for aAnyFile.
    uint8_t FileBits() const;
    // The set of the file attribute bits present (never aAnyFile).
    static TKpAttributes FromFileBits(uint8_t bits);

private:
    uint8_t bits_ = 0;
};

enum TKpForExceptions : uint8_t { oeRaiseException, oeShowDialog, oeDoNothing };

struct TKpFileInfoPack {
    std::string FullName; // Path + Name (so it ends with "/" for a directory)
    std::string Drive;    // always empty: no drive letters here
    std::string Path;     // the directory of the entry, with final "/"
    std::string Name;     // as found; a directory's name gets a final "/"
    std::string Ext; // from the last "." of the last path part on, "." when none; "/" added for a directory
    std::string PathNoDrive; // Path without its leading "/"
    std::string RelPath;     // Path without the leading SearchPath: "" or a relative path ending with "/"
    std::string DateText;    // "dd.mm.yyyy hh:nn:ss", the date alone at midnight
    double DateTime = 0;     // local last-write time, days since 30.12.1899, two-second resolution
    int64_t Size = 0;        // bytes; 0 for a directory
    TKpAttributes Attr;      // never holds aAnyFile
    int64_t FindHandle = 0;  // number of the directory read that found the entry (informational)
    // This process may read the entry (from its rights; a link that points nowhere cannot be read).
    // Nothing is opened to find out.
    bool Readable = false;
};

// The local file time (FileDates.h) that the DateTime of an entry stands for.
int64_t LocalFileTimeOf(const TKpFileInfoPack& fip);

class TKpFileMaster {
public:
    using TOnFileFoundEvent = std::function<void(TKpFileMaster& sender, const TKpFileInfoPack& fip)>;
    using TNotifyEvent = std::function<void(TKpFileMaster& sender)>;

    TKpFileMaster();

    // Runs one walk. False only when called while a walk runs: that walk is then asked to stop.
    bool List();
    // Asks a running walk to end at its next check and lets pending window messages run once.
    void StopListing();
    // Copies the current entry: the one the running walk reports, or the last one of the last walk.
    void GetFileInfo(TKpFileInfoPack& fip) const;
    bool Busy() const { return busy_; }
    // The directories (with final "/") that the last walk could not read, in the order it met them.
    const std::vector<std::string>& UnreadDirectories() const { return unread_; }

    const std::string& SearchPath() const { return searchPath_; }
    // Appends "/" when missing; an empty value fails through the error policy and changes nothing.
    void SetSearchPath(const std::string& value);

    std::string SearchMask = "*.*";
    TKpAttributes SearchAttributes{aAnyFile};
    bool RecurseSubDirs = true;
    bool ProcessMessages = true;
    TKpForExceptions ForExceptions = oeRaiseException;

    TOnFileFoundEvent OnFileFound;
    TNotifyEvent BeforeList;
    TNotifyEvent AfterList;

    virtual ~TKpFileMaster() = default;
    TKpFileMaster(const TKpFileMaster&) = default;
    TKpFileMaster& operator=(const TKpFileMaster&) = default;
    TKpFileMaster(TKpFileMaster&&) = default;
    TKpFileMaster& operator=(TKpFileMaster&&) = default;

protected:
    // The step applied to every found entry.
    virtual void ProcessFoundFile(const TKpFileInfoPack& fip);
    // Applies the error policy to a caught failure.
    void HandleError(const std::exception& e);

private:
    struct WalkContext;
    void Walk(WalkContext& ctx, const std::string& root);
    void Fill(WalkContext& ctx, const std::string& dir, const dirreader::Entry& e, uint8_t bits,
              int64_t handle);
    void EndWalk(WalkContext& ctx, const TKpFileInfoPack* outer);
    static void LetPendingMessagesRun();

    std::string searchPath_ = "/";
    TKpFileInfoPack current_;
    const TKpFileInfoPack* running_ = nullptr; // the entry of the running walk
    bool busy_ = false;
    bool stop_ = false;
    int64_t readCount_ = 0;
    std::vector<std::string> unread_;
};
