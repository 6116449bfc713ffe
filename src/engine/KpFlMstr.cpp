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
    std::vector<std::string> unread;
};

TKpFileMaster::TKpFileMaster() = default;

bool TKpFileMaster::List() {
    bool started = false;
    WalkContext ctx;
    const TKpFileInfoPack* outer = running_;
    try {
        if (BeforeList) BeforeList(*this);
        if (busy_) {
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
        Walk(ctx, ctx.root);
        EndWalk(ctx, outer);
        if (AfterList) AfterList(*this);
    } catch (const std::exception& e) {
        if (started && running_ == &ctx.entry) EndWalk(ctx, outer);
        HandleError(e);
    } catch (...) {
        if (started && running_ == &ctx.entry) EndWalk(ctx, outer);
        HandleError(std::runtime_error("Unbekannter Fehler beim Durchsuchen von " + ctx.root));
    }
    return true;
}

void TKpFileMaster::EndWalk(WalkContext& ctx, const TKpFileInfoPack* outer) {
    busy_ = false;
    stop_ = true;
    current_ = std::move(ctx.entry);
    unread_ = std::move(ctx.unread);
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

namespace {

// One directory on the way down: its entries, how far its sub-directories have been walked, and
// (for the last few levels) the directory held open to go down from.
struct Level {
    dirreader::OpenDirectory dir;
    std::vector<dirreader::Entry> entries;
    size_t next = 0;         // the next entry to look at for a sub-directory
    size_t pathLength = 0;   // its path is the walk's path up to here
    int64_t handle = 0;
};

// At most this many levels hold their directory open; one further up is opened again when the walk
// comes back to it.
constexpr size_t kHeldOpen = 32;

} // namespace

void TKpFileMaster::Walk(WalkContext& ctx, const std::string& root) {
    constexpr uint8_t kExcluding =
        fileattr::kHidden | fileattr::kSysFile | fileattr::kVolumeId | fileattr::kDirectory;
    std::string path = root;
    std::vector<Level> levels;
    // Reads the directory at path, below the deepest level (or the tree's root, which may be given
    // through a link); false when the walk is to end.
    const auto enter = [&](const std::string* name) {
        if (stop_) return false;
        if (ctx.processMessages) {
            LetPendingMessagesRun();
            if (stop_) return false;
        }
        Level level;
        level.pathLength = path.size();
        const bool read = (name == nullptr ? level.dir.Open(path, false)
                                           : level.dir.OpenBelow(levels.back().dir, *name)) &&
                          level.dir.Read(level.entries);
        if (!read) {
            level.dir.Close();
            ctx.unread.push_back(path);
        }
        ++readCount_;
        level.handle = readCount_;
        std::sort(level.entries.begin(), level.entries.end(),
                  [](const dirreader::Entry& a, const dirreader::Entry& b) {
                      return nameorder::NameLess(a.name, b.name);
                  });
        levels.push_back(std::move(level));
        if (levels.size() > kHeldOpen) levels[levels.size() - 1 - kHeldOpen].dir.Close();
        return true;
    };
    if (!enter(nullptr)) return;

    while (!levels.empty()) {
        Level& level = levels.back();
        if (ctx.recurse) {
            // the next sub-directory to walk: hidden (and system) ones and links are not searched
            const dirreader::Entry* sub = nullptr;
            while (sub == nullptr && level.next < level.entries.size()) {
                const dirreader::Entry& e = level.entries[level.next++];
                if (e.info.type != dirreader::EntryType::Directory || e.info.isLink) continue;
                if (fileattr::FromMode(e.info.mode, e.name) & (fileattr::kHidden | fileattr::kSysFile)) continue;
                sub = &e;
            }
            if (sub != nullptr) {
                if (stop_) return;
                path.append(sub->name).push_back('/');
                const std::string name = sub->name;
                if (!enter(&name)) return;
                continue;
            }
            if (stop_) return;
        }

        // The sub-directories are done: this directory's own entries follow.
        path.resize(level.pathLength);
        for (const dirreader::Entry& e : level.entries) {
            if (stop_) return;
            const uint8_t bits = fileattr::FromMode(e.info.mode, e.name);
            if ((bits & kExcluding & ~ctx.attrMask) != 0) continue;
            if (!wildcard::MatchesMask(ctx.mask, e.name)) continue;
            Fill(ctx, path, e, bits, level.handle);
            ProcessFoundFile(ctx.entry);
        }
        Level done = std::move(level);
        levels.pop_back();
        if (levels.empty()) break;
        path.resize(levels.back().pathLength);
        // a level whose directory was given back is opened again from the one just left, so that
        // the levels above it can be reached the same way
        if (ctx.recurse && !levels.back().dir.IsOpen()) levels.back().dir.Reopen(&done.dir, path);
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
