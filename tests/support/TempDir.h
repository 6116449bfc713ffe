#pragma once
// A temporary directory for one test, removed with everything in it at the end.
#include <string>
#include <string_view>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a final "/".
    const std::string& Path() const { return path_; }
    // Path() + "/" + rel
    std::string File(std::string_view rel) const;
    // Writes bytes to rel (sub-directories are created); returns the full path.
    std::string Write(std::string_view rel, std::string_view bytes) const;
    std::string MakeDir(std::string_view rel) const;
    static std::string Read(const std::string& path);
    static bool Exists(const std::string& path);

private:
    void RemoveDeep() const;
    std::string path_;
};
