/*
 * Walks a directory tree on the caller's thread and hands the matching entries, one at a time, to
 * a handler. List copies the search settings into a context on its own stack; Walk then reads,
 * sorts and filters each directory, and Fill turns an entry into the record that the handler
 * receives. Handlers and pending window messages may call back into the component meanwhile, so
 * stop_ is tested again after such points. Failures end the walk and go through HandleError, whose
 * policy decides whether the caller sees an exception.
 */
#include "engine/KpFlMstr.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/EngineState.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/FileDates.h"
#include "platform/core/NameOrder.h"
#include "platform/core/Wildcard.h"

uint8_t TKpAttributes::FileBits() const {
    // Elements aReadOnly..aArchive are exactly the bits 1..32 of the file attributes.
    return Has(aAnyFile) ? static_cast<uint8_t>(fileattr::kAllBits)
                         : static_cast<uint8_t>(bits_ & fileattr::kAllBits);
}

// Masking to the six file bits keeps bit 64, which is aAnyFile, out of the set.
TKpAttributes TKpAttributes::FromFileBits(uint8_t bits) {
    TKpAttributes a;
    a.bits_ = static_cast<uint8_t>(bits & fileattr::kAllBits);
    return a;
}

int64_t LocalFileTimeOf(const TKpFileInfoPack& fip) {
    return filedates::FromDateTime(fip.DateTime);
}

// What one call of List walks with. Each call keeps its own, so a walk started from a pending
// message while another runs cannot change what the first one is doing.
struct TKpFileMaster::WalkContext {
    std::string root;
    std::string mask;
    uint8_t attrMask = 0;
    bool recurse = true;
    bool processMessages = true;
    TKpFileInfoPack entry;
};

TKpFileMaster::TKpFileMaster() = default;

bool TKpFileMaster::List() {
    bool started = false;
    WalkContext ctx;
    const TKpFileInfoPack* outer = running_;
    try {
        // Runs before the settings are copied, so the handler can still set path and mask for this
        // walk. It also runs for a call that is then refused as busy.
        if (BeforeList) BeforeList(*this);
        if (busy_) {
            // The running walk ends at its next check of stop_. As busy_ is cleared at once, a
            // further call may start a walk before the first has unwound.
            stop_ = true;
            busy_ = false;
            return false;
        }
        busy_ = true;
        stop_ = false;
        started = true;
        ctx.root = searchPath_;
        ctx.mask = SearchMask;
        ctx.attrMask = SearchAttributes.FileBits();
        ctx.recurse = RecurseSubDirs;
        ctx.processMessages = ProcessMessages;
        running_ = &ctx.entry;
        Walk(ctx, ctx.root, true);
        EndWalk(ctx, outer);
        // The walk is already closed here, so the handler sees Busy as false and may call List
        // again. It runs after a stopped walk too.
        if (AfterList) AfterList(*this);
    } catch (const std::exception& e) {
        // A failure in AfterList arrives with running_ already reset; the test keeps EndWalk from
        // running twice and overwriting current_ with the moved-from entry.
        if (started && running_ == &ctx.entry) EndWalk(ctx, outer);
        HandleError(e);
    } catch (...) {
        if (started && running_ == &ctx.entry) EndWalk(ctx, outer);
        HandleError(std::runtime_error("Unbekannter Fehler beim Durchsuchen von " + ctx.root));
    }
    return true;
}

// Must run before ctx goes out of scope, because running_ points into it. Leaving stop_ set also
// makes an interrupted outer walk end once a nested one has finished; List clears it for the next
// start.
void TKpFileMaster::EndWalk(WalkContext& ctx, const TKpFileInfoPack* outer) {
    busy_ = false;
    stop_ = true;
    current_ = std::move(ctx.entry);
    running_ = outer;
}

void TKpFileMaster::GetFileInfo(TKpFileInfoPack& fip) const {
    fip = running_ != nullptr ? *running_ : current_;
}

void TKpFileMaster::StopListing() {
    stop_ = true;
    LetPendingMessagesRun();
}

void TKpFileMaster::SetSearchPath(const std::string& value) {
    try {
        if (value.empty()) throw std::invalid_argument("Der Suchpfad ist leer");
        std::string path = value;
        if (path.back() != '/') path += '/';
        searchPath_ = std::move(path);
    } catch (const std::exception& e) {
        HandleError(e);
    }
}

void TKpFileMaster::ProcessFoundFile(const TKpFileInfoPack& fip) {
    // The default set holds only aAnyFile, for which Has(aDirectory) is false: directories pass
    // the filter in Walk but are dropped here unless aDirectory is included explicitly.
    if (fip.Attr.Has(aDirectory) && !SearchAttributes.Has(aDirectory)) return;
    if (fip.Name == "./" || fip.Name == "../") return;
    if (OnFileFound) OnFileFound(*this, fip);
}

