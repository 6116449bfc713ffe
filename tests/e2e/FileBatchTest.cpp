// The batch comparison of two text files, run as users run it: kv41 FILE1 FILE2 REPORT.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/Process.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoDiff =
    "Keine Differenzen gefunden basierend auf den eingegebenen Vergleichs-Kriterien\r\n \r\n";

// A program directory of its own (so that its KV.INI is the test's) and a work directory.
class Batch : public ::testing::Test {
protected:
    // UnreadableFile runs the program under another uid, so others must be able to enter the
    // temporary directory and to create files in the work directory. chmod sets these bits
    // whatever the umask is.
    void SetUp() override {
        ::chmod(tmp_.Path().c_str(), 0755);
        prog_ = tmp_.MakeDir("prog");
        work_ = tmp_.MakeDir("work");
        ::chmod(work_.c_str(), 0777);
        exe_ = prog_ + "/kv41";
        fs::copy_file(KV41_BIN, exe_);
    }
    void Ini(const std::string& content) { tmp_.Write("prog/KV.INI", content); }
    std::string Work(const std::string& rel, const std::string& bytes) {
        return tmp_.Write("work/" + rel, bytes);
    }
    ProcessResult Run(const std::string& a, const std::string& b, const std::string& report,
                      int asUser = -1) {
        return RunProcess({exe_, a, b, report}, work_, 120, asUser);
    }
    // Takes the names as the report prints them, which are full paths even when the parameters
    // were relative.
    static std::string Head(const std::string& a, const std::string& b) {
        return "Korvane for Windows V4.1\r\nVergleiche " + a + " mit " + b + "\r\n \r\n";
    }
    std::string Report() const { return TempDir::Read(work_ + "/report.txt"); }
    std::string ReportPath() const { return work_ + "/report.txt"; }

    TempDir tmp_;
    std::string prog_, work_, exe_;
};

// The file and body texts are std::string because a row may hold NUL bytes, at which a const char*
// would seem to end.
struct ReportCase {
    const char* what;
    const char* ini;
    std::string file1, file2;
    // All that follows Head(). A difference is a heading, the two lines, a row with a star under
    // each column that differs, and a line of one blank. The star row is as wide as the longer
    // line: "a" against "a " gives a blank and one star.
    std::string body;
};

TEST_F(Batch, ADoubleDashEndsTheOptionsAndCountsAsNoParameter) {
    Work("-a.txt", "a\r\n");
    Work("-b.txt", "a\r\n");
    // three paths after "--": a batch run, whatever they begin with
    const ProcessResult r = RunProcess({exe_, "--", "-a.txt", "-b.txt", "report.txt"}, work_, 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Report(), Head(work_ + "/-a.txt", work_ + "/-b.txt") + kNoDiff);
    // two paths after "--": the window (which cannot start here), never a report over the second
    const std::string second = Work("f2.txt", "keep\r\n");
    // The value is copied because setenv may invalidate the string that getenv returned.
    // Afterwards old is only tested for null, which tells an unset variable from an empty one.
    const char* old = std::getenv("QT_QPA_PLATFORM");
    const std::string saved = old ? old : "";
    ::setenv("QT_QPA_PLATFORM", "kv41-no-such-platform", 1);
    // Taken as a batch run, these names could cost f2.txt its content or create -x; the checks
    // below look for both.
    const ProcessResult w = RunProcess({exe_, "--", "-x", "f2.txt"}, work_, 120);
    old ? ::setenv("QT_QPA_PLATFORM", saved.c_str(), 1) : ::unsetenv("QT_QPA_PLATFORM");
    EXPECT_NE(w.exitCode, 0);
    EXPECT_EQ(TempDir::Read(second), "keep\r\n");
    EXPECT_FALSE(TempDir::Exists(work_ + "/-x"));
}

