// The directory-difference report.
#include "engine/FuncBox.h"
#include "engine/ReportFile.h"

bool TFunctionBox::WriteDirReport(const std::string& dir1, const std::string& dir2,
                                  const std::string& fileName, const std::vector<std::string>& list) {
    // The heading of the first pair is replaced by one naming the two directories with their masks.
    std::string text;
    text.append(dirtext::ReportTitle).append("\r\n");
    text.append(dirtext::Compare).append(dir1).append(dirtext::With).append(dir2).append("\r\n");
    for (size_t i = 1; i < list.size(); ++i)
        text.append(list[i]).append("\r\n");
    return reportfile::Place(fileName, text);
}