void TKpFileMaster::HandleError(const std::exception& e) {
    switch (ForExceptions) {
    case oeRaiseException:
        throw std::runtime_error(e.what());
    case oeShowDialog:
        if (WindowServices* w = Engine().Window)
            w->ShowMessage(e.what(), MessageIcon::Stop);
        else
            std::fprintf(stderr, "kv41: %s\n", e.what());
        break;
    case oeDoNothing:
        break;
    }
}

void TKpFileMaster::LetPendingMessagesRun() {
    if (WindowServices* w = Engine().Window) w->ProcessPendingMessages();
}

void TKpFileMaster::Walk(WalkContext& ctx, const std::string& dir, bool top) {
    if (stop_) return;
    if (ctx.processMessages) {
        LetPendingMessagesRun();
        if (stop_) return;
    }
    std::vector<dirreader::Entry> entries;
    // The tree's own root may be given through a link; below it no link is followed.
    dirreader::ReadDirectory(dir, !top, entries);
    ++readCount_;
    // Kept in a local because the recursion below raises readCount_ before this directory's own
    // entries are filled.
    const int64_t handle = readCount_;
    std::sort(entries.begin(), entries.end(), [](const dirreader::Entry& a, const dirreader::Entry& b) {
        return nameorder::NameLess(a.name, b.name);
    });

    // Sub-directories come first, so the entries of a tree's deepest levels are reported before
    // those of the directories above them.
    if (ctx.recurse) {
        std::string sub;
        bool first = true;
        for (const dirreader::Entry& e : entries) {
            if (e.info.type != dirreader::EntryType::Directory || e.info.isLink) continue;
            // Hidden (and system) directories are not searched for sub-directories.
            if (fileattr::FromMode(e.info.mode, e.name) & (fileattr::kHidden | fileattr::kSysFile)) continue;
            if (!first && stop_) return;
            first = false;
            sub.assign(dir).append(e.name).push_back('/');
            Walk(ctx, sub, false);
        }
        if (stop_) return;
    }

    constexpr uint8_t kExcluding =
        fileattr::kHidden | fileattr::kSysFile | fileattr::kVolumeId | fileattr::kDirectory;
    for (const dirreader::Entry& e : entries) {
        if (stop_) return;
        const uint8_t bits = fileattr::FromMode(e.info.mode, e.name);
        // Only these four attributes exclude an entry; read-only and archive never do. A hidden
        // file with the archive bit (2 + 32 = 34) against a mask of 32 leaves 2 and is skipped.
        if ((bits & kExcluding & ~ctx.attrMask) != 0) continue;
        if (!wildcard::MatchesMask(ctx.mask, e.name)) continue;
        Fill(ctx, dir, e, bits, handle);
        ProcessFoundFile(ctx.entry);
    }
}

void TKpFileMaster::Fill(WalkContext& ctx, const std::string& dir, const dirreader::Entry& e, uint8_t bits,
                         int64_t handle) {
    // One record serves the whole walk and is overwritten by the next match, so a handler must
    // copy what it wants to keep.
    TKpFileInfoPack& f = ctx.entry;
    const bool isDir = (bits & fileattr::kDirectory) != 0;
    f.Attr = TKpAttributes::FromFileBits(bits);
    f.Path.assign(dir);
    f.FullName.assign(dir).append(e.name);
    f.Name.assign(e.name);
    const size_t dot = e.name.rfind('.');
    if (dot == std::string::npos)
        f.Ext.assign(".");
    else
        f.Ext.assign(e.name, dot, std::string::npos);
    f.Drive.clear();
    if (!dir.empty() && dir.front() == '/')
        f.PathNoDrive.assign(dir, 1, std::string::npos);
    else
        f.PathNoDrive.assign(dir);
    // With root "/a/" and dir "/a/b/" this gives "b/"; in the root itself it is empty.
    if (dir.size() >= ctx.root.size())
        f.RelPath.assign(dir, ctx.root.size(), std::string::npos);
    else
        f.RelPath.clear();
    const int64_t local = filedates::LocalFileTime(e.info.mtime);
    f.DateTime = filedates::ToDateTime(local);
    f.DateText = filedates::DateText(local);
    f.Size = isDir ? 0 : e.info.size;
    // Done last, since Ext is cut from the bare name: "src.d" gives ".d/", "src" gives "./".
    if (isDir) {
        f.FullName.push_back('/');
        f.Name.push_back('/');
        f.Ext.push_back('/');
    }
    f.FindHandle = handle;
    f.Readable = e.info.readable;
}