// An empty ini shows the defaults: case is folded, and an extra line in one file is set against a
// placeholder, which AutoInsert Lines=0 turns off. CR, LF and CR LF each end a line, and a last
// line without an end counts too. After a bad colour the MatchCase=1 further down is not read, so
// abc still equals ABC.
TEST_F(Batch, Reports) {
    const std::string fileOpts = "[FileCompareSettings]\r\n";
    const ReportCase cases[] = {
        {"equal files", "", "a\r\nb\r\n", "a\r\nb\r\n", kNoDiff},
        {"one-number form", "", "a\r\nb\r\nc\r\n", "a\r\nX\r\nc\r\n",
         "Vergleiche Zeile 2\r\nb\r\nX\r\n*\r\n \r\n"},
        {"two-number form after skipped header lines",
         "[FileCompareSettings]\nRepHeadLines=10\nHeadStart=1\nHeadEnd=1\nSkipBoth=0\nAutoInsert Lines=0\n",
         "H\r\na\r\nb\r\n", "a\r\nc\r\n",
         "Vergleiche Zeile 3 von Datei 1 mit Zeile 2 von Datei 2\r\nb\r\nc\r\n*\r\n \r\n"},
        {"missing line", "", "a\r\n", "a\r\nb\r\n", "Zeile 2 in Datei 1  existiert nicht\r\n \r\n"},
        {"outside the range",
         "[FileCompareSettings]\nAllLines=0\nFromLine1=1\nToLin1=1\nFromLine2=1\nToLin2=2\nAutoInsert "
         "Lines=0\n",
         "a\r\nb\r\n", "a\r\nb\r\n",
         "Zeile 2 in Datei 1  ausserhalb der eingegebenen Suchbereiches\r\n \r\n"},
        {"placeholder into file 1", "", "A\r\nB\r\nC\r\n", "A\r\nX\r\nB\r\nC\r\n",
         "Vergleiche Zeile 2\r\n\r\nX\r\n*\r\n \r\n"},
        {"placeholder into file 2", "", "A\r\nX\r\nB\r\nC\r\n", "A\r\nB\r\nC\r\n",
         "Vergleiche Zeile 2\r\nX\r\n\r\n*\r\n \r\n"},
        {"header lines skipped in both files",
         "[FileCompareSettings]\nRepHeadLines=10\nHeadStart=1\nHeadEnd=1\n", "H1\r\na\r\nb\r\n",
         "H2\r\na\r\nc\r\n", "Vergleiche Zeile 3\r\nb\r\nc\r\n*\r\n \r\n"},
        {"comment marker", "[FileCompareSettings]\nCommentCharacters=;\n", "x=1 ;a\r\n", "x=1 ;b\r\n",
         kNoDiff},
        {"case folding of umlauts, the sharp s stays", "",
         "M\xFCller\r\nStra\xDF"
         "e\r\n",
         "M\xDCLLER\r\nSTRASSE\r\n",
         "Vergleiche Zeile 2\r\nStra\xDF"
         "e\r\nSTRASSE\r\n ******\r\n \r\n"},
        {"case counts with MatchCase", "[FileCompareSettings]\nMatchCase=1\nAutoInsert Lines=0\n", "abc\r\n",
         "ABC\r\n", "Vergleiche Zeile 1\r\nabc\r\nABC\r\n***\r\n \r\n"},
        {"blanks options", "[FileCompareSettings]\nIgnoreAllBlanks=1\nIgnoreLeadBlanks=1\n", "a b\r\n  x\r\n",
         "ab\r\nx\r\n", kNoDiff},
        {"trailing blanks count when switched off", "[FileCompareSettings]\nIgnoreTrailBlanks=0\n", "a\r\n",
         "a \r\n", "Vergleiche Zeile 1\r\na\r\na \r\n *\r\n \r\n"},
        {"column windows",
         "[FileCompareSettings]\nAllPositions=0\nFromPos1=3\nToPos1=5\nFromPos2=3\nToPos2=5\nAutoInsert "
         "Lines=0\n",
         "abcdef\r\nabQdef\r\n", "xxcdeZ\r\nabcdef\r\n",
         "Vergleiche Zeile 2\r\nabQdef\r\nabcdef\r\n  *   \r\n \r\n"},
        {"CR-only and mixed line ends", "", "a\rb\rc", "a\r\nb\nc\r", kNoDiff},
        {"a NUL byte is part of its line", "", std::string("a\r\nb\0x\r\nc\r\n", 11),
         std::string("a\r\nb\0y\r\nc\r\n", 11),
         std::string("Vergleiche Zeile 2\r\nb\0x\r\nb\0y\r\n  *\r\n \r\n", 38)},
        {"range bounds below 1 are taken as 1, and the widest ranges end with the files",
         "[FileCompareSettings]\nAllLines=0\nFromLine1=-3\nToLin1=2147483647\nFromLine2=0\nToLin2="
         "2147483647\n"
         "AllPositions=0\nFromPos1=-2147483648\nToPos1=2147483647\nFromPos2=0\nToPos2=-1\n",
         "a\r\nb\r\n", "a\r\nc\r\nd\r\n",
         "Vergleiche Zeile 2\r\nb\r\nc\r\n*\r\n \r\nZeile 3 in Datei 1  existiert nicht\r\n \r\n"},
        // lines both files begin with byte for byte
        {"an equal start counts in the line numbers", "", "a\r\nb\r\nc\r\nd\r\n", "a\r\nb\r\nc\r\nX\r\n",
         "Vergleiche Zeile 4\r\nd\r\nX\r\n*\r\n \r\n"},
        {"a line missing after an equal start", "", "a\nb\n", "a\nb\nc\n",
         "Zeile 3 in Datei 1  existiert nicht\r\n \r\n"},
        {"equal bytes in UTF-8 and in Windows-1252 are different text",
         "[FileCompareSettings]\nAutoInsert Lines=0\n", "x\r\n\xC3\xA4\r\nz\r\n", "x\r\n\xC3\xA4\r\n\xE4\r\n",
         "Vergleiche Zeile 2\r\n\xC3\xA4\r\n\xC3\xA4\r\n**\r\n \r\nVergleiche Zeile 3\r\nz\r\n\xE4\r\n*\r\n \r\n"},
        {"a lone CR where the equal bytes end", "", "x\na\rb\n", "x\na\r\nb\n", kNoDiff},
        {"equal files without a final line end", "", "x\r\ny", "x\r\ny", kNoDiff},
        {"equal lines through other columns in each file",
         "[FileCompareSettings]\nAllPositions=0\nFromPos1=1\nToPos1=2\nFromPos2=2\nToPos2=3\nAutoInsert "
         "Lines=0\n",
         "abc\r\n", "abc\r\n", "Vergleiche Zeile 1\r\nabc\r\nabc\r\n   \r\n \r\n"},
        {"a bad colour ends the reading of KV.INI",
         "[Colors]\nColor0=red\n[FileCompareSettings]\nMatchCase=1\n", "abc\r\n", "ABC\r\n", kNoDiff},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ini(c.ini);
        const std::string a = Work("a.txt", c.file1), b = Work("b.txt", c.file2);
        // Without this, a report left by the row before could be read as the result of this one.
        fs::remove(ReportPath());
        ProcessResult r = Run(a, b, ReportPath());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Report(), Head(a, b) + c.body);
    }
}

