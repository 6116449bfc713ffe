#pragma once
// The fixed texts of the directory comparison and its report. The message list, its printout and
// the report rely on them, so their wording is part of the interface.
#include <string>

namespace dirtext {

inline constexpr const char* TotalRow =
    "Festplatten-Platz belegt durch dieses Verzeichnis (inklusive Unterverzeichnisse)";
inline constexpr const char* ReportTitle = "Korvane DateienVergleich V4.1";
inline constexpr const char* Compare = "Vergleiche "; // + D1 + With + D2
inline constexpr const char* With = " mit ";
inline constexpr const char* OnlyIn = " existiert nur in Verzeichnis "; // Name + OnlyIn + Dir
inline constexpr const char* NoPartner = "Kein vergleichbares Verzeichnis gefunden f\xC3\xBCr "; // + Dir
inline constexpr const char* OutOfStep = "Fehler gefunden bei "; // + R1 + With + R2
inline constexpr const char* Row = "Zeile "; // + R + " " + Name1 + With + Name2 + ":" + text

// Directories a listing could not read: one line each in a batch run, one box in the window.
inline std::string UnreadLine(const std::string& dir) {
    return "Verzeichnis " + dir + " kann nicht gelesen werden";
}
inline std::string UnreadBox(size_t count, const std::string& first) {
    return std::to_string(count) + " Verzeichnisse konnten nicht gelesen werden: " + first;
}

// The text of a result code of CompareFileAttributes (1..7, 9); empty for any other code.
inline std::string DifferenceText(int code) {
    switch (code) {
    case 1:
        return "Gr\xC3\xB6\xC3\x9F"
               "e ist ungleich";
    case 2:
        return "Datum/Zeit letzte \xC3\x84nderung ist ungleich";
    case 3:
        return "Attribute sind ungleich";
    case 4:
        return "Gr\xC3\xB6\xC3\x9F"
               "e und Datum/Zeit letzte \xC3\x84nderung sind ungleich";
    case 5:
        return "Gr\xC3\xB6\xC3\x9F"
               "e und Attribute sind ungleich";
    case 6:
        return "Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich";
    case 7:
        return "Gr\xC3\xB6\xC3\x9F"
               "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich";
    case 9:
        return "Fehler beim Vergleich der Dateien gefunden";
    default:
        return "";
    }
}

} // namespace dirtext
