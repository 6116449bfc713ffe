#pragma once
// The fixed texts of the directory comparison and its report. The message list, its printout and
// the report rely on them, so their wording is part of the interface.
#include <string>

#include "engine/FileDifference.h"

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

// The text of a result of CompareFileAttributes; empty for None and any value without a text.
inline std::string DifferenceText(FileDifference code) {
    switch (code) {
    case FileDifference::Size:
        return "Gr\xC3\xB6\xC3\x9F"
               "e ist ungleich";
    case FileDifference::Date:
        return "Datum/Zeit letzte \xC3\x84nderung ist ungleich";
    case FileDifference::Attributes:
        return "Attribute sind ungleich";
    case FileDifference::SizeAndDate:
        return "Gr\xC3\xB6\xC3\x9F"
               "e und Datum/Zeit letzte \xC3\x84nderung sind ungleich";
    case FileDifference::SizeAndAttributes:
        return "Gr\xC3\xB6\xC3\x9F"
               "e und Attribute sind ungleich";
    case FileDifference::DateAndAttributes:
        return "Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich";
    case FileDifference::All:
        return "Gr\xC3\xB6\xC3\x9F"
               "e, Datum/Zeit letzte \xC3\x84nderung und Attribute sind ungleich";
    case FileDifference::Failed:
        return "Fehler beim Vergleich der Dateien gefunden";
    default:
        return "";
    }
}

} // namespace dirtext