// Names are joined to the working directory as given, not tidied: ./b.txt appears in the report as
// work_/./b.txt.
TEST_F(Batch, RelativeParametersAreTakenInTheWorkingDirectory) {
    Work("a.txt", "x\r\n");
    Work("b.txt", "x\r\n");
    ProcessResult r = Run("a.txt", "./b.txt", "report.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Report(), Head(work_ + "/a.txt", work_ + "/./b.txt") + kNoDiff);

    // An existing report named without a directory is left exactly as it was.
    const std::string before = Report();
    struct stat st1 {};
    ::stat(ReportPath().c_str(), &st1);
    Work("b.txt", "y\r\n");
    r = Run("a.txt", "b.txt", "report.txt");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(Report(), before);
    struct stat st2 {};
    ::stat(ReportPath().c_str(), &st2);
    EXPECT_EQ(st1.st_mtim.tv_sec, st2.st_mtim.tv_sec);
    EXPECT_EQ(st1.st_mtim.tv_nsec, st2.st_mtim.tv_nsec);
}

TEST_F(Batch, AProcFileAgainstACopyOfItHasNoDifferences) {
    // its size says 0 until it is read
    const std::string version = TempDir::Read("/proc/version");
    ASSERT_FALSE(version.empty());
    const std::string copy = Work("version.txt", version);
    // stat gives 0 bytes for this file, so a reader that goes by the size would take it for an
    // empty file and end with exit code 1.
    const ProcessResult r = Run("/proc/version", copy, "report.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Report(), Head("/proc/version", copy) + kNoDiff);
}

TEST_F(Batch, UnusableInputLeavesAnEmptyReport) {
    const std::string text = Work("text.txt", "a\r\n");
    const std::string fifo = work_ + "/fifo";
    // No process opens the other end of this FIFO, so a plain open for reading would wait for
    // ever, and reading /dev/zero would never reach an end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string dir = tmp_.MakeDir("work/dir");
    // The binary text is split after its first byte because E is a hexadecimal digit and would be
    // read into the escape. The length 8 keeps the zero bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"missing file", work_ + "/missing.txt"},
        {"directory without a final /", dir},
        {"directory with a final / beside a file", dir + "/"},
        {"FIFO", fifo},
        {"device", "/dev/zero"},
        {"binary file", Work("bin.dat", std::string("\x7f"
                                                    "ELF\0\0\1\2",
                                                    8))},
        {"empty file", Work("empty.txt", "")},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        fs::remove(ReportPath());
        for (bool second : {false, true}) {
            fs::remove(ReportPath());
            ProcessResult r = second ? Run(text, path, ReportPath()) : Run(path, text, ReportPath());
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(TempDir::Exists(ReportPath()));
            EXPECT_EQ(Report(), "");
        }
    }
    fs::remove(ReportPath());
    const std::string d2 = tmp_.MakeDir("work/dir2");
    ProcessResult r = Run(dir, d2, ReportPath()); // directories need their final "/"
    EXPECT_EQ(Report(), "");
}

// Root can read a file whatever its mode says, so there the program has to run under another uid;
// for an ordinary user mode 0 is enough.
TEST_F(Batch, UnreadableFile) {
    const int uid = UnprivilegedUid();
    const std::string secret = Work("secret.txt", "a\r\n");
    const std::string text = Work("text.txt", "a\r\n");
    ::chmod(secret.c_str(), 0);
    if (uid < 0 && ::access(secret.c_str(), R_OK) == 0) GTEST_SKIP() << "cannot make a file unreadable here";
    ::chmod(prog_.c_str(), 0755);
    ::chmod(exe_.c_str(), 0755);
    ProcessResult r = Run(secret, text, ReportPath(), uid);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(TempDir::Exists(ReportPath()));
    EXPECT_EQ(Report(), "");
    // No window in a batch run: the message goes to standard error.
    EXPECT_NE(r.err.find(secret + " ist zur Zeit nicht verf\xC3\xBC"
                                  "gbar"),
              std::string::npos)
        << r.err;
}

TEST_F(Batch, ReportInAMissingFolderIsNotCreated) {
    const std::string a = Work("a.txt", "a\r\n");
    ProcessResult r = Run(a, a, work_ + "/nowhere/report.txt");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(TempDir::Exists(work_ + "/nowhere"));
}

// One line of 52,428,800 characters, with a line end in one file and none in the other, counts as
// equal.
TEST_F(Batch, ALineOfFiftyMegabytes) {
    std::string line(50 * 1024 * 1024, 'x');
    const std::string a = Work("a.txt", line + "\r\n"), b = Work("b.txt", line);
    ProcessResult r = Run(a, b, ReportPath());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Report(), Head(a, b) + kNoDiff);
}

// Two files of n lines that differ in every line: their report is larger than both.
std::pair<std::string, std::string> DifferingFiles(const std::string& dir, int n) {
    std::ofstream a(dir + "/a.txt", std::ios::binary), b(dir + "/b.txt", std::ios::binary);
    for (int i = 0; i < n; ++i) {
        a << "line " << i << " abc def ghi\r\n";
        b << "line " << i << " abc def ghx\r\n";
    }
    return {dir + "/a.txt", dir + "/b.txt"};
}

// Sorted, because directory_iterator gives no fixed order. Hidden names are included, so a
// leftover under a dotted name is seen as well.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each limit strikes in the middle of the work: 100,000 bytes for a written file, or 200,000,000
// bytes of address space, against two inputs of about 50 MB each.
TEST_F(Batch, LimitsEndTheRunWithItsMessageAndLeaveNothing) {
    const auto [a, b] = DifferingFiles(work_, 2000000);
    struct Case {
        const char* limit;
        const char* message;
    } const cases[] = {
        {"--fsize=100000", " kann nicht geschrieben werden"},
        {"--as=200000000", "nicht gen\xC3\xBCgend Arbeitsspeicher"},
    };
    for (const Case& c : cases) {
#ifdef __SANITIZE_ADDRESS__
        // the sanitizer's shadow memory alone is larger than any such limit
        if (std::string_view(c.limit).starts_with("--as=")) {
            std::fprintf(stderr, "skipped under the address sanitizer: %s\n", c.limit);
            continue;
        }
#endif
        // prlimit sets the limit and then becomes the program, so exit code and error text are the
        // program's own. Going over the file size limit raises SIGXFSZ, which kills by default;
        // exit code 1 shows that the run outlives it.
        ProcessResult r = RunProcess({"/usr/bin/prlimit", c.limit, exe_, a, b, ReportPath()}, work_);
        EXPECT_EQ(r.exitCode, 1) << c.limit << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.limit << r.err;
        EXPECT_EQ(NamesIn(work_), (std::vector<std::string>{"a.txt", "b.txt"})) << c.limit;
    }
}

TEST_F(Batch, ASignalWhileTheReportIsWrittenLeavesNothing) {
    const auto [a, b] = DifferingFiles(work_, 2000000);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const std::string errFile = tmp_.File("err.txt");
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The parent reads the messages from this file later. If execl fails, _exit keeps the
            // child from running on through the tests as a second copy.
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, 2);
            ::execl(exe_.c_str(), exe_.c_str(), a.c_str(), b.c_str(), ReportPath().c_str(), nullptr);
            ::_exit(127);
        }
        // the moment the report is being made: the run holds a file in the work folder that is none
        // of its inputs
        bool making = false;
        int status = 0;
        // waitpid with WNOHANG gives 0 while the child runs. If the child ends first, the loop
        // stops with making still false and the ASSERT below tells it.
        while (!making && ::waitpid(pid, &status, WNOHANG) == 0) {
            const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(fds, ec)) {
                char target[PATH_MAX];
                // readlink writes no closing zero, so the string is built from the count n. A
                // descriptor closed since the listing gives -1 and is passed over.
                const ssize_t n = ::readlink(entry.path().c_str(), target, sizeof target - 1);
                if (n <= 0) continue;
                const std::string held(target, static_cast<size_t>(n));
                // Any path in the work folder other than the inputs counts, so the test does not
                // depend on how the report is named while it is being written.
                if (held.starts_with(work_ + "/") && held != a && held != b) making = true;
            }
        }
        ASSERT_TRUE(making) << "the run ended before its report was made";
        ::kill(pid, sig);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The signal has to be caught: a process killed by it would not count as exited and could
        // not have removed its files.
        EXPECT_TRUE(WIFEXITED(status)) << sig;
        EXPECT_EQ(WEXITSTATUS(status), 1) << sig;
        EXPECT_NE(TempDir::Read(errFile).find("abgebrochen"), std::string::npos) << sig;
        EXPECT_EQ(NamesIn(work_), (std::vector<std::string>{"a.txt", "b.txt"})) << sig;
    }
}

// 255 bytes is the longest file name on the usual Linux file systems. Nothing can be added to such
// a name, so a temporary name made by lengthening the report's would fail there; at 243 there is
// room for 12 more bytes. The three lengths also give three names, so no run meets an earlier
// report.
TEST_F(Batch, ReportNamesUpToTheLongestANameMayBe) {
    const std::string a = Work("a.txt", "a\r\n");
    for (const size_t length : {size_t{243}, size_t{250}, size_t{255}}) {
        const std::string report = work_ + "/" + std::string(length, 'r');
        ProcessResult r = Run(a, a, report);
        EXPECT_EQ(r.exitCode, 0) << length << r.err;
        EXPECT_EQ(TempDir::Read(report), Head(a, a) + kNoDiff) << length;
    }
}

} // namespace
